#include "cValInit.h"

#include <exception>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Error.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "Notifier.h"
#include "ReportTables.h"
#include "TamblinState.h"
#include "Transaction.h"
#include "cErrMsg.h"

namespace nimbrel {
namespace {

constexpr int32_t kPairedOffset = 200000000;
constexpr char kMessageTitle[] = "Validation";

Connection& NoticeDb() {
  auto& cn = CurNtc().NtcDbCn;
  if (!cn) Raise(err::kObjectNotSet, "NtcDbCn");
  return *cn;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Writes one notice's outcome. Reading the row fails to the caller; a failed
// save is shown to the user and raised.
void SaveNoticeStatus(Connection& cn, int32_t ntc_id, const std::string& status, const std::string& flag) {
  if (basic::CDbl(cn.Scalar("SELECT count(*) FROM notice WHERE ntc_id = ?", {Value(ntc_id)})) <= 0) {
    throw Error(err::kObjectNotSet, "cValInit:UpdateStatus",
                fmt::format("{} (notice {} has no row)", Error::StandardText(err::kObjectNotSet), ntc_id));
  }
  try {
    if (!cn.Updatable()) {
      throw Error(err::kObjectErrorBase + 1054, "cNOTICEset:Save", "Database or Recordset not updatable.");
    }
    const Value today = Value::Date(basic::Today());
    // Notice and summary row change together; inside the client's own
    // transaction they follow its commit.
    std::optional<Transaction> own;
    if (!cn.InTransaction()) own.emplace(cn);
    cn.Execute("UPDATE notice SET st_prv = st_cur, st_cur = ?, f_val = ?, d_st_cur = ?, d_upd = ? WHERE ntc_id = ?",
               {Value(status), Value(flag), today, today, Value(ntc_id)});
    cn.Execute("UPDATE com_el SET st_cur = ? WHERE ntc_id = ?", {Value(status), Value(ntc_id)});
    if (own) own->Commit();
  } catch (const std::exception& e) {
    int32_t number = 0;
    std::string source;
    std::string description;
    FillErrorTriple(e, "", number, source, description);
    const std::string text = fmt::format("Notice save error for {} !{}", ntc_id, description);
    ShowMessage(text, kMessageTitle, msgbox::kOkOnly, msgbox::kOk);
    const auto* error = dynamic_cast<const Error*>(&e);
    throw Error(cValInit::kErrBase, "cValInit:UpdateStatus", text,
                error != nullptr ? error->EngineErrors() : std::vector<EngineError>{});
  }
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

  if (ValModeArg == "B") {
    static constexpr StepTexts kClearDet{"Function ClearRepDet in Init class failed  ",
                                         "Table vr_rep_det doesn't exist or database problem"};
    static constexpr StepTexts kClearCom{"Function ClearRepComm in Init class failed  ",
                                         "Table vr_rep_com doesn't exist or database problem "};
    if (!ClearRepDet(ntcId)) fail(3, "vr_rep_det", &kClearDet);
    if (!ClearRepComm(ntcId)) fail(4, "vr_rep_com", &kClearCom);
  }

  std::string record_status;
  CreateRepCommRec(ntcId, OperId, record_status);
  if (record_status == "E") {
    static constexpr StepTexts kHeader{"Subroutine CreateRepCommRec in Init class failed  ",
                                       "The first line in the table vr_rep_com was not created "};
    fail(5, "vr_rep_com", &kHeader);
  }
}

void cValInit::WriteRepSummary(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  Connection& cn = NoticeDb();
  cn.Execute("UPDATE vr_rep_com SET d_end = ? WHERE ntc_id = ?", {Value::Date(basic::Now()), Value(ntcId)});
  constexpr char kCount[] = "SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND sever_code = ?";
  fatal_count_ = basic::CInt(cn.Scalar(kCount, {Value(ntcId), Value("F")}));
  warning_count_ = basic::CInt(cn.Scalar(kCount, {Value(ntcId), Value("W")}));
  const int32_t total = int32_t{fatal_count_} + warning_count_;
  if (total > 32767) Raise(err::kOverflow, "cValInit:WriteRepSummary");

  const bool clean = total == 0;
  const std::string summary = clean ? fmt::format("v{}; NO ERRORS FOUND", ctx.ValVersion)
                                    : fmt::format("v{}; ERRORS F/W: {}/{}", ctx.ValVersion, fatal_count_,
                                                  warning_count_);
  std::string status;
  cErrMsg recorder;
  recorder.CreateRunTimeMsgParam(ntcId, 0, " ", clean ? 85 : 86, " ", " ", 0, " ", " ", Value(" "), summary,
                                 err_nbr_, err_src_, err_dscr_, status);
  if (status == "E") throw Error(ctx.ErrBase, err_src_, err_dscr_);
}

void cValInit::Termin(int32_t ntcId) {
  // The graphical-database check reports its unused and missing diagrams
  // here, before the summary, once that check is part of the run.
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
  SaveNoticeStatus(*cn, ntcId, status, flag);
  if (ntcId >= kPairedOffset) {
    SaveNoticeStatus(*cn, ntcId - kPairedOffset, status == "08" ? "06" : status, flag);
  }
}

}  // namespace nimbrel
