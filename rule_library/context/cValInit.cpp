#include "cValInit.h"

#include <cmath>
#include <exception>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "BasicRuntime.h"
#include "BeamRegistration.h"
#include "Connection.h"
#include "Error.h"
#include "CurrentValues.h"
#include "DiagramLists.h"
#include "EngineState.h"
#include "ErrorTriple.h"
#include "FieldMapLoader.h"
#include "NoticeClassification.h"
#include "NoticeContext.h"
#include "Notifier.h"
#include "ReferenceStore.h"
#include "RegionalSettingsOfRun.h"
#include "ReportTables.h"
#include "RowsWritten.h"
#include "RuleStore.h"
#include "StoreLoadCache.h"
#include "StoreLoader.h"
#include "TamblinState.h"
#include "ValMsgCache.h"
#include "Transaction.h"
#include "cErrMsg.h"
#include "cHalvexChecker.h"

namespace nimbrel {
namespace {

constexpr int32_t kPairedOffset = 200000000;
constexpr char kMessageTitle[] = "Validation";
// The title of what the user is told while the run goes on. The batch
// program leaves out the messages under kMessageTitle, whose failures it
// says itself; this one it passes on to standard error.
constexpr char kStatusNotUpdatedTitle[] = "Notice status";
// The data source through which the front end reaches its own notice database.
constexpr char kDefaultNoticeSource[] = "VELMADSN";

Connection& NoticeDb() {
  auto& cn = CurNtc().NtcDbCn;
  if (!cn) Raise(err::kObjectNotSet, "NtcDbCn");
  return *cn;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool HasNoticeRow(Connection& cn, int32_t ntc_id) {
  return basic::CDbl(cn.Scalar("SELECT count(*) FROM notice WHERE ntc_id = ?", {Value(ntc_id)})) > 0;
}

// Writes one notice's outcome into its row, which the caller found. A failed
// save is shown to the user and raised.
void SaveNoticeStatus(Connection& cn, int32_t ntc_id, const std::string& status, const std::string& flag) {
  try {
    if (!cn.Updatable()) {
      throw Error(err::kObjectErrorBase + 1054, "cNOTICEset:Save", "Database or Recordset not updatable.");
    }
    const Value today = Value::Date(basic::Today());
    // Notice and summary row change together; inside the client's own
    // transaction they follow its commit.
    std::optional<Transaction> own;
    if (!cn.InTransaction()) own.emplace(cn);
    // A notice may have no summary row; the one it has must follow.
    const int64_t com_el_rows = basic::CLng(cn.Scalar("SELECT count(*) FROM com_el WHERE ntc_id = ?", {Value(ntc_id)}));
    RequireRowsWritten(
        cn.Execute("UPDATE notice SET st_prv = st_cur, st_cur = ?, f_val = ?, d_st_cur = ?, d_upd = ? WHERE ntc_id = ?",
                   {Value(status), Value(flag), today, today, Value(ntc_id)}),
        1, "cValInit:UpdateStatus", "notice");
    RequireRowsWritten(cn.Execute("UPDATE com_el SET st_cur = ? WHERE ntc_id = ?", {Value(status), Value(ntc_id)}),
                       com_el_rows, "cValInit:UpdateStatus", "com_el");
    if (own) own->Commit();
  } catch (const std::exception& e) {
    int32_t number = 0;
    std::string source;
    std::string description;
    FillErrorTriple(e, "", number, source, description);
    // The description set apart from the mark, as the history's save error has it.
    const std::string text = fmt::format("Notice save error for {} ! {}", ntc_id, description);
    ShowMessage(text, kMessageTitle, msgbox::kOkOnly, msgbox::kOk);
    const auto* error = dynamic_cast<const Error*>(&e);
    throw Error(cValInit::kErrBase, "cValInit:UpdateStatus", text,
                error != nullptr ? error->EngineErrors() : std::vector<EngineError>{});
  }
}

bool IsEarthStationProv(const std::string& prov) {
  static constexpr const char* kProvs[] = {"9.7A", "RR1492", "11.12", "RR1488", "RS46",
                                           "9.17", "11.2",   "REVREM", "REVADM", "REVQX"};
  for (const char* p : kProvs) {
    if (prov == p) return true;
  }
  return false;
}

}  // namespace

Value cValInit::val_type() const { return Value(val_type_); }
void cValInit::val_type(const Value& v) { val_type_ = basic::CStr(v); }
Value cValInit::FlagFValCat() const { return flag_f_val_cat_; }
void cValInit::FlagFValCat(const Value& v) { flag_f_val_cat_ = v; }
Value cValInit::HalvexDBName() const { return Value(halvex_db_name_); }
void cValInit::HalvexDBName(const Value& v) { halvex_db_name_ = basic::CStr(v); }

bool cValInit::IsServerDatabase(const Connection& cn) {
  return cn.Kind() == Backend::Odbc && EndsWith(cn.Name(), "ING");
}

void cValInit::Init(std::shared_ptr<Connection> MorvikDbConn, std::shared_ptr<Connection> ValDbConn,
                    std::shared_ptr<Connection> RefDbConn, bool QXAdm, std::string& ValMode, bool StrapsVal,
                    bool FreqOverlapVal, const std::string& Language, int32_t ntcId, const std::string& OperId) {
  struct Texts {
    const char* source;
    const char* description;
  };
  NoticeContext& ctx = CurNtc();
  // A run that fails half way must not leave the previous run's rules behind
  // the tables it did not reach; what the engine and the checks carried from
  // call to call belongs to the previous run.
  ResetRuleStore();
  ResetReferenceStore();
  ResetEngineState();
  // Message texts may have been edited since the last run on this connection.
  ValMsgCache::OfThread().Clear();
  cErrMsg recorder;
  std::string status;
  std::string table_name = "notice";

  // Raises the failure: its own texts (with the notice field it is about,
  // when one is), or the triple when it has none or the finding before it
  // could not be stored.
  auto raise = [&](const Texts* texts, const std::string& field = {}) {
    if (texts == nullptr || status == "E") throw Error(kErrBase, ctx.CurErrSrc, ctx.CurErrDscr);
    throw Error(kErrBase, texts->source, texts->description + field);
  };
  auto run_time_failure = [&](int16_t msg_seq_no, const Texts* texts) {
    ctx.CurRulId = "R";
    recorder.CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, msg_seq_no, " ", ctx.CurMsgEmiRcp, 0, table_name,
                              " ", Value(" "), ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr, status);
    raise(texts);
  };
  auto admin_failure = [&](int16_t msg_seq_no, const Texts& texts, const std::string& field = {}) {
    recorder.CreateAdmMsg(ntcId, " ", ctx.CurMsgEmiRcp, 0, table_name, " ", Value(" "), msg_seq_no, ctx.CurErrNbr,
                          ctx.CurErrSrc, ctx.CurErrDscr, status);
    raise(&texts, field);
  };

