/*
 * Validates the non_geo row of a notice and its sat_oper rows and, in mode "B", looks for missing
 * orbit, phase and s_beam rows. ValNonGeo drives the run: it checks notice and type, loads the
 * columns into members, then passes the field tables to RunFields, for which FieldValue supplies
 * the values and HardCodedCheck the tests beyond the rules. The members must be loaded before a
 * field runs, and the EC flags set before the hemisphere checks read them. The shared notice
 * context (mode, action code, kind of publication) decides how far the run goes. Unless the notice
 * is an advance publication, cValAPfd takes over at the end.
 */
#include "cValNon_Geo.h"

#include <exception>
#include <utility>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ProductionCheck.h"
#include "ReferenceStore.h"
#include "ReferenceTests.h"
#include "ReportScope.h"
#include "SharedNoticeQueries.h"
#include "StoredColumns.h"
#include "StructureRules.h"
#include "cErrMsg.h"
#include "cNON_GEOset.h"
#include "cSAT_OPERset.h"
#include "cTamblinParam.h"
#include "cValAPfd.h"

namespace nimbrel {
namespace {

// Serves both as the run's ErrBase and as the error number raised once a failure has been recorded
// as a run-time message.
constexpr int32_t kNonGeoErrBase = 7200;
constexpr const char* kNoRule = "Error when getting data in nongeo class";

// The field tables name these in .check and HardCodedCheck switches on them. A new value needs a
// case there, because the default branch returns without testing anything.
enum Check : int { kNoCheck, kSatNameCheck, kHemisphereCheck, kFEpfdCheck, kFPfdLimCheck };

constexpr FieldRule kSatNameField[] = {
    {.table = "non_geo", .field = "sat_name", .no_rule_text = kNoRule, .adm_msg = 200, .check = kSatNameCheck,
     .all_basic_findings = true, .check_runtime_keeps_status = true},
};
constexpr FieldRule kRefBodyField[] = {
    {.table = "non_geo", .field = "ref_body", .no_rule_text = kNoRule, .adm_msg = 201},
};
// Not asked of an advance publication under 9.1/IB.
constexpr FieldRule kConstellationFields[] = {
    {.table = "non_geo", .field = "nbr_sat_nh", .no_rule_text = kNoRule, .adm_msg = 202, .check = kHemisphereCheck},
    {.table = "non_geo", .field = "nbr_sat_sh", .no_rule_text = kNoRule, .adm_msg = 203, .check = kHemisphereCheck},
    {.table = "non_geo", .field = "nbr_plane", .no_rule_text = kNoRule, .adm_msg = 204},
};
// Not asked of an advance publication. The fixed-satellite data apply only
// where the notice has them.
constexpr FieldRule kSystemFields[] = {
    {.table = "non_geo", .field = "nbr_sat_td", .no_rule_text = kNoRule, .adm_msg = 205, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
    {.table = "non_geo", .field = "density", .no_rule_text = kNoRule, .adm_msg = 206, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
    {.table = "non_geo", .field = "avg_dist", .no_rule_text = kNoRule, .adm_msg = 207, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
    {.table = "non_geo", .field = "f_x_zone", .no_rule_text = kNoRule, .adm_msg = 208, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
    {.table = "non_geo", .field = "x_zone", .no_rule_text = kNoRule, .adm_msg = 209, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
    {.table = "non_geo", .field = "f_epfd", .no_rule_text = kNoRule, .adm_msg = 210, .check = kFEpfdCheck,
     .check_when = kModeB, .applies_when = kNgFss, .gate_reason = "ngfss"},
    {.table = "non_geo", .field = "attch_x_zone", .no_rule_text = kNoRule, .adm_msg = 211, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
    {.table = "non_geo", .field = "f_pfd_lim", .no_rule_text = kNoRule, .adm_msg = 212, .check = kFPfdLimCheck,
     .check_when = kModeB},
};
// Run once for each sat_oper row, under the same fixed-satellite gate as most of kSystemFields.
constexpr FieldRule kSatOperFields[] = {
    {.table = "sat_oper", .field = "lat_fr", .no_rule_text = kNoRule, .adm_msg = 310, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
    {.table = "sat_oper", .field = "lat_to", .no_rule_text = kNoRule, .adm_msg = 311, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
    {.table = "sat_oper", .field = "nbr_op_sat", .no_rule_text = kNoRule, .adm_msg = 312, .applies_when = kNgFss,
     .gate_reason = "ngfss"},
};

// Null, or only blanks.
bool Blank(const Value& v) { return v.IsNull() || basic::Trim(basic::ToText(v)).empty(); }
bool ActMorS() {
  const Value& act = CurNtc().NtcActCode;
  return basic::Equal(act, Value("M")) || basic::Equal(act, Value("S"));
}
// The epfd and pfd limit checks apply to these two notification reasons only.
bool CoordinationOrNotification() {
  const std::string rsn = NtfRsnText();
  return rsn == "C" || rsn == "N";
}
// Exactly "Y", case and blanks counting.
bool IsY(const Value& v) { return !v.IsNull() && v.IsString() && v.RawString() == "Y"; }

// Tells a check whether the notice already has fatal findings in this validation, in which case
// the check ends without results. The status goes to a copy, so the count cannot alter
// call.status, which the name check tests later on.
bool FatalGate(CheckCall& call) {
  bool exists = false;
  std::string ignored = call.status;
  CountFatalFindingsNtc(CurNtc().CurNtcId, CurNtc().CurValNo, exists, call.ErrNbr, call.ErrSrc, call.ErrDscr,
                        ignored);
  return exists;
}

// Results count from 1 while the vector counts from 0, hence k + 1. Two entries, as f_epfd can
// produce for rules "3" and "4", become results 1 and 2 with nMsg 2; an empty list leaves nMsg at
// 0 and the results are not recreated.
void SetResults(CheckCall& call, const std::vector<RuleResults::Entry>& results) {
  call.results.nMsg = 0;
  if (results.empty()) return;
  call.results.Recreate(static_cast<int>(results.size()));
  for (size_t k = 0; k < results.size(); ++k) call.results[static_cast<int>(k + 1)] = results[k];
  call.results.nMsg = static_cast<int16_t>(results.size());
}

}  // namespace

// Only table non_geo is reset here, once per object; the sat_oper values are reset for each row in
// ValidateSatOper.
cValNon_Geo::cValNon_Geo() : FieldValidatorFrame(ClassTraits{"Error in nongeo class"}) {
  ResetCurrValues("non_geo");
}

std::string cValNon_Geo::GetNtcId(int32_t ntcId) { return nimbrel::GetNtcId(ntcId); }

// The steps build on each other, and one that cannot be completed raises the error block instead
// of going on with partial data. The EC flags are the exception: their failure is reported and the
// run continues.
void cValNon_Geo::ValNonGeo(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  ctx.ErrBase = kNonGeoErrBase;
  const Value id_text(std::to_string(ntcId));
  block_ = MessageBlock{ntcId, " ", " ", 0, "notice", "ntc_id", id_text};
  keys_ = RowKeys{ntcId, " ", " ", 0, Value()};
  error_ = ErrorBlock{};
  cErrMsg recorder;

  RequireRunNotice(ntcId, block_, error_, 5, "Nongeo Class", "Invalid NtcId - as parameter - in NonGeo class ");
  // Stands ahead of the field runs, so the clearing cannot touch what they go on to record for
  // this table.
  if (ctx.ValMode == "O") {
    std::string table = "non_geo", flag = " ";
    ClearRepDetScopeTable(ntcId, table, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
  }
  // block_ describes the place a message refers to, so the field name moves on before the type
  // test; otherwise a wrong type would be reported against ntc_id.
  block_.FieldName = "ntc_type";
  RequireNoticeType(ctx.NtcType == "N", block_, error_, 7, "NonGeo Class", "Invalid NtcType in NonGeo class ");

  GetNonGeoData(ntcId, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") {
    std::string flag = " ";
    recorder.CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 51, " ", " ", 0, "notice", "ntc_type", id_text,
                              error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    // flag tells whether the message itself was recorded. If it was, the details are kept there
    // and the caller gets the general error of this class; if not, the triple is raised as it
    // stands, so the cause is not lost.
    if (flag != "E") {
      error_.ErrNbr = kNonGeoErrBase;
      error_.ErrSrc = "Notice NonGeo";
      error_.ErrDscr = "NonGeo data couldn't be taken; Routine name GetNonGeoData in NonGeo class ";
    }
    RaiseBlock(error_);
  }

  block_.TableName = "non_geo";
  // Mode "O" needs no flags, because HemisphereCheck returns at once in that mode.
  if (ctx.ValMode != "O") {
    // The EC flags only decide the hemisphere checks: a failure to set them
    // is reported and the validation goes on without them.
    GoOn(block_, error_, [&] {
      ErrorBlock fix;
      FixBmFSSBand(ntcId, fix.ErrNbr, fix.ErrSrc, fix.ErrDscr, fix.ErrFlag);
      if (fix.ErrFlag == "E") throw Error(fix.ErrNbr, fix.ErrSrc, fix.ErrDscr);
    });
    // The field runs share error_, so a failure reported just above must not still mark it as
    // failed.
    error_.ErrFlag = " ";
  }

  RunFields(kSatNameField, keys_, block_, error_);
  // Action code "S" ends the validation after sat_name: the other columns, the sat_oper rows, the
  // structure search and cValAPfd are not reached. This is why sat_name has a field table of its
  // own.
  if (basic::Equal(ctx.NtcActCode, Value("S"))) return;
  RunFields(kRefBodyField, keys_, block_, error_);
  if (!ctx.IsApiIb) RunFields(kConstellationFields, keys_, block_, error_);

  if (!ctx.IsApiNtc) {
    // In mode "O" the fixed-satellite flag is derived from the row itself: one value that is not
    // null among these six is enough. A row with only density given sets it to true, a row with
    // all six null leaves it false. This must precede the field runs below, which are gated on the
    // fixed-satellite data. In other modes the flag is used as found.
    if (ctx.ValMode == "O") {
      ctx.NgFssData = false;
      for (const Value* v : {&nbr_sat_td_, &density_, &avg_dist_, &f_x_zone_, &x_zone_, &f_epfd_}) {
        if (!v->IsNull()) ctx.NgFssData = true;
      }
    }
    RunFields(kSystemFields, keys_, block_, error_);
    ValidateSatOper(ntcId);
  }

  if (ctx.ValMode == "B") {
    // Goes in as non_geo and comes back as the name of the child table whose search failed, so
    // that run-time message 81 points to that table.
    std::string table = "non_geo";
    std::string flag = " ";
    ValidateNtcStrNGeo(table, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    if (flag == "E" || flag == "F") {
      std::string recorded = " ";
      recorder.CreateRunTimeMsg(ntcId, 9999, "1", 81, " ", " ", 0, table, " ", Value(" "), error_.ErrNbr,
                                error_.ErrSrc, error_.ErrDscr, recorded);
      if (recorded != "E") {
        error_.ErrNbr = kNonGeoErrBase;
        error_.ErrSrc = "NonGeo class";
        error_.ErrDscr = "Could not get data below NonGeo; Routine name ValidateNtcStrNGeo in nongeo class ";
      }
      RaiseBlock(error_);
    }
  }
  if (!ctx.IsApiNtc) cValAPfd().ValAPfd(ntcId);
}

// Loads all sat_oper rows first, then validates them one at a time; a notice without such rows has
// a count of 0 and the loop does not run. block_ names sat_oper only during the loop and is set
// back afterwards for the caller's later messages.
void cValNon_Geo::ValidateSatOper(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  ErrorBlock oper;
  GetSatOperData(ntcId, oper.ErrNbr, oper.ErrSrc, oper.ErrDscr, oper.ErrFlag);
  if (oper.ErrFlag == "E" || oper.ErrFlag == "F") {
    std::string flag = " ";
    cErrMsg().CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 79, " ", " ", 0, "sat_oper", "f_pfd_lim",
                               f_pfd_lim_, oper.ErrNbr, oper.ErrSrc, oper.ErrDscr, flag);
    if (flag != "E") oper = {kNonGeoErrBase, "NonGeo Class", "Error when getting sat_oper data ", "E"};
    RaiseBlock(oper);
  }
  block_.TableName = "sat_oper";
  for (int16_t i = 1; i <= oper_count_; ++i) {
    // Without this reset a rule on this row could read a value left by the row before it.
    ResetCurrValues("sat_oper");
    const size_t at = static_cast<size_t>(i);
    const std::pair<const char*, Value*> fields[] = {
        {"lat_fr", &lat_fr_}, {"lat_to", &lat_to_}, {"nbr_op_sat", &nbr_op_sat_}};
    const Value read[] = {oper_lat_fr_[at], oper_lat_to_[at], oper_nbr_op_sat_[at]};
    // All three columns are stored as current values before any of them is validated, so a rule on
    // lat_fr can already read this row's lat_to. A value of blanks only is stored as null.
    for (size_t c = 0; c < 3; ++c) {
      *fields[c].second = Blank(read[c]) ? Value::Null() : read[c];
      std::string flag = " ";
      SetCurrValue(ntcId, " ", " ", 0, "sat_oper", fields[c].first, *fields[c].second, flag);
    }
    RunFields(kSatOperFields, keys_, block_, error_);
  }
  block_.TableName = "non_geo";
}

// Fills the members that FieldValue serves. Nothing is thrown to the caller: an exception becomes
// Status "E" with its details in the triple, so the caller has to test Status before using the
// members.
void cValNon_Geo::GetNonGeoData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                                std::string& Status) {
  try {
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    Status = ' ';
    // The rules see what the row holds: a value the record cannot convert
    // is kept as it is and the columns after it are read.
    cNON_GEOset set;
    set.KeepUnconvertedValues();
    set.Init(Value(ntcId));
    const auto row = set.CurrentObject();
    // A notice without a non_geo row has no current object. Raising inside the try block makes
    // that case come out as Status "E", like a failed read.
    if (!row) Raise(err::kObjectNotSet, "cValNon_Geo:GetNonGeoData");
    const StoredColumn columns[] = {
        {"sat_name", "NtcId", &sat_name_, row->sat_name()},
        {"ref_body", "RefBody", &ref_body_, row->ref_body()},
        {"nbr_sat_nh", "NbrSatNh", &nbr_sat_nh_, row->nbr_sat_nh()},
        {"nbr_sat_sh", "NbrSatSh", &nbr_sat_sh_, row->nbr_sat_sh()},
        {"nbr_plane", "NbrPlane", &nbr_plane_, row->nbr_plane()},
        {"nbr_sat_td", "NbrSatTd", &nbr_sat_td_, row->nbr_sat_td()},
        {"density", "Density", &density_, row->density()},
        {"avg_dist", "AvgDist", &avg_dist_, row->avg_dist()},
        {"f_x_zone", "FXZone", &f_x_zone_, row->f_x_zone()},
        {"x_zone", "XZone", &x_zone_, row->x_zone()},
        {"f_epfd", "FEpfd", &f_epfd_, row->f_epfd()},
        {"attch_x_zone", "AttchXZone", &attch_x_zone_, row->attch_x_zone()},
        {"f_pfd_lim", "FPFfdLim", &f_pfd_lim_, row->f_pfd_lim()},
    };
    StoreNoticeColumns(ntcId, "non_geo", "NonGeo", columns, ErrNbr, ErrSrc, ErrDscr, Status);
  } catch (const std::exception& e) {
    Status = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

// Reports failures through Status and the triple, as GetNonGeoData does; having no rows is not a
// failure.
void cValNon_Geo::GetSatOperData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                                 std::string& Status) {
  try {
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    Status = ' ';
    // Set to 0 before reading and to the real count only after the last row, so an early return or
    // a failure halfway leaves no rows to validate.
    oper_count_ = 0;
    cSAT_OPERset set;
    set.Init(Value(ntcId), Value::Null(), Value::Null());
    if (set.count() == 0) return;
    // Element 0 is a filler that puts row i at index i, as the loop in ValidateSatOper expects.
    // Three rows give vectors of four elements, and the count below is 4 - 1 = 3.
    oper_lat_fr_.assign(1, Value());
    oper_lat_to_.assign(1, Value());
    oper_nbr_op_sat_.assign(1, Value());
    while (!set.Eof()) {
      const auto row = set.CurrentObject();
      oper_lat_fr_.push_back(row->lat_fr());
      oper_lat_to_.push_back(row->lat_to());
      oper_nbr_op_sat_.push_back(row->nbr_op_sat());
      std::string next = "NEXT";
      set.Reposition(next);
    }
    oper_count_ = static_cast<int16_t>(oper_lat_fr_.size() - 1);
  } catch (const std::exception& e) {
    Status = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

// Sets the two flags HemisphereCheck reads: whether the notice has a group of class EC, and
// whether such a group lies in the band 3400 to 4200. Flags are only raised here, not lowered, and
// ErrFlag changes only on failure.
void cValNon_Geo::FixBmFSSBand(int32_t /*ntcId: the run's notice is asked*/, int32_t& ErrNbr, std::string& ErrSrc,
                               std::string& ErrDscr, std::string& ErrFlag) {
  try {
    const int32_t ntc = CurNtc().CurNtcId;
    if (!GroupsOfStationClasses(ntc, {"EC"}).empty()) has_ec_group_ = true;
    if (GroupOfClassesInBand(ntc, {"EC"}, 3400, 4200, BandBounds::kInclusive)) has_ec_group_in_c_ = true;
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

// Records a finding for each child table that should have rows and has none. It stops at the first
// table whose search fails and returns that table's name; findings already recorded for earlier
// tables remain.
void cValNon_Geo::ValidateNtcStrNGeo(std::string& TableName, int32_t& ErrNbr, std::string& ErrSrc,
                                     std::string& ErrDscr, std::string& Status) {
  const NoticeContext& ctx = CurNtc();
  const bool orbits = CountsOrbits(ctx.NtcProv);
  cErrMsg recorder;
  for (const char* table : {"orbit", "phase", "s_beam"}) {
    const std::string name = table;
    // s_beam is examined for every notice, orbit and phase only where CountsOrbits accepts the
    // notice's provision.
    if (name != "s_beam" && !orbits) continue;
    // The start value differs from 0 on purpose: only a count of exactly 0 means missing rows, so
    // a count that was not filled in produces no finding.
    int32_t rows = 99999;
    int16_t seq_no = 0;
    std::string kind, status = " ", src, dscr;
    int32_t nbr = 0;
    EvalNtcStrRules(" ", " ", 0, name, rows, seq_no, kind, nbr, src, dscr, status);
    if (status == "E") {
      TableName = name;
      ErrNbr = nbr;
      ErrSrc = src;
      ErrDscr = dscr;
      Status = "E";
      return;
    }
    if (rows != 0) continue;
    std::string recorded = " ";
    // Message 1 needs both QXAdm and action code "A"; with QXAdm and action code "M", for
    // instance, message 2 is used.
    const int16_t msg = ctx.QXAdm && basic::Equal(ctx.NtcActCode, Value("A")) ? 1 : 2;
    recorder.CreateValMsgParam(ctx.CurNtcId, 9999, "all", "1", "B", msg, " ", " ", 0, name, " ", Value(" "),
                               Value(" "), name, nbr, src, dscr, recorded);
  }
  Status = ' ';
}

// Looks the member up by column name. The columns of non_geo and sat_oper can share one list
// because no name occurs in both. A column added to a field table needs an entry here too, or its
// validation raises kItemNotFound.
Value cValNon_Geo::FieldValue(const FieldRule& rule) {
  const std::pair<std::string_view, const Value*> members[] = {
      {"sat_name", &sat_name_},     {"ref_body", &ref_body_},         {"nbr_sat_nh", &nbr_sat_nh_},
      {"nbr_sat_sh", &nbr_sat_sh_}, {"nbr_plane", &nbr_plane_},       {"nbr_sat_td", &nbr_sat_td_},
      {"density", &density_},       {"avg_dist", &avg_dist_},         {"f_x_zone", &f_x_zone_},
      {"x_zone", &x_zone_},         {"f_epfd", &f_epfd_},             {"attch_x_zone", &attch_x_zone_},
      {"f_pfd_lim", &f_pfd_lim_},   {"lat_fr", &lat_fr_},             {"lat_to", &lat_to_},
      {"nbr_op_sat", &nbr_op_sat_},
  };
  for (const auto& [name, member] : members) {
    if (name == rule.field) return *member;
  }
  Raise(err::kItemNotFound, "cValNon_Geo");
}

// Sends a field to its own test and turns an exception from it into status "F", with the number
// and text in the call. The error source goes to a local string and is not passed on.
void cValNon_Geo::HardCodedCheck(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  try {
    switch (call.rule.check) {
      case kSatNameCheck:
        // Without a name there is nothing to look up, so a blank sat_name skips the reference
        // tests.
        if (ctx.ValMode == "O" || Blank(call.value)) return;
        return XtendValidationOfSatName(call);
      case kHemisphereCheck: return HemisphereCheck(call);
      case kFEpfdCheck: return XtendValidationOfFEpfd(call);
      case kFPfdLimCheck: return XtendValidationOfFPfdLim(call);
      default: return;
    }
  } catch (const std::exception& e) {
    std::string src;
    FillErrorTriple(e, "", call.ErrNbr, src, call.ErrDscr);
    call.status = "F";
  }
}

// Collects up to two kinds of result, rule "3" from the reference names and rule "4" from the
// production lookup, and hands them over together at the end.
void cValNon_Geo::XtendValidationOfSatName(CheckCall& call) {
  call.results.nMsg = 0;
  if (FatalGate(call)) return;
  const NoticeContext& ctx = CurNtc();
  const std::string name = sat_name_.IsNull() ? std::string() : basic::ToText(sat_name_);
  std::vector<RuleResults::Entry> results;
  const ReferenceStore& refs = Refs();
  int32_t index = 0;
  // A return of 0 adds rule "3". The message number follows the action code: 2 for "M" or "S",
  // otherwise 1.
  if (BinSearchStr(refs.RfSatName.sat_name, name, index, refs.RfSatNameCount) == 0) {
    results.push_back({"3", "V", static_cast<int16_t>(ActMorS() ? 2 : 1)});
  }
  // Rule "4" is considered only under QXAdm, with a notification reason given and SkipApi off. It
  // is added here when the lookup succeeds but leaves found_a false.
  if (ctx.QXAdm && !ctx.CurNtfRsn.IsNull() && !ctx.SkipApi) {
    bool found_a = false, found_c = false;
    if (ProductionLookup(call, name, found_a, found_c, results, "4") && !found_a) results.push_back({"4", "V", 1});
    // Returning before SetResults means that a rule "3" entry collected above is not handed over
    // once the lookup has failed.
    if (call.status == "F") return;
  }
  SetResults(call, results);
}

// Shared by nbr_sat_nh and nbr_sat_sh, and concerned only with a missing number. A blank
// nbr_sat_nh in a notice with an EC group in the 3400 to 4200 band gives one result, rule "3"
// message 1; any number given ends the check.
void cValNon_Geo::HemisphereCheck(CheckCall& call) {
  call.results.nMsg = 0;
  if (CurNtc().ValMode == "O" || !Blank(call.value)) return;
  if (has_ec_group_ && has_ec_group_in_c_) SetResults(call, {{"3", "V", 1}});
}

void cValNon_Geo::XtendValidationOfFEpfd(CheckCall& call) {
  call.results.nMsg = 0;
  if (FatalGate(call) || !CoordinationOrNotification()) return;
  // Each group counts for the first band it meets: 10700-11700 MHz (rule
  // "3"), else 11700-12750 MHz (rule "4"). A missing bound counts as 0 MHz
  // here: a group without its lowest frequency reaches from 0 up.
  const auto zero_when_missing = [](Value& v) {
    if (v.IsNullOrEmpty() || basic::Trim(basic::ToText(v)).empty()) v = Value(0.0);
  };
  bool low = false, high = false;
  // The group is taken by value because its bounds may be rewritten. A group from 11500 to 12000
  // overlaps both bands but sets low only, as the second band is tried only when the first is not
  // met. With freq_min missing and freq_max 10950 the range is 0 to 10950, which also sets low.
  for (ClassGroup group : GroupsOfStationClasses(CurNtc().CurNtcId, {"EC"})) {
    zero_when_missing(group.freq_min);
    zero_when_missing(group.freq_max);
    if (GroupOverlaps(group, 10700, 11700, BandBounds::kInclusive)) {
      low = true;
    } else if (GroupOverlaps(group, 11700, 12750, BandBounds::kInclusive)) {
      high = true;
    }
  }
  std::vector<RuleResults::Entry> results;
  // Different groups can set both flags. With one at 10950 to 11200 and another at 12300 to 12500,
  // a null f_epfd yields rule "3" and rule "4"; a value of "Y" yields neither.
  if (low && !IsY(call.value)) results.push_back({"3", "V", 1});
  if (high && !IsY(call.value)) results.push_back({"4", "V", 1});
  SetResults(call, results);
}

// Asks for f_pfd_lim when the notice has a group of class EN, EO or EQ in the band 1164 to 1215.
// One such group is enough, and several still give a single result. The text is not trimmed, so a
// flag holding one blank counts as given and ends the check.
void cValNon_Geo::XtendValidationOfFPfdLim(CheckCall& call) {
  call.results.nMsg = 0;
  // Only a missing flag is examined.
  if (!call.value.IsNull() && !basic::ToText(call.value).empty()) return;
  if (FatalGate(call) || !CoordinationOrNotification()) return;
  if (GroupOfClassesInBand(CurNtc().CurNtcId, {"EN", "EO", "EQ"}, 1164, 1215, BandBounds::kInclusive)) {
    SetResults(call, {{"3", "V", 1}});
  }
}

}  // namespace nimbrel
