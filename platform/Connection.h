#pragma once
// Connection: one open database, over SQLite (database files) or ODBC (data
// sources). It owns the engine handle; callers share the Connection itself
// through std::shared_ptr (a cDb owns it; record sets and the library's
// shared-connection slot keep it alive while they use it).
//
// Values reach SQL only as bound parameters. Engine failures raise
// nimbrel::Error 3146 ("ODBC--call failed.") carrying the engine's errors,
// with the source given by the caller's operation.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "HeldWrites.h"
#include "RecordsetShape.h"
#include "SqlReader.h"
#include "Statement.h"
#include "Value.h"

namespace nimbrel {

class Recordset;

enum class Backend : uint8_t { Sqlite, Odbc };

// The recordset kinds of the classic engine, with their numbers.
enum class RecordsetType : int { Dynaset = 2, Snapshot = 4, ForwardOnly = 8, Dynamic = 16 };
enum class LockType : int { Optimistic = 3, ReadOnly = 4 };

// How this engine spells things that differ between engines.
struct Dialect {
  bool server = false;   // a server database (PostgreSQL), not a file
  // How the engine reads a statement's text.
  SqlReader::Engine Reading() const noexcept { return server ? SqlReader::Engine::kServer : SqlReader::Engine::kFile; }
  // A floating column (REAL, DOUBLE PRECISION) as the program's own SQL
  // must name it wherever the engine itself orders, aggregates or compares
  // its values: Null where it holds a missing value that the engine keeps
  // as a value of its own, which every read gives as Null (Statement.h). A
  // server keeps a NaN, and orders it above every number, takes it for the
  // highest in max(), and finds it equal to itself, greater than every
  // number and not Null; a file's engine stores a NaN as Null, but keeps an
  // empty text '' (see EmptyAsNull). Wrapped, either engine's SQL meets the
  // Null the other holds. (Equality with a number needs nothing: a NaN or
  // '' equals none, as a Null does not.) NULLIF(column, 'NaN') on a server,
  // EmptyAsNull on a file. Only for floating columns: the server reads
  // 'NaN' as a value of the column's own type.
  std::string NanAsNull(std::string_view column) const;
  // Any other number or date column so (SMALLINT, INTEGER, TIMESTAMP, ...):
  // a file's engine keeps an empty text '' in a column of any type (the
  // sqlite3 shell's CSV import writes one into every empty cell), orders it
  // after every number and date, takes it for the highest in max() and
  // finds it not Null; every read gives it as the Null a server's column of
  // that type would hold. NULLIF(column, '') on a file; on a server the
  // column as it is, since its number and date columns cannot hold ''.
  std::string EmptyAsNull(std::string_view column) const;
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  virtual ~Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  virtual Backend Kind() const noexcept = 0;
  // The data-source name, or the file path of a database file.
  const std::string& Name() const noexcept { return name_; }
  // False when opened read-only or the engine refuses writes.
  virtual bool Updatable() const noexcept = 0;

  virtual std::unique_ptr<Statement> Prepare(std::string_view sql) = 0;

  // Runs one statement with bound values; returns the rows it changed.
  int64_t Execute(std::string_view sql, std::span<const Value> params = {});
  int64_t Execute(std::string_view sql, std::initializer_list<Value> params);
  // The first column of the first row, or Null when there is no row.
  Value Scalar(std::string_view sql, std::span<const Value> params = {});
  Value Scalar(std::string_view sql, std::initializer_list<Value> params);

  std::unique_ptr<Recordset> OpenRecordset(std::string_view sql,
                                           RecordsetType type = RecordsetType::Dynaset,
                                           LockType lock = LockType::Optimistic,
                                           std::span<const Value> params = {});

  // Transactions nest only as the engine allows (they do not): BeginTrans
  // while one is open raises 3146.
  virtual void BeginTrans() = 0;
  virtual void CommitTrans() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() const noexcept = 0;
  // Savepoints nest inside the open transaction (both engines take the
  // standard statements): RollbackToSavepoint undoes what followed the
  // savepoint and keeps the transaction and the savepoint; Release ends the
  // savepoint and keeps its work for the transaction's end. `name` is a
  // fixed identifier of the caller (letters, digits, "_"; 5, invalid call,
  // otherwise); outside a transaction they raise 3146.
  virtual void Savepoint(std::string_view name);
  virtual void ReleaseSavepoint(std::string_view name);
  virtual void RollbackToSavepoint(std::string_view name);
  // A number that changes whenever a transaction of this connection begins,
  // commits or rolls back, or rolls back to a savepoint: what a caller learnt
  // of the database under one number may be undone under the next. Each
  // implementation of those calls calls TransactionChanging first.
  uint64_t TransactionSerial() const noexcept { return transaction_serial_; }

