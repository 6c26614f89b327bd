// Dependency rules: the presence patterns of a field and its related fields
// over the current values of the row, with the result entries and status
// the field validator reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DependencyRules.h"
#include "EngineRuleFixture.h"

namespace nimbrel {
namespace {

using namespace engine_test;

// Checks which combinations of given and empty fields a dependency rule accepts. SetUp defines the
// related fields and a set of rules, one field number per pattern. Each case then stores the
// related values, passes the field's own value to EvalDpndRules and compares the result entries
// and status. The stored values and the validation mode are shared state, so the table-driven test
// resets them before each case and stores the values before evaluating.
class EngineDependencyRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRun();
    // Number 98 is defined twice, for two columns, so that one related number leads to two stored
    // values. Numbers 85 to 97 need no definition here, because the tests pass the number to the
    // evaluation directly.
    SetFields({{56, "other", "x"},
               {80, "t", "f"},
               {81, "t", "r1"},
               {82, "t", "r2"},
               {83, "g", "grp_field"},
               {98, "t", "two_e"},
               {98, "t", "two_r"}});
    // Each row holds the field number, rule id, message number, operator, "Y" or "N", and the
    // related field number. Rows with the same field and rule id make up one rule with several
    // related fields. Number 94 must stay without rows, because the last test relies on finding
    // none.
    SetDpnds({
        {80, "1", 1, "A", "Y", 81}, {80, "2", 2, "Y", "Y", 81}, {80, "2", 3, "Y", "Y", 82},
        {85, "1", 1, "A", "Y", 81},
        {86, "1", 1, "A", "N", 81},
        {87, "1", 1, "O", "Y", 81}, {87, "1", 1, "O", "Y", 82},
        {88, "1", 1, "O", "N", 81}, {88, "1", 1, "O", "N", 82},
        {89, "1", 1, "X", "Y", 81}, {89, "1", 1, "X", "Y", 82},
        {90, "1", 1, "X", "N", 81}, {90, "1", 1, "X", "N", 82},
        {91, "1", 1, "Y", "Y", 81}, {91, "1", 1, "Y", "Y", 82},
        {92, "1", 1, "A", "Y", 81}, {92, "2", 2, "Z", "Y", 81},
        {93, "1", 1, "A", "Y", 83},
        {95, "1", 1, "A", "Y", 56},
        {96, "1", 1, "A", "Y", 81}, {96, "2", 2, "A", "Y", 81}, {96, "3", 7, "A", "Y", 82},
        {97, "1", 1, "X", "Y", 98},
    });
  }
};

// A related value and the slot it is stored under. The defaults give the blank beam and group 0
// that the evaluation is called with, so a row that sets others makes the value impossible to
// find.
struct Stored {
  std::string table, field;
  Value value;
  std::string beam = " ";
  int32_t grp = 0;
  std::string emi_rcp = " ";
};

// A field value with its stored neighbours and the expected outcome. The emi_rcp member is the
// code passed to the evaluation, separate from the code each value is stored under.
struct DpndCase {
  const char* name;
  int16_t val_no;
  Value value;
  std::vector<Stored> stored;
  std::vector<std::string> results;
  std::string status = " ";
  std::string emi_rcp = " ";
  std::string mode = "B";
};

