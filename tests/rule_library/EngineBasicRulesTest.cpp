// Basic rules: one table of field values run through one small rule set
// that holds every kind of basic rule, checked against the result entries,
// status and flags the field validator acts on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BasicRuleTable.h"
#include "BasicRules.h"
#include "BasicRuntime.h"
#include "DdlScript.h"
#include "EngineRuleFixture.h"
#include "EngineText.h"
#include "SchemaScripts.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

using namespace engine_test;

Value Date(int y, int m, int d) { return Value::Date(basic::DateSerial(y, m, d)); }

struct BasicCase {
  const char* name;
  int16_t val_no;
  Value value;
  std::vector<std::string> results;
  std::string status = " ";
  std::string flags = "";        // "CxDuDpXt" as 0/1 when checked
  std::string plan_category = "1";
  bool value_becomes_null = false;
  bool without_rules_db = false;
};

class EngineBasicRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRun();
    rules_db_ = OpenFreshDatabase(TestBackend::Sqlite, dir_);
    RunDdl(*rules_db_, RulesSchemaDdl());
    for (const auto& [val_no, cat, opt] : std::vector<std::tuple<int16_t, const char*, Value>>{
             {116, "1", Value("M")}, {116, "3", Value::Null()}, {116, "4", Value("N")}}) {
      rules_db_->Execute("INSERT INTO vr_plan_mand_opt (val_no, f_val_cat, mand_opt) VALUES (?, ?, ?)",
                         {Value(val_no), Value(cat), opt});
    }
    CurNtc().ValDbCn = rules_db_;

    SetFields({{21, "notice", "f_val_cat"}, {101, "t", "m_text"}, {102, "t", "m_date"}, {103, "t", "d_upper"},
               {104, "t", "d_lower"}, {105, "t", "num", "999.99"}, {106, "t", "na"}, {107, "t", "adm_only"},
               {108, "t", "sym"}, {109, "t", "nosym"}, {110, "t", "patt"}, {111, "t", "nopatt"},
               {112, "notice", "adm"}, {113, "notice", "ntwk_org"}, {114, "t", "open_low", "99.99"},
               {115, "t", "bad_flags"}, {116, "t", "plan"}, {117, "t", "exclusive", "999.9"},
               {118, "t", "no_format"}, {119, "t", "many_sym"}});
    SetBasics({
        {.val_no = 21},
        {.val_no = 101, .mand_opt = "M"},
        {.val_no = 102, .mand_opt = "M", .chk_type = "D", .d_fr = Date(1950, 1, 1), .d_to = Date(2030, 12, 31)},
        {.val_no = 103, .chk_type = "D", .d_to = Date(2000, 1, 1)},
        {.val_no = 104, .chk_type = "D", .d_fr = Date(2000, 1, 1)},
        {.val_no = 105, .chk_type = "R", .data_type = "N", .value_fr = Value(0.0), .value_to = Value(500.0)},
        {.val_no = 106, .mand_opt = "N"},
        {.val_no = 107, .mand_opt = "M", .f_adm_qx = "I", .cx_chk = true, .dpnd_chk = true},
        {.val_no = 108, .chk_type = "L"},
        {.val_no = 109, .chk_type = "L"},
        {.val_no = 110, .chk_type = "P", .like_patt = "A##;B*"},
        {.val_no = 111, .chk_type = "P", .like_patt = ";;"},
        {.val_no = 112, .chk_type = "T"},
        {.val_no = 113, .chk_type = "T"},
        {.val_no = 114, .chk_type = "R", .f_inc_to = "E", .value_to = Value(10.0)},
        {.val_no = 115, .chk_type = "R", .value_fr = Value(0.0), .f_inc_to = "X", .value_to = Value(10.0)},
        {.val_no = 116, .mand_opt = "P", .cx_chk = true, .dpnd_chk = true, .xtend_chk = true},
        {.val_no = 117, .chk_type = "R", .f_inc_fr = "E", .value_fr = Value(0.2), .value_to = Value(1.0)},
        {.val_no = 118, .chk_type = "R", .value_fr = Value(0.0), .value_to = Value(1.0)},
        {.val_no = 119, .chk_type = "L"},
    });
    std::vector<SymbolDef> symbols = {{108, "A"}, {108, "B"}};
    // More symbols than a rule compares one by one.
    for (int i = 1; i <= 12; ++i) symbols.push_back({119, " Sym" + std::to_string(i)});
    SetSymbols(symbols);

    ReferenceStore& refs = Refs();
    refs.Recreate(ReferenceStore::Table::RfAdm, 2);
    refs.RfAdm.adm = {"", "F", "USA"};
    refs.RfAdmCount = 2;
    refs.Index(ReferenceStore::Table::RfAdm);
    // ORG has 3 member administrations; BIG has 11, one more than a finding can name.
    std::vector<std::pair<std::string, std::string>> members = {{"ORG", "D"}, {"ORG", "F"}, {"ORG", "G"}};
    for (int i = 0; i < 11; ++i) members.emplace_back("BIG", "A" + std::to_string(i));
    refs.Recreate(ReferenceStore::Table::RfSatOrg, static_cast<int>(members.size()));
    for (size_t i = 0; i < members.size(); ++i) {
      refs.RfSatOrg.org_sym[i + 1] = members[i].first;
      refs.RfSatOrg.adm[i + 1] = members[i].second;
    }
    refs.RfSatOrgCount = static_cast<int16_t>(members.size());
    refs.Index(ReferenceStore::Table::RfSatOrg);
  }

  TempDir dir_;
  std::shared_ptr<Connection> rules_db_;
};