  // Schema questions, answered from the engine's catalog: names in lower case
  // on a file, as the server spells them on a server (compare them in any
  // case, but for two that differ only in case).
  virtual bool TableExists(std::string_view table) = 0;
  // The tables of the list the database lacks, in the list's order; one
  // question for them all where the engine answers so (on a server each
  // question is a round trip).
  virtual std::vector<std::string> AbsentTables(std::span<const std::string_view> tables);
  virtual std::vector<std::string> TableColumns(std::string_view table) = 0;
  virtual std::vector<std::string> PrimaryKey(std::string_view table) = 0;
  // The hidden row identity a recordset can key rows by when the table has no
  // primary key ("rowid" on SQLite, "ctid" on PostgreSQL); "" when none.
  virtual std::string_view RowIdColumn() const noexcept = 0;
  // The condition that matches one row by that identity, with one "?" for it.
  virtual std::string RowIdMatch() const { return std::string(RowIdColumn()) + " = ?"; }

  // A second connection to the same database on which the engine itself
  // refuses every write, whatever this connection's transaction: for
  // statements that come from outside (the rules database) and must only
  // read. It sees what is committed, not this connection's open work.
  // Raises 3146 when the engine cannot open it.
  virtual std::shared_ptr<Connection> OpenReadOnlyPeer() const = 0;
  // On a read-only peer, before a rules statement runs: has the notice
  // tables among `names` (any case; other names are passed over) read
  // there as the program reads them, a file's '' and a server's NaN as
  // Null, through a temporary view in each one's name (NoticeReadViews),
  // each made once. Elsewhere nothing. Raises what making a view raises
  // (3146; on a server 3027 where its login has lost the right to).
  virtual void ShowNoticeTablesAsRead(std::span<const std::string> /*names*/) {}
  // Whether ShowNoticeTablesAsRead(names) would make nothing: every view
  // the names need is made (always true but on a read-only peer).
  virtual bool ShowsNoticeTablesAsRead(std::span<const std::string> /*names*/) const { return true; }

  // Rows held back to go to the database several at a time (HeldWrites.h).
  // Only a connection on which every statement is a round trip takes them,
  // and only inside a transaction (TakesHeldWrites); elsewhere a caller
  // writes at once. One holder per connection, kept alive by it.
  virtual bool TakesHeldWrites() const noexcept { return false; }
  HeldWrites* Held() const noexcept { return held_.get(); }
  void SetHeld(std::shared_ptr<HeldWrites> held) noexcept { held_ = std::move(held); }
  // Stores what is held now; raises as HeldWrites::Send does.
  virtual void SendHeldWrites();

  // Runs a script of statements separated by ";" at line ends (DDL files).
  void ExecuteScript(std::string_view script);

  const Dialect& SqlDialect() const noexcept { return dialect_; }

  // Moves on whenever the schema may have changed (and may move on more
  // often); 0 when the connection cannot tell, and then nothing that
  // depends on the schema is kept for it.
  virtual uint64_t SchemaEpoch() const noexcept { return 0; }
  // What recordsets opened on this connection learnt about their
  // statements, kept for one SchemaEpoch (RecordsetShape.h).
  RecordsetShapes& Shapes() noexcept { return shapes_; }

 protected:
  explicit Connection(std::string name) : name_(std::move(name)) {}
  // Called by each transaction statement before it runs, whatever its outcome.
  void TransactionChanging() noexcept { ++transaction_serial_; }
  // Runs RollbackToSavepoint's statement, its name already checked. As any
  // ROLLBACK, it counts as a schema change unless the engine can tell better.
  virtual void RunRollbackTo(const std::string& sql);
  std::string name_;
  Dialect dialect_;
  RecordsetShapes shapes_;

 private:
  uint64_t transaction_serial_ = 0;
  std::shared_ptr<HeldWrites> held_;
};

// True for statements after which what was learnt of the schema (column
// lists, keys) may be stale: CREATE, DROP, ALTER, and ROLLBACK, which may
// undo one (its first word, after any leading blanks and comments as the
// backend's engine reads them).
bool ChangesSchema(std::string_view sql, Backend backend) noexcept;

// Quotes an identifier for SQL ("table" -> "\"table\""); identifiers come from
// fixed lists or the engine's catalog, never from users.
std::string QuoteIdent(std::string_view ident);

}  // namespace nimbrel
