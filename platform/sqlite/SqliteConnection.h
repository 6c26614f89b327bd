#pragma once
// SqliteConnection: a database file opened through the SQLite C library, the
// embedded default of the system. It owns the sqlite3 handle (closed with
// sqlite3_close_v2, so statements still alive finish first).
//
// Open() raises nimbrel::Error 3024 when the file is missing and may not be
// created, and 3146 (engine text attached) when the file is not a database,
// is locked, or cannot be read. A file it created is removed again when the
// open fails, so nothing half-written stays behind.
//
// A transaction on a writable file takes the write lock at once (BEGIN
// IMMEDIATE), waiting up to the busy time (Open's, until SetWaits changes it):
// two writers then queue on the lock instead of one failing half way when
// its first write meets the other's lock. A writable connection keeps its
// transaction's changes in memory until the commit (no cache spill), so
// readers of the file, its read-only peer among them, never meet the
// exclusive lock in the middle of a transaction.
//
// Prepare reuses the connection's idle statements of the same text
// (SqliteStatementCache).
//
// The engine ends a transaction by itself after some failures (a full disk,
// an I/O error, no memory, a trigger's RAISE(ROLLBACK)) and goes on in
// autocommit mode. A transaction BeginTrans began is held until CommitTrans
// or Rollback: once the engine has ended it, InTransaction stays true, every
// statement of the connection raises 3146 (a fault of the database, see
// DatabaseFaults) instead of running as a transaction of its own, the
// failure that ended it is raised as a fault too, CommitTrans raises, and
// Rollback ends it quietly (nothing is left to roll back). A commit that
// another connection's lock holds back past the busy time raises 3146 with
// the engine's words in its description ("ODBC--call failed. database is
// locked") and leaves the transaction open for the caller's rollback.
//
// Statements may call csng(x): x rounded to single precision (Null stays
// Null; a magnitude beyond single precision's range infinite, one below
// half its least value zero), where a server database casts to REAL after
// saying those two roundings itself.

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Connection.h"

struct sqlite3;

namespace nimbrel {

class NoticeReadViews;
class SqliteStatementCache;

class SqliteConnection : public Connection {
 public:
  // How long the open and every statement wait for a lock another
  // connection holds, until SetWaits changes it.
  static constexpr std::chrono::milliseconds kDefaultBusyWait{2000};

  // `busy_wait` applies from the open on: the open reads the file, and a
  // program holding it locked keeps that read waiting (zero or less: the
  // default).
  static std::shared_ptr<SqliteConnection> Open(const std::string& path, bool create, bool read_only,
                                                std::chrono::milliseconds busy_wait = kDefaultBusyWait);
  ~SqliteConnection() override;

  Backend Kind() const noexcept override { return Backend::Sqlite; }
  bool Updatable() const noexcept override;
  std::unique_ptr<Statement> Prepare(std::string_view sql) override;

  void BeginTrans() override;
  void CommitTrans() override;
  void Rollback() override;
  bool InTransaction() const noexcept override;
  // How long a statement waits for a lock another connection holds (the
  // busy time; zero keeps it); a statement past it fails with SQLITE_BUSY.
  // How long a statement may run (SqliteStatementClock; zero: for ever),
  // as a server ends one at its statement limit; a statement past it fails
  // with SQLITE_INTERRUPT, the engine's words then those of a server,
  // "canceling statement due to statement timeout". The read-only peer
  // keeps both.
  void SetWaits(std::chrono::milliseconds lock_wait, std::chrono::milliseconds statement_limit);

  bool TableExists(std::string_view table) override;
  std::vector<std::string> TableColumns(std::string_view table) override;
  std::vector<std::string> PrimaryKey(std::string_view table) override;
  std::string_view RowIdColumn() const noexcept override { return "rowid"; }
  // The statement cache's schema epoch: it moves on before every statement
  // that may change the schema.
  uint64_t SchemaEpoch() const noexcept override;
  // The file opened again with SQLITE_OPEN_READONLY and query_only on, with
  // this connection's busy time and statement limit. It makes the views of
  // NoticeReadViews in its temp schema, each when a statement first names
  // its table (ShowNoticeTablesAsRead; query_only is off only while it
  // makes them), inside the peer's read transaction when one is open; a
  // rollback of the peer's transaction (the engine's own too) and a change
  // of the file's schema (FollowSchemaChanges) have them made anew.
  std::shared_ptr<Connection> OpenReadOnlyPeer() const override;
  // On the read-only peer: the views of the notice tables among `names`
  // not made yet, each over the table as the file's main schema holds it
  // now (none for a table it lacks). Raises 3146 when the engine refuses.
  void ShowNoticeTablesAsRead(std::span<const std::string> names) override;
  bool ShowsNoticeTablesAsRead(std::span<const std::string> names) const override;
  // For a connection kept open from one run to the next while others write
  // the file (BeginTrans calls it too): when the file's schema changed since
  // the open or the last call (its schema cookie moved: a table made, dropped or altered by any
  // connection or program), the idle statements and every column list and
  // key read from the catalog are dropped, as after this connection's own
  // CREATE. Called inside a read transaction, what it checked holds for all
  // of it. Raises 3146 when the file cannot be read.
  void FollowSchemaChanges();
  // Lets the engine keep up to kib KiB of the file's pages in memory (its
  // default is about 2 MB). The cache fills only as pages are read, and
  // pages this connection read stay valid until another connection commits
  // to the file. Raises 3146 when the engine refuses.
  void SetPageCacheKiB(int kib);

