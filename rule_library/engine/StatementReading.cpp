#include "StatementReading.h"

namespace nimbrel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
// A sign that may go on a name or number on the server ("$" included).
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '$'; }

// Where the run of name signs that ends just before i begins.
size_t NameRunStart(std::string_view s, size_t i) {
  while (i > 0 && IsNameChar(s[i - 1])) --i;
  return i;
}

// The end of a text or name quoted by `quote` from i (on the quote), the
// quote doubled inside; with `backslash`, a backslash takes the next sign.
size_t QuotedEnd(std::string_view s, size_t i, char quote, bool backslash) {
  for (size_t j = i + 1; j < s.size(); ++j) {
    if (backslash && s[j] == '\\') {
      ++j;
      continue;
    }
    if (s[j] != quote) continue;
    if (j + 1 < s.size() && s[j + 1] == quote) {
      ++j;  // a doubled quote stays inside
      continue;
    }
    return j + 1;
  }
  return s.size();
}

size_t LineCommentEnd(std::string_view s, size_t i, bool carriage_return_ends) {
  const size_t end = s.find_first_of(carriage_return_ends ? std::string_view("\n\r") : std::string_view("\n"), i);
  return end == std::string_view::npos ? s.size() : end + 1;
}

size_t BlockCommentEnd(std::string_view s, size_t i, bool nests) {
  int depth = 0;
  for (size_t j = i + 2; j + 1 < s.size();) {
    if (nests && s[j] == '/' && s[j + 1] == '*') {
      ++depth;
      j += 2;
    } else if (s[j] == '*' && s[j + 1] == '/') {
      if (depth == 0) return j + 2;
      --depth;
      j += 2;
    } else {
      ++j;
    }
  }
  return s.size();
}

// The dollar quote's delimiter ("$$", "$tag$") that starts at i, or "".
std::string_view DollarDelimiter(std::string_view s, size_t i) {
  size_t j = i + 1;
  if (j < s.size() && IsLetter(s[j])) {
    while (j < s.size() && (IsLetter(s[j]) || IsDigit(s[j]))) ++j;
  }
  return j < s.size() && s[j] == '$' ? s.substr(i, j + 1 - i) : std::string_view();
}

size_t SkipOnServer(std::string_view s, size_t i) {
  const char c = s[i];
  const size_t run = NameRunStart(s, i);
  const bool after_number = run < i && (IsDigit(s[run]) || s[run] == '$');
  if (c == '\'') {
    if (after_number) return kUnreadable;
    const bool escaped = i - run == 1 && (s[run] == 'e' || s[run] == 'E');
    return QuotedEnd(s, i, '\'', escaped);
  }
  if ((c == 'e' || c == 'E') && run == i && i + 1 < s.size() && s[i + 1] == '\'') {
    return QuotedEnd(s, i + 1, '\'', true);
  }
  if (c == '"') return QuotedEnd(s, i, '"', false);
  if (c == '$') {
    if (after_number) return kUnreadable;
    if (run < i) return i;  // a name goes on
    const std::string_view delimiter = DollarDelimiter(s, i);
    if (delimiter.empty()) return i;  // a parameter, or a sign of its own
    const size_t end = s.find(delimiter, i + delimiter.size());
    return end == std::string_view::npos ? s.size() : end + delimiter.size();
  }
  if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') return LineCommentEnd(s, i, true);
  if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') return BlockCommentEnd(s, i, true);
  return i;
}

size_t SkipInFile(std::string_view s, size_t i) {
  const char c = s[i];
  if (c == '\'' || c == '"' || c == '`') return QuotedEnd(s, i, c, false);
  if (c == '[') {
    const size_t end = s.find(']', i + 1);
    return end == std::string_view::npos ? s.size() : end + 1;
  }
  if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') return LineCommentEnd(s, i, false);
  if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') return BlockCommentEnd(s, i, false);
  return i;
}

}  // namespace

size_t SkipNonCode(std::string_view s, size_t i, Reading reading) {
  return reading == Reading::kServer ? SkipOnServer(s, i) : SkipInFile(s, i);
}

}  // namespace nimbrel
