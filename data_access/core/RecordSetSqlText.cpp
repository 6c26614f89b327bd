/*
 * Turns a caller's WHERE or ORDER BY text into SQL rebuilt from checked pieces. Reader cuts the
 * text into tokens with one token of lookahead, ColumnSet swaps each name for the catalog's quoted
 * spelling, and WhereParser or the loop of CheckedOrderBy writes the statement part as it consumes
 * them. Literals of a WHERE leave as bound values, in the order of their "?" marks. Whatever the
 * grammar does not accept ends in Reader::Fail, which raises under the caller's source.
 * NanAsNullOrder works later, on an ORDER BY list that is already in order.
 */
#include "RecordSetSqlText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <optional>
#include <regex>

#include "Error.h"
#include "FloatingColumns.h"
#include "SqlReader.h"

namespace nimbrel {
namespace {

// Keywords have no kind of their own: they arrive as Ident and are told from column names by their
// text. End also stands for a text with no tokens.
enum class Tok { End, Ident, Text, Number, Op, LParen, RParen, Comma };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // identifiers lower-cased; texts unquoted; operators as written
};

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Reads a caller's text by the tokens of SqlReader, read as the server
// cuts them whatever the engine ("=-1" is "=" and "-1"): the text is
// rebuilt, never run as written. A comment, a text that cannot be read and
// any token that is none of the small grammar's are refused.
class Reader {
 public:
  // The open literal is tested before Readable() so that it gets its own message. The closing
  // Advance loads the first token, which Peek relies on. Only views of text and source are kept,
  // so both must outlive the reader.
  Reader(std::string_view text, std::string what, std::string_view source)
      : text_(text), read_(text, SqlReader::Engine::kServer), what_(std::move(what)), source_(source) {
    if (read_.Stopped() == SqlReader::Stop::kOpenLiteral) Fail("a text literal is not closed");
    if (!read_.Readable()) Fail("it cannot be read");
    if (!read_.Comments().empty()) Fail("it holds a comment");
    Advance();
  }

  const Token& Peek() const noexcept { return tok_; }
  // Advancing reads the following token at once, so a bad token raises while the one before it is
  // being taken. At the end of the text it keeps returning End.
  Token Take() {
    Token t = tok_;
    Advance();
    return t;
  }
  // Consumes the token only on a match, so callers can try one optional word after another. The
  // word must be given in lower case, as identifiers are held.
  bool TakeWord(std::string_view word) {
    if (tok_.kind == Tok::Ident && tok_.text == word) {
      Advance();
      return true;
    }
    return false;
  }
  [[noreturn]] void Fail(const std::string& why) const {
    throw Error(err::kInvalidCall, std::string(source_),
                "Invalid " + what_ + " text \"" + std::string(text_) + "\": " + why);
  }

 private:
  void Advance() {
    tok_ = Token{};
    if (next_ >= read_.Size()) return;
    const size_t i = next_++;
    const std::string_view text = read_.Text(i);
    switch (read_.At(i).kind) {
      case SqlReader::Kind::kWord: tok_ = {Tok::Ident, read_.Name(i)}; return;
      case SqlReader::Kind::kLiteral: {
        std::optional<std::string> value = read_.PlainText(i);
        if (!value) Fail("\"" + std::string(text) + "\" is no plain text literal");
        tok_ = {Tok::Text, std::move(*value)};
        return;
      }
      case SqlReader::Kind::kNumber: tok_ = {Tok::Number, Number("", text)}; return;
      case SqlReader::Kind::kOpen: tok_ = {Tok::LParen, "("}; return;
      case SqlReader::Kind::kClose: tok_ = {Tok::RParen, ")"}; return;
      case SqlReader::Kind::kComma: tok_ = {Tok::Comma, ","}; return;
      // Operators leave the switch for the code below, which decides between a number's sign and a
      // comparison.
      case SqlReader::Kind::kOperator: break;
      default: Fail("\"" + std::string(text) + "\" is not allowed");
    }
    // A sign right before a number is the number's.
    if ((text == "-" || text == "+") && next_ < read_.Size() && read_.Adjacent(next_) &&
        read_.At(next_).kind == SqlReader::Kind::kNumber) {
      tok_ = {Tok::Number, Number(text, read_.Text(next_++))};
      return;
    }
    // A sign that did not join a number ends here too: in "adm = - 1" the blank keeps "-" apart
    // from 1, and it is refused.
    static constexpr std::string_view kComparisons[] = {"=", "==", "<", "<=", "<>", ">", ">=", "!="};
    if (std::find(std::begin(kComparisons), std::end(kComparisons), text) == std::end(kComparisons)) {
      Fail("\"" + std::string(text) + "\" is no operator");
    }
    tok_ = {Tok::Op, std::string(text)};
  }

