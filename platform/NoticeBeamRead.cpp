/*
 * Judges whether a read can be repeated for other beams, then writes the combined statement and
 * its values. Takes looks at the text alone and Beams::Find at the bound values. Sql and Params go
 * together: the number of copies given to one must be the number of beams given to the other, or
 * placeholders and values no longer match.
 */
#include "NoticeBeamRead.h"

#include "OdbcApi.h"
#include "SqlText.h"

namespace nimbrel {
namespace {

// Knows lower-case letters only, so the text tested must be lowered first.
bool IsWordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// Whether a word of s (in lower case) is `word` or begins with `prefix`.
bool HasWord(std::string_view s, std::string_view word, bool prefix = false) {
  // A hit inside a longer word does not end the search: in "before x for" the "for" at 2 is
  // refused because of the "e" in front, and the last word is still found.
  for (size_t at = s.find(word); at != std::string_view::npos; at = s.find(word, at + 1)) {
    const bool starts = at == 0 || !IsWordChar(s[at - 1]);
    const bool ends = prefix || at + word.size() == s.size() || !IsWordChar(s[at + word.size()]);
    if (starts && ends) return true;
  }
  return false;
}

bool SameText(const Value& v, const std::string& text) { return v.IsString() && v.RawString() == text; }

}  // namespace

bool NoticeBeamRead::Takes(std::string_view sql) {
  if (!BeginsWithWord(sql, "SELECT")) return false;
  const std::string low = odbc::Lower(sql);
  // A "--" would also swallow the closing parenthesis that Sql puts after the text on the same
  // line.
  if (low.find_first_of("'\";$") != std::string::npos || low.find("--") != std::string::npos ||
      low.find("/*") != std::string::npos) {
    return false;
  }
  // Refusing "nimbrel_" keeps the text's names apart from the aliases Sql adds.
  return !HasWord(low, "for") && !HasWord(low, "vr_", true) && !HasWord(low, "nimbrel_", true);
}

NoticeBeamRead::Beams::Beams(std::vector<Beam> list) : list_(std::move(list)) {
  for (size_t b = 0; b < list_.size(); ++b) by_name_.emplace(list_[b].name, b);
}

std::optional<size_t> NoticeBeamRead::Beams::Index(const std::string& name, const std::string& emi_rcp) const {
  const auto [from, to] = by_name_.equal_range(name);
  for (auto it = from; it != to; ++it) {
    // Beams may share a name; the code then decides between them.
    if (list_[it->second].emi_rcp == emi_rcp) return it->second;
  }
  return std::nullopt;
}

std::optional<NoticeBeamRead::Places> NoticeBeamRead::Beams::Find(std::span<const Value> values) const {
  for (const Value& v : values) {
    if (!v.IsString()) continue;
    const auto [from, to] = by_name_.equal_range(v.RawString());
    for (auto it = from; it != to; ++it) {
      const Beam& beam = list_[it->second];
      std::optional<size_t> name, emi_rcp;
      bool twice = false;
      for (size_t i = 0; i < values.size(); ++i) {
        const bool is_name = SameText(values[i], beam.name);
        const bool is_code = SameText(values[i], beam.emi_rcp);
        if (is_name && is_code) twice = true;  // which of the two it stands for is not known
        // exchange hands back the earlier place, so a second match sets twice: "B1", "E", "B1" is
        // refused for the beam B1/E.
        if (is_name) twice |= std::exchange(name, i).has_value();
        if (is_code) twice |= std::exchange(emi_rcp, i).has_value();
      }
      if (name && emi_rcp && !twice) return Places{it->second, *name, *emi_rcp};
    }
  }
  return std::nullopt;
}

std::string NoticeBeamRead::Sql(std::string_view sql, size_t copies) {
  std::string out;
  for (size_t k = 0; k < copies; ++k) {
    if (k > 0) out += " UNION ALL ";
    out += "SELECT " + std::to_string(k) +
           " AS nimbrel_beam_k, row_number() OVER () AS nimbrel_beam_ord, nimbrel_beam_q.* FROM (";
    out += sql;
    out += ") nimbrel_beam_q";
  }
  // UNION ALL by itself promises no order of rows.
  out += " ORDER BY 1, 2";
  return out;
}

std::vector<Value> NoticeBeamRead::Params(std::span<const Value> values, const Places& places,
                                          std::span<const Beam> beams) {
  std::vector<Value> out;
  out.reserve(values.size() * beams.size());
  for (const Beam& beam : beams) {
    // All values of one copy come before those of the next, as the placeholders stand in Sql: 3
    // values and 2 beams give 6 values.
    for (size_t i = 0; i < values.size(); ++i) {
      if (i == places.name) {
        out.emplace_back(beam.name);
      } else if (i == places.emi_rcp) {
        out.emplace_back(beam.emi_rcp);
      } else {
        out.push_back(values[i]);
      }
    }
  }
  return out;
}

}  // namespace nimbrel
