#pragma once
// RowsRead: how many result rows the SQLite statements of this process have
// stepped through, by each table a statement's columns come from (lower
// case): a row of a join reads a row of every table it shows a column of. A
// statement finds its counter once, when it is prepared, under the list of
// its tables; each row then costs one relaxed atomic add. Rows of statements
// whose columns come from no table (count(*), expressions) are not counted.
//
// It is how a measurement tells that a validation run read every row of a
// notice: reset before the run, read after it.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace nimbrel {

class RowsRead {
 public:
  // The counter of a table, or of the tables of a join given as one
  // comma-separated list; it stays valid for the life of the process.
  static std::atomic<int64_t>* Counter(std::string_view tables);
  // Rows counted so far, by table.
  static std::map<std::string, int64_t> ByTable();
  // Sets every counter back to zero.
  static void Reset();
};

}  // namespace nimbrel
