/*
 * Validates one antenna beam of a notice, identified by notice, beam name and emi_rcp. ValEAnt
 * loads the beam's e_ant row into the members and the store of current values, runs the field
 * table in its order and, outside mode "O", finishes with the structure rule for the beam's
 * groups. FieldValue hands the field run its values and HardCodedCheck picks the extra check a
 * field names; checks report through the CheckCall they are given. Members, the run's context and
 * the value store are shared state, so the load and the context's current beam must be in place
 * before any field is checked.
 */
#include "cValE_Ant.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <memory>
#include <vector>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "NumericRoutines.h"
#include "ReportScope.h"
#include "RuleLookup.h"
#include "SharedNoticeQueries.h"
#include "Statement.h"
#include "StructureRules.h"
#include "cE_ANTset.h"
#include "cErrMsg.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

// Stands as the context's error base while an antenna is validated, and is the number raised when
// the beam's row cannot be loaded.
constexpr int32_t kEAntErrBase = 7300;

// Links a row of kAntennaFields to its case in HardCodedCheck. A new check needs an entry here,
// the .check of its field and a case in the switch; without the case it falls to the default and
// nothing is tested.
enum Check : int { kNoCheck, kEmiRcpCheck, kBeamNameCheck, kBmwdthCheck, kPatternCheck, kDiagCrdnCheck, kAntDiamCheck };

// The fields in the order ValEAnt runs them. Until the first has its rule,
// a failure ends the antenna with its error alone. A dependency stage that
// fails is recorded as a run-time finding, but by diag_crdn, which handles
// its own failures.
constexpr FieldRule kAntennaFields[] = {
    {.table = "e_ant", .field = "emi_rcp", .no_rule_text = "Error when validating EmiRcp in ValE_Ant class",
     .adm_msg = 1030, .check = kEmiRcpCheck, .lookup_failure_unrecorded = true},
    {.table = "e_ant", .field = "beam_name", .no_rule_text = "Error when validating BeamName in ValE_Ant class",
     .adm_msg = 501, .check = kBeamNameCheck},
    {.table = "e_ant", .field = "act_code", .no_rule_text = "Error when validating ActCode in ValE_ANT class",
     .adm_msg = 1032},
    {.table = "e_ant", .field = "beam_old", .no_rule_text = "Error when validating BeamOld in ValE_ANT class",
     .adm_msg = 1033},
    {.table = "e_ant", .field = "gain", .no_rule_text = "Error when validating Gain in ValE_ANT class",
     .adm_msg = 1034, .ax_code = "axra"},
    {.table = "e_ant", .field = "bmwdth", .no_rule_text = "Error when validating Bmwdth in ValE_ANT class",
     .adm_msg = 1035, .check = kBmwdthCheck, .ax_code = "ax97r", .check_param = CheckParam::kAll},
    {.table = "e_ant", .field = "pattern_id", .no_rule_text = "Error when validating PatternID in ValE_ANT class",
     .adm_msg = 1045, .check = kPatternCheck},
    {.table = "e_ant", .field = "diag_e", .no_rule_text = "Error when validating DiagE in ValE_ANT class",
     .adm_msg = 1037},
    {.table = "e_ant", .field = "diag_crdn", .no_rule_text = "Error when getting data in EAnt class",
     .adm_msg = 1043, .check = kDiagCrdnCheck, .ax_code = "ax97r", .dpnd_failure_quiet = true},
    {.table = "e_ant", .field = "ant_diam", .no_rule_text = "Error when validating AntDiam in ValE_ANT class",
     .adm_msg = 1044, .check = kAntDiamCheck, .ax_code = "ax97r"},
};

// The antenna diameter a transmitting earth station needs in 13750-14000 MHz.
constexpr double kSmallAntenna = 4.5;
// The lower limit, which XtendValOfAntDiam applies once a nominal satellite longitude is stored.
constexpr double kSmallestAntenna = 1.2;

// Differs from Blank on text of spaces only: for " " Missing answers false and Blank answers true.
// A stored value that reads back as a blank therefore has to be tested with Blank.
bool Missing(const Value& v) { return v.IsNull() || basic::ToText(v).empty(); }
bool Blank(const Value& v) { return v.IsNull() || basic::Trim(basic::ToText(v)).empty(); }

// Values are bound to the question marks in the order given. The statement comes back before its
// first Step, so the caller steps it even to learn whether a row exists.
std::unique_ptr<Statement> Query(const std::shared_ptr<Connection>& cn, const std::string& sql,
                                 std::initializer_list<Value> params) {
  auto st = cn->Prepare(sql);
  std::vector<Value> values(params);
  st->Bind(values);
  return st;
}

