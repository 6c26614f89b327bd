#pragma once
// The row copy of the cloner: rows of one table of the shared connection read
// by a bound selection and added again to the same table after the step's
// overrides. Internal to tamblindb.
//
// A ClonedRow holds one source row by column name (lower case). Set changes
// a column's value, or adds one the selection lacked; InsertInto writes the
// columns the table has (a Set of a column the table lacks is dropped, so
// the overrides of optional columns need no catalog test of their own).
//
// Errors: CopyClonedRows raises an engine failure (3146) with the engine's
// first error under its source; other errors pass unchanged.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "TableRows.h"
#include "Value.h"

namespace nimbrel {

// A value as text, "" for Null; as a number, 0 for Null.
std::string CloneText(const Value& v);
Value CloneNumber(const Value& v);

class ClonedRow {
 public:
  ClonedRow(const SourceRows& rows, size_t row);

  bool Has(std::string_view column) const;
  // Null when the row has no such column.
  Value Get(std::string_view column) const;
  void Set(std::string_view column, Value value);
  void InsertInto(TableRowWriter& writer) const;

 private:
  std::vector<std::string> columns_;
  std::vector<Value> values_;
};

// Copies each row of `table` (a notice-database table) meeting `where` (fixed
// text with "?" for the bound params) after `adjust`; nothing when none.
void CopyClonedRows(std::string_view table, const std::string& where, std::initializer_list<Value> params,
                    const std::string& source, const std::function<void(ClonedRow&)>& adjust);

}  // namespace nimbrel
