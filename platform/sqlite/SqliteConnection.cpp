#include "SqliteConnection.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <thread>

#include "BasicRuntime.h"
#include "DatabaseFaults.h"
#include "Error.h"
#include "LockWaits.h"
#include "NoticeReadViews.h"
#include "SqliteStatement.h"
#include "SqliteStatementCache.h"

namespace nimbrel {
namespace {

// The engine's memory statistics take a global mutex on every allocation
// and free of every connection (a run reads tens of thousands of rows);
// nothing here reads them (no sqlite3_memory_used, no heap limit). Set
// before the engine initializes, at load time, since any first call
// (opening a file, registering a file system) initializes it.
[[maybe_unused]] const int kMemoryStatisticsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

// csng(x): x rounded to single precision, as the classic engine's CSng
// compares frequencies; Null stays Null. A magnitude past the largest
// single rounds to infinity and one of 2^-150 or less to zero, as the
// hardware rounds (said here, since C++ leaves a conversion out of range
// undefined); the server spells the same (StrapLinks).
void SingleOf(sqlite3_context* ctx, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const double x = sqlite3_value_double(args[0]);
  // The least magnitude that rounds past the largest single: 2^128 - 2^103.
  constexpr double kOverflow = 340282356779733661637539395458142568448.0;
  if (std::fabs(x) >= kOverflow) {
    sqlite3_result_double(ctx, std::copysign(std::numeric_limits<double>::infinity(), x));
    return;
  }
  sqlite3_result_double(ctx, static_cast<double>(static_cast<float>(x)));
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// As the catalog compares names (NOCASE): only ASCII letters fold.
std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// A SQLSTATE for the engine's result code, so callers can tell a duplicate
// key from other failures whatever the backend.
std::string SqlState(int extended_rc) {
  switch (extended_rc) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE: return "23505";
    case SQLITE_CONSTRAINT_NOTNULL: return "23502";
    default: break;
  }
  switch (extended_rc & 0xff) {
    case SQLITE_CONSTRAINT: return "23000";
    case SQLITE_READONLY: return "25006";
    case SQLITE_INTERRUPT: return "57014";  // as a server's cancelled statement
    case SQLITE_ERROR: return "42000";
    default: return "HY000";
  }
}

// Whether the engine refused for another connection's lock on the file
// (SQLITE_BUSY) or on a table of a shared cache (SQLITE_LOCKED).
bool HeldBackByALock(const Error& e) {
  if (e.EngineErrors().empty()) return false;
  const int primary = e.EngineErrors().front().number & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string SqliteErrorText(sqlite3* db) {
  if ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_IOERR && sqlite3_system_errno(db) == ENOSPC) {
    return sqlite3_errstr(SQLITE_FULL);
  }
  return sqlite3_errmsg(db);
}

void RaiseSqlite(sqlite3* db, int rc, const std::string& source, bool ended_transaction, std::string_view words) {
  int extended = db != nullptr ? sqlite3_extended_errcode(db) : rc;
  std::string text = !words.empty() ? std::string(words) : db != nullptr ? SqliteErrorText(db) : sqlite3_errstr(rc);
  if (ended_transaction) text += " (the database rolled the open transaction back)";
  EngineError error{extended, std::move(text), SqlState(extended)};
  if (ended_transaction) {
    DatabaseFaults::Note(error);
  } else {
    DatabaseFaults::NoteFile(error);
  }
  throw Error(err::kOdbcCallFailed, source, Error::StandardText(err::kOdbcCallFailed), {std::move(error)});
}

void RaiseTransactionEnded(const std::string& cause, const std::string& source) {
  // The words of the failure that ended it, as that failure was raised: a
  // message that holds both gives them once.
  std::string text = cause.empty() ? "the database rolled the open transaction back"
                                   : cause + " (the database rolled the open transaction back)";
  EngineError error{SQLITE_ABORT_ROLLBACK, std::move(text), "25P02"};
  DatabaseFaults::NoteFile(error);
  throw Error(err::kOdbcCallFailed, source, Error::StandardText(err::kOdbcCallFailed), {std::move(error)});
}

void SqliteConnection::Closer::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

SqliteConnection::SqliteConnection(std::string path, sqlite3* db, bool read_only)
    : Connection(std::move(path)),
      db_(db),
      statements_(std::make_shared<SqliteStatementCache>()),
      read_only_(read_only) {}

SqliteConnection::~SqliteConnection() {
  // Statements that outlive the connection keep their clock, not its limit.
  sqlite3_progress_handler(db_.get(), 0, nullptr, nullptr);
}

std::shared_ptr<SqliteConnection> SqliteConnection::Open(const std::string& path, bool create, bool read_only,
                                                         std::chrono::milliseconds busy_wait) {
  if (busy_wait.count() <= 0) busy_wait = kDefaultBusyWait;
  const bool existed = FileExists(path);
  if (!existed && (!create || read_only)) {
    throw Error(err::kFileNotFound, "SqliteConnection:Open",
                "Could not find file '" + path + "'.");
  }
  int flags = read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (create && !read_only) flags |= SQLITE_OPEN_CREATE;
  sqlite3* raw = nullptr;
  // No mutex per connection: a connection and its statements are only ever
  // used by one thread at a time. A run's connections live in its thread's
  // NoticeContext and the memos over them are thread_local. The batch
  // program validates on its main thread. The window opens the notice
  // database on its main thread and validates on its one run thread
  // (MainWindow's QThread "run"), and hands the run core and its
  // connections over whole: while a run goes, the main thread touches
  // neither (every control that would is disabled, its handlers return,
  // ShowNoticeInfo among them), and it takes them back only from the run's
  // end, which the run thread posts to it after the run has returned; the
  // queued calls that carry the start and the end order the two threads'
  // uses. The only other threads (the one waiting for a spawned program, the
  // data sources' watchdog, which cancels ODBC statements) never touch a
  // file connection. The engine's global structures keep their own
  // mutexes.
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  std::shared_ptr<SqliteConnection> cn(new SqliteConnection(path, raw, read_only));
  auto discard = [&] {
    cn.reset();
    if (!existed) ::unlink(path.c_str());
  };
  if (rc != SQLITE_OK) {
    std::string text = raw != nullptr ? SqliteErrorText(raw) : sqlite3_errstr(rc);
    discard();
    throw Error(err::kOdbcCallFailed, "SqliteConnection:Open",
                Error::StandardText(err::kOdbcCallFailed),
                {EngineError{rc, text + " (" + path + ")", SqlState(rc)}});
  }
  cn->busy_wait_ = busy_wait;
  sqlite3_busy_handler(raw, &SqliteConnection::OnBusy, cn.get());
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_create_function_v2(raw, "csng", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &SingleOf, nullptr,
                             nullptr, nullptr);
  // A file that is not a database opens fine; its first read fails. Read now
  // so that the caller hears of it at once.
  rc = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    std::string text = SqliteErrorText(raw) + " (" + path + ")";
    int extended = sqlite3_extended_errcode(raw);
    discard();
    throw Error(err::kOdbcCallFailed, "SqliteConnection:Open",
                Error::StandardText(err::kOdbcCallFailed),
                {EngineError{extended, text, SqlState(extended)}});
  }
  cn->engine_writable_ = sqlite3_db_readonly(raw, "main") == 0;
  if (!read_only) {
    // A long transaction (a whole validation run) must not spill its pages
    // into the file before it commits: that takes the file's exclusive lock
    // and the read-only peer, reading the committed file meanwhile, would
    // fail as busy half way through the run.
    sqlite3_exec(raw, "PRAGMA cache_spill = OFF", nullptr, nullptr, nullptr);
  }
  return cn;
}

std::shared_ptr<Connection> SqliteConnection::OpenReadOnlyPeer() const {
  auto peer = Open(name_, false, true, busy_wait_);
  peer->SetWaits(busy_wait_, statements_->Clock()->Limit());
  // The read-only open already refuses writes to the file; query_only also
  // refuses them to the connection's own temporary objects.
  peer->Run("PRAGMA query_only = 1", "SqliteConnection:OpenReadOnlyPeer");
  peer->FollowSchemaChanges();  // the schema it opened with
  peer->views_ = std::make_unique<NoticeReadViews>(/*server=*/false);
  // A rollback undoes the views the transaction made, whoever ends it.
  sqlite3_rollback_hook(
      peer->db_.get(), [](void* views) { static_cast<NoticeReadViews*>(views)->Forget(); }, peer->views_.get());
  return peer;
}

bool SqliteConnection::ShowsNoticeTablesAsRead(std::span<const std::string> names) const {
  return !views_ || views_->Wanted(names).empty();
}

void SqliteConnection::ShowNoticeTablesAsRead(std::span<const std::string> names) {
  if (!views_) return;
  const std::vector<std::string> wanted = views_->Wanted(names);
  if (wanted.empty()) return;
  static const char kSource[] = "SqliteConnection:ShowNoticeTablesAsRead";
  std::string sql;
  const auto drop = [&](const std::string& table) { sql += "DROP VIEW IF EXISTS temp." + QuoteIdent(table) + ";\n"; };
  if (views_->Forgotten()) {
    for (const std::string& table : views_->Made()) drop(table);
  }
  for (const std::string& table : wanted) {
    drop(table);
    // The table's columns as the file holds it, not as a view of this
    // connection shows it.
    std::vector<std::string> columns;
    {
      SqliteStatement st(db_.get(), "SELECT name FROM pragma_table_info(?, 'main') ORDER BY cid", nullptr);
      const Value name{table};
      st.Bind({&name, 1});
      while (st.Step()) columns.push_back(st.Get(0).RawString());
    }
    if (!columns.empty()) sql += views_->MakeSql(table, columns, "main." + QuoteIdent(table)) + ";\n";
  }
  // Compiled statements and what was read of the catalog may name the
  // tables the views now stand for.
  statements_->SchemaChanging();
  Run("PRAGMA query_only = 0", kSource);
  try {
    Run(sql.c_str(), kSource);
  } catch (const Error&) {
    Run("PRAGMA query_only = 1", kSource);
    throw;
  }
  Run("PRAGMA query_only = 1", kSource);
  views_->NoteMade(wanted);
}

SqliteConnection::SchemaMark SqliteConnection::CurrentSchema() {
  SqliteStatement st(db_.get(), "PRAGMA schema_version", statements_);
  const int64_t cookie = st.Step() ? basic::CLng(st.Get(0)) : 0;
  return SchemaMark{.cookie = cookie, .epoch = statements_->SchemaEpoch()};
}

void SqliteConnection::FollowSchemaChanges() {
  SchemaMark now = CurrentSchema();
  if (followed_schema_ && now != *followed_schema_) {
    statements_->SchemaChanging();
    // The views name the columns the tables had.
    if (views_) views_->Forget();
    now.epoch = statements_->SchemaEpoch();
    // The engine prepares a statement against its own copy of the schema
    // and only compares it with the file's when the statement runs; reading
    // the catalog now makes it load the new schema, so statements prepared
    // next learn the tables' columns as they now stand.
    Run("SELECT count(*) FROM sqlite_master", "SqliteConnection:FollowSchemaChanges");
  }
  followed_schema_ = now;
}

void SqliteConnection::SetPageCacheKiB(int kib) {
  // A negative cache size counts KiB, a positive one pages.
  const std::string pragma = "PRAGMA cache_size = -" + std::to_string(std::max(kib, 1));
  Run(pragma.c_str(), "SqliteConnection:SetPageCacheKiB");
}

bool SqliteConnection::Updatable() const noexcept { return !read_only_ && engine_writable_; }

std::unique_ptr<Statement> SqliteConnection::Prepare(std::string_view sql) {
  return std::make_unique<SqliteStatement>(db_.get(), sql, statements_);
}

void SqliteConnection::Run(const char* sql, const char* op) {
  int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) RaiseSqlite(db_.get(), rc, op);
}

