/*
 * Validates the s_as_stn rows of one group. ValSAsStn settles the group's keys, has
 * GetAllSAsStnData load the rows, then takes them one by one, storing a row's seven values before
 * its first field is validated. The frame is given one rule of kFields at a time and gets the
 * value through FieldValue and the two checks written here through HardCodedCheck. The members
 * hold the row at hand, while rows_ keeps the whole group, which the station type check needs to
 * compare a row with the others.
 */
#include "cValS_as_Stn.h"

#include <exception>
#include <memory>
#include <span>
#include <utility>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "NumericRoutines.h"
#include "ReportScope.h"
#include "RuleLookup.h"
#include "SharedNoticeQueries.h"
#include "Statement.h"
#include "cErrMsg.h"
#include "cS_AS_STNset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr int32_t kSAsStnErrBase = 7700;
constexpr int16_t kGeoLongNomValNo = 101;

enum Check : int { kNoCheck, kStnTypeCheck, kLongNomCheck };

// The fields in the order they are validated; the first and the last are
// not validated for a geostationary or non-geostationary notice published
// under 9.1/IB.
constexpr FieldRule kFields[] = {
    {.table = "s_as_stn", .field = "sat_name", .no_rule_text = "Error when getting data in SAsStn class",
     .adm_msg = 730},
    {.table = "s_as_stn", .field = "beam_old", .no_rule_text = "Error when getting data in SAsStn class",
     .adm_msg = 731},
    {.table = "s_as_stn", .field = "beam_name", .no_rule_text = "Error when getting data in SAsStn class",
     .adm_msg = 732},
    {.table = "s_as_stn", .field = "sat_old", .no_rule_text = "Error when validating NtcId in SAsStn class",
     .adm_msg = 733},
    {.table = "s_as_stn", .field = "act_code", .no_rule_text = "Error when validating NtcId in SAsStn class",
     .adm_msg = 734},
    {.table = "s_as_stn", .field = "stn_type", .no_rule_text = "Error when validating NtcId in SAsStn class",
     .adm_msg = 735, .check = kStnTypeCheck},
    {.table = "s_as_stn", .field = "long_nom", .no_rule_text = "Error when validating LongNom in SAsStn class",
     .adm_msg = 736, .check = kLongNomCheck, .check_when = kModeB},
};

// The columns in the order they are stored, with the name a failed store
// reports (the second reports the first's name, as the stores always have).
constexpr std::pair<std::string_view, std::string_view> kStored[] = {
    {"sat_name", "SatName"}, {"beam_old", "SatName"},   {"sat_old", "SatOld"},   {"beam_name", "BeamName"},
    {"act_code", "ActCode"}, {"stn_type", "StnType"}, {"long_nom", "LongNom"},
};

// cS_AS_STNset's selection of a group's stations, by its default order.
constexpr const char* kSelection = "SELECT * FROM s_as_stn WHERE grp_id = ? ORDER BY sat_name";

// Answers a check with a single result; the results count from 1 and nMsg says how many there are.
// A check with nothing to report returns without calling this.
void Results(CheckCall& call, const char* rule, const char* kind = "V") {
  call.results.Recreate(1);
  call.results[1] = {rule, kind, 1};
  call.results.nMsg = 1;
}

}  // namespace

cValS_as_Stn::cValS_as_Stn() : FieldValidatorFrame(ClassTraits{.fatal_source = "Error in SAsStn class"}) {
  ResetCurrValues("s_as_stn");
}

// A field added to kFields needs its pair in this list too: a name that is not found raises
// kItemNotFound.
Value cValS_as_Stn::FieldValue(const FieldRule& rule) {
  const std::pair<std::string_view, const Value*> members[] = {
      {"sat_name", &sat_name_}, {"beam_old", &beam_old_}, {"beam_name", &beam_name_}, {"sat_old", &sat_old_},
      {"act_code", &act_code_}, {"stn_type", &stn_type_}, {"long_nom", &long_nom_},
  };
  for (const auto& [name, member] : members) {
    if (name == rule.field) return *member;
  }
  nimbrel::Raise(err::kItemNotFound, "cValS_as_Stn");
}

