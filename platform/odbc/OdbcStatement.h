#pragma once
// OdbcStatement: a prepared statement of an OdbcConnection (made only by
// OdbcConnection::Prepare; callers see the Statement interface). It owns its
// statement handle; the connection (its handle and its watchdog, which
// watches each call that may wait on the server) must outlive it. A failure
// of the server's is told to the connection, whose open transaction it
// ends (OdbcConnection.h).
//
// Values bind as the classic types: Integer and Boolean (-1/0) as SMALLINT,
// Long as INTEGER, Single as REAL, Double as DOUBLE, String as wide VARCHAR,
// Date as TIMESTAMP (to the second), Null and Empty as a NULL VARCHAR. The
// PostgreSQL driver leaves the parameters of a prepared statement untyped,
// for the server to type from where each stands, but casts those of one it
// sends unprepared to the bound type (a SMALLINT compared with a VARCHAR
// column fails there); so an unprepared statement's values are bound as
// VARCHAR of their own C type, typed by the server the same way.
// Columns load by their SQL type: SMALLINT/TINYINT Integer, INTEGER Long,
// BIGINT Long (Double when past the 32-bit range), REAL Single,
// FLOAT/DOUBLE/NUMERIC/DECIMAL Double, BIT Boolean, DATE/TIME/TIMESTAMP Date,
// everything else String.
//
// Failures raise nimbrel::Error 3146 with the driver's diagnostics, under the
// source "OdbcStatement:<operation>".

#include <sql.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "OdbcApi.h"
#include "OdbcWatchdog.h"
#include "Statement.h"

namespace nimbrel {

class OdbcConnection;

class OdbcStatement : public Statement {
 public:
  // Reused: takes an idle handle of the same text from the connection's
  // cache inside a transaction (OdbcStatementCache.h), else prepares one;
  // where the driver prepares in round trips of its own
  // (OdbcConnection::SendsBeforePreparing) it first goes as Once does, until
  // its text has been sent kSentBeforePreparing times in the transaction
  // (outside one: the statement itself), and is prepared from then on. A
  // statement run once then costs one round trip instead of four (prepare,
  // describe, run, free), and one run often is prepared as before; the
  // server plans the first runs of a prepared statement anew anyway.
  // Once: a statement its caller runs once in the transaction, sent with
  // its values when it first runs and never kept, so that the server keeps
  // no prepared statement of it to be freed later (each freeing is a round
  // trip); its values are not counted against its placeholders before it
  // runs, and it is described by its run (one described before it runs is
  // prepared then, as a Reused one is).
  enum class Use : uint8_t { Reused, Once };
  static constexpr int kSentBeforePreparing = 5;
  OdbcStatement(OdbcConnection& cn, std::string_view sql, Use use = Use::Reused);
  // Gives the handle back to the cache, or lets it go.
  ~OdbcStatement() override;

  void Bind(std::span<const Value> values) override;
  bool Step() override;
  void Reset() override;
  int64_t Changes() const override { return changes_; }
  int ColumnCount() const override;
  const ColumnInfo& Column(int i) const override;
  Value Get(int i) override;
  // Packs from the row's cached value: no copy of the text on the way.
  void AppendCell(int i, std::string& out) override;
  bool IsNull(int i) override { return Cached(i).IsNull(); }
  bool GetString(int i, std::string& out) override;

 private:
  // How a column is read with SQLGetData.
  enum class Fetch : uint8_t { Short, Long, BigInt, Float, Double, Bit, Timestamp, Time, Text };

  // The buffer a bound parameter points at; it lives until the next Bind.
  struct Parameter {
    union {
      SQLSMALLINT small;
      SQLINTEGER integer;
      SQLREAL real;
      SQLDOUBLE dbl;
      SQL_TIMESTAMP_STRUCT timestamp;
    } number{};
    std::vector<SQLWCHAR> text;
    SQLLEN indicator = 0;
  };

  // Runs a call that reaches the server: a failure is told to the
  // connection before it goes on to the caller.
  template <typename Call>
  auto OnServer(Call call) const -> decltype(call());
  void Describe() const;
  // Prepares a statement made to go unprepared (Use above).
  void PrepareNow() const;
  // How often this statement's text was sent unprepared so far (Use above).
  int SentSoFar() const;
  void DescribeOnServer() const;
  bool StepOnServer();
  void CloseCursor() noexcept;
  // The open read's cursor is done with (OdbcGuardSavepoint follows it).
  void ReadDone() noexcept;
  // The current row's column i, read (with the columns before it) on first use.
  const Value& Cached(int i);
  void ReadColumn(int i, Value& into);

  OdbcConnection& cn_;
  OdbcWatchdog& watchdog_;
  std::string sql_;
  mutable bool once_;  // Use::Once: run by SQLExecDirect, never kept
  mutable std::vector<SQLWCHAR> once_text_;
  bool sends_first_ = false;  // Reused, going as Once until prepared
  int sent_ = 0;              // its own unprepared runs, outside a transaction
  bool writes_;        // INSERT, UPDATE or DELETE: run past the guard in a transaction
  bool reads_;         // a plain read: run past the guard in a transaction (OdbcConnection.h)
  bool ends_failure_;  // a rollback: taken by a transaction a failed statement ended
  uint64_t rollbacks_;  // the connection's Rollbacks() when this handle was made or taken
  uint64_t cache_epoch_ = 0;  // 0: made outside a transaction, never kept
  mutable bool failed_ = false;  // a call to the server failed: never kept
  mutable bool counted_ = false;  // counted in the connection's prepared_alive_
  odbc::StatementHandle stmt_;
  std::vector<Parameter> params_;
  // Result columns, read from the driver on first need (after execution when
  // possible, which costs no extra round trip).
  mutable bool described_ = false;
  mutable std::vector<ColumnInfo> columns_;
  mutable std::vector<Fetch> fetch_;
  // The current row's values read so far: columns [0, next_unread_) are in
  // row_; drivers may require ascending order, so reads go in order. The
  // slots and the text buffers are reused from row to row.
  std::vector<Value> row_;
  size_t next_unread_ = 0;
  bool on_row_ = false;
  std::vector<SQLWCHAR> text_buffer_;
  std::string text_utf8_;
  int64_t changes_ = 0;
  bool started_ = false;
  bool done_ = false;
  // The guard's mark of this read while its rows are being stepped; 0: none.
  uint64_t open_mark_ = 0;
};

}  // namespace nimbrel
