#include "StoredRowOrder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "NoticeTables.h"

namespace nimbrel {
namespace {

// The kinds of stored value in the order they sort. A NaN is missing, as
// every read of a server's gives it, and so is an empty text: a file's
// number or date column reads '' as Null where its type is known, but a
// column of a table made by CREATE TABLE ... AS may have lost its type;
// a text column holds '' alike on both engines.
int KindRank(const Value& v) noexcept {
  if (v.IsNullOrEmpty()) return 0;
  if (v.IsString() && v.RawString().empty()) return 0;
  if (v.IsNumber()) return std::isnan(v.NumberAsDouble()) ? 0 : 1;
  if (v.IsDate()) return 2;
  return 3;
}

// The column that says most of a table's row, ordered by first: an
// assignment is its frequency.
std::string_view LeadingColumn(std::string_view table) {
  if (LowerAscii(table) == "assgn") return "freq_mhz";
  return {};
}

}  // namespace

int CompareStored(const Value& a, const Value& b) noexcept {
  const int rank_a = KindRank(a);
  const int rank_b = KindRank(b);
  if (rank_a != rank_b) return rank_a < rank_b ? -1 : 1;
  switch (rank_a) {
    case 0:
      return 0;
    case 1:
    case 2: {
      const double x = a.NumberAsDouble();
      const double y = b.NumberAsDouble();
      return x < y ? -1 : (y < x ? 1 : 0);
    }
    default:
      // char_traits<char>::compare compares as unsigned bytes, as memcmp.
      return a.IsString() && b.IsString() ? a.RawString().compare(b.RawString()) : 0;
  }
}

bool StoredBefore(std::span<const Value> a, std::span<const Value> b) noexcept {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const int c = CompareStored(a[i], b[i]);
    if (c != 0) return c < 0;
  }
  return false;
}

std::vector<size_t> StoredOrderColumns(std::string_view table, std::span<const std::string> names,
                                       std::span<const std::string_view> alike) {
  const std::string_view leading = LeadingColumn(table);
  std::vector<std::pair<std::string, size_t>> kept;  // lower-case name, place
  for (size_t i = 0; i < names.size(); ++i) {
    std::string name = LowerAscii(names[i]);
    if (std::find(alike.begin(), alike.end(), name) != alike.end()) continue;
    if (std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.first == name; })) continue;
    kept.emplace_back(std::move(name), i);
  }
  std::stable_sort(kept.begin(), kept.end(), [&](const auto& x, const auto& y) {
    const bool x_leads = x.first == leading;
    const bool y_leads = y.first == leading;
    if (x_leads != y_leads) return x_leads;
    return x.first < y.first;
  });
  std::vector<size_t> places;
  for (const auto& k : kept) places.push_back(k.second);
  return places;
}

}  // namespace nimbrel