  ctx.ErrBase = kErrBase;
  ctx.LostFinding.clear();
  ctx.LastStop = {};
  ctx.ValueStop = {};
  ctx.MissingRule = {};
  ctx.Unconverted = {};
  ctx.ReportStarted = false;
  ctx.ValLanguage = Language;
  ctx.AdmMsgKey.language = ctx.ValLanguage;
  ctx.AdmMsgKey.spa_earth = 'B';
  ctx.AdmMsgKey.emi_rcp = 'B';
  ctx.AdmMsgKey.ntc_code = "all";
  ctx.AdmMsgKey.rul_id = 'A';
  ctx.AdmMsgKey.val_no = 0;

  ctx.QXAdm = QXAdm;
  ctx.ValMode = basic::Trim(ValMode);
  ctx.StrapsVal = StrapsVal;
  ctx.FreqOverlapVal = Value(FreqOverlapVal);
  ctx.SkipApi = false;
  SetDbConnections(std::move(MorvikDbConn), std::move(ValDbConn), std::move(RefDbConn));
  ctx.PlanMode = val_type_ == "P";
  ctx.HalvexChk = !basic::Trim(halvex_db_name_).empty();
  GetRegionalSettings();
  ctx.Pi = 4 * std::atan(1.0);
  ctx.NtcDbNotDefault = NoticeDb().Name() != kDefaultNoticeSource;
  if (ctx.ValMode == "S") {
    ctx.ValMode = "B";
    ValMode = "B";
    ctx.SkipApi = true;
  }

