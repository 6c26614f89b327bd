// Boolean expressions of "B" cross-checks: field references put in as
// quoted values (whole references only, never inside quoted texts), then
// evaluated in the expression language of docs/rule-expressions.md.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineRuleFixture.h"
#include "RuleExpression.h"

namespace nimbrel {
namespace {

using namespace engine_test;

// One row of the table: the expression, the values stored before it runs, and what the two steps
// must answer. The defaults describe a run in which both steps leave the flag blank, so a row
// spells out only what differs from that.
struct ExprCase {
  const char* name;
  std::string expr;
  std::vector<std::pair<std::string, Value>> values;  // field of table t, value
  bool result = false;
  // The flag expected from RecreateBoolExpr. Any value but a blank ends the case there, so the
  // result, eval_flag and rebuilt of such a row are not looked at.
  std::string recreate_flag = " ";
  std::string eval_flag = " ";
  std::string rebuilt = "";  // checked when not empty
};

class EngineRuleExpressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset has to come first: SetFields copies the notice's SpaEarth into each slot, and
    // ResetRun is what sets it to 'S'.
    ResetRun();
    // Numbers 1 and 12 share their first digit, which lets a case show that replacing &1 leaves
    // &12 whole. Number 99 is left out on purpose, for the case of a field without a current
    // value.
    SetFields({{1, "t", "f1"}, {3, "t", "f3"}, {12, "t", "f12"}, {237, "t", "f237"}, {239, "t", "f239"}});
  }
};

TEST_F(EngineRuleExpressionTest, ReferencesReplacedThenEvaluated) {
  const Value null = Value::Null();
  std::string thirty_one;
  // The first round adds no AND, so the text holds 31 comparisons joined by 30 ANDs. All of them
  // name field 1, yet the case expects "E".
  for (int i = 0; i < 31; ++i) thirty_one += (i ? " AND &1 = 'a'" : "&1 = 'a'");
  // Some rows tell two readings apart. As texts "9" sorts after "10", so a true "&239 < &237"
  // shows a comparison of numbers. With f1 and f12 matching, "NOT &1 = 'a' OR &12 = 'b'" is false
  // OR true, thus true; a NOT over the whole would give false. The value x' OR 'a' = 'a would make
  // its row true if its quotes ended the text.
  const std::vector<ExprCase> cases = {
      {"the demo rule holds", "&239 <= &237", {{"f239", Value("5")}, {"f237", Value("10")}}, true},
      {"the demo rule fails", "&239 <= &237", {{"f239", Value("15")}, {"f237", Value("10")}}, false},
      {"numbers, not texts", "&239 < &237", {{"f239", Value("9")}, {"f237", Value("10")}}, true},
      {"&1 never touches &12", "&1 <> &12", {{"f1", Value("a")}, {"f12", Value("b")}}, true, " ", " ",
       "'a' <> 'b'"},
      {"&12 alone", "&12 = 'b'", {{"f1", Value("a")}, {"f12", Value("b")}}, true, " ", " ", "'b' = 'b'"},
      {"a reference inside a quoted text stays", "&1 = '&1'", {{"f1", Value("&1")}}, true, " ", " ",
       "'&1' = '&1'"},
      {"a value with a quote", "&1 = 'it''s'", {{"f1", Value("it's")}}, true, " ", " ", "'it''s' = 'it''s'"},
      {"a value that reads like an expression stays a value", "&1 = 'x'", {{"f1", Value("x' OR 'a' = 'a")}},
       false},
      {"Null equals Null", "&3 = Null", {{"f3", null}}, true, " ", " ", "Null = Null"},
      {"a blank value is Null", "&3 = Null", {{"f3", Value("  ")}}, true},
      {"Null is not given", "&3 <> Null", {{"f3", null}}, false},
      {"a given value differs from Null", "&3 <> Null", {{"f3", Value("7")}}, true},
      {"Null has no order", "&3 < 5", {{"f3", null}}, false},
      {"guarding an optional field", "&3 = Null OR &3 <= 5", {{"f3", null}}, true},
      {"NOT binds tightest", "NOT &1 = 'a' OR &12 = 'b'", {{"f1", Value("a")}, {"f12", Value("b")}}, true},
      {"parentheses", "NOT (&1 = 'a' OR &12 = 'b')", {{"f1", Value("a")}, {"f12", Value("b")}}, false},
      {"AND before OR", "&1 = 'a' AND &12 = 'x' OR &3 = Null",
       {{"f1", Value("a")}, {"f12", Value("b")}, {"f3", null}}, true},
      {"keywords in any case", "&1 = 'a' and not &12 = 'x'", {{"f1", Value("a")}, {"f12", Value("b")}}, true},
      {"number literals", "&237 > 9.5 AND &237 > -1", {{"f237", Value("10")}}, true},
      {"interval", "&239 IN [0-10)", {{"f239", Value("5")}}, true},
      {"interval, bound excluded", "&239 IN (5-10]", {{"f239", Value("5")}}, false},
      {"unreadable interval", "&239 IN [x-10]", {{"f239", Value("5")}}, false, " ", "S"},
      {"missing operand", "&1 = ", {{"f1", Value("a")}}, false, " ", "S"},
      {"doubled operator", "&1 == 'a'", {{"f1", Value("a")}}, false, " ", "S"},
      {"unclosed parenthesis", "(&1 = 'a'", {{"f1", Value("a")}}, false, " ", "S"},
      {"unknown word", "&1 = 'a' XOR &12 = 'b'", {{"f1", Value("a")}, {"f12", Value("b")}}, false, " ", "S"},
      {"no operator", "&1 'a'", {{"f1", Value("a")}}, false, " ", "S"},
      {"field without a current value", "&99 = 1", {}, false, "S"},
      {"no reference", "1 = 1", {}, false, "S"},
      {"empty expression", "   ", {}, false, "S"},
      {"thirty-one references", thirty_one, {{"f1", Value("a")}}, false, "E"},
      {"reference beyond the validation numbers", "&40000 = 1", {}, false, "E"},
  };
  for (const ExprCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework calls SetUp once for the whole test, so each case calls it again; otherwise a
    // value stored by one case would still be there for the next.
    SetUp();
    for (const auto& [field, value] : c.values) Store("t", field, value);
    // RecreateBoolExpr rewrites the text in place, and the row is const, so it works on a copy.
    std::string expr = c.expr;
    int32_t nbr = 0;
    std::string src, dscr, flag = " ";
    RecreateBoolExpr(" ", " ", 0, expr, nbr, src, dscr, flag);
    ASSERT_EQ(flag, c.recreate_flag) << dscr;
    if (flag != " ") {
      if (flag == "S") {
        EXPECT_EQ(nbr, kErrBase);
      }
      continue;
    }
    if (!c.rebuilt.empty()) {
      EXPECT_EQ(expr, c.rebuilt);
    }
    // Starting from the opposite of the expected answer makes an evaluator that never writes the
    // result fail. A row with eval flag "S" expects false, so it starts at true and shows that the
    // failure path sets false as well.
    bool result = !c.result;
    EvalBoolExpr(expr, result, nbr, src, dscr, flag);
    EXPECT_EQ(flag, c.eval_flag) << dscr;
    EXPECT_EQ(result, c.result);
    if (flag == "S") {
      EXPECT_EQ(src, "Routine EvalBoolExpr ");
    }
  }
}

}  // namespace
}  // namespace nimbrel
