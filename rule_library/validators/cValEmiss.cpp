/*
 * Loads the emission rows of one group, publishes each row's columns as current values and runs
 * the field rules over them. Data reaches the checks by two paths: the members hold the row in
 * hand, while other columns and group or notice values are read back from the store by validation
 * number. Each row is therefore stored whole before its first rule runs. The designation check
 * leaves the necessary bandwidth in nec_bdwdth_, which the later checks of pwr_ds_max and
 * pwr_ds_min need, so the order of the rule table matters. Checks hand back findings through the
 * CheckCall, and an exception inside one becomes status "F" with an error triple.
 */
#include "cValEmiss.h"

#include <cmath>
#include <exception>
#include <initializer_list>
#include <memory>
#include <utility>

#include "BandRoutines.h"
#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "EmissionDesignation.h"
#include "EngineText.h"
#include "ErrorTriple.h"
#include "GroupSubTableEntry.h"
#include "NoticeContext.h"
#include "NumericRoutines.h"
#include "ReportScope.h"
#include "RuleLookup.h"
#include "SharedNoticeQueries.h"
#include "Statement.h"
#include "StoredValueError.h"
#include "cEMISSset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr int32_t kEmissErrBase = 7600;
// The two texts differ only in the capital of "Emiss"; seq_no alone uses this one.
constexpr const char* kNoRuleSeqNo = "Error when getting data in Emiss class";
constexpr const char* kNoRule = "Error when getting data in emiss class";

// Handed to the shared group sub-table routines, which take the table's message numbers and texts
// from here.
constexpr GroupSubTableClass kEmissClass{
    .err_base = kEmissErrBase,
    .table = "Emiss",
    .rows_table = "emiss",
    .ntc_msg = 18,
    .grp_msg = 19,
    .grp_read_msg = 53,
    .loader_msg = 55,
    .grp_read_names_group = false,
    .key_source = "Emiss Class",
    .ntc_dscr = "Invalid NtcId - as parameter - in Emiss class ",
    .grp_dscr = "Invalid GrpId - as parameter - in Emiss class ",
    .grp_read_source = "Emiss class",
    .grp_read_dscr = "Emiss data couldn't be taken; Routine name GetMainGrpData in Emiss class ",
    .loader_source = "Emiss class",
    .store_source = " error in subroutine SetCurrValue in emiss class",
};

// Ties a row of kEmissFields to a case of HardCodedCheck. A value without a case there falls to
// the default and yields no finding, so a new check needs both.
enum Check : int {
  kNoCheck,
  kDesignCheck,
  kPepMaxCheck,
  kPwrDsMaxCheck,
  kPwrDsNbwCheck,
  kPepMinCheck,
  kPwrDsMinCheck,
  kCToNCheck,
  kAttchPepCheck,
  kAttchMpdCheck,
  kAttchC2nCheck,
};
// Only pwr_ds_nbw carries this gate, and GateHolds does not look at the number; a second kind of
// gate would have to be told apart there.
constexpr int kBandGate = 1;

// A field of the table and whether it is left out of notices under 9.1/IB.
struct EmissField {
  FieldRule rule;
  // Tested in ValEmiss before the rule is run. With design_emi left out the bandwidth stays Null,
  // and the check of pwr_ds_max, which is not left out, then returns early.
  bool not_api_ib = false;
};

// The order is part of the logic. design_emi must precede pwr_ds_max and pwr_ds_min, which use the
// bandwidth it decodes, and pwr_ds_nbw looks for fatal findings already recorded for 669 and 670.
// The checks of pwr_ds_max and pwr_ds_min also look at the number just below the current one, so
// with 671 current the findings of 670 must already be there.
constexpr EmissField kEmissFields[] = {
    {{.table = "emiss", .field = "seq_no", .no_rule_text = kNoRuleSeqNo, .adm_msg = 668, .ax_code = "axra"}},
    {{.table = "emiss", .field = "design_emi", .no_rule_text = kNoRule, .adm_msg = 669, .check = kDesignCheck,
      .ax_code = "axra", .basic_follow_up = true},
     true},
    {{.table = "emiss", .field = "pep_max", .no_rule_text = kNoRule, .adm_msg = 670, .runs = kNotApi,
      .check = kPepMaxCheck, .check_when = kModeB, .ax_code = "ax97r", .all_basic_findings = true}},
    {{.table = "emiss", .field = "pwr_ds_max", .no_rule_text = kNoRule, .adm_msg = 671, .check = kPwrDsMaxCheck,
      .check_when = kModeB, .ax_code = "ax97r", .all_basic_findings = true, .check_runtime_recorded_only = true}},
    {{.table = "emiss", .field = "pulse_length", .no_rule_text = kNoRule, .adm_msg = 778, .runs = kSpaceNtc,
      .all_basic_findings = true}},
    {{.table = "emiss", .field = "pulse_rep", .no_rule_text = kNoRule, .adm_msg = 779, .runs = kSpaceNtc,
      .all_basic_findings = true}},
    {{.table = "emiss", .field = "pwr_ds_nbw", .no_rule_text = kNoRule, .adm_msg = 675, .runs = kPlanMode,
      .steps = Steps::kNoDpnd, .check = kPwrDsNbwCheck, .check_when = kModeB, .gate = kBandGate,
      .gate_quiet = true}},
    {{.table = "emiss", .field = "pep_min", .no_rule_text = kNoRule, .adm_msg = 672, .check = kPepMinCheck,
      .check_when = kModeB, .ax_code = "ax97r", .all_basic_findings = true, .check_runtime_recorded_only = true},
     true},
    {{.table = "emiss", .field = "pwr_ds_min", .no_rule_text = kNoRule, .adm_msg = 673, .check = kPwrDsMinCheck,
      .check_when = kModeB, .ax_code = "ax97r", .all_basic_findings = true, .check_runtime_recorded_only = true},
     true},
    {{.table = "emiss", .field = "c_to_n", .no_rule_text = kNoRule, .adm_msg = 674, .check = kCToNCheck,
      .check_when = kModeB, .ax_code = "ax97r", .all_basic_findings = true, .check_runtime_recorded_only = true},
     true},
    {{.table = "emiss", .field = "attch_pep", .no_rule_text = kNoRule, .adm_msg = 677, .runs = kNotApi,
      .check = kAttchPepCheck, .check_when = kModeB, .ax_code = "ax97r", .all_basic_findings = true,
      .check_runtime_recorded_only = true}},
    {{.table = "emiss", .field = "attch_mpd", .no_rule_text = kNoRule, .adm_msg = 678, .runs = kNotApi,
      .check = kAttchMpdCheck, .check_when = kModeB, .ax_code = "ax97r", .all_basic_findings = true,
      .check_runtime_recorded_only = true}},
    {{.table = "emiss", .field = "attch_c2n", .no_rule_text = kNoRule, .adm_msg = 679, .runs = kNotApi,
      .check = kAttchC2nCheck, .check_when = kModeB, .ax_code = "ax97r", .all_basic_findings = true,
      .check_runtime_recorded_only = true}},
};

