#include "OdbcConnection.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "BasicRuntime.h"
#include "DatabaseFaults.h"
#include "FileOrderBy.h"
#include "OdbcApi.h"
#include "OdbcGroupRead.h"
#include "OdbcStatement.h"
#include "SqlText.h"
#include "StatementsRun.h"

namespace nimbrel {

namespace {

const std::string kOpen = "OdbcConnection:Open";
const std::string kBegin = "OdbcConnection:BeginTrans";
const std::string kCommit = "OdbcConnection:CommitTrans";
const std::string kRollback = "OdbcConnection:Rollback";
const std::string kCatalog = "OdbcConnection:Catalog";

// Characters that would end or escape a connection-string value.
bool Unsafe(std::string_view value, std::string_view also) {
  return value.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos ||
         value.find_first_of(also) != std::string_view::npos;
}

bool HoldsIgnoringCase(std::string_view text, std::string_view part) {
  return !part.empty() && odbc::Lower(text).find(odbc::Lower(part)) != std::string::npos;
}

// What a driver's text of a failed connection says, in words of our own
// (the text itself may not be shown; drivers give most failures one
// SQLSTATE).
struct LoginHint {
  std::string_view phrase;  // lower case
  const char* says;
};
constexpr LoginHint kLoginHints[] = {
    {"password authentication failed", "the password was refused"},
    {"does not exist", "the user or the database is not known to the server"},
    {"no pg_hba.conf entry", "the server takes no login of this user from here"},
    {"connection refused", "the server could not be reached"},
    {"could not connect", "the server could not be reached"},
    {"timeout", "the server did not answer in time"},
    {"timed out", "the server did not answer in time"},
    {"data source name not found", "the data source is not defined"},
};

// The diagnostics of a failed connection as they may be shown: a driver's
// text that holds the password, or a connection string, is withheld (a
// password masked where it occurs would still show its pattern, and a short
// one occurs everywhere); a text naming the data source and the user, and
// what the driver's text said in words of our own, stands in its place.
// The user is named unless it is the password itself.
std::vector<EngineError> ShownLoginFailure(std::vector<EngineError> errors, const std::string& dsn,
                                           const std::string& user, const std::string& password) {
  for (EngineError& e : errors) {
    if (!HoldsIgnoringCase(e.description, password) && !HoldsIgnoringCase(e.description, "PWD=") &&
        !HoldsIgnoringCase(e.description, "PWD =")) {
      continue;
    }
    const std::string who = user.empty() ? "the login its definition names"
                            : odbc::Lower(user) == odbc::Lower(password) ? "a user not named here"
                                                                         : "user '" + user + "'";
    std::string said;
    for (const LoginHint& hint : kLoginHints) {
      if (HoldsIgnoringCase(e.description, hint.phrase)) {
        said = std::string(": ") + hint.says;
        break;
      }
    }
    e.description = fmt::format(
        "The connection to the data source '{}' as {} failed{} (SQLSTATE {}); the driver's own text is withheld, "
        "as it may quote the login.",
        dsn, who, said, e.sqlstate);
  }
  return errors;
}

// Held writes stay held while it lives (the guard's statements, a wide read).
class HeldAside {
 public:
  explicit HeldAside(bool& flag) noexcept : flag_(flag), before_(flag) { flag_ = true; }
  ~HeldAside() { flag_ = before_; }
  HeldAside(const HeldAside&) = delete;
  HeldAside& operator=(const HeldAside&) = delete;