  // A number as written (digits, a decimal point, an exponent), behind its
  // sign; refused when it is none.
  std::string Number(std::string_view sign, std::string_view digits) const {
    // The whole token must match: "12", "12.", ".5" and "1e-3" pass, "1e" does not. Static, so the
    // pattern is compiled once.
    static const std::regex kNumber(R"((\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
    if (!std::regex_match(digits.begin(), digits.end(), kNumber)) {
      Fail("\"" + std::string(digits) + "\" is no number");
    }
    return std::string(sign) + std::string(digits);
  }

  std::string_view text_;
  SqlReader read_;
  std::string what_;
  std::string_view source_;
  // Index of the token after tok_; a sign joined to its number moves it by two.
  size_t next_ = 0;
  Token tok_;
};

// The table's columns, to check names against; the catalog's spelling is
// what goes into SQL.
class ColumnSet {
 public:
  ColumnSet(Connection& cn, std::string_view table) : columns_(cn.TableColumns(table)), table_(table) {}

  // Takes one name and returns it quoted in the catalog's spelling, matched without regard to
  // case. An empty text or a trailing comma fails here, since the token is then End.
  std::string Quoted(Reader& r) {
    if (r.Peek().kind != Tok::Ident) r.Fail("expected a column of " + std::string(table_));
    Token t = r.Take();
    for (const auto& c : columns_) {
      if (Lower(c) == t.text) return QuoteIdent(c);
    }
    r.Fail("\"" + t.text + "\" is not a column of " + std::string(table_));
  }

 private:
  std::vector<std::string> columns_;
  std::string_view table_;
};

// Asked where a WHERE term must begin with a column, so a stray "is" or "and" gets a clear
// message. A column of such a name therefore cannot be used there.
bool IsKeyword(const Token& t) {
  static constexpr std::string_view kWords[] = {"and", "or", "not", "is", "null", "like", "asc", "desc", "order", "by"};
  return t.kind == Tok::Ident && std::find(std::begin(kWords), std::end(kWords), t.text) != std::end(kWords);
}

// Whole numbers within 32 bits bind as integers, everything else as doubles: "7" gives the integer
// 7, "7.0" a double, and "2147483648" a double because it is one past the 32-bit maximum.
Value NumberValue(const std::string& text) {
  const bool integral = text.find_first_of(".eE") == std::string::npos;
  if (integral) {
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
      return Value(static_cast<int32_t>(v));
    }
  }
  return Value(std::strtod(text.c_str(), nullptr));
}

class WhereParser {
 public:
  WhereParser(Reader& r, ColumnSet& columns, CheckedWhere& out) : r_(r), columns_(columns), out_(out) {}

  // Writes AND and OR flat, in the caller's order, and leaves their precedence to the engine;
  // parentheses are carried over, so the grouping stays the caller's.
  void Expression() {
    Term();
    while (r_.Peek().kind == Tok::Ident && (r_.Peek().text == "and" || r_.Peek().text == "or")) {
      out_.sql += r_.Take().text == "and" ? " AND " : " OR ";
      Term();
    }
  }

