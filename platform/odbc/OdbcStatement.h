#pragma once
// OdbcStatement: a statement of an OdbcConnection (made only by
// OdbcConnection::Prepare; callers see the Statement interface). It owns its
// statement handle; the connection (its handle and its watchdog, which
// watches each call that may wait on the server) must outlive it. A failure
// of the server's is told to the connection, whose open transaction it
// ends (OdbcConnection.h).
//
// Values bind as the classic types: Integer and Boolean (-1/0) as SMALLINT,
// Long as INTEGER, Single as REAL, Double as DOUBLE, String as wide VARCHAR,
// Date as TIMESTAMP (to the second), Null and Empty as a NULL VARCHAR. The
// PostgreSQL driver casts the values of a statement it sends with them to
// the bound type (a SMALLINT compared with a VARCHAR column fails there),
// where a prepared statement's are left for the server to type from where
// each stands; so they are bound there as VARCHAR of their own C type, and
// the server types them that way.
// Columns load by their SQL type: SMALLINT/TINYINT Integer, INTEGER Long,
// BIGINT Long (Double when past the 32-bit range), REAL Single,
// FLOAT/DOUBLE/NUMERIC/DECIMAL Double, BIT Boolean, DATE/TIME/TIMESTAMP Date,
// everything else String. A NaN loads as Null in every one of them, as a
// database file holds it. A DATE or TIMESTAMP is read as its text and is a
// Date only in the years a Basic date holds (100 to 9999, to the second, as
// a file's date text is read); outside them it loads as its text, as a
// file holds it: "0050-01-01 00:00:00", "0044-03-15 00:00:00 BC" and, for a
// year past 9999, infinity and -infinity, which the PostgreSQL driver
// writes as other dates, the server's own text ("10000-01-01 00:00:00",
// "infinity"), asked for again (ServerDateTexts).
//
// Failures raise nimbrel::Error 3146 with the driver's diagnostics, under the
// source "OdbcStatement:<operation>".

#include <sql.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "OdbcApi.h"
#include "OdbcWatchdog.h"
#include "ServerDateTexts.h"
#include "SqlText.h"
#include "Statement.h"

namespace nimbrel {

class OdbcConnection;

class OdbcStatement : public Statement {
 public:
  // Sent with its values at each run (SQLExecDirect), never prepared on
  // the server: the PostgreSQL driver prepares in two round trips of its
  // own (the text, then its description) and frees in a third, a rollback
  // to a savepoint makes it forget what it prepared before, and a run on a
  // server, measured both ways, took no longer unprepared. Its values are
  // not counted against its placeholders before it runs (the server does
  // that when it does), unless a caller asks ParameterCount.
  OdbcStatement(OdbcConnection& cn, std::string_view sql);
  // The same, for a text whose effect its caller has read already.
  OdbcStatement(OdbcConnection& cn, std::string_view sql, StatementEffect effect);
  ~OdbcStatement() override;

  void Bind(std::span<const Value> values) override;
  // The driver's own count (SQLNumParams) of the text as it is sent, asked
  // of a handle prepared only for the question and freed at once: the
  // PostgreSQL driver counts the "?"s it reads as code on the client,
  // asking the server nothing. Kept by the connection per text.
  int ParameterCount() const override;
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
  // Describes the result columns of `stmt`: this statement's own once it
  // has run, or a handle prepared only to be asked.
  void DescribeOnServer(SQLHSTMT stmt) const;
  bool StepOnServer();
  void CloseCursor() noexcept;
  // The open read's cursor is done with (OdbcGuardSavepoint follows it).
  void ReadDone() noexcept;
  // The current row's column i, read (with the columns before it) on first use.
  const Value& Cached(int i);
  void ReadColumn(int i, Value& into);
  // A date or timestamp column of the current row as the driver writes it,
  // as a date or as its text (see above); one whose text may hide another
  // value awaits the server's own (TakeOwnDateTexts).
  void ReadDate(int i, Value& into);
  // Reads the rest of the current row, then gives each of its dates that
  // awaits the server's own text that text where it is one no date holds.
  void TakeOwnDateTexts();
  // The server's own date texts of this run's rows, asked once.
  ServerDateTexts AskOwnDateTexts();

  OdbcConnection& cn_;
  OdbcWatchdog& watchdog_;
  std::string sql_;
  mutable std::vector<SQLWCHAR> text_;  // sql_ as the driver takes it (it asks for it writable)
  // A plain read or a write runs past the guard in a transaction
  // (OdbcConnection.h); read from the text as the server reads it.
  StatementEffect effect_;
  bool ends_failure_;  // a rollback: taken by a transaction a failed statement ended
  odbc::StatementHandle stmt_;
  std::vector<Parameter> params_;
  std::vector<Value> bound_;  // the values of params_, for AskOwnDateTexts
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
  // The current row's date columns that await the server's own text, and
  // those texts for this run of the statement once asked. The statement
  // that asks them takes the driver's texts as they are.
  std::vector<size_t> awaiting_own_text_;
  std::optional<ServerDateTexts> own_date_texts_;
  bool asks_own_texts_ = true;
  int64_t changes_ = 0;
  bool started_ = false;
  bool done_ = false;
  // The guard's mark of this read while its rows are being stepped; 0: none.
  uint64_t open_mark_ = 0;
};

}  // namespace nimbrel