TEST_F(EngineBasicRulesTest, FieldValuesAgainstEachKindOfBasicRule) {
  const std::vector<BasicCase> cases = {
      // presence
      {"mandatory Null", 101, Value::Null(), {"1/1/V"}},
      {"mandatory blank", 101, Value("   "), {"1/1/V"}},
      {"mandatory given", 101, Value("x"), {}},
      {"mandatory date before 1900 becomes Null", 102, Date(1899, 12, 31), {"1/1/V"}, " ", "", "1", true},
      {"not applicable and Null passes", 106, Value::Null(), {}},
      {"not applicable and blank passes", 106, Value("  "), {}},
      {"not applicable but given", 106, Value("x"), {"1/1/V"}},
      {"administration rule outside administration mode", 107, Value::Null(), {}, " ", "1010"},
      // dates
      {"date inside both bounds", 102, Value("2000-01-01"), {}},
      {"date before the lower bound", 102, Value("1940-06-01"), {"2/1/V"}},
      {"date after the upper bound", 102, Value("2031-01-01"), {"2/1/V"}},
      {"not a date", 102, Value("abc"), {"2/1/V"}},
      {"only an upper bound: earlier date", 103, Value("1990-05-05"), {}},
      {"only an upper bound: the bound itself", 103, Value("2000-01-01"), {}},
      {"only an upper bound: later date", 103, Value("2000-01-02"), {"2/1/V"}},
      {"only a lower bound: earlier date", 104, Value("1999-12-31"), {"2/1/V"}},
      {"only a lower bound: up to now", 104, Value("2020-01-01"), {}},
      {"only a lower bound: after now", 104, Value("2999-01-01"), {"2/1/V"}},
      // numbers and ranges
      {"optional blank number", 105, Value(" "), {}},
      {"number with the format's decimals", 105, Value("1.23"), {}},
      {"too many decimals, in range", 105, Value("1.234"), {"2/2/V"}},
      {"too many decimals and out of range", 105, Value("600.123"), {"2/2/V", "2/1/V"}},
      {"leading blank is not a number", 105, Value(" 5"), {"2/1/V"}},
      {"leading minus is a number", 105, Value("-0"), {}},
      {"trailing minus is not a number", 105, Value("5-"), {"2/1/V"}},
      {"two points are not a number", 105, Value("1.2.3"), {"2/1/V"}},
      {"Null lower bound leaves the range open below", 114, Value("-1000"), {}},
      {"excluded upper bound", 114, Value("10"), {"2/1/V"}},
      {"below the excluded upper bound", 114, Value("9.99"), {}},
      {"flags I and X: never in range", 115, Value("5"), {"2/1/V"}},
      {"rounded to the format before the test", 117, Value("0.25"), {"2/1/V"}},
      {"rounded above the excluded bound", 117, Value("0.26"), {}},
      {"format without a point: five decimals", 118, Value("1.000004"), {}},
      {"format without a point: the sixth counts no more", 118, Value("1.00001"), {"2/1/V"}},
      // symbols, patterns, reference lists
      {"symbol in another case", 108, Value("a"), {}},
      {"not a symbol", 108, Value("C"), {"2/1/V"}},
      {"symbol between blanks", 108, Value(" b "), {}},
      {"a symbol and more", 108, Value("AB"), {"2/1/V"}},
      {"one of many symbols in another case", 119, Value(" sYM7 "), {}},
      {"not one of many symbols", 119, Value("Sym13"), {"2/1/V"}},
      {"rule without symbols", 109, Value("a"), {"2/35/R"}, "E"},
      {"first pattern", 110, Value("A12"), {}},
      {"second pattern", 110, Value("Bxyz"), {}},
      {"pattern letter case counts", 110, Value("a12"), {"2/1/V"}},
      {"too short for the pattern", 110, Value("A1"), {"2/1/V"}},
      {"empty pattern list rejects", 111, Value("x"), {"2/1/V"}},
      {"in the reference list", 112, Value(" USA "), {}},
      {"reference list letter case counts", 112, Value("usa"), {"2/1/V"}},
      {"organisation", 113, Value("ORG"), {}},
      {"failed reference test is reported", 113, Value("BIG"), {"2/34/R"}, "E"},
      // plan category
      {"plan option mandatory", 116, Value::Null(), {"1/1/V"}, " ", "1011", "1"},
      {"no plan row for the category", 116, Value("x"), {}, " ", "0000", "2"},
      {"plan row holding Null", 116, Value("x"), {}, " ", "0000", "3"},
      {"plan option not applicable", 116, Value("x"), {"1/1/V"}, " ", "1011", "4"},
      {"plan option unreadable", 116, Value("x"), {"/44/R"}, "E", "", "1", false, true},
      // no rule
      {"no basic rule", 999, Value("x"), {"1/19/R"}, "F"},
  };
  for (const BasicCase& c : cases) {
    SCOPED_TRACE(c.name);
    Store("notice", "f_val_cat", Value(c.plan_category));
    CurNtc().ValDbCn = c.without_rules_db ? nullptr : rules_db_;
    const int def = Rules().FirstVrDbStrOfValNo(c.val_no);
    const std::string table = def ? Rules().VrDbStr.table[static_cast<size_t>(def)] : "t";
    const std::string field = def ? Rules().VrDbStr.field[static_cast<size_t>(def)] : "none";

    Value value = c.value;
    std::string ntc_code = "before", msg_emi_rcp = "before", status = "X", src, dscr;
    int32_t nbr = 0;
    bool cx = false, dupl = true, dpnd = false, xtend = false;
    RuleResults results;
    EvalBasicRules(" ", " ", 0, table, field, value, ntc_code, msg_emi_rcp, c.val_no, results, cx, dupl, dpnd,
                   xtend, nbr, src, dscr, status);

    EXPECT_EQ(Shown(results), c.results);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(results.Size, 10);
    if (!c.flags.empty()) {
      EXPECT_EQ(std::string() + (cx ? '1' : '0') + (dupl ? '1' : '0') + (dpnd ? '1' : '0') + (xtend ? '1' : '0'),
                c.flags);
    }
    EXPECT_EQ(value.IsNull(), c.value.IsNull() || c.value_becomes_null);
    if (c.status == "F") {
      EXPECT_EQ(ntc_code, "before");
      EXPECT_EQ(nbr, kErrBase);
      EXPECT_EQ(src, " subroutine GetValRules ");
    } else {
      EXPECT_EQ(ntc_code, "all");
      EXPECT_EQ(msg_emi_rcp, "B");
    }
    if (c.status == "E") {
      EXPECT_NE(nbr, 0);
    }
  }
}

