// The engine's numeric, band and text routines: band classification, the
// plan band of a notice's emissions, antenna reference values, the two
// mathematical functions, the bandwidth of a designation, the regional
// decimal sign in texts and the reading of a settings file.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BandRoutines.h"
#include "BasicRuntime.h"
#include "DdlScript.h"
#include "EngineRuleFixture.h"
#include "Error.h"
#include "NumericRoutines.h"
#include "SchemaScripts.h"
#include "TestDatabases.h"
#include "TextRoutines.h"

namespace nimbrel {
namespace {

using engine_test::ResetRun;

// The run-time error number fn raises; 0 when it raises none.
int32_t ErrorNumberOf(const std::function<void()>& fn) {
  // Only the engine's own Error is turned into a number. Another kind of exception leaves this
  // helper and fails the calling test, so 0 means that fn ran to its end.
  try {
    fn();
  } catch (const Error& e) {
    return e.Number();
  }
  return 0;
}

// ---- GetBandType ----------------------------------------------------------

class EngineNumericBandTypeTest : public ::testing::Test {
 protected:
  // The numbers are keys that this fixture gives to two field definitions. GetBandType receives
  // them in place of table and field names, and a number missing from SetFields, such as 99
  // further down, cannot be looked up.
  static constexpr int16_t kFreqMin = 10;
  static constexpr int16_t kFreqMax = 11;

