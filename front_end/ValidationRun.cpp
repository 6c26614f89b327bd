#include "ValidationRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "AbnormalEnd.h"
#include "BasicRuntime.h"
#include "Connection.h"
#include "DamagedTables.h"
#include "DatabaseFaults.h"
#include "Error.h"
#include "FixToolLauncher.h"
#include "HistoryWriter.h"
#include "IniFile.h"
#include "Notifier.h"
#include "ReadPhase.h"
#include "NoticeContext.h"
#include "OdbcConnection.h"
#include "Recordset.h"
#include "RunNeeds.h"
#include "GroupReadsKept.h"
#include "RunTransaction.h"
#include "ServerLocale.h"
#include "SettingsFileCheck.h"
#include "ShownText.h"
#include "SqliteConnection.h"
#include "StructureStatementCheck.h"
#include "TamblinState.h"
#include "ValidatorSequence.h"
#include "cDb.h"
#include "cTamblinParam.h"
#include "cValInit.h"

namespace nimbrel {
namespace {

constexpr char kTitle[] = "Nimbrel_V6";
// The title of the message that a server database may give other reports
// than a file, which the batch program writes out (its titles are not the
// run core's own, which it leaves out).
constexpr char kLocaleTitle[] = "Notice database";
constexpr char kFixToolTitle[] = "Station-database fix tool";
constexpr size_t kNoticeIdDigits = 9;
constexpr char kNoNoticeId[] = "Enter a notice id or choose one from the list";
constexpr char kNoReference[] = " Ref database doesn't exist";
constexpr int16_t kLowestDbVersion = 6;
// The notice file's page cache on the run's connection, through which the
// record sets read every group's rows: a run reads several tables of a group
// more than once, and the next run of the window on the same file finds the
// pages it read still valid. Bounded, so a large notice costs no more.
constexpr int kNoticePageCacheKiB = 8192;

bool EqualsIgnoreCase(const std::string& a, const char* b) { return basic::LCase(a) == basic::LCase(b); }

void Tell(const std::string& text) { ShowMessage(text, kTitle); }

// A window's message as it has always read, and on the next line why, as
// the batch line says it: which setting of which settings file is at
// fault, or where the settings file was looked for.
std::string WithWhy(std::string_view message, const std::string& why) {
  return std::string(message).append("\n").append(why);
}

// The status line a run refused at its start leaves in the window: that it
// was refused and why, in a few words (its message said the whole).
std::string RefusedStatus(std::string_view why) {
  return std::string("Validation refused: ").append(why).append("; nothing was changed.");
}

// A run that goes on without the fix tool says so where its user looks: in
// the window's message, on the batch program's standard error (the title is
// none of those the batch program leaves out).
void WarnOfFixTool(const std::string& text) { ShowMessage(text, kFixToolTitle); }

// "" when cn has the table, else its name.
std::string Absent(Connection& cn, std::string_view table) {
  const std::string_view tables[] = {table};
  return cn.AbsentTables(tables).empty() ? std::string() : std::string(table);
}

// The error's description and, when it does not hold it already, the
// engine's own text ("ODBC--call failed." alone says nothing of the cause).
std::string Described(const Error& e) {
  std::string text = e.Description();
  const std::string engine = RunTransaction::Why(e);
  if (text.find(engine) == std::string::npos) text += " " + engine;
  return text;
}

int16_t DbVersion(Connection& cn) {
  const Value v = cn.Scalar("SELECT version_no FROM kadrix_ooak");
  return v.IsNullOrEmpty() ? int16_t{0} : basic::CInt(v);
}

// The setting that names the rules database of the notice's kind.
const char* RulesSetting(const RunOptions& options, bool plan_notice) {
  if (basic::LCase(options.rule_lib_file).find("test") != std::string::npos) return "VALDBV5TEST";
  return plan_notice ? "VALDBV6PLANS" : "VALDBV6";
}

// Stores the findings the recorder holds back on a server before the run
// decides whether to keep what it wrote: a batch that cannot be stored is
// the run's LostFinding, which that decision reads.
void SendHeldFindings(Connection& cn) {
  try {
    cn.SendHeldWrites();
  } catch (const std::exception&) {
    // Told by LostFinding.
  }
}

// Said of a server database whose settings name no reader role. The
// read-only session holds a statement to reading the tables, but a function
// that acts past its transaction acts all the same, and a login with
// REPLICATION (or one that may take on a role with it) makes a replication
// slot in it: the reader role, once those functions are taken from PUBLIC,
// and without REPLICATION, is what stops them.
std::string ReadOnlySessionWarning(const std::string& dsn) {
  std::string functions;
  const std::vector<std::string_view> names = RunNeeds::OutsideTransactionFunctions();
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) functions += i + 1 == names.size() ? " and " : ", ";
    functions += names[i];
  }
  return fmt::format(
      "the statements of the rules database (notice-structure rules) run on {} under the run's own login, "
      "confined to a read-only session whose settings each statement finds as they were, which stops their writes "
      "to tables but not what {} do past a statement's rollback (a message written into the server's write-ahead "
      "log, the end of this login's other sessions), nor a replication slot that pg_create_physical_replication_slot "
      "makes under a login that has REPLICATION or may take on a role that has it (the slot keeps every later segment "
      "of the write-ahead log until it is dropped): [ServerLogin] StructureReader names no role that may only read "
      "the notice tables; name one, without REPLICATION, and take those functions from PUBLIC (REVOKE EXECUTE ON "
      "FUNCTION ... FROM PUBLIC, see docs/server.md)",
      dsn, functions);
}