TEST_F(EngineBasicRulesTest, RegionalDecimalSignInNumbers) {
  CurNtc().RegDecimal = ",";
  const std::vector<std::pair<const char*, bool>> cases = {
      {"1,5", true}, {"1.5", false}, {",", false}, {"1,2,3", false}, {"-1,5", true}, {"1,5-", false}};
  for (const auto& [text, numeric] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(IsNumericText(Value(text)), numeric);
  }
  // A number read from a numeric column is written with the regional sign.
  EXPECT_TRUE(IsNumericText(Value(1.5)));
  Value value(600.123);
  std::string ntc_code, msg_emi_rcp, status, src, dscr;
  int32_t nbr = 0;
  bool cx = false, dupl = false, dpnd = false, xtend = false;
  RuleResults results;
  EvalBasicRules(" ", " ", 0, "t", "num", value, ntc_code, msg_emi_rcp, 105, results, cx, dupl, dpnd, xtend, nbr,
                 src, dscr, status);
  EXPECT_EQ(Shown(results), (std::vector<std::string>{"2/2/V", "2/1/V"}));
}

// A value of any type is numeric exactly when the text the run writes for it
// is, whichever decimal sign the run has: integers, whole and fractional
// numbers, the exponent forms, and the values that are never numbers.
TEST_F(EngineBasicRulesTest, TypedValuesAreNumericAsTheirText) {
  const std::vector<Value> values = {
      Value(int16_t{-32768}), Value(int16_t{0}), Value(int16_t{5}), Value(int32_t{-2147483647 - 1}),
      Value(int32_t{123456}), Value(1.5), Value(-0.25), Value(1e20), Value(1e-5), Value(600.0), Value(2.5f),
      Value(true), Value::Date(45000.5), Value(), Value(""), Value(" 12 "),
      // the edges of the plain form of a Double and a Single
      Value(1e-4), Value(std::nextafter(1e-4, 0.0)), Value(-1e14), Value(99999999999999.99),
      Value(999999999999999.9), Value(1e6f), Value(999999.9f), Value(1e-4f)};
  // Decimal signs that a digit or a sign of the text could be taken for too.
  for (const char* sign : {"", ",", "-", "5x"}) {
    CurNtc().RegDecimal = sign;
    for (const Value& v : values) {
      SCOPED_TRACE(v.Debug() + " sign '" + sign + "'");
      EXPECT_EQ(IsNumericText(v), IsNumericText(Value(engine::RegionalText(v))));
    }
  }
  EXPECT_FALSE(IsNumericText(Value::Null()));
  EXPECT_TRUE(IsNumericText(Value(int32_t{-7})));
  EXPECT_FALSE(IsNumericText(Value(1e20)));  // written 1E+20
}

