#pragma once
// LoaderRowReader: the rows of one query of a store loader, read forward
// only from a prepared statement with bound parameters, with the row
// numbering and the column conversions that every loader shares.
//
// Row numbers are 16-bit, as the store's counts are: a 32768th row raises 6
// (overflow). Rows beyond the capacity the loader counted raise 9 (subscript
// out of range), since the store's arrays were made for that many. A Null in
// a column read without a Null substitute raises 94 (invalid use of Null);
// a value that does not convert raises the conversion's error (6 or 13).
// Engine failures raise 3146. The source of these errors names the table and
// column ("vr_basic.spa_earth"), so that the report row tells where the data
// is wrong. Nothing is swallowed here: the loaders turn errors into their
// status letter and error triple.

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "Connection.h"
#include "Statement.h"
#include "Value.h"

namespace nimbrel {

class LoaderRowReader {
 public:
  // Prepares sql on cn with params bound; table names the rows in errors.
  LoaderRowReader(Connection& cn, std::string_view sql, std::span<const Value> params, std::string table,
                  int capacity);

  // Moves to the next row; false after the last.
  bool Next();
  // The 1-based number of the current row.
  int Index() const noexcept { return index_; }

  Value Variant(int col);                              // as the engine gives it, Null kept
  bool IsNull(int col);
  std::string Text(int col);                           // text form; Null raises 94
  std::string TextOr(int col, std::string_view null_text);
  int16_t Int16(int col);                              // Null raises 94
  int32_t Long(int col);
  float Single(int col);
  double Double(int col);
  bool BooleanOr(int col, bool null_value);            // nonzero numbers true

  // The first column of the count query's first row; Null when it has no row.
  static Value CountValue(Connection& cn, std::string_view sql, std::span<const Value> params);
  // The same as a 16-bit count (6 past 32767); 0 when it has no row.
  static int16_t Count(Connection& cn, std::string_view sql, std::span<const Value> params);

 private:
  [[noreturn]] void RaiseNull(int col) const;
  std::string Source(int col) const;

  std::unique_ptr<Statement> statement_;
  std::string table_;
  int capacity_;
  int index_ = 0;
};

// The connection a loader reads; a missing one raises 91 (object not set).
Connection& LoaderConnection(const std::shared_ptr<Connection>& cn, std::string_view source);

// text with every "." replaced by the regional decimal sign, so that a
// stored number compares equal to a value written with that sign. An empty
// sign (regional settings not read) leaves the text as it is.
std::string WithDecimalSign(std::string text, std::string_view reg_decimal);

// The failure step of a loader: ErrFlag "E" and the error triple of e, its
// source after source_prefix.
void ReportLoadFailure(const std::exception& e, std::string_view source_prefix, int32_t& ErrNbr,
                       std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);

// A key column: trimmed; Null stored as " " and the load marked failed.
std::string KeyText(LoaderRowReader& rows, int col, std::string& ErrFlag);
// A column with the substitute " ": trimmed unless Null.
std::string TrimmedOr(LoaderRowReader& rows, int col);

// What a loader of a rules table filtered by notice kind tells the steps
// they all share (LoadKindTable).
struct KindTable {
  std::string_view table;          // names the rows in errors
  std::string_view count_sql;      // the kind's row count, one "?" for the kind
  std::string_view rows_sql;       // the kind's rows in the order the store keeps
  std::string_view source_prefix;  // put before a failure's source
  bool empty_fails = true;         // a kind without rows fails the load
};

// The steps of every loader of a kind-filtered rules table, in order: empty
// the table (so a failed or empty load shows nothing of the previous run),
// count the kind's rows, make the arrays, read each row, index.
// sized(count) stores the count as the table keeps it, makes the arrays and
// answers the number of rows (a 16-bit count raises 6 past 32767);
// read(rows, i) fills row i; index() builds the table's lookups. A failure
// goes to the error triple; the table is indexed as far as it was read.
template <typename Sized, typename Read, typename Index>
void LoadKindTable(const std::shared_ptr<Connection>& db, std::string_view spa_earth, const KindTable& t,
                   Sized sized, Read read, Index index, int32_t& ErrNbr, std::string& ErrSrc,
                   std::string& ErrDscr, std::string& ErrFlag) {
  sized(Value(int16_t{0}));
  try {
    Connection& cn = LoaderConnection(db, t.table);
    const Value kind[] = {Value(spa_earth)};
    Value count = LoaderRowReader::CountValue(cn, t.count_sql, kind);
    if (count.IsNull()) count = Value(int16_t{0});
    const int n = sized(count);
    if (n == 0) {
      if (t.empty_fails) ErrFlag = 'E';
      return;
    }
    LoaderRowReader rows(cn, t.rows_sql, kind, std::string(t.table), n);
    while (rows.Next()) read(rows, static_cast<size_t>(rows.Index()));
  } catch (const std::exception& e) {
    ReportLoadFailure(e, t.source_prefix, ErrNbr, ErrSrc, ErrDscr, ErrFlag);
  }
  index();
}

}  // namespace nimbrel