// A database file opened under its temporary data-source name, as the
// reference and rules databases are; none when it cannot be opened, the
// reason logged as `what`'s.
std::shared_ptr<cDb> OpenDatabaseFile(const std::string& file, const char* ds_name, const char* what,
                                      const std::function<void(const std::string&)>& log) {
  auto db = std::make_shared<cDb>();
  try {
    db->DBName(file);
    db->DsName(ds_name);
    db->AddTempODBCDsn();
    db->InitConnection();
  } catch (const Error& e) {
    log(std::string(what).append(" ").append(ShownText::Escaped(file)).append(": ").append(
        e.DescriptionWithEngineText()));
    return nullptr;
  }
  if (!db->Cn()) return nullptr;
  return db;
}

}  // namespace

ValidationRun::ValidationRun(ValidatorEntries entries, std::function<void(const std::string&)> log)
    : entries_(std::move(entries)), log_(std::move(log)) {}

ValidationRun::~ValidationRun() = default;

int32_t ValidationRun::ParseNoticeId(const std::string& text, std::string& problem) {
  problem.clear();
  const std::string digits = basic::Trim(text);
  if (digits.empty()) {
    problem = kNoNoticeId;
    return 0;
  }
  // Only plain decimal digits: a fraction, an exponent, a sign, hex or
  // trailing text would make another notice's id out of the text.
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    problem = "Invalid notice id (only the digits 0 to 9 are allowed)";
    return 0;
  }
  if (digits.size() > kNoticeIdDigits) {
    problem = "Invalid notice id (upto 9 characters allowed)";
    return 0;
  }
  const auto id = static_cast<int32_t>(std::stol(digits));
  if (id == 0) problem = kNoNoticeId;
  return id;
}

bool ValidationRun::OpenReferenceDatabase(const std::string& file) { return OpenReference(file, nullptr); }

bool ValidationRun::OpenReferenceDatabase(const IniFile& settings) {
  problem_.clear();
  const std::string file = settings.GetString("GLOBAL", "Pellidordb", "");
  std::string problem = SettingsFileCheck::Problem(settings);
  if (problem.empty() && file.empty()) {
    problem = SettingsFileCheck::NoEntry(settings, "reference database", "Pellidordb");
  }
  if (!problem.empty()) return Refused(WithWhy(kNoReference, problem), problem);
  return OpenReference(file, &settings);
}

bool ValidationRun::OpenReference(const std::string& file, const IniFile* settings) {
  problem_.clear();
  std::string problem = RunNeeds::FileProblem(file, "reference database");
  if (problem.empty()) {
    if (auto db = OpenDatabaseFile(file, "PELLIDOR", "reference database", log_)) {
      ref_db_ = std::move(db);
      ref_cn_ = ref_db_->Cn();
      return true;
    }
    problem = "The reference database " + ShownText::Escaped(file) + " cannot be opened.";
  }
  if (settings == nullptr) return Refused(kNoReference, problem);
  problem = SettingsFileCheck::NamedBy(problem, "Pellidordb", *settings);
  return Refused(WithWhy(kNoReference, problem), problem);
}

void ValidationRun::ResetNoticeDatabase() {
  busy_ = false;
  if (notice_cn_ && Tamblin().gCn == notice_cn_) Tamblin().gCn.reset();
  notice_peer_.reset();
  notice_peer_of_.reset();
  notice_cn_.reset();
  notice_db_.reset();
  db_opened_ = false;
  db_name_.clear();
  dsn_name_.clear();
}