void SqliteConnection::BeginTrans() {
  TransactionChanging();
  Run(Updatable() ? "BEGIN IMMEDIATE" : "BEGIN", "Connection:BeginTrans");
  statements_->HoldTransaction(true);
  // A connection kept open from one transaction to the next (the run's
  // notice connection) keeps its statements, column lists and keys: what
  // another connection or program changed of the tables since the last
  // transaction drops them, checked once this one reads the file, so that
  // nothing can change them until it ends. A connection's first
  // transaction drops what it kept from before: it knows no earlier state.
  try {
    if (!followed_schema_) statements_->SchemaChanging();
    FollowSchemaChanges();
  } catch (const Error&) {
    statements_->SchemaChanging();
    followed_schema_.reset();
  }
  begun_epoch_ = statements_->SchemaEpoch();
}
void SqliteConnection::CommitTrans() {
  TransactionChanging();
  if (EndedByEngine()) {
    const std::string cause = statements_->TransactionEnd();
    statements_->HoldTransaction(false);
    RaiseTransactionEnded(cause, "Connection:CommitTrans");
  }
  try {
    Run("COMMIT", "Connection:CommitTrans");
  } catch (const Error& e) {
    // A commit the engine refused (a lock) leaves the transaction to the
    // caller's rollback; one it failed half way it rolled back itself.
    if (sqlite3_get_autocommit(db_.get()) != 0) statements_->HoldTransaction(false);
    // Another connection's lock holds it back: said in the engine's words,
    // which a failed statement's caller gives when it raises it as its own.
    // Many callers raise a commit's failure as it comes, and the classic
    // text alone tells nothing of why.
    if (HeldBackByALock(e)) throw Error(e.Number(), e.Source(), e.DescriptionWithEngineText(), e.EngineErrors());
    throw;
  }
  statements_->HoldTransaction(false);
}
void SqliteConnection::Rollback() {
  TransactionChanging();
  // A rolled-back CREATE or ALTER leaves the cached column lists behind it.
  statements_->SchemaChanging();
  const bool ended = EndedByEngine();
  statements_->HoldTransaction(false);
  if (ended) return;  // the engine rolled it back already
  Run("ROLLBACK", "Connection:Rollback");
}
bool SqliteConnection::EndedByEngine() const noexcept {
  return statements_->TransactionHeld() && sqlite3_get_autocommit(db_.get()) != 0;
}
void SqliteConnection::RunRollbackTo(const std::string& sql) {
  // The statement cache takes any ROLLBACK for a schema change and empties
  // itself, and every column list and key goes with it. A run probes the
  // file's write access by a savepoint it rolls back to at its start, so
  // that would make every run prepare all its statements anew. While the
  // schema epoch has not moved since this connection's BeginTrans, no
  // statement prepared in the transaction changed the schema (CREATE,
  // DROP, ALTER and rollbacks move it first; a transaction begun by a
  // "BEGIN" or "SAVEPOINT" of its own began later than that BeginTrans), so
  // the statement runs past the cache and leaves it as it is. A schema
  // change it undid all the same (a statement prepared before the
  // transaction) moves the file's schema cookie back, which empties the
  // cache as before.
  if (begun_epoch_ != statements_->SchemaEpoch() || !InTransaction()) {
    Connection::RunRollbackTo(sql);
    return;
  }
  const int64_t cookie = CurrentSchema().cookie;
  try {
    SqliteStatement st(db_.get(), sql, nullptr);
    while (st.Step()) {
    }
  } catch (const Error&) {
    statements_->SchemaChanging();
    throw;
  }
  if (CurrentSchema().cookie != cookie) statements_->SchemaChanging();
}