// Entries take places 1 to n, not 0 to n-1, and nMsg is their number: two entries fill places 1
// and 2 with nMsg 2.
void Results(CheckCall& call, std::initializer_list<RuleResults::Entry> entries) {
  const auto n = static_cast<int16_t>(entries.size());
  call.results.Recreate(n);
  int k = 1;
  for (const RuleResults::Entry& e : entries) call.results[k++] = e;
  call.results.nMsg = n;
}

// The notice already holds a fatal finding under one of the numbers for the
// current beam (or, without a beam, for the notice). A failing count leaves
// the call's status "E" and counts as none.
bool FatalGate(CheckCall& call, std::initializer_list<int16_t> val_nos, bool of_beam) {
  const NoticeContext& ctx = CurNtc();
  for (int16_t val_no : val_nos) {
    bool exists = false;
    if (of_beam) {
      CountFatalFindingsBeam(ctx.CurNtcId, ctx.CurBeamName, ctx.CurEmiRcp, val_no, exists, call.ErrNbr, call.ErrSrc,
                             call.ErrDscr, call.status);
    } else {
      CountFatalFindingsNtc(ctx.CurNtcId, val_no, exists, call.ErrNbr, call.ErrSrc, call.ErrDscr, call.status);
    }
    // The first number with a fatal finding settles the answer and the rest are not counted.
    // Callers then return without results, so a beam or notice already faulted there gets no
    // follow-on finding.
    if (exists) return true;
  }
  return false;
}

// The value stored for a validation number of the notice; "R" with the
// lookup's triple when there is none.
bool StoredValue(CheckCall& call, int32_t grp_id, int16_t val_no, Value& value) {
  // The lookup writes to a local triple, so a successful one leaves the call's own error values
  // untouched.
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  GetValueDefinedByValNo(" ", " ", grp_id, val_no, value, nbr, src, dscr, flag);
  // Flags "S" and "E" are treated alike: either way the caller has no usable value and must stop
  // with status "R".
  if (flag != "S" && flag != "E") return true;
  call.status = 'R';
  call.ErrNbr = nbr;
  call.ErrSrc = src;
  call.ErrDscr = dscr;
  return false;
}

}  // namespace

cValE_Ant::cValE_Ant()
    : FieldValidatorFrame(
          ClassTraits{.fatal_source = "Error in EAnt class", .msg_emi_rcp_of_row = true, .record_dpnd_failure = true}) {
  ResetCurrValues("e_ant");
}

// The namespace qualifier is needed: an unqualified call would find this member first and recurse
// without end.
std::string cValE_Ant::GetNtcId(int32_t ntcId) { return nimbrel::GetNtcId(ntcId); }

void cValE_Ant::FixISSNtcType(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp,
                              std::string& ValNtcType, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                              std::string& ErrFlag) {
  nimbrel::FixISSNtcType(ntcId, BeamName, EmiRcp, ValNtcType, ErrNbr, ErrSrc, ErrDscr, ErrFlag, MixedIssBeam::kNone);
}

void cValE_Ant::ValEAnt(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp) {
  NoticeContext& ctx = CurNtc();
  // Block, keys and error are rebuilt for every beam, so nothing of a beam validated earlier with
  // this object reaches the messages of this one.
  block_ = MessageBlock{ntcId, BeamName, EmiRcp, 0, "e_ant", "ntc_id", Value(ntcId)};
  keys_ = RowKeys{ntcId, BeamName, EmiRcp, 0, Value()};
  error_ = ErrorBlock{};
  ctx.ErrBase = kEAntErrBase;
  cErrMsg recorder;

  RequireRunNotice(ntcId, block_, error_, 803, "Beam Class", "Invalid NtcId - as parameter - in EAnt class ");
  if (ctx.ValMode == "O") {
    std::string table = "e_ant", flag = " ";
    ClearRepDetScopeBeam(ntcId, table, BeamName, EmiRcp, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
  }
  // Must precede the field run: FatalGate, the beam name check and BeamGroups take the beam from
  // the context, not from the arguments.
  ctx.CurBeamName = BeamName;
  ctx.CurEmiRcp = EmiRcp;

  std::string status = " ";
  GetBeamData(ntcId, BeamName, EmiRcp, status);
  if (status == "E") {
    std::string recorded = " ";
    recorder.CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 92, BeamName, EmiRcp, 0, "e_ant", "ntc_id",
                              Value(ntcId), error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, recorded);
    // The general text replaces the triple only once the finding is recorded. If recording fails,
    // the triple is raised as it stands.
    if (recorded != "E") {
      error_ = {kEAntErrBase, "Beam", "e_ant data couldn't be taken; Routine name GetBeamData in EAnt class ", " "};
    }
    RaiseBlock(error_);
  }
  // A beam with act_code "S" ends here without an error: neither its fields nor its groups are
  // tested, though its row is already in the value store.
  if (basic::Equal(act_code_, Value("S"))) return;

  // The antenna validators report their errors in the shared triple.
  ErrorBlock shared;
  try {
    RunFields(kAntennaFields, keys_, block_, shared);
  } catch (const EntryError&) {
    // The field run fills the local triple, so it is copied to the context before the exception
    // travels on unchanged.
    ctx.CurErrNbr = shared.ErrNbr;
    ctx.CurErrSrc = shared.ErrSrc;
    ctx.CurErrDscr = shared.ErrDscr;
    throw;
  }
  if (ctx.ValMode == "O") return;
  GoOn(block_, error_, [&] { BeamGroups(); });
}