bool ValidationRun::OpenNoticeDatabase(const RunOptions& options, const std::string& db_name,
                                       const std::function<bool(Connection&)>& accept) {
  busy_ = false;
  problem_.clear();
  auto db = std::make_shared<cDb>();
  // A file's data source is named per process: the new file took the name
  // from the open one, which keeps it unless the new one is taken.
  bool taken = false;
  const std::shared_ptr<cDb> earlier = notice_db_;
  const bool earlier_file = earlier && !EqualsIgnoreCase(db_type_, "Ingres");
  struct KeepEarlier {
    const bool& taken;
    const std::shared_ptr<cDb>& earlier;
    bool earlier_file;
    ~KeepEarlier() {
      if (taken || !earlier_file) return;
      try {
        earlier->AddTempODBCDsn();
      } catch (const Error&) {
        // Its connection stays open all the same.
      }
    }
  } keep_earlier{taken, earlier, earlier_file};
  const bool server = EqualsIgnoreCase(options.db_type, "Ingres");
  std::string name = server ? options.dsn : db_name;
  // The database as a user knows it, for the messages in the user's words.
  const std::string shown = server ? "The notice data source " + ShownText::Escaped(options.dsn)
                                   : "The notice database " + ShownText::Escaped(db_name);
  try {
    if (server) {
      if (options.dsn.empty()) {
        return Refused("No data source chosen: choose or type the name of the server's data source, then press Open",
                       "No data source given: dsn= is empty.");
      }
      if (!db->IsDSNPresent(options.dsn)) {
        return Refused("The data source " + options.dsn +
                           " is not set up on this computer (it is not in the ODBC settings); ask your administrator "
                           "to add it",
                       shown + " is not defined: no entry of that name in odbc.ini ($ODBCINI, ~/.odbc.ini) or "
                               "the system's ODBC data sources.");
      }
      db->DsName(options.dsn);
      db->InitConnection();
    } else {
      if (db_name.empty()) {
        return Refused("You MUST select a valid Kadrix-formatted database to continue!",
                       "No notice database given: dbname= is empty.");
      }
      // Opening would create a missing file and take an empty one for an
      // empty database.
      if (std::string problem = RunNeeds::FileProblem(db_name, "notice database"); !problem.empty()) {
        return Refused(problem, problem);
      }
      db->DBName(db_name);
      db->AddTempODBCDsn();
      db->InitConnection();
    }
    if (!db->Cn()) {
      // Only a name ending in "ING" marks a server's data source; under any
      // other the library looks for a database file, finds none and opens
      // nothing, so the user needs the rule to mend the name.
      const std::string why = server && !options.dsn.ends_with("ING")
                                  ? " A server's data source is opened only under a name that ends in ING, in "
                                    "capitals: any other name is taken for a database file's. Rename it in odbc.ini (" +
                                        ShownText::Escaped(options.dsn) + "-ING, say) and validate again."
                                  : std::string();
      return Refused("The notice database " + name + " cannot be opened." + why, shown + " cannot be opened." + why);
    }
    if (!server && db->fReadonly()) {
      return Refused(db_name + " is read only. You will not be able to validate notices from this database.",
                     shown + " is read only: this account may not write it. Nothing was changed.");
    }
    if (const std::string absent = Absent(*db->Cn(), "kadrix_ooak"); !absent.empty()) {
      return Refused("The notice database " + name + " cannot be opened: no table kadrix_ooak.",
                     shown + " is not a notice database: it lacks the table kadrix_ooak.");
    }
    const int16_t version = DbVersion(*db->Cn());
    if (version < kLowestDbVersion) {
      const std::string too_old =
          fmt::format("{}Database should be V6 or later (version is V{})", server ? "" : "Access ", version);
      // A notice database made from the schema alone: its version row is
      // still to be added, which the version 0 would not tell.
      if (version == 0 && basic::CLng(db->Cn()->Scalar("SELECT count(*) FROM kadrix_ooak")) == 0) {
        const std::string add = "add it: INSERT INTO kadrix_ooak (version_no, version_no_sub) VALUES (6, 2)";
        return Refused(too_old + ". Its table kadrix_ooak holds no row; " + add + ".",
                       shown + " has no version row: its table kadrix_ooak is empty. After making a notice database "
                               "from schema/notice.sql, " + add + " (see the README).");
      }
      return Refused(
          too_old,
          fmt::format("{} is of version {} (kadrix_ooak.version_no): the program needs version 6 or later.", shown,
                      version));
    }
    if (server) name = "Ingres: " + db->DsName();
    if (accept && !accept(*db->Cn())) return false;
  } catch (const Error& e) {
    if (!server && RunTransaction::IsBusy(e)) {
      // Another program holds the file locked past the wait: busy, as any
      // later step would say, not broken. The window's user pressed Open;
      // the batch program's user starts the whole run again.
      busy_ = true;
      return Refused(RunTransaction::BusyFile(db_name, "open it again"),
                     RunTransaction::BusyFile(ShownText::Escaped(db_name), "validate again"));
    }
    return Refused("The notice database " + name + " cannot be opened: " + e.DescriptionWithEngineText(),
                   shown + " cannot be opened: " + RunTransaction::Why(e));
  }

  ResetNoticeDatabase();
  taken = true;
  db_type_ = options.db_type;
  notice_db_ = std::move(db);
  notice_cn_ = notice_db_->Cn();
  if (auto* file = dynamic_cast<SqliteConnection*>(notice_cn_.get())) {
    try {
      file->SetPageCacheKiB(kNoticePageCacheKiB);
    } catch (const Error& e) {
      log_("page cache of " + ShownText::Escaped(db_name) + ": " + e.DescriptionWithEngineText());  // the default one serves
    }
  }
  db_name_ = server ? name : db_name;
  dsn_name_ = notice_db_->DsName();
  if (const auto* odbc = dynamic_cast<const OdbcConnection*>(notice_cn_.get()); odbc && !odbc->HasReaderLogin()) {
    log_(ReadOnlySessionWarning(dsn_name_));
  }
  if (server) {
    // Said once, when the database is opened, before any run: the runs go on
    // (ServerLocale.h). The batch program writes it to standard error, the
    // window shows it.
    for (const std::string& differs : ServerLocale::Differences(*notice_cn_, db_name_, RunNeeds::AnyRunsNoticeTables())) {
      ShowMessage(differs, kLocaleTitle);
    }
  }
  try {
    cTamblinParam param;
    param.DB(notice_db_);
    param.sn_merge_option(false);
    param.sn_readonly(false);
  } catch (const Error& e) {
    log_("database context: " + e.Description());
  }
  db_opened_ = true;
  return true;
}