  void SetUp() override {
    ResetRun();
    engine_test::SetFields({{kFreqMin, "grp", "freq_min"}, {kFreqMax, "grp", "freq_max"}});
  }
};

// Each row stores both bounds, runs the classification and checks the band, the flag and the error
// number kept in the notice context.
TEST_F(EngineNumericBandTypeTest, ClassifiesTheTwoValues) {
  struct Case {
    const char* name;
    Value low;
    Value high;
    std::string band;
    std::string flag = "-";  // as passed: both values found and whole MHz in 16 bits
    int32_t error = 0;
  };
  // Both values have to lie in the same part of a band: 4600 and 6800 each belong to C, but to
  // different parts, so the result is blank. Rounding comes before the comparison: 4499.5 becomes
  // 4500 and 4800.4 becomes 4800, which is C, while 4499 stays outside. Texts are converted to
  // numbers first. A read that fails blanks the band, sets "E" and leaves the error number in the
  // context, without raising anything to the caller.
  const std::vector<Case> cases = {
      {"lower C band, both ends", Value(4500.0), Value(4800.0), "C"},
      {"one value below the C band", Value(4499.0), Value(4600.0), ""},
      {"upper C band", Value(6725.0), Value(7025.0), "C"},
      {"C across its two parts", Value(4600.0), Value(6800.0), ""},
      {"rounded to whole MHz first", Value(4499.5), Value(4800.4), "C"},
      {"Ku across 10950-11200", Value(10950.0), Value(11300.0), "Ku"},
      {"upper Ku band", Value(12750.0), Value(13250.0), "Ku"},
      {"Ku across its two parts", Value(11400.0), Value(12800.0), ""},
      {"texts with the regional sign", Value("4600.2"), Value("4700"), "C"},
      // A value a 16-bit number cannot hold fails its read: 0, and "E".
      {"a value beyond 16 bits", Value(4600.0), Value(40000.0), "", "E", err::kOverflow},
      {"a text that is no number", Value("4600"), Value("x"), "", "E", err::kTypeMismatch},
      {"a Null value (read back as a blank)", Value::Null(), Value(4700.0), "", "E", err::kTypeMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stored values are found again by the key B1, 5, E. GetBandType takes the same three
    // parts in another order, with the code before the number.
    engine_test::Store("grp", "freq_min", c.low, "B1", 5, "E");
    engine_test::Store("grp", "freq_max", c.high, "B1", 5, "E");
    // ResetRun runs once for the whole test, so the number is cleared here for each row. Otherwise
    // an error expected in one row could be left over from the row before.
    CurNtc().CurErrNbr = 0;
    // The start values tell written outputs from untouched ones: "previous" has to disappear even
    // when no band applies, while a flag still at "-" shows that a successful call leaves it
    // alone.
    std::string band = "previous", src, dscr, flag = "-";
    GetBandType("B1", "E", 5, kFreqMin, kFreqMax, band, src, dscr, flag);
    EXPECT_EQ(band, c.band);
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(CurNtc().CurErrNbr, c.error);
  }
}

// Field number 99 has no definition, so the second lookup fails before a value can be read. The
// band handed in as "C" must still be cleared, and the lookup's own status "S", number and text
// have to come through to the caller.
TEST_F(EngineNumericBandTypeTest, AMissingValueCountsZeroAndIsReportedThroughTheLookup) {
  engine_test::Store("grp", "freq_min", Value(4600.0), "B1", 5, "E");
  std::string band = "C", src, dscr, flag = " ";
  GetBandType("B1", "E", 5, kFreqMin, 99, band, src, dscr, flag);
  EXPECT_EQ(band, "");
  EXPECT_EQ(flag, "S");
  EXPECT_EQ(CurNtc().CurErrNbr, engine_test::kErrBase);
  EXPECT_EQ(dscr, "Requested field not found");
}

// ---- ArcSin, Log10 ----------------------------------------------------------

TEST(EngineNumericMathTest, ArcSinInDegrees) {
  // Both ends of the domain and zero are compared without tolerance. The values between them go
  // through rounding in floating point and get a small margin.
  EXPECT_EQ(ArcSin(1), 90.0);
  EXPECT_EQ(ArcSin(-1), -90.0);
  EXPECT_EQ(ArcSin(0), 0.0);
  EXPECT_NEAR(ArcSin(0.5), 30.0, 1e-12);
  EXPECT_NEAR(ArcSin(-0.5), -30.0, 1e-12);
  // Close to 1 the curve is very steep: 1e-7 below 1 already takes about 0.0256 degrees off 90.
  // The expected value is written with six decimals, hence the wider tolerance.
  EXPECT_NEAR(ArcSin(0.9999999), 89.974376, 1e-5);
  // The domain ends exactly at 1 and -1. An argument just outside raises an error and is not
  // pulled back to the limit.
  EXPECT_EQ(ErrorNumberOf([] { ArcSin(1.0000001); }), err::kInvalidCall);
  EXPECT_EQ(ErrorNumberOf([] { ArcSin(-2); }), err::kInvalidCall);
}

TEST(EngineNumericMathTest, Log10OfFieldValues) {
  // The reset gives the context a known state before the rows change its decimal sign.
  ResetRun();
  struct Case {
    const char* name;
    std::string sign;
    Value x;
    double result;
    int32_t error;
  };
  // Texts are read with the decimal sign of the row, so "0,1" under a comma is 0.1 and gives -1.
  // Empty converts to 0 and therefore fails like zero does, whereas Null has an error number of
  // its own and a text that is no number gives a type mismatch.
  const std::vector<Case> cases = {
      {"a number", ".", Value(1000.0), 3, 0},
      {"a whole number", ".", Value(int32_t{100}), 2, 0},
      {"a text", ".", Value("0.01"), -2, 0},
      {"a text with the regional sign", ",", Value("0,1"), -1, 0},
      {"zero", ".", Value(0.0), 0, err::kInvalidCall},
      {"a negative number", ".", Value(-10.0), 0, err::kInvalidCall},
      {"Empty is zero", ".", Value(), 0, err::kInvalidCall},
      {"Null", ".", Value::Null(), 0, err::kInvalidUseOfNull},
      {"a text that is no number", ".", Value("abc"), 0, err::kTypeMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurNtc().RegDecimal = c.sign;
    Value result;
    // The lambda assigns result by reference. When Log10 raises, the assignment never happens and
    // result stays Empty, so type and value are checked only in rows without an error.
    EXPECT_EQ(ErrorNumberOf([&] { result = Log10(c.x); }), c.error);
    if (c.error == 0) {
      // The result is a Double whatever type went in, also for a whole number or a text.
      EXPECT_EQ(result.Type(), VType::Double);
      EXPECT_NEAR(result.RawDouble(), c.result, 1e-12);
    }
  }
}

// ---- FreqUnitFactor -----------------------------------------------------------

TEST(EngineNumericMathTest, FreqUnitFactorGivesTheNecessaryBandwidthInKhz) {
  struct Case {
    Value designation;
    int32_t khz;
  };
  // The unit letter stands where the decimal sign would be: "2M50" is 2.50 MHz, or 2500 kHz, and
  // what follows the bandwidth, such as "G7W", is ignored. The letters may be small. Halves go to
  // the even number, so 1.5 and 2.5 kHz both give 2, and 100 Hz comes out as 0. Blank, Null and
  // Empty give 0 without an error.
  const std::vector<Case> cases = {
      {Value("200K"), 200},          {Value("16K0F3E"), 16},     {Value("2M50"), 2500},
      {Value("2M50G7W"), 2500},      {Value("36M0"), 36000},     {Value("1G20"), 1200000},
      {Value("2m00g7w"), 2000},      {Value("1M00K1D"), 1000},   {Value("27M0G7W"), 27000},
      {Value("1K50"), 2},            {Value("2K50"), 2},            {Value("100H"), 0},         {Value("100HA1A"), 0},
      {Value(""), 0},                {Value::Null(), 0},         {Value(), 0},
  };
  for (const Case& c : cases) {
    // RawString is read only from text values; the Null and Empty rows share a fixed label
    // instead.
    SCOPED_TRACE(c.designation.IsString() ? c.designation.RawString() : "not a text");
    EXPECT_EQ(FreqUnitFactor(c.designation), c.khz);
  }
}

// ---- RevInStr, ToRegionalDecimal -------------------------------------------------

TEST(EngineNumericTextTest, RevInStrFitsDigitsBeforeAndAfterTheSign) {
  ResetRun();
  struct Case {
    std::string sign;
    std::string pattern;
    Value value;
    bool fits;
  };
  // The nines set the largest number of digits on each side of the sign, not an exact count: "1.5"
  // fits 99999.99999, while six digits on either side do not. A pattern without a sign admits no
  // decimals, so "1.5" fails against 99999. Null fits no pattern here. Numbers are measured like
  // texts in the regional form, which is why 12345.5 fits the pattern with a comma.
  const std::vector<Case> cases = {
      {".", "99999.99999", Value("12345.12345"), true},
      {".", "99999.99999", Value("12345"), true},
      {".", "99999.99999", Value("1.5"), true},
      {".", "99999.99999", Value("123456.1"), false},
      {".", "99999.99999", Value("1.123456"), false},
      {".", "99999.99999", Value("123456"), false},
      {".", "99999.99999", Value(12345.125), true},
      {".", "99999.99999", Value(123456.5), false},
      {".", "99999.99999", Value::Null(), false},
      {",", "99999,99999", Value("12345,12345"), true},
      {",", "99999,99999", Value(12345.5), true},
      {",", "99999,99999", Value(123456.5), false},
      {",", "99999,99999", Value("1,123456"), false},
      {".", "99999", Value("12345"), true},
      {".", "99999", Value("123456"), false},
      {".", "99999", Value("1.5"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern + " " + (c.value.IsNull() ? "Null" : basic::ToText(c.value)));
    // Sign and pattern belong together: a pattern with a comma is only meaningful while the
    // context holds a comma as well.
    CurNtc().RegDecimal = c.sign;
    EXPECT_EQ(RevInStr(c.pattern, c.value), c.fits);
  }
}

TEST(EngineNumericTextTest, ToRegionalDecimalReplacesEveryPoint) {
  ResetRun();
  CurNtc().RegDecimal = ",";
  // The replacement works on characters and not on numbers. The value with two points loses both
  // of them, and the semicolon between the values stays.
  EXPECT_EQ(ToRegionalDecimal("1.5;22.25.1"), "1,5;22,25,1");
  EXPECT_EQ(ToRegionalDecimal("abc 15"), "abc 15");
  // With a blank sign the text comes back unchanged; the points are not removed.
  CurNtc().RegDecimal = "";
  EXPECT_EQ(ToRegionalDecimal("1.5"), "1.5");
}

// ---- ReadIniString ------------------------------------------------------------

TEST(EngineNumericTextTest, ReadIniStringReadsFileSectionKey) {
  TempDir dir;
  const std::string file = dir.File("halvex.ini");
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // written out and closed before the first read. The first entry has blanks around its equals
  // sign, which must not become part of the value.
  std::ofstream(file) << "[HALVEX]\nWorkDir = /data/halvex\n[OTHER]\nWorkDir=/elsewhere\n";
  EXPECT_EQ(ReadIniString(file, "HALVEX", "WorkDir"), "/data/halvex");
  EXPECT_EQ(ReadIniString(file, "OTHER", "WorkDir"), "/elsewhere");
  // A missing key, a missing section and a missing file all give the same blank result, so a
  // caller cannot tell them apart by the return value.
  EXPECT_EQ(ReadIniString(file, "HALVEX", "Missing"), "");
  EXPECT_EQ(ReadIniString(file, "Missing", "WorkDir"), "");
  EXPECT_EQ(ReadIniString(dir.File("absent.ini"), "HALVEX", "WorkDir"), "");
}

// ---- GetEAsStnRefValues ---------------------------------------------------------

constexpr float kUnset = -1;  // what the caller put in: the output was not written
using Refs = std::array<float, 9>;  // RefDiam .. MaxGain
// All nine entries are spelled out because a shorter list would fill the rest with 0, and 0 is a
// real result in several rows.
constexpr Refs kNothing{kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};

// The category flags choose the case first; code, pattern, gain and group bounds then decide which
// outputs are written. Outputs that do not apply keep the caller's value.
TEST(EngineNumericRefValuesTest, ValuesOfTheApplyingCase) {
  struct Case {
    const char* name;
    int category;  // 12, 34, 56, 1256 (both 1-2 and 5-6) or 0
    std::string emi_rcp;
    Value pattern;
    Value gain;
    Value freq_min;
    Value freq_max;
    Refs refs;
  };
  const Value no_gain = Value::Null();
  // This frequency serves the rows whose result does not turn on the group's bounds.
  const Value f0(12000.0);
  // In the expected values kUnset means not written and 0 means written as zero. The gain limit
  // includes 59: pattern 88 at 59 ends in 59 and 70, pattern 297 at 58.99 in 43 and 59. Where a
  // pattern needs a gain that is Null, or where the group spans both frequency ranges, nothing at
  // all is written, not even the values common to other patterns. In the 5-6 case a group outside
  // a single band part loses only its seventh value.
  const std::vector<Case> cases = {
      {"1-2 E pattern 42", 12, "E", Value(int16_t{42}), no_gain, f0, f0,
       {0.9f, 0.3f, 20, 2.0f, 0.1f, 5.0f, 38.43f, 20, 70}},
      {"1-2 E pattern 561", 12, "E", Value(int32_t{561}), no_gain, f0, f0,
       {0.6f, 0.3f, 20, 2.86f, 0, 999.99f, 35.5f, 20, 70}},
      {"1-2 E pattern 292 as a text", 12, "E", Value("292"), no_gain, f0, f0,
       {1.0f, 0.3f, 20, 1.7f, 0, 999.99f, 40.24f, 20, 70}},
      {"1-2 E no pattern", 12, "E", Value::Null(), no_gain, f0, f0,
       {kUnset, 0.3f, 20, kUnset, 0, 999.99f, kUnset, 20, 70}},
      {"1-2 R pattern 85 at 14.5 GHz", 12, "R", Value(85.0), no_gain, Value(14500.0), Value(14800.0),
       {6.0f, 0.3f, 20, kUnset, 0.25f, 0.25f, 57.0f, 43, 70}},
      {"1-2 R pattern 564 at 17.3 GHz", 12, "R", Value(564.0), no_gain, Value(17300.0), Value(18100.0),
       {5.0f, 0.3f, 20, kUnset, 0.25f, 0.25f, 57.0f, 43, 70}},
      {"1-2 R pattern 87 across both bands", 12, "R", Value(87.0), no_gain, Value(14500.0), Value(18100.0),
       kNothing},
      {"1-2 R pattern 88, gain exactly 59", 12, "R", Value(88.0), Value(59.0), f0, f0,
       {5.0f, 2.5f, 20, kUnset, 0, 0.2f, kUnset, 59, 70}},
      {"1-2 R pattern 297, gain below 59", 12, "R", Value(297.0), Value(58.99), f0, f0,
       {5.0f, 2.5f, 20, 0.24f, 0, 999.99f, 57.4f, 43, 59}},
      {"1-2 R pattern 88 without a gain", 12, "R", Value(88.0), no_gain, f0, f0, kNothing},
      {"1-2 R another pattern", 12, "R", Value(42.0), no_gain, f0, f0,
       {kUnset, 0.3f, 20, kUnset, 0, 999.99f, kUnset, 43, 70}},
      {"1-2 another code", 12, "B", Value(42.0), no_gain, f0, f0, kNothing},
      {"3-4 whatever the code", 34, "X", Value(42.0), no_gain, f0, f0,
       {kUnset, 1.2f, 40, kUnset, 0, 999.99f, kUnset, 24, 65}},
      {"5-6 E band C", 56, "E", Value(), no_gain, Value(4500.0), Value(4800.0),
       {kUnset, kUnset, kUnset, kUnset, 0, 999.99f, 47.0f, 20, 70}},
      {"5-6 E band Ku", 56, "E", Value(), no_gain, Value(10700.0), Value(10950.0),
       {kUnset, kUnset, kUnset, kUnset, 0, 999.99f, 48.4f, 20, 70}},
      {"5-6 E between the Ku parts", 56, "E", Value(), no_gain, Value(10960.0), Value(11100.0),
       {kUnset, kUnset, kUnset, kUnset, 0, 999.99f, kUnset, 20, 70}},
      {"5-6 R band C", 56, "R", Value(), no_gain, Value(6725.0), Value(7025.0),
       {kUnset, kUnset, kUnset, kUnset, 0, 999.99f, 50.4f, 20, 70}},
      {"5-6 R band Ku", 56, "R", Value(), no_gain, Value(12750.0), Value(13250.0),
       {kUnset, kUnset, kUnset, kUnset, 0, 999.99f, 49.8f, 20, 70}},
      {"5-6 R across two Ku parts", 56, "R", Value(), no_gain, Value(10900.0), Value(11300.0),
       {kUnset, kUnset, kUnset, kUnset, 0, 999.99f, kUnset, 20, 70}},
      {"5-6 without group bounds", 56, "R", Value(), no_gain, Value::Null(), Value::Null(),
       {kUnset, kUnset, kUnset, kUnset, 0, 999.99f, kUnset, 20, 70}},
      {"1-2 comes before 5-6", 1256, "E", Value(42.0), no_gain, Value(4500.0), Value(4800.0),
       {0.9f, 0.3f, 20, 2.0f, 0.1f, 5.0f, 38.43f, 20, 70}},
      {"no category", 0, "E", Value(42.0), no_gain, f0, f0, kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The categories and the group bounds are read from the context, so each row starts from a
    // reset one.
    ResetRun();
    NoticeContext& ctx = CurNtc();
    // The code 1256 sets two flags at once, to show which category wins.
    ctx.ValCat12 = c.category == 12 || c.category == 1256;
    ctx.ValCat34 = c.category == 34;
    ctx.ValCat56 = c.category == 56 || c.category == 1256;
    ctx.CurGrpFreqMin = c.freq_min;
    ctx.CurGrpFreqMax = c.freq_max;
    Refs got = kNothing;
    GetEAsStnRefValues(c.emi_rcp, c.pattern, c.gain, got[0], got[1], got[2], got[3], got[4], got[5], got[6],
                       got[7], got[8]);
    // The arrays are compared exactly, without tolerance. Each value has to arrive as the very
    // float that the literal in the row gives.
    EXPECT_EQ(got, c.refs);
  }
}

// ---- ChkGeoBandBdwdth -------------------------------------------------------------

struct GroupRow {
  int32_t grp_id;
  int32_t ntc_id;
  const char* emi_rcp;
  Value bdwdth;                   // kHz
  std::vector<Value> freqs_mhz;   // its assignments
};

// The suite runs once for each database backend, since the band is worked out from rows stored in
// a real database.
class EngineNumericGeoBandTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  static constexpr int32_t kNotice = 4711;

  void SetUp() override {
    // The check comes before the database is opened, so that a backend missing on this machine is
    // not taken for a failure.
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    RunDdl(*cn_, NoticeSchemaDdl());
  }

  void Load(const std::vector<GroupRow>& groups) {
    // The schema is created once per test, so the rows of the previous case have to go or they
    // would count in the next one. The assignments are deleted first because they refer to their
    // group by grp_id.
    cn_->Execute("DELETE FROM assgn");
    cn_->Execute("DELETE FROM grp");
    for (const GroupRow& g : groups) {
      cn_->Execute("INSERT INTO grp (grp_id, ntc_id, emi_rcp, bdwdth) VALUES (?, ?, ?, ?)",
                   {Value(g.grp_id), Value(g.ntc_id), Value(g.emi_rcp), g.bdwdth});
      // Numbering restarts in each group and the increment comes before use, so the first
      // assignment gets 1.
      int16_t seq_no = 0;
      for (const Value& f : g.freqs_mhz) {
        cn_->Execute("INSERT INTO assgn (grp_id, seq_no, freq_mhz) VALUES (?, ?, ?)",
                     {Value(g.grp_id), Value(++seq_no), f});
      }
    }
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

// The lower edge is a frequency less half its group's bandwidth, the upper edge a frequency plus
// half of it. The band follows from these two edges over the emission groups of the notice.
TEST_P(EngineNumericGeoBandTest, BandOfTheEmissionEdges) {
  struct Case {
    const char* name;
    std::vector<GroupRow> groups;
    std::string band;
    int32_t error = 0;
  };
  const Value bw20(int32_t{20000});  // 10 MHz each side
  const Value bw0(int32_t{0});
  // With 20000 kHz, 12260 and 12480 give the edges 12250 and 12490. In the row with two bandwidths
  // the edges are 12202 - 1 = 12201 and 12481 + 20 = 12501, just past 12500, hence 12.2-12.7; with
  // the first group's bandwidth on both, the upper edge would be 12482 and the answer 12.2-12.5. A
  // zero bandwidth blanks the result only when no group has another one.
  const std::vector<Case> cases = {
      {"12.2-12.5: edges 12250 and 12490", {{1, kNotice, "E", bw20, {Value(12260.0), Value(12480.0)}}}, "12.2-12.5"},
      // A lower edge of exactly 12200 MHz is still the lower band's.
      {"edges exactly 12200 and 12500", {{1, kNotice, "E", bw20, {Value(12210.0), Value(12490.0)}}}, "11.7-12.2"},
      {"lower edge just above 12200", {{1, kNotice, "E", bw20, {Value(12210.5), Value(12490.0)}}}, "12.2-12.5"},
      {"12.2-12.7: upper edge 12600", {{1, kNotice, "E", bw20, {Value(12260.0), Value(12590.0)}}}, "12.2-12.7"},
      {"upper edge beyond 12700", {{1, kNotice, "E", bw20, {Value(12260.0), Value(12695.0)}}}, ""},
      {"11.7-12.2", {{1, kNotice, "E", bw20, {Value(11710.0), Value(12190.0)}}}, "11.7-12.2"},
      // The lower band goes by the lower edge: reaching past 12200 MHz keeps it.
      {"across 12200 is the lower band", {{1, kNotice, "E", bw20, {Value(12100.0), Value(12400.0)}}}, "11.7-12.2"},
      {"lower edge below 11700", {{1, kNotice, "E", bw20, {Value(11705.0), Value(12100.0)}}}, ""},
      {"lower edge exactly 11700", {{1, kNotice, "E", bw20, {Value(11710.0), Value(11710.0)}}}, "11.7-12.2"},
      {"each edge with its own group's bandwidth",
       {{1, kNotice, "E", Value(int32_t{2000}), {Value(12202.0)}},
        {2, kNotice, "E", Value(int32_t{40000}), {Value(12481.0)}}},
       "12.2-12.7"},
      {"bandwidth 0 on both groups",
       {{1, kNotice, "E", bw0, {Value(12300.0)}}, {2, kNotice, "E", bw0, {Value(12400.0)}}},
       ""},
      {"bandwidth 0 on one group only",
       {{1, kNotice, "E", bw0, {Value(12300.0)}}, {2, kNotice, "E", bw20, {Value(12400.0)}}},
       "12.2-12.5"},
      {"reception groups and other notices do not count",
       {{1, kNotice, "E", bw20, {Value(12260.0), Value(12480.0)}},
        {2, kNotice, "R", bw20, {Value(11000.0)}},
        {3, 9, "E", bw20, {Value(12690.0)}}},
       "12.2-12.5"},
      {"no emission assignment", {{1, kNotice, "R", bw20, {Value(12300.0)}}}, ""},
      // Missing values give no band, and no failure.
      {"a Null bandwidth", {{1, kNotice, "E", Value::Null(), {Value(12300.0)}}}, ""},
      {"a Null frequency", {{1, kNotice, "E", bw20, {Value::Null()}}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.groups);
    ResetRun();
    // The connection is set after ResetRun, because a reset context holds none, as the failure
    // test below relies on.
    CurNtc().NtcDbCn = cn_;
    EXPECT_EQ(ChkGeoBandBdwdth(kNotice), c.band);
    // No row expects an error: a blank band is an ordinary answer here, also for Null values.
    EXPECT_EQ(CurNtc().CurErrNbr, c.error);
  }
}

// Without a connection the function does not raise. It returns a blank band and leaves number and
// source of the error in the context, where the caller has to look to tell this from a notice
// without a band.
TEST(EngineNumericGeoBandFailureTest, WithoutANoticeConnection) {
  ResetRun();
  EXPECT_EQ(ChkGeoBandBdwdth(4711), "");
  EXPECT_EQ(CurNtc().CurErrNbr, err::kObjectNotSet);
  EXPECT_FALSE(CurNtc().CurErrSrc.empty());
}

// Prefixed so that the filter EngineNumeric* selects it with the others.
INSTANTIATE_TEST_SUITE_P(EngineNumeric, EngineNumericGeoBandTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
