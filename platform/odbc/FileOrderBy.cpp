#include "FileOrderBy.h"

#include <algorithm>
#include <vector>

#include "SqlReader.h"

namespace nimbrel {
namespace {

using Kind = SqlReader::Kind;

// Words that end an ORDER BY list at its own level.
bool EndsList(const SqlReader& r, size_t i) {
  static constexpr std::string_view kEnders[] = {"limit",     "offset", "fetch", "for",   "union", "except",
                                                 "intersect", "window", "rows",  "range", "groups", "returning"};
  return std::any_of(std::begin(kEnders), std::end(kEnders), [&](std::string_view w) { return r.IsWord(i, w); });
}

struct Insertion {
  size_t at;
  std::string_view text;
};

// The Null placements the ORDER BY whose BY is token `by` lacks.
void PlaceNulls(const SqlReader& r, size_t by, std::vector<Insertion>& insertions) {
  const int depth = r.At(by).depth;
  size_t term = by + 1;
  for (size_t k = term;; ++k) {
    const bool list_ends = k >= r.Size() || r.At(k).depth < depth ||
                           (r.At(k).depth == depth && (r.At(k).kind == Kind::kEnd || EndsList(r, k)));
    const bool term_ends = list_ends || (r.At(k).depth == depth && r.At(k).kind == Kind::kComma);
    if (!term_ends) continue;
    if (k > term) {
      bool says_own = false;
      for (size_t x = term; x < k; ++x) {
        if (r.At(x).depth == depth && (r.IsWord(x, "nulls") || r.IsWord(x, "using"))) says_own = true;
      }
      if (!says_own) insertions.push_back({r.At(k - 1).end, r.IsWord(k - 1, "desc") ? " NULLS LAST" : " NULLS FIRST"});
    }
    if (list_ends) return;
    term = k + 1;
  }
}

// Whether the text holds "order" anywhere, in any case: most have no
// order, and are not read further.
bool MayOrder(std::string_view sql) {
  for (size_t at = 0; at + 5 <= sql.size(); ++at) {
    if ((sql[at] | 0x20) != 'o') continue;
    const std::string_view rest = sql.substr(at + 1, 4);
    if ((rest[0] | 0x20) == 'r' && (rest[1] | 0x20) == 'd' && (rest[2] | 0x20) == 'e' && (rest[3] | 0x20) == 'r') {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string FileOrderBy::AsOnFile(std::string_view sql) {
  if (!MayOrder(sql)) return std::string(sql);
  const SqlReader r(sql, SqlReader::Engine::kServer);
  if (!r.Readable()) return std::string(sql);

  std::vector<Insertion> insertions;
  for (size_t i = 0; i + 1 < r.Size(); ++i) {
    if (r.IsWord(i, "order") && r.IsWord(i + 1, "by") && r.At(i + 1).depth == r.At(i).depth) {
      PlaceNulls(r, i + 1, insertions);
    }
  }
  if (insertions.empty()) return std::string(sql);
  std::stable_sort(insertions.begin(), insertions.end(),
                   [](const Insertion& a, const Insertion& b) { return a.at < b.at; });
  std::string out;
  out.reserve(sql.size() + insertions.size() * 12);
  size_t copied = 0;
  for (const Insertion& ins : insertions) {
    out.append(sql.substr(copied, ins.at - copied));
    out.append(ins.text);
    copied = ins.at;
  }
  out.append(sql.substr(copied));
  return out;
}

}  // namespace nimbrel