// The field itself counts along with its related fields, and Null and blanks both count as empty.
// "A" wants all of them given (Y) or none (N), "O" at least one given or one missing, "X" exactly
// one given or one missing, and operator "Y" all or none. Example: under X/Y a given field with r1
// given and r2 Null makes two given, so the rule fails. In the code rows, "E" counts only two_e
// and passes, while "B" counts both columns and fails.
TEST_F(EngineDependencyRulesTest, PresencePatterns) {
  const Value given("x");
  const Value blank("  ");
  const Value null = Value::Null();
  auto t = [](const char* field, Value v) { return Stored{"t", field, std::move(v)}; };
  const std::vector<DpndCase> cases = {
      {"two rules, only the second fails", 80, given, {t("r1", given), t("r2", blank)}, {"1/-", "2/3/V"}},
      {"A/Y: field given, related empty", 85, given, {t("r1", null)}, {"1/1/V"}},
      {"A/Y: both given", 85, given, {t("r1", given)}, {"1/-"}},
      {"A/Y: both empty", 85, null, {t("r1", blank)}, {"1/1/V"}},
      {"A/N: none given", 86, blank, {t("r1", null)}, {"1/-"}},
      {"A/N: one given", 86, blank, {t("r1", given)}, {"1/1/V"}},
      {"O/Y: one of three given", 87, null, {t("r1", null), t("r2", given)}, {"1/-"}},
      {"O/Y: none given", 87, null, {t("r1", blank), t("r2", null)}, {"1/1/V"}},
      {"O/N: all given", 88, given, {t("r1", given), t("r2", given)}, {"1/1/V"}},
      {"O/N: one missing", 88, given, {t("r1", given), t("r2", null)}, {"1/-"}},
      {"X/Y: exactly one given", 89, null, {t("r1", given), t("r2", null)}, {"1/-"}},
      {"X/Y: two given", 89, given, {t("r1", given), t("r2", null)}, {"1/1/V"}},
      {"X/N: exactly one missing", 90, given, {t("r1", null), t("r2", given)}, {"1/-"}},
      {"X/N: two missing", 90, null, {t("r1", null), t("r2", given)}, {"1/1/V"}},
      {"Y: all given", 91, given, {t("r1", given), t("r2", given)}, {"1/-"}},
      {"Y: none given", 91, blank, {t("r1", null), t("r2", blank)}, {"1/-"}},
      {"Y: a mix", 91, given, {t("r1", null), t("r2", given)}, {"1/1/V"}},
      {"an unknown pattern is reported, not inherited", 92, given, {t("r1", null)}, {"1/1/V", "2/42/R"}, "E"},
      {"related field stored at another level", 93, given,
       {{"g", "grp_field", given, "B1", 5}}, {"1/41/R"}, "E"},
      {"related field in another table", 95, given, {{"other", "x", null}}, {"1/1/V"}},
      {"related field in another table, mode O", 95, given, {{"other", "x", null}}, {"1/-"}, " ", " ", "O"},
      {"message number of a rule with fewer rows than its place", 96, given, {t("r1", given), t("r2", null)},
       {"1/-", "2/-", "3/7/V"}},
      {"one code: the slot of that code", 97, null,
       {{"t", "two_e", given, " ", 0, "E"}, {"t", "two_r", given, " ", 0, "R"}}, {"1/-"}, " ", "E"},
      {"both codes: every slot counts", 97, null,
       {{"t", "two_e", given, " ", 0, "E"}, {"t", "two_r", given, " ", 0, "R"}}, {"1/1/V"}, " ", "B"},
  };
  for (const DpndCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the values of the previous row. A leftover r1 or r2 would change how many fields
    // count as given.
    SetUp();
    CurNtc().ValMode = c.mode;
    for (const Stored& s : c.stored) Store(s.table, s.field, s.value, s.beam, s.grp, s.emi_rcp);
    Value value = c.value;
    RuleResults results;
    int32_t nbr = 0;
    std::string src, dscr, status = "X";
    // Beam blank and group 0 are fixed here, which is why the value stored under "B1" and group 5
    // ends in an error entry instead of counting as empty.
    EvalDpndRules(" ", c.emi_rcp, 0, "t", "f", value, "all", "B", c.val_no, results, nbr, src, dscr, status);
    EXPECT_EQ(Shown(results), c.results);
    EXPECT_EQ(status, c.status) << dscr;
  }
}

// With no rule to apply, the evaluation does not pass quietly. It returns status "F" and records
// an entry of type "R".
TEST_F(EngineDependencyRulesTest, NoDependencyRuleForTheFieldStopsIt) {
  RuleResults results;
  Value value("x");
  int32_t nbr = 0;
  std::string src, dscr, status;
  EvalDpndRules(" ", " ", 0, "t", "f", value, "all", "B", 94, results, nbr, src, dscr, status);
  EXPECT_EQ(status, "F");
  EXPECT_EQ(results[1].MsgType, "R");
  EXPECT_EQ(results[1].MsgSeqNo, 38);
  EXPECT_EQ(src, "Error in routine GetValNoVrDpnd");
}

}  // namespace
}  // namespace nimbrel
