/*
 * Records a run in the notice's history. WriteHistory counts the fatal and warning findings,
 * derives a status and a line of text from them, and has AddRow store one row, or two for high
 * notice ids on Ingres. AddRow shows a failure at once but returns it, so that the second row is
 * still tried before the error is thrown to the caller.
 */
#include "HistoryWriter.h"

#include <fmt/format.h>

#include <optional>

#include "BasicRuntime.h"
#include "Error.h"
#include "Notifier.h"
#include "NoticeQueries.h"
#include "RegionalSettings.h"
#include "cHISTORYset.h"

namespace nimbrel {
namespace {

// First notice id that gets a second history row on Ingres; the bound itself is included.
constexpr int32_t kSecondRowFrom = 200000000;

std::string ShortDate(double serial) {
  try {
    // The date follows the regional settings; when that conversion raises an Error, the fixed
    // year-month-day form is used instead.
    return basic::CStr(RegionalDate(Value::Date(serial)));
  } catch (const Error&) {
    return basic::Format(Value::Date(serial), "yyyy-mm-dd");
  }
}

// Adds one row numbered after the rows of ntc_id; on failure tells why and
// gives the error.
std::optional<Error> AddRow(cHISTORYset& set, int32_t ntc_id, const HistoryFacts& facts, const std::string& st_cur,
                            const std::string& text) {
  try {
    set.AddNew(ntc_id);
    auto h = set.CurrentObject();
    h->ntc_id(Value(ntc_id));
    h->oper_id(Value(facts.oper_id));
    h->d_hist(Value::Date(basic::Today()));
    h->st_cur(Value(st_cur));
    h->hist_text(Value(text));
    h.reset();
    set.Save();
  } catch (const Error& e) {
    // This text hides the parameter of the same name. The returned error carries it too, so the
    // caller sees the message the user saw, with the number and source of the first error.
    const std::string text = "History save error for " + std::to_string(ntc_id) + " ! " + e.Description();
    ShowMessage(text, "Nimbrel_V6");
    return Error(e.Number(), e.Source(), text, e.EngineErrors());
  }
  return std::nullopt;
}

}  // namespace

// With 2 fatal findings and 5 warnings the text ends in "Errors F/W: 2/5".
std::string HistoryWriter::HistoryText(const HistoryFacts& facts, int32_t fatal, int32_t warning) {
  return fmt::format("NIMBREL ver. {} , {}; Errors F/W: {}/{}", facts.version_lit, ShortDate(facts.rule_lib_date),
                     fatal, warning);
}

void HistoryWriter::WriteHistory(const NoticeQueries& queries, const HistoryFacts& facts, int32_t ntc_id) {
  const int32_t fatal = queries.CountSeverity(ntc_id, "F");
  const int32_t warning = queries.CountSeverity(ntc_id, "W");
  // One warning alone is enough for "31"; "08" needs both counts at zero. On Access the counts do
  // not decide: the status handed in with the facts replaces either value.
  std::string status = (fatal != 0 || warning != 0) ? "31" : "08";
  if (facts.db_type == "Access") status = facts.cur_st;
  const std::string text = HistoryText(facts, fatal, warning);

  cHISTORYset set;
  std::optional<Error> failed = AddRow(set, ntc_id, facts, status, text);
  // In the second row "08" turns into "06", while "31" stays as it is. It is written even when the
  // first row failed.
  if (facts.db_type == "Ingres" && ntc_id >= kSecondRowFrom) {
    // Numbered from the notice itself: an id kept from an earlier run would
    // number it among another notice's rows.
    std::optional<Error> second = AddRow(set, ntc_id, facts, status == "08" ? "06" : status, text);
    // With two failures the first is the one thrown; the second has already been shown by AddRow.
    if (!failed) failed = std::move(second);
  }
  if (failed) throw *failed;
}

}  // namespace nimbrel
