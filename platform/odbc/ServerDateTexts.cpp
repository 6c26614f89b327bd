/*
 * Finds driver date texts that may hide another value, builds the statement that asks the server
 * for its own texts, and hands the answers back row by row. The rows of the second run go in
 * through Keep, and Give then matches each row of the first run against them.
 */
#include "ServerDateTexts.h"

#include <algorithm>

namespace nimbrel {

namespace {

// The texts the driver writes for infinity and -infinity.
constexpr std::string_view kInfinityWritten = "9999-12-31 23:59:59";
constexpr std::string_view kMinusInfinityWritten = "9999-01-01 00:00:00 BC";

std::string ColumnName(size_t k) { return std::string("nimbrel_c").append(std::to_string(k)); }

}  // namespace

bool ServerDateTexts::MayHide(std::string_view driver_text) {
  return driver_text == kInfinityWritten || driver_text == kMinusInfinityWritten ||
         driver_text.starts_with("0000-00-00");
}

bool ServerDateTexts::BeyondADate(std::string_view own_text) {
  if (own_text == "infinity" || own_text == "-infinity") return true;
  // A year of more than four digits, as the server writes one.
  const size_t digits = std::min(own_text.find_first_not_of("0123456789"), own_text.size());
  // "10000-01-01" has five digits before the dash and passes; "2024-01-01" has four and does not.
  return digits > 4 && digits < own_text.size() && own_text[digits] == '-';
}

// date_columns must name at least one column, since WHERE is written in any case. With two columns
// and date column 1, the select list is nimbrel_q.* followed by CAST(nimbrel_q.nimbrel_c1 AS
// TEXT).
std::string ServerDateTexts::Query(std::string_view sql, size_t column_count, std::span<const size_t> date_columns) {
  std::string names, texts, beyond;
  for (size_t k = 0; k < column_count; ++k) names.append(k == 0 ? "" : ", ").append(ColumnName(k));
  for (size_t k : date_columns) {
    const std::string column = std::string("nimbrel_q.").append(ColumnName(k));
    texts.append(", CAST(").append(column).append(" AS TEXT)");
    beyond.append(beyond.empty() ? "" : " OR ")
        .append("NOT isfinite(")
        .append(column)
        .append(") OR ")
        .append(column)
        .append(" >= '10000-01-01'");
  }
  std::string out("SELECT nimbrel_q.*");
  out.append(texts).append(" FROM (").append(sql).append(") AS nimbrel_q(").append(names).append(") WHERE ");
  return out.append(beyond);
}

void ServerDateTexts::Keep(std::vector<Value> row, Texts texts) {
  rows_.push_back({.values = std::move(row), .texts = std::move(texts)});
}

// The pointer leads into rows_, and a later Keep may move the rows, so keep them all before the
// first Give.
const ServerDateTexts::Texts* ServerDateTexts::Give(std::span<const Value> row) {
  const auto same = [&](const Row& kept) {
    return !kept.given && std::equal(row.begin(), row.end(), kept.values.begin(), kept.values.end(),
                                     [](const Value& a, const Value& b) { return a.SameAs(b); });
  };
  const auto found = std::find_if(rows_.begin(), rows_.end(), same);
  if (found == rows_.end()) return nullptr;
  found->given = true;
  return &found->texts;
}

}  // namespace nimbrel
