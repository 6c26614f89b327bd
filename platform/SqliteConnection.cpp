#include "SqliteConnection.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "Error.h"
#include "SqliteStatement.h"
#include "SqliteStatementCache.h"

namespace nimbrel {
namespace {

constexpr int kBusyTimeoutMs = 2000;

// csng(x): x rounded to single precision, as the classic engine's CSng
// compares frequencies; Null stays Null. The server spells it CAST(x AS REAL).
void SingleOf(sqlite3_context* ctx, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  sqlite3_result_double(ctx, static_cast<double>(static_cast<float>(sqlite3_value_double(args[0]))));
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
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
    case SQLITE_ERROR: return "42000";
    default: return "HY000";
  }
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

void RaiseSqlite(sqlite3* db, int rc, const std::string& source) {
  int extended = db != nullptr ? sqlite3_extended_errcode(db) : rc;
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw Error(err::kOdbcCallFailed, source, Error::StandardText(err::kOdbcCallFailed),
              {EngineError{extended, text, SqlState(extended)}});
}

void SqliteConnection::Closer::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

SqliteConnection::SqliteConnection(std::string path, sqlite3* db, bool read_only)
    : Connection(std::move(path)),
      db_(db),
      statements_(std::make_shared<SqliteStatementCache>()),
      read_only_(read_only) {}

SqliteConnection::~SqliteConnection() = default;

std::shared_ptr<SqliteConnection> SqliteConnection::Open(const std::string& path, bool create,
                                                         bool read_only) {
  const bool existed = FileExists(path);
  if (!existed && (!create || read_only)) {
    throw Error(err::kFileNotFound, "SqliteConnection:Open",
                "Could not find file '" + path + "'.");
  }
  int flags = read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (create && !read_only) flags |= SQLITE_OPEN_CREATE;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  std::shared_ptr<SqliteConnection> cn(new SqliteConnection(path, raw, read_only));
  auto discard = [&] {
    cn.reset();
    if (!existed) ::unlink(path.c_str());
  };
  if (rc != SQLITE_OK) {
    std::string text = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    discard();
    throw Error(err::kOdbcCallFailed, "SqliteConnection:Open",
                Error::StandardText(err::kOdbcCallFailed),
                {EngineError{rc, text + " (" + path + ")", SqlState(rc)}});
  }
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_create_function_v2(raw, "csng", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &SingleOf, nullptr,
                             nullptr, nullptr);
  // A file that is not a database opens fine; its first read fails. Read now
  // so that the caller hears of it at once.
  rc = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    std::string text = std::string(sqlite3_errmsg(raw)) + " (" + path + ")";
    int extended = sqlite3_extended_errcode(raw);
    discard();
    throw Error(err::kOdbcCallFailed, "SqliteConnection:Open",
                Error::StandardText(err::kOdbcCallFailed),
                {EngineError{extended, text, SqlState(extended)}});
  }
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
  auto peer = Open(name_, false, true);
  // The read-only open already refuses writes to the file; query_only also
  // refuses them to the connection's own temporary objects.
  peer->Run("PRAGMA query_only = 1", "SqliteConnection:OpenReadOnlyPeer");
  return peer;
}

bool SqliteConnection::Updatable() const noexcept {
  return !read_only_ && sqlite3_db_readonly(db_.get(), "main") == 0;
}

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
}
void SqliteConnection::CommitTrans() {
  TransactionChanging();
  Run("COMMIT", "Connection:CommitTrans");
}
void SqliteConnection::Rollback() {
  TransactionChanging();
  // A rolled-back CREATE or ALTER leaves the cached column lists behind it.
  statements_->SchemaChanging();
  Run("ROLLBACK", "Connection:Rollback");
}
bool SqliteConnection::InTransaction() const noexcept { return sqlite3_get_autocommit(db_.get()) == 0; }

void SqliteConnection::SetWaits(std::chrono::milliseconds lock_wait, std::chrono::milliseconds) {
  if (lock_wait.count() <= 0) return;
  sqlite3_busy_timeout(db_.get(), static_cast<int>(std::min<int64_t>(lock_wait.count(), INT32_MAX)));
}

uint64_t SqliteConnection::SchemaEpoch() const noexcept { return statements_->SchemaEpoch(); }

bool SqliteConnection::TableExists(std::string_view table) {
  SqliteStatement st(db_.get(),
                     "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE");
  Value name{std::string(table)};
  st.Bind({&name, 1});
  return st.Step();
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
