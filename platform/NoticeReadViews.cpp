/*
 * Picks the notice tables that need a view, writes each view's statement and remembers which views
 * exist; running the statements is left to the caller. NoteMade has to follow the making of the
 * views, because Wanted leaves out what it has noted until Forget is called.
 */
#include "NoticeReadViews.h"

#include <algorithm>

#include "BasicRuntime.h"
#include "Connection.h"
#include "FloatingColumns.h"

namespace nimbrel {

bool NoticeReadViews::Shown(std::string_view table, std::string_view column, bool server) {
  return FloatingColumns::MayLackNumberOrDate(table, column) && (!server || FloatingColumns::Holds(table, column)) &&
         !FloatingColumns::LeadsAnIndex(table, column);
}

std::vector<std::string> NoticeReadViews::Wanted(std::span<const std::string> names) const {
  std::vector<std::string> wanted;
  for (const std::string& name : names) {
    std::string table = basic::LCase(name);
    if (std::find(wanted.begin(), wanted.end(), table) != wanted.end()) continue;
    // After Forget the list still names the old views, for dropping, but no longer keeps a table
    // from being wanted.
    if (!forgotten_ && std::find(made_.begin(), made_.end(), table) != made_.end()) continue;
    const std::span<const std::string> declared = FloatingColumns::ColumnsOf(table);
    const auto shown = [&](const std::string& column) { return Shown(table, column, server_); };
    if (std::none_of(declared.begin(), declared.end(), shown)) continue;
    wanted.push_back(std::move(table));
  }
  return wanted;
}

std::string NoticeReadViews::MakeSql(std::string_view table, std::span<const std::string> columns,
                                     std::string_view source) const {
  std::string sql = "CREATE TEMP VIEW " + QuoteIdent(table) + " AS SELECT ";
  for (const std::string& column : columns) {
    // Only the first column has the address of the span's data.
    if (&column != columns.data()) sql += ", ";
    const std::string name = QuoteIdent(column);
    if (!Shown(table, column, server_)) {
      sql += name;
    } else if (server_) {
      sql += "NULLIF(" + name + ", 'NaN') AS " + name;
    } else {
      // A subquery without a row gives Null; a stored Null fails the test too and so stays Null.
      sql += "(SELECT " + name + " WHERE " + name + " <> '') AS " + name;
    }
  }
  sql.append(" FROM ").append(source);
  return sql;
}

void NoticeReadViews::NoteMade(std::span<const std::string> tables) {
  // The old names go only here, so the caller can still read them from Made() while it drops the
  // views.
  if (forgotten_) made_.clear();
  forgotten_ = false;
  for (const std::string& table : tables) {
    if (std::find(made_.begin(), made_.end(), table) == made_.end()) made_.push_back(table);
  }
}

}  // namespace nimbrel