void cValE_Ant::BeamGroups() {
  NoticeContext& ctx = CurNtc();
  // Only a marker of exactly 0 leads to a finding. Starting from 99999 means that an evaluation
  // which leaves it alone reports nothing.
  int32_t marker = 99999;
  int16_t seq_no = 0;
  std::string kind, status = " ";
  EvalNtcStrRules(block_.BeamName, ctx.CurEmiRcp, 0, "grp", marker, seq_no, kind, error_.ErrNbr, error_.ErrSrc,
                  error_.ErrDscr, status);
  if (status == "E") {
    cErrMsg().CreateRunTimeMsg(block_.ntcId, 9999, "1", 94, block_.BeamName, block_.EmiRcp, 0, "grp", " ", Value(" "),
                               error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, status);
    RaiseBlock(error_);
  }
  if (marker != 0) return;
  // Message 2 is for a notice with action code "M" while QXAdm is off; every other combination
  // gets message 1.
  const int16_t msg = basic::Equal(ctx.NtcActCode, Value("M")) && !ctx.QXAdm ? 2 : 1;
  std::string recorded = " ";
  cErrMsg().CreateValMsgParam(ctx.CurNtcId, 9999, "all", "1", block_.EmiRcp, msg, block_.BeamName, ctx.CurEmiRcp, 0,
                              "grp", " ", Value(" "), Value(" "), "grp", ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr,
                              recorded);
}

void cValE_Ant::GetBeamData(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp,
                            std::string& Status) {
  // No standard exception leaves this method: the caller learns of a failure from Status "E" alone
  // and has to test it before using the members.
  try {
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    Status = ' ';
    cE_ANTset set;
    set.Init(Value(ntcId), Value(EmiRcp), Value(BeamName));
    const auto row = set.CurrentObject();
    // A beam without a row takes the same path as a failed read, through the handler below to
    // Status "E".
    if (!row) Raise(err::kObjectNotSet, "cValE_Ant:GetBeamData");
    struct Column {
      const char* name;
      Value* member;
      Value value;
      bool of_beam;  // recorded under the beam; the last three under none
    };
    // Every column is read while this array is built, before the loop assigns anything. A column
    // that cannot be read thus leaves all members and stored values as they were, not half
    // replaced.
    const Column columns[] = {
        {"beam_name", &beam_name_, row->beam_name(), true}, {"emi_rcp", &emi_rcp_, row->emi_rcp(), true},
        {"act_code", &act_code_, row->act_code(), true},    {"beam_old", &beam_old_, row->beam_old(), true},
        {"gain", &gain_, row->gain(), true},                {"bmwdth", &bmwdth_, row->bmwdth(), true},
        {"ant_type", &ant_type_, row->ant_type(), true},    {"diag_e", &diag_e_, row->diag_e(), true},
        {"diag_crdn", &diag_crdn_, row->diag_crdn(), false}, {"pattern_id", &pattern_id_, row->pattern_id(), false},
        {"ant_diam", &ant_diam_, row->ant_diam(), false},
    };
    for (const Column& c : columns) {
      *c.member = c.value.IsNull() ? Value::Null() : c.value;
      std::string flag = " ";
      SetCurrValue(ntcId, c.of_beam ? BeamName : " ", c.of_beam ? EmiRcp : " ", 0, "e_ant", c.name, *c.member, flag);
    }
  } catch (const std::exception& e) {
    Status = "E";
    // The finding that reports the failed load records the validator's
    // triple: it names a value the load could not convert.
    NoteUnconvertedRead(e, error_.ErrNbr, error_.ErrDscr);
  }
}

