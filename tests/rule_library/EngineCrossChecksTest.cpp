// Cross-checks: fields run through their "L", "F", "T" and "B" checks, with
// the result entries (rule id, kind, message number) and status the field
// validator reports, in validation modes "B" and "O".
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CrossChecks.h"
#include "EngineRuleFixture.h"

namespace nimbrel {
namespace {

using namespace engine_test;

// Builds one rule set in SetUp and runs single fields through EvalCxRules, comparing the result
// entries, the status and sometimes the value afterwards. Fields, basic rules, checks, lists and
// relations are tied together by validation number, and lists and relations also by rule id, so a
// change to one table usually needs a matching change in the others. The current values a check
// refers to come from Store, which has to run after the reset and before the evaluation. The
// table-driven test and the failing-comparison test therefore call SetUp again for each case.
class EngineCrossChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRun();
    // The first number is the key that the checks, lists and relations below use. The fields all
    // go into table "t".
    const std::vector<std::pair<int16_t, const char*>> fields = {
        {50, "a"},     {51, "b"},       {52, "c"},      {53, "n"},      {57, "txt"},    {58, "blankcmp"},
        {59, "blankne"}, {60, "lim"},   {61, "lim_m"},  {62, "single"}, {63, "lv"},     {64, "lr"},
        {65, "inprem"}, {66, "bthen"},  {67, "fmand"},  {68, "fopt"},   {69, "fnoslot"}, {71, "otab"},
        {72, "firstl"}, {73, "relph"},  {74, "err"},    {75, "berr"},   {76, "norule"},
        {77, "nums"},  {78, "phs"},     {79, "phbad"},  {80, "fnum"},   {81, "fnumlim"}, {82, "lnum"}};
    std::vector<FieldDef> defs;
    std::vector<BasicDef> basics;
    for (const auto& [val_no, field] : fields) {
      defs.push_back({val_no, "t", field});
      if (val_no == 76) continue;  // a field with checks but no basic rule
      // The mandatory flag and data type decide some expected results. Field 61 alone is
      // mandatory, so check 44 against it fails when it is empty, while check 45 against the
      // optional field 60 passes. Fields 53 and 57 have the same check on a blank value, but 53 is
      // numeric and is not compared, whereas 57 is text and fails.
      basics.push_back({.val_no = val_no,
                        .mand_opt = (val_no == 61 ? "M" : "O"),
                        .data_type = (val_no == 53 || val_no == 77 || val_no >= 80 ? "N" : " "),
                        .cx_chk = true});
    }
    // Position 4 is just after fields 50 to 53, which keeps the numbers ascending. This field lies
    // in another table and gets no basic rule. It serves as the related field of check 48.
    defs.insert(defs.begin() + 4, FieldDef{56, "other", "x"});
    SetFields(defs);
    SetBasics(basics);

