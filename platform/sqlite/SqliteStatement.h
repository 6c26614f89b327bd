#pragma once
// SqliteStatement: a prepared statement of a SqliteConnection. Column types
// come from the declared types of the schema (SMALLINT Integer, INTEGER Long,
// REAL Single, DOUBLE/FLOAT Double, TIMESTAMP/DATE Date, text types String);
// expression columns load as they are stored. Dates are stored as text
// "YYYY-MM-DD HH:MM:SS" so that they sort and compare as dates. An empty
// text '' in a column of any type but text loads as Null, the value a
// server's column of that type holds for a missing one (the program's own
// SQL names such a column through Dialect::EmptyAsNull or NanAsNull).
//
// Given its connection's SqliteStatementCache, a statement takes an idle
// compiled form of the same text from it and gives its own back when
// destroyed; without one it prepares and finalizes its own. With it, a run
// of the statement past the connection's statement limit fails with 3146,
// the engine's words "canceling statement due to statement timeout"
// (SqliteStatementClock).

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "SqliteStatementCache.h"
#include "Statement.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nimbrel {

class SqliteStatement : public Statement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql, std::shared_ptr<SqliteStatementCache> cache = nullptr);
  ~SqliteStatement() override;

  void Bind(std::span<const Value> values) override;
  // sqlite3_bind_parameter_count: the largest number of a ?NNN, :name,
  // @name or $name counts, as the engine numbers them.
  int ParameterCount() const override;
  bool Step() override;
  void Reset() override;
  int64_t Changes() const override { return changes_; }
  int ColumnCount() const override { return static_cast<int>(columns_.size()); }
  const ColumnInfo& Column(int i) const override { return columns_[static_cast<size_t>(i)]; }
  Value Get(int i) override;
  void Read(int i, Value& out) override;
  void AppendCell(int i, std::string& out) override;
  bool IsNull(int i) override;
  bool GetString(int i, std::string& out) override;

 private:
  struct Finalizer {
    void operator()(sqlite3_stmt* s) const noexcept;
  };
  void ReadColumns();
  // Raises when the connection's transaction was ended by the engine: the
  // statement would run outside it.
  void RefuseOutsideEndedTransaction();
  // Whether the failure just met ended the connection's transaction (noted
  // for the statements that follow).
  bool EndedTransaction();
  // Raises 5 when the text after the first statement holds another: a
  // statement is one statement.
  static void RefuseSecondStatement(std::string_view tail);

  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
  std::vector<ColumnInfo> columns_;
  std::weak_ptr<SqliteStatementCache> cache_;  // unset when not cached
  SqliteStatementCache::Slot slot_;
  std::atomic<int64_t>* rows_read_ = nullptr;  // counts the rows stepped (RowsRead)
  // The connection's statement limit (none without a cache), and how long
  // this run of the statement has taken the engine so far.
  std::shared_ptr<SqliteStatementClock> clock_;
  SqliteStatementClock::Clock::duration ran_{};

  int64_t changes_ = 0;
  bool started_ = false;
  bool done_ = false;
  // Parameters of this or an earlier user are bound (Bind replaces them
  // all; a statement run without Bind clears a taken statement's first).
  bool bound_ = false;
  bool stale_bindings_ = false;
};

// The type a declared column type loads as; VType::Empty means "as stored".
VType SqliteDeclaredType(const char* decltype_text) noexcept;

}  // namespace nimbrel