 private:
  // Reads one condition: NOT before a term, a group in parentheses, or a column with its test.
  // Each "?" written is matched by one value appended to params, and that pairing must hold on
  // every path.
  void Term() {
    // Bounded nesting: a caller's text must not be able to exhaust the stack.
    if (++depth_ > kMaxDepth) r_.Fail("it nests too deeply");
    // Gives the level back on every return, so the limit counts nesting and not the number of
    // terms side by side.
    struct Leave {
      int& d;
      ~Leave() { --d; }
    } leave{depth_};
    if (r_.TakeWord("not")) {
      out_.sql += "NOT ";
      Term();
      return;
    }
    if (r_.Peek().kind == Tok::LParen) {
      r_.Take();
      out_.sql += "(";
      Expression();
      if (r_.Peek().kind != Tok::RParen) r_.Fail("a parenthesis is not closed");
      r_.Take();
      out_.sql += ")";
      return;
    }
    if (IsKeyword(r_.Peek())) r_.Fail("expected a column, found \"" + r_.Peek().text + "\"");
    out_.sql += columns_.Quoted(r_);
    if (r_.TakeWord("is")) {
      const bool negated = r_.TakeWord("not");
      if (!r_.TakeWord("null")) r_.Fail("IS must be followed by NULL or NOT NULL");
      out_.sql += negated ? " IS NOT NULL" : " IS NULL";
      return;
    }
    // This NOT belongs to LIKE, as in "adm not like 'F%'"; one before the column was handled
    // above.
    const bool negated = r_.TakeWord("not");
    if (r_.TakeWord("like")) {
      if (r_.Peek().kind != Tok::Text) r_.Fail("LIKE must be followed by a text in apostrophes");
      out_.sql += negated ? " NOT LIKE ?" : " LIKE ?";
      out_.params.emplace_back(r_.Take().text);
      return;
    }
    if (negated) r_.Fail("NOT after a column must be followed by LIKE");
    if (r_.Peek().kind != Tok::Op) r_.Fail("expected a comparison after the column");
    std::string op = r_.Take().text;
    if (op == "!=") op = "<>";
    out_.sql += " " + op + " ?";
    // A reference to the reader's current token, which Take replaces, so its kind is tested before
    // the token is taken. NULL is an identifier here, so "adm = null" is refused; IS NULL is the
    // way to ask.
    const Token& lit = r_.Peek();
    if (lit.kind == Tok::Text) out_.params.emplace_back(r_.Take().text);
    else if (lit.kind == Tok::Number) out_.params.push_back(NumberValue(r_.Take().text));
    else r_.Fail("a comparison must end with a text in apostrophes or a number");
  }

  // The innermost comparison uses a level as well: 31 parentheses around one pass, 32 fail.
  static constexpr int kMaxDepth = 32;
  Reader& r_;
  ColumnSet& columns_;
  CheckedWhere& out_;
  int depth_ = 0;
};

}  // namespace

// Returns the list without the words ORDER BY, which must be present when leading_words is set and
// are refused as unknown columns otherwise, unless the table has such a column.
std::string CheckedOrderBy(Connection& cn, std::string_view table, std::string_view text, std::string_view source,
                           bool leading_words) {
  Reader r(text, "ORDER BY", source);
  if (leading_words) {
    if (!r.TakeWord("order") || !r.TakeWord("by")) r.Fail("it must begin with ORDER BY");
  }
  ColumnSet columns(cn, table);
  std::string list;
  for (;;) {
    if (!list.empty()) list += ", ";
    list += columns.Quoted(r);
    if (r.TakeWord("asc")) list += " ASC";
    else if (r.TakeWord("desc")) list += " DESC";
    if (r.Peek().kind == Tok::End) break;
    if (r.Peek().kind != Tok::Comma) {
      r.Fail("expected a comma, ASC or DESC after a column, found \"" + r.Peek().text + "\"");
    }
    r.Take();
  }
  return list;
}

// Expects plain names, quoted or not, each with an optional direction after a blank. It splits at
// every comma, so an expression or a name holding a comma would be cut apart.
std::string NanAsNullOrder(const Connection& cn, std::string_view table, std::string_view list) {
  const Dialect& sql = cn.SqlDialect();
  std::string out;
  // For "a DESC, b" the first term ends at 6 and the second at the size, 9; start then becomes 10
  // and the loop stops.
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find(',', start), list.size());
    std::string_view term = list.substr(start, end - start);
    start = end + 1;
    while (!term.empty() && term.front() == ' ') term.remove_prefix(1);
    const size_t name_end = std::min(term.find(' '), term.size());
    const std::string_view name = term.substr(0, name_end);
    const bool quoted = name.size() > 2 && name.front() == '"' && name.back() == '"';
    const std::string_view column = quoted ? name.substr(1, name.size() - 2) : name;
    if (!out.empty()) out += ", ";
    // The lookup takes the bare column name, while the wrapped expression keeps the name as
    // written and the direction follows it unchanged.
    if (sql.server ? FloatingColumns::Holds(table, column) : FloatingColumns::MayLackNumberOrDate(table, column)) {
      out += sql.server ? sql.NanAsNull(name) : sql.EmptyAsNull(name);
      out += term.substr(name_end);
    } else {
      out += term;
    }
  }
  return out;
}

CheckedWhere CheckedWhereText(Connection& cn, std::string_view table, std::string_view text,
                              std::string_view source) {
  Reader r(text, "WHERE", source);
  ColumnSet columns(cn, table);
  CheckedWhere out;
  WhereParser(r, columns, out).Expression();
  // Expression stops at the first token it cannot continue with, so a leftover such as the ")" in
  // "adm = 'F')" has to be refused here.
  if (r.Peek().kind != Tok::End) r.Fail("unexpected \"" + r.Peek().text + "\"");
  return out;
}

}  // namespace nimbrel
