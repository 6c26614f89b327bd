/*
 * Copies rows of a notice table back into the same table with some values changed. CopyClonedRows
 * reads the selection, wraps each row in a ClonedRow, lets the caller's adjust change it and
 * inserts it through one TableRowWriter. Column names and values sit in two lists matched by
 * position.
 */
#include "ClonedRows.h"

#include "BasicRuntime.h"
#include "EngineFailure.h"
#include "Error.h"
#include "NoticeTables.h"
#include "TamblinState.h"

namespace nimbrel {

std::string CloneText(const Value& v) { return v.IsNullOrEmpty() ? std::string() : basic::CStr(v); }

Value CloneNumber(const Value& v) { return v.IsNullOrEmpty() ? Value(0) : v; }

ClonedRow::ClonedRow(const SourceRows& rows, size_t row) : columns_(rows.columns), values_(rows.rows[row]) {}

bool ClonedRow::Has(std::string_view column) const {
  for (const std::string& c : columns_) {
    // Names are compared exactly, so callers must use the lower-case spelling.
    if (c == column) return true;
  }
  return false;
}

Value ClonedRow::Get(std::string_view column) const {
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i] == column) return values_[i];
  }
  return Value::Null();
}

void ClonedRow::Set(std::string_view column, Value value) {
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i] == column) {
      values_[i] = std::move(value);
      return;
    }
  }
  // Both lists must grow together, since Get and InsertInto pair them by index.
  columns_.emplace_back(column);
  values_.push_back(std::move(value));
}

void ClonedRow::InsertInto(TableRowWriter& writer) const {
  std::vector<std::string> columns;
  std::vector<Value> values;
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (!writer.HasColumn(columns_[i])) continue;
    columns.push_back(columns_[i]);
    values.push_back(values_[i]);
  }
  writer.Insert(columns, values);
}

void CopyClonedRows(std::string_view table, const std::string& where, std::initializer_list<Value> params,
                    const std::string& source, const std::function<void(ClonedRow&)>& adjust) {
  Connection& cn = SharedConnection(source);
  try {
    // The whole selection is read before the first insert, so the new rows cannot turn up in it
    // and be copied again.
    const SourceRows rows =
        ReadRows(cn, "SELECT * FROM " + NoticeTableIdent(table, source) + " WHERE " + where, params);
    if (rows.empty()) return;
    TableRowWriter writer(cn, table, source);
    for (size_t r = 0; r < rows.rows.size(); ++r) {
      ClonedRow row(rows, r);
      adjust(row);
      row.InsertInto(writer);
    }
  } catch (const Error& e) {
    if (IsOdbcFailure(e)) RaiseWithEngineError(e, source);
    throw;
  }
}

}  // namespace nimbrel
