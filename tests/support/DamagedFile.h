#pragma once
// A database file with one table damaged, as a failing disk leaves it: the
// table's root page overwritten. The engine then fails every read of that
// table with "database disk image is malformed", and its quick check finds
// that table (and no other) damaged. The file must not be open elsewhere
// while it is damaged.

#include <cstdint>
#include <fstream>
#include <string>

#include "BasicRuntime.h"
#include "SqliteConnection.h"
#include "Value.h"

namespace nimbrel::test {

inline void DamageTable(const std::string& file, const std::string& table) {
  int64_t page_size = 0;
  int64_t page = 0;
  {
    auto cn = SqliteConnection::Open(file, false, true);
    page_size = basic::CLng(cn->Scalar("PRAGMA page_size"));
    page = basic::CLng(cn->Scalar("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?",
                                  {Value(table)}));
  }
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp((page - 1) * page_size);
  out << std::string(static_cast<size_t>(page_size), '\xFF');
}

}  // namespace nimbrel::test