    const std::string blank = " ";
    // Each row starts with the field number, the rule id, the message number and the kind of
    // check. The message number is what a failure reports, so check "22" with number 2 shows up as
    // "22/2/V". "x(60)" stands for the current value of field 60 and "&50" for that of field 50 in
    // an expression, while "&LV" and "&LR" take their values or intervals from the lists set
    // below. Number 99 has no field on purpose.
    SetCxChks({
        {50, "21", 1, "L", "=", "R", "O"},
        {50, "22", 2, "F", "<=", "x(60)"},
        {50, "23", 3, "B", " ", " ", " ", " ", "&50 <> 'Z'"},
        {53, "31", 1, "L", "<>", "5", "O"},
        {57, "32", 1, "L", "<>", "5", "O"},
        {58, "33", 1, "L", "=", blank, "O"},
        {59, "34", 1, "L", "<>", blank, "O"},
        {62, "35", 1, "L", "=", "R", "A"},
        {63, "36", 1, "L", " ", "&LV", "O", "O"},
        {64, "37", 1, "L", " ", "&LR", "O", "O"},
        {65, "38", 1, "L", "IN", "[1-5]", "O"},
        {66, "41", 1, "F", "<=", "x(60)"},
        {66, "42", 2, "T"},
        {66, "43", 3, "B", " ", " ", " ", " ", "&51 = Null OR &51 <> Null"},
        {67, "44", 1, "F", "<=", "x(61)"},
        {68, "45", 1, "F", "<=", "x(60)"},
        {69, "46", 1, "F", "<=", "x(99)"},
        {69, "47", 2, "B", " ", " ", " ", " ", "&69 = 'q'"},
        {71, "48", 1, "L", "=", "R", "O"},
        {72, "51", 1, "L", "=", "R", "O"},
        {72, "52", 2, "L", "=", "R", "O"},
        {73, "53", 1, "L", "=", "R", "O"},
        {74, "54", 1, "B", " ", " ", " ", " ", "&74 = 'never'"},
        {74, "55", 2, "L", " ", "&LV", "O", "O"},
        {75, "56", 1, "B", " ", " ", " ", " ", "&75 = = 1"},
        {76, "57", 1, "B", " ", " ", " ", " ", "&76 = 1"},
        // The field's presence counts for every check, the spelling of BLANK aside.
        {77, "61", 1, "L", "<>", "5", "O"},
        {77, "62", 2, "L", "<>", "Blank", "O"},
        {77, "63", 3, "L", "<>", "6", "O"},
        // Placeholders as the rule tables spell them.
        {78, "64", 1, "F", "<=", "x(60)"},
        {78, "65", 2, "F", "<=", " x( 60 ) "},
        {78, "66", 3, "F", "<=", "x(060)"},
        {78, "67", 4, "F", "<=", "x(60.4)"},
        {79, "68", 1, "F", "<=", "x(6 0)"},
        // Numbers against numbers.
        {80, "71", 1, "F", ">=", "x(81)"},
        {82, "72", 1, "L", "<>", "5", "O"},
    });
    // An "L" premise on a list holds if one entry matches. For field 64, 25 lies in "(20-30]" and
    // 0 in "[0-10]", so both satisfy it, while 15 lies in neither and 20 is the excluded bound.
    SetCxLsts({{63, "36", "=", "L"}, {63, "36", "=", "R"}, {64, "37", "IN", "[0-10]"}, {64, "37", "IN", "(20-30]"}});
    // A relation is found by field number and rule id, then names the related field. "<>" with no
    // comparison value asks for the related field to be given. Rule 53 instead compares field 51
    // with the current value of field 60, so 7 against 7 passes and 7 against 8 fails.
    SetCxRels({
        {50, "21", 51, "<>", "O"}, {50, "21", 52, "<>", "O"},
        {53, "31", 51, "<>", "O"},
        {57, "32", 51, "<>", "O"},
        {58, "33", 51, "<>", "O"},
        {59, "34", 51, "<>", "O"},
        {62, "35", 51, "<>", "O"}, {62, "35", 52, "<>", "O"},
        {63, "36", 51, "<>", "O"},
        {64, "37", 51, "<>", "O"},
        {65, "38", 51, "<>", "O"},
        {71, "48", 56, "<>", "O"},
        {72, "51", 51, "<>", "O"}, {72, "52", 52, "<>", "O"},
        {73, "53", 51, "=", "O", "x(60)"},
        {77, "61", 51, "<>", "O"}, {77, "62", 51, "<>", "O"}, {77, "63", 51, "<>", "O"},
        {82, "72", 51, "<>", "O"},
    });
  }
};

// One field value, the neighbours it is checked with, and what must come back. Trailing members
// have defaults, so most rows stop at the results.
struct CxCase {
  const char* name;
  int16_t val_no;
  std::string field;
  Value value;
  std::vector<std::pair<std::string, Value>> others;  // other fields of table t
  // One text per entry: rule id, then "-" for no message, or the message number and its type. An
  // entry with an empty id, "/-", stands where the checks ended early.
  std::vector<std::string> results;
  std::string status = " ";
  std::string mode = "B";
  Value value_after = Value();  // Empty: unchanged
};

