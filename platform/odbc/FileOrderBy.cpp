#include "FileOrderBy.h"

#include <algorithm>
#include <span>
#include <vector>

#include "SqlReader.h"

namespace nimbrel {
namespace {

using Kind = SqlReader::Kind;

// Whether token i is one of `words`.
bool IsAnyWord(const SqlReader& r, size_t i, std::span<const std::string_view> words) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return r.IsWord(i, w); });
}

// Words that end an ORDER BY list at its own level: those of the clauses
// that may follow it in a query, and those that begin a clause of the
// statement around the query (an INSERT's ON CONFLICT, a view's WITH
// CHECK OPTION, a CREATE TABLE AS's WITH [NO] DATA). WITH ends the list
// only before such a clause: in a term it may be part of a type's name
// (a::timestamp with time zone).
bool EndsList(const SqlReader& r, size_t i) {
  static constexpr std::string_view kEnders[] = {"limit",     "offset", "fetch", "for",   "union", "except",
                                                 "intersect", "window", "rows",  "range", "groups", "returning"};
  static constexpr std::string_view kAfterWith[] = {"check", "local", "cascaded", "no", "data"};
  if (IsAnyWord(r, i, kEnders)) return true;
  if (i + 1 >= r.Size()) return false;
  return (r.IsWord(i, "on") && r.IsWord(i + 1, "conflict")) || (r.IsWord(i, "with") && IsAnyWord(r, i + 1, kAfterWith));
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
  constexpr std::string_view kOrder = "order";
  return std::search(sql.begin(), sql.end(), kOrder.begin(), kOrder.end(),
                     [](char c, char lower) { return (c | 0x20) == lower; }) != sql.end();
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
