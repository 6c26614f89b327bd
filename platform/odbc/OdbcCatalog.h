#pragma once
// OdbcCatalog: what an OdbcConnection learns of the schema from the server's
// catalog (which tables and views exist, their columns and primary keys),
// kept for one schema epoch of the connection (OdbcConnection::SchemaEpoch):
// inside one transaction, until a statement of its own that may change the
// schema or the transaction's end; outside a transaction nothing is kept.
//
// Inside a transaction on PostgreSQL the columns and primary keys of every
// table the search path shows are read with one catalog statement, once per
// epoch (a run asks about tens of tables, and each of the driver's own
// catalog questions costs the server the plan of a large query); a table
// not among them is asked of the driver. Names are given as the server
// spells them. A table is found by its own spelling, else by the one table
// whose name is the same in any case; a table with two column names that
// differ only in case ("Mixed" and mixed) is asked of the driver, as is a
// name that several tables share in different cases. The driver is asked
// for a table as written, then in lower case (the server folds a name that
// is not quoted).
//
// Owned by the connection, whose handle and watchdog it borrows. A failed
// question raises 3146 under "OdbcConnection:Catalog" and, inside a
// transaction, is told to the connection as a failed statement's (it ends
// the transaction on the server).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nimbrel {

class OdbcConnection;
class OdbcWatchdog;

class OdbcCatalog {
 public:
  OdbcCatalog(OdbcConnection& cn, OdbcWatchdog& watchdog) noexcept : cn_(cn), watchdog_(watchdog) {}
  OdbcCatalog(const OdbcCatalog&) = delete;
  OdbcCatalog& operator=(const OdbcCatalog&) = delete;

  // The driver's escape of '_' and '%' in search patterns (SQL_SEARCH_PATTERN_ESCAPE).
  void SetSearchEscape(std::string escape) { search_escape_ = std::move(escape); }

  bool TableExists(std::string_view table);
  // The tables of the list that the database lacks, asked with one question
  // for every table and view (outside a transaction).
  std::vector<std::string> AbsentTables(std::span<const std::string_view> tables);
  std::vector<std::string> TableColumns(std::string_view table);
  std::vector<std::string> PrimaryKey(std::string_view table);
  // The epoch ended: what was learnt of the schema goes.
  void Forget() noexcept;

 private:
  // Runs a catalog question; a failure is told as a statement's.
  template <typename Call>
  auto Asked(Call call) -> decltype(call());
  // The spelling under which the table was read at once in this epoch;
  // nullptr when it was not (or several tables share its name in any case).
  const std::string* Known(std::string_view table) const;
  // Reads every visible table's columns and key at once (see above); false
  // when not read (outside a transaction, another engine, already read in
  // this epoch).
  bool ReadSchemaAtOnce();
  // The table name as a catalog search pattern: with the driver's escape before '_' and '%' so that they match only themselves.
  std::string TablePattern(std::string_view table) const;
  // The tables and views whose names match a catalog search pattern, as
  // spelled: one question to the driver.
  std::vector<std::string> TablesLike(const std::string& pattern);

  OdbcConnection& cn_;
  OdbcWatchdog& watchdog_;
  std::string search_escape_;
  // Primary keys and column names by table as spelled (by the server, or by
  // the caller who asked the driver), read in the epoch the connection is in.
  std::unordered_map<std::string, std::vector<std::string>> primary_keys_;
  std::unordered_map<std::string, std::vector<std::string>> table_columns_;
  // Each table read at once by its name in lower case: its spelling, or ""
  // when several tables share that name in different cases.
  std::unordered_map<std::string, std::string> spelled_;
  // The epoch in which every visible table's columns and key were read at
  // once; 0: not yet.
  uint64_t read_epoch_ = 0;
};

}  // namespace nimbrel