bool SqliteConnection::InTransaction() const noexcept {
  return statements_->TransactionHeld() || sqlite3_get_autocommit(db_.get()) == 0;
}

void SqliteConnection::SetWaits(std::chrono::milliseconds lock_wait, std::chrono::milliseconds statement_limit) {
  if (lock_wait.count() > 0) busy_wait_ = lock_wait;
  SqliteStatementClock& clock = *statements_->Clock();
  clock.SetLimit(statement_limit);
  if (statement_limit.count() > 0) {
    sqlite3_progress_handler(db_.get(), SqliteStatementClock::kCheckEvery, &SqliteStatementClock::OnProgress, &clock);
  } else {
    sqlite3_progress_handler(db_.get(), 0, nullptr, nullptr);
  }
}

int SqliteConnection::OnBusy(void* self, int count) {
  using std::chrono::milliseconds;
  // The engine's own timeout sleeps in these steps, so a short lock costs
  // little and a long one few wake-ups.
  static constexpr int kDelaysMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  auto* cn = static_cast<SqliteConnection*>(self);
  const auto now = std::chrono::steady_clock::now();
  if (count == 0) cn->busy_since_ = now;
  const auto waited = std::chrono::duration_cast<milliseconds>(now - cn->busy_since_);
  if (waited >= cn->busy_wait_) return 0;
  const milliseconds left = cn->busy_wait_ - waited;
  LockWaits::Tell(cn->Name(), left);
  const milliseconds delay{count < static_cast<int>(std::size(kDelaysMs)) ? kDelaysMs[count] : 100};
  std::this_thread::sleep_for(std::min(delay, left));
  // The wait for the lock has a limit of its own, not the statement's.
  cn->statements_->Clock()->Waited(std::chrono::steady_clock::now() - now);
  return 1;
}

