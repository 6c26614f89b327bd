#pragma once
// The loading steps that the reference-list loaders share (internal to the
// rule library): empty the table in the thread's ReferenceStore, count its
// rows, make the arrays that size, read the rows in the query's order with
// read_row(store, rows, i) for row i, index the table. A table without rows
// sets ErrFlag "E" and leaves the triple; an error sets ErrFlag "E" and the
// triple, its source after "Routine <loader> in Init class;  ". Never raises.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "Connection.h"
#include "LoaderRowReader.h"
#include "ReferenceStore.h"

namespace nimbrel {

template <typename ReadRow>
void LoadReferenceTable(const std::shared_ptr<Connection>& reference_db, std::string_view loader,
                        ReferenceStore::Table table, int16_t ReferenceStore::*count, std::string_view count_sql,
                        std::string_view rows_sql, const char* table_name, ReadRow read_row, int32_t& ErrNbr,
                        std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag) {
  ReferenceStore& store = Refs();
  store.Recreate(table, 0);
  store.*count = 0;
  try {
    Connection& cn = LoaderConnection(reference_db, table_name);
    const int16_t n = LoaderRowReader::Count(cn, count_sql, {});
    store.*count = n;
    if (n == 0) {
      ErrFlag = 'E';
      return;
    }
    store.Recreate(table, n);
    LoaderRowReader rows(cn, rows_sql, {}, table_name, n);
    while (rows.Next()) read_row(store, rows, static_cast<size_t>(rows.Index()));
  } catch (const std::exception& e) {
    ReportLoadFailure(e, "Routine " + std::string(loader) + " in Init class;  ", ErrNbr, ErrSrc, ErrDscr, ErrFlag);
  }
  store.Index(table);
}

}  // namespace nimbrel
