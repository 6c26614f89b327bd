#include "FloatingColumns.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SchemaScripts.h"

namespace nimbrel {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

std::string_view Word(std::string_view line, size_t& at) {
  while (at < line.size() && line[at] == ' ') ++at;
  const size_t start = at;
  while (at < line.size() && line[at] != ' ' && line[at] != '(' && line[at] != ',') ++at;
  return line.substr(start, at - start);
}

bool IsText(const std::string& type) {
  return type.starts_with("varchar") || type.starts_with("char") || type == "text" || type == "clob";
}

struct Columns {
  std::set<std::pair<std::string, std::string>> floating;
  std::set<std::pair<std::string, std::string>> nullable_typed;  // numbers and dates without NOT NULL
  std::set<std::pair<std::string, std::string>> index_leads;
  std::map<std::string, std::vector<std::string>, std::less<>> declared;  // every column, in order
};

// "CREATE [UNIQUE] INDEX name ON table (column, ...)": the table and the
// column the index leads with, noted in `columns`.
void ReadIndex(std::string_view line, size_t at, Columns& columns) {
  std::string word = Lower(Word(line, at));
  if (word == "unique") word = Lower(Word(line, at));
  if (word != "index") return;
  Word(line, at);  // the index's name
  if (Lower(Word(line, at)) != "on") return;
  std::string table = Lower(Word(line, at));
  while (at < line.size() && (line[at] == ' ' || line[at] == '(')) ++at;
  std::string column = Lower(Word(line, at));
  if (!table.empty() && !column.empty()) columns.index_leads.emplace(std::move(table), std::move(column));
}

// The schema states one column a line, "    name TYPE ...", inside the
// "CREATE TABLE name (" line of its table, and each index on a line of its
// own (schema/notice.sql says so).
Columns Read() {
  Columns columns;
  const std::string_view ddl = NoticeSchemaDdl();
  std::string table;
  for (size_t start = 0; start < ddl.size();) {
    const size_t end = std::min(ddl.find('\n', start), ddl.size());
    const std::string_view line = ddl.substr(start, end - start);
    start = end + 1;
    size_t at = 0;
    const std::string first = Lower(Word(line, at));
    if (first == "create") {
      const size_t after_create = at;
      if (Lower(Word(line, at)) == "table") {
        table = Lower(Word(line, at));
      } else {
        table.clear();
        ReadIndex(line, after_create, columns);
      }
      continue;
    }
    if (table.empty() || line.empty() || line[0] != ' ' || first.empty()) continue;
    if (first == "primary" || first == "unique") continue;
    std::string column = first;
    if (column.size() > 2 && column.front() == '"' && column.back() == '"') column = column.substr(1, column.size() - 2);
    columns.declared[table].push_back(column);
    const std::string type = Lower(Word(line, at));
    if (type.empty() || IsText(type)) continue;
    if (type == "real" || type == "double") columns.floating.emplace(table, column);
    if (Lower(line.substr(at)).find("not null") == std::string::npos) {
      columns.nullable_typed.emplace(table, std::move(column));
    }
  }
  return columns;
}

const Columns& Schema() {
  static const Columns kColumns = Read();
  return kColumns;
}

}  // namespace

bool FloatingColumns::Holds(std::string_view table, std::string_view column) {
  return Schema().floating.count({Lower(table), Lower(column)}) > 0;
}

bool FloatingColumns::MayLackNumberOrDate(std::string_view table, std::string_view column) {
  return Schema().nullable_typed.count({Lower(table), Lower(column)}) > 0;
}

bool FloatingColumns::LeadsAnIndex(std::string_view table, std::string_view column) {
  return Schema().index_leads.count({Lower(table), Lower(column)}) > 0;
}

std::span<const std::string> FloatingColumns::ColumnsOf(std::string_view table) {
  const auto& declared = Schema().declared;
  const auto it = declared.find(Lower(table));
  if (it == declared.end()) return {};
  return it->second;
}

}  // namespace nimbrel
