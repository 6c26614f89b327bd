/*
 * Writes a day as a literal for the connection's engine.
 */
#include "SqlDates.h"

#include "BasicRuntime.h"
#include "TamblinState.h"

namespace nimbrel {

std::string FormatSqlDate(double date) { return FormatSqlDate(date, SharedConnection("FormatSqlDate")); }

std::string FormatSqlDate(double date, const Connection& cn) {
  // Fix cuts toward zero: -1.25 gives -1, the same day, where rounding down gives -2.
  const std::string text = basic::IsoDate(basic::Fix(date), /*with_time=*/true);
  if (cn.Kind() == Backend::Sqlite) return "'" + text + "'";
  return "{ts '" + text + "'}";
}

}  // namespace nimbrel
