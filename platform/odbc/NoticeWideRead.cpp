#include "NoticeWideRead.h"

#include <algorithm>
#include <utility>

#include "CellCodec.h"
#include "KeptGroupRows.h"
#include "OdbcApi.h"

namespace nimbrel {
namespace {

bool IsIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

size_t SkipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}

// Where `word` stands as a whole word in s at or after `from`; npos if not.
size_t FindWord(std::string_view s, std::string_view word, size_t from = 0) {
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
  if (s.compare(i, word.size(), word) != 0) return std::string_view::npos;
  const size_t end = i + word.size();
  if (IsIdentChar(word.back()) && end < s.size() && IsIdentChar(s[end])) return std::string_view::npos;
  return end;
}

// Whether a placeholder ending before `at` is followed by what ends a value.
bool EndsValue(std::string_view s, size_t at) { return at == s.size() || IsBlank(s[at]) || s[at] == ')'; }

// The column a placeholder at `at` is compared with by "name = ?" (read
// backwards; of a qualified name only the column's own); empty for any
// other use of it.
std::string_view ComparedName(std::string_view s, size_t at) {
  size_t i = at;
  while (i > 0 && IsBlank(s[i - 1])) --i;
  if (i == 0 || s[i - 1] != '=') return {};
  --i;
  while (i > 0 && IsBlank(s[i - 1])) --i;
  const size_t end = i;
  while (i > 0 && IsIdentChar(s[i - 1])) --i;
  return s.substr(i, end - i);
}

// Whether a name beginning "vr_" (a report table, or a column of one) stands anywhere.
bool NamesReport(std::string_view s) {
  for (size_t at = s.find("vr_"); at != std::string_view::npos; at = s.find("vr_", at + 1)) {
    if (at == 0 || !IsIdentChar(s[at - 1])) return true;
  }
  return false;
}

// Whether every string literal of s is a plain one ('...', a quote inside
// written twice) holding no "?" and no backslash, so that each "?" of the
// text is a placeholder; a literal of another kind (E'...', U&'...') or
// one left open is not.
bool PlainLiterals(std::string_view s) {
  for (size_t at = s.find('\''); at != std::string_view::npos; at = s.find('\'', at + 1)) {
    if (at > 0 && (IsIdentChar(s[at - 1]) || s[at - 1] == '&')) return false;
    for (++at;; at += 2) {
      const size_t end = s.find('\'', at);
      if (end == std::string_view::npos) return false;
      if (s.substr(at, end - at).find_first_of("?\\") != std::string_view::npos) return false;
      at = end;
      if (at + 1 >= s.size() || s[at + 1] != '\'') break;
    }
  }
  return true;
}

constexpr std::string_view kAlias = "nimbrel_wide";

// The unit statement inside the lateral join, numbered in its own order.
std::string Lateral(std::string_view inner) {
  std::string text = " LEFT JOIN LATERAL (SELECT row_number() OVER () AS nimbrel_wide_ord, nimbrel_wide_r.* FROM (";
  text += inner;
  text += ") nimbrel_wide_r) nimbrel_wide_q ON true";
  return text;
}

}  // namespace

std::optional<NoticeWideRead> NoticeWideRead::Of(std::string_view sql) {
  const std::string low = odbc::Lower(sql);
  const std::string_view s = low;
  if (Expect(s, 0, "select") == std::string_view::npos) return std::nullopt;
  if (s.find_first_of("\";") != std::string_view::npos || !PlainLiterals(s) || s.find(kAlias) != std::string_view::npos) {
    return std::nullopt;
  }
  if (FindWord(s, "for") != std::string_view::npos) return std::nullopt;  // FOR UPDATE / SHARE
  if (std::optional<NoticeWideRead> group = OfGroup(sql, s)) return group;
  return OfBeam(sql, s);
}

std::optional<NoticeWideRead> NoticeWideRead::OfGroup(std::string_view sql, std::string_view s) {
  const size_t from = FindWord(s, "from");
  if (from == std::string_view::npos || FindWord(s, "from", from + 1) != std::string_view::npos) return std::nullopt;
  // The table, by a plain name.
  size_t i = SkipBlanks(s, from + 4);
  const size_t table_at = i;
  while (i < s.size() && IsIdentChar(s[i])) ++i;
  const std::string_view table = s.substr(table_at, i - table_at);
  if (table.empty() || table.starts_with("vr_")) return std::nullopt;
  // "WHERE grp_id = ?", the text's first placeholder.
  i = Expect(s, i, "where");
  if (i == std::string_view::npos) return std::nullopt;
  const size_t term_at = SkipBlanks(s, i);
  i = Expect(s, i, "grp_id");
  if (i != std::string_view::npos) i = Expect(s, i, "=");
  if (i != std::string_view::npos) i = Expect(s, i, "?");
  if (i == std::string_view::npos || s.find('?') + 1 != i || !EndsValue(s, i)) return std::nullopt;
  std::vector<Role> roles(static_cast<size_t>(std::count(s.begin(), s.end(), '?')), Role::Other);
  roles[0] = Role::Group;

  // The group's statement with its group taken from the lateral's row,
  // which shows it only the group's id, under a name no statement means:
  // a name the statement's own tables lack fails as it fails group by group.
  std::string inner(sql.substr(0, term_at));
  inner += "grp_id = nimbrel_wide_g.nimbrel_wide_key";
  inner += sql.substr(i);
  std::string wide =
      "SELECT nimbrel_wide_g.nimbrel_wide_key, nimbrel_wide_q.* FROM (SELECT nimbrel_wide_k.grp_id AS "
      "nimbrel_wide_key FROM grp nimbrel_wide_k WHERE nimbrel_wide_k.ntc_id = (SELECT nimbrel_wide_n.ntc_id FROM "
      "grp nimbrel_wide_n WHERE nimbrel_wide_n.grp_id = ?)) nimbrel_wide_g";
  wide += Lateral(inner);
  wide += " ORDER BY nimbrel_wide_g.nimbrel_wide_key, nimbrel_wide_q.nimbrel_wide_ord";
  return NoticeWideRead(Unit::Group, std::move(wide), std::move(roles));
}

