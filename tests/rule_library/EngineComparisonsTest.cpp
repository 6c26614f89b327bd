// The comparisons of the cross-check language: value against value, value
// against an interval, and the combination of the relations of an "L"
// check over its related fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Comparisons.h"
#include "EngineRuleFixture.h"
#include "Error.h"

namespace nimbrel {
namespace {

using namespace engine_test;

// Runs tables of cases against the comparison functions and checks both the answer and what is
// left alone. The first two tests call CheckValueCmp and CheckValueRange directly, twice per case
// with opposite starting results, so that "did not write a result" can be told from "wrote false".
// The third test fills the shared relation list in the engine state, counts its fields with
// CountRelFields and hands that count to EvalGlblRelBoolExp, so those two calls must stay in that
// order. Run state is reset before each test.
class EngineComparisonsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRun(); }
};

// One comparison with its expected outcome. The flag comes last and has a default, so only a row
// that expects something other than a blank flag has to spell it out.
struct CmpCase {
  const char* name;
  Value a;
  std::string op;
  Value b;
  int result;  // 1, 0, or -1 for untouched
  std::string flag = " ";
};

// The rows fix which way of comparing applies. "10" < "9" is false as numbers, although as texts
// "10" would sort first, which is what happens once "10A" is not a number. Whole numbers are
// compared exactly, so 16777217 and 16777216 differ. With a decimal point both go through single
// precision, where 16777217 has no representation of its own and rounds to 16777216, so they are
// equal. Null gives false for both = and <> against "x".
TEST_F(EngineComparisonsTest, ValueAgainstValue) {
  const std::vector<CmpCase> cases = {
      {"numbers compare as numbers", Value("10"), "<", Value("9"), 0},
      {"a text compares as text", Value("10A"), "<", Value("9"), 1},
      {"small numbers", Value("5"), "<", Value("10"), 1},
      {"texts", Value("abc"), "<", Value("abd"), 1},
      {"texts: letter case counts", Value("ABC"), "=", Value("abc"), 0},
      {"numbers: blanks and trailing zeros", Value(" 5 "), "=", Value("5.0"), 1},
      {"whole numbers above 2^24 stay apart", Value("16777217"), "=", Value("16777216"), 0},
      {"whole numbers above 2^24 keep their order", Value("20000001"), ">", Value("20000000"), 1},
      {"decimals compare in single precision", Value("0.1"), "=", Value("0.100000001"), 1},
      {"decimals above 2^24 in single precision", Value("16777217.0"), "=", Value("16777216.0"), 1},
      {"numeric value against numeric text", Value(12.5), ">=", Value("12.5"), 1},
      {"Null equals Null", Value::Null(), "=", Value::Null(), 1},
      {"Null equals a blank", Value::Null(), "=", Value(" "), 1},
      {"Null does not equal a value", Value::Null(), "=", Value("x"), 0},
      {"Null differs from nothing", Value::Null(), "<>", Value("x"), 0},
      {"a blank equals Null", Value(" "), "=", Value::Null(), 1},
      {"two Nulls with another operator", Value::Null(), "<>", Value::Null(), -1, "E"},
      {"blank against blank", Value(""), "=", Value("  "), 1},
      {"unknown operator leaves the result", Value("5"), "IN", Value("7"), -1},
  };
  for (const CmpCase& c : cases) {
    SCOPED_TRACE(c.name);
    // With a single preset, a function that wrongly wrote that same value would pass an
    // "untouched" row. Running both presets means any fixed answer fails one of the two passes.
    for (bool preset : {true, false}) {
      bool result = preset;
      int32_t nbr = 0;
      // The flag starts as "X", so a case that expects a blank flag passes only if the function
      // sets it.
      std::string src, dscr, flag = "X";
      CheckValueCmp(c.a, c.op, c.b, result, nbr, src, dscr, flag);
      EXPECT_EQ(flag, c.flag);
      // A negative expectation demands the preset back. Otherwise only 1 means true.
      EXPECT_EQ(result, c.result < 0 ? preset : c.result == 1);
      if (c.flag == "E") {
        EXPECT_EQ(nbr, err::kInvalidUseOfNull);
      }
    }
  }
}

// One interval check. An Empty value_after switches off the check on the value itself, so an
// expected change to Empty could not be expressed here.
struct RangeCase {
  const char* name;
  Value value;
  std::string op;
  Value range;
  int result;  // 1, 0, or -1 for untouched
  std::string flag = " ";
  Value value_after = Value();  // Empty: not checked
};