bool ValidationRun::OpenRulesDatabase(const std::string& file) {
  rules_cn_.reset();
  rules_db_.reset();
  rules_db_plan_.clear();
  auto db = OpenDatabaseFile(file, "NIMBREL", "rules database", log_);
  if (!db) return false;
  rules_db_ = std::move(db);
  rules_cn_ = rules_db_->Cn();
  rules_db_plan_ = 'N';  // no vr_ooak: counted as a non-plan rules database
  rules_kind_stated_ = false;
  ReadRulesKind();
  return true;
}

void ValidationRun::ReadRulesKind() {
  try {
    const Value f_plan = rules_cn_->Scalar("SELECT f_plan FROM vr_ooak");
    // No row, or a Null f_plan: counted as non-plan, as a kind not stated.
    rules_db_plan_ = f_plan.IsNullOrEmpty() ? std::string("N") : basic::UCase(basic::CStr(f_plan));
    rules_kind_stated_ = !f_plan.IsNullOrEmpty() && !basic::Trim(basic::CStr(f_plan)).empty();
  } catch (const Error&) {
    // Kept as it was read last.
  }
}

bool ValidationRun::IsWrongDB(bool plan_notice, const std::string& key) {
  if (!rules_cn_) return true;
  ReadRulesKind();
  bool wrong = plan_notice ? rules_db_plan_ != "P" : rules_db_plan_ == "P";
  // A database that states no kind is known only by the setting that named
  // it: the notices of another setting get theirs.
  if (!rules_kind_stated_ && key != rules_db_key_) wrong = true;
  if (wrong) {
    rules_cn_.reset();
    rules_db_.reset();
  }
  return wrong;
}

void ValidationRun::ChooseValDb(const RunOptions& options, bool plan_notice) {
  const char* key = RulesSetting(options, plan_notice);
  const bool any_kind = std::string_view(key) == "VALDBV5TEST";
  rules_db_key_ = key;
  const IniFile settings = IniFile::Settings();
  rules_db_file_ = settings.GetString("GLOBAL", key, "");
  problem_ = SettingsFileCheck::Problem(settings);
  if (!problem_.empty()) {
    // A settings file that is missing, or no settings file, names nothing:
    // that is what is at fault, not an entry.
  } else if (rules_db_file_.empty()) {
    problem_ = SettingsFileCheck::NoEntry(settings, "rules database", key);
  } else if (std::string problem = RunNeeds::FileProblem(rules_db_file_, "rules database"); !problem.empty()) {
    problem_ = SettingsFileCheck::NamedBy(problem, key, settings);
  } else if (!OpenRulesDatabase(rules_db_file_)) {
    problem_ = fmt::format("The rules database {} ([GLOBAL] {}) cannot be opened.", ShownText::Escaped(rules_db_file_),
                           key);
  }
  if (!problem_.empty()) {
    std::string message = std::string(" Requested Val database doesn't exist: ").append(rules_db_file_);
    if (rules_db_file_.empty()) message.append("(no [GLOBAL] ").append(key).append(" in the settings file)");
    Tell(WithWhy(message, problem_));
    return;
  }
  // The setting's own kind of rules database, where its vr_ooak states one:
  // the other kind's rules lack this kind's fields, and the run would stop
  // half way after clearing the notice's earlier report. An empty vr_ooak,
  // or a Null or blank f_plan, states none: such a database is taken as
  // the setting names it.
  if (!any_kind && rules_kind_stated_ && (rules_db_plan_ == "P") != plan_notice) {
    problem_ = fmt::format(
        "The rules database {} (named by [GLOBAL] {} of {}) is {}one of plan notices (its vr_ooak.f_plan is {}P), "
        "and the notice is {}a plan notice: name the rules database of {} there.",
        ShownText::Escaped(rules_db_file_), key, ShownText::Escaped(settings.Path()), plan_notice ? "not " : "",
        plan_notice ? "not " : "", plan_notice ? "" : "not ", plan_notice ? "plan notices" : "the other notices");
    rules_cn_.reset();
    rules_db_.reset();
    Tell(problem_);
  }
}

std::string ValidationRun::HalvexProblem(const std::string& file) {
  if (std::string problem = RunNeeds::FileProblem(file, "diagram database (halvexdbname)"); !problem.empty()) {
    return problem;
  }
  const IniFile settings = IniFile::Settings();
  if (settings.GetString("HALVEX", "WorkDir", "").empty()) {
    return "A diagram database is given (halvexdbname), but the diagram library has no work folder: [HALVEX] "
           "WorkDir of " + ShownText::Escaped(settings.Path()) + " is missing or empty.";
  }
  return {};
}

