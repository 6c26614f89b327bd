#include "RecordSetSqlText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "Error.h"

namespace nimbrel {
namespace {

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

// Reads a caller's text token by token; any character that no token of the
// small grammar starts with is refused.
class Reader {
 public:
  Reader(std::string_view text, std::string what, std::string_view source)
      : text_(text), what_(std::move(what)), source_(source) {
    Advance();
  }

  const Token& Peek() const noexcept { return tok_; }
  Token Take() {
    Token t = tok_;
    Advance();
    return t;
  }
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
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    tok_ = Token{};
    if (pos_ >= text_.size()) return;
    const char c = text_[pos_];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t start = pos_;
      while (pos_ < text_.size() &&
             (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
        ++pos_;
      }
      tok_ = {Tok::Ident, Lower(text_.substr(start, pos_ - start))};
    } else if (c == '\'') {
      std::string value;
      ++pos_;
      for (;;) {
        if (pos_ >= text_.size()) Fail("a text literal is not closed");
        if (text_[pos_] == '\'') {
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
            value.push_back('\'');
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        value.push_back(text_[pos_++]);
      }
      tok_ = {Tok::Text, std::move(value)};
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' ||
               ((c == '-' || c == '+') && pos_ + 1 < text_.size() &&
                (std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])) || text_[pos_ + 1] == '.'))) {
      size_t start = pos_;
      if (c == '-' || c == '+') ++pos_;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '.') {
        ++pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      }
      if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        size_t e = pos_ + 1;
        if (e < text_.size() && (text_[e] == '+' || text_[e] == '-')) ++e;
        if (e < text_.size() && std::isdigit(static_cast<unsigned char>(text_[e]))) {
          pos_ = e;
          while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        }
      }
      std::string number(text_.substr(start, pos_ - start));
      if (number == "." || number == "-." || number == "+.") Fail("\"" + number + "\" is no number");
      tok_ = {Tok::Number, std::move(number)};
    } else if (c == '(' || c == ')' || c == ',') {
      ++pos_;
      tok_ = {c == '(' ? Tok::LParen : c == ')' ? Tok::RParen : Tok::Comma, std::string(1, c)};
    } else if (c == '=' || c == '<' || c == '>' || c == '!') {
      std::string op(1, c);
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '=' || (c == '<' && text_[pos_] == '>'))) op.push_back(text_[pos_++]);
      if (op == "!") Fail("\"!\" is no operator");
      tok_ = {Tok::Op, std::move(op)};
    } else {
      Fail(std::string("the character '") + c + "' is not allowed");
    }
  }

  std::string_view text_;
  std::string what_;
  std::string_view source_;
  size_t pos_ = 0;
  Token tok_;
};

// The table's columns, to check names against; the catalog's spelling is
// what goes into SQL.
class ColumnSet {
 public:
  ColumnSet(Connection& cn, std::string_view table) : columns_(cn.TableColumns(table)), table_(table) {}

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

bool IsKeyword(const Token& t) {
  static constexpr std::string_view kWords[] = {"and", "or", "not", "is", "null", "like", "asc", "desc", "order", "by"};
  return t.kind == Tok::Ident && std::find(std::begin(kWords), std::end(kWords), t.text) != std::end(kWords);
}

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

  void Expression() {
    Term();
    while (r_.Peek().kind == Tok::Ident && (r_.Peek().text == "and" || r_.Peek().text == "or")) {
      out_.sql += r_.Take().text == "and" ? " AND " : " OR ";
      Term();
    }
  }

 private:
  void Term() {
    // Bounded nesting: a caller's text must not be able to exhaust the stack.
    if (++depth_ > kMaxDepth) r_.Fail("it nests too deeply");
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
    const Token& lit = r_.Peek();
    if (lit.kind == Tok::Text) out_.params.emplace_back(r_.Take().text);
    else if (lit.kind == Tok::Number) out_.params.push_back(NumberValue(r_.Take().text));
    else r_.Fail("a comparison must end with a text in apostrophes or a number");
  }

  static constexpr int kMaxDepth = 32;
  Reader& r_;
  ColumnSet& columns_;
  CheckedWhere& out_;
  int depth_ = 0;
};

}  // namespace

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

CheckedWhere CheckedWhereText(Connection& cn, std::string_view table, std::string_view text,
                              std::string_view source) {
  Reader r(text, "WHERE", source);
  ColumnSet columns(cn, table);
  CheckedWhere out;
  WhereParser(r, columns, out).Expression();
  if (r.Peek().kind != Tok::End) r.Fail("unexpected \"" + r.Peek().text + "\"");
  return out;
}

}  // namespace nimbrel