  // Diagram lists left by a run that ended without Termin would collide with
  // this run's keys.
  ResetDiagramLists();
  cHalvexChecker halvex;
  if (ctx.HalvexChk) {
    constexpr char kHalvexSource[] = "Function OpenHalvexdb  ";
    const int32_t init_code = halvex.InitHalvexAPI();
    if (init_code == cHalvexChecker::kNotInstalled) {
      throw Error(kErrBase, kHalvexSource,
                  " Please install Halvex software before using cross validation with Halvex.");
    }
    if (init_code != 0) throw Error(kErrBase, kHalvexSource, halvex.GetErrorInfo(init_code));
    if (halvex.OpenHalvexdb(halvex_db_name_) != 0) throw Error(kErrBase, kHalvexSource, " Halvex database is invalid ");
  }

  ctx.CurMsgEmiRcp = ' ';
  // What the last beam of an earlier run left must not reach this run's
  // groups: the beam validator sets these afresh for each beam.
  ctx.IsApiIb = ctx.IsApiIa = ctx.IsIssBeam = false;
  ctx.IssNtcType.clear();
  // Nor the position an earlier run ended at: the notice-level validators
  // look values up under the current beam and group, which this run has
  // not reached yet.
  ctx.CurBeamName.clear();
  ctx.CurEmiRcp.clear();
  ctx.CurGrpId = 0;
  ctx.CurGrpFreqMin = ctx.CurGrpFreqMax = Value();
  ctx.CurGrpAssgnMin = ctx.CurGrpAssgnMax = Value();
  ctx.GrpHasEcClass = ctx.GrpHasEsClass = false;
  ctx.CurBeamActCode = Value::Null();
  ctx.CurGrpActCode = Value::Null();
  ctx.LastNoiseTBeam.clear();
  ctx.ValVersion = kVersion;

  PrepareReportTables(ntcId, ValMode, OperId);

  table_name = "notice";
  std::string ntc_type, act_code, prov, st_cur, f_aa_type, ntf_rsn, plan_id;
  if (CheckNtcId(ntcId, ntc_type, act_code, prov, st_cur, f_aa_type, ntf_rsn, plan_id, status)) {
    ctx.CurNtcId = ntcId;
    ctx.NtcType = ntc_type;
    ctx.NtcActCode = Value(act_code);
    ctx.NtcProv = basic::Trim(prov);
    ctx.NtcStCur = st_cur;
    ctx.NtcFAaType = Value(f_aa_type);
    ctx.NtcNtfRsn = Value(ntf_rsn);
    ctx.NtcPlanId = plan_id;
  } else if (status == "E") {
    // The look-up's own failure is the cause, whatever the recorder does.
    static constexpr Texts kLookUp{"Function CheckNtcId in Init class failed  ", "ODBC problem or database problem "};
    ctx.CurRulId = "R";
    recorder.CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 1, " ", ctx.CurMsgEmiRcp, 0, table_name, " ",
                              Value(" "), ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr, status);
    throw Error(kErrBase, kLookUp.source, kLookUp.description);
  } else {
    static constexpr Texts kMissing{"Function CheckNtcId in Init class  ", " Notice doesn't exist "};
    admin_failure(1, kMissing);
  }

  if (ctx.NtcProv.empty()) {
    throw Error(kErrBase, "Function CheckNtcId in Init class  ",
                " Provision Code must be provided" + NoticeFieldText("prov", Value(ctx.NtcProv)) + " ");
  }
  const std::string& type = ctx.NtcType;
  const bool space_type = type == "G" || type == "N";
  const bool earth_type = type == "S" || type == "T" || type == "R";
  if (ctx.PlanMode ? type != "G" : !(space_type || earth_type)) {
    static constexpr Texts kType{"Invalid data in notice table  ", "Invalid notice type "};
    admin_failure(2, kType, NoticeFieldText("ntc_type", Value(type)));
  }
  ctx.SpaEarth = space_type ? "S" : "E";
  ctx.IsSpaceNtc = space_type;
  ctx.IsEarthNtc = earth_type;
  ctx.IsNonGeoNtc = type == "N";
  ctx.IsGeoNtc = type == "G";
  ctx.ProvInPlanList = IsPlanListProv(ctx.NtcProv);
  ctx.StrapLinkChk = ctx.ProvInPlanList && ctx.StrapsVal;
  if (ctx.IsEarthNtc && !IsEarthStationProv(ctx.NtcProv)) {
    static constexpr Texts kProv{"Invalid data in notice table  ", "Invalid Prov "};
    admin_failure(1724, kProv, NoticeFieldText("prov", Value(ctx.NtcProv)));
  }
  ctx.IsTypeR = ctx.IsEarthNtc && type == "R";
  ctx.IsProv97A = ctx.IsEarthNtc && ctx.NtcProv == "9.7A";