std::shared_ptr<Connection> ValidationRun::NoticePeer() {
  // A peer the structure checks let go (they drop its link to the notice
  // connection: a statement ended or changed its session) is not taken up
  // again.
  const NoticeContext& ctx = CurNtc();
  if (notice_peer_ && ctx.NtcDbReadCn == notice_peer_ && ctx.NtcDbReadOf.expired()) notice_peer_.reset();
  if (notice_peer_ && notice_peer_of_.lock() == notice_cn_) {
    const bool on_server = dynamic_cast<const OdbcConnection*>(notice_peer_.get()) != nullptr;
    if (peer_answered_ || !on_server) return notice_peer_;
    // The server may have ended the session while it lay idle between runs.
    try {
      notice_peer_->Scalar("SELECT 1");
      peer_answered_ = true;
      return notice_peer_;
    } catch (const Error&) {
      // A new one below.
    }
  }
  notice_peer_.reset();
  std::shared_ptr<Connection> peer = notice_cn_->OpenReadOnlyPeer();
  // Kept for the next run only when it keeps nothing of the schema past a
  // transaction or can tell the schema's changes.
  if (dynamic_cast<SqliteConnection*>(peer.get()) != nullptr || dynamic_cast<OdbcConnection*>(peer.get()) != nullptr) {
    notice_peer_ = peer;
    notice_peer_of_ = notice_cn_;
  }
  peer_answered_ = true;
  return peer;
}

RunResult ValidationRun::Refuse(const std::string& message, std::string_view why) {
  return Refuse(message, message, RefusedStatus(why));
}

RunResult ValidationRun::Refuse(const std::string& window_text, const std::string& reason, std::string status) {
  Tell(window_text);
  status_ = std::move(status);
  RunResult r;
  r.end = RunEnd::NotStarted;
  r.reason = reason;
  return r;
}

bool ValidationRun::Refused(const std::string& window_text, const std::string& problem) {
  Tell(window_text);
  problem_ = problem;
  return false;
}

RunResult ValidationRun::HandleRunError(int32_t number, const std::string& text, int32_t ntc_id) {
  RunResult r;
  r.end = RunEnd::Abnormal;
  r.ntc_id = ntc_id;
  r.reason = fmt::format("Error no:{}; {}", number, text);
  if (number > 0) ShowMessage(r.reason, "Run-Time or Critical Error");
  status_ = AbnormalEnd::kKeptStatus;
  return r;
}

void ValidationRun::EndFailedTransaction() {
  if (transaction_) {
    const std::string problem = transaction_->Rollback();
    if (!problem.empty()) log_("rolling the run back: " + problem);
  }
  transaction_.reset();
  run_param_.reset();
}

RunResult ValidationRun::RollBackRun(int32_t number, const std::string& text, std::string why, int32_t ntc_id,
                                     std::vector<std::string> skipped) {
  EndFailedTransaction();
  // A damaged file fails every statement that meets the damage, the writes
  // of the findings that would record it among them: the read that met it
  // first is what failed.
  if (const auto fault = DatabaseFaults::Since(fault_mark_); fault && notice_cn_) {
    if (std::string failed = DamagedTables::ReadFailedAt(*notice_cn_, *fault); !failed.empty()) {
      why = failed.append(": ").append(fault->description);
    }
  }
  std::string told = text;
  if (!why.empty()) {
    // "<what failed>: <the engine's text>": the engine's text once, where
    // the step's own message already holds it.
    const size_t colon = why.find(": ");
    const auto fault = DatabaseFaults::Since(fault_mark_);
    const auto holds_both = [&](const std::string& part) {
      return !part.empty() && told.find(part) != std::string::npos && why.find(part) != std::string::npos;
    };
    if (colon != std::string::npos && (holds_both(why.substr(colon + 2)) || (fault && holds_both(fault->description)))) {
      told += " (" + why.substr(0, colon) + ")";
    } else if (told.find(why) == std::string::npos) {
      told += " (" + why + ")";
    }
  }
  told = RunTransaction::Explained(told);
  RunResult r = HandleRunError(number, told + ". Nothing of the run was kept: the earlier report is unchanged",
                               ntc_id);
  status_ = AbnormalEnd::kRolledBackStatus;
  r.skipped = std::move(skipped);
  return r;
}

RunResult ValidationRun::CommitUnanswered(int32_t number, const std::string& text, int32_t ntc_id,
                                          std::vector<std::string> skipped) {
  // The transaction is over either way; nothing is left to roll back.
  transaction_.reset();
  run_param_.reset();
  RunResult r = HandleRunError(number, text + ". " + AbnormalEnd::kOutcomeUnknown, ntc_id);
  status_ = AbnormalEnd::kOutcomeUnknownStatus;
  r.skipped = std::move(skipped);
  return r;
}

void ValidationRun::Committed() {
  // First: letting the run go frees statements, which may wait on a server.
  if (on_committed_) on_committed_();
  transaction_.reset();
  run_param_.reset();
}