// Each field of kAntennaFields needs its pair here; a field added only to that table would raise
// kItemNotFound when its value is asked for.
Value cValE_Ant::FieldValue(const FieldRule& rule) {
  const std::pair<std::string_view, const Value*> members[] = {
      {"emi_rcp", &emi_rcp_}, {"beam_name", &beam_name_},   {"act_code", &act_code_}, {"beam_old", &beam_old_},
      {"gain", &gain_},       {"bmwdth", &bmwdth_},         {"pattern_id", &pattern_id_}, {"diag_e", &diag_e_},
      {"diag_crdn", &diag_crdn_}, {"ant_diam", &ant_diam_},
  };
  for (const auto& [name, member] : members) {
    if (name == rule.field) return *member;
  }
  Raise(err::kItemNotFound, "cValE_Ant");
}

void cValE_Ant::HardCodedCheck(CheckCall& call) {
  // An exception in one check is turned into that check's status "F", so it does not break off the
  // field run from here.
  try {
    switch (call.rule.check) {
      case kEmiRcpCheck: return XtendValOfEmiRcp(call);
      case kBeamNameCheck: return XtendValOfEAntBeamName(call);
      case kBmwdthCheck: return XtendValOfBmwdth(call);
      case kPatternCheck: return XtendValOfPatternId(call);
      case kDiagCrdnCheck: return XtendValOfDiagCrdn(call);
      case kAntDiamCheck: return XtendValOfAntDiam(call);
      default: return;
    }
  } catch (const std::exception& e) {
    // The check ends "F" with the error's number and description; its
    // source stays as it was, and nothing it found is reported.
    std::string src;
    FillErrorTriple(e, "", call.ErrNbr, src, call.ErrDscr);
    call.status = "F";
    call.results.nMsg = 0;
  }
}

void cValE_Ant::XtendValOfEAntBeamName(CheckCall& call) {
  if (FatalGate(call, {1030, 1031}, true)) return;
  const NoticeContext& ctx = CurNtc();
  // The comparison with the target notice applies only to a beam with action code "M" while QXAdm
  // is on.
  if (!basic::Equal(act_code_, Value("M")) || !ctx.QXAdm) return;
  Value target;
  if (!StoredValue(call, call.keys.grp_id, 10, target)) return;
  const Value id(basic::CLng(target));
  // Without the target notice there is nothing to compare with, so the check ends without a
  // finding.
  if (!Query(ctx.NtcDbCn, "select ntc_id from notice where ntc_id = ?", {id})->Step()) return;
  auto beam = Query(ctx.NtcDbCn,
                    "select ntc_id, beam_name from e_ant where ntc_id = ? and beam_name = ? and emi_rcp = ?",
                    {id, Value(ctx.CurBeamName), Value(ctx.CurEmiRcp)});
  if (beam->Step()) return;
  // The target notice exists but lacks this beam name and emi_rcp, so beam_old has to name the
  // earlier beam. With target 120 holding only beam A, a modified beam B with empty beam_old gets
  // rule "3"; with beam_old filled it passes.
  if (Missing(beam_old_)) Results(call, {{"3", "V", 1}});
}

void cValE_Ant::XtendValOfEmiRcp(CheckCall& call) {
  if (FatalGate(call, {5}, false)) return;
  const std::string prov = basic::Trim(CurNtc().NtcProv);
  // The comparison is exact: only text equal to "E" goes on, so "e" or "E " never reaches the
  // provision test.
  if (!call.value.IsString() || call.value.RawString() != "E") return;
  if (prov == "9.7A" || prov == "11.12" || prov == "RR1492") Results(call, {{"3", "V", 1}});
}

void cValE_Ant::XtendValOfBmwdth(CheckCall& call) {
  if (Missing(call.value)) return;
  if (FatalGate(call, {1034, 1035}, true)) return;
  const float gain = basic::CSng(gain_);
  const BeamwidthWindow window = BeamwidthWindowOfGain(gain);
  // The stated beamwidth is a Single: compare it with the bounds as such.
  const float bmwdth = basic::CSng(bmwdth_);
  // Both bounds belong to the window. They are narrowed to Single because 0.1 as a Single is
  // slightly more than 0.1 as a Double: a stated 0.1 would otherwise exceed an upper bound of 0.1.
  if (bmwdth >= static_cast<float>(window.low) && bmwdth <= static_cast<float>(window.high)) return;
  Results(call, {{"4", "V", 1}});
  // The allowed window goes along as the parameter of the finding.
  call.param = window.Text();
}