// A square bracket includes its bound and a round one excludes it, so 10 is outside "[0-10)" while
// 0 is inside "[0-360]". The hyphen separates the bounds, which is why "[-90-90]" is refused with
// "S" rather than read as -90 to 90. Refusals come in two kinds: "S" for a form or operator that
// is not accepted, "E" for a single part or a value that is not a number. Both leave the result
// untouched.
TEST_F(EngineComparisonsTest, ValueAgainstInterval) {
  const std::vector<RangeCase> cases = {
      {"lower bound included", Value("0"), "IN", Value("[0-360]"), 1},
      {"upper bound included", Value("360"), "IN", Value("[0-360]"), 1},
      {"lower bound excluded", Value("0"), "IN", Value("(0-360)"), 0},
      {"upper bound excluded", Value("360"), "IN", Value("(0-360)"), 0},
      {"inside", Value("180"), "IN", Value("(0-360)"), 1},
      {"half open", Value("10"), "IN", Value("[0-10)"), 0},
      {"blanks around the parts; the value is left trimmed", Value(" 5 "), " IN ", Value(" [ 0 - 10 ) "), 1, " ",
       Value("5")},
      {"numeric value", Value(5.5), "IN", Value("[5-6]"), 1},
      {"a signed bound is not a bound", Value("-5"), "IN", Value("[-90-90]"), -1, "S"},
      {"one part", Value("5"), "IN", Value("[5]"), -1, "E"},
      {"a value that is not a number", Value("abc"), "IN", Value("[0-10]"), -1, "E"},
      {"no brackets", Value("5"), "IN", Value("0-10"), -1, "S"},
      {"only separators", Value("5"), "IN", Value("--"), -1, "S"},
      {"another operator", Value("5"), "=", Value("[0-10]"), -1, "S"},
      {"Null in Null", Value::Null(), "IN", Value::Null(), 1},
      {"Null in a blank", Value::Null(), "IN", Value(" "), 1},
      {"Null in an interval", Value::Null(), "IN", Value("[0-1]"), 0},
      {"a blank in Null", Value(" "), "IN", Value::Null(), 1},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool preset : {true, false}) {
      // The call can change the value, as the row that turns " 5 " into "5" shows. Fresh copies
      // for each preset keep the second pass from starting with an already trimmed value.
      Value value = c.value;
      Value range = c.range;
      bool result = preset;
      int32_t nbr = 0;
      std::string src, dscr, flag = "X";
      CheckValueRange(value, c.op, range, result, nbr, src, dscr, flag);
      EXPECT_EQ(flag, c.flag);
      EXPECT_EQ(result, c.result < 0 ? preset : c.result == 1);
      if (!c.value_after.IsEmpty()) {
        EXPECT_TRUE(value.SameAs(c.value_after)) << value.Debug();
      }
      // Of the rows that end in "S", only the one with the wrong operator has its error number and
      // text checked.
      if (c.op == "=") {
        EXPECT_EQ(nbr, kErrBase);
        EXPECT_EQ(dscr, "Invalid operator; should be IN");
      }
    }
  }
}

// A list of relation rows, the operator that joins the fields, the number of fields expected and
// the combined outcome expected.
struct RelationsCase {
  const char* name;
  std::vector<std::tuple<int16_t, std::string, bool>> rows;  // rel_val_no, bool_op, outcome
  std::string relbool_op;
  int16_t fields;
  bool holds;
};

// Neighbouring rows with the same number form one field and are joined by that field's bool_op.
// The field outcomes are then joined by relbool_op. Example: rows 5/A/true, 5/A/true, 6/O/false
// give true for field 5 and false for field 6, and "A" over the two gives false. Grouping goes by
// neighbours, not by number, so 5, 6, 5 counts as three fields.
TEST_F(EngineComparisonsTest, RelationsCombinedPerFieldAndOverFields) {
  const std::vector<RelationsCase> cases = {
      {"one field, all of three hold", {{5, "A", true}, {5, "A", true}, {5, "A", true}}, "O", 1, true},
      {"one field, one of three fails under A", {{5, "A", true}, {5, "A", false}, {5, "A", true}}, "O", 1, false},
      {"one field, one of three holds under O", {{5, "O", false}, {5, "O", false}, {5, "O", true}}, "O", 1, true},
      {"one field, none holds under O", {{5, "O", false}, {5, "O", false}, {5, "O", false}}, "O", 1, false},
      {"two fields under A, the second fails", {{5, "O", true}, {6, "O", false}}, "A", 2, false},
      {"two fields under A, both hold", {{5, "O", true}, {6, "O", true}}, "A", 2, true},
      {"two fields under O, the second holds", {{5, "O", false}, {6, "O", true}}, "O", 2, true},
      // The second field's value follows its own operator, not the first field's second row.
      {"field operators by their own first row", {{5, "A", true}, {5, "A", true}, {6, "O", false}}, "A", 2, false},
      {"field operators by their own first row, holding", {{5, "A", true}, {5, "A", true}, {6, "O", true}}, "A", 2,
       true},
      {"unknown combination: the last recorded value", {{5, "O", true}, {6, "O", false}}, "X", 2, false},
      {"rows of one field apart make two fields", {{5, "O", true}, {6, "O", true}, {5, "O", false}}, "A", 3, false},
  };
  for (const RelationsCase& c : cases) {
    SCOPED_TRACE(c.name);
    EngineState& state = Engine();
    // The engine state is shared by the cases, so without this the rows of the previous case would
    // come before the new ones.
    state.CxRel.Clear();
    for (const auto& [rel_val_no, bool_op, outcome] : c.rows) {
      EngineState::CxRelEntry& e = state.CxRel.Append();
      e.rel_val_no = rel_val_no;
      e.bool_op = bool_op;
      e.outcome = outcome;
    }
    const auto n = static_cast<int16_t>(c.rows.size());
    int16_t fields = 0;
    int32_t nbr = 0;
    std::string src, dscr, flag = " ";
    CountRelFields(n, fields, nbr, src, dscr, flag);
    EXPECT_EQ(fields, c.fields);
    // Starts as the opposite of the expected outcome, so a call that leaves it unwritten fails.
    bool holds = !c.holds;
    EvalGlblRelBoolExp(n, fields, c.relbool_op, holds, nbr, src, dscr, flag);
    EXPECT_EQ(holds, c.holds);
    // The flag was blank before both calls and is passed to each, so this covers the counting as
    // well as the combining.
    EXPECT_EQ(flag, " ");
  }
}

}  // namespace
}  // namespace nimbrel
