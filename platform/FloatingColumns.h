#pragma once
// FloatingColumns: which columns of the notice database hold floating
// numbers (REAL or DOUBLE PRECISION), as the notice schema built into the
// library declares them (SchemaScripts.h). A server keeps a NaN in such a
// column where a file holds Null; whoever builds an order of a table's
// columns at run time asks here which of them to name through
// Dialect::NanAsNull. Read once, on the first question; never raises but
// for a failed allocation.

#include <string_view>

namespace nimbrel {

class FloatingColumns {
 public:
  // True when `table` of the notice schema declares `column` (both in any
  // case) REAL or DOUBLE PRECISION.
  static bool Holds(std::string_view table, std::string_view column);
};

}  // namespace nimbrel