// The columns after seq_no, in the order they are stored as current values.
struct Column {
  const char* name;
  const char* label;
  const char* source;
  // Index given to cEMISS::At; it is independent of the position in kColumns.
  size_t record_column;  // in cEMISS
};
constexpr const char* kEmissSource = " error in subroutine SetCurrValue in Emiss class";
// The position of an entry is also its slot in row_slots and its place in the members array of
// ValEmiss. Inserting or moving a column here means doing the same there: entry 2, for instance,
// is pwr_ds_nbw in both.
constexpr Column kColumns[] = {
    {"design_emi", "DesignEmi", kEmissSource, cEMISS::design_emi_col},
    {"pep_max", "PepMax", kEmissSource, cEMISS::pep_max_col},
    {"pwr_ds_nbw", "PwrDsNbw", kEmissSource, cEMISS::pwr_ds_nbw_col},
    {"pwr_ds_max", "PwrDsMax", nullptr, cEMISS::pwr_ds_max_col},
    {"pep_min", "PepMin", nullptr, cEMISS::pep_min_col},
    {"pwr_ds_min", "PwrDsMin", nullptr, cEMISS::pwr_ds_min_col},
    {"c_to_n", "CToN", nullptr, cEMISS::c_to_n_col},
    {"attch_pep", "AttchPep", nullptr, cEMISS::attch_pep_col},
    {"attch_mpd", "AttchMpd", nullptr, cEMISS::attch_mpd_col},
    {"attch_c2n", "AttchC2n", nullptr, cEMISS::attch_c2n_col},
    {"pulse_length", "pulse_length", nullptr, cEMISS::pulse_length_col},
    {"pulse_rep", "pulse_rep", nullptr, cEMISS::pulse_rep_col},
};
// Also sizes the members array of ValEmiss, where an entry with no initializer would be a null
// pointer, so a new column needs its member at once.
constexpr size_t kColumnCount = std::size(kColumns);

// The slots of the columns each row stores (kColumns, then seq_no), found
// once per thread (see CurValSlots).
constinit thread_local CurValSlots<kColumnCount + 1> row_slots;

// Validation numbers the checks read (space notices; earth stations add
// 1000 to the group's bandwidth).
constexpr int16_t kBdwdth = 642, kPwrMax = 644, kFreqMin = 663, kFreqMax = 664, kSrType = 666, kDesignEmi = 669,
                  kPepMaxNo = 670, kPepMinNo = 672, kPwrDsMinNo = 673, kCToNNo = 674, kAttchPepNo = 677,
                  kAttchMpdNo = 678, kAttchC2nNo = 679, kBeamEmiRcp = 500, kValCat = 21, kPlanId = 15;
constexpr int16_t kEarthOffset = 1000;
constexpr int16_t kNoValueMsg = 44;

// Null, or a text of length 0.
bool Empty(const Value& v) { return v.IsNullOrEmpty() || (v.IsString() && v.RawString().empty()); }
// Null, or only blanks.
bool Blank(const Value& v) { return engine::IsBlank(v); }

// The findings a check collects, in order.
using Found = std::vector<std::pair<std::string, int16_t>>;

