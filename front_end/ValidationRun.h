#pragma once
// ValidationRun: the run core, without any widget. It holds the front-end
// state a run needs (the open notice, rules and reference databases, the
// notice chosen, the kept history id, the status text) and does everything a
// run does: check the notice id, read the notice, choose the rules database,
// check that the run has all it needs, start the fix tool, begin the run's
// one transaction (RunTransaction), start the validation context, call the
// validators in their order, end the run, write the history, count the
// findings and commit. A run that Init or a validator ends abnormally, on a
// database that still works, commits what it wrote (its report so far, with
// the finding that says where it stopped) and nothing of the end steps; a
// failure of the database itself (a finding or end step that cannot be
// written, a lock wait or statement timeout, a lost connection) rolls the
// whole run back: the earlier report, status and history stay
// (AbnormalEnd tells the two apart). The main window and the batch path
// both drive it.
//
// Ownership: it owns the cDb objects of its three databases; the library's
// shared connection and the rule library's context borrow their
// connections. Messages go through the Notifier (standard error in batch
// mode, with the default answer); the progress log goes to `log`.
//
// Never raises from its public calls: each call tells its outcome.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "NoticeQueries.h"
#include "ValidatorEntries.h"

namespace nimbrel {

class Connection;
class IniFile;
class cDb;
class cTamblinParam;
class RunTransaction;

// The front-end values a run reads (options, role, operator, build facts).
struct RunOptions {
  std::string db_type = "Access";  // "Access" a database file, "Ingres" a server data source (exact case)
  std::string dsn;                 // data source of a server database
  std::string halvex_db_file;      // graphical antenna-diagram database; empty: no cross-check
  bool fix_things = true;
  // The window shows its FixThings: Skip to this user (the batch line has
  // kadrixfix=0): false, and the fix tool's warnings name what the user can
  // do instead.
  bool fix_tool_skip_shown = true;
  std::string strap_opt = "N";
  std::string frq_ovl_opt = "N";
  bool partial_merge = false;
  bool api_skip = true;
  std::string qx_user = "N";
  std::string oper_id = "NONAME";
  std::string version_lit;
  double rule_lib_date = 0;        // serial date of the rule library
  std::string rule_lib_file;       // a name holding "test" makes a test build
};

enum class RunEnd {
  NotStarted,  // refused at a check before the validation context started
  Completed,   // the end steps ran
  Abnormal,    // ended through the run-error handler
};

struct RunResult {
  RunEnd end = RunEnd::NotStarted;
  // The message that ended it, in a terminal's words; empty when completed.
  std::string reason;
  int32_t ntc_id = 0;
  // Abnormal: the report so far was committed (the run's own failure), and
  // where the run stopped ("at table grp, field ...: <message>" from the
  // last administrative or run-time finding, else "in ValGrp(<arguments>)",
  // "" when neither is known). Not kept: the earlier report, status and
  // history are unchanged.
  bool report_kept = false;
  std::string stopped_at;
  std::vector<std::string> skipped;  // validators the run could not call (not built yet)
};

class ValidationRun {
 public:
  ValidationRun(ValidatorEntries entries, std::function<void(const std::string&)> log);
  ~ValidationRun();
  ValidationRun(const ValidationRun&) = delete;
  ValidationRun& operator=(const ValidationRun&) = delete;

  // Opens the reference database once at start-up; false (after the
  // message " Ref database doesn't exist") when it cannot be opened.
  bool OpenReferenceDatabase(const std::string& file);
  // The same for the file [GLOBAL] Pellidordb of `settings` names; the
  // message and Problem() say which setting of which settings file is at
  // fault, or where a settings file that does not exist was looked for.
  bool OpenReferenceDatabase(const IniFile& settings);

  // Opens the notice database: a file (db_name) for "Access", the data
  // source options.dsn for "Ingres". The new database replaces the open one
  // only once it has passed every check, `accept` last (given its
  // connection; false once it has told why it refuses): a failed or
  // cancelled opening leaves the earlier database, its connection and the
  // library's shared connection as they were, never a new one beside it.
  // A server database that folds or orders text otherwise than a file
  // (ServerLocale) is named once through the notifier, a message for each
  // difference, and opens all the same.
  bool OpenNoticeDatabase(const RunOptions& options, const std::string& db_name,
                          const std::function<bool(Connection&)>& accept = {});
  // Whether the last opening failed because another program kept the file
  // locked past [Database] LockWaitSeconds (told as busy).
  bool NoticeDatabaseBusy() const noexcept { return busy_; }
  // Why the last opening of the notice or reference database failed, in a
  // terminal's words (the window has shown its own); "" after a success.
  const std::string& Problem() const noexcept { return problem_; }

  // The run on the notice id as typed (at most 9 digits, leading number).
  RunResult Run(const RunOptions& options, const std::string& ntc_id_text);

  // The window's status line after the last run: its progress or outcome,
  // or, for a run refused at its start, that it was refused and why in a
  // few words ("Validation refused: the notice database is busy; nothing
  // was changed."), the notice id's own line for an id not found.
  const std::string& Status() const noexcept { return status_; }
  bool DbOpened() const noexcept { return db_opened_; }
  std::shared_ptr<Connection> NoticeConnection() const noexcept { return notice_cn_; }
  std::shared_ptr<Connection> RulesConnection() const noexcept { return rules_cn_; }
  const std::string& NtcIdText() const noexcept { return ntc_id_text_; }