RunResult ValidationRun::EndOnOwnFailure(int32_t number, const std::string& failure, int32_t ntc_id,
                                         std::vector<std::string> skipped) {
  const NoticeContext& ctx = CurNtc();
  // A field without its rule: the rules database is at fault, not the
  // notice's value, whatever the validator's own text says.
  const std::string missing_rule = AbnormalEnd::MissingRule(ctx);
  const std::string text =
      missing_rule.empty() ? failure
                           : fmt::format("The rules database {} has no rule for {}: the run cannot validate that "
                                         "field. Add the rule to the rules database and validate again",
                                         ShownText::Escaped(rules_db_file_), missing_rule);
  if (!transaction_) return RollBackRun(number, text, "", ntc_id, std::move(skipped));
  SendHeldFindings(*notice_cn_);
  if (std::string why = AbnormalEnd::WhyNotKept(ctx, fault_mark_, *transaction_); !why.empty()) {
    return RollBackRun(number, text, why, ntc_id, std::move(skipped));
  }
  try {
    transaction_->Commit();
  } catch (const Error& e) {
    if (RunTransaction::OutcomeUnknown(e)) {
      return CommitUnanswered(number, text + " (its findings could not be committed: " + RunTransaction::Why(e) + ")",
                              ntc_id, std::move(skipped));
    }
    return RollBackRun(number, text, "its findings could not be committed: " + RunTransaction::Why(e), ntc_id,
                       std::move(skipped));
  }
  Committed();
  RunResult r = HandleRunError(number, text, ntc_id);
  r.report_kept = true;
  if (missing_rule.empty()) {
    r.stopped_at = AbnormalEnd::StoppedAt(AbnormalEnd::StopOf(ctx));
  } else {
    r.stopped_at = AbnormalEnd::StoppedAtMissingRule(ctx, rules_db_file_);
    status_ = "Abnormal termination - the rules database has no rule for " + missing_rule + "; check validation report";
  }
  r.skipped = std::move(skipped);
  return r;
}

