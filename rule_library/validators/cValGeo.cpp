/*
 * Checks the single geo row of a geostationary notice and turns what it finds into numbered
 * findings. ValGeo drives the run: GetGeoData fills the members and the current-value store, the
 * rule tables are then run field by field, and the structure check and the aggregate pfd validator
 * come last. The rule tables name a check by number, HardCodedCheck dispatches on it, and the
 * checks leave rule ids and message numbers in the CheckCall. The longitude checks also read
 * sat_name_, so the whole row must be loaded before the first field is run. Loader and structure
 * failures travel back as a flag, so that ValGeo can record a message before it raises.
 */
#include "cValGeo.h"

#include <array>
#include <exception>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "BandRoutines.h"
#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ProductionCheck.h"
#include "ReferenceStore.h"
#include "ReferenceTests.h"
#include "ReportScope.h"
#include "RuleLookup.h"
#include "SharedNoticeQueries.h"
#include "StoredColumns.h"
#include "Statement.h"
#include "StructureRules.h"
#include "cErrMsg.h"
#include "cGEOset.h"
#include "cTamblinParam.h"
#include "cValAPfd.h"

namespace nimbrel {
namespace {

constexpr int32_t kGeoErrBase = 7200;
constexpr const char* kNoRule = "Error when getting data in geo class";
// Run-time messages of the checks.
constexpr int16_t kLongNomTestFailed = 49;
// Used when the plan identifier, validation number 15, cannot be read while long_nom is being
// checked.
constexpr int16_t kRelatedFieldUnread = 44;

// A new check needs a value here, a rule row that names it and a case in HardCodedCheck. Without
// the case the default branch returns and the field simply gets no finding.
enum Check : int { kNoCheck, kSatNameCheck, kLongNomCheck, kFOffAxisCheck, kFPfdLimCheck };

// Validated for every notice, API and suppressions included.
constexpr FieldRule kSatNameField = {.table = "geo", .field = "sat_name", .no_rule_text = kNoRule, .adm_msg = 100,
                                     .check = kSatNameCheck, .all_basic_findings = true,
                                     .check_runtime_keeps_status = true};
// A nominal-longitude test that cannot run ends the field "E" (and the
// validator), unless the test still found the longitude wrong; the plan's
// longitude check reports a plan identifier it cannot read and goes on.
constexpr FieldRule kHeadFields[] = {
    kSatNameField,
    {.table = "geo", .field = "long_nom", .no_rule_text = kNoRule, .adm_msg = 101, .check = kLongNomCheck},
};
constexpr FieldRule kPlanHeadFields[] = {
    kSatNameField,
    {.table = "geo", .field = "long_nom", .no_rule_text = kNoRule, .adm_msg = 101, .check = kLongNomCheck,
     .check_runtime_keeps_status = true},
};

// The three numeric fields name no hard-coded check. The two flags carry check_when, which is why
// HardCodedCheck tests no mode for them, unlike its name and longitude cases.
constexpr FieldRule kTailFields[] = {
    {.table = "geo", .field = "tol_east", .no_rule_text = kNoRule, .adm_msg = 102},
    {.table = "geo", .field = "tol_west", .no_rule_text = kNoRule, .adm_msg = 103},
    {.table = "geo", .field = "inclin_exc", .no_rule_text = kNoRule, .adm_msg = 104},
    {.table = "geo", .field = "f_off_axis", .no_rule_text = kNoRule, .adm_msg = 109, .check = kFOffAxisCheck,
     .check_when = kModeB},
    {.table = "geo", .field = "f_pfd_lim", .no_rule_text = kNoRule, .adm_msg = 110, .check = kFPfdLimCheck,
     .check_when = kModeB},
};

// Null, or only blanks.
bool Blank(const Value& v) { return v.IsNull() || basic::Trim(basic::ToText(v)).empty(); }
// Null, blank, or the flag "N".
bool NotSet(const Value& v) { return Blank(v) || basic::Trim(basic::ToText(v)) == "N"; }
// Several checks pick their message number by this test, and some stop after the first finding
// when it holds.
bool ActMorS() {
  const Value& act = CurNtc().NtcActCode;
  return basic::Equal(act, Value("M")) || basic::Equal(act, Value("S"));
}
// A Null reason reads as empty text, so it matches neither "C" nor "N" and the checks that ask for
// a reason pass it over.
std::string NtfRsn() {
  const Value& rsn = CurNtc().CurNtfRsn;
  return rsn.IsNull() ? std::string() : basic::Trim(basic::ToText(rsn));
}
bool CoordinationOrNotification() {
  const std::string rsn = NtfRsn();
  return rsn == "C" || rsn == "N";
}

// The notice already holds a fatal finding under the field's number. A
// failing count counts as none.
bool FatalGate(CheckCall& call) {
  bool exists = false;
  // The count writes its status into this copy, so a count that fails does not mark the field
  // itself as failed. The error number, source and text do go into the call.
  std::string ignored = call.status;
  CountFatalFindingsNtc(CurNtc().CurNtcId, CurNtc().CurValNo, exists, call.ErrNbr, call.ErrSrc, call.ErrDscr,
                        ignored);
  return exists;
}

// Hands the results back, the list sized to them first.
void SetResults(CheckCall& call, const std::vector<RuleResults::Entry>& results) {
  // Zeroed before the empty test, so an empty list leaves no earlier count behind. The result
  // slots count from 1: two entries land in slots 1 and 2, and nMsg becomes 2.
  call.results.nMsg = 0;
  if (results.empty()) return;
  call.results.Recreate(static_cast<int>(results.size()));
  for (size_t k = 0; k < results.size(); ++k) call.results[static_cast<int>(k + 1)] = results[k];
  call.results.nMsg = static_cast<int16_t>(results.size());
}

// Turns an exception into status "F" with its number and text. The source goes to a local and is
// dropped, so call.ErrSrc keeps what it had.
void CheckFailed(CheckCall& call, const std::exception& e) {
  std::string src;
  FillErrorTriple(e, "", call.ErrNbr, src, call.ErrDscr);
  call.status = "F";
}

bool InSatelliteList(const std::string& name) {
  const ReferenceStore& refs = Refs();
  int32_t index = 0;
  return BinSearchStr(refs.RfSatName.sat_name, name, index, refs.RfSatNameCount) != 0;
}

// Also used for the plan identifier, where a Null becomes empty text and so matches no plan.
std::string SatNameText(const Value& v) { return v.IsNull() ? std::string() : basic::ToText(v); }

}  // namespace

// Narrows step by step: outside the arc gives "4.1", above 10 up to 146 passes, outside the
// windows gives "4.2", and inside a window only a listed position passes outright. So -22 gives
// "4.2" with message 1, -25 passes, and -25.5 lies in the window -26 to -24 without being a listed
// position and gives "eirp".
LongitudeVerdict PlanLongitudeWindows(float L) {
  // The limits are float literals because L is a float. The float nearest to -37.2 is about
  // -37.2000008, so against a double limit of -37.2 the westernmost allowed position would be
  // refused.
  if (L < -37.2f || L > 146.0f) return {"4.1", 1};
  if (L > 10.0f) return {};
  constexpr std::array<std::pair<float, float>, 7> kWindows = {
      {{-37.2f, -36.0f}, {-33.5f, -32.5f}, {-30.0f, -29.0f}, {-26.0f, -24.0f}, {-20.0f, -18.0f}, {-14.0f, -12.0f},
       {-8.0f, -6.0f}}};
  constexpr std::array<std::pair<float, float>, 2> kEastWindows = {{{-2.0f, 0.0f}, {4.0f, 6.0f}}};
  const auto inside = [L](const auto& windows) {
    for (const auto& [lo, hi] : windows) {
      if (L >= lo && L <= hi) return true;
    }
    return false;
  };
  bool exact_test = inside(kWindows);
  if (!exact_test) {
    // Neither -4 nor 9 lies in a window, so both are refused as well, but with message 2 instead
    // of 1.
    if (L == -4.0f) return {"4.2", 2};
    exact_test = inside(kEastWindows);
    if (!exact_test) return L == 9.0f ? LongitudeVerdict{"4.2", 2} : LongitudeVerdict{"4.2", 1};
  }
  // Exact comparison works because both sides are floats rounded the same way from the decimal
  // value. A longitude that is only close, such as -25.1, falls through to the power test.
  constexpr std::array<float, 23> kPositions = {-37.2f, -37.0f, -36.8f, -33.5f, -30.0f, -25.2f, -25.0f, -24.8f,
                                                -19.2f, -19.0f, -18.8f, -13.2f, -13.0f, -12.8f, -7.2f,  -7.0f,
                                                -6.8f,  -1.2f,  -1.0f,  -0.8f,  4.8f,   5.0f,   5.2f};
  for (float p : kPositions) {
    if (L == p) return {};
  }
  // Not a finding yet: the caller must replace this marker by asking ValidEIRP, and the message
  // number 0 is not used.
  return {"eirp", 0};
}

// The two bands share the western limit and differ in the eastern one: -50 passes for "12.2-12.5",
// whose limit is -44, but gives "5.2" for "12.2-12.7", whose limit is -54. Any other band text
// gives no finding.
std::string PlanArcOfBand(const std::string& Band, float L) {
  if (Band == "12.2-12.5" && (L < -175.2f || L > -44.0f)) return "5.1";
  if (Band == "12.2-12.7" && (L < -175.2f || L > -54.0f)) return "5.2";
  return "";
}

cValGeo::cValGeo() : FieldValidatorFrame(ClassTraits{"Error in geo class"}) { ResetCurrValues("geo"); }

std::string cValGeo::GetNtcId(int32_t ntcId) { return nimbrel::GetNtcId(ntcId); }

void cValGeo::ValGeo(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  ctx.ErrBase = kGeoErrBase;
  // The blocks are rebuilt on each call, so a second call on the same object does not start with
  // the error of the first.
  block_ = MessageBlock{ntcId, " ", " ", 0, "notice", "ntc_id", Value(ntcId)};
  keys_ = RowKeys{ntcId, " ", " ", 0, Value()};
  error_ = ErrorBlock{};
  cErrMsg recorder;

  RequireRunNotice(ntcId, block_, error_, 4, "geo Class", "Invalid NtcId - as parameter - in geo class ");
  // The block says where a finding belongs, so it is moved on before each step that may report
  // one.
  block_.FieldName = "ntc_type";
  RequireNoticeType(ctx.NtcType == "G", block_, error_, 12, "Geo Class", "Invalid NtcType in geo class ");
  if (ctx.ValMode == "O") {
    std::string table = "geo", flag = " ";
    ClearRepDetScopeTable(ntcId, table, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
  }

  block_.TableName = "geo";
  block_.FieldName = "sat_name";
  block_.FieldValue = sat_name_;
  GetGeoData(ntcId, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") {
    // The recorder works on a copy of the flag, so the error raised below still carries what the
    // loader set.
    std::string flag = error_.ErrFlag;
    recorder.CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 20, " ", " ", 0, "geo", "sat_name",
                              block_.FieldValue, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    RaiseBlock(error_);
  }

  RunFields(CurNtc().PlanMode ? std::span<const FieldRule>(kPlanHeadFields) : kHeadFields, keys_, block_, error_);
  // A suppression or an advance publication gives its name and position only.
  if (basic::Equal(ctx.NtcActCode, Value("S")) || ctx.IsApiNtc) return;
  RunFields(kTailFields, keys_, block_, error_);

  if (ctx.ValMode == "B") {
    // Goes in with the block's table name and comes back naming the table whose evaluation failed,
    // so that message 81 is filed under "strap", for instance.
    std::string table = block_.TableName;
    std::string flag = " ";
    ValidateNtcStrGeo(ntcId, table, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    if (flag == "E" || flag == "F") {
      std::string recorded = flag;
      recorder.CreateRunTimeMsg(ntcId, 9999, "1", 81, " ", " ", 0, table, " ", Value(" "), error_.ErrNbr,
                                error_.ErrSrc, error_.ErrDscr, recorded);
      RaiseBlock(error_);
    }
    block_.TableName = "geo";
  }
  // Reached once the steps above have ended without raising. Suppressions and advance publications
  // have already returned, so they get neither the structure check nor this one.
  cValAPfd().ValAPfd(ntcId);
}

// Reads the row through the set and passes each column on with its names, its target member and
// its value. Any exception ends here as flag "E" with the error triple, which lets ValGeo record
// message 20 before raising. A new column needs an entry in this list and, if a rule names it, one
// in FieldValue.
void cValGeo::GetGeoData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                         std::string& ErrFlag) {
  try {
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    ErrFlag = ' ';
    // The rules see what the row holds: a value the record cannot convert
    // is kept as it is and the columns after it are read.
    cGEOset set;
    set.KeepUnconvertedValues();
    set.Init(Value(ntcId));
    const auto row = set.CurrentObject();
    // Raised inside the try on purpose of the flow: a missing row takes the same "E" path as a
    // failed read.
    if (!row) Raise(err::kObjectNotSet, "cValGeo:GetGeoData");
    const StoredColumn columns[] = {
        {"sat_name", "SatName", &sat_name_, row->sat_name()},
        {"long_nom", "LongNom", &long_nom_, row->long_nom()},
        {"tol_east", "TolEast", &tol_east_, row->tol_east()},
        {"tol_west", "TolWest", &tol_west_, row->tol_west()},
        {"inclin_exc", "InclinExc", &inclin_exc_, row->inclin_exc()},
        {"f_off_axis", "FOffAxis", &f_off_axis_, row->f_off_axis()},
        {"f_pfd_lim", "FPfdLim", &f_pfd_lim_, row->f_pfd_lim()},
    };
    StoreNoticeColumns(ntcId, "geo", "Geo", columns, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

// Evaluates the three tables in turn and records a message for each one whose row count is not
// acceptable. A wrong count is only recorded and leaves the flag blank; an evaluation that ends
// "E" stops the loop, and messages already recorded for earlier tables stand.
void cValGeo::ValidateNtcStrGeo(int32_t ntcId, std::string& TableName, int32_t& ErrNbr, std::string& ErrSrc,
                                std::string& ErrDscr, std::string& ErrFlag) {
  (void)ntcId;
  const NoticeContext& ctx = CurNtc();
  // Plan notices give their straps elsewhere: nothing is examined, and the
  // status stays as it came.
  if (!CountsTablesBelow(ctx.PlanMode)) return;
  cErrMsg recorder;
  for (const char* table : {"strap", "ngma", "s_beam"}) {
    const std::string name = table;
    const bool strap_like = name != "s_beam";
    // The start value is not 0, so a count left untouched would not be taken for a table without
    // rows.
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
      ErrFlag = 'E';
      return;
    }
    std::string recorded = " ";
    // With the straps option off the test is reversed for strap and ngma: three strap rows give
    // message 150 and no rows are accepted. The s_beam table is not touched by the option and goes
    // on to the test for zero rows.
    if (strap_like && !ctx.StrapsVal) {
      if (rows >= 1) {
        recorder.CreateValMsgParam(ctx.CurNtcId, name == "strap" ? 150 : 160, "gxttc", "0", "B", 1, " ", " ", 0,
                                   name, " ", Value(" "), Value(" "), name, nbr, src, dscr, recorded);
      }
      continue;
    }
    if (rows != 0) continue;
    // The whole && expression is the condition: message 1 needs both QXAdm and action code "A",
    // and every other case gives 2.
    const int16_t msg = ctx.QXAdm && basic::Equal(ctx.NtcActCode, Value("A")) ? 1 : 2;
    recorder.CreateValMsgParam(ctx.CurNtcId, 9999, "all", "1", "B", msg, " ", " ", 0, name, " ", Value(" "),
                               Value(" "), name, nbr, src, dscr, recorded);
  }
  ErrFlag = ' ';
}

// Looks the member up by the rule's field name. A name that is not in the list raises, so a rule
// row added without its entry here cannot pass unnoticed as an empty value.
Value cValGeo::FieldValue(const FieldRule& rule) {
  const std::pair<std::string_view, const Value*> members[] = {
      {"sat_name", &sat_name_},     {"long_nom", &long_nom_},     {"tol_east", &tol_east_}, {"tol_west", &tol_west_},
      {"inclin_exc", &inclin_exc_}, {"f_off_axis", &f_off_axis_}, {"f_pfd_lim", &f_pfd_lim_},
  };
  for (const auto& [name, member] : members) {
    if (name == rule.field) return *member;
  }
  Raise(err::kItemNotFound, "cValGeo");
}

// Picks the check for the field and turns whatever it throws into status "F". The name and
// longitude cases return early on mode "O" or a blank value, leaving the results as they came.
void cValGeo::HardCodedCheck(CheckCall& call) {
  const NoticeContext& ctx = CurNtc();
  try {
    switch (call.rule.check) {
      case kSatNameCheck:
        if (ctx.ValMode == "O" || Blank(call.value)) return;
        return ctx.PlanMode ? plan_XtendValidationOfSatName(call) : XtendValidationOfSatName(call);
      case kLongNomCheck:
        if (ctx.ValMode == "O" || Blank(call.value)) return;
        if (ctx.PlanMode) return XtendValidationOfLongNom(call);
        // A name outside the list has no listed longitude to compare with; for action codes M and
        // S the name check has its own finding for that. The plan check above handles an unlisted
        // name itself.
        if (!InSatelliteList(SatNameText(sat_name_))) return;
        return NominalLongitudeTest(call);
      case kFOffAxisCheck: return XtendValidationOfFOffAxis(call);
      case kFPfdLimCheck: return XtendValidationOfFPfdLim(call);
      default: return;
    }
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

// An unlisted name is a finding only for action codes M and S, and then the production database is
// not asked. Otherwise, when the conditions below hold, reason "C" needs found_a and reason "N"
// needs found_c; reason "C" without found_a gives rule "3", message 1.
void cValGeo::XtendValidationOfSatName(CheckCall& call) {
  call.results.nMsg = 0;
  if (FatalGate(call)) return;
  const NoticeContext& ctx = CurNtc();
  const std::string name = basic::ToText(sat_name_);
  std::vector<RuleResults::Entry> results;
  if (!InSatelliteList(name) && ActMorS()) {
    SetResults(call, {{"2", "V", 1}});
    return;
  }
  if (ctx.QXAdm && !ctx.SkipApi && CoordinationOrNotification()) {
    bool found_a = false, found_c = false;
    // The look-up is given the result list too, so what it adds there is handed back even when it
    // answers false. Status "F" drops the list, and nMsg then stays 0 from the top.
    if (ProductionLookup(call, name, found_a, found_c, results, "3")) {
      const std::string rsn = NtfRsn();
      if (rsn == "C" && !found_a) results.push_back({"3", "V", 1});
      if (rsn == "N" && !found_c) results.push_back({"3", "V", 2});
    }
    if (call.status == "F") return;
  }
  SetResults(call, results);
}

// Stricter than the check outside plan mode: an unlisted name is a finding whatever the action
// code, which only chooses between message 2 for M and S and message 1 for the rest.
void cValGeo::plan_XtendValidationOfSatName(CheckCall& call) {
  call.results.nMsg = 0;
  if (FatalGate(call)) return;
  if (InSatelliteList(basic::ToText(sat_name_))) return;
  SetResults(call, {{"2", "V", static_cast<int16_t>(ActMorS() ? 2 : 1)}});
}

void cValGeo::NominalLongitudeTest(CheckCall& call) {
  std::vector<RuleResults::Entry> results;
  // Starts true so that a test failing before it compares anything is reported as a run-time
  // result only, not as a wrong longitude as well.
  bool matches = true;
  std::string status = " ";
  ChkGeoLongNom(keys_.beam_name, keys_.emi_rcp, keys_.grp_id, "geo", "long_nom", basic::ToText(call.value), matches,
                call.ErrNbr, call.ErrSrc, call.ErrDscr, status);
  if (status == "S" || status == "E") results.push_back({"3", "R", kLongNomTestFailed});
  if (!matches && ActMorS()) results.push_back({"3", "V", 1});
  SetResults(call, results);
}

// Works in two stages: the satellite list first, then the plan limits for notices with ValCat12
// set. Action codes M and S stop at a finding of the first stage, while other codes carry it
// along, so a notice can end with two findings. An unlisted name with action "A" and a longitude
// of -22 under plan "00DN" in band 11.7-12.2 gives "3" with message 3 and "4.2" with message 1.
void cValGeo::XtendValidationOfLongNom(CheckCall& call) {
  call.results.nMsg = 0;
  if (FatalGate(call)) return;
  const NoticeContext& ctx = CurNtc();
  const float L = basic::CSng(call.value);
  const std::string name = basic::ToText(sat_name_);
  std::vector<RuleResults::Entry> results;
  // Each exit below goes through this, so whatever was found up to that point is handed over.
  const auto finish = [&] { SetResults(call, results); };

  if (!InSatelliteList(name)) {
    results.push_back({"3", "V", static_cast<int16_t>(ActMorS() ? 4 : 3)});
    if (ActMorS()) return finish();
  } else {
    bool matches = false;
    try {
      ChkRfSatNameLong(name, "G", L, matches);
    } catch (const std::exception&) {
      // Caught here so that a failed look-up ends the field as "E"; left to HardCodedCheck it
      // would become "F".
      call.status = "E";
      return;
    }
    if (!matches) {
      results.push_back({"3", "V", static_cast<int16_t>(ActMorS() ? 1 : 2)});
      if (ActMorS()) return finish();
    }
  }
  if (!ctx.ValCat12) return finish();

  Value plan_id;
  std::string flag = " ";
  GetValueDefinedByValNo(" ", " ", 0, 15, plan_id, call.ErrNbr, call.ErrSrc, call.ErrDscr, flag);
  if (flag == "E" || flag == "S") {
    // The windows cannot be examined: the report says so, after what the
    // check had found.
    results.push_back({"3", "R", kRelatedFieldUnread});
    call.status = "E";
    return finish();
  }
  const std::string plan = basic::Trim(SatNameText(plan_id));
  if (plan == "00DN") {
    if (ChkGeoBandBdwdth(CurNtc().CurNtcId) != "11.7-12.2") return finish();
    const LongitudeVerdict verdict = PlanLongitudeWindows(L);
    if (verdict.rul_id == "eirp") {
      // The query is run for this verdict alone, since the other verdicts are settled by the
      // longitude itself.
      if (!ValidEIRP(CurNtc().CurNtcId)) results.push_back({"4.3", "V", 1});
    } else if (!verdict.rul_id.empty()) {
      results.push_back({verdict.rul_id, "V", verdict.seq_no});
    }
  } else if (plan == "30_2") {
    const std::string rule = PlanArcOfBand(ChkGeoBandBdwdth(CurNtc().CurNtcId), L);
    if (!rule.empty()) results.push_back({rule, "V", 1});
  }
  finish();
}

// The inner joins leave out beams without a matching group or emission, so those are not judged.
// With no row at all the answer is true. Once a row fails, no later row can turn the answer back.
bool cValGeo::ValidEIRP(int32_t ntcId) {
  auto st = CurNtc().NtcDbCn->Prepare(
      "SELECT DISTINCT geo.long_nom, s_beam.emi_rcp, s_beam.beam_name, s_beam.freq_min, s_beam.freq_max, "
      "emiss.pep_max, s_beam.gain "
      "FROM (geo INNER JOIN s_beam ON geo.ntc_id = s_beam.ntc_id) "
      "INNER JOIN (grp INNER JOIN emiss ON grp.grp_id = emiss.grp_id) "
      "ON (s_beam.beam_name = grp.beam_name) AND (s_beam.ntc_id = grp.ntc_id) AND (s_beam.emi_rcp = grp.emi_rcp) "
      "WHERE s_beam.emi_rcp = 'E' AND geo.ntc_id = ?");
  st->Bind(std::vector<Value>{Value(ntcId)});
  bool valid = true;
  while (st->Step()) {
    // Columns count from 0 in the SELECT list, so 5 is pep_max and 6 is gain; a change to that
    // list must move these numbers too.
    const Value pep_max = st->Get(5);
    const Value gain = st->Get(6);
    if (gain.IsNull() || pep_max.IsNull()) {
      valid = false;
      continue;
    }
    // Rounding comes before the comparison: 40.25 plus 16.25 is 56.5, which rounds to the even 56
    // and passes, while 56.6 becomes 57 and fails.
    if (basic::CLng(Value(basic::CDbl(gain) + basic::CDbl(pep_max))) > 56) valid = false;
  }
  return valid;
}

// Compares the flag with the notice's groups in both directions: a group in one of the bands with
// the flag Null, blank or "N" gives message 1, and "Y" without such a group gives message 2.
void cValGeo::XtendValidationOfFOffAxis(CheckCall& call) {
  call.results.nMsg = 0;
  if (FatalGate(call) || !CoordinationOrNotification()) return;
  const int32_t ntc = CurNtc().CurNtcId;
  bool groups = false;
  for (const auto& [lo, hi] : {std::pair{12750.0, 13250.0}, std::pair{13750.0, 14500.0}, std::pair{29500.0, 30000.0}}) {
    // Once one band has matched, the short circuit spares the remaining queries.
    groups = groups || GroupOfClassesInBand(ntc, {"EC"}, lo, hi, BandBounds::kStrict);
  }
  if (groups && NotSet(call.value)) return SetResults(call, {{"3", "V", 1}});
  if (!groups && !call.value.IsNull() && basic::Trim(basic::ToText(call.value)) == "Y") {
    SetResults(call, {{"3", "V", 2}});
  }
}

// Same two-way comparison as the off-axis flag, but over a single band whose limits count as
// inside, whereas the off-axis bands are strict.
void cValGeo::XtendValidationOfFPfdLim(CheckCall& call) {
  call.results.nMsg = 0;
  if (FatalGate(call) || !CoordinationOrNotification()) return;
  const bool group =
      GroupOfClassesInBand(CurNtc().CurNtcId, {"EN", "EO", "EQ"}, 1164, 1215, BandBounds::kInclusive);
  if (group && NotSet(call.value)) return SetResults(call, {{"3", "V", 1}});
  if (!group && !call.value.IsNull() && basic::Trim(basic::ToText(call.value)) == "Y") {
    SetResults(call, {{"3", "V", 2}});
  }
}

}  // namespace nimbrel
