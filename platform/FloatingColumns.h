#pragma once
// FloatingColumns: which columns of the notice database hold floating
// numbers (REAL or DOUBLE PRECISION), which may hold a missing number or
// date, and which lead an index, as the notice schema built into the
// library declares them (NoticeSchemaColumns), names taken in any letter
// case. A server keeps a NaN in a floating column where a file holds Null,
// and a file keeps an empty text '' in a number or date column where a
// server holds Null; whoever builds an order of a table's columns at run
// time asks here which of them to name through Dialect::NanAsNull or
// Dialect::EmptyAsNull, and the rules statements' views (NoticeReadViews)
// which of them to show so. Never raises but for a failed allocation.

#include <span>
#include <string>
#include <string_view>

namespace nimbrel {

class FloatingColumns {
 public:
  // True when `table` of the notice schema declares `column` (both in any
  // case) REAL or DOUBLE PRECISION.
  static bool Holds(std::string_view table, std::string_view column);
  // True when it declares `column` a number or a date of any type
  // (SMALLINT, INTEGER, REAL, DOUBLE PRECISION, TIMESTAMP, ...) without NOT
  // NULL: a column in which a server may hold Null and a file '' for it.
  static bool MayLackNumberOrDate(std::string_view table, std::string_view column);
  // True when an index of `table` (CREATE INDEX ... ON table (column, ...))
  // leads with `column`.
  static bool LeadsAnIndex(std::string_view table, std::string_view column);
  // The columns `table` (any case) declares, in lower case and in the
  // schema's order; none for a table the schema does not declare.
  static std::span<const std::string> ColumnsOf(std::string_view table);
};

}  // namespace nimbrel