RunResult ValidationRun::Run(const RunOptions& options, const std::string& ntc_id_text) {
  if (!db_opened_) {
    return Refuse("Database was not selected or opened", "No notice database is open.",
                  RefusedStatus("no notice database is open"));
  }
  if (EqualsIgnoreCase(options.db_type, "Ingres") && options.dsn.empty()) {
    return Refuse("No data source chosen: choose or type the name of the server's data source first",
                  "No data source given: dsn= is empty.", RefusedStatus("no data source chosen"));
  }
  std::string id_problem;
  const int32_t ntc_id = ParseNoticeId(ntc_id_text, id_problem);
  if (!id_problem.empty()) {
    return Refuse(id_problem, "The notice id must be 1 to 9 digits, not 0: '" + ShownText::Escaped(ntc_id_text) + "'.",
                  RefusedStatus("no valid notice id"));
  }
  peer_answered_ = false;

  const bool server_db = EqualsIgnoreCase(options.db_type, "Ingres");
  const NoticeQueries queries(notice_cn_);
  bool exists = false;
  try {
    exists = queries.ValidateNtcID(ntc_id);
  } catch (const Error& e) {
    // A lock held past the wait says nothing of the notice: the database is
    // busy, and the id stays the user's choice.
    if (RunTransaction::IsBusy(e)) {
      if (server_db) {
        return Refuse(RunTransaction::BusyDataSource(options.dsn),
                      RunTransaction::BusyDataSource(ShownText::Escaped(options.dsn)),
                      RefusedStatus("the notice data source is busy"));
      }
      return Refuse(RunTransaction::BusyFile(db_name_, "validate again"),
                    RunTransaction::BusyFile(ShownText::Escaped(db_name_), "validate again"),
                    RefusedStatus("the notice database is busy"));
    }
    // A read that failed says nothing of whether the notice is there: the
    // database is at fault, not the id.
    const std::string why = fmt::format("Error no:{}; {} ({})", e.Number(), e.DescriptionWithEngineText(),
                                        DamagedTables::ReadFailed({"notice"}));
    return Refuse(fmt::format("Notice {} could not be looked up in {}: {}", ntc_id, db_name_, why),
                  fmt::format("Notice {} could not be looked up in the notice {} {}: {}.", ntc_id,
                              server_db ? "data source" : "database",
                              ShownText::Escaped(server_db ? options.dsn : db_name_), ShownText::Escaped(why)),
                  RefusedStatus(server_db ? "the notice data source could not be read"
                                          : "the notice database could not be read"));
  }
  if (!exists) {
    return Refuse("Notice " + std::to_string(ntc_id) + " was not found in " + db_name_,
                  fmt::format("Notice {} was not found in the notice {} {}.", ntc_id,
                              server_db ? "data source" : "database",
                              ShownText::Escaped(server_db ? options.dsn : db_name_)),
                  "Please enter or select a valid notice ID before continuing!");
  }

  ntc_id_text_ = fmt::format("{:09}", ntc_id);
  NoticeData notice;
  try {
    queries.GetNtcData(ntc_id, notice);
  } catch (const Error& e) {
    log_("notice data: " + e.DescriptionWithEngineText());
  }
  if (!rules_cn_ || IsWrongDB(notice.plan_notice, RulesSetting(options, notice.plan_notice))) {
    ChooseValDb(options, notice.plan_notice);
  }
  if (!rules_cn_) {
    // Without rules the run would clear the notice's report and stop; refuse
    // before anything is written. ChooseValDb has told the window.
    status_ = RefusedStatus("the rules database cannot be used");
    RunResult r;
    r.reason = problem_;
    return r;
  }
  // A table missing anywhere, or a notice database that cannot be written,
  // would end the run half way: refuse before anything is touched.
  if (!ref_cn_) {
    return Refuse(kNoReference, "The reference database is not open.",
                  RefusedStatus("the reference database is not open"));
  }
  // The diagram database is opened by the validation context, after the
  // earlier report is cleared: a file it cannot open is refused now.
  if (!basic::Trim(options.halvex_db_file).empty()) {
    if (std::string problem = HalvexProblem(options.halvex_db_file); !problem.empty()) {
      return Refuse(problem, "the diagram database cannot be used");
    }
  }
  std::string missing;
  std::string_view why;
  {
    ReadPhase reads({notice_cn_, rules_cn_, ref_cn_});
    const RunNeeds::Scope scope{.ntc_type = notice.ntc_type,
                                .prov = notice.prov,
                                .plan_notice = notice.plan_notice,
                                .straps = options.strap_opt == "Y"};
    missing = RunNeeds::Missing(*notice_cn_, db_name_, *rules_cn_, rules_db_file_, *ref_cn_, scope,
                                [this] { return NoticePeer(); });
    why = "a database lacks what the run needs";
    // A statement that the run would refuse when it reaches it would end
    // the run half way, its earlier report replaced: refused now instead,
    // judged on the peer the run will send it on (on a server the one the
    // reader's check has just opened).
    if (missing.empty()) {
      missing = StructureStatementCheck::Refusal(rules_cn_, rules_db_file_, scope, [this] { return NoticePeer(); });
      why = "the rules database holds a statement that the run would refuse";
    }
  }
  if (!missing.empty()) return Refuse(missing, why);

  server_ = options.db_type == "Ingres";
  if (server_) {
    // The history numbers every row from the notice itself, so no id is kept for it.
    if (notice.act_code == "M") ntc_id_text_ = std::to_string(ntc_id);
  } else if (options.fix_things) {
    const IniFile settings = IniFile::Settings();
    const std::string setting = "[KadrixFIXV6] EXEName of " + ShownText::Escaped(settings.Path());
    const std::string exe = FixToolLauncher::GetPrintExeName(settings, FixToolLauncher::kSection);
    // Told on every run that asks for the tool, before the run goes on: how
    // to set the tool up, or to leave it out in a way open to this user (the
    // window hides its Skip from all but the bureau's role).
    const std::string skip = options.fix_tool_skip_shown
                                 ? "skip the tool (FixThings: Skip, or kadrixfix=0 on a batch line)"
                                 : "validate on a batch line with kadrixfix=0 (only the bureau's role may skip the "
                                   "tool in the window)";
    const std::string remedy = "set EXEName to the tool's absolute path, or " + skip +
                               " to end this message. This run goes on without the tool.";
    if (exe.empty()) {
      WarnOfFixTool(std::string("warning: ") + FixToolLauncher::kNotInstalled +
                    " The station-database fix tool is named by " + setting + ", which is empty: " + remedy);
    } else {
      status_ = "Running KadrixFixDB application...";
      const auto status = FixToolLauncher::RunFixThings(settings, dsn_name_, db_name_, ntc_id);
      const std::string tool =
          "warning: the station-database fix tool " + ShownText::Escaped(exe) + " (" + setting + ")";
      if (!status) {
        WarnOfFixTool(tool + " could not be started: " + remedy);
      } else if (const std::string ended = FixToolLauncher::HowItEnded(*status); ended != "exit code 0") {
        WarnOfFixTool(tool + " ended with " + ended +
                      ", which reports a failure. This run goes on with the notice database as the tool left it.");
      } else {
        log_("KadrixFixDB ended with " + ended);
      }
      status_.clear();
    }
  }

  std::string val_mode = options.api_skip ? "S" : "B";
  const std::string language = "E";
  const bool qx_adm = options.qx_user == "Y";
  const bool straps_val = options.strap_opt == "Y";
  const bool freq_overlap_val = options.frq_ovl_opt == "Y";

  // One transaction for the whole run, files and servers alike: what the
  // run writes is seen only once it has all been written.
  fault_mark_ = DatabaseFaults::Mark();
  CurNtc().ReportStarted = false;
  transaction_ = std::make_unique<RunTransaction>(notice_cn_);
  if (const std::string refused = transaction_->Begin(ntc_id, db_name_); !refused.empty()) {
    transaction_.reset();
    return Refuse(refused, server_ ? "the run could not begin on the notice data source"
                                   : "the run could not begin on the notice database");
  }

  status_ = "Notice " + ntc_id_text_ + " is being validated";
  log_(status_);

  run_param_ = std::make_unique<cTamblinParam>();
  try {
    run_param_->DB(notice_db_);
  } catch (const Error& e) {
    log_("database context: " + e.Description());
  }

  {
    cValInit init;
    if (notice.plan_notice) init.val_type(Value("P"));
    init.HalvexDBName(Value(options.halvex_db_file));
    try {
      // Loading the stores reads the rules and reference databases only.
      ReadPhase reads({rules_cn_, ref_cn_});
      init.Init(notice_cn_, rules_cn_, ref_cn_, qx_adm, val_mode, straps_val, freq_overlap_val, language, ntc_id,
                options.oper_id);
    } catch (const Error& e) {
      // Error 0 is the old engine's "no error": it still ends this run, since
      // the validation context may not have started.
      return EndOnOwnFailure(e.Number() > 0 ? e.Number() : err::kInvalidCall,
                             "Problems initializing Validation (cValInit): " + Described(e), ntc_id, {});
    } catch (const std::exception& e) {
      return EndOnOwnFailure(err::kInvalidCall,
                             std::string("Problems initializing Validation (cValInit): ") + e.what(), ntc_id, {});
    }
  }

  // No commit between validators: the run commits once, at its end.
  ValidatorSequence sequence(entries_, queries, [] {}, log_);
  ValidatorSequence::Options seq_options;
  seq_options.plan_notice = notice.plan_notice;
  seq_options.strap_opt = options.strap_opt;
  seq_options.partial_merge = options.partial_merge;
  ValidatorSequence::Outcome outcome;
  {
    // The validators only read the rules, the reference lists and the
    // notice's read-only peer: one read transaction on each for the whole
    // sequence, ended before the run's commit.
    NoticeContext& ctx = CurNtc();
    bool kept_peer = false;
    if (ctx.NtcDbCn && ctx.NtcDbCn == notice_cn_ && (!ctx.NtcDbReadCn || ctx.NtcDbReadOf.lock() != ctx.NtcDbCn)) {
      // The peer the structure checks would open on first use, opened now
      // (on a file so that its reads share the phase's transaction too);
      // the last run's when it was opened for this notice connection.
      const std::shared_ptr<Connection> last = notice_peer_of_.lock() == notice_cn_ ? notice_peer_ : nullptr;
      try {
        ctx.NtcDbReadCn = NoticePeer();
        ctx.NtcDbReadOf = ctx.NtcDbCn;
      } catch (const Error&) {
        ctx.NtcDbReadCn.reset();  // the checks open it themselves and report what fails
      }
      kept_peer = last && ctx.NtcDbReadCn == last && last->Kind() == Backend::Sqlite;
    }
    ReadPhase reads({ctx.ValDbCn, ctx.RefDbCn, ctx.NtcDbReadCn});
    if (kept_peer) {
      // Since the last run this run's commits or another program (the fix
      // tool among them) may have changed the file's tables: what the peer
      // kept of them goes then. Checked inside the phase's transaction, so
      // nothing can change them while the validators read.
      try {
        static_cast<SqliteConnection&>(*ctx.NtcDbReadCn).FollowSchemaChanges();
      } catch (const Error&) {
        notice_peer_.reset();  // the next run opens a new one
        ctx.NtcDbReadCn.reset();
      }
    }
    const GroupReadsKept group_reads(ctx.NtcDbCn);
    outcome = sequence.Run(ntc_id, notice, seq_options);
  }
  if (outcome.failed) {
    if (!outcome.end_steps) {
      RunResult r = EndOnOwnFailure(outcome.err_nbr, outcome.err_text, ntc_id, outcome.skipped);
      if (r.stopped_at.empty() && !outcome.failed_call.empty()) r.stopped_at = "in " + outcome.failed_call;
      return r;
    }
    HandleRunError(outcome.err_nbr, outcome.err_text, ntc_id);
  }
  return EndSteps(options, notice, ntc_id, outcome.skipped);
}

