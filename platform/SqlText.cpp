#include "SqlText.h"

namespace nimbrel {
namespace {

// The classes of the statement's grammar, in ASCII whatever the locale: a
// byte above 127 is neither a blank nor a letter of a name.
bool IsBlank(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsNameStart(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) noexcept { return IsNameStart(c) || (c >= '0' && c <= '9'); }
char LowerAscii(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

size_t SkipBlanks(std::string_view s, size_t i) noexcept {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}

// Whether s holds `word` at i in any case, as a whole word on its right.
bool WordAt(std::string_view s, size_t i, std::string_view word) noexcept {
  if (i > s.size() || s.size() - i < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    if (LowerAscii(s[i + k]) != LowerAscii(word[k])) return false;
  }
  const size_t end = i + word.size();
  return end == s.size() || !IsNameChar(s[end]);
}

// What may follow the table's name: nothing, a WHERE or ORDER BY clause, or
// a closing ";".
bool PlainTail(std::string_view tail) noexcept {
  if (tail.empty() || WordAt(tail, 0, "where")) return true;
  if (WordAt(tail, 0, "order")) {
    const size_t by = SkipBlanks(tail, 5);
    return by > 5 && WordAt(tail, by, "by");
  }
  return tail.front() == ';' && SkipBlanks(tail, 1) == tail.size();
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

// The table named at i (after "FROM" and its blanks) when a plain tail
// follows it, else "".
std::string_view TableAt(std::string_view sql, size_t i, std::string_view& tail) {
  if (i < sql.size() && sql[i] == '"') ++i;
  if (i >= sql.size() || !IsNameStart(sql[i])) return {};
  size_t end = i + 1;
  while (end < sql.size() && IsNameChar(sql[end])) ++end;
  size_t rest = end;
  if (rest < sql.size() && sql[rest] == '"') ++rest;
  tail = sql.substr(SkipBlanks(sql, rest));
  return PlainTail(tail) ? sql.substr(i, end - i) : std::string_view();
}

// The table of a plain selection whose first "FROM" stands at `from`, else "".
std::string TableAfterFrom(std::string_view sql, size_t from) {
  const size_t name = SkipBlanks(sql, from + 4);
  if (name == from + 4) return {};
  std::string_view tail;
  const std::string_view table = TableAt(sql, name, tail);
  if (table.empty()) return {};
  const std::string lower_tail = Lower(tail);
  if (lower_tail.find(" join ") != std::string::npos || lower_tail.find("union") != std::string::npos ||
      lower_tail.find("group by") != std::string::npos) {
    return {};
  }
  // A quoted name means the table spelt so; a bare one, as the server folds
  // it, in lower case.
  return sql[name] == '"' ? std::string(table) : Lower(table);
}

}  // namespace

bool BeginsWithWord(std::string_view sql, std::string_view word) noexcept {
  return WordAt(sql, SkipBlanks(sql, 0), word);
}

std::string PlainSelectTable(std::string_view sql) {
  const size_t select = SkipBlanks(sql, 0);
  if (!WordAt(sql, select, "select")) return {};
  const size_t columns = SkipBlanks(sql, select + 6);
  if (columns == select + 6 || WordAt(sql, columns, "distinct")) return {};
  // The column list runs to the first "FROM" between blanks. It holds
  // names, quoted names, signs and parentheses only: a literal, a comment
  // or a sub-select may hold a "FROM" of its own, and a selection with one
  // is not written back.
  for (size_t i = columns; i < sql.size();) {
    const char c = sql[i];
    if (c == '\'' || c == '$' || c == '[' || c == '`' || sql.substr(i, 2) == "--" || sql.substr(i, 2) == "/*") {
      return {};
    }
    if (c == '"') {
      const size_t end = sql.find('"', i + 1);
      if (end == std::string_view::npos) return {};
      i = end + 1;
      continue;
    }
    if (!IsNameStart(c)) {
      ++i;
      continue;
    }
    if (WordAt(sql, i, "select")) return {};
    if (IsBlank(sql[i - 1]) && WordAt(sql, i, "from")) return TableAfterFrom(sql, i);
    while (i < sql.size() && IsNameChar(sql[i])) ++i;
  }
  return {};
}

std::string WithFirstColumn(std::string_view sql, std::string_view column) {
  const size_t select = SkipBlanks(sql, 0);
  const size_t columns = select + 6;
  if (!WordAt(sql, select, "select") || columns >= sql.size() || !IsBlank(sql[columns])) return std::string(sql);
  std::string out = "SELECT ";
  out.append(column).append(", ").append(sql.substr(columns + 1));
  return out;
}

}  // namespace nimbrel
