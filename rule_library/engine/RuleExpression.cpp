/*
 * Turns a rule's expression text into true or false in two passes. RecreateBoolExpr finds the &n
 * references, reads each field through GetValueDefinedByValNo and splices the values in as quoted
 * texts or Null. EvalBoolExpr then hands that text to an Evaluator, which computes the result
 * while it parses, without building a tree. The rebuild has to come first, because the Evaluator
 * rejects an & that stands where a value is expected. Problems inside the Evaluator travel as a
 * thrown ExprFailure, which EvalBoolExpr turns into the flag and triple.
 */
#include "RuleExpression.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string_view>
#include <vector>

#include "BasicRuntime.h"
#include "Comparisons.h"
#include "EngineText.h"
#include "Error.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "RuleLookup.h"

namespace nimbrel {

using engine::TrimView;

namespace {

// Counts occurrences, not distinct fields: a 31st &n raises even when it repeats an earlier one.
constexpr int kMaxReferences = 30;
constexpr char kRecreateSource[] = "Subroutine RecreateBoolExpr ";
constexpr char kEvalSource[] = "Routine EvalBoolExpr ";

// The cast matters because the character functions are undefined for negative char values, which
// accented letters can have.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The end of the quoted text that starts at `open` (a "'"): the position
// after its closing quote; a doubled quote stays inside. Unclosed: npos.
size_t SkipQuoted(std::string_view s, size_t open) {
  size_t i = open + 1;
  while (i < s.size()) {
    if (s[i] == '\'') {
      if (i + 1 < s.size() && s[i + 1] == '\'') {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return std::string_view::npos;
}

struct Reference {
  size_t pos = 0;   // of the "&"
  size_t len = 0;   // "&" and all its digits
  int16_t val_no = 0;
};

// Every &n outside quoted texts, in order.
std::vector<Reference> FindReferences(std::string_view s) {
  std::vector<Reference> refs;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '\'') {
      // An unclosed quote gives npos, cut to the end of the text, so no & after it counts as a
      // reference.
      i = std::min(SkipQuoted(s, i), s.size());
      continue;
    }
    if (s[i] == '&' && i + 1 < s.size() && IsDigit(s[i + 1])) {
      size_t end = i + 1;
      while (end < s.size() && IsDigit(s[end])) ++end;
      if (static_cast<int>(refs.size()) == kMaxReferences) Raise(err::kSubscript, "RecreateBoolExpr");
      const std::string digits(s.substr(i + 1, end - i - 1));
      // The length covers the "&" and its digits: "&12" at position 0 gives pos 0, len 3 and
      // val_no 12, so the splice later removes the reference whole.
      refs.push_back(Reference{i, end - i, basic::CInt(Value(digits))});
      i = end;
      continue;
    }
    ++i;
  }
  return refs;
}

// Doubling the quotes keeps a value from ending its own literal early: O'B becomes 'O''B', and
// ReadOperand turns it back into O'B.
std::string QuotedLiteral(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

// ---- evaluation ----------------------------------------------------------

// An expression that cannot be evaluated: flag "S" (unusable) or "E"
// (run-time error), with the triple to report.
struct ExprFailure {
  std::string flag;
  int32_t nbr = 0;
  std::string src;
  std::string dscr;
};

// When empty is set, comparisons go by the flag and ignore the text.
struct Operand {
  bool empty = false;  // Null or blank
  std::string text;
};

// Recursive descent with one method per grammar level, so NOT binds tighter than AND, and AND
// tighter than OR. Each reading method starts at pos_ and leaves it just after what it consumed.
// An instance serves one Run, since pos_ is not set back.
class Evaluator {
 public:
  explicit Evaluator(std::string_view s) : s_(s) {}

  bool Run() {
    const bool result = Expression();
    SkipBlanks();
    // Without this test a valid start followed by leftovers, such as '1' = '1' ), would pass as
    // true.
    if (pos_ != s_.size()) Fail("unexpected text");
    return result;
  }

 private:
  bool Expression() {
    bool result = Term();
    while (Keyword("OR")) {
      const bool right = Term();  // both sides always evaluated: every error shows
      result = result || right;
    }
    return result;
  }

  bool Term() {
    bool result = Factor();
    while (Keyword("AND")) {
      // The right side is read before the && so that pos_ moves past it; short-circuiting would
      // leave its text unread and Run would reject it.
      const bool right = Factor();
      result = result && right;
    }
    return result;
  }

  bool Factor() {
    // NOT covers just the next factor: NOT '1' = '2' AND '3' = '4' is true AND false, hence false.
    if (Keyword("NOT")) return !Factor();
    SkipBlanks();
    if (Peek() == '(') {
      ++pos_;
      const bool result = Expression();
      SkipBlanks();
      if (Peek() != ')') Fail("\")\" expected");
      ++pos_;
      return result;
    }
    const Operand left = ReadOperand();
    if (Keyword("IN")) return In(left);
    const std::string op = ReadOperator();
    const Operand right = ReadOperand();
    return Compare(left, op, right);
  }

  bool Compare(const Operand& a, const std::string& op, const Operand& b) {
    // Empty sides are settled here and never reach CheckValueCmp. The logic has two values, so
    // Null < '5' is false and NOT Null < '5' is true.
    if (a.empty || b.empty) {
      if (op == "=") return a.empty && b.empty;
      if (op == "<>") return a.empty != b.empty;
      return false;
    }
    bool result = false;
    // CheckValueCmp writes its triple straight into the failure, so a status other than blank
    // reaches the caller of EvalBoolExpr with its own number and texts.
    ExprFailure f;
    f.flag = " ";
    CheckValueCmp(Value(a.text), op, Value(b.text), result, f.nbr, f.src, f.dscr, f.flag);
    if (f.flag != " ") throw f;
    return result;
  }

  bool In(const Operand& a) {
    SkipBlanks();
    const size_t start = pos_;
    if (Peek() != '[' && Peek() != '(') Fail("interval expected after IN");
    while (pos_ < s_.size() && s_[pos_] != ']' && s_[pos_] != ')') ++pos_;
    if (pos_ == s_.size()) Fail("unclosed interval");
    ++pos_;
    // Tested after the interval has been consumed, so a missing or unclosed bracket is reported
    // for an empty operand too and pos_ is right for what follows.
    if (a.empty) return false;
    Value value(a.text);
    Value range{std::string(s_.substr(start, pos_ - start))};
    bool result = false;
    ExprFailure f;
    f.flag = " ";
    CheckValueRange(value, "IN", range, result, f.nbr, f.src, f.dscr, f.flag);
    // An "S" without a source carries no triple, so one is built here that points at the
    // interval's opening bracket.
    if (f.flag == "S" && f.src.empty()) FailAt(start, "interval cannot be read");
    if (f.flag != " ") throw f;
    return result;
  }

  Operand ReadOperand() {
    SkipBlanks();
    const char c = Peek();
    if (c == '\'') {
      const size_t end = SkipQuoted(s_, pos_);
      if (end == std::string_view::npos) Fail("unclosed text");
      std::string text;
      // The bound stops before the closing quote. For 'it''s' end is 7 past the opening quote; the
      // first inner quote is copied, its twin skipped, and the text is it's.
      for (size_t i = pos_ + 1; i + 1 < end; ++i) {
        text += s_[i];
        if (s_[i] == '\'') ++i;  // a doubled quote is one
      }
      pos_ = end;
      // Braced initialisers run left to right, so the blank test reads the text before it is moved
      // away.
      return Operand{TrimView(text).empty(), std::move(text)};
    }
    // A sign belongs to a number only when a digit or point follows it directly. The scan takes
    // digits and points alike, so 1.2.3 is taken whole and RegionalNumber decides whether it is a
    // number.
    if (IsDigit(c) || c == '.' || ((c == '+' || c == '-') && pos_ + 1 < s_.size() &&
                                   (IsDigit(s_[pos_ + 1]) || s_[pos_ + 1] == '.'))) {
      const size_t start = pos_;
      ++pos_;
      while (pos_ < s_.size() && (IsDigit(s_[pos_]) || s_[pos_] == '.')) ++pos_;
      std::string text(s_.substr(start, pos_ - start));
      if (!engine::RegionalNumber(text)) FailAt(start, "invalid number");
      return Operand{false, std::move(text)};
    }
    if (c == '&') Fail("field reference without a value");
    if (Keyword("NULL")) return Operand{true, std::string()};
    Fail("value expected");
  }

  std::string ReadOperator() {
    SkipBlanks();
    // Two-character operators come first; otherwise "<=" would be read as "<" and its "=" would
    // fail as an operand.
    for (std::string_view op : {"<=", ">=", "<>", "=", "<", ">"}) {
      if (s_.substr(pos_, op.size()) == op) {
        pos_ += op.size();
        return std::string(op);
      }
    }
    Fail("comparison operator expected");
  }

  // Consumes the keyword when it stands next as a whole word.
  bool Keyword(std::string_view word) {
    SkipBlanks();
    if (s_.size() - pos_ < word.size()) return false;
    if (engine::CompareIgnoreCase(s_.substr(pos_, word.size()), word) != 0) return false;
    const size_t end = pos_ + word.size();
    // Rejects a keyword that merely begins a longer word, such as OR in ORDER, while IN[0-360)
    // still matches because a bracket ends the word.
    if (end < s_.size() && (IsLetter(s_[end]) || IsDigit(s_[end]))) return false;
    pos_ = end;
    return true;
  }

  void SkipBlanks() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  char Peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }

  [[noreturn]] void Fail(std::string_view what) { FailAt(pos_, what); }
  [[noreturn]] void FailAt(size_t at, std::string_view what) {
    ExprFailure f;
    f.flag = "S";
    f.nbr = CurNtc().ErrBase;
    f.src = kEvalSource;
    // The position counts from 1 in the rebuilt text, after values replaced the references, so it
    // can differ from the place in the rule as written.
    f.dscr = "Invalid boolean expression: " + std::string(what) + " at position " + std::to_string(at + 1) +
             " of \"" + std::string(s_) + "\"";
    throw f;
  }

  // A view, not a copy: the expression string must outlive the Evaluator.
  std::string_view s_;
  size_t pos_ = 0;
};

}  // namespace

void RecreateBoolExpr(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId, std::string& BoolExpr,
                      int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  Flag = ' ';
  try {
    BoolExpr = basic::Trim(BoolExpr);
    if (BoolExpr.empty()) {
      Flag = 'S';
      ErrNbr = CurNtc().ErrBase;
      ErrSrc = kRecreateSource;
      ErrDscr = "Boolean string is empty ";
      return;
    }
    const std::vector<Reference> refs = FindReferences(BoolExpr);
    if (refs.empty()) {
      Flag = "S";
      ErrNbr = CurNtc().ErrBase;
      ErrSrc = kRecreateSource;
      ErrDscr = "Boolean string doesn't contain related fields defined by the letter x folloed by ValNoRel ";
      return;
    }
    // Distinct fields in the order of their last reference, each read once.
    std::vector<int16_t> fields;
    for (const Reference& r : refs) {
      // Removing and appending again moves a repeated field to the end: &1, &2, &1 gives 2, 1. The
      // order decides which missing field stops the rebuild first.
      std::erase(fields, r.val_no);
      fields.push_back(r.val_no);
    }
    std::vector<std::string> literals(fields.size());
    for (size_t f = 0; f < fields.size(); ++f) {
      Value value;
      std::string flag = " ";
      int32_t nbr = 0;
      std::string src, dscr;
      GetValueDefinedByValNo(BeamName, EmiRcp, GrpId, fields[f], value, nbr, src, dscr, flag);
      if (flag == "S" || flag == "E") {
        // A field without a current value cannot stand in for another.
        Flag = flag;
        ErrNbr = CurNtc().ErrBase;
        ErrSrc = kRecreateSource;
        ErrDscr = "Value of related field not found ";
        return;
      }
      // Null stays unquoted so that ReadOperand sees the keyword; quoted, it would be an ordinary
      // four-letter text.
      literals[f] = engine::IsBlank(value) ? std::string("Null") : QuotedLiteral(basic::CStr(value));
    }
    std::string rebuilt;
    size_t at = 0;
    for (const Reference& r : refs) {
      // Copies from the original text between references, so an & inside a substituted value is
      // never taken for a reference. BoolExpr is replaced only once the whole text is built.
      rebuilt.append(BoolExpr, at, r.pos - at);
      const size_t f = static_cast<size_t>(std::find(fields.begin(), fields.end(), r.val_no) - fields.begin());
      rebuilt += literals[f];
      at = r.pos + r.len;
    }
    rebuilt.append(BoolExpr, at, std::string::npos);
    BoolExpr = std::move(rebuilt);
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

void EvalBoolExpr(const std::string& BoolExpr, bool& Result, int32_t& ErrNbr, std::string& ErrSrc,
                  std::string& ErrDscr, std::string& Flag) {
  Flag = ' ';
  Result = false;
  try {
    // ExprFailure does not derive from std::exception, so without its own handler it would escape
    // this function.
    Result = Evaluator(BoolExpr).Run();
  } catch (const ExprFailure& f) {
    Result = false;
    Flag = f.flag;
    ErrNbr = f.nbr;
    ErrSrc = f.src;
    ErrDscr = f.dscr;
  } catch (const std::exception& e) {
    Result = false;
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

}  // namespace nimbrel
