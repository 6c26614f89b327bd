/*
 * Moves rows between databases by column name. ReadRows takes a whole selection into memory, so
 * its statement is finished before the caller writes anything. TableRowWriter then adds rows one
 * at a time to a single table and keeps one prepared INSERT per column list. Names are compared in
 * lower case on both sides, so differences in case between source and target do not matter.
 */
#include "TableRows.h"

#include <algorithm>

#include "Error.h"
#include "NoticeTables.h"

namespace nimbrel {

int SourceRows::Index(std::string_view column) const {
  const std::string name = LowerAscii(column);
  for (size_t i = 0; i < columns.size(); ++i) {
    // ReadRows stores the names in lower case, so lowering the wanted name is enough; if a name
    // occurs twice in the selection, the first position wins.
    if (columns[i] == name) return static_cast<int>(i);
  }
  return -1;
}

Value SourceRows::Get(size_t row, std::string_view column) const {
  const int i = Index(column);
  return i < 0 ? Value::Null() : rows[row][static_cast<size_t>(i)];
}

SourceRows ReadRows(Connection& cn, std::string_view sql, std::span<const Value> params) {
  SourceRows out;
  auto st = cn.Prepare(sql);
  st->Bind(params);
  bool first = true;
  while (st->Step()) {
    const int n = st->ColumnCount();
    if (first) {
      for (int i = 0; i < n; ++i) out.columns.push_back(LowerAscii(st->Column(i).name));
      first = false;
    }
    std::vector<Value>& row = out.rows.emplace_back();
    row.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) row.push_back(st->Get(i));
  }
  // No row came, so the loop did not read the names; taking them here lets an empty result still
  // answer Index.
  if (first) {
    for (int i = 0; i < st->ColumnCount(); ++i) out.columns.push_back(LowerAscii(st->Column(i).name));
  }
  return out;
}

SourceRows ReadRows(Connection& cn, std::string_view sql, std::initializer_list<Value> params) {
  return ReadRows(cn, sql, std::span<const Value>(params.begin(), params.size()));
}

TableRowWriter::TableRowWriter(Connection& target, std::string_view table, const std::string& source)
    : target_(target), table_(LowerAscii(table)) {
  NoticeTableIdent(table_, source);  // refuses a name off the fixed list
  for (std::string& c : target_.TableColumns(table_)) target_columns_.push_back(LowerAscii(c));
}

bool TableRowWriter::HasColumn(std::string_view column) const {
  return std::find(target_columns_.begin(), target_columns_.end(), LowerAscii(column)) != target_columns_.end();
}

void TableRowWriter::Insert(const std::vector<std::string>& columns, const std::vector<Value>& values) {
  // The key is the list as given: the same columns in another order or case prepare a further
  // statement.
  std::string key;
  for (const std::string& c : columns) key += c + ",";
  auto it = statements_.find(key);
  if (it == statements_.end()) {
    std::string names;
    std::string marks;
    for (const std::string& c : columns) {
      // The identifier comes from the target's catalog, not from the caller;
      // a missing table keeps the source's names for the engine to refuse.
      std::string ident = c;
      if (Exists()) {
        auto found = std::find(target_columns_.begin(), target_columns_.end(), LowerAscii(c));
        if (found == target_columns_.end()) {
          throw Error(err::kItemNotFound, "TableRowWriter:Insert",
                      "Column '" + c + "' is not in table '" + table_ + "' of the target.");
        }
        ident = *found;
      }
      if (!names.empty()) {
        names += ", ";
        marks += ", ";
      }
      names += QuoteIdent(ident);
      marks += "?";
    }
    const std::string sql = "INSERT INTO " + QuoteIdent(table_) + " (" + names + ") VALUES (" + marks + ")";
    it = statements_.emplace(key, target_.Prepare(sql)).first;
  }
  Statement& st = *it->second;
  // The kept statement was stepped to its end by the previous row and has to be reset before new
  // values are bound.
  st.Reset();
  st.Bind(values);
  while (st.Step()) {
  }
}

}  // namespace nimbrel