// Results count from 1 while the vector counts from 0, hence the k - 1. Findings beyond the
// capacity are dropped, and an empty list gives nMsg 0. Each call replaces the earlier results, so
// a check collects everything first and calls this once.
void Into(CheckCall& call, const Found& found) {
  const int n = std::min<int>(static_cast<int>(found.size()), RuleResults::kCapacity);
  call.results.Recreate(n);
  for (int k = 1; k <= n; ++k) {
    const auto& f = found[static_cast<size_t>(k - 1)];
    call.results[k] = RuleResults::Entry{f.first, "V", f.second};
  }
  call.results.nMsg = static_cast<int16_t>(n);
}

// One run-time result: a value the check depends on is not in the store.
void NoValue(CheckCall& call) {
  call.results.Recreate(1);
  call.results[1] = RuleResults::Entry{"", "R", kNoValueMsg};
  call.results.nMsg = 1;
  // Replaces the "S" or "E" that Read left, so both kinds of failed read end the same way; the
  // triple filled by the read is kept.
  call.status = 'E';
}

// A current value; false with the read's status and triple in the call
// when it cannot be read.
bool Read(CheckCall& call, const std::string& beam, const std::string& emi_rcp, int32_t grp, int16_t val_no,
          Value& out) {
  std::string flag = " ";
  GetValueDefinedByValNo(beam, emi_rcp, grp, val_no, out, call.ErrNbr, call.ErrSrc, call.ErrDscr, flag);
  // Any other flag counts as a successful read, even when the value itself is Null; callers test
  // for Null or blank separately.
  if (flag == "S" || flag == "E") {
    call.status = flag;
    return false;
  }
  return true;
}

// A value of the row's group.
bool ReadOfGroup(CheckCall& call, int16_t val_no, Value& out) {
  return Read(call, call.keys.beam_name, call.keys.emi_rcp, call.keys.grp_id, val_no, out);
}

// Findings still held in a check's local list when it throws are not handed over; the call then
// carries the error alone.
void CheckFailed(CheckCall& call, const std::exception& e) {
  FillErrorTriple(e, "", call.ErrNbr, call.ErrSrc, call.ErrDscr);
  call.status = "F";
}

// The statement comes back bound but not yet stepped, and the caller owns it. It runs on the
// notice database of the current run.
std::unique_ptr<Statement> Query(const std::string& sql, std::initializer_list<Value> params) {
  auto st = CurNtc().NtcDbCn->Prepare(sql);
  std::vector<Value> values(params);
  st->Bind(values);
  return st;
}

// A plain function so that it can also be passed as the converter to AssgnRangeMhz and
// ConvertStored.
double Number(const Value& v) { return engine::NumberOfValue(v); }

// An emission's number; one that is no number names its place.
int16_t SeqNoOf(const cEMISS& row) { return StoredInteger("emiss", "seq_no", row.seq_no()); }

// The group's assignments overlap 13750-14000 MHz.
bool AssignedNear14GHz() {
  const NoticeContext& ctx = CurNtc();
  // With either end of the assigned range missing no overlap can be shown, so the rules built on
  // it do not apply.
  if (Empty(ctx.CurGrpAssgnMin) || Empty(ctx.CurGrpAssgnMax)) return false;
  // Both comparisons are strict, so touching an edge is no overlap: 13900 to 14100 counts, 14000
  // to 14500 does not.
  return AssgnRangeMhz(ctx.CurGrpId, ctx.CurGrpAssgnMin, Number) < 14000 &&
         AssgnRangeMhz(ctx.CurGrpId, ctx.CurGrpAssgnMax, Number) > 13750;
}

}  // namespace

// A bandwidth of zero or less ends in one of the two fixed cases, whatever the frequency, so the
// logarithm is taken only of positive numbers.
DensityOfPeak DensityOfPeakPower(float x, double b_khz, double assgn_max_mhz) {
  if (assgn_max_mhz < 15000 && b_khz <= 4) return {x - 36.0f, true};
  if (assgn_max_mhz >= 15000 && b_khz <= 1000) return {x - 60.0f, true};
  // The 30 turns kHz into Hz, as 10 log10 of 1000. For x = 20 and b = 36000 the logarithm part is
  // 45.56, so the density is 20 - 75.56 = -55.56.
  return {static_cast<float>(x - (10 * std::log10(b_khz) + 30)), false};
}

double PlanDensityInBandwidth(const Value& pep_max, const Value& designation) {
  const double factor = static_cast<double>(FreqUnitFactor(designation));
  // The factor is in kHz and is multiplied by 1000 to give Hz. A factor of 27000 gives 10
  // log10(27000000) = 74.31, so a peak of 20 leaves -54.31.
  return Number(pep_max) - 10 * basic::CDbl(Log10(Value(factor * 1000)));
}

cValEmiss::cValEmiss() : FieldValidatorFrame(ClassTraits{"Error in emiss class"}) { ResetCurrValues("emiss"); }