// First row traced: field a is "R", b is "1" and lim is "Q". Check 21 has its premise met and b is
// given, so it passes. Check 22 needs "R" <= "Q" and fails with message 2. Check 23 needs a value
// other than 'Z' and passes. Type "V" marks a broken rule, after which mode "B" goes on to the
// next check. Type "R" marks a check that could not be carried out, and comes with status "E".
TEST_F(EngineCrossChecksTest, FieldsThroughTheirCrossChecks) {
  const Value null = Value::Null();
  const std::vector<CxCase> cases = {
      {"only the second of three fails", 50, "a", Value("R"), {{"b", Value("1")}, {"lim", Value("Q")}},
       {"21/-", "22/2/V", "23/-"}},
      {"L premise false: no result whatever the related fields", 50, "a", Value("S"), {{"lim", Value("Z")}},
       {"21/-", "22/-", "23/-"}},
      {"L premise true, no related field given", 50, "a", Value("R"), {{"lim", Value("Z")}},
       {"21/1/V", "22/-", "23/-"}},
      {"B check fails", 50, "a", Value("Z"), {{"b", Value("1")}, {"lim", Value("Z")}}, {"21/-", "22/-", "23/3/V"}},
      {"blank optional number is not compared", 53, "n", Value(" "), {}, {"31/-"}},
      {"blank optional text is compared", 57, "txt", Value(" "), {}, {"32/1/V"}},
      {"blank premise with =: Null satisfies it", 58, "blankcmp", null, {}, {"33/1/V"}},
      {"blank premise with =: a value does not", 58, "blankcmp", Value("x"), {}, {"33/-"}},
      {"blank premise with <>: Null does not satisfy it", 59, "blankne", null, {}, {"34/-"}},
      {"blank premise with <>: a value does", 59, "blankne", Value("x"), {}, {"34/1/V"}},
      {"a single check combines its fields with O", 62, "single", Value("R"), {{"b", Value("1")}}, {"35/-"}},
      {"list premise holds", 63, "lv", Value("R"), {}, {"36/1/V"}},
      {"list premise fails", 63, "lv", Value("X"), {}, {"36/-"}},
      {"interval list: second interval", 64, "lr", Value("25"), {}, {"37/1/V"}},
      {"interval list: between the intervals", 64, "lr", Value("15"), {}, {"37/-"}},
      {"interval list: excluded bound", 64, "lr", Value("20"), {}, {"37/-"}},
      {"interval list: included bound", 64, "lr", Value("0"), {}, {"37/1/V"}},
      {"IN premise leaves the value trimmed", 65, "inprem", Value(" 3 "), {}, {"38/1/V"}, " ", "B", Value("3")},
      {"every check on its own: T and B after a failing F", 66, "bthen", Value("Z"), {{"lim", Value("A")}},
       {"41/1/V", "42/-", "43/-"}},
      {"F against an empty mandatory field", 67, "fmand", Value("A"), {}, {"44/1/V"}},
      {"F against an empty optional field", 68, "fopt", Value("A"), {}, {"45/-"}},
      {"F without a current value for its field", 69, "fnoslot", Value("A"), {}, {"46/44/R", "/-"}, "E"},
      {"F without a current value, mode O: passed over", 69, "fnoslot", Value("A"), {}, {"46/-", "47/2/V"}, " ",
       "O"},
      {"related field in another table", 71, "otab", Value("R"), {}, {"48/1/V"}},
      {"related field in another table, mode O: passed over", 71, "otab", Value("R"), {}, {"48/-"}, " ", "O"},
      {"every failing L check", 72, "firstl", Value("R"), {}, {"51/1/V", "52/2/V"}},
      {"mode O: the first failing L check ends", 72, "firstl", Value("R"), {}, {"51/1/V", "/-"}, " ", "O"},
      {"relation against another field's value", 73, "relph", Value("R"), {{"b", Value("7")}, {"lim", Value("7")}},
       {"53/-"}},
      {"relation against another field's value, differing", 73, "relph", Value("R"),
       {{"b", Value("7")}, {"lim", Value("8")}}, {"53/1/V"}},
      {"a step that cannot be done ends the checks", 74, "err", Value("x"), {}, {"54/1/V", "55/45/R"}, "E"},
      {"an expression that cannot be read", 75, "berr", Value("x"), {}, {"56/18/R"}, "E"},
      {"no basic rule for the field", 76, "norule", Value("1"), {}, {"57/61/R"}, "E"},
      {"blank optional number: compared only with BLANK, however spelt", 77, "nums", Value(" "), {}, {"61/-", "62/2/V", "63/-"}},
      {"a number: every check compares it", 77, "nums", Value("7"), {}, {"61/1/V", "62/2/V", "63/3/V"}},
      {"placeholder spellings name the same field", 78, "phs", Value("B"), {{"lim", Value("A")}},
       {"64/1/V", "65/2/V", "66/3/V", "67/4/V"}},
      {"placeholder spellings name the same field, holding", 78, "phs", Value("A"), {{"lim", Value("A")}},
       {"64/-", "65/-", "66/-", "67/-"}},
      {"a placeholder that names no number", 79, "phbad", Value("A"), {{"lim", Value("A")}}, {"68/44/R"}, "E"},
      // A text in a field of numbers is no number: compared as a text it
      // would be below or above any number, so no comparison is made with
      // it (its own rule reports it), on either side.
      {"F: numbers compared", 80, "fnum", Value("7"), {{"fnumlim", Value("10")}}, {"71/1/V"}},
      {"F: a text in the field of numbers", 80, "fnum", Value("0abc"), {{"fnumlim", Value("5")}}, {"71/-"}},
      {"F: a text in the related field of numbers", 80, "fnum", Value("7"), {{"fnumlim", Value("abc")}}, {"71/-"}},
      {"L: a premise on a number holds", 82, "lnum", Value("7"), {}, {"72/1/V"}},
      {"L: a premise on a text in a field of numbers does not", 82, "lnum", Value("abc"), {}, {"72/-"}},
  };
  for (const CxCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework calls SetUp once per test, not per row. Without this call a neighbour
    // stored by one row, such as lim, would still be there for a later row that relies on its
    // absence.
    SetUp();
    // Set for each row, so that mode "O" from one row does not carry over to the next.
    CurNtc().ValMode = c.mode;
    Store("t", c.field, c.value);
    for (const auto& [field, value] : c.others) Store("t", field, value);
    // A copy, because the evaluation can change it: an IN premise leaves " 3 " as "3", which
    // value_after checks.
    Value value = c.value;
    RuleResults results;
    int32_t nbr = 0;
    // The "X" has to be replaced even when all checks pass, since the expected status is then a
    // blank.
    std::string src, dscr, status = "X";
    EvalCxRules(" ", " ", 0, "t", c.field, value, "all", "B", c.val_no, results, nbr, src, dscr, status);
    EXPECT_EQ(Shown(results), c.results);
    EXPECT_EQ(status, c.status) << dscr;
    if (!c.value_after.IsEmpty()) {
      EXPECT_TRUE(value.SameAs(c.value_after)) << value.Debug();
    }
  }
}

