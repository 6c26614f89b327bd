/*
 * Recognises a one-group read by scanning a lowered copy of its text, step by step from SELECT to
 * the group's placeholder, and gives up at the first thing that does not fit. A text that passes
 * is cut around its group condition and set into a fixed frame. Offsets found in the lowered copy
 * are used to cut the caller's text, so both must have the same length.
 */
#include "NoticeWideRead.h"

#include <algorithm>
#include <utility>

#include "OdbcApi.h"

namespace nimbrel {
namespace {

bool IsIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

size_t SkipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  return i;
}

// Where `word` stands as a whole word in s at or after `from`; npos if not.
size_t FindWord(std::string_view s, std::string_view word, size_t from = 0) {
  // Moves on by one character after a hit inside a longer word, so "from_date" does not hide a
  // later "from".
  for (size_t at = s.find(word, from); at != std::string_view::npos; at = s.find(word, at + 1)) {
    const bool starts = at == 0 || !IsIdentChar(s[at - 1]);
    const bool ends = at + word.size() == s.size() || !IsIdentChar(s[at + word.size()]);
    if (starts && ends) return at;
  }
  return std::string_view::npos;
}

// Reads `word` after blanks at i; the position after it, or npos.
size_t Expect(std::string_view s, size_t i, std::string_view word) {
  i = SkipBlanks(s, i);
  // i must not be npos, for which compare throws; callers test each result before they pass it on.
  if (s.compare(i, word.size(), word) != 0) return std::string_view::npos;
  const size_t end = i + word.size();
  // Keeps "where" from matching the start of "wherever"; a sign such as "=" needs no such end.
  if (IsIdentChar(word.back()) && end < s.size() && IsIdentChar(s[end])) return std::string_view::npos;
  return end;
}

constexpr std::string_view kAlias = "nimbrel_wide";

}  // namespace

std::optional<NoticeWideRead> NoticeWideRead::Of(std::string_view sql) {
  const std::string low = odbc::Lower(sql);
  const std::string_view s = low;
  const size_t start = SkipBlanks(s, 0);
  if (Expect(s, start, "select") == std::string_view::npos) return std::nullopt;
  if (s.find_first_of("'\";") != std::string_view::npos || s.find(kAlias) != std::string_view::npos) {
    return std::nullopt;
  }
  if (FindWord(s, "for") != std::string_view::npos) return std::nullopt;  // FOR UPDATE / SHARE
  const size_t from = FindWord(s, "from");
  // A second FROM would mean a subquery or a form like "extract(year from d)", and the scan could
  // not tell which one names the table.
  if (from == std::string_view::npos || FindWord(s, "from", from + 1) != std::string_view::npos) return std::nullopt;
  // The table, by a plain name.
  size_t i = SkipBlanks(s, from + 4);
  const size_t table_at = i;
  while (i < s.size() && IsIdentChar(s[i])) ++i;
  const std::string_view table = s.substr(table_at, i - table_at);
  // An empty name means that something else follows FROM, such as a parenthesis.
  if (table.empty() || table.starts_with("vr_")) return std::nullopt;
  // "WHERE grp_id = ?", the text's first placeholder.
  i = Expect(s, i, "where");
  if (i == std::string_view::npos) return std::nullopt;
  const size_t term_at = SkipBlanks(s, i);
  i = Expect(s, i, "grp_id");
  if (i != std::string_view::npos) i = Expect(s, i, "=");
  if (i != std::string_view::npos) i = Expect(s, i, "?");
  // A placeholder before the group's, say in the column list, would break the rule that the
  // group's is number 0.
  if (i == std::string_view::npos || s.find('?') + 1 != i) return std::nullopt;
  // Refuses a placeholder that goes on as a larger expression, such as "?::int" or "?+1".
  if (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\n' && s[i] != '\r' && s[i] != ')') {
    return std::nullopt;
  }
  // The wide text has as many placeholders: the group's is taken out of the middle and one is
  // added at the end. For "grp_id = ? and b = ?" that is 2, bound as b, then the group.
  const int params = static_cast<int>(std::count(s.begin(), s.end(), '?'));

  // The group's statement with its group taken from the lateral's row.
  std::string inner(sql.substr(0, term_at));
  // The bare grp_id is still the read table's own column; only the right side comes from the outer
  // row.
  inner += "grp_id = nimbrel_wide_g.grp_id";
  inner += sql.substr(i);
  std::string wide =
      "SELECT nimbrel_wide_g.grp_id, nimbrel_wide_q.* FROM grp nimbrel_wide_g LEFT JOIN LATERAL "
      "(SELECT row_number() OVER () AS nimbrel_wide_ord, nimbrel_wide_r.* FROM (";
  wide += inner;
  wide +=
      ") nimbrel_wide_r) nimbrel_wide_q ON true WHERE nimbrel_wide_g.ntc_id = (SELECT nimbrel_wide_n.ntc_id "
      "FROM grp nimbrel_wide_n WHERE nimbrel_wide_n.grp_id = ?) ORDER BY nimbrel_wide_g.grp_id, "
      "nimbrel_wide_q.nimbrel_wide_ord";
  return NoticeWideRead(std::move(wide), params);
}

}  // namespace nimbrel
