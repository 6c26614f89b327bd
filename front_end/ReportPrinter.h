#pragma once
// ReportPrinter: writes the findings of one notice's report (vr_rep_det), one
// line each: severity, table, field, value and message, in the report's key
// order. Raises the database's errors.

#include <cstdint>
#include <cstdio>

namespace nimbrel {

class Connection;

class ReportPrinter {
 public:
  // Gives the number of findings printed.
  static int Print(Connection& cn, int32_t ntc_id, std::FILE* out);
};

}  // namespace nimbrel
