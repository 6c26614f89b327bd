#include "FloatingColumns.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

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
};

// The schema states one column a line, "    name TYPE ...", inside the
// "CREATE TABLE name (" line of its table (schema/notice.sql says so).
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
      if (Lower(Word(line, at)) == "table") table = Lower(Word(line, at));
      continue;
    }
    if (table.empty() || line.empty() || line[0] != ' ' || first.empty()) continue;
    const std::string type = Lower(Word(line, at));
    if (type.empty() || IsText(type) || first == "primary" || first == "unique") continue;
    std::string column = first;
    if (column.size() > 2 && column.front() == '"' && column.back() == '"') column = column.substr(1, column.size() - 2);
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

}  // namespace nimbrel
