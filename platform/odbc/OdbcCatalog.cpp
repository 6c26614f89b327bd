#include "OdbcCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <unordered_set>
#include <utility>

#include "BasicRuntime.h"
#include "OdbcApi.h"
#include "OdbcConnection.h"
#include "OdbcStatement.h"
#include "StatementsRun.h"

namespace nimbrel {

namespace {

const std::string kCatalog = "OdbcConnection:Catalog";

// The rows of a catalog call, as the texts of the wanted columns (1-based).
template <typename Call>
std::vector<std::vector<std::string>> CatalogRows(SQLHDBC dbc, OdbcWatchdog& watchdog, Call call,
                                                  std::initializer_list<SQLUSMALLINT> columns) {
  const OdbcWatchdog::Call watched(watchdog, "catalog");
  odbc::StatementHandle stmt = odbc::NewStatement(dbc, watchdog, kCatalog);
  StatementsRun::Note(Backend::Odbc, StatementsRun::Kind::Catalog);
  odbc::Check(call(stmt.get()), SQL_HANDLE_STMT, stmt.get(), kCatalog);
  std::vector<std::vector<std::string>> rows;
  std::vector<SQLWCHAR> buffer;
  for (;;) {
    const SQLRETURN rc = SQLFetch(stmt.get());
    if (rc == SQL_NO_DATA) break;
    odbc::Check(rc, SQL_HANDLE_STMT, stmt.get(), kCatalog);
    std::vector<std::string>& row = rows.emplace_back();
    for (SQLUSMALLINT c : columns) {
      odbc::ReadText(stmt.get(), c, buffer, row.emplace_back(), kCatalog);
    }
  }
  return rows;
}

// The names of a list written as ReadSchemaAtOnce writes it ("6:seq_no7:grp_id"),
// as the server spells them; lengths count characters (UTF-8 sequences). A list that
// does not read so gives no names.
std::vector<std::string> NamesOf(const std::string& list) {
  std::vector<std::string> names;
  size_t at = 0;
  while (at < list.size()) {
    const size_t colon = list.find(':', at);
    if (colon == std::string::npos || colon == at || colon - at > 9) return {};
    size_t chars = 0;
    for (size_t i = at; i < colon; ++i) {
      if (list[i] < '0' || list[i] > '9') return {};
      chars = chars * 10 + static_cast<size_t>(list[i] - '0');
    }
    size_t end = colon + 1;
    for (size_t n = 0; n < chars; ++n) {
      if (end >= list.size()) return {};
      ++end;
      while (end < list.size() && (static_cast<unsigned char>(list[end]) & 0xC0) == 0x80) ++end;
    }
    names.push_back(list.substr(colon + 1, end - colon - 1));
    at = end;
  }
  return names;
}

// Whether two of the names differ only in case ("Mixed" and mixed).
bool HasCaseTwins(const std::vector<std::string>& names) {
  std::unordered_set<std::string> seen;
  for (const std::string& name : names) {
    if (!seen.insert(odbc::Lower(name)).second) return true;
  }
  return false;
}

// The spellings the driver is asked for a table by: as the caller wrote
// it, then in lower case (the server folds a name that is not quoted).
std::vector<std::string> DriverSpellings(std::string_view table) {
  std::vector<std::string> spellings{std::string(table)};
  if (std::string lower = odbc::Lower(table); lower != spellings.front()) spellings.push_back(std::move(lower));
  return spellings;
}

}  // namespace

template <typename Call>
auto OdbcCatalog::Asked(Call call) -> decltype(call()) {
  try {
    return call();
  } catch (const Error& e) {
    cn_.StatementFailed(e);
    throw;
  }
}

void OdbcCatalog::Forget() noexcept {
  primary_keys_.clear();
  table_columns_.clear();
  spelled_.clear();
}

const std::string* OdbcCatalog::Known(std::string_view table) const {
  if (auto it = table_columns_.find(std::string(table)); it != table_columns_.end()) return &it->first;
  const auto it = spelled_.find(odbc::Lower(table));
  if (it == spelled_.end() || it->second.empty() || table_columns_.count(it->second) == 0) return nullptr;
  return &it->second;
}

std::string OdbcCatalog::TablePattern(std::string_view table) const {
  std::string pattern;
  for (char c : table) {
    if ((c == '_' || c == '%') && !search_escape_.empty()) pattern += search_escape_;
    pattern += c;
  }
  return pattern;
}

bool OdbcCatalog::TableExists(std::string_view table) {
  // A run asks about every table it checks: a table or view read at once
  // in this epoch exists; any other is asked of the driver.
  if (cn_.SchemaEpoch() != 0) {
    if (Known(table) != nullptr) return true;
    if (ReadSchemaAtOnce() && Known(table) != nullptr) return true;
  }
  for (const std::string& spelling : DriverSpellings(table)) {
    const std::vector<std::string> names = TablesLike(TablePattern(spelling));
    if (std::find(names.begin(), names.end(), spelling) != names.end()) return true;
  }
  return false;
}

std::vector<std::string> OdbcCatalog::TablesLike(const std::string& pattern) {
  std::vector<SQLWCHAR> wide = odbc::Wide(pattern);
  std::vector<SQLWCHAR> types = odbc::Wide("TABLE,VIEW");
  const auto rows = Asked([&] { return CatalogRows(
      cn_.dbc_.get(), watchdog_,
      [&](SQLHSTMT stmt) {
        return SQLTablesW(stmt, nullptr, 0, nullptr, 0, wide.data(), SQL_NTS, types.data(), SQL_NTS);
      },
      {3}); });
  std::vector<std::string> names;
  names.reserve(rows.size());
  for (const auto& row : rows) names.push_back(row[0]);
  return names;
}

std::vector<std::string> OdbcCatalog::AbsentTables(std::span<const std::string_view> tables) {
  // The names of a run's checks come to a few rows of a notice database's
  // hundred or so.
  std::unordered_set<std::string> present;
  for (const std::string& name : TablesLike("%")) present.insert(odbc::Lower(name));
  std::vector<std::string> absent;
  for (std::string_view table : tables) {
    if (present.count(odbc::Lower(table)) == 0) absent.emplace_back(table);
  }
  return absent;
}

bool OdbcCatalog::ReadSchemaAtOnce() {
  if (!cn_.InTransaction() || cn_.DbmsName() != "PostgreSQL" || read_epoch_ == cn_.SchemaEpoch()) return false;
  read_epoch_ = cn_.SchemaEpoch();
  // One row per table of the search path's own schemas (the system's
  // catalogs are asked of the driver): its columns in order and its
  // primary key in key order, each name written as its length in
  // characters, ":" and the name, so that any name reads back whole
  // (NamesOf).
  static constexpr char kTables[] =
      "WITH t AS (SELECT c.oid, c.relname FROM pg_catalog.pg_class c WHERE c.relkind IN ('r', 'v', 'p')"
      " AND c.relnamespace IN (SELECT n.oid FROM pg_catalog.pg_namespace n"
      " WHERE n.nspname = ANY (pg_catalog.current_schemas(false))) AND pg_catalog.pg_table_is_visible(c.oid)),"
      " cols AS (SELECT a.attrelid, string_agg(length(a.attname) || ':' || a.attname, '' ORDER BY a.attnum) AS names"
      " FROM pg_catalog.pg_attribute a JOIN t ON t.oid = a.attrelid WHERE a.attnum > 0 AND NOT a.attisdropped"
      " GROUP BY a.attrelid),"
      " keys AS (SELECT i.indrelid, string_agg(length(a.attname) || ':' || a.attname, ''"
      " ORDER BY array_position(i.indkey::int2[], a.attnum)) AS names FROM pg_catalog.pg_index i"
      " JOIN t ON t.oid = i.indrelid JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid"
      " AND a.attnum = ANY(i.indkey) WHERE i.indisprimary GROUP BY i.indrelid)"
      " SELECT t.relname, cols.names, keys.names FROM t JOIN cols ON cols.attrelid = t.oid"
      " LEFT JOIN keys ON keys.indrelid = t.oid";
  OdbcStatement st(cn_, kTables);
  while (st.Step()) {
    const std::string table = basic::ToText(st.Get(0));
    // Two tables whose names differ only in case are each found by their
    // own spelling only.
    if (auto [at, fresh] = spelled_.try_emplace(odbc::Lower(table), table); !fresh && at->second != table) {
      at->second.clear();
    }
    std::vector<std::string> columns = NamesOf(basic::ToText(st.Get(1)));
    // A table of no columns, or of two whose names differ only in case, is
    // asked of the driver, which describes each column as it stands.
    if (columns.empty() || HasCaseTwins(columns)) continue;
    primary_keys_.try_emplace(table, NamesOf(basic::ToText(st.Get(2))));
    table_columns_.try_emplace(table, std::move(columns));
  }
  return true;
}

std::vector<std::string> OdbcCatalog::TableColumns(std::string_view table) {
  // Each record set with an ORDER BY checks its columns when it opens, once
  // per group: asked of the catalog once per table and epoch.
  const bool keep = cn_.SchemaEpoch() != 0;
  if (keep) {
    const std::string* known = Known(table);
    if (known == nullptr && ReadSchemaAtOnce()) known = Known(table);
    if (known != nullptr) return table_columns_.at(*known);
  }
  std::vector<std::string> columns;
  for (const std::string& spelling : DriverSpellings(table)) {
    std::vector<SQLWCHAR> pattern = odbc::Wide(TablePattern(spelling));
    // TABLE_SCHEM, TABLE_NAME, COLUMN_NAME, in ordinal order within a table.
    const auto rows = Asked([&] { return CatalogRows(
        cn_.dbc_.get(), watchdog_,
        [&](SQLHSTMT stmt) { return SQLColumnsW(stmt, nullptr, 0, nullptr, 0, pattern.data(), SQL_NTS, nullptr, 0); },
        {2, 3, 4}); });
    const std::string* schema = nullptr;  // the first schema that has the table
    for (const auto& row : rows) {
      if (row[1] != spelling) continue;
      if (schema == nullptr) schema = &row[0];
      if (row[0] == *schema) columns.push_back(row[2]);
    }
    if (!columns.empty()) break;
  }
  // An unknown table has no columns yet; it is asked again next time.
  if (keep && !columns.empty()) table_columns_.emplace(std::string(table), columns);
  return columns;
}

std::vector<std::string> OdbcCatalog::PrimaryKey(std::string_view table) {
  // Every updatable record set asks when it opens: asked of the catalog
  // once per table and epoch (each question costs the server a plan of a
  // catalog query, more than reading a group's rows).
  const bool keep = cn_.SchemaEpoch() != 0;
  if (keep) {
    const std::string* known = Known(table);
    if (known == nullptr && ReadSchemaAtOnce()) known = Known(table);
    // (A table whose columns alone the driver gave has no key kept yet.)
    if (auto it = primary_keys_.find(known != nullptr ? *known : std::string(table)); it != primary_keys_.end()) {
      return it->second;
    }
  }
  std::vector<std::pair<int, std::string>> keyed;
  for (const std::string& spelling : DriverSpellings(table)) {
    std::vector<SQLWCHAR> name = odbc::Wide(spelling);
    // TABLE_SCHEM, COLUMN_NAME, KEY_SEQ.
    const auto rows = Asked([&] { return CatalogRows(
        cn_.dbc_.get(), watchdog_,
        [&](SQLHSTMT stmt) { return SQLPrimaryKeysW(stmt, nullptr, 0, nullptr, 0, name.data(), SQL_NTS); },
        {2, 4, 5}); });
    for (const auto& row : rows) {
      if (row[0] != rows.front()[0]) continue;
      keyed.emplace_back(std::atoi(row[2].c_str()), row[1]);
    }
    if (!keyed.empty()) break;
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> key;
  for (auto& [seq, column] : keyed) key.push_back(std::move(column));
  if (keep) primary_keys_.emplace(std::string(table), key);
  return key;
}

}  // namespace nimbrel
