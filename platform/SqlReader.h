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
//   that nest. A quoted text ('' or E'') goes on where blanks and line
//   comments holding a line break lead to another quote, as the server
//   joins the two, the second keeping the first one's kind: after E'x' and
//   a new line, '\'' is still a text with a backslash escape.
// - The file (SQLite): '...', "..." and `...` with the quote doubled
//   inside, [...] names, -- comments up to a line feed, /* */ comments that
//   do not nest, and variables as SQLite reads them: ":", "@", "#" or "$"
//   and a name, which may hold "::" and end in "(...)", everything up to a
//   ")" before a blank (a quote or comment sign too) part of the variable.
//
// A quote or a "$" right behind a name or number that begins with a digit
// or "$" ("1e'", "1$$"), where the server's scanner may end the number and
// begin an E'' text or a dollar quote, is not read either way: the text is
// unreadable. So is a text whose quoted text, quoted name, comment or
// variable's "(...)" is left open (Stopped tells which, and where).
//
// The tokens, blanks and comments left out: words (a name or keyword as
// written, of letters, digits, "_", "$" and bytes above 127, not beginning
// with a digit), quoted names, literals (a quoted text with the E it stands
// behind, and what continues it; any other prefix stays a word of its own
// right before it), numbers, placeholders ("?"; on the server "$1"; in a
// file "?1" and the variables above), operators (a run of + - * / < > = ~
// ! @ # % ^ & | and, on the server, `, cut as the server cuts them), "(",
// ")", ",", ".", ";" and any other sign alone; each with the depth of the
// parentheses around it (a parenthesis has the depth outside it). Reading
// never raises but for a failed allocation.

#include <cstddef>
#include <cstdint>
#include <optional>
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

  // Why a reading stopped short: kNone for a text read to its end; a
  // quoted text, quoted name, comment or file variable's "(...)" left open;
  // a quote or "$" the server may read two ways.
  enum class Stop : uint8_t { kNone, kOpenLiteral, kOpenName, kOpenComment, kOpenVariable, kTwoWays };

  // Reads `sql`, which must outlive the reader.
  SqlReader(std::string_view sql, Engine engine);

  // False for an unreadable text (see above): its tokens stop where it
  // became so, and no caller should take them for the whole text.
  bool Readable() const noexcept { return stop_ == Stop::kNone; }
  Stop Stopped() const noexcept { return stop_; }
  // Where the reading stopped: where the piece left open or read two ways
  // begins (the text's size for a readable text).
  size_t StoppedAt() const noexcept { return stopped_at_; }
  const std::vector<Token>& Tokens() const noexcept { return tokens_; }
  size_t Size() const noexcept { return tokens_.size(); }
  const Token& At(size_t i) const noexcept { return tokens_[i]; }
  std::string_view Sql() const noexcept { return sql_; }
  std::string_view Text(size_t i) const noexcept {
    return sql_.substr(tokens_[i].begin, tokens_[i].end - tokens_[i].begin);
  }
  // Where each comment begins, in text order, and where each ends (one
  // past), in the same order.
  const std::vector<size_t>& Comments() const noexcept { return comments_; }
  const std::vector<size_t>& CommentEnds() const noexcept { return comment_ends_; }

  // Whether token i is the word `lower_word` (given in lower case), in any
  // case of ASCII letters.
  bool IsWord(size_t i, std::string_view lower_word) const noexcept;
  // Whether `written` is `lower_word` (given in lower case) in any case of
  // ASCII letters, as the engines fold keywords.
  static bool SameWord(std::string_view written, std::string_view lower_word) noexcept;
  // The name token i stands for: a word with its ASCII letters in lower
  // case, a quoted name's content (its quotes undone); "" for any other.
  std::string Name(size_t i) const;
  // The text a literal written '...' alone stands for (its doubled quotes
  // undone); nullopt for any other token, and for a literal with a prefix
  // or continued on another line.
  std::optional<std::string> PlainText(size_t i) const;
  // Whether token i stands right behind the one before it, with no blank
  // or comment between.
  bool Adjacent(size_t i) const noexcept { return i > 0 && tokens_[i - 1].end == tokens_[i].begin; }

  // The first word of sql, after blanks and comments, as written ("" when
  // the text begins otherwise); reads no further than that word.
  static std::string_view FirstWord(std::string_view sql, Engine engine) noexcept;

  // The statements of the text read as a script: for each, its first token
  // and one past its last, the ";" that ends it included (the last may end
  // with the text). A ";" alone is no statement.
  struct Statement {
    size_t first;
    size_t end;
  };
  std::vector<Statement> Statements() const;

 private:
  void Read();
  // Adds the token of kind `kind` from `begin` to `end`.
  void Add(Kind kind, size_t begin, size_t end);
  size_t OperatorEnd(size_t i) const noexcept;
  // One past the placeholder at i; i when none begins there; npos for a
  // file variable whose "(...)" is left open.
  size_t PlaceholderEnd(size_t i) const noexcept;
  size_t FileVariableEnd(size_t i) const noexcept;
  void StopAt(Stop why, size_t at) noexcept {
    stop_ = why;
    stopped_at_ = at;
  }

  std::string_view sql_;
  Engine engine_;
  std::vector<Token> tokens_;
  std::vector<size_t> comments_;
  std::vector<size_t> comment_ends_;
  Stop stop_ = Stop::kNone;
  size_t stopped_at_ = 0;
  int depth_ = 0;
};

}  // namespace nimbrel