RunResult ValidationRun::EndSteps(const RunOptions& options, const NoticeData& notice, int32_t ntc_id,
                                  std::vector<std::string> skipped) {
  // A finding that could not be stored makes the report incomplete, whoever
  // ignored the recorder's answer.
  const auto lost = [&] { return CurNtc().LostFinding; };
  SendHeldFindings(*notice_cn_);
  if (!lost().empty()) {
    return RollBackRun(cValInit::kErrBase, "A finding could not be stored: " + lost(), "", ntc_id, skipped);
  }

  {
    cValInit end;
    try {
      end.Termin(ntc_id);
      if (server_ && notice.st_cur == "07") end.UpdateStatus(ntc_id);
    } catch (const Error& e) {
      return RollBackRun(e.Number() > 0 ? e.Number() : cValInit::kErrBase, "End of the run: " + Described(e), "",
                         ntc_id, skipped);
    }
  }

  const NoticeQueries queries(notice_cn_);
  HistoryFacts facts;
  facts.db_type = options.db_type;
  facts.cur_st = notice.st_cur;
  facts.oper_id = options.oper_id;
  facts.version_lit = options.version_lit;
  facts.rule_lib_date = options.rule_lib_date;
  bool clean = false;
  try {
    HistoryWriter::WriteHistory(queries, facts, ntc_id);
    clean = queries.CountReportRows(ntc_id);
  } catch (const Error& e) {
    return RollBackRun(e.Number() > 0 ? e.Number() : cValInit::kErrBase, "History: " + Described(e), "", ntc_id,
                       skipped);
  }
  SendHeldFindings(*notice_cn_);
  if (!lost().empty()) {
    return RollBackRun(cValInit::kErrBase, "A finding could not be stored: " + lost(), "", ntc_id, skipped);
  }

  try {
    transaction_->Commit();
  } catch (const Error& e) {
    const int32_t number = e.Number() > 0 ? e.Number() : cValInit::kErrBase;
    const std::string text = "The run's report could not be committed: " + RunTransaction::Why(e);
    if (RunTransaction::OutcomeUnknown(e)) return CommitUnanswered(number, text, ntc_id, std::move(skipped));
    return RollBackRun(number, text, "", ntc_id, skipped);
  }
  Committed();

  status_ = clean ? "Validation completed without errors."
                  : "Validation completed with findings: press Report to see them";
  RunResult r;
  r.end = RunEnd::Completed;
  r.ntc_id = ntc_id;
  r.skipped = std::move(skipped);
  return r;
}

}  // namespace nimbrel