// A number read from a numeric column meets the format's decimals, and its
// range, exactly as the text the run writes for it does: the evaluation
// tells many of them without writing the text. Values at the edges of the
// plain form, with decimals that binary cannot hold exactly, and whole values
// up to where a Double stops holding every whole number.
TEST_F(EngineBasicRulesTest, TypedNumbersMeetTheFormatAndRangeAsTheirText) {
  std::vector<double> values = {1.23,   1.234, 1.235, 2.675, 4.35, 0.1 + 0.2, 1.0 / 3, 0.001, 0.005, 0.015,
                                0.0011, 1e-3,  std::nextafter(1e-3, 0.0), 9.99e-4, 5e-5, 1e-4, 0.25,
                                0.26,   0.2,   0.21, 1.0, 1.05, 499.995, 499.99, 500.004, 500.005,
                                99999999999999.99, 1e14 - 0.01, std::nextafter(1e14, 0.0), 1e14,
                                123456789012.34, 123456789012.345, 12345678901234.5, 0.0, -0.0,
                                -1.0, 499.0, 500.0, 501.0, 1e15, 0x1p52, 0x1p53, 0x1p53 + 2, 1e17};
  // Hundredths and thousandths, and sevenths, over the range and beyond.
  for (int k = -3000; k <= 600000; k += 997) {
    values.push_back(k / 100.0);
    values.push_back(k / 1000.0);
    values.push_back(k / 7.0);
  }
  const auto evaluate = [](int16_t val_no, const Value& v) {
    Value value = v;
    std::string ntc_code, msg_emi_rcp, status, src, dscr;
    int32_t nbr = 0;
    bool cx = false, dupl = false, dpnd = false, xtend = false;
    RuleResults results;
    EvalBasicRules(" ", " ", 0, "t", "f", value, ntc_code, msg_emi_rcp, val_no, results, cx, dupl, dpnd, xtend,
                   nbr, src, dscr, status);
    return Shown(results);
  };
  for (const double x : values) {
    for (const double v : {x, -x}) {
      SCOPED_TRACE(basic::CStr(Value(v)));
      const Value text(basic::CStr(Value(v)));
      // Format two decimals, range 0 to 500 inclusive; format one decimal,
      // range above 0.2 up to 1.
      EXPECT_EQ(evaluate(105, Value(v)), evaluate(105, text));
      EXPECT_EQ(evaluate(117, Value(v)), evaluate(117, text));
    }
  }
}