 private:
  bool& flag_;
  bool before_;
};

std::string InfoText(SQLHDBC dbc, SQLUSMALLINT what) {
  std::vector<SQLWCHAR> buffer(256);
  SQLSMALLINT bytes = 0;
  const SQLRETURN rc = SQLGetInfoW(dbc, what, buffer.data(),
                                   static_cast<SQLSMALLINT>(buffer.size() * sizeof(SQLWCHAR)), &bytes);
  if (!SQL_SUCCEEDED(rc)) return {};
  const size_t units = std::min<size_t>(static_cast<size_t>(std::max<SQLSMALLINT>(bytes, 0)) / sizeof(SQLWCHAR),
                                        buffer.size() - 1);
  return odbc::Narrow(buffer.data(), units);
}

// The rows of a catalog call, as the texts of the wanted columns (1-based).
template <typename Call>
std::vector<std::vector<std::string>> CatalogRows(SQLHDBC dbc, OdbcWatchdog& watchdog, Call call,
                                                  std::initializer_list<SQLUSMALLINT> columns) {
  const OdbcWatchdog::Call watched(watchdog, "catalog");
  odbc::StatementHandle stmt = odbc::NewStatement(dbc, watchdog, kCatalog);
  StatementsRun::Note(Backend::Odbc, StatementsRun::Kind::Catalog);
  odbc::Check(call(stmt.get()), SQL_HANDLE_STMT, stmt.get(), kCatalog);
  std::vector<std::vector<std::string>> rows;
  std::vector<SQLWCHAR> buffer;
  for (;;) {
    const SQLRETURN rc = SQLFetch(stmt.get());
    if (rc == SQL_NO_DATA) break;
    odbc::Check(rc, SQL_HANDLE_STMT, stmt.get(), kCatalog);
    std::vector<std::string>& row = rows.emplace_back();
    for (SQLUSMALLINT c : columns) {
      odbc::ReadText(stmt.get(), c, buffer, row.emplace_back(), kCatalog);
    }
  }
  return rows;
}

}  // namespace

void OdbcConnection::Disconnector::operator()(void* dbc) const noexcept {
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
}

OdbcConnection::OdbcConnection(Key, std::string dsn, bool read_only)
    : Connection(std::move(dsn)), watchdog_(name_), read_only_(read_only) {
  dialect_.server = true;
}

OdbcConnection::~OdbcConnection() {
  if (in_transaction_ && dbc_) {
    // SQLDisconnect refuses while a transaction is open.
    const OdbcWatchdog::Call watched(watchdog_, "rollback");
    SQLEndTran(SQL_HANDLE_DBC, dbc_.get(), SQL_ROLLBACK);
  }
  // The driver says goodbye to the server on the way out.
  const OdbcWatchdog::Call watched(watchdog_, "disconnect");
  dbc_.reset();
}

std::shared_ptr<OdbcConnection> OdbcConnection::Open(const std::string& dsn, const std::string& user,
                                                     const std::string& password, bool read_only) {
  // The driver takes the user name as written but a password in braces, in
  // which ';' and '=' are plain text; nothing may close the braces early.
  if (dsn.empty() || Unsafe(dsn, ";={}")) {
    throw Error(err::kInvalidCall, kOpen, "The data source name is empty or holds one of ; = { } or a line break.");
  }
  if (Unsafe(user, ";={}")) {
    throw Error(err::kInvalidCall, kOpen, "The user name holds one of ; = { } or a line break.");
  }
  if (Unsafe(password, "}")) {
    throw Error(err::kInvalidCall, kOpen, "The password holds a } or a line break.");
  }
  std::string connection_string = "DSN=" + dsn + ";";
  if (!user.empty()) connection_string += "UID=" + user + ";";
  if (!password.empty()) connection_string += "PWD={" + password + "};";
  // PostgreSQL's driver would otherwise set a savepoint of its own before
  // every statement in a transaction and release it after: two more
  // statements on the server for each of ours, most of what a run on a
  // server sent. A failed statement then ends the transaction's use instead
  // (see the header); callers that must go on past one set a savepoint
  // themselves. Other drivers pass over a keyword they do not know.
  connection_string += "Protocol=7.4-0;";
  // A read-only session runs statements of others (the rules database's):
  // the driver sends one with values by the server's extended protocol,
  // whose parse takes one statement only, where a site's data source may
  // have it put the values into the text and send a script.
  if (read_only) connection_string += "UseServerSidePrepare=1;";

  auto cn = std::make_shared<OdbcConnection>(Key(), dsn, read_only);
  cn->user_ = user;
  cn->password_ = password;
  cn->Connect(connection_string);
  return cn;
}

std::shared_ptr<Connection> OdbcConnection::OpenReadOnlyPeer() const {
  const bool reader = !reader_user_.empty();
  auto peer = Open(name_, reader ? reader_user_ : user_, reader ? reader_password_ : password_, true);
  peer->RefuseLoginBeyondReading();
  peer->SetWaits(lock_wait_, statement_limit_);
  // Each of its reads runs in a transaction of its own (the structure
  // checks'), rolled back after it: no guard needed.
  peer->rules_peer_ = true;
  return peer;
}

void OdbcConnection::RefuseLoginBeyondReading() {
  if (dbms_name_ != "PostgreSQL") return;
  // The roles whose rights reach past the tables a login is given: a
  // superuser, and the built-in roles that read or write the server's files,
  // run its programs, signal any session or read and write every table.
  // Membership counts, as a member may take the role on (set_config('role')).
  OdbcStatement powers(*this,
                       "SELECT session_user, r.rolname, r.rolsuper FROM pg_catalog.pg_roles r "
                       "WHERE (r.rolsuper OR r.rolname IN ('pg_read_server_files', 'pg_write_server_files', "
                       "'pg_execute_server_program', 'pg_signal_backend', 'pg_read_all_data', 'pg_write_all_data')) "
                       "AND pg_catalog.pg_has_role(session_user, r.oid, 'MEMBER') "
                       "ORDER BY r.rolsuper DESC, r.rolname LIMIT 1");
  if (!powers.Step()) return;
  const std::string login = basic::ToText(powers.Get(0));
  const std::string role = basic::ToText(powers.Get(1));
  const bool super = basic::CBool(powers.Get(2));
  const std::string what = role == login ? (super ? "is a superuser" : "is " + role)
                                         : "may act as " + role + (super ? ", a superuser" : "");
  throw Error(err::kReadOnly, "OdbcConnection:OpenReadOnlyPeer",
              fmt::format("The statements of the rules database are not run on the data source '{}' under the "
                          "login '{}', which {} and so reaches past the notice tables (the server's files and "
                          "programs, other sessions): name in [ServerLogin] StructureReader a role that may only "
                          "read the notice tables (see the README).",
                          name_, login, what));
}

void OdbcConnection::SetReaderLogin(std::string user, std::string password) {
  reader_user_ = std::move(user);
  reader_password_ = std::move(password);
}

void OdbcConnection::Connect(const std::string& connection_string) {
  SQLHENV env = odbc::Environment();
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) odbc::Raise(SQL_HANDLE_ENV, env, kOpen);
  // Owned from here; the deleter's SQLDisconnect is harmless before connecting.
  dbc_.reset(dbc);

  SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(kLoginTimeout.count()), 0);
  // The connection and its setting up are watched against the login timeout;
  // later calls only once SetWaits gives a statement limit.
  watchdog_.SetLimit(kLoginTimeout + kOverdueGrace);
  const OdbcWatchdog::Call watched(watchdog_, "connect");
  std::vector<SQLWCHAR> in = odbc::Wide(connection_string);
  std::vector<SQLWCHAR> out(1024);
  SQLSMALLINT out_length = 0;
  const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, in.data(), SQL_NTS, out.data(),
                                         static_cast<SQLSMALLINT>(out.size()), &out_length,
                                         SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    watchdog_.SetLimit(std::chrono::milliseconds(0));
    std::vector<EngineError> errors =
        ShownLoginFailure(odbc::Diagnostics(SQL_HANDLE_DBC, dbc), name_, user_, password_);
    DatabaseFaults::NoteServer(errors);
    throw Error(err::kOdbcCallFailed, kOpen, Error::StandardText(err::kOdbcCallFailed), std::move(errors));
  }

  dbms_name_ = InfoText(dbc, SQL_DBMS_NAME);
  source_read_only_ = InfoText(dbc, SQL_DATA_SOURCE_READ_ONLY) == "Y";
  search_escape_ = InfoText(dbc, SQL_SEARCH_PATTERN_ESCAPE);
  const bool postgres = dbms_name_ == "PostgreSQL";
  if (postgres) row_id_column_ = "ctid";

  if (read_only_) {
    // A hint to drivers that honour it; PostgreSQL's driver does not, so the
    // session itself is made read-only there.
    SQLSetConnectAttr(dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    if (postgres) {
      OdbcStatement set_read_only(*this, "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
      set_read_only.Step();
      // Texts read as the statements of others are checked for: a
      // backslash is a sign of its own in '...' (E'...' takes escapes).
      OdbcStatement set_strings(*this, "SET standard_conforming_strings = on");
      set_strings.Step();
    }
  }
  watchdog_.SetLimit(std::chrono::milliseconds(0));
}

void OdbcConnection::SetWaits(std::chrono::milliseconds lock_wait, std::chrono::milliseconds statement_limit) {
  lock_wait_ = lock_wait;
  statement_limit_ = statement_limit;
  if (dbms_name_ != "PostgreSQL") return;
  // SET takes no parameters; the values are our own numbers.
  const auto set = [this](const char* name, std::chrono::milliseconds value) {
    if (value.count() <= 0) return;
    OdbcStatement statement(*this, std::string("SET ") + name + " = " + std::to_string(value.count()));
    statement.Step();
  };
  set("lock_timeout", lock_wait);
  set("statement_timeout", statement_limit);
  if (statement_limit.count() > 0) watchdog_.SetLimit(statement_limit + kOverdueGrace);
}

void OdbcConnection::SetStatementTimeout(std::chrono::milliseconds limit) {
  // SET takes no parameters; the value is our own number.
  OdbcStatement statement(*this,
                          limit.count() > 0 ? "SET statement_timeout = " + std::to_string(limit.count())
                                            : std::string("SET statement_timeout = 0"));
  statement.Step();
}

void OdbcConnection::RunWaitingForLock(const std::function<void()>& wait) {
  // Without a lock wait of its own the statement limit is the only one.
  if (lock_wait_.count() <= 0) return wait();
  const bool postgres = dbms_name_ == "PostgreSQL";
  const auto overdue_after = [](std::chrono::milliseconds limit) {
    return limit.count() > 0 ? limit + kOverdueGrace : std::chrono::milliseconds(0);
  };
  if (postgres && statement_limit_.count() > 0) SetStatementTimeout(std::chrono::milliseconds(0));
  watchdog_.SetLimit(overdue_after(std::max(lock_wait_, statement_limit_)), OdbcWatchdog::LimitKind::LockWait);
  const auto restore = [&] {
    watchdog_.SetLimit(overdue_after(statement_limit_));
    if (postgres && statement_limit_.count() > 0) SetStatementTimeout(statement_limit_);
  };
  try {
    wait();
  } catch (...) {
    try {
      restore();
    } catch (const Error&) {
      // The wait's own failure says more; a transaction it ended takes the
      // setting back with it.
    }
    throw;
  }
  restore();
}

template <typename Call>
auto OdbcConnection::Asked(Call call) -> decltype(call()) {
  try {
    return call();
  } catch (const Error& e) {
    StatementFailed(e);
    throw;
  }
}

void OdbcConnection::SchemaChanging() noexcept {
  ++schema_epoch_;
  primary_keys_.clear();
  table_columns_.clear();
}

std::unique_ptr<Statement> OdbcConnection::Prepare(std::string_view given) {
  // Every text orders its rows as a file orders them (FileOrderBy.h); the
  // wide read of a group's is made from the text as given, and ordered
  // when it runs.
  const std::string ordered = dbms_name_ == "PostgreSQL" ? FileOrderBy::AsOnFile(given) : std::string(given);
  const std::string_view sql = ordered;
  if (keep_group_reads_) {
    if (in_transaction_ && dbms_name_ == "PostgreSQL") {
      if (std::optional<NoticeWideRead> wide = NoticeWideRead::Of(given)) {
        return std::make_unique<OdbcGroupRead>(*this, sql, std::move(*wide));
      }
    }
    if (MayWriteKeptRows(sql)) group_rows_.Clear();
  }
  if (ChangesSchema(sql)) {
    SchemaChanging();
  }
  return std::make_unique<OdbcStatement>(*this, sql);
}

void OdbcConnection::BeginTrans() {
  if (in_transaction_) odbc::RaiseOwn(kBegin, "A transaction is already open on this connection.", "25000");
  TransactionChanging();
  ForgetGroupReads();
  SchemaChanging();
  failed_statement_.clear();
  SQLHDBC dbc = dbc_.get();
  const OdbcWatchdog::Call watched(watchdog_, "begin");
  const SQLRETURN rc = SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
  odbc::Check(rc, SQL_HANDLE_DBC, dbc, kBegin);
  in_transaction_ = true;
  guard_set_ = false;
  guard_clean_ = false;
  set_after_guard_.clear();
}

void OdbcConnection::CommitTrans() { EndTransaction(true, kCommit); }

void OdbcConnection::Rollback() { EndTransaction(false, kRollback); }

void OdbcConnection::SendHeldWrites() {
  HeldWrites* held = Held();
  if (held == nullptr || !held->Holding()) return;
  if (HoldsFailure()) return held->Drop();  // see the header
  held->Send();
}

void OdbcConnection::SendHeldBefore(std::string_view sql) {
  if (held_aside_) return;
  const HeldWrites* held = Held();
  if (held != nullptr && held->Holding() && held->Concerns(sql)) SendHeldWrites();
}

void OdbcConnection::EndTransaction(bool commit, const std::string& source) {
  if (!in_transaction_) odbc::RaiseOwn(source, "No transaction is open on this connection.", "25000");
  if (HeldWrites* held = Held(); held != nullptr && held->Holding()) {
    if (!commit) {
      held->Drop();
    } else {
      try {
        SendHeldWrites();
      } catch (const Error& e) {
        // A commit without them would keep a transaction that lacks them.
        try {
          EndTransaction(false, source);
        } catch (const Error&) {
          // The send's failure says more; the transaction is over either way.
        }
        std::vector<EngineError> failure = e.EngineErrors();
        failure.insert(failure.begin(),
                       EngineError{0,
                                   "The transaction was not committed: the writes held for it could not be stored (" +
                                       e.DescriptionWithEngineText() + "); nothing of it was kept.",
                                   "25P02"});
        throw Error(err::kOdbcCallFailed, source, Error::StandardText(err::kOdbcCallFailed), std::move(failure));
      }
    }
  }
  TransactionChanging();
  SchemaChanging();
  SQLHDBC dbc = dbc_.get();
  // The server takes the commit of a transaction a failed statement ended
  // as its rollback, and says nothing: the commit must not look kept.
  const bool ended_by_failure = commit && !failed_statement_.empty();
  const OdbcWatchdog::Call watched(watchdog_, commit ? "commit" : "rollback");
  StatementsRun::Note(Backend::Odbc, StatementsRun::Kind::TransactionEnd);
  const SQLRETURN end = SQLEndTran(SQL_HANDLE_DBC, dbc, commit && !ended_by_failure ? SQL_COMMIT : SQL_ROLLBACK);
  std::vector<EngineError> failure;
  if (!SQL_SUCCEEDED(end)) failure = odbc::Diagnostics(SQL_HANDLE_DBC, dbc);
  if (ended_by_failure) {
    failure.insert(failure.begin(),
                   EngineError{0,
                               "The transaction was not committed: a statement in it failed (" + failed_statement_ +
                                   "), which ended it on the server; nothing of it was kept.",
                               "25P02"});
  }
  failed_statement_.clear();
  ForgetGroupReads();
  // Whatever the outcome, the transaction is over (a server that refuses a
  // commit has rolled it back) and the connection returns to autocommit.
  in_transaction_ = false;
  guard_set_ = false;
  guard_clean_ = false;
  set_after_guard_.clear();
  const SQLRETURN rc = SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  if (!failure.empty()) {
    DatabaseFaults::NoteServer(failure);
    throw Error(err::kOdbcCallFailed, source, Error::StandardText(err::kOdbcCallFailed), std::move(failure));
  }
  odbc::Check(rc, SQL_HANDLE_DBC, dbc, source);
}

void OdbcConnection::SetGuard() {
  const HeldAside aside(held_aside_);
  const bool release = guard_set_ && set_after_guard_.empty() && !HoldsFailure();
  guard_set_ = false;
  guard_clean_ = false;
  set_after_guard_.clear();
  if (release) {
    static const std::string kReleaseAndSet =
        std::string("RELEASE SAVEPOINT ") + kGuardSavepoint + "; SAVEPOINT " + kGuardSavepoint;
    Execute(kReleaseAndSet);
  } else {
    // One set after it stays inside it: the last guard is left to the
    // transaction's end, or to the release of one set before it.
    Connection::Savepoint(kGuardSavepoint);
  }
  guard_set_ = true;
  guard_clean_ = true;
}

bool OdbcConnection::BackToGuard() noexcept {
  if (!guard_set_) return false;
  try {
    const HeldAside aside(held_aside_);
    RollbackToSavepoint(kGuardSavepoint);
  } catch (const Error&) {
    guard_set_ = false;
    guard_clean_ = false;
    return false;
  }
  // Still set, and nothing after it now.
  guard_clean_ = true;
  return true;
}

void OdbcConnection::NoteSavepoint(std::string_view name, bool set, bool released) {
  if (!guard_set_ || name == kGuardSavepoint) return;
  if (set) {
    set_after_guard_.emplace_back(name);
    return;
  }
  // The most recent savepoint of the name is the one meant.
  auto it = std::find(set_after_guard_.rbegin(), set_after_guard_.rend(), name);
  if (it == set_after_guard_.rend()) {
    // Set before the guard: releasing it or rolling back to it ends the guard too.
    guard_set_ = false;
    guard_clean_ = false;
    set_after_guard_.clear();
    return;
  }
  const auto kept = released ? std::next(it).base() : it.base();
  set_after_guard_.erase(kept, set_after_guard_.end());
}

void OdbcConnection::Savepoint(std::string_view name) {
  Connection::Savepoint(name);
  NoteSavepoint(name, /*set=*/true, /*released=*/false);
}

void OdbcConnection::ReleaseSavepoint(std::string_view name) {
  Connection::ReleaseSavepoint(name);
  NoteSavepoint(name, /*set=*/false, /*released=*/true);
}

void OdbcConnection::RollbackToSavepoint(std::string_view name) {
  NoteSavepoint(name, /*set=*/false, /*released=*/false);
  Connection::RollbackToSavepoint(name);
  // A statement that failed after the savepoint is undone with it; one
  // that failed before would have refused the savepoint itself.
  failed_statement_.clear();
}

void OdbcConnection::KeepGroupReads(bool on) noexcept {
  keep_group_reads_ = on;
  if (!on) ForgetGroupReads();
}

void OdbcConnection::ForgetGroupReads() noexcept {
  group_rows_.Clear();
  wide_refused_.clear();
}

bool OdbcConnection::MayWriteKeptRows(std::string_view sql) noexcept {
  if (BeginsWithWord(sql, "SELECT") || BeginsWithWord(sql, "SAVEPOINT") || BeginsWithWord(sql, "RELEASE")) {
    return false;
  }
  // A finding written while the run reads its notice.
  const size_t first = sql.find_first_not_of(" \t\r\n");
  return first == std::string_view::npos || odbc::Lower(sql.substr(first, 22)) != "insert into vr_rep_det";
}

bool OdbcConnection::KeptGroupRead(std::string_view sql, const NoticeWideRead& wide, std::span<const Value> params,
                                   KeptGroupRows::Group& out) {
  if (!keep_group_reads_ || !in_transaction_ || HoldsFailure()) return false;
  const std::optional<std::string> unit = wide.UnitKey(params);
  if (!unit) return false;
  KeptGroupRows::Read& kept = group_rows_.Of(sql, wide.OtherParams(params));
  if (kept.Find(*unit, out)) return true;
  if (kept.Unknown(*unit) || wide_refused_.count(std::string(sql)) > 0) return false;
  // A beam read is kept per notice: once read, a beam it lacks is none of the notice's.
  if (wide.Of() == NoticeWideRead::Unit::Beam && kept.Taken()) return false;

  const std::vector<Value> wide_params = wide.WideParams(params);
  // A wide read that fails must not end the run's transaction, which the
  // group's own read would not have ended: it runs past the guard, as any
  // read does. Writes held back (findings) stay held across it: they were
  // made before the guard and belong before it whenever they are sent,
  // nothing after it writes, and after a failed read they must not go into
  // the transaction before the rollback has mended it. A failure it
  // recovers from (the groups are read one by one instead) is no fault of
  // the database.
  bool taken = false;
  const HeldAside aside(held_aside_);
  const DatabaseFaults::Noted faults = DatabaseFaults::Current();
  try {
    OdbcStatement read(*this, FileOrderBy::AsOnFile(wide.Sql()));
    read.Bind(wide_params);
    taken = kept.Take(read, wide.KeyColumns());
  } catch (const Error&) {
    // Read group by group from here on; the rollback forgets what was kept.
    wide_refused_.insert(std::string(sql));
    // A failure past the statement's first step has not been taken back yet.
    if (HoldsFailure()) BackToGuard();
    if (!HoldsFailure()) DatabaseFaults::Withdraw(faults);
    return false;
  }
  if (!taken) {
    wide_refused_.insert(std::string(sql));
    return false;
  }
  if (kept.Find(*unit, out)) return true;
  kept.NoteUnknown(*unit);
  return false;
}

void OdbcConnection::BeforeRunning(std::string_view sql, bool guarded) {
  SendHeldBefore(sql);
  // A rollback to the guard would undo it (a lock, a setting, a savepoint).
  if (!guarded && !PlainRead(sql)) guard_clean_ = false;
}

bool OdbcConnection::PlainRead(std::string_view sql) noexcept {
  // A lock taken (FOR UPDATE, FOR SHARE) would be let go by a rollback.
  if (!BeginsWithWord(sql, "SELECT")) return false;
  for (size_t at = sql.find_first_of("Ff"); at != std::string_view::npos; at = sql.find_first_of("Ff", at + 1)) {
    if (BeginsWithWord(sql.substr(at), "FOR")) return false;
  }
  return true;
}

void OdbcConnection::RefuseAfterFailure() {
  std::vector<EngineError> refusal{EngineError{
      0, "The transaction takes no more statements: a statement in it failed (" + failed_statement_ + ").", "25P02"}};
  DatabaseFaults::NoteServer(refusal);
  throw Error(err::kOdbcCallFailed, "OdbcStatement:Execute", Error::StandardText(err::kOdbcCallFailed),
              std::move(refusal));
}

void OdbcConnection::StatementFailed(const Error& error) noexcept {
  if (!in_transaction_ || !failed_statement_.empty()) return;
  failed_statement_ = error.EngineErrors().empty() ? error.Description() : error.EngineErrors().front().description;
  if (failed_statement_.empty()) failed_statement_ = "a statement failed";
}

std::string OdbcConnection::TablePattern(std::string_view table) const {
  std::string pattern;
  for (char c : odbc::Lower(table)) {
    if ((c == '_' || c == '%') && !search_escape_.empty()) pattern += search_escape_;
    pattern += c;
  }
  return pattern;
}

bool OdbcConnection::TableExists(std::string_view table) {
  const std::string name = odbc::Lower(table);
  // A run asks about every table it checks: a table or view read at once
  // in this epoch exists; any other is asked of the driver.
  if (SchemaEpoch() != 0) {
    if (table_columns_.count(name) > 0) return true;
    if (ReadSchemaAtOnce() && table_columns_.count(name) > 0) return true;
  }
  const std::vector<std::string> names = TablesLike(TablePattern(table));
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> OdbcConnection::TablesLike(const std::string& pattern) {
  std::vector<SQLWCHAR> wide = odbc::Wide(pattern);
  std::vector<SQLWCHAR> types = odbc::Wide("TABLE,VIEW");
  const auto rows = Asked([&] { return CatalogRows(
      dbc_.get(), watchdog_,
      [&](SQLHSTMT stmt) {
        return SQLTablesW(stmt, nullptr, 0, nullptr, 0, wide.data(), SQL_NTS, types.data(), SQL_NTS);
      },
      {3}); });
  std::vector<std::string> names;
  names.reserve(rows.size());
  for (const auto& row : rows) names.push_back(odbc::Lower(row[0]));
  return names;
}

std::vector<std::string> OdbcConnection::AbsentTables(std::span<const std::string_view> tables) {
  // Inside a transaction the schema read at once answers each name.
  if (in_transaction_ || tables.size() < 2) return Connection::AbsentTables(tables);
  // Outside one, a single question for every table and view: the names of
  // a run's checks come to a few rows of a notice database's hundred or so.
  std::vector<std::string> names = TablesLike("%");
  const std::unordered_set<std::string> present(std::make_move_iterator(names.begin()),
                                                std::make_move_iterator(names.end()));
  std::vector<std::string> absent;
  for (std::string_view table : tables) {
    if (present.count(odbc::Lower(table)) == 0) absent.emplace_back(table);
  }
  return absent;
}

namespace {

// The names of a list written as ReadSchemaAtOnce writes it ("6:seq_no7:grp_id"),
// in lower case; lengths count characters (UTF-8 sequences). A list that
// does not read so gives no names.
std::vector<std::string> NamesOf(const std::string& list) {
  std::vector<std::string> names;
  size_t at = 0;
  while (at < list.size()) {
    const size_t colon = list.find(':', at);
    if (colon == std::string::npos || colon == at || colon - at > 9) return {};
    size_t chars = 0;
    for (size_t i = at; i < colon; ++i) {
      if (list[i] < '0' || list[i] > '9') return {};
      chars = chars * 10 + static_cast<size_t>(list[i] - '0');
    }
    size_t end = colon + 1;
    for (size_t n = 0; n < chars; ++n) {
      if (end >= list.size()) return {};
      ++end;
      while (end < list.size() && (static_cast<unsigned char>(list[end]) & 0xC0) == 0x80) ++end;
    }
    names.push_back(odbc::Lower(list.substr(colon + 1, end - colon - 1)));
    at = end;
  }
  return names;
}

}  // namespace

bool OdbcConnection::ReadSchemaAtOnce() {
  if (!in_transaction_ || dbms_name_ != "PostgreSQL" || schema_read_epoch_ == schema_epoch_) return false;
  schema_read_epoch_ = schema_epoch_;
  // One row per table of the search path's own schemas (the system's
  // catalogs are asked of the driver): its columns in order and its
  // primary key in key order, each name written as its length in
  // characters, ":" and the name, so that any name reads back whole
  // (NamesOf).
  static constexpr char kTables[] =
      "WITH t AS (SELECT c.oid, c.relname FROM pg_catalog.pg_class c WHERE c.relkind IN ('r', 'v', 'p')"
      " AND c.relnamespace IN (SELECT n.oid FROM pg_catalog.pg_namespace n"
      " WHERE n.nspname = ANY (pg_catalog.current_schemas(false))) AND pg_catalog.pg_table_is_visible(c.oid)),"
      " cols AS (SELECT a.attrelid, string_agg(length(a.attname) || ':' || a.attname, '' ORDER BY a.attnum) AS names"
      " FROM pg_catalog.pg_attribute a JOIN t ON t.oid = a.attrelid WHERE a.attnum > 0 AND NOT a.attisdropped"
      " GROUP BY a.attrelid),"
      " keys AS (SELECT i.indrelid, string_agg(length(a.attname) || ':' || a.attname, ''"
      " ORDER BY array_position(i.indkey::int2[], a.attnum)) AS names FROM pg_catalog.pg_index i"
      " JOIN t ON t.oid = i.indrelid JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid"
      " AND a.attnum = ANY(i.indkey) WHERE i.indisprimary GROUP BY i.indrelid)"
      " SELECT t.relname, cols.names, keys.names FROM t JOIN cols ON cols.attrelid = t.oid"
      " LEFT JOIN keys ON keys.indrelid = t.oid";
  OdbcStatement st(*this, kTables);
  while (st.Step()) {
    const std::string table = odbc::Lower(basic::ToText(st.Get(0)));
    std::vector<std::string> columns = NamesOf(basic::ToText(st.Get(1)));
    if (columns.empty()) continue;  // a table of no columns: asked of the driver
    primary_keys_.try_emplace(table, NamesOf(basic::ToText(st.Get(2))));
    table_columns_.try_emplace(table, std::move(columns));
  }
  return true;
}

std::vector<std::string> OdbcConnection::TableColumns(std::string_view table) {
  const std::string name = odbc::Lower(table);
  // Each record set with an ORDER BY checks its columns when it opens, once
  // per group: asked of the catalog once per table and epoch.
  const bool keep = SchemaEpoch() != 0;
  if (keep) {
    if (auto it = table_columns_.find(name); it != table_columns_.end()) return it->second;
    if (ReadSchemaAtOnce()) {
      if (auto it = table_columns_.find(name); it != table_columns_.end()) return it->second;
    }
  }
  std::vector<SQLWCHAR> pattern = odbc::Wide(TablePattern(table));
  // TABLE_SCHEM, TABLE_NAME, COLUMN_NAME, in ordinal order within a table.
  const auto rows = Asked([&] { return CatalogRows(
      dbc_.get(), watchdog_,
      [&](SQLHSTMT stmt) { return SQLColumnsW(stmt, nullptr, 0, nullptr, 0, pattern.data(), SQL_NTS, nullptr, 0); },
      {2, 3, 4}); });
  std::vector<std::string> columns;
  const std::string* schema = nullptr;  // the first schema that has the table
  for (const auto& row : rows) {
    if (odbc::Lower(row[1]) != name) continue;
    if (schema == nullptr) schema = &row[0];
    if (row[0] == *schema) columns.push_back(odbc::Lower(row[2]));
  }
  // An unknown table has no columns yet; it is asked again next time.
  if (keep && !columns.empty()) table_columns_.emplace(name, columns);
  return columns;
}

std::vector<std::string> OdbcConnection::PrimaryKey(std::string_view table) {
  // Every updatable record set asks when it opens: asked of the catalog
  // once per table and epoch (each question costs the server a plan of a
  // catalog query, more than reading a group's rows).
  const std::string lower = odbc::Lower(table);
  const bool keep = SchemaEpoch() != 0;
  if (keep) {
    if (auto it = primary_keys_.find(lower); it != primary_keys_.end()) return it->second;
    if (ReadSchemaAtOnce()) {
      if (auto it = primary_keys_.find(lower); it != primary_keys_.end()) return it->second;
    }
  }
  std::vector<SQLWCHAR> name = odbc::Wide(lower);
  // TABLE_SCHEM, COLUMN_NAME, KEY_SEQ.
  const auto rows = Asked([&] { return CatalogRows(
      dbc_.get(), watchdog_,
      [&](SQLHSTMT stmt) { return SQLPrimaryKeysW(stmt, nullptr, 0, nullptr, 0, name.data(), SQL_NTS); },
      {2, 4, 5}); });
  std::vector<std::pair<int, std::string>> keyed;
  for (const auto& row : rows) {
    if (row[0] != rows.front()[0]) continue;
    keyed.emplace_back(std::atoi(row[2].c_str()), odbc::Lower(row[1]));
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> key;
  for (auto& [seq, column] : keyed) key.push_back(std::move(column));
  if (keep) primary_keys_.emplace(lower, key);
  return key;
}

}  // namespace nimbrel
