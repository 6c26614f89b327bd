/*
 * Compares the rows written with the rows meant and throws when they differ, so a silently skipped
 * row surfaces.
 */
#include "RowsWritten.h"

#include <fmt/format.h>

#include "Error.h"

namespace nimbrel {

void RequireRowsWritten(int64_t written, int64_t meant, std::string_view source, std::string_view table) {
  // A surplus throws too, not only a shortfall.
  if (written == meant) return;
  throw Error(err::kDataChanged, std::string(source),
              fmt::format("Only {} of {} rows were written to table {}: the database passed the others over without "
                          "an error (a trigger may do so)",
                          written, meant, table));
}

}  // namespace nimbrel