// A comparison that fails on the related field's value (a number no single
// holds) is that value's failure: the finding that records it names the
// value's table, field and value, not the field being checked. One that
// fails on the field's own value notes nothing: the finding is the
// field's own.
TEST_F(EngineCrossChecksTest, AComparisonThatFailsOnTheRelatedValueNamesIt) {
  // 1e300 is a valid double but far beyond the single-precision maximum of about 3.4e38, so
  // converting it fails. Placing it first in the related field and then in the field itself gives
  // the same entry, status and error number both times. Only the note tells the two apart.
  for (const auto& [own, related, noted] :
       {std::tuple<double, double, bool>{7, 1e300, true}, std::tuple<double, double, bool>{1e300, 7, false}}) {
    SCOPED_TRACE(noted ? "the related value" : "the field's own value");
    // Clears the first pass, whose note and stored values would otherwise spoil the second, which
    // expects no note.
    SetUp();
    Store("t", "fnum", Value(own));
    Store("t", "fnumlim", Value(related));
    Value value(own);
    RuleResults results;
    int32_t nbr = 0;
    std::string src, dscr, status;
    EvalCxRules(" ", " ", 0, "t", "fnum", value, "all", "B", 80, results, nbr, src, dscr, status);
    EXPECT_EQ(Shown(results), std::vector<std::string>{"71/8/R"});
    EXPECT_EQ(status, "E");
    EXPECT_EQ(nbr, 6);
    const std::optional<NoticeContext::UnconvertedValue>& note = CurNtc().Unconverted;
    // An assertion that stops the test, because the lines below read through the optional and need
    // it to hold a value.
    ASSERT_EQ(note.has_value(), noted);
    if (!noted) continue;
    EXPECT_EQ(note->table, "t");
    EXPECT_EQ(note->field, "fnumlim");
    EXPECT_TRUE(note->value.SameAs(Value(1e300))) << note->value.Debug();
    // The note must carry the same error number and text that the caller gets, so a finding built
    // from it agrees with the returned error.
    EXPECT_EQ(note->number, nbr);
    EXPECT_EQ(note->description, dscr);
  }
}

// Field 60 has a basic rule that announces cross-checks, but no row in the check table. That
// mismatch ends with status "F", unlike the "E" of a check that exists and cannot be carried out.
TEST_F(EngineCrossChecksTest, NoCrossCheckForTheFieldStopsIt) {
  RuleResults results;
  Value value("x");
  int32_t nbr = 0;
  std::string src, dscr, status;
  EvalCxRules(" ", " ", 0, "t", "lim", value, "all", "B", 60, results, nbr, src, dscr, status);
  EXPECT_EQ(status, "F");
  // The failure is still recorded as a result entry, at index 1, besides being returned through
  // the error number and source.
  EXPECT_EQ(results[1].MsgType, "R");
  EXPECT_EQ(results[1].MsgSeqNo, 7);
  EXPECT_EQ(nbr, kErrBase);
  EXPECT_EQ(src, "Error in routine GetValNoVrCxChk");
}

}  // namespace
}  // namespace nimbrel