std::optional<NoticeWideRead> NoticeWideRead::OfBeam(std::string_view sql, std::string_view s) {
  if (NamesReport(s)) return std::nullopt;
  std::vector<Role> roles;
  // The beam's statement with each value taken from the lateral's beam.
  std::string inner;
  size_t copied = 0;
  for (size_t at = s.find('?'); at != std::string_view::npos; at = s.find('?', at + 1)) {
    if (!EndsValue(s, at + 1)) return std::nullopt;
    const std::string_view name = ComparedName(s, at);
    if (name == "ntc_id") {
      roles.push_back(Role::Notice);
    } else if (name == "emi_rcp") {
      roles.push_back(Role::EmiRcp);
    } else if (name == "beam_name") {
      roles.push_back(Role::BeamName);
    } else {
      return std::nullopt;
    }
    inner += sql.substr(copied, at - copied);
    inner += "nimbrel_wide_b.nimbrel_wide_";
    inner += name;
    copied = at + 1;
  }
  for (Role role : {Role::Notice, Role::EmiRcp, Role::BeamName}) {
    if (std::find(roles.begin(), roles.end(), role) == roles.end()) return std::nullopt;
  }
  inner += sql.substr(copied);
  // The lateral's row shows the beam's statement only the beam's keys,
  // under names no statement means (see OfGroup). The beams are numbered
  // first and the rows ordered by that number: the names are case-blind
  // texts, and ordering every row by them costs a case-folding comparison
  // each time (many, where the plan does not read the beams in their order
  // already).
  std::string wide =
      "SELECT nimbrel_wide_b.nimbrel_wide_emi_rcp, nimbrel_wide_b.nimbrel_wide_beam_name, nimbrel_wide_q.* FROM "
      "(SELECT ntc_id AS nimbrel_wide_ntc_id, emi_rcp AS nimbrel_wide_emi_rcp, beam_name AS nimbrel_wide_beam_name, "
      "row_number() OVER (ORDER BY emi_rcp, beam_name) AS nimbrel_wide_unit FROM s_beam WHERE ntc_id = ?) "
      "nimbrel_wide_b";
  wide += Lateral(inner);
  wide += " ORDER BY nimbrel_wide_b.nimbrel_wide_unit, nimbrel_wide_q.nimbrel_wide_ord";
  return NoticeWideRead(Unit::Beam, std::move(wide), std::move(roles));
}

const Value* NoticeWideRead::Bound(std::span<const Value> params, Role role) const {
  const Value* bound = nullptr;
  std::string first, other;
  for (size_t i = 0; i < roles_.size() && i < params.size(); ++i) {
    if (roles_[i] != role) continue;
    if (bound == nullptr) {
      bound = &params[i];
      cells::Put(first, *bound);
      continue;
    }
    other.clear();
    cells::Put(other, params[i]);
    if (other != first) return nullptr;
  }
  return bound;
}

std::optional<std::string> NoticeWideRead::UnitKey(std::span<const Value> params) const {
  if (params.size() != roles_.size()) return std::nullopt;
  if (unit_ == Unit::Group) return KeptGroupRows::GroupKey(params[0]);
  const Value* emi_rcp = Bound(params, Role::EmiRcp);
  const Value* beam_name = Bound(params, Role::BeamName);
  if (Bound(params, Role::Notice) == nullptr || emi_rcp == nullptr || beam_name == nullptr) return std::nullopt;
  return KeptGroupRows::BeamKey(*emi_rcp, *beam_name);
}

std::vector<Value> NoticeWideRead::OtherParams(std::span<const Value> params) const {
  std::vector<Value> others;
  for (size_t i = 0; i < roles_.size() && i < params.size(); ++i) {
    if (roles_[i] == Role::Other || roles_[i] == Role::Notice) others.push_back(params[i]);
  }
  return others;
}

std::vector<Value> NoticeWideRead::WideParams(std::span<const Value> params) const {
  if (unit_ == Unit::Beam) {
    const Value* notice = Bound(params, Role::Notice);
    return notice != nullptr ? std::vector<Value>{*notice} : std::vector<Value>{};
  }
  // The group's value names the notice in the outer read, which the text
  // places before the statement's own.
  return std::vector<Value>(params.begin(), params.end());
}

}  // namespace nimbrel