  if (ctx.HalvexChk) {
    // The findings are not tested here: a recorder failure leaves "E" in
    // status, which the next step's test ends the run with.
    std::string sat_name, ntf_rsn, adm;
    if (!halvex.GetHeaderInfo(ntcId, sat_name, ntf_rsn, adm)) {
      RecordDiagramCheckFinding(ctx.QXAdm ? 11 : 6, "", status);
      ctx.HalvexChk = false;
      hvExit();
    } else {
      bool found = false;
      CheckHalvexNtc(ntcId, sat_name, ntf_rsn, adm, found);
      if (!found) {
        RecordDiagramCheckFinding(ctx.QXAdm ? 10 : 5,
                                  "Halvex Net:" + sat_name + " / Reason:" + ntf_rsn + " / Adm:" + adm, status);
      }
      halvex.GetListGraphic(ntcId);
    }
  }

  // The stores as the last run loaded them when the rules and reference
  // files have not changed since; else every loader reads (and the load is
  // kept once it failed nowhere).
  StoreLoadCache& kept_stores = StoreLoadCache::OfThread();
  const bool restored = kept_stores.Restore(ctx.ValDbCn, ctx.RefDbCn, ctx.SpaEarth, ctx.RegDecimal);
  // Restored whole, the store holds the tables a load reaches after the
  // basic rules from the start: a run that ends before it reaches them
  // shows them empty, as a load leaves them.
  bool unreached_restored = restored;
  try {
    if (!restored) {
      GetNtcFieldsValNo(ctx.ValDbCn, ctx.RefDbCn, ctx.SpaEarth, ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr,
                        status);
      if (status != "E" && status != "S") kept_stores.NoteFreshSlots();
    }
    if (status == "E") run_time_failure(6, nullptr);
    if (status == "S") {
      static constexpr Texts kNoFields{"Error in routine GetNtcFieldsValNo  ",
                                       "No data in notice table or NtcId wrong "};
      admin_failure(10, kNoFields);
    }
    table_name = "vr_basic";
    if (!restored) GetVrBasic(ctx.ValDbCn, ctx.SpaEarth, ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr, status);
    if (status == "E") run_time_failure(24, nullptr);
    if (Rules().VrBasicCount > Rules().VrDbStrCount) {
      static constexpr Texts kCounts{"vr_table or vr_db_str invalid  ",
                                     "No of fields in vr_basic table greater than in vr_db_str table "};
      admin_failure(11, kCounts);
    }

    table_name = "notice";
    if (ValMode == "O") {
      const std::string act = basic::ToText(ctx.NtcActCode);
      if (!(act == "A" || act == "M" || act == "S" || (ctx.NtcStCur == "50" && act == " "))) {
        static constexpr Texts kAct{"Invalid act_code of validated notice  ",
                                    "Notice code must be A or M or S (or space for a notice in status 50)  "};
        admin_failure(8, kAct);
      }
      constexpr char kSlotAdvice[] = "Check number of rows in vr_basic table ";
      SetCurrValue(ntcId, " ", " ", 0, "notice", "act_code", ctx.NtcActCode, status);
      if (status == "E") {
        throw Error(kErrBase,
                    "Error in SetCurValue routine when called for act_code field at notice level  ", kSlotAdvice);
      }
      SetCurrValue(ntcId, " ", " ", 0, "notice", "prov", Value(ctx.NtcProv), status);
      if (status == "E") {
        throw Error(kErrBase, "Error in SetCurValue routine when called for prov field at notice level  ",
                    kSlotAdvice);
      }
      ctx.NgR46Ntc = ctx.NtcType == "N" && IsNgR46Prov(ctx.NtcProv, basic::Trim(ctx.NtcFAaType));
    }

    ctx.ValCat56 = false;
    ctx.ValCat12 = false;
    ctx.ValCat34 = false;
    if (ctx.PlanMode) {
      const int16_t category = GetValCat(ctx.NtcNtfRsn, Value(ctx.NtcProv));
      flag_f_val_cat_ = Value(category);
      ctx.ValCatText = std::to_string(category);
      ctx.ValCat56 = category == 5 || category == 6;
      ctx.ValCat12 = category == 1 || category == 2;
      ctx.ValCat34 = category == 3 || category == 4;
      std::string slot_status = " ";
      SetCurrValue(ntcId, " ", " ", 0, "notice", "f_val_cat", flag_f_val_cat_, slot_status);
      if (slot_status == "E") {
        // Not raised here: the first loader's status test ends the run with it.
        status = "E";
        ctx.CurErrNbr = kErrBase;
        ctx.CurErrSrc = " error in subroutine SetCurrValue ";
        ctx.CurErrDscr = " invalid index or invalid field name";
      }
    }

    // A status already "E" (a slot that could not be set) goes through the
    // loaders, whose first step ends the run with it.
    unreached_restored = false;
    if (!restored || status == "E") {
      if (restored) UnloadStoreTables();  // the first step loads again and ends the run
      if (const StoreLoadStep* failed = LoadStoreTables(ctx.ValDbCn, ctx.RefDbCn, ctx.SpaEarth, ctx.RegDecimal,
                                                        ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr, status)) {
        table_name = failed->table_label;
        run_time_failure(failed->msg_seq_no, nullptr);
      }
      kept_stores.Keep();
    }
  } catch (...) {
    if (unreached_restored) UnloadStoreTables();
    throw;
  }