  // Called right after the run's commit has succeeded (before anything of
  // the run is let go): from then on the run's report is kept whatever
  // happens. The batch program tells a stopped server's end by it.
  void OnCommitted(std::function<void()> observer) { on_committed_ = std::move(observer); }

  // The notice id of the typed text: 1 to 9 decimal digits, blanks around
  // them ignored. Anything else gives 0 and the refusal's message in
  // problem (empty when the id is valid).
  static int32_t ParseNoticeId(const std::string& text, std::string& problem);

 private:
  void ResetNoticeDatabase();
  // `settings`: the settings file that named `file`, for the messages; none
  // for a file given directly.
  bool OpenReference(const std::string& file, const IniFile* settings);
  bool OpenRulesDatabase(const std::string& file);
  // Reads the open rules database's kind from its vr_ooak; a failed read
  // keeps the kind read last.
  void ReadRulesKind();
  // `key`: the setting that names the notice's rules database.
  bool IsWrongDB(bool plan_notice, const std::string& key);
  void ChooseValDb(const RunOptions& options, bool plan_notice);
  RunResult HandleRunError(int32_t number, const std::string& text, int32_t ntc_id);
  // Rolls the run's transaction back: the earlier report, status and
  // history stay as they were.
  void EndFailedTransaction();
  // A failure of the database itself, or one after which nothing of the run
  // may stay: rolls back, then HandleRunError; `why` says why nothing was kept.
  RunResult RollBackRun(int32_t number, const std::string& text, std::string why, int32_t ntc_id,
                        std::vector<std::string> skipped);
  // The run's own failure (Init or a validator raised): commits what the run
  // wrote when the database still works, else rolls back.
  RunResult EndOnOwnFailure(int32_t number, const std::string& text, int32_t ntc_id,
                            std::vector<std::string> skipped);
  // A commit whose outcome cannot be known (the connection went before the
  // server answered): the run's report may or may not have been kept, and
  // the run says so. The next run of the notice replaces it either way.
  RunResult CommitUnanswered(int32_t number, const std::string& text, int32_t ntc_id,
                             std::vector<std::string> skipped);
  // After a successful commit: tells the observer, then lets the run's
  // transaction and database context go.
  void Committed();
  RunResult EndSteps(const RunOptions& options, const NoticeData& notice, int32_t ntc_id,
                     std::vector<std::string> skipped);
  // A run refused at its start, nothing changed: the window is told
  // `message`, the result carries it as its reason, and Status() says that
  // the run was refused and `why`, in a few words.
  RunResult Refuse(const std::string& message, std::string_view why);
  // The window is told window_text; the result carries `reason`, in the
  // terminal's words (the file or data source named, no window wording);
  // `status` is the status line it leaves.
  RunResult Refuse(const std::string& window_text, const std::string& reason, std::string status);
  // An opening refused: tells the window, keeps `problem` for Problem().
  bool Refused(const std::string& window_text, const std::string& problem);
  // Why the diagram database named by halvexdbname cannot serve the run;
  // "" when it can.
  static std::string HalvexProblem(const std::string& file);
  // The notice connection's read-only peer: the last run's while it is
  // opened for this notice connection and (on a server, asked once per
  // run) still answers, else a new one. Raises Error when none opens.
  std::shared_ptr<Connection> NoticePeer();

  ValidatorEntries entries_;
  std::function<void(const std::string&)> log_;
  std::function<void()> on_committed_;

  std::shared_ptr<cDb> notice_db_;
  std::shared_ptr<Connection> notice_cn_;
  std::string db_type_;
  std::string db_name_;
  std::string dsn_name_;
  bool db_opened_ = false;
  bool busy_ = false;

  std::shared_ptr<cDb> rules_db_;
  std::shared_ptr<Connection> rules_cn_;
  std::string rules_db_file_;
  std::string rules_db_plan_;
  bool rules_kind_stated_ = false;  // vr_ooak states the kind: f_plan of its first row is neither Null nor blank
  std::string rules_db_key_;        // the setting that named the open rules database

  std::shared_ptr<cDb> ref_db_;
  std::shared_ptr<Connection> ref_cn_;

  // The notice connection's read-only peer, kept from one run to the next
  // (opening one parses the whole notice schema of a file, and on a server
  // costs a login and the driver's setting up, more than a small notice's
  // checks): reused while the run's notice connection is the one it was
  // opened for. It carries no rows from run to run: its read transaction
  // ends with each run's validator sequence (on a server each of its reads
  // is a transaction of its own), and nothing keeps what was read on it
  // under a TransactionStamp (its plain "BEGIN" would not move the stamp);
  // what a file's peer keeps of the schema follows the file
  // (FollowSchemaChanges), a server's keeps none past a transaction.
  std::shared_ptr<Connection> notice_peer_;
  std::weak_ptr<Connection> notice_peer_of_;
  bool peer_answered_ = false;  // the kept peer answered during this run

  std::unique_ptr<cTamblinParam> run_param_;
  std::unique_ptr<RunTransaction> transaction_;
  bool server_ = false;
  uint64_t fault_mark_ = 0;  // DatabaseFaults::Mark() when the run began
  std::string ntc_id_text_;
  std::string status_;
  std::string problem_;
};

}  // namespace nimbrel
