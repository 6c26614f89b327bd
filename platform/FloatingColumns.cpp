/*
 * Answers questions about a table's columns from the built-in schema, without querying a database.
 * The yes-or-no questions go through one template, which learns from a member pointer which set of
 * the table's entry to search.
 */
#include "FloatingColumns.h"

#include <string>

#include "BasicRuntime.h"
#include "NoticeSchemaColumns.h"

namespace nimbrel {
namespace {

// Whether `set` of `table`'s schema entry (both names in any case) holds
// `column`.
template <typename Set>
bool Declares(std::string_view table, std::string_view column, Set NoticeSchemaColumns::Table::*set) {
  // A table without an entry gives a null pointer here, and so the answer false, not an error.
  const NoticeSchemaColumns::Table* of = NoticeSchemaColumns::Of(basic::LCase(table));
  return of != nullptr && (of->*set).count(basic::LCase(column)) > 0;
}

}  // namespace

bool FloatingColumns::Holds(std::string_view table, std::string_view column) {
  return Declares(table, column, &NoticeSchemaColumns::Table::floating);
}

bool FloatingColumns::MayLackNumberOrDate(std::string_view table, std::string_view column) {
  return Declares(table, column, &NoticeSchemaColumns::Table::may_lack);
}

bool FloatingColumns::LeadsAnIndex(std::string_view table, std::string_view column) {
  return Declares(table, column, &NoticeSchemaColumns::Table::index_leads);
}

std::span<const std::string> FloatingColumns::ColumnsOf(std::string_view table) {
  const NoticeSchemaColumns::Table* of = NoticeSchemaColumns::Of(basic::LCase(table));
  if (of == nullptr) return {};
  // The span views the schema entry's own list; nothing is copied.
  return of->columns;
}

}  // namespace nimbrel