void cValEmiss::ValEmiss(int32_t GrpId) {
  // Has to come first: apart from the row number, nothing else in this class fills keys_, which
  // the storing and the rules below rely on.
  StartGroupSubTable(kEmissClass, GrpId, block_, keys_, error_);

  std::string flag = " ";
  GetAllEmissData(GrpId, count_, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
  // The loader catches its own exceptions and tells of them only by this flag. It must be tested
  // before the rows are used, because a load broken off halfway can leave a count that the vectors
  // do not match.
  if (flag == "E") {
    FailGroupLoader(kEmissClass, block_, error_,
                    "Emiss data couldn't be taken; Routine name GetAllEmissData in Emiss class ");
  }

  const NoticeContext& ctx = CurNtc();
  // Listed in the order of kColumns. A swap would put one column's value into another's member,
  // and FieldValue would then have it validated under the wrong field name.
  Value* members[kColumnCount] = {&design_emi_, &pep_max_,  &pwr_ds_nbw_, &pwr_ds_max_,
                                  &pep_min_,    &pwr_ds_min_, &c_to_n_,   &attch_pep_,
                                  &attch_mpd_,  &attch_c2n_,  &pulse_length_, &pulse_rep_};
  // A group without emissions runs no turn and so gets no finding here. The index starts at 1 for
  // seq_nos_, hence at - 1 for rows_.
  for (int16_t i = 1; i <= count_; ++i) {
    const auto at = static_cast<size_t>(i);
    const Value seq_no(seq_nos_[at]);
    // seq_no takes the slot after the last entry of kColumns.
    StoreGroupColumn(kEmissClass, row_slots, kColumnCount, keys_, "seq_no", seq_no, "SeqNo", kEmissSource);
    seq_no_ = seq_no;
    const cEMISS& row = *rows_[at - 1];
    // All columns are stored before any rule runs, because checks look ahead: pep_min reads
    // attch_pep from the store although attch_pep has its own turn later.
    for (size_t c = 0; c < kColumnCount; ++c) {
      const Value& value = row.At(kColumns[c].record_column);
      StoreGroupColumn(kEmissClass, row_slots, c, keys_, kColumns[c].name, value, kColumns[c].label,
                       kColumns[c].source);
      *members[c] = value;
    }
    // Each row's power checks read its own bandwidth, never an earlier row's.
    nec_bdwdth_ = Value::Null();
    keys_.seq_no_bgrp = seq_no_;
    for (const EmissField& field : kEmissFields) {
      if (field.not_api_ib && ctx.IsApiIb) continue;
      // Rules are passed one at a time so that the test above can leave single fields out.
      RunFields(std::span<const FieldRule>(&field.rule, 1), keys_, block_, error_);
    }
  }
}

void cValEmiss::GetAllEmissData(int32_t GrpId, int16_t& EmissNbr, int32_t& ErrNbr, std::string&,
                                std::string& ErrDscr, std::string& ErrFlag) {
  try {
    ErrFlag = '0';
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    EmissNbr = 0;
    // The rows read plainly, or through the set when that read cannot stand
    // for it. A plain read counts the group's rows as count(*) would (the
    // same rows): the count is asked only before the set's own walk.
    cEMISSset set;
    // Cleared before the read so that no row of an earlier group remains, even when the load fails
    // or finds nothing.
    rows_.clear();
    const bool plain_read = set.ReadAll(Value(GrpId), Value::Null(), rows_);
    if (plain_read) {
      EmissNbr = PlainRowCount(rows_.size());
    } else {
      auto count = Query("select count(*) as n from emiss where grp_id = ?", {Value(GrpId)});
      if (count->Step()) EmissNbr = basic::CInt(count->Get(0));
      // Ends the counting statement before the set starts its own read on the same connection.
      count.reset();
      set.Init(Value(GrpId), Value::Null());
    }
    // Success with no rows. seq_nos_ may still hold an earlier group's numbers at this point, so
    // only the count tells how many rows there are.
    if (EmissNbr == 0) return;
    // The placeholder at element 0 lets the row number serve directly as the index.
    seq_nos_.assign(1, 0);
    seq_nos_.reserve(static_cast<size_t>(EmissNbr) + 1);
    if (plain_read) {
      for (const std::shared_ptr<cEMISS>& row : rows_) seq_nos_.push_back(SeqNoOf(*row));
    } else {
      // The set's walk: each record kept as loaded, whatever the set does
      // with its own afterwards.
      WalkRecords(false, rows_, set, [&](const cEMISS& row) {
        seq_nos_.push_back(SeqNoOf(row));
        rows_.push_back(std::make_shared<cEMISS>(row));
      });
    }
    // The rows actually read decide the count, not the earlier query: if that said 5 and the walk
    // delivered 4, the caller gets 4 and stays within both vectors.
    EmissNbr = static_cast<int16_t>(seq_nos_.size() - 1);
  } catch (const std::exception& e) {
    ErrFlag = "E";
    // The triple stays the validator's; the finding that reports the
    // failed load names a value the load could not convert.
    NoteUnconvertedRead(e, ErrNbr, ErrDscr);
  }
}

// The last return takes any name not listed, so a field added to kEmissFields without its own line
// here would be validated with the value of attch_c2n.
Value cValEmiss::FieldValue(const FieldRule& rule) {
  const std::string_view f = rule.field;
  if (f == "seq_no") return seq_no_;
  if (f == "design_emi") return design_emi_;
  if (f == "pep_max") return pep_max_;
  if (f == "pwr_ds_max") return pwr_ds_max_;
  if (f == "pulse_length") return pulse_length_;
  if (f == "pulse_rep") return pulse_rep_;
  if (f == "pwr_ds_nbw") return pwr_ds_nbw_;
  if (f == "pep_min") return pep_min_;
  if (f == "pwr_ds_min") return pwr_ds_min_;
  if (f == "c_to_n") return c_to_n_;
  if (f == "attch_pep") return attch_pep_;
  if (f == "attch_mpd") return attch_mpd_;
  return attch_c2n_;
}

bool cValEmiss::GateHolds(const FieldRule&) {
  // The density in the necessary bandwidth of categories 1 and 2 concerns
  // emissions and the reception of the 17.3-18.1 GHz feeder links only.
  const NoticeContext& ctx = CurNtc();
  // Notices outside these categories pass the gate unconditionally; XtendValOfPwrDsNbw makes its
  // own choice of category later.
  if (!ctx.ValCat12) return true;
  if (keys_.emi_rcp == "E") return true;
  if (keys_.emi_rcp != "R" || Empty(ctx.CurGrpFreqMin) || Empty(ctx.CurGrpFreqMax)) return false;
  // Strict at both ends: a group from 17300 to 17700 is outside, one from 17301 to 17700 inside.
  // XtendValOfPwrDsNbw repeats these limits, so the two must be changed together.
  return Number(ctx.CurGrpFreqMin) > 17300 && Number(ctx.CurGrpFreqMax) < 18100;
}

void cValEmiss::BasicFollowUp(CheckCall& call) {
  // A designation has nine characters; the plan categories 5 and 6 write
  // the bandwidth alone, and sensors their own names.
  const NoticeContext& ctx = CurNtc();
  if (ctx.ValCat56 || call.value.IsNull()) return;
  const std::string text = basic::ToText(call.value);
  if (text.starts_with("SENSOR")) return;
  // Blanks around the text do not count, and a text of blanks alone gives 0 and no finding here.
  // "36M0G7W--" has nine characters and passes; "36M0G7W" has seven and is reported.
  const size_t length = CharacterCount(basic::Trim(text));
  if (length == 0 || length == 9) return;
  Into(call, {{"2", 1}});
}

void cValEmiss::HardCodedCheck(CheckCall& call) {
  // Checks with nothing to report return without touching the results, so the count must start at
  // zero or an earlier check's findings would be taken for theirs.
  call.results.nMsg = 0;
  switch (call.rule.check) {
    case kDesignCheck:
      CurNtc().PlanMode ? plan_XtendValidationOfEmiss(call) : XtendValidationOfEmiss(call);
      break;
    case kPepMaxCheck: XtendValOfPepMax(call); break;
    case kPwrDsMaxCheck: XtendValOfPwrDsMax(call); break;
    case kPwrDsNbwCheck: XtendValOfPwrDsNbw(call); break;
    case kPepMinCheck: XtendValOfPepMin(call); break;
    case kPwrDsMinCheck: XtendValOfPwrDsMin(call); break;
    // Value and attachment are tested from both sides: c_to_n looks for attch_c2n here, and
    // attch_c2n looks for c_to_n below. pep_min and pwr_ds_min have checks of their own because a
    // frequency rule is added to the pairing.
    case kCToNCheck: EitherOr(call, c_to_n_, kAttchC2nNo); break;
    case kAttchPepCheck: EitherOr(call, attch_pep_, kPepMinNo); break;
    case kAttchMpdCheck: EitherOr(call, attch_mpd_, kPwrDsMinNo); break;
    case kAttchC2nCheck: EitherOr(call, attch_c2n_, kCToNNo); break;
    default: break;
  }
}

// ---- designation of emission ---------------------------------------------------

void cValEmiss::TestDesignation(CheckCall& call, const std::string& designation, bool no_f_at_5, Found& found) {
  const NoticeContext& ctx = CurNtc();
  // What the designation's text gives, decoded once for a run of the same
  // designation (a notice repeats a few over all its emissions). Decoding
  // depends on the text, no_f_at_5 and the regional decimal sign only, all
  // part of the key.
  struct Decoded {
    std::string designation, sign;
    bool no_f_at_5 = false;
    bool known = false;
    std::vector<DesignationFinding> positions;
    std::optional<int32_t> khz;
  };
  // Kept per thread, so threads need no lock and each decodes for itself.
  thread_local Decoded last;
  const std::string_view sign = engine::RegionalDecimal();
  if (!last.known || last.designation != designation || last.no_f_at_5 != no_f_at_5 || last.sign != sign) {
    // Marked unknown while it is refilled: should a decoder throw, the next call decodes again
    // instead of using a mixture of old and new parts.
    last.known = false;
    last.positions = DesignationPositionFindings(designation, no_f_at_5);
    last.khz = NecessaryBandwidthKhz(designation);
    last.designation = designation;
    last.sign = sign;
    last.no_f_at_5 = no_f_at_5;
    last.known = true;
  }
  for (const DesignationFinding& f : last.positions) {
    found.emplace_back(f.rul_id, f.msg_seq_no);
  }
  const std::optional<int32_t> khz = last.khz;
  // Without a bandwidth there is nothing to compare, and nec_bdwdth_ stays Null, which makes the
  // checks of pwr_ds_max and pwr_ds_min step back for this row.
  if (!khz) {
    found.emplace_back("3.3", 1);
    return;
  }
  // Mode "O" ends with the tests on the text itself: no bandwidth is kept and the group is not
  // consulted.
  if (ctx.ValMode == "O") return;
  nec_bdwdth_ = Value(*khz);

  Value group_bandwidth = Value::Null();
  if (!ctx.PlanMode && ctx.IsNonGeoNtc && ctx.IsApiIa) {
    // The published band stands for the bandwidth: without both its ends
    // the group states none, as a difference with a missing end is missing.
    if (!Blank(ctx.CurGrpFreqMin) && !Blank(ctx.CurGrpFreqMax)) {
      // The ends are in MHz and the decoded bandwidth in kHz: 14000 to 14036 gives 36000.
      group_bandwidth = Value((Number(ctx.CurGrpFreqMax) - Number(ctx.CurGrpFreqMin)) * 1000);
    }
  } else {
    // Validation number 642 for space notices, 1642 otherwise.
    const int16_t val_no = ctx.IsSpaceNtc ? kBdwdth : static_cast<int16_t>(kBdwdth + kEarthOffset);
    // A bandwidth that cannot be read counts as not given.
    ReadOfGroup(call, val_no, group_bandwidth);
  }
  if (Blank(group_bandwidth)) {
    found.emplace_back("3.3", 2);
  } else if (*khz > basic::Round(ConvertStored("grp", "bdwdth", group_bandwidth, Number))) {
    // The decoded bandwidth is a whole number, so the group's is rounded before the comparison.
    // With 36000.4 stated for the group, 36000 passes and 36001 is reported; equal values are no
    // finding.
    found.emplace_back("3.3", 3);
  }
}

void cValEmiss::XtendValidationOfEmiss(CheckCall& call) {
  try {
    const NoticeContext& ctx = CurNtc();
    Found found;
    if (!ctx.IsEarthNtc) {
      Value sr_type;
      if (!ReadOfGroup(call, kSrType, sr_type)) return NoValue(call);
      if (Blank(call.value)) {
        // A missing designation has two messages under rule "5": the first for a transmitting beam
        // whose sr_type is "A", the second for a group without sr_type. Either one ends the check
        // before the text is tested.
        if (call.keys.emi_rcp == "E" && basic::ToText(sr_type) == "A") return Into(call, {{"5", 1}});
        if (Blank(sr_type)) return Into(call, {{"5", 2}});
      }
      // A sensor name has no bandwidth to decode; leaving here keeps nec_bdwdth_ Null, so no
      // density is related to it.
      if (!call.value.IsNull() && basic::ToText(call.value).starts_with("SENSOR")) return;
    }
    nec_bdwdth_ = Value::Null();
    TestDesignation(call, basic::CStr(call.value), false, found);
    Into(call, found);
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

void cValEmiss::plan_XtendValidationOfEmiss(CheckCall& call) {
  try {
    const NoticeContext& ctx = CurNtc();
    if (ctx.ValCat56) {
      Value category;
      // Blank beam, blank direction and group 0 address a value of the whole notice rather than of
      // one group.
      if (!Read(call, " ", " ", 0, kValCat, category)) return NoValue(call);
      // Only category 5 is tested further; category 6 ends here without a finding.
      if (basic::Trim(basic::ToText(category)) != "5") return;
      if (Empty(call.value)) return Into(call, {{"5", 1}});
      double mhz = 0;
      // The group's first assignment alone decides which bandwidth is expected. If there is none,
      // mhz stays 0, no branch below matches and nothing is reported.
      auto first = Query("SELECT freq_mhz FROM assgn WHERE grp_id = ? AND seq_no = 1", {Value(call.keys.grp_id)});
      if (first->Step()) mhz = basic::CDbl(first->Get(0));
      const std::string designation = basic::ToText(call.value);
      // The text must match exactly, with no trimming: at 13000 MHz "500M" passes and "500M " is a
      // finding under 5.1.
      const auto expect = [&](const char* text, const char* rule) {
        if (designation != text) Into(call, {{rule, 1}});
      };
      if (mhz == 13000) {
        expect("500M", "5.1");
      } else if (mhz == 12875 || mhz == 13125 || mhz == 10825 || mhz == 11325) {
        expect("250M", "5.2");
      } else if (mhz == 6875 || mhz == 4650) {
        expect("300M", "5.3");
      }
      return;
    }
    nec_bdwdth_ = Value::Null();
    Value category, plan_id;
    // For categories other than 5 and 6 an unread category or plan counts as empty text, which
    // leaves no_f_at_5 false and the designation is still tested.
    const bool has_category = Read(call, " ", " ", 0, kValCat, category);
    const bool has_plan_id = Read(call, " ", " ", 0, kPlanId, plan_id);
    const std::string cat = has_category ? basic::Trim(basic::ToText(category)) : std::string();
    const std::string plan = has_plan_id ? basic::Trim(basic::ToText(plan_id)) : std::string();
    const bool no_f_at_5 = (cat == "1" || cat == "2") && (plan == "00UP" || plan == "00DN");
    Found found;
    TestDesignation(call, basic::CStr(call.value), no_f_at_5, found);
    Into(call, found);
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

// ---- power and level ---------------------------------------------------------------

namespace {

// The check applies to no receiving beam of an earth-station notice.
bool OutOfAllNotices() {
  const NoticeContext& ctx = CurNtc();
  return ctx.IsEarthNtc && ctx.CurEmiRcp == "R";
}

// Lets a check stand aside where this row already has a fatal finding for the given number, so
// that one bad value does not lead to further findings.
bool FatalInRow(CheckCall& call, const Value& seq_no, int16_t val_no) {
  bool exists = false;
  std::string flag = " ";
  // The row's seq_no is the loop's Integer: taken as it is, as CInt would.
  const int16_t row = seq_no.Type() == VType::Integer ? seq_no.RawInteger() : basic::CInt(seq_no);
  CountFatalFindingsGrpRec(CurNtc().CurNtcId, call.keys.grp_id, row, val_no, exists, call.ErrNbr,
                           call.ErrSrc, call.ErrDscr, flag);
  return exists;
}

// Unlike FatalInRow this passes no row number, so the answer is for the group as a whole.
bool FatalInGroup(CheckCall& call, int16_t val_no) {
  bool exists = false;
  std::string flag = " ";
  CountFatalFindingsGrp(CurNtc().CurNtcId, call.keys.grp_id, val_no, exists, call.ErrNbr, call.ErrSrc, call.ErrDscr,
                        flag);
  return exists;
}

// The same condition has a different rule id for space notices than for the others.
const char* BySpace(const char* space, const char* earth) { return CurNtc().IsSpaceNtc ? space : earth; }

}  // namespace

void cValEmiss::XtendValOfPwrDsMax(CheckCall& call) {
  try {
    const NoticeContext& ctx = CurNtc();
    if (OutOfAllNotices()) return;
    const int16_t val_no = ctx.CurValNo;
    // Both powers enter the comparison, so a fatal finding on either, the current number or the
    // one below it, ends the check.
    if (FatalInGroup(call, val_no) || FatalInGroup(call, static_cast<int16_t>(val_no - 1))) return;
    // The bandwidth is Null when the designation was skipped, could not be decoded or was tested
    // in mode "O"; the highest assigned frequency is needed to choose the relation.
    if (Empty(nec_bdwdth_) || Number(nec_bdwdth_) == 0 || Empty(ctx.CurGrpAssgnMax)) return;
    // Without both powers there is nothing to compare: a missing one is the
    // basic rules' to report.
    if (Empty(pep_max_) || Empty(pwr_ds_max_)) return;
    // Single precision on both sides, matching the type of the computed density.
    const float x = basic::CSng(pep_max_);
    const float y = basic::CSng(pwr_ds_max_);
    const double b = Number(nec_bdwdth_);
    const double assgn_max = AssgnRangeMhz(ctx.CurGrpId, ctx.CurGrpAssgnMax, Number);
    const DensityOfPeak expected = DensityOfPeakPower(x, b, assgn_max);
    if (expected.fixed) {
      // The fixed relations hold in both directions within 1 dB. With x = 20, 4 kHz and 14000 MHz
      // the expected density is -16: -17 still passes, -17.5 is reported.
      if (std::fabs(y - expected.density) > 1) {
        Into(call, {{assgn_max < 15000 ? BySpace("3.1", "5.1") : BySpace("3.2", "5.2"), 1}});
      }
    } else if (expected.density > y) {
      // Over wider bandwidths the formula gives a lower bound only. With -55.56 expected, a stated
      // -50 passes and -56 is reported.
      Into(call, {{BySpace("3.3", "5.3"), 1}});
    }
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

void cValEmiss::XtendValOfPepMin(CheckCall& call) {
  try {
    const NoticeContext& ctx = CurNtc();
    if (OutOfAllNotices()) return;
    // A stated pep_min needs no further test; everything below concerns a missing one.
    if (!Empty(pep_min_)) return;
    if (FatalInRow(call, seq_no_, ctx.CurValNo)) return;
    Found found;
    if (ctx.IsSpaceNtc) {
      Value sr_type;
      if (!ReadOfGroup(call, kSrType, sr_type)) return NoValue(call);
      if (Empty(sr_type)) {
        Value attch_pep;
        if (!ReadOfGroup(call, kAttchPepNo, attch_pep)) return NoValue(call);
        if (Blank(attch_pep)) found.emplace_back("3", 1);
      }
    }
    // Independent of the pairing above, so a space notice can get both findings, "3" before "5".
    if (AssignedNear14GHz() && ctx.GrpHasEcClass) found.emplace_back(BySpace("5", "6"), 1);
    Into(call, found);
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

void cValEmiss::XtendValOfPepMax(CheckCall& call) {
  try {
    const NoticeContext& ctx = CurNtc();
    if (ctx.IsEarthNtc) return;
    if (FatalInRow(call, seq_no_, ctx.CurValNo)) return;
    Value sr_type;
    if (!ReadOfGroup(call, kSrType, sr_type)) return NoValue(call);
    // The limit applies only to transmitting beams of groups without sr_type.
    if (ctx.CurEmiRcp != "E" || !Blank(sr_type)) return;
    Value pwr_max;
    if (!ReadOfGroup(call, kPwrMax, pwr_max)) return NoValue(call);
    if (Blank(pwr_max) || Blank(call.value)) return;
    // A peak equal to the group's maximum is allowed.
    if (Number(call.value) > Number(pwr_max)) Into(call, {{"4", 1}});
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

void cValEmiss::EitherOr(CheckCall& call, const Value& member, int16_t partner_val_no) {
  try {
    const NoticeContext& ctx = CurNtc();
    if (ctx.IsEarthNtc) return;
    if (FatalInRow(call, seq_no_, ctx.CurValNo)) return;
    // The cheap test on the member comes before the store is read: a stated value satisfies the
    // pair whatever its partner holds.
    if (!Empty(member)) return;
    Value sr_type;
    if (!ReadOfGroup(call, kSrType, sr_type)) return NoValue(call);
    if (!Empty(sr_type)) return;
    Value partner;
    if (!ReadOfGroup(call, partner_val_no, partner)) return NoValue(call);
    // Both halves are missing. For c_to_n, that means attch_c2n (679) is blank as well.
    if (Blank(partner)) Into(call, {{"3", 1}});
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

void cValEmiss::XtendValOfPwrDsMin(CheckCall& call) {
  try {
    const NoticeContext& ctx = CurNtc();
    if (OutOfAllNotices()) return;
    const int16_t val_no = ctx.CurValNo;
    // The density depends on the minimum peak power, whose number is one below: 672 when 673 is
    // current. A fatal finding on either ends the check.
    if (FatalInRow(call, seq_no_, val_no) || FatalInRow(call, seq_no_, static_cast<int16_t>(val_no - 1))) return;
    // A missing density is worth reporting only where pep_min and a usable bandwidth are given; a
    // missing pep_min is dealt with by its own check.
    if (Empty(nec_bdwdth_) || Number(nec_bdwdth_) == 0 || Empty(pep_min_)) return;
    if (!Empty(pwr_ds_min_) && (Empty(ctx.CurGrpAssgnMin) || Empty(ctx.CurGrpAssgnMax))) return;
    Found found;
    if (ctx.IsSpaceNtc && Empty(pwr_ds_min_)) {
      Value sr_type;
      if (!ReadOfGroup(call, kSrType, sr_type)) return NoValue(call);
      if (Empty(sr_type)) {
        Value attch_mpd;
        if (!ReadOfGroup(call, kAttchMpdNo, attch_mpd)) return NoValue(call);
        if (Blank(attch_mpd)) found.emplace_back("3", 1);
      }
    }
    if (ctx.GrpHasEcClass && AssignedNear14GHz() && Empty(call.value)) found.emplace_back(BySpace("5", "6"), 1);
    Into(call, found);
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

void cValEmiss::XtendValOfPwrDsNbw(CheckCall& call) {
  try {
    NoticeContext& ctx = CurNtc();
    Value beam_emi_rcp;
    if (!Read(call, call.keys.beam_name, call.keys.emi_rcp, 0, kBeamEmiRcp, beam_emi_rcp)) return NoValue(call);
    const std::string emi_rcp = basic::Trim(basic::ToText(beam_emi_rcp));
    // The limits themselves are inside: for -75 to -40, -75 passes and -75.1 does not. A blank
    // value counts as outside, so in categories 5 and 6 a missing density is reported under the
    // same rule.
    const auto outside = [&](double low, double high) {
      if (Blank(call.value)) return true;
      const double v = Number(call.value);
      return v < low || v > high;
    };
    if (ctx.ValCat56) {
      std::string band;
      std::string flag = " ";
      GetBandType(call.keys.beam_name, call.keys.emi_rcp, call.keys.grp_id, kFreqMin, kFreqMax, band, call.ErrSrc,
                  call.ErrDscr, flag);
      if (flag == "E") {
        call.ErrNbr = ctx.ErrBase;
        call.ErrSrc = "Subroutine validation of pwr_ds_nbw ";
        call.ErrDscr = "Band type not found ";
        return;
      }
      // Limits exist for these two bands alone; any other band ends the check without a finding.
      if (band != "C" && band != "Ku") return;
      const bool c = band == "C";
      // Receiving beams: -75 to -40 in C band, -65 to -40 in Ku band. The transmitting limits on
      // the next line are -90 to -60 and -90 to -40.
      if (emi_rcp == "R" && (c ? outside(-75, -40) : outside(-65, -40))) return Into(call, {{"3.1", 1}});
      if (emi_rcp == "E" && (c ? outside(-90, -60) : outside(-90, -40))) return Into(call, {{"3.2", 1}});
      return;
    }
    if (!ctx.ValCat12) return;
    const bool feeder = emi_rcp == "R" && !Empty(ctx.CurGrpFreqMin) && !Empty(ctx.CurGrpFreqMax) &&
                        Number(ctx.CurGrpFreqMin) > 17300 && Number(ctx.CurGrpFreqMax) < 18100;
    if (emi_rcp != "E" && !feeder) return;
    // An empty density is the basic rule's matter: nothing to relate here.
    if (Blank(call.value)) return;
    // The range comes first, and a value outside it is reported under 2.1 alone, without the
    // relation to the peak power.
    if (outside(-80, -20)) return Into(call, {{"2.1", 1}});
    // The expected density is computed from the designation and the peak power, so it means
    // nothing when either already has a fatal finding.
    if (FatalInRow(call, seq_no_, kDesignEmi) || FatalInRow(call, seq_no_, kPepMaxNo)) return;
    const double expected = PlanDensityInBandwidth(pep_max_, design_emi_);
    // With -54.31 expected, -54.4 is within 0.1 and passes, while -54.5 is reported.
    if (std::fabs(Number(call.value) - expected) > 0.1) Into(call, {{"2.2", 1}});
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

}  // namespace nimbrel