// The evaluation keeps each rule in a prepared form (bounds as numbers,
// symbols folded, the format's decimals): every load of the rule tables, and
// a change of the decimal sign the bounds are read with, must be seen by the
// next evaluation.
TEST_F(EngineBasicRulesTest, RulesAreReadAnewAfterEachLoad) {
  auto eval = [](int16_t val_no, Value value, std::string& status) {
    std::string ntc_code, msg_emi_rcp, src, dscr;
    int32_t nbr = 0;
    bool cx = false, dupl = false, dpnd = false, xtend = false;
    RuleResults results;
    EvalBasicRules(" ", " ", 0, "t", "f", value, ntc_code, msg_emi_rcp, val_no, results, cx, dupl, dpnd, xtend, nbr,
                   src, dscr, status);
    return Shown(results);
  };
  const BasicDef kRange{.val_no = 105, .chk_type = "R", .data_type = "N", .value_fr = Value(0.0),
                        .value_to = Value(500.0)};
  const BasicDef kSymbols{.val_no = 108, .chk_type = "L"};
  struct Step {
    const char* name;
    std::function<void()> change;
    int16_t val_no;
    Value value;
    std::vector<std::string> results;
    std::string status = " ";
  };
  const std::vector<Step> steps = {
      {"range as first loaded", [] {}, 105, Value(600.0), {"2/1/V"}},
      {"wider range loaded", [&] {
         BasicDef wider = kRange;
         wider.value_to = Value(1000.0);
         SetBasics({wider, kSymbols});
       }, 105, Value(600.0), {}},
      {"upper bound that is no number", [&] {
         BasicDef bad = kRange;
         bad.value_to = Value("abc");
         SetBasics({bad, kSymbols});
       }, 105, Value(600.0), {"2/37/R"}, "E"},
      {"upper bound written with the regional sign", [&] {
         CurNtc().RegDecimal = ",";
         BasicDef text = kRange;
         text.value_to = Value("2,5");
         SetBasics({text, kSymbols});
       }, 105, Value("2,4"), {}},
      {"the same bound read with another sign", [] { CurNtc().RegDecimal = "."; }, 105, Value("2.4"), {"2/37/R"},
       "E"},
      {"format with fewer decimals loaded", [&] {
         SetBasics({kRange, kSymbols});
         SetFields({{21, "notice", "f_val_cat"}, {105, "t", "num", "999.9"}, {108, "t", "sym"}});
       }, 105, Value(1.25), {"2/2/V"}},
      {"symbols as first loaded", [] {}, 108, Value("c"), {"2/1/V"}},
      {"other symbols loaded", [] { SetSymbols({{108, " C "}}); }, 108, Value("c"), {}},
      {"symbols of the number removed", [] { SetSymbols({}); }, 108, Value("c"), {"2/35/R"}, "E"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    std::string status;
    EXPECT_EQ(eval(step.val_no, step.value, status), step.results);
    EXPECT_EQ(status, step.status);
  }
}

TEST(EngineSplitNonEmptyTest, DropsEmptyParts) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"A##;B*", {"A##", "B*"}}, {";;A;;", {"A"}}, {";;", {}}, {"", {}}, {" ;x", {" ", "x"}}};
  for (const auto& [text, parts] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(SplitNonEmpty(text, ";", -1, 0), parts);
  }
}