uint64_t SqliteConnection::SchemaEpoch() const noexcept { return statements_->SchemaEpoch(); }

bool SqliteConnection::TableExists(std::string_view table) {
  // The checks before every run ask for each table they need: the catalog
  // is read once, and again only after the schema changed.
  const SchemaMark now = CurrentSchema();
  if (now != table_names_schema_) {
    table_names_.clear();
    table_names_schema_.reset();
    SqliteStatement st(db_.get(), "SELECT name FROM sqlite_master WHERE type IN ('table','view')", statements_);
    while (st.Step()) table_names_.push_back(AsciiLower(st.Get(0).RawString()));
    table_names_schema_ = now;
  }
  return std::find(table_names_.begin(), table_names_.end(), AsciiLower(table)) != table_names_.end();
}

std::vector<std::string> SqliteConnection::TableColumns(std::string_view table) {
  // Each record set with an ORDER BY checks its columns when it opens, once
  // per group: answered from the catalog once per table until the schema
  // changes.
  if (table_columns_epoch_ != statements_->SchemaEpoch()) {
    table_columns_.clear();
    table_columns_epoch_ = statements_->SchemaEpoch();
  }
  const std::string key = Lower(table);
  if (auto it = table_columns_.find(key); it != table_columns_.end()) return it->second;
  SqliteStatement st(db_.get(), "SELECT name FROM pragma_table_info(?) ORDER BY cid", statements_);
  Value name{key};
  st.Bind({&name, 1});
  std::vector<std::string> out;
  while (st.Step()) out.push_back(Lower(st.Get(0).RawString()));
  // An unknown table has no columns yet; it is asked again next time.
  if (!out.empty()) table_columns_.emplace(key, out);
  return out;
}

std::vector<std::string> SqliteConnection::PrimaryKey(std::string_view table) {
  // Every updatable record set asks when it opens: answered from the
  // catalog once per table until the schema changes.
  if (primary_keys_epoch_ != statements_->SchemaEpoch()) {
    primary_keys_.clear();
    primary_keys_epoch_ = statements_->SchemaEpoch();
  }
  const std::string key = Lower(table);
  if (auto it = primary_keys_.find(key); it != primary_keys_.end()) return it->second;
  SqliteStatement st(db_.get(), "SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk", statements_);
  Value name{key};
  st.Bind({&name, 1});
  std::vector<std::string> out;
  while (st.Step()) out.push_back(Lower(st.Get(0).RawString()));
  primary_keys_.emplace(key, out);
  return out;
}

}  // namespace nimbrel
