#pragma once
// Rows read from one database and added to another by column name: what the
// export and the findings transfer share. Internal to tamblindb.
//
// SourceRows holds a selection of the source as read (column names in lower
// case, in the source's order). TableRowWriter adds rows to one table of the
// target: it asks the target's catalog for the table's columns once, and
// builds each INSERT from those names (quoted), never from the source's
// text; values are bound. A row holds the columns the caller sets; the others
// take the target's defaults.
//
// Errors: engine failures reach the caller unchanged (3146); a table off the
// notice database's list raises 5 (invalid call) under the given source.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Connection.h"
#include "Statement.h"
#include "Value.h"

namespace nimbrel {

struct SourceRows {
  std::vector<std::string> columns;
  std::vector<std::vector<Value>> rows;

  bool empty() const noexcept { return rows.empty(); }
  // The column's position; -1 when the selection has no such column.
  int Index(std::string_view column) const;
  // The row's value of a column; Null when the selection lacks it.
  Value Get(size_t row, std::string_view column) const;
};

// Runs a SELECT with bound values and keeps every row it returns.
SourceRows ReadRows(Connection& cn, std::string_view sql, std::span<const Value> params);
SourceRows ReadRows(Connection& cn, std::string_view sql, std::initializer_list<Value> params);

class TableRowWriter {
 public:
  TableRowWriter(Connection& target, std::string_view table, const std::string& source);

  // False when the target has no such table: Insert then names the
  // caller's columns and lets the engine refuse the statement.
  bool Exists() const noexcept { return !target_columns_.empty(); }
  // True when the target's table has the column (any case).
  bool HasColumn(std::string_view column) const;
  const std::string& Table() const noexcept { return table_; }

  // One row: column names (each one HasColumn answers for, or names read
  // from the source's catalog when the table is missing) and their values.
  void Insert(const std::vector<std::string>& columns, const std::vector<Value>& values);

 private:
  Connection& target_;
  std::string table_;
  std::vector<std::string> target_columns_;
  std::map<std::string, std::unique_ptr<Statement>> statements_;  // by column list
};

}  // namespace nimbrel
