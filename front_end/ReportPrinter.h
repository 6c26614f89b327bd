#pragma once
// ReportPrinter: writes one notice's report as the batch command line shows
// it: the header (start and end of the run, the counts), then every finding
// one a line (severity, table, field, value, beam, group, record, message) in
// the report's key order. The report is read and laid out by
// ValidationReport, which the report viewer shares; it escapes the control
// characters of notice data, so a value cannot drive the terminal. Raises the
// database's errors.

#include <cstdint>
#include <cstdio>
#include <string>

namespace nimbrel {

class Connection;

class ReportPrinter {
 public:
  // Gives the number of findings printed. `stopped_at`: where the run that
  // wrote the report stopped, when the caller knows it (the header of a
  // report that ended abnormally names it; see
  // ValidationReport::HeaderText).
  static int Print(Connection& cn, int32_t ntc_id, std::FILE* out, const std::string& stopped_at = "");
};

}  // namespace nimbrel
