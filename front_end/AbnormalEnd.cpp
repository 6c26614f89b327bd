#include "AbnormalEnd.h"

#include <fmt/format.h>

#include "DatabaseFaults.h"
#include "RunTransaction.h"
#include "ShownText.h"

namespace nimbrel {

std::string AbnormalEnd::WhyNotKept(const NoticeContext& ctx, uint64_t fault_mark, RunTransaction& transaction) {
  if (!ctx.LostFinding.empty()) return "a finding could not be stored: " + ctx.LostFinding;
  if (const auto fault = DatabaseFaults::Since(fault_mark)) return "the database failed: " + fault->description;
  if (!ctx.ReportStarted) return "the run stopped before it wrote its report";
  // A server that aborted the transaction answers every statement with an
  // error, and a commit of it would roll back without one.
  if (std::string why = transaction.Probe(); !why.empty()) return "the database failed: " + why;
  return {};
}

std::string AbnormalEnd::StoppedAt(const NoticeContext::StopFinding& stop) {
  if (stop.text.empty()) return {};
  std::string at = fmt::format("at table {}, field {}, value '{}'", stop.table.empty() ? "-" : stop.table,
                               stop.field.empty() ? "-" : stop.field, stop.value);
  if (!stop.beam.empty()) at += ", beam " + stop.beam;
  if (stop.grp_id != 0) at += fmt::format(", group {}", stop.grp_id);
  // The value is the notice's, and this goes to a terminal.
  return ShownText::Escaped(at + ": " + stop.text);
}

}  // namespace nimbrel