  table_name = "notice";
  ctx.RangeSep = "-";
  ctx.ListSep = Value(";");
}

void cValInit::PrepareReportTables(int32_t ntcId, const std::string& ValModeArg, const std::string& OperId) {
  struct StepTexts {
    const char* source;
    const char* description;
  };
  NoticeContext& ctx = CurNtc();
  std::string status;
  cErrMsg recorder;
  // Records the failed step as a run-time finding, then raises: the step's
  // own texts, or the error triple when the step filled it or the finding
  // could not be stored.
  auto fail = [&](int16_t msg_seq_no, const char* table, const StepTexts* texts) {
    ctx.CurRulId = "R";
    recorder.CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, msg_seq_no, " ", ctx.CurMsgEmiRcp, 0, table, " ",
                              Value(" "), ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr, status);
    if (status == "E" || texts == nullptr) throw Error(kErrBase, ctx.CurErrSrc, ctx.CurErrDscr);
    throw Error(kErrBase, texts->source, texts->description);
  };

  // Created on every notice database: a table made from the schema needs no
  // template file, so any database lacking the report gets it.
  CreateRepCommTable(ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr, status);
  if (status == "E") fail(67, "vr_rep_com", nullptr);
  CreateRepDetTable(ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr, status);
  if (status == "E") fail(68, "vr_rep_det", nullptr);

  // The tables exist by now (made above when missing): what fails below is
  // a write, told with the database's own reason (or the rows it passed
  // over without one).
  std::string why;
  const auto write_fail = [&](int16_t msg_seq_no, const char* table, const char* source, const std::string& what) {
    const std::string description =
        fmt::format("{}: {}", what, why.empty() ? std::string("database problem") : why);
    const StepTexts told{source, description.c_str()};
    fail(msg_seq_no, table, &told);
  };
  if (ValModeArg == "B") {
    const auto clear_fail = [&](int16_t msg_seq_no, const char* table, const char* source) {
      write_fail(msg_seq_no, table, source,
                 fmt::format("The notice's earlier report could not be cleared from table {}", table));
    };
    if (!ClearRepDet(ntcId, &why)) clear_fail(3, "vr_rep_det", "Function ClearRepDet in Init class failed  ");
    if (!ClearRepComm(ntcId, &why)) clear_fail(4, "vr_rep_com", "Function ClearRepComm in Init class failed  ");
  }

  std::string record_status;
  CreateRepCommRec(ntcId, OperId, record_status, &why);
  if (record_status == "E") {
    write_fail(5, "vr_rep_com", "Subroutine CreateRepCommRec in Init class failed  ",
               "The first line in the table vr_rep_com was not created");
  }
  ctx.ReportStarted = true;
}

