#include "ReportPrinter.h"

#include <fmt/format.h>

#include "ValidationReport.h"

namespace nimbrel {

// Reads the report before writing a line of it, so an error raised by the read leaves nothing
// printed by this call.
int ReportPrinter::Print(Connection& cn, int32_t ntc_id, std::FILE* out, const std::string& stopped_at) {
  const ValidationReport report = ValidationReport::Read(cn, ntc_id);
  fmt::print(out, "{}\n{}\n", report.HeaderText(stopped_at), ValidationReport::TitleLine());
  for (const ReportFinding& f : report.Findings()) fmt::print(out, "{}\n", ValidationReport::FindingLine(f));
  // Without findings the header, title and count line still appear, and the result is 0.
  fmt::print(out, "{}\n", ValidationReport::CountLine(report.Findings().size()));
  return static_cast<int>(report.Findings().size());
}

}  // namespace nimbrel
