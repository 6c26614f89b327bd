#include "NoticeSchemaColumns.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "BasicRuntime.h"
#include "SchemaScripts.h"

namespace nimbrel {
namespace {

std::string_view Word(std::string_view line, size_t& at) {
  while (at < line.size() && line[at] == ' ') ++at;
  const size_t start = at;
  while (at < line.size() && line[at] != ' ' && line[at] != '(' && line[at] != ',') ++at;
  return line.substr(start, at - start);
}

bool IsText(const std::string& type) {
  return type.starts_with("varchar") || type.starts_with("char") || type == "text" || type == "clob";
}

struct Schema {
  std::map<std::string, NoticeSchemaColumns::Table, std::less<>> tables;
  std::set<std::string, std::less<>> any;
};

// "CREATE [UNIQUE] INDEX name ON table (column, ...)": the column the index
// leads with, noted with its table.
void ReadIndex(std::string_view line, size_t at, Schema& schema) {
  std::string word = basic::LCase(Word(line, at));
  if (word == "unique") word = basic::LCase(Word(line, at));
  if (word != "index") return;
  Word(line, at);  // the index's name
  if (basic::LCase(Word(line, at)) != "on") return;
  std::string table = basic::LCase(Word(line, at));
  while (at < line.size() && (line[at] == ' ' || line[at] == '(')) ++at;
  std::string column = basic::LCase(Word(line, at));
  if (!table.empty() && !column.empty()) schema.tables[table].index_leads.insert(std::move(column));
}

// The schema states one column a line, "    name TYPE ..." (a name that is
// an SQL keyword in double quotes), inside the "CREATE TABLE name (" line
// of its table, and each index on a line of its own, with lower-case names
// (schema/notice.sql says so); a line of a table's keys ("PRIMARY KEY
// (...)", "UNIQUE (...)") declares none.
Schema Read() {
  Schema schema;
  const std::string_view ddl = NoticeSchemaDdl();
  std::string table;
  for (size_t start = 0; start < ddl.size();) {
    const size_t end = std::min(ddl.find('\n', start), ddl.size());
    const std::string_view line = ddl.substr(start, end - start);
    start = end + 1;
    size_t at = 0;
    const std::string first = basic::LCase(Word(line, at));
    if (first == "create") {
      const size_t after_create = at;
      if (basic::LCase(Word(line, at)) == "table") {
        table = basic::LCase(Word(line, at));
      } else {
        table.clear();
        ReadIndex(line, after_create, schema);
      }
      continue;
    }
    if (table.empty() || line.empty() || line[0] != ' ' || first.empty()) continue;
    if (first == "primary" || first == "unique") continue;
    std::string column = first;
    if (column.size() > 2 && column.front() == '"' && column.back() == '"')
      column = column.substr(1, column.size() - 2);
    NoticeSchemaColumns::Table& of = schema.tables[table];
    of.columns.push_back(column);
    schema.any.insert(column);
    const std::string type = basic::LCase(Word(line, at));
    if (type.empty() || IsText(type)) continue;
    if (type == "real" || type == "double") of.floating.insert(column);
    if (basic::LCase(line.substr(at)).find("not null") == std::string::npos) of.may_lack.insert(std::move(column));
  }
  return schema;
}

const Schema& TheSchema() {
  static const Schema kSchema = Read();
  return kSchema;
}

}  // namespace

const NoticeSchemaColumns::Table* NoticeSchemaColumns::Of(std::string_view table) {
  const auto& tables = TheSchema().tables;
  const auto it = tables.find(table);
  return it == tables.end() ? nullptr : &it->second;
}

bool NoticeSchemaColumns::Holds(std::string_view table, std::string_view column) {
  const Table* of = Of(table);
  return of != nullptr && std::find(of->columns.begin(), of->columns.end(), column) != of->columns.end();
}

bool NoticeSchemaColumns::AnyHolds(std::string_view column) { return TheSchema().any.count(column) > 0; }

}  // namespace nimbrel
