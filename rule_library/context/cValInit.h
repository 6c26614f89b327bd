#pragma once
// cValInit: the validation context, the first and the last object of the rule
// library that a client uses in a run. At the start it prepares the run (the
// current-notice context, the report tables, the rule store); at the end
// Termin writes the report summary and UpdateStatus the notice's outcome on
// the central server database. The client creates one object for the start
// and may create a new one for the end: the run's state lives in the thread's
// NoticeContext, not in the object. Only the summary counts (FatalCount,
// WarningCount) belong to the object, so UpdateStatus takes its outcome from
// the Termin of the same object (before Termin both are 0: a clean outcome).
//
// Connections: NtcDbCn of the NoticeContext for the report tables, and the
// database-access library's shared connection (Tamblin().gCn) for the notice
// row that UpdateStatus writes; both borrowed.
//
// Errors are nimbrel::Error. The start of the run raises the context's error
// number (7000) after recording the failure as a finding where it can;
// Termin raises database errors as they come and ErrBase when the summary
// cannot be recorded; UpdateStatus raises 7000 when a notice cannot be saved,
// after telling the user through the Notifier (a paired notice without a
// row is told of and not raised).

#include <cstdint>
#include <memory>
#include <string>

#include "Value.h"

namespace nimbrel {

class Connection;

class cValInit {
 public:
  static constexpr int32_t kErrBase = 7000;
  static constexpr const char* kVersion = NIMBREL_VERSION;  // the build's version

  // "P" marks a plan notice. Stored as text (Null raises 94).
  Value val_type() const;
  void val_type(const Value& v);
  // Validation category of a plan notice, as Init works it out.
  Value FlagFValCat() const;
  void FlagFValCat(const Value& v);
  // The graphical antenna-diagram database file, or blank for none.
  Value HalvexDBName() const;
  void HalvexDBName(const Value& v);

  // Starts a run on the notice ntcId: fills the current-notice context,
  // prepares the report tables, checks and classifies the notice, and loads
  // the rule and reference stores. ValMode "S" comes back as "B". Any failure
  // is recorded as a finding where it can be and raised as 7000; the client
  // treats any error as the end of the run.
  void Init(std::shared_ptr<Connection> MorvikDbConn, std::shared_ptr<Connection> ValDbConn,
            std::shared_ptr<Connection> RefDbConn, bool QXAdm, std::string& ValMode, bool StrapsVal,
            bool FreqOverlapVal, const std::string& Language, int32_t ntcId, const std::string& OperId);

  // The report steps of the start of a run, in this order: creates
  // vr_rep_com and vr_rep_det when the notice database lacks them; when
  // ValModeArg is "B", deletes the notice's earlier rows of both; writes the
  // notice's header row unless it has one. ValModeArg is the mode as the run
  // uses it ("S" already turned into "B"); mode "O" keeps earlier rows, since
  // each validator then clears its own scope. Needs NtcDbCn, ValDbCn,
  // ValLanguage and CurMsgEmiRcp of the context. A failing step records a
  // run-time finding (67, 68, 3, 4 or 5) and raises 7000, the clearing and
  // the header row with the database's reason (rows a trigger kept or
  // skipped without an error among them); when the finding cannot be
  // recorded either, the recorder's error is raised instead.
  void PrepareReportTables(int32_t ntcId, const std::string& ValModeArg, const std::string& OperId);

  // End of the run: sets d_end of the header row, counts the notice's fatal
  // and warning findings into FatalCount and WarningCount (32-bit: a large
  // earth-station notice passes 32,767 findings) and records the summary finding "v" +
  // version + "; NO ERRORS FOUND" (message 85) or "; ERRORS F/W: f/w"
  // (message 86). Findings of any other severity (" " or "?" when their
  // message row is missing or has none) are counted under their own
  // heading, "; OTHER FINDINGS: n" after "; ERRORS F/W: f/w" (message 86):
  // a report that holds findings never says "NO ERRORS FOUND"; the status
  // still follows the fatal and warning counts. Database errors reach the
  // caller as they come, and so does an end time the database did not write
  // without an error (a trigger skipped the row: 3197, RowsWritten.h); a
  // summary that cannot be recorded raises ErrBase with the recorder's
  // source and description. The findings the recorder holds back on a
  // server are stored before it returns: a batch that cannot be stored
  // raises as FindingBatch says.
  void Termin(int32_t ntcId);

  // Writes the outcome into the notice's status fields: f_val "F" and st_cur
  // "31" with fatal findings, "W" and "31" with warnings only, else "C" and
  // "08"; st_prv takes the former st_cur, d_st_cur and d_upd today's date;
  // com_el's st_cur follows. For a notice id of 200000000 + n the paired
  // notice n gets the same outcome, "08" becoming "06". Only on the central
  // server database (a data source whose name ends in "ING"); elsewhere it
  // writes nothing. A notice ntcId without a row raises 91; a paired notice
  // n without one is told through the Notifier ("Notice save error for n
  // ! ..." under the title "Notice status") and keeps no status, with
  // nothing raised. A save that fails (a row of notice or com_el that a
  // trigger skipped without an error among them) is shown through the
  // Notifier ("Notice save error for <id> ! <description>") and raised as
  // 7000 with that text; nothing more is written then.
  void UpdateStatus(int32_t ntcId);

  int32_t FatalCount() const noexcept { return fatal_count_; }
  int32_t WarningCount() const noexcept { return warning_count_; }

  // The central server database: an ODBC data source whose name ends in "ING".
  static bool IsServerDatabase(const Connection& cn);

 private:
  void WriteRepSummary(int32_t ntcId);

  std::string val_type_;
  Value flag_f_val_cat_;
  std::string halvex_db_name_;
  int32_t fatal_count_ = 0;
  int32_t warning_count_ = 0;
  // The error triple of the summary's recording; only a failed summary sets it.
  int32_t err_nbr_ = 0;
  std::string err_src_;
  std::string err_dscr_;
};

}  // namespace nimbrel
