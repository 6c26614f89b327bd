#pragma once
// SqlReader: the text of a statement read as one engine reads it, the one
// reading of SQL text in the program. Whatever must classify, check or
// rewrite a statement (what it reads or writes, which table a record set
// writes back to, the order a server must keep, the notice-wide reads, the
// rules statements' check) reads its text here, so that no part of the
// program takes a quoted text or a comment for code, or code for a comment,
// where the engine that runs it would not.
//
// - The server (PostgreSQL, with standard_conforming_strings on, which the
//   read-only session sets and a server of today has by default): '...'
//   with '' inside (B'', X'', N'' and U&'' end where it ends), E'...' where
//   a backslash takes the next sign, "..." names, $tag$...$tag$ texts, --
//   comments up to a line feed or a carriage return, and /* */ comments
//   that nest.
// - The file (SQLite): '...', "..." and `...` with the quote doubled
//   inside, [...] names, -- comments up to a line feed, and /* */ comments
//   that do not nest.
//
// A quote or a "$" right behind a name or number that begins with a digit
// or "$" ("1e'", "1$$"), where the server's scanner may end the number and
// begin an E'' text or a dollar quote, is not read either way: the text is
// unreadable. So is a text whose quoted text, quoted name or comment is
// left open.
//
// The tokens, blanks and comments left out: words (a name or keyword as
// written, of letters, digits, "_", "$" and bytes above 127, not beginning
// with a digit), quoted names, literals (a quoted text with the E it stands
// behind; any other prefix stays a word of its own right before it),
// numbers, placeholders ("?"; on the server "$1"; in a file ":name",
// "@name", "$name"), operators (a run of + - * / < > = ~ ! @ # % ^ & | and,
// on the server, `, cut as the server cuts them), "(", ")", ",", ".", ";"
// and any other sign alone; each with the depth of the parentheses around
// it (a parenthesis has the depth outside it). Reading never raises but
// for a failed allocation.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

class SqlReader {
 public:
  enum class Engine : uint8_t { kServer, kFile };
  enum class Kind : uint8_t { kWord, kName, kLiteral, kNumber, kPlaceholder, kOperator, kOpen, kClose, kComma,
                              kDot, kEnd, kOther };
  struct Token {
    Kind kind;
    size_t begin;  // in the text
    size_t end;    // one past
    int depth;     // of the parentheses around it
  };

  // NonCodeEnd's answer for a text that cannot be read safely.
  static constexpr size_t kUnreadable = std::string_view::npos;

  // The end (one past) of the quoted text, quoted name or comment that
  // starts at i in the engine's reading; i when none starts there;
  // kUnreadable (see above). An unclosed one ends with s.
  static size_t NonCodeEnd(std::string_view s, size_t i, Engine engine) noexcept;

  // Reads `sql`, which must outlive the reader.
  SqlReader(std::string_view sql, Engine engine);

  // False for an unreadable text (see above): its tokens stop where it
  // became so, and no caller should take them for the whole text.
  bool Readable() const noexcept { return readable_; }
  const std::vector<Token>& Tokens() const noexcept { return tokens_; }
  size_t Size() const noexcept { return tokens_.size(); }
  const Token& At(size_t i) const noexcept { return tokens_[i]; }
  std::string_view Sql() const noexcept { return sql_; }
  std::string_view Text(size_t i) const noexcept {
    return sql_.substr(tokens_[i].begin, tokens_[i].end - tokens_[i].begin);
  }
  // Where each comment begins, in text order.
  const std::vector<size_t>& Comments() const noexcept { return comments_; }

  // Whether token i is the word `lower_word` (given in lower case), in any
  // case of ASCII letters.
  bool IsWord(size_t i, std::string_view lower_word) const noexcept;
  // Whether `written` is `lower_word` (given in lower case) in any case of
  // ASCII letters, as the engines fold keywords.
  static bool SameWord(std::string_view written, std::string_view lower_word) noexcept;
  // The name token i stands for: a word with its ASCII letters in lower
  // case, a quoted name's content (its quotes undone); "" for any other.
  std::string Name(size_t i) const;
  // Whether token i stands right behind the one before it, with no blank
  // or comment between.
  bool Adjacent(size_t i) const noexcept { return i > 0 && tokens_[i - 1].end == tokens_[i].begin; }

  // The first word of sql, after blanks and comments, as written ("" when
  // the text begins otherwise); reads no further than that word.
  static std::string_view FirstWord(std::string_view sql, Engine engine) noexcept;

 private:
  void Read();
  // Adds the token of kind `kind` from `begin` to `end`.
  void Add(Kind kind, size_t begin, size_t end);
  size_t OperatorEnd(size_t i) const noexcept;
  size_t PlaceholderEnd(size_t i) const noexcept;

  std::string_view sql_;
  Engine engine_;
  std::vector<Token> tokens_;
  std::vector<size_t> comments_;
  bool readable_ = true;
  int depth_ = 0;
};

}  // namespace nimbrel
