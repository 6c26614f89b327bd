#include "SqlReader.h"

namespace nimbrel {
namespace {

using Engine = SqlReader::Engine;

// The classes of the engines' grammar, in ASCII whatever the locale; a byte
// above 127 goes on a name in both engines.
bool IsBlank(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
bool IsLetter(char c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
// A sign that may go on a name or number ("$" included).
bool IsNameChar(char c) noexcept { return IsLetter(c) || IsDigit(c) || c == '$'; }
char LowerAscii(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// What starts at a sign, in the engine's reading: a quoted text, a quoted
// name, a comment, nothing of these (code), or what cannot be read.
struct Piece {
  enum class What : uint8_t { kCode, kLiteral, kName, kComment, kUnreadable } what = What::kCode;
  size_t end = 0;
  bool open = false;  // left open: it ends with the text
};

Piece Code(size_t i) { return {Piece::What::kCode, i, false}; }

// Where the run of name signs that ends just before i begins.
size_t NameRunStart(std::string_view s, size_t i) noexcept {
  while (i > 0 && IsNameChar(s[i - 1])) --i;
  return i;
}

// A text or name quoted by `quote` from i (on the quote), the quote doubled
// inside; with `backslash`, a backslash takes the next sign.
Piece Quoted(std::string_view s, size_t i, char quote, bool backslash, Piece::What what) noexcept {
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
    return {what, j + 1, false};
  }
  return {what, s.size(), true};
}

// Where a server's quoted text that ended at `end` goes on: the quote that
// blanks and line comments holding a line break lead to (a comment ending
// in its line break), where the server joins the two; npos where it does
// not go on. A vertical tab counts as a blank, as some servers take it:
// where one does not, the text is no statement to it at all.
size_t Continuation(std::string_view s, size_t end) noexcept {
  bool line_break = false;
  for (size_t j = end; j < s.size();) {
    const char c = s[j];
    if (c == '\n' || c == '\r') {
      line_break = true;
      ++j;
    } else if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
      ++j;
    } else if (c == '-' && j + 1 < s.size() && s[j + 1] == '-') {
      j = s.find_first_of("\n\r", j);
    } else {
      return line_break && c == '\'' ? j : std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

// A server's quoted text from the quote at i, with what continues it.
Piece ServerText(std::string_view s, size_t i, bool backslash) noexcept {
  for (;;) {
    const Piece piece = Quoted(s, i, '\'', backslash, Piece::What::kLiteral);
    if (piece.open) return piece;
    i = Continuation(s, piece.end);
    if (i == std::string_view::npos) return piece;
  }
}

// A line comment ends with its line, which text's end ends too.
Piece LineComment(std::string_view s, size_t i, bool carriage_return_ends) noexcept {
  const size_t end = s.find_first_of(carriage_return_ends ? std::string_view("\n\r") : std::string_view("\n"), i);
  return {Piece::What::kComment, end == std::string_view::npos ? s.size() : end + 1, false};
}

Piece BlockComment(std::string_view s, size_t i, bool nests) noexcept {
  int depth = 0;
  for (size_t j = i + 2; j + 1 < s.size();) {
    if (nests && s[j] == '/' && s[j + 1] == '*') {
      ++depth;
      j += 2;
    } else if (s[j] == '*' && s[j + 1] == '/') {
      if (depth == 0) return {Piece::What::kComment, j + 2, false};
      --depth;
      j += 2;
    } else {
      ++j;
    }
  }
  return {Piece::What::kComment, s.size(), true};
}

// The dollar quote's delimiter ("$$", "$tag$") that starts at i, or "".
std::string_view DollarDelimiter(std::string_view s, size_t i) noexcept {
  size_t j = i + 1;
  if (j < s.size() && IsLetter(s[j])) {
    while (j < s.size() && (IsLetter(s[j]) || IsDigit(s[j]))) ++j;
  }
  return j < s.size() && s[j] == '$' ? s.substr(i, j + 1 - i) : std::string_view();
}

Piece OnServer(std::string_view s, size_t i) noexcept {
  const char c = s[i];
  const size_t run = NameRunStart(s, i);
  const bool after_number = run < i && (IsDigit(s[run]) || s[run] == '$');
  if (c == '\'') {
    if (after_number) return {Piece::What::kUnreadable, i, false};
    const bool escaped = i - run == 1 && (s[run] == 'e' || s[run] == 'E');
    return ServerText(s, i, escaped);
  }
  if ((c == 'e' || c == 'E') && run == i && i + 1 < s.size() && s[i + 1] == '\'') return ServerText(s, i + 1, true);
  if (c == '"') return Quoted(s, i, '"', false, Piece::What::kName);
  if (c == '$') {
    if (after_number) return {Piece::What::kUnreadable, i, false};
    if (run < i) return Code(i);  // a name goes on
    const std::string_view delimiter = DollarDelimiter(s, i);
    if (delimiter.empty()) return Code(i);  // a parameter, or a sign of its own
    const size_t end = s.find(delimiter, i + delimiter.size());
    if (end == std::string_view::npos) return {Piece::What::kLiteral, s.size(), true};
    return {Piece::What::kLiteral, end + delimiter.size(), false};
  }
  if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') return LineComment(s, i, true);
  if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') return BlockComment(s, i, true);
  return Code(i);
}

Piece InFile(std::string_view s, size_t i) noexcept {
  const char c = s[i];
  if (c == '\'') return Quoted(s, i, c, false, Piece::What::kLiteral);
  if (c == '"' || c == '`') return Quoted(s, i, c, false, Piece::What::kName);
  if (c == '[') {
    const size_t end = s.find(']', i + 1);
    if (end == std::string_view::npos) return {Piece::What::kName, s.size(), true};
    return {Piece::What::kName, end + 1, false};
  }
  if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') return LineComment(s, i, false);
  if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') return BlockComment(s, i, false);
  return Code(i);
}

Piece Scan(std::string_view s, size_t i, Engine engine) noexcept {
  return engine == Engine::kServer ? OnServer(s, i) : InFile(s, i);
}

bool IsOperatorChar(char c, Engine engine) noexcept {
  constexpr std::string_view kSigns = "+-*/<>=~!@#%^&|";
  return kSigns.find(c) != std::string_view::npos || (c == '`' && engine == Engine::kServer);
}

}  // namespace

std::string_view SqlReader::FirstWord(std::string_view sql, Engine engine) noexcept {
  for (size_t i = 0; i < sql.size();) {
    if (IsBlank(sql[i])) {
      ++i;
      continue;
    }
    const Piece piece = Scan(sql, i, engine);
    if (piece.what != Piece::What::kComment) {
      if (piece.what != Piece::What::kCode || !IsLetter(sql[i])) return {};
      size_t end = i;
      while (end < sql.size() && IsNameChar(sql[end])) ++end;
      return sql.substr(i, end - i);
    }
    if (piece.open) return {};
    i = piece.end;
  }
  return {};
}

SqlReader::SqlReader(std::string_view sql, Engine engine) : sql_(sql), engine_(engine) { Read(); }

void SqlReader::Add(Kind kind, size_t begin, size_t end) {
  if (kind == Kind::kClose) --depth_;
  tokens_.push_back({kind, begin, end, depth_});
  if (kind == Kind::kOpen) ++depth_;
}

size_t SqlReader::OperatorEnd(size_t i) const noexcept {
  size_t end = i;
  while (end < sql_.size() && IsOperatorChar(sql_[end], engine_)) {
    // A comment begins where two of its signs do.
    if (end > i && (sql_.compare(end, 2, "--") == 0 || sql_.compare(end, 2, "/*") == 0)) break;
    ++end;
  }
  if (engine_ == Engine::kServer && end - i > 1) {
    // The server ends no operator of several signs in "+" or "-" unless it
    // holds one of these: "=-1" is "=" and "-1".
    const std::string_view op = sql_.substr(i, end - i);
    if (op.find_first_of("~!@#%^&|`") == std::string_view::npos) {
      while (end - i > 1 && (sql_[end - 1] == '+' || sql_[end - 1] == '-')) --end;
    }
  }
  return end;
}

size_t SqlReader::PlaceholderEnd(size_t i) const noexcept {
  const char c = sql_[i];
  size_t end = i + 1;
  if (c == '?') {
    if (engine_ == Engine::kFile) {
      while (end < sql_.size() && IsDigit(sql_[end])) ++end;
    }
    return end;
  }
  if (engine_ == Engine::kServer) {
    if (c != '$' || end >= sql_.size() || !IsDigit(sql_[end])) return i;
    while (end < sql_.size() && IsDigit(sql_[end])) ++end;
    return end;
  }
  return c == ':' || c == '@' || c == '#' || c == '$' ? FileVariableEnd(i) : i;
}

size_t SqlReader::FileVariableEnd(size_t i) const noexcept {
  // As SQLite's tokenizer reads one: at least one name sign, "::" passed
  // over, and a "(" after a name sign takes everything up to a ")" before a
  // blank, or leaves the variable open.
  bool named = false;
  size_t end = i + 1;
  while (end < sql_.size()) {
    const char c = sql_[end];
    if (IsNameChar(c)) {
      named = true;
      ++end;
    } else if (c == '(' && named) {
      const size_t close = sql_.find_first_of(") \t\n\v\f\r", end);
      return close != std::string_view::npos && sql_[close] == ')' ? close + 1 : std::string_view::npos;
    } else if (c == ':' && end + 1 < sql_.size() && sql_[end + 1] == ':') {
      end += 2;
    } else {
      break;
    }
  }
  return named ? end : i;
}

void SqlReader::Read() {
  stopped_at_ = sql_.size();
  tokens_.reserve(sql_.size() / 4 + 4);
  for (size_t i = 0; i < sql_.size();) {
    const char c = sql_[i];
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    const Piece piece = Scan(sql_, i, engine_);
    if (piece.what == Piece::What::kUnreadable) return StopAt(Stop::kTwoWays, i);
    if (piece.open) {
      return StopAt(piece.what == Piece::What::kComment ? Stop::kOpenComment
                    : piece.what == Piece::What::kName  ? Stop::kOpenName
                                                        : Stop::kOpenLiteral,
                    i);
    }
    if (piece.what == Piece::What::kComment) {
      comments_.push_back(i);
      comment_ends_.push_back(piece.end);
      i = piece.end;
      continue;
    }
    if (piece.what != Piece::What::kCode) {
      Add(piece.what == Piece::What::kLiteral ? Kind::kLiteral : Kind::kName, i, piece.end);
      i = piece.end;
      continue;
    }
    size_t end = i + 1;
    if (IsLetter(c)) {
      while (end < sql_.size() && IsNameChar(sql_[end])) ++end;
      Add(Kind::kWord, i, end);
    } else if (IsDigit(c) || (c == '.' && end < sql_.size() && IsDigit(sql_[end]))) {
      for (; end < sql_.size(); ++end) {
        const char d = sql_[end];
        const bool exponent_sign = (d == '+' || d == '-') && (sql_[end - 1] == 'e' || sql_[end - 1] == 'E') &&
                                   end + 1 < sql_.size() && IsDigit(sql_[end + 1]);
        if (!IsLetter(d) && !IsDigit(d) && d != '.' && !exponent_sign) break;
      }
      Add(Kind::kNumber, i, end);
    } else if (const size_t placeholder = PlaceholderEnd(i); placeholder > i) {
      if (placeholder == std::string_view::npos) return StopAt(Stop::kOpenVariable, i);
      end = placeholder;
      Add(Kind::kPlaceholder, i, end);
    } else if (IsOperatorChar(c, engine_)) {
      end = OperatorEnd(i);
      Add(Kind::kOperator, i, end);
    } else {
      Kind kind = Kind::kOther;
      switch (c) {
        case '(': kind = Kind::kOpen; break;
        case ')': kind = Kind::kClose; break;
        case ',': kind = Kind::kComma; break;
        case '.': kind = Kind::kDot; break;
        case ';': kind = Kind::kEnd; break;
        default: break;
      }
      Add(kind, i, end);
    }
    i = end;
  }
}

std::vector<SqlReader::Statement> SqlReader::Statements() const {
  std::vector<Statement> out;
  size_t first = 0;
  for (size_t i = 0; i < tokens_.size(); ++i) {
    if (tokens_[i].kind != Kind::kEnd) continue;
    if (i > first) out.push_back({first, i + 1});
    first = i + 1;
  }
  if (first < tokens_.size()) out.push_back({first, tokens_.size()});
  return out;
}

bool SqlReader::SameWord(std::string_view written, std::string_view lower_word) noexcept {
  if (written.size() != lower_word.size()) return false;
  for (size_t k = 0; k < lower_word.size(); ++k) {
    if (LowerAscii(written[k]) != lower_word[k]) return false;
  }
  return true;
}

bool SqlReader::IsWord(size_t i, std::string_view lower_word) const noexcept {
  return tokens_[i].kind == Kind::kWord && SameWord(Text(i), lower_word);
}

std::string SqlReader::Name(size_t i) const {
  const Token& t = tokens_[i];
  std::string out;
  if (t.kind == Kind::kWord) {
    out.reserve(t.end - t.begin);
    for (size_t k = t.begin; k < t.end; ++k) out.push_back(LowerAscii(sql_[k]));
    return out;
  }
  if (t.kind != Kind::kName) return out;
  const char open = sql_[t.begin];
  const char close = open == '[' ? ']' : open;
  for (size_t k = t.begin + 1; k + 1 < t.end; ++k) {
    out.push_back(sql_[k]);
    if (sql_[k] == close && open != '[') ++k;  // a doubled quote stands for one
  }
  return out;
}

std::optional<std::string> SqlReader::PlainText(size_t i) const {
  const std::string_view text = Text(i);
  if (tokens_[i].kind != Kind::kLiteral || text.front() != '\'') return std::nullopt;
  std::string out;
  for (size_t k = 1; k + 1 < text.size(); ++k) {
    out.push_back(text[k]);
    if (text[k] != '\'') continue;
    if (text[k + 1] != '\'' || k + 2 == text.size()) return std::nullopt;  // a continuation
    ++k;
  }
  return out;
}

}  // namespace nimbrel