// Raises the class's error, or the recorder's when the finding just made
// could not be recorded.
void cValS_as_Stn::Raise(const char* source, const char* text) {
  // Flag "E" here means that the recorder failed and filled error_ itself; otherwise the block
  // gets this class's number, source and text.
  if (error_.ErrFlag != "E") {
    error_.ErrNbr = CurNtc().ErrBase;
    error_.ErrSrc = source;
    error_.ErrDscr = text;
  }
  RaiseBlock(error_);
}

void cValS_as_Stn::ValSAsStn(int32_t GrpId) {
  NoticeContext& ctx = CurNtc();
  ctx.ErrBase = kSAsStnErrBase;
  error_ = ErrorBlock{};
  error_.ErrFlag = "";
  cErrMsg recorder;

  // Mode "O" reads the notice, beam and emi_rcp from the group itself. The other modes copy the
  // context's keys, so the notice test further down can fail only in mode "O".
  if (ctx.ValMode == "O") {
    int32_t ntc_id = 0;
    std::string beam_name, emi_rcp;
    GetMainGrpData(GrpId, ntc_id, beam_name, emi_rcp, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
    if (error_.ErrFlag == "E") {
      // The recorder gets a flag of its own because error_.ErrFlag still holds the "E" of the
      // failed read. Copied back afterwards, it tells Raise whether the recording failed, not
      // whether the read did.
      std::string flag = " ";
      recorder.CreateRunTimeMsg(key_ntc_id_, ctx.CurValNo, ctx.CurRulId, 53, key_beam_name_, key_emi_rcp_,
                                key_grp_id_, "", "", Value(""), error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
      error_.ErrFlag = flag;
      Raise("SAsStn class", "SAsStn data couldn't be taken; Routine name GetMainGrpData in SAsStn class ");
    }
    key_ntc_id_ = ntc_id;
    key_beam_name_ = beam_name;
    key_emi_rcp_ = emi_rcp;
  } else {
    key_ntc_id_ = ctx.CurNtcId;
    key_beam_name_ = ctx.CurBeamName;
    key_emi_rcp_ = ctx.CurEmiRcp;
  }
  key_grp_id_ = GrpId;

  if (key_ntc_id_ != ctx.CurNtcId) {
    recorder.CreateAdmMsg(key_ntc_id_, key_beam_name_, key_emi_rcp_, key_grp_id_, "notice", "ntc_id",
                          Value(key_ntc_id_), 16, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
    Raise("SAsStn Class", "Invalid NtcId - as parameter - in SAsStn class ");
  }
  if (GrpId != ctx.CurGrpId) {
    recorder.CreateAdmMsg(key_ntc_id_, key_beam_name_, key_emi_rcp_, key_grp_id_, "s_as_stn", "grp_id", Value(GrpId),
                          17, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
    Raise("SAsStn Class", "Invalid GrpId - as parameter - in SAsStn class ");
  }
  // Comes after the two key tests, so a refused notice or group never reaches the clearing, and
  // before the rows give new findings.
  if (ctx.ValMode == "O") {
    std::string table = "s_as_stn";
    ClearRepDetScopeGrp(key_ntc_id_, table, GrpId, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  }

  int16_t count = 0;
  GetAllSAsStnData(GrpId, count, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") {
    std::string flag = " ";
    recorder.CreateRunTimeMsg(key_ntc_id_, ctx.CurValNo, ctx.CurRulId, 54, key_beam_name_, key_emi_rcp_, key_grp_id_,
                              "s_as_stn", "grp_id", Value(GrpId), error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    error_.ErrFlag = flag;
    Raise("SAsStn class", "SAsStn data couldn't be taken; Routine name GetAllSAsStnData in SAsStn class ");
  }

  // The station type check stops at this count, not at the size of rows_: for a group without rows
  // the load returns before it replaces rows_, and slot 0 holds no row.
  loaded_row_count_ = count;
  const bool named = !(ctx.NtcType == "G" || ctx.NtcType == "N") || !ctx.IsApiIb;
  for (int16_t i = 1; i <= count; ++i) {
    const std::vector<Value>& row = rows_[static_cast<size_t>(i)];
    // Index 4 is act_code. Rows later in sat_name order are neither stored nor validated, while
    // the findings of earlier rows stand.
    if (row[4].IsString() && row[4].RawString() == "S") return;
    // This list, kStored and the columns of a loaded row must keep the same order, as one index
    // runs through all three: 2 is sat_old and 3 is beam_name in each. The order of validation is
    // separate; kFields has beam_name before sat_old.
    Value* properties[] = {&sat_name_, &beam_old_, &sat_old_, &beam_name_, &act_code_, &stn_type_, &long_nom_};
    std::string flag = " ";
    for (int c = 0; c < kColumns; ++c) {
      SetCurrValue(key_ntc_id_, key_beam_name_, key_emi_rcp_, key_grp_id_, "s_as_stn", std::string(kStored[c].first),
                   row[static_cast<size_t>(c)], flag);
      if (flag == "E") {
        ctx.CurErrNbr = ctx.ErrBase;
        ctx.CurErrSrc = " error in subroutine SetCurrValue in SAsStn class";
        ctx.CurErrDscr = " invalid index or invalid field name when processing " + std::string(kStored[c].second);
        return;
      }
      *properties[c] = row[static_cast<size_t>(c)];
    }
    block_ = MessageBlock{key_ntc_id_, key_beam_name_, key_emi_rcp_, key_grp_id_, "s_as_stn", "", Value()};
    // The row number of a finding is the row's place in the loaded list, counted from 1.
    const RowKeys keys{key_ntc_id_, key_beam_name_, key_emi_rcp_, key_grp_id_, Value(i)};
    for (const FieldRule& rule : kFields) {
      if (!named && (rule.field == "sat_name" || rule.field == "long_nom")) continue;
      RunFields(std::span(&rule, 1), keys, block_, error_);
    }
  }
}

void cValS_as_Stn::GetAllSAsStnData(int32_t GrpId, int16_t& SAsStnNbr, int32_t& ErrNbr, std::string& /*ErrSrc*/,
                                    std::string& ErrDscr, std::string& ErrFlag) {
  try {
    NoticeContext& ctx = CurNtc();
    cTamblinParam param;
    param.Cn(ctx.NtcDbCn);
    // The rows read plainly, or through the set when that read cannot stand
    // for it. A plain read counts the group's rows as count(*) would (the
    // same rows), and an empty one has run the set's selection already.
    cS_AS_STNset set;
    std::vector<std::shared_ptr<cS_AS_STN>> plain;
    const bool plain_read = set.ReadAllOfGroup(Value(GrpId), plain);
    if (plain_read) {
      SAsStnNbr = PlainRowCount(plain.size());
      if (SAsStnNbr == 0) return;
    } else {
      auto counted = ctx.NtcDbCn->Prepare("select count(*) as n from s_as_stn where grp_id = ?");
      std::vector<Value> id{Value(GrpId)};
      counted->Bind(id);
      SAsStnNbr = counted->Step() ? basic::CInt(counted->Get(0)) : int16_t{0};
      if (SAsStnNbr == 0) {
        // Most groups have no space stations: the record set's selection is
        // only run, so that a table it cannot select from fails here as it
        // would, without building the set for no row.
        auto none = ctx.NtcDbCn->Prepare(kSelection);
        none->Bind(id);
        (void)none->Step();
        return;
      }
      set.Init(Value(GrpId), Value::Null(), Value::Null());
    }
    // Slot 0 stays unused so that the index equals the row number. The list is built apart and
    // moved into rows_ only when complete, so a read that fails midway leaves the former rows_
    // whole.
    std::vector<std::vector<Value>> rows(static_cast<size_t>(SAsStnNbr) + 1, std::vector<Value>(kColumns));
    int16_t i = 0;
    WalkRecords(plain_read, plain, set, [&](const cS_AS_STN& row) {
      // The list was sized by the count taken beforehand; with 3 counted, a fourth row raises an
      // error instead of being written past the end.
      if (++i > SAsStnNbr) nimbrel::Raise(err::kSubscript, "cValS_as_Stn:GetAllSAsStnData");
      const Value columns[kColumns] = {row.sat_name(), row.beam_old(), row.sat_old(), row.beam_name(),
                                       row.act_code(), row.stn_type(), row.long_nom()};
      for (int c = 0; c < kColumns; ++c) {
        rows[static_cast<size_t>(i)][static_cast<size_t>(c)] = columns[c].IsNull() ? Value::Null() : columns[c];
      }
    });
    rows_ = std::move(rows);
    SAsStnNbr = i;
  } catch (const std::exception& e) {
    ErrFlag = "E";
    // The triple stays the validator's; the finding that reports the
    // failed load names a value the load could not convert.
    NoteUnconvertedRead(e, ErrNbr, ErrDscr);
  }
}

// An exception does not leave a check: it ends with status "F" and nMsg 0, so a result already
// filled does not count. The error's number and text go to the call, its source only to a local
// text.
void cValS_as_Stn::HardCodedCheck(CheckCall& call) {
  try {
    if (call.rule.check == kStnTypeCheck) return XtendValOfSAsStnStnType(call);
    if (call.rule.check == kLongNomCheck) return XtendValOfSAsStnLongNom(call);
  } catch (const std::exception& e) {
    std::string src;
    FillErrorTriple(e, "", call.ErrNbr, src, call.ErrDscr);
    call.status = "F";
    call.results.nMsg = 0;
  }
}

// Compares the row with all loaded rows of the group. With types "G", "N" and "G" the first row
// meets the "N" of the second and gets rule "3". Once the group has a fatal finding on the current
// value number, the rows that follow return at the first test without being compared.
void cValS_as_Stn::XtendValOfSAsStnStnType(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  bool exists = false;
  std::string flag = " ";
  CountFatalFindingsGrp(ctx.CurNtcId, call.keys.grp_id, ctx.CurValNo, exists, call.ErrNbr, call.ErrSrc, call.ErrDscr,
                        flag);
  if (exists) return;
  // A station without a type is not compared, as the scan passes over the
  // other stations without one (the type's basic rule reports it missing).
  if (stn_type_.IsNullOrEmpty()) return;
  const std::string type = basic::CStr(stn_type_);
  bool mixed = false;
  for (int16_t i = 1; i <= loaded_row_count_ && !mixed; ++i) {
    const Value& other = rows_[static_cast<size_t>(i)][5];
    mixed = !other.IsNull() && basic::ToText(other) != type;
  }
  // A mixed group outranks the advance publication rule, so a row gets "3" or "4" and never both.
  if (mixed) return Results(call, "3");
  if (call.value.IsString() && call.value.RawString() == "N" && ctx.IsApiIb) Results(call, "4");
}

void cValS_as_Stn::XtendValOfSAsStnLongNom(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  // stn_type_ is already this row's type, because the members are all filled before the first
  // field is validated.
  if (ctx.NtcType != "G" || !(stn_type_.IsString() && stn_type_.RawString() == "G")) return;
  bool exists = false;
  std::string flag = " ";
  CountFatalFindingsNtc(ctx.CurNtcId, kGeoLongNomValNo, exists, call.ErrNbr, call.ErrSrc, call.ErrDscr, flag);
  if (exists) return;
  Value nominal;
  int32_t nbr = 0;
  std::string src, dscr;
  flag = ' ';
  // The nominal longitude belongs to the notice, hence the blank keys and group 0. The triple of
  // this fetch is taken in locals and reaches the call only when the fetch fails.
  GetValueDefinedByValNo(" ", " ", 0, kGeoLongNomValNo, nominal, nbr, src, dscr, flag);
  if (flag == "S" || flag == "E") {
    // Without the nominal longitude nothing can be compared, so the answer is a result of kind "R"
    // that names no rule, with status "E".
    Results(call, "", "R");
    call.ErrNbr = nbr;
    call.ErrSrc = src;
    call.ErrDscr = dscr;
    call.status = 'E';
    return;
  }
  const float n = basic::CSng(nominal);
  // A missing longitude counts as out of reach and gets rule "4", like one too far away; testing
  // for it first keeps an empty value from CSng.
  const bool reached = !call.value.IsNullOrEmpty() && SatelliteWithinReach(n, basic::CSng(call.value));
  if (!reached) Results(call, "4");
}

}  // namespace nimbrel
