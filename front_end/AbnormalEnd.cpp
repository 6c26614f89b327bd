#include "AbnormalEnd.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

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
  if (!stop.row.empty()) at += ", row " + stop.row;
  // The value is the notice's, and this goes to a terminal.
  return ShownText::Escaped(at + ": " + stop.text);
}

const NoticeContext::StopFinding& AbnormalEnd::StopOf(const NoticeContext& ctx) {
  return ctx.ValueStop.text.empty() ? ctx.LastStop : ctx.ValueStop;
}

std::string AbnormalEnd::MissingRule(const NoticeContext& ctx) {
  const NoticeContext::AbsentRule& rule = ctx.MissingRule;
  if (rule.table.empty() || rule.field.empty()) return {};
  const auto same = [](const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
  };
  // A stop finding of another field means the run stopped for another
  // reason after the look-up; none means it stopped at the look-up (every
  // caller stops at a field without its rule).
  if (!ctx.LastStop.text.empty() &&
      (!same(ctx.LastStop.table, rule.table) || !same(ctx.LastStop.field, rule.field))) {
    return {};
  }
  return fmt::format("table {}, field {}", rule.table, rule.field);
}

std::string AbnormalEnd::StoppedAtMissingRule(const NoticeContext& ctx, const std::string& rules_name) {
  const NoticeContext::StopFinding& stop = ctx.LastStop;
  std::string at = fmt::format("at table {}, field {}", ctx.MissingRule.table, ctx.MissingRule.field);
  if (!stop.beam.empty()) at += ", beam " + stop.beam;
  if (stop.grp_id != 0) at += fmt::format(", group {}", stop.grp_id);
  return ShownText::Escaped(at + ": the rules database " + rules_name + " has no rule for this field");
}

}  // namespace nimbrel
