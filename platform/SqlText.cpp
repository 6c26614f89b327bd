#include "SqlText.h"

#include <cctype>

namespace nimbrel {

bool BeginsWithWord(std::string_view sql, std::string_view word) noexcept {
  size_t i = 0;
  while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])) != 0) ++i;
  if (sql.size() - i < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    if (std::toupper(static_cast<unsigned char>(sql[i + k])) != word[k]) return false;
  }
  const size_t end = i + word.size();
  return end == sql.size() || (std::isalnum(static_cast<unsigned char>(sql[end])) == 0 && sql[end] != '_');
}

namespace {

bool IsWordChar(char c) noexcept { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Where a dollar quote's tag ("$$", "$name$") that begins at i ends (after
// its last "$"), or i when none begins there.
size_t DollarTagEnd(std::string_view sql, size_t i) noexcept {
  if (i > 0 && IsWordChar(sql[i - 1])) return i;  // part of a name ($ may end one)
  size_t end = i + 1;
  while (end < sql.size() && IsWordChar(sql[end]) && std::isdigit(static_cast<unsigned char>(sql[end])) == 0) ++end;
  return end < sql.size() && sql[end] == '$' ? end + 1 : i;
}

}  // namespace

int CountPlaceholders(std::string_view sql) noexcept {
  int count = 0;
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      // '' or "" inside stands for the sign itself: the scan goes on past it.
      const size_t close = sql.find(c, i + 1);
      i = close == std::string_view::npos ? sql.size() : close + 1;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      const size_t eol = sql.find('\n', i);
      i = eol == std::string_view::npos ? sql.size() : eol + 1;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      const size_t close = sql.find("*/", i + 2);
      i = close == std::string_view::npos ? sql.size() : close + 2;
    } else if (c == '$' && DollarTagEnd(sql, i) != i) {
      const size_t tag_end = DollarTagEnd(sql, i);
      const std::string_view tag = sql.substr(i, tag_end - i);
      const size_t close = sql.find(tag, tag_end);
      i = close == std::string_view::npos ? sql.size() : close + tag.size();
    } else {
      if (c == '?') ++count;
      ++i;
    }
  }
  return count;
}

}  // namespace nimbrel