  sqlite3* Handle() const noexcept { return db_.get(); }

 private:
  struct Closer {
    void operator()(sqlite3* db) const noexcept;
  };
  SqliteConnection(std::string path, sqlite3* db, bool read_only);
  void Run(const char* sql, const char* op);
  // A transaction BeginTrans began that the engine has ended by itself.
  bool EndedByEngine() const noexcept;
  void RunRollbackTo(const std::string& sql) override;
  // The engine's busy handler: waits as sqlite3_busy_timeout would, up to
  // busy_wait_, and tells the thread's LockWaits listener of the wait.
  static int OnBusy(void* self, int count);

  // The read-only peer's views (none on another connection). Declared
  // before db_, so the engine's rollback hook, which notes a rollback in
  // it, never outlives it.
  std::unique_ptr<NoticeReadViews> views_;
  std::unique_ptr<sqlite3, Closer> db_;
  // Declared after db_, so its statements are finalized before the close.
  std::shared_ptr<SqliteStatementCache> statements_;
  bool read_only_;
  std::chrono::milliseconds busy_wait_ = kDefaultBusyWait;
  // When the engine began to wait for the lock it waits for now (OnBusy).
  std::chrono::steady_clock::time_point busy_since_{};
  // Whether the engine takes writes to the file: fixed when it opened the
  // file (a file it may not write opens read-only), asked once at the open
  // rather than by every record set that opens or reads.
  bool engine_writable_ = false;
  // Which schema something was read under: the file's schema cookie as
  // this connection read it, and the statement cache's schema epoch. Any
  // schema change committed by another connection or made by this one
  // moves the cookie; a rollback of this connection's own change moves it
  // back, and the epoch tells that state from a later one another
  // connection numbers alike.
  struct SchemaMark {
    int64_t cookie = 0;
    uint64_t epoch = 0;
    bool operator==(const SchemaMark&) const = default;
  };
  SchemaMark CurrentSchema();
  // The statement cache's schema epoch when BeginTrans last began a
  // transaction (0: never). While the epoch is still the same, no statement
  // of the open transaction can have changed the schema.
  uint64_t begun_epoch_ = 0;
  // When FollowSchemaChanges last looked.
  std::optional<SchemaMark> followed_schema_;
  // The names (ASCII lower case) of the file's tables and views, read under
  // table_names_schema_ (none: not read).
  std::vector<std::string> table_names_;
  std::optional<SchemaMark> table_names_schema_;
  // Primary keys by lower-case table, valid for one schema epoch of the
  // statement cache (a statement that may change the schema ends it).
  std::unordered_map<std::string, std::vector<std::string>> primary_keys_;
  uint64_t primary_keys_epoch_ = 0;
  // The column names per table, kept like the primary keys.
  std::unordered_map<std::string, std::vector<std::string>> table_columns_;
  uint64_t table_columns_epoch_ = 0;
};

// The engine's words for its last failure on db. A full disk reaches the
// engine as an I/O error ("disk I/O error") where it grows a file by other
// means than a write (a WAL-mode file's shared index): that failure is told
// as the engine tells a full disk met by a write ("database or disk is
// full").
std::string SqliteErrorText(sqlite3* db);
// The words of a statement ended by its connection's statement limit.
inline constexpr char kStatementTimeout[] = "canceling statement due to statement timeout";
// The error of the engine's last failure on db, as a 3146 Error; noted as a
// fault of the database when the failure ended the open transaction.
// `words`, when given, stand for the engine's own.
[[noreturn]] void RaiseSqlite(sqlite3* db, int rc, const std::string& source, bool ended_transaction = false,
                              std::string_view words = {});
// The refusal of a statement after the engine ended the held transaction,
// naming the failure that ended it when known.
[[noreturn]] void RaiseTransactionEnded(const std::string& cause, const std::string& source);

}  // namespace nimbrel