void cValE_Ant::XtendValOfPatternId(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  // These start as Null and stay so when no id is given or no pattern matches; the loop at the end
  // then writes the Nulls out.
  Value type = Value::Null(), a = Value::Null(), b = Value::Null(), c = Value::Null(), d = Value::Null(),
        phi1 = Value::Null();
  if (!Missing(call.value)) {
    // The id as stored: one that is no whole number names no pattern.
    auto st = Query(ctx.RefDbCn,
                    "select pattern, coefa, coefb, coefc, coefd, phi1 from rf_ant_type where pattern_id = ? "
                    "and (f_sub_type <> 'O' or f_sub_type is null)",
                    {Value(basic::CDbl(call.value))});
    if (st->Step()) {
      type = st->Get(0), a = st->Get(1), b = st->Get(2), c = st->Get(3), d = st->Get(4), phi1 = st->Get(5);
    } else {
      Results(call, {{"4", "V", 1}});
    }
  }
  const std::pair<const char*, Value*> targets[] = {{"ant_type", &ant_type_}, {"coefa", &coefa_}, {"coefb", &coefb_},
                                                    {"coefc", &coefc_},       {"coefd", &coefd_}, {"phi1", &phi1_}};
  const Value found[] = {type, a, b, c, d, phi1};
  // Runs in every case, also after a finding, so type and coefficients of an earlier pattern
  // cannot survive beside a new id. It also replaces the ant_type loaded from the row. The two
  // arrays must keep the same order, since they are paired by position.
  for (size_t i = 0; i < 6; ++i) {
    *targets[i].second = found[i].IsNull() ? Value::Null() : found[i];
    std::string flag = " ";
    SetCurrValue(ctx.CurNtcId, call.keys.beam_name, call.keys.emi_rcp, 0, "e_ant", targets[i].first,
                 *targets[i].second, flag);
  }
}

void cValE_Ant::XtendValOfDiagCrdn(CheckCall& call) {
  // Only a missing diag_crdn is of interest, and never in mode "O".
  if (CurNtc().ValMode == "O" || !Missing(call.value)) return;
  // Looks for a fatal finding under the current validation number in the whole notice, not just
  // this beam, so one already recorded suppresses this one.
  if (FatalGate(call, {CurNtc().CurValNo}, false)) return;
  Results(call, {{"3", "V", 2}});
}

void cValE_Ant::XtendValOfAntDiam(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  if (ctx.ValMode == "O") return;
  bool band = false;
  // The band matters only when the diameter is missing and the beam is not a receiving one, "R".
  // Otherwise band stays false and no group is read.
  if (Missing(ant_diam_) && !basic::Equal(emi_rcp_, Value("R"))) {
    std::vector<int32_t> grp_ids;
    auto tc = Query(ctx.NtcDbCn,
                    "select distinct grp_id, stn_cls from srv_cls where grp_id in (select grp_id from grp where "
                    "ntc_id = ? and emi_rcp = 'E' and beam_name = ?) and stn_cls = 'TC'",
                    {Value(ctx.CurNtcId), Value(call.keys.beam_name)});
    while (tc->Step()) grp_ids.push_back(basic::CLng(tc->Get(0)));
    for (int32_t grp_id : grp_ids) {
      auto grp = Query(ctx.NtcDbCn, "select grp_id, freq_min, freq_max from grp where grp_id = ?", {Value(grp_id)});
      while (!band && grp->Step()) {
        const Value lo = grp->Get(1), hi = grp->Get(2);
        // A strict overlap with 13750 to 14000: a group of 13740 to 13760 counts, one of 13500 to
        // 13750 only touches the edge and does not. A group with either limit Null never counts.
        band = !lo.IsNull() && !hi.IsNull() && basic::CDbl(lo) < 14000 && basic::CDbl(hi) > 13750;
      }
      // One group in the band is enough, so the remaining ones are not queried.
      if (band) break;
    }
  }
  Value long_nom;
  // Group 0 asks for a value of the notice itself. When the lookup fails the check ends here with
  // status "R", before any result is set.
  if (!StoredValue(call, 0, 1012, long_nom)) return;
  // A station without a nominal satellite longitude (its slot holds Null,
  // read back as a blank) needs the larger antenna.
  const double least = Blank(long_nom) ? kSmallAntenna : kSmallestAntenna;
  // The limit itself is accepted. A diameter of 3.0 is too small without a longitude, being under
  // 4.5, but passes with one, being over 1.2; a missing diameter is never small.
  const bool small = !call.value.IsNull() && !Missing(call.value) && basic::CDbl(call.value) < least;
  if (band && small) return Results(call, {{"3", "V", 1}, {"4", "V", 1}});
  if (band) return Results(call, {{"3", "V", 1}});
  if (small) Results(call, {{"4", "V", 1}});
}

}  // namespace nimbrel