// SameText compares in words and spot bytes by length: every length up to
// past the word sizes, with one byte changed at each place, must differ, and
// an equal text in another buffer (or a prefix of it) must not.
TEST(EngineTextTest, SameTextTellsEveryChangedByteAtEveryLength) {
  const std::string source = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (size_t n = 0; n <= 20; ++n) {
    SCOPED_TRACE(n);
    const std::string text = source.substr(0, n);
    const std::string same = text;
    EXPECT_TRUE(engine::SameText(text, same));
    EXPECT_FALSE(engine::SameText(text, source.substr(0, n + 1)));
    for (size_t i = 0; i < n; ++i) {
      std::string changed = text;
      changed[i] = static_cast<char>(changed[i] ^ 0x20);
      EXPECT_FALSE(engine::SameText(text, changed)) << "byte " << i;
      EXPECT_FALSE(engine::SameText(changed, text)) << "byte " << i;
    }
  }
}

// Re-created entries are empty whatever was written before, also where a
// shorter re-creation came in between (its entries above stay as written
// until a longer one empties them).
TEST(RuleResultsTest, RecreateEmptiesEveryEntryWrittenBefore) {
  struct Case {
    std::vector<int> sizes;  // re-creations after entries 2, 5 and 9 were written
  };
  const std::vector<Case> cases = {{{10}}, {{3, 10}}, {{0, 12}}, {{5, 4, 15}}, {{9}}};
  for (const Case& c : cases) {
    RuleResults results;
    results.Recreate(10);
    for (int k : {2, 5, 9}) {
      results[k].RulId = 'r' + std::to_string(k);
      results[k].MsgType = "V";
      results[k].MsgSeqNo = static_cast<int16_t>(k);
    }
    for (int size : c.sizes) {
      results.Recreate(size);
      SCOPED_TRACE(size);
      const RuleResults& view = results;
      for (int k = 1; k <= size; ++k) {
        EXPECT_TRUE(view[k].RulId.empty()) << k;
        EXPECT_TRUE(view[k].MsgType.empty()) << k;
        EXPECT_EQ(view[k].MsgSeqNo, 0) << k;
      }
    }
  }
}

// A Single is told to be written with at most so many decimals only where
// the text the run writes has no more: over numbers of few digits and their
// neighbours (where the 7th digit rounds either way), the edges of the plain
// form and of the decades, and spread bit patterns.
TEST(BasicRuleTableTest, SingleWithinDecimalsOnlyWhereTheWrittenTextHasNoMore) {
  std::vector<float> values;
  for (int scale = 0; scale <= 8; ++scale) {
    for (int64_t n : {1, 5, 9, 10, 11, 25, 99, 100, 101, 192, 385, 999, 1000, 12345, 99999, 100000, 999999, 1000000,
                      1234567, 9999999}) {
      const float f = static_cast<float>(static_cast<double>(n) / std::pow(10.0, scale));
      for (float g : {f, std::nextafter(f, 0.0f), std::nextafter(f, 1e30f), std::nextafter(std::nextafter(f, 0.0f), 0.0f)}) {
        values.push_back(g);
        values.push_back(-g);
      }
    }
  }
  for (float f : {1e-3f, 1e6f, 999999.9f, 0.0009999f, 19.2f, 38.5f, 0.1f, 0.3f, 0.7f, 3.14159f}) values.push_back(f);
  for (uint32_t bits = 0x3a000000; bits < 0x49800000; bits += 4099) {  // about 1E-3 to 1E+6
    float f;
    std::memcpy(&f, &bits, sizeof f);
    values.push_back(f);
  }
  int told = 0;
  for (float f : values) {
    const std::optional<int> written = basic::WrittenDecimals(Value(f));
    for (int decimals = -1; decimals <= 9; ++decimals) {
      if (!engine::BasicRuleTable::SingleWithinDecimals(f, decimals)) continue;
      ++told;
      ASSERT_TRUE(written.has_value()) << f;
      ASSERT_LE(*written, decimals) << basic::ToText(Value(f));
    }
  }
  EXPECT_GT(told, 1000);
  // The usual stored numbers are told.
  EXPECT_TRUE(engine::BasicRuleTable::SingleWithinDecimals(19.2f, 1));
  EXPECT_TRUE(engine::BasicRuleTable::SingleWithinDecimals(-62.5f, 1));
  EXPECT_TRUE(engine::BasicRuleTable::SingleWithinDecimals(0.025f, 3));
  EXPECT_FALSE(engine::BasicRuleTable::SingleWithinDecimals(19.25f, 1));
}

}  // namespace
}  // namespace nimbrel
