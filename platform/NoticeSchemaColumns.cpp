#include "NoticeSchemaColumns.h"

#include <set>
#include <string>
#include <utility>

#include "SchemaScripts.h"

namespace nimbrel {
namespace {

struct Columns {
  std::set<std::pair<std::string, std::string>, std::less<>> of_table;
  std::set<std::string, std::less<>> any;
};

std::string_view Word(std::string_view line, size_t& at) {
  while (at < line.size() && line[at] == ' ') ++at;
  const size_t start = at;
  while (at < line.size() && line[at] != ' ' && line[at] != '(' && line[at] != ',') ++at;
  return line.substr(start, at - start);
}

// The schema states one column a line, "    name TYPE ..." (a name that is
// an SQL keyword in double quotes), inside the "CREATE TABLE name (" line
// of its table, with lower-case names (schema/notice.sql says so); a line
// of a table's keys ("PRIMARY KEY (...)", "UNIQUE (...)") declares none.
Columns Read() {
  Columns columns;
  const std::string_view ddl = NoticeSchemaDdl();
  std::string table;
  for (size_t start = 0; start < ddl.size();) {
    const size_t end = std::min(ddl.find('\n', start), ddl.size());
    const std::string_view line = ddl.substr(start, end - start);
    start = end + 1;
    size_t at = 0;
    const std::string_view first = Word(line, at);
    if (first == "CREATE") {
      table = Word(line, at) == "TABLE" ? std::string(Word(line, at)) : std::string();
      continue;
    }
    if (line.starts_with(")")) table.clear();
    if (table.empty() || !line.starts_with(" ") || first.empty() || first == "PRIMARY" || first == "UNIQUE") {
      continue;
    }
    std::string column(first);
    if (column.size() > 2 && column.front() == '"' && column.back() == '"') column = column.substr(1, column.size() - 2);
    columns.any.insert(column);
    columns.of_table.emplace(table, std::move(column));
  }
  return columns;
}

const Columns& Schema() {
  static const Columns kColumns = Read();
  return kColumns;
}

}  // namespace

bool NoticeSchemaColumns::Holds(std::string_view table, std::string_view column) {
  return Schema().of_table.count(std::pair<std::string, std::string>(table, column)) > 0;
}

bool NoticeSchemaColumns::AnyHolds(std::string_view column) { return Schema().any.count(column) > 0; }

}  // namespace nimbrel