void cValInit::WriteRepSummary(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  Connection& cn = NoticeDb();
  // The header row the start of the run wrote or kept.
  RequireRowsWritten(
      cn.Execute("UPDATE vr_rep_com SET d_end = ? WHERE ntc_id = ?", {Value::Date(basic::Now()), Value(ntcId)}), 1,
      "cValInit:Termin", "vr_rep_com");
  fatal_count_ = basic::CLng(SeverityCount(cn, ntcId, 'F'));
  warning_count_ = basic::CLng(SeverityCount(cn, ntcId, 'W'));
  const int64_t total = int64_t{fatal_count_} + warning_count_;
  // Findings of neither severity (their message row missing or without a
  // severity, " " and "?") are findings all the same: a report that holds
  // them is never called free of errors. The summaries of earlier runs
  // that a partial run keeps are not findings.
  const int32_t other = basic::CLng(
      cn.Scalar("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND coalesce(sever_code, ' ') NOT IN ('F', 'W') "
                "AND NOT (val_no = 0 AND rul_id = ' ')",
                {Value(ntcId)}));

  const bool clean = total == 0 && other == 0;
  std::string summary = clean ? fmt::format("v{}; NO ERRORS FOUND", ctx.ValVersion)
                              : fmt::format("v{}; ERRORS F/W: {}/{}", ctx.ValVersion, fatal_count_,
                                            warning_count_);
  if (other > 0) summary += fmt::format("; OTHER FINDINGS: {}", other);
  std::string status;
  cErrMsg recorder;
  recorder.CreateRunTimeMsgParam(ntcId, 0, " ", clean ? 85 : 86, " ", " ", 0, " ", " ", Value(" "), summary,
                                 err_nbr_, err_src_, err_dscr_, status);
  if (status == "E") throw Error(ctx.ErrBase, err_src_, err_dscr_);
  // The last finding of the run, held on a server: stored now, a batch the
  // database passed over fails as the summary, not as the next statement.
  cn.SendHeldWrites();
}

void cValInit::Termin(int32_t ntcId) {
  if (CurNtc().HalvexChk) {
    ReportUnusedDiagrams();
    hvExit();
    ReportMissingDiagrams();
  }
  WriteRepSummary(ntcId);
}

void cValInit::UpdateStatus(int32_t ntcId) {
  const std::shared_ptr<Connection> cn = Tamblin().gCn;
  if (!cn) Raise(err::kObjectNotSet, "cValInit:UpdateStatus");
  if (!IsServerDatabase(*cn)) return;

  std::string flag = "C";
  std::string status = "08";
  if (fatal_count_ > 0) {
    flag = "F";
    status = "31";
  } else if (warning_count_ > 0) {
    flag = "W";
    status = "31";
  }
  if (!HasNoticeRow(*cn, ntcId)) {
    throw Error(err::kObjectNotSet, "cValInit:UpdateStatus",
                fmt::format("{} (notice {} has no row)", Error::StandardText(err::kObjectNotSet), ntcId));
  }
  SaveNoticeStatus(*cn, ntcId, status, flag);
  if (ntcId < kPairedOffset) return;
  // The notice this one is the CRD notice of. A database without its row
  // loses that notice's status, not the run's report.
  const int32_t paired = ntcId - kPairedOffset;
  if (!HasNoticeRow(*cn, paired)) {
    ShowMessage(fmt::format("Notice save error for {0} ! Notice {0}, paired with notice {1} (a notice of id "
                            "200000000 and above shares its outcome with the notice 200000000 below it), has no "
                            "row: its status was not updated.",
                            paired, ntcId),
                kStatusNotUpdatedTitle, msgbox::kOkOnly, msgbox::kOk);
    return;
  }
  SaveNoticeStatus(*cn, paired, status == "08" ? "06" : status, flag);
}

}  // namespace nimbrel
