/*
 * Checks a set of Basic-style run-time functions that work on a variant Value: conversions, text,
 * formats, dates, comparison and arithmetic. Many tests walk a table of inputs and expected
 * results in one loop whose message names the failing row, so a new case is usually a new row. Two
 * tests use thousands of generated numbers instead and compare two ways of reaching the same
 * answer. Calls that should fail are wrapped in lambdas, and ErrorNumberOf turns what they raise
 * into a plain number to compare. The tests share no state and may run in any order.
 */
#include "BasicRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Error.h"

namespace nimbrel::basic {
namespace {

// The run-time error number a call raises, 0 when it returns.
int ErrorNumberOf(const std::function<void()>& call) {
  // Catches Error alone. An exception of another type leaves the helper and fails the test, so it
  // can't pass for an expected error number.
  try {
    call();
  } catch (const Error& e) {
    return e.Number();
  }
  return 0;
}

// The cast picks Value's 16-bit constructor, since the type of an operand decides the type of a
// result. It doesn't check the range, so keep arguments within -32768 to 32767.
Value Int16(int v) { return Value(static_cast<int16_t>(v)); }
Value Int32(int32_t v) { return Value(v); }

// ---- Value --------------------------------------------------------------

TEST(ValueTest, NumberAsDoubleAndIdentity) {
  // True counts as -1, the Basic convention, so CInt(True) and True + True (-2) follow from it. A
  // Single widens exactly, which keeps its binary error visible.
  EXPECT_EQ(Value(true).NumberAsDouble(), -1.0);
  EXPECT_EQ(Value(0.1f).NumberAsDouble(), static_cast<double>(0.1f));
  EXPECT_EQ(Value::Date(36526.5).NumberAsDouble(), 36526.5);

  // SameAs compares type and content, with no conversion, and holds Null to be the same as Null.
  // Compare and Equal don't, so tests of results use SameAs when the type matters.
  EXPECT_TRUE(Value::Null().SameAs(Value::Null()));
  EXPECT_FALSE(Value::Null().SameAs(Value()));
  EXPECT_FALSE(Int16(1).SameAs(Int32(1)));  // same number, different type
  EXPECT_FALSE(Value(36526.0).SameAs(Value::Date(36526)));
  EXPECT_TRUE(Value("ab").SameAs(Value(std::string("ab"))));

  // Debug puts the type before the content. The failure messages rely on this to tell an Integer 5
  // from a Long 5.
  EXPECT_EQ(Int16(5).Debug(), "Integer 5");
  EXPECT_EQ(Value("ab").Debug(), "String \"ab\"");
  EXPECT_EQ(Value::Null().Debug(), "Null");
}

// ---- conversions --------------------------------------------------------

TEST(BasicConversionTest, CIntAndCLngRoundHalfToEven) {
  // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. The range is judged after
  // rounding, so 32766.5 becomes 32766 and -32768.5 becomes -32768, both valid, while 32767.5
  // would become 32768 and is among the errors below.
  struct Case {
    double in;
    int32_t out;
  };
  const std::vector<Case> cases = {
      {2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4},  {0.5, 0},       {1.5, 2},
      {2.4999, 2}, {2.5001, 3}, {-0.5, 0}, {32766.5, 32766}, {-32768.5, -32768},
  };
  for (const auto& c : cases) {
    // One table serves both functions because each result fits an Integer; values beyond that need
    // CLng lines of their own.
    EXPECT_EQ(CInt(Value(c.in)), c.out) << c.in;
    EXPECT_EQ(CLng(Value(c.in)), c.out) << c.in;
  }
  // The same rule at the ends of a Long. A double holds these halves exactly, so the ties are real
  // ones.
  EXPECT_EQ(CLng(Value(2147483646.5)), 2147483646);
  EXPECT_EQ(CLng(Value(-2147483648.5)), INT32_MIN);
  EXPECT_EQ(CInt(Value("2.5")), 2);
  EXPECT_EQ(CInt(Value(" 7 ")), 7);
  // Four hex digits are read as a 16-bit pattern, so &HFFFF is -1 and not 65535, which would
  // overflow an Integer.
  EXPECT_EQ(CInt(Value("&HFFFF")), -1);
  EXPECT_EQ(CInt(Value(true)), -1);
  EXPECT_EQ(CInt(Value()), 0);
}

TEST(BasicConversionTest, ErrorsOfTheConversions) {
  struct Case {
    const char* name;
    std::function<void()> call;
    int error;
  };
  // The numbers are those of Basic's run-time errors: 6 overflow, 13 type mismatch, 94 invalid use
  // of Null. Text that reads as a number but is too large, such as "40000" for CInt or "1e400" for
  // CDbl, is an overflow; text that isn't wholly a number is a mismatch. A date serial past the
  // year 9999 is also an overflow.
  const std::vector<Case> cases = {
      {"CInt 32767.5", [] { CInt(Value(32767.5)); }, 6},
      {"CInt -32769", [] { CInt(Int32(-32769)); }, 6},
      {"CInt 40000 text", [] { CInt(Value("40000")); }, 6},
      {"CLng 2147483647.5", [] { CLng(Value(2147483647.5)); }, 6},
      {"CLng -2147483649", [] { CLng(Value(-2147483649.0)); }, 6},
      {"CSng 1e39", [] { CSng(Value(1e39)); }, 6},
      {"CDbl 1e400 text", [] { CDbl(Value("1e400")); }, 6},
      {"CInt Null", [] { CInt(Value::Null()); }, 94},
      {"CLng Null", [] { CLng(Value::Null()); }, 94},
      {"CDbl Null", [] { CDbl(Value::Null()); }, 94},
      {"CStr Null", [] { CStr(Value::Null()); }, 94},
      {"Val Null", [] { Val(Value::Null()); }, 94},
      {"CInt text", [] { CInt(Value("abc")); }, 13},
      {"CDbl empty text", [] { CDbl(Value("")); }, 13},
      {"CDbl trailing junk", [] { CDbl(Value("12x")); }, 13},
      {"CDbl inner blank", [] { CDbl(Value("1 2")); }, 13},
      {"CBool text", [] { CBool(Value("yes")); }, 13},
      {"CDate text", [] { CDate(Value("2000-02-30")); }, 13},
      {"CDate past 9999", [] { CDate(Value(3e6)); }, 6},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberOf(c.call), c.error) << c.name;
}

TEST(BasicConversionTest, SingleIsBinary32) {
  // Going through a Single must really lose precision: 0.1 comes back as 0.10000000149011612. If
  // CSng kept the double, later sums and comparisons would give other results.
  EXPECT_NE(static_cast<double>(CSng(Value(0.1))), 0.1);
  EXPECT_EQ(CDbl(Value(CSng(Value(0.1)))), 0.10000000149011612);
  EXPECT_EQ(CSng(Value(16777217.0)), 16777216.0f);  // 2^24 + 1 has no binary32 form
  EXPECT_EQ(CSng(Value("0.1")), 0.1f);
  EXPECT_EQ(CSng(Value(3.4e38)), 3.4e38f);
}

TEST(BasicConversionTest, CBool) {
  // The words True and False are accepted with blanks around them; other text is read as a number,
  // and nonzero is true. 0.5 is true, so the value can't be rounded to a whole number first, which
  // would make it 0.
  EXPECT_TRUE(CBool(Value("True")));
  EXPECT_FALSE(CBool(Value(" false ")));
  EXPECT_FALSE(CBool(Value("0")));
  EXPECT_TRUE(CBool(Value("-1")));
  EXPECT_TRUE(CBool(Value(0.5)));
  EXPECT_FALSE(CBool(Value()));
}

TEST(BasicConversionTest, CStrDigitCounts) {
  struct Case {
    Value in;
    const char* out;
  };
  // A Double is written with at most 15 significant digits and a Single with at most 7, so 0.1 +
  // 0.2 shows as 0.3 and 12345678 as a Single shows as 1.234568E+07. The rows around 1E+15 and
  // 1E-05 fix where the exponent form begins: 1e14 and 0.0001 are still written out. A date at
  // midnight is written without its time.
  const std::vector<Case> cases = {
      {Value(0.1 + 0.2), "0.3"},
      {Value(1 / 3.0), "0.333333333333333"},
      {Value(2 / 3.0), "0.666666666666667"},
      {Value(1e15), "1E+15"},
      {Value(123456789012345.0), "123456789012345"},
      {Value(1e14), "100000000000000"},
      {Value(999999999999999.9), "1E+15"},  // rounding to 15 digits carries into the exponent
      {Value(0.0001), "0.0001"},
      {Value(0.00001), "1E-05"},
      {Value(-0.000012345), "-1.2345E-05"},
      {Value(-0.5), "-0.5"},
      {Value(1.5e20), "1.5E+20"},
      {Value(1e100), "1E+100"},
      {Value(2.5), "2.5"},
      {Value(-0.0), "0"},
      {Value(0.1f), "0.1"},
      {Value(CSng(Value(1 / 3.0))), "0.3333333"},
      {Value(1234567.0f), "1234567"},
      {Value(12345678.0f), "1.234568E+07"},
      {Value(1e-5f), "1E-05"},
      {Int16(-32768), "-32768"},
      {Int32(2147483647), "2147483647"},
      {Value(true), "True"},
      {Value(false), "False"},
      {Value(), ""},
      {Value::Date(36526), "2000-01-01"},
      {Value::Date(36526.75), "2000-01-01 18:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(CStr(c.in), c.out) << c.in.Debug();
  // ToText turns Null into empty text where CStr raises error 94, so the two aren't
  // interchangeable.
  EXPECT_EQ(ToText(Value::Null()), "");
}

// A number's text takes a cheaper path when its shortest digits are few;
// whatever the path, x must write as the double its 15 correctly rounded
// digits (printf's) read back as; that double's shortest digits are those
// digits, so it takes the cheap path.
TEST(BasicConversionTest, CStrOfADoubleIsItsFifteenCorrectlyRoundedDigits) {
  // The fixed seed makes a failing run repeatable.
  std::mt19937_64 random(20261214);
  std::vector<double> xs = {0.1, 0.7, 1.005, 2.675, 1e-300, 4.9e-324, 1.7976931348623157e308, 123.456, 5e-5};
  for (int i = 0; i < 20000; ++i) {
    // Random bits copied into a double reach every sign and magnitude, where a uniform range would
    // hardly produce tiny values. Bit patterns for infinity and NaN are dropped because they have
    // no digits to round.
    const uint64_t bits = random();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    if (std::isfinite(any)) xs.push_back(any);
    // Decimal-looking values: few digits at every scale, and their neighbours.
    const double few = static_cast<double>(random() % 100000) * std::pow(10.0, static_cast<int>(random() % 40) - 20);
    xs.push_back(few);
    // The nearest doubles on either side differ from `few` far beyond the 15th digit. They have
    // long shortest forms, so they exercise the costlier path close to numbers that take the cheap
    // one.
    xs.push_back(std::nextafter(few, 0.0));
    xs.push_back(std::nextafter(few, 1e300));
  }
  for (double x : xs) {
    char printed[64];
    // One digit before the point and 14 after it make 15 significant digits.
    std::snprintf(printed, sizeof printed, "%.14e", x);
    const double rounded = std::strtod(printed, nullptr);
    // The largest double is such a case: 1.7976931348623157e308 becomes 1.79769313486232e+308,
    // which reads back as infinity.
    if (!std::isfinite(rounded)) continue;  // rounds past the largest double
    // ASSERT stops at the first mismatch; a broken path could otherwise report tens of thousands
    // of values.
    ASSERT_EQ(CStr(Value(x)), CStr(Value(rounded))) << printed;
  }
}

// WrittenDecimals counts what CStr writes after the point without writing
// it: the two must agree for every Single and Double, whole or not, at every
// scale, and in the exponent form (nullopt) and beyond finite numbers.
TEST(BasicConversionTest, WrittenDecimalsAreTheTextsDecimals) {
  std::mt19937_64 random(20261215);
  std::vector<Value> values = {Value(0.1 + 0.2), Value(1 / 3.0), Value(1e14), Value(999999999999999.9),
                               Value(0.0001), Value(0.00001), Value(-0.000012345), Value(-0.0), Value(2.5),
                               Value(1e15), Value(std::nan("")), Value(HUGE_VAL), Value(0.1f), Value(1234567.0f),
                               Value(12345678.0f), Value(1e-5f), Value(600.125), Value(-14250.5)};
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = random();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    // Infinities and NaNs are kept here, unlike in the test above, since WrittenDecimals has to
    // answer nullopt for them.
    values.emplace_back(any);
    const double few = static_cast<double>(random() % 100000) * std::pow(10.0, static_cast<int>(random() % 24) - 12);
    values.emplace_back(few);
    values.emplace_back(std::nextafter(few, 0.0));
    // The same number as a Single has its own 7-digit text, so its count of decimals can differ
    // from the Double's.
    values.emplace_back(static_cast<float>(few));
  }
  for (const Value& v : values) {
    const std::string text = CStr(v);
    std::optional<int> decimals;
    // A text of digits, sign and point alone is in the plain form. An E, or the letters of a value
    // that isn't finite, leaves `decimals` empty, which is the expected nullopt.
    if (text.find_first_not_of("-0123456789.") == std::string::npos) {
      const size_t point = text.find('.');
      // "0.333333333333333" has 17 characters and its point at index 1, so 17 - 1 - 1 gives 15
      // decimals.
      decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    }
    ASSERT_EQ(WrittenDecimals(v), decimals) << text;
  }
  // Types other than Single and Double give nullopt, even where their text is plain digits. A
  // caller can't take nullopt to mean the exponent form.
  EXPECT_EQ(WrittenDecimals(Int32(5)), std::nullopt);
  EXPECT_EQ(WrittenDecimals(Value("1.5")), std::nullopt);
}

TEST(BasicConversionTest, ValReadsTheLeadingNumber) {
  struct Case {
    const char* in;
    double out;
  };
  // Val skips blanks even between digits ("1 2 3" is 123) and stops at the first character that
  // can't continue the number, so "1.2.3" is 1.2 and text without a number is 0. An exponent mark
  // with no digits after it is ignored: "1e+" is 1. CDbl raises error 13 for such leftovers.
  const std::vector<Case> cases = {
      {"  12.5abc", 12.5}, {"1 2 3", 123}, {"abc", 0},      {"", 0},       {"1e3x", 1000},
      {"1e", 1},           {"1e+", 1},     {"1d2", 100},    {"&H10", 16},  {"&HFFFF", -1},
      {"&h1F", 31},        {"&O17", 15},   {"-.5", -0.5},   {" - 3", -3},  {"+7", 7},
      {"1.2.3", 1.2},      {".", 0},       {"\t42", 42},    {"2.5E-1", 0.25},
  };
  for (const auto& c : cases) EXPECT_EQ(Val(c.in), c.out) << '"' << c.in << '"';
  EXPECT_EQ(Val(Int16(7)), 7);
  // Leniency ends at the range: a number too large for a Double is an overflow, not 0 or infinity.
  EXPECT_EQ(ErrorNumberOf([] { Val("1e400"); }), 6);
}

TEST(BasicConversionTest, IsNumeric) {
  struct Case {
    Value in;
    bool numeric;
  };
  // The whole text must be a number, so "1e" and "1 2" fail here though Val reads them. "1e400" is
  // well formed but fails too, because CDbl would overflow on it. Empty and Boolean count as
  // numeric; Null and Date don't.
  const std::vector<Case> cases = {
      {Value("12"), true},    {Value(" 12 "), true},  {Value("-.5"), true},  {Value("1e3"), true},
      {Value("&H1F"), true},  {Value("5."), true},    {Value("1e"), false},  {Value("abc"), false},
      {Value(""), false},     {Value("1.2.3"), false}, {Value("1 2"), false}, {Value("1e400"), false},
      {Value::Null(), false}, {Value(), true},        {Value(true), true},   {Value::Date(1), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNumeric(c.in), c.numeric) << c.in.Debug();
    // The other types hold no text for NumericText to read.
    if (!c.in.IsString()) continue;
    // The one reading answers as IsNumeric, then CDbl, would.
    const std::optional<double> number = NumericText(c.in.RawString());
    EXPECT_EQ(number.has_value(), c.numeric) << c.in.Debug();
    // CDbl raises an error for text that isn't numeric, so it is called just when a number came
    // back; the exception would otherwise end the test.
    if (number) {
      EXPECT_EQ(*number, CDbl(c.in)) << c.in.Debug();
    }
  }
}

// ---- Null and text --------------------------------------------------------

TEST(BasicTextTest, NullPropagates) {
  EXPECT_TRUE(Trim(Value::Null()).IsNull());
  EXPECT_TRUE(UCase(Value::Null()).IsNull());
  EXPECT_TRUE(Add(Value::Null(), Int16(1)).IsNull());
  EXPECT_TRUE(Add(Value("a"), Value::Null()).IsNull());
  // Null wins before the other operand is converted: "x" is no number, yet the result is Null and
  // not error 13.
  EXPECT_TRUE(Mul(Value::Null(), Value("x")).IsNull());
  EXPECT_TRUE(Div(Int16(1), Value::Null()).IsNull());
  // Concat differs from Add: a single Null counts as empty text, and the result is Null when both
  // operands are.
  EXPECT_TRUE(Concat(Value::Null(), Value::Null()).IsNull());
  EXPECT_TRUE(Concat(Value::Null(), Value("a")).SameAs(Value("a")));
  // A Value that isn't text is turned into text first, so Empty gives a String "" and 2.5 gives
  // "2.5".
  EXPECT_TRUE(Trim(Value()).SameAs(Value("")));
  EXPECT_TRUE(Trim(Value(2.5)).SameAs(Value("2.5")));
}

TEST(BasicTextTest, TrimAndFriends) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("\ta\n"), "\ta\n");  // spaces only
  EXPECT_EQ(LTrim("  a "), "a ");
  EXPECT_EQ(RTrim("  a "), "  a");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(UCase("abZ9"), "ABZ9");
  EXPECT_EQ(Left("abc", 5), "abc");
  EXPECT_EQ(Right("abc", 2), "bc");
  // Positions count from 1. A start beyond the end gives empty text, while a start of 0 or a
  // negative length raises error 5.
  EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Mid("abcdef", 4), "def");
  EXPECT_EQ(Mid("abc", 5), "");
  // The search starts at the fourth character, but the position returned counts from the start of
  // the whole text.
  EXPECT_EQ(InStr("abcabc", "c", 4), 6);
  EXPECT_EQ(InStr("abc", "B"), 0);
  // The last argument makes the search ignore case; by default it doesn't.
  EXPECT_EQ(InStr("abc", "B", 1, true), 2);
  EXPECT_EQ(InStr("", "a"), 0);
  EXPECT_EQ(Replace("a.b.c", ".", ", "), "a, b, c");
  EXPECT_EQ(ErrorNumberOf([] { Mid("abc", 0); }), 5);
  EXPECT_EQ(ErrorNumberOf([] { Left("abc", -1); }), 5);
}

TEST(BasicTextTest, LikePatterns) {
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
  };
  // In a pattern, ? stands for one character, # for one digit, * for a run that may be empty, and
  // [ ] for one character of a set, or outside it after !. In "*abd" against "abcabd" the star
  // must first try "ab" at the start, fail on the c and then take in more text. A hyphen at the
  // end of a set is itself, and an empty [] matches nothing at all, so "a[]b" fits "ab".
  const std::vector<Case> cases = {
      {"abc", "a?c", true},        {"ac", "a?c", false},        {"abc", "a*", true},
      {"abc", "*c", true},         {"abc", "*b", false},        {"", "*", true},
      {"", "?", false},            {"aXXbYYb", "a*b", true},    {"abcabd", "*abd", true},
      {"a1c", "a#c", true},        {"abc", "a#c", false},       {"12-34", "##-##", true},
      {"b", "[a-c]", true},        {"d", "[a-c]", false},       {"d", "[!a-c]", true},
      {"b", "[!a-c]", false},      {"a*b", "a[*]b", true},      {"axb", "a[*]b", false},
      {"-", "[a-]", true},         {"ABC", "abc", false},       {"ab", "a[]b", true},
      {"1.5", "*[!0-9.+-]*", false}, {"1a5", "*[!0-9.+-]*", true}, {"-", "[.+-]", true},
      {"1-", "?*[+-]*", true},     {"1.2.3", "*.*.*", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Like(c.text, c.pattern), c.match) << c.text << " Like " << c.pattern;
  EXPECT_TRUE(Like("ABC", "a[a-c]c", true));
  // A set that is never closed and a range that runs backwards raise error 93, an invalid pattern,
  // and don't just fail to match.
  EXPECT_EQ(ErrorNumberOf([] { Like("a", "[abc"); }), 93);
  EXPECT_EQ(ErrorNumberOf([] { Like("a", "[z-a]"); }), 93);
}

// ---- Format ---------------------------------------------------------------

TEST(BasicFormatTest, NumericMasks) {
  struct Case {
    Value in;
    const char* mask;
    const char* out;
  };
  // A # writes a digit when there is one to show, a 0 always writes one, and the point is written
  // whenever the mask has it. So 5 becomes "5." and zero becomes a lone "." under the first mask,
  // but nothing under a mask without a point. Rounding comes before the digits are laid out:
  // 9.999996 to five decimals is 10.00000, hence "10.". The section after a semicolon formats
  // negative numbers and replaces their sign. Numeric text is formatted as a number; other text
  // passes through.
  const std::vector<Case> cases = {
      {Value(12.3456789), "#####.#####", "12.34568"},
      {Int16(5), "#####.#####", "5."},
      {Value(0.0), "#####.#####", "."},
      {Value(9.999996), "#####.#####", "10."},
      {Value(0.1f), "#####.#####", ".1"},  // the Single's own 7 digits, not 0.10000000149
      {Value(0.5), "#####.##", ".5"},
      {Value(2.675), "#####.##", "2.68"},  // decimal half rounds up though the binary value is below it
      {Value(0.125), "0.00", "0.13"},      // half away from zero, not to even
      {Value(12.5), "#########", "13"},
      {Value(0.0), "#########", ""},
      {Value(123456789.0), "#########", "123456789"},
      {Value(1234.5), "#,##0.00", "1,234.50"},
      {Value(-1.5), "0.0", "-1.5"},
      {Value(-1.5), "0.0;(0.0)", "(1.5)"},
      {Value(0.07), "0%", "7%"},
      {Int16(7), "000", "007"},
      {Value("12.5"), "0.00", "12.50"},
      {Value("abc"), "0.00", "abc"},
      {Value::Null(), "0.00", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.in, c.mask), c.out) << c.in.Debug() << " with " << c.mask;
}

TEST(BasicFormatTest, DateMasks) {
  const Value noon = Value::Date(36526.5);
  EXPECT_EQ(Format(noon, "yyyy-mm-dd hh:nn:ss"), "2000-01-01 12:00:00");
  EXPECT_EQ(Format(noon, "dd/mm/yyyy"), "01/01/2000");
  EXPECT_EQ(Format(noon, "hh:mm"), "12:00");  // "m" after an hour is the minute
  // 36557 is 31 days after 2000-01-01, so 1 February. A single d has no leading zero.
  EXPECT_EQ(Format(Value::Date(36557.25), "d mmm yy"), "1 Feb 00");
  // Text that reads as a date is formatted as that date when the mask is a date mask.
  EXPECT_EQ(Format(Value("2000-01-01"), "dd/mm/yyyy"), "01/01/2000");
}

// ---- dates ----------------------------------------------------------------

TEST(BasicDateTest, ZeroDateAndSerials) {
  // A serial counts days from 1899-12-30, and its fraction is the part of the day gone by. Year,
  // Month and the other functions below depend on this base.
  EXPECT_EQ(DateSerial(1899, 12, 30), 0);
  EXPECT_EQ(DateSerial(2000, 1, 1), 36526);
  EXPECT_EQ(DateSerial(1900, 1, 1), 2);
  EXPECT_EQ(DateSerial(2000, 13, 1), DateSerial(2001, 1, 1));   // months overflow into years
  EXPECT_EQ(DateSerial(2000, 3, 0), DateSerial(2000, 2, 29));   // day 0 is the last of the month before
  EXPECT_EQ(DateSerial(2000, 0, 1), DateSerial(1999, 12, 1));
  EXPECT_EQ(DateSerial(99, 1, 1), DateSerial(1999, 1, 1));      // two-digit year window
  EXPECT_EQ(DateSerial(29, 1, 1), DateSerial(2029, 1, 1));
  EXPECT_EQ(TimeSerial(18, 0, 0), 0.75);
  EXPECT_EQ(Weekday(0), 7);      // 1899-12-30 was a Saturday
  EXPECT_EQ(Weekday(36527), 1);  // 2000-01-02, a Sunday
  EXPECT_EQ(ErrorNumberOf([] { DateSerial(10000, 1, 1); }), 5);
}

TEST(BasicDateTest, YearMonthDayRoundTrip) {
  struct Case {
    int y, m, d;
  };
  const std::vector<Case> cases = {
      {1899, 12, 30}, {1899, 12, 29}, {1800, 1, 1}, {100, 1, 1},  {1900, 2, 28},
      {1900, 3, 1},   {2000, 2, 29},  {2024, 12, 31}, {9999, 12, 31},
  };
  for (const auto& c : cases) {
    // Before day zero the fraction still counts forward from midnight but is written away from
    // zero: 1899-12-29 is -1, and 06:00 on it is -1.25. Adding 0.25 to a negative serial would
    // instead give 18:00 on the day after.
    double serial = DateSerial(c.y, c.m, c.d) + (DateSerial(c.y, c.m, c.d) < 0 ? -0.25 : 0.25);
    EXPECT_EQ(Year(serial), c.y) << serial;
    EXPECT_EQ(Month(serial), c.m) << serial;
    EXPECT_EQ(Day(serial), c.d) << serial;
    EXPECT_EQ(Hour(serial), 6) << serial;
  }
}

TEST(BasicDateTest, DateAddClampsTheDayToTheTargetMonth) {
  struct Case {
    const char* interval;
    int32_t number;
    const char* from;
    const char* to;
  };
  // The day is cut to the length of the target month, as in 2000-01-31 plus a month. Rows of -13
  // and 84 months carry across years, and those at 1899-12-30 cross day zero, where serials change
  // sign. The interval's case doesn't matter, a quarter is three months, and the time of day is
  // kept.
  const Case cases[] = {
      {"m", 1, "2000-01-31", "2000-02-29"},
      {"m", 84, "2000-02-29", "2007-02-28"},
      {"m", -24, "2004-02-29", "2002-02-28"},
      {"m", 1, "1900-01-31", "1900-02-28"},  // 1900 is no leap year
      {"m", 0, "2010-05-17", "2010-05-17"},
      {"m", 3, "2010-11-30", "2011-02-28"},
      {"m", -1, "2010-03-31", "2010-02-28"},
      {"m", -13, "2010-01-15", "2008-12-15"},
      {"m", 12, "1899-12-30", "1900-12-30"},
      {"m", -1, "1899-12-30", "1899-11-30"},
      {"M", 2, "2012-12-31", "2013-02-28"},
      {"m", 1, "2020-04-30 18:30:00", "2020-05-30 18:30:00"},
      {"q", 1, "2021-11-30", "2022-02-28"},
      {"yyyy", 1, "2024-02-29", "2025-02-28"},
      {"yyyy", -100, "2024-02-29", "1924-02-29"},
      {"d", 1, "2000-02-28", "2000-02-29"},
      {"d", -1, "1900-01-01", "1899-12-31"},
      {"m", 1, "9999-11-30", "9999-12-30"},
      {"m", -1, "0100-02-28", "0100-01-28"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.interval) + " " + std::to_string(c.number) + " " + c.from);
    // A plain date has 10 characters; a longer text carries a time, which is then compared as
    // well.
    const bool with_time = std::string_view(c.from).size() > 10;
    // The parsed date is dereferenced unchecked, so each `from` in the table has to be a valid ISO
    // date.
    EXPECT_EQ(IsoDate(DateAdd(c.interval, c.number, *ParseIsoDate(c.from)), with_time), c.to);
  }
}

TEST(BasicDateTest, DateAddOutsideTheDateRangeIsError5) {
  EXPECT_EQ(ErrorNumberOf([] { DateAdd("m", 1, *ParseIsoDate("9999-12-01")); }), 5);
  // A month earlier is December of the year 99. DateSerial would take 99 for 1999, so this row
  // makes sure the two-digit window doesn't turn an error into a date.
  EXPECT_EQ(ErrorNumberOf([] { DateAdd("m", -1, *ParseIsoDate("0100-01-31")); }), 5);
  EXPECT_EQ(ErrorNumberOf([] { DateAdd("d", 1, *ParseIsoDate("9999-12-31")); }), 5);
  // The extreme counts must end in error 5 and not wrap round to a date that looks valid.
  EXPECT_EQ(ErrorNumberOf([] { DateAdd("yyyy", INT32_MAX, 0); }), 5);
  EXPECT_EQ(ErrorNumberOf([] { DateAdd("m", INT32_MIN, 0); }), 5);
  EXPECT_EQ(ErrorNumberOf([] { DateAdd("m", 1, 3e6); }), 5);  // the date given is out of range
  EXPECT_EQ(ErrorNumberOf([] { DateAdd("x", 1, 0); }), 5);
}

TEST(BasicDateTest, NegativeSerialsKeepTheTimeOnTheAbsoluteValue) {
  // The whole part gives the day and the size of the fraction gives the time, so -1.25 is day -1
  // at 06:00. By this rule -0.5 and 0.5 are the same moment.
  EXPECT_EQ(IsoDate(-1.25, true), "1899-12-29 06:00:00");
  EXPECT_EQ(IsoDate(-0.5, true), "1899-12-30 12:00:00");
  EXPECT_EQ(TimeSerial(-1, 0, 0), -1 - 23 / 24.0);  // 1899-12-29 23:00
  EXPECT_EQ(IsoDate(TimeSerial(-1, 0, 0), true), "1899-12-29 23:00:00");
  // 86399.6 seconds round to 86400, a full day, so the rounding has to carry into the date as
  // well.
  EXPECT_EQ(IsoDate(36526 + 86399.6 / 86400, true), "2000-01-02 00:00:00");
}

TEST(BasicDateTest, ParsingDates) {
  struct Case {
    const char* text;
    std::optional<double> serial;
  };
  // ParseIsoDate wants year, month and day in that order, with leading zeros optional and T or a
  // blank before a time. It reports failure by nullopt and raises no error, so callers can try
  // another form.
  const std::vector<Case> cases = {
      {"2000-01-01", 36526},           {"2000-1-2", 36527},
      {"2000-01-01 12:00", 36526.5},   {"2000-01-01T06:00:00", 36526.25},
      {"2000-01-01 18:00:00.000", 36526.75},
      {"2000-02-30", std::nullopt},    {"2000-01-01 24:00", std::nullopt},
      {"2000-01-01x", std::nullopt},   {"01/01/2000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseIsoDate(c.text), c.serial) << c.text;
  // CDate accepts more than ParseIsoDate: the day-first form, blanks around the text, and a time
  // alone, which falls on day zero and so gives 0.5.
  EXPECT_EQ(CDate(Value("31/12/1999")), 36525);
  EXPECT_EQ(CDate(Value(" 2000-01-01 ")), 36526);
  EXPECT_EQ(CDate(Value("12:00")), 0.5);
  EXPECT_EQ(CDate(Int32(36526)), 36526);
  EXPECT_TRUE(IsDate(Value("2000-02-29")));
  EXPECT_FALSE(IsDate(Value("2001-02-29")));
}

// ---- comparison and arithmetic ---------------------------------------------

TEST(BasicCompareTest, VariantComparison) {
  struct Case {
    Value a, b;
    std::optional<int> result;
  };
  // The result is -1, 0 or 1, or nullopt when either side is Null. The types decide how the two
  // are compared: a number against numeric text compares as numbers, a date against text reads the
  // text as a date, and Empty equals both 0 and "".
  const std::vector<Case> cases = {
      {Int16(1), Value(2.0), -1},
      {Int16(2), Value(2.0), 0},
      {Value(0.1f), Value(0.1), 1},  // the Single widens exactly: 0.10000000149 > 0.1
      {Value(true), Int16(-1), 0},
      {Value("a"), Value("b"), -1},
      {Value("a"), Value("A"), 1},   // binary compare
      {Int16(5), Value("5"), 0},     // numeric text compares as a number
      {Int16(5), Value("abc"), -1},  // numbers sort before other text
      {Value("abc"), Int16(5), 1},
      {Value(), Int16(0), 0},
      {Value(), Value(""), 0},
      {Value::Date(36526), Value("2000-01-01"), 0},
      {Value::Null(), Int16(1), std::nullopt},
      {Value("a"), Value::Null(), std::nullopt},
      {Value::Null(), Value::Null(), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Compare(c.a, c.b), c.result) << c.a.Debug() << " vs " << c.b.Debug();
  EXPECT_EQ(Compare(Value("a"), Value("A"), true), 0);
  // Equal has to answer true or false, so the missing result of a Null comparison becomes false.
  EXPECT_FALSE(Equal(Value::Null(), Value::Null()));
}

TEST(BasicArithmeticTest, TypePromotion) {
  using BinaryOp = Value (*)(const Value&, const Value&);
  struct Case {
    const char* name;
    BinaryOp op;
    Value a, b, expected;
  };
  // The result takes the wider operand type and moves up when the value doesn't fit: 200 * 200 is
  // 40000, too large for an Integer, so it is a Long, and a Long that overflows becomes a Double.
  // Single with Long gives Double, as a Single can't hold every Long exactly. Two texts are joined
  // by Add, but one numeric text and a number are summed.
  const std::vector<Case> cases = {
      {"Integer + Integer", Add, Int16(1), Int16(2), Int16(3)},
      {"Integer overflows to Long", Add, Int16(32767), Int16(1), Int32(32768)},
      {"Integer - overflows to Long", Sub, Int16(-32768), Int16(1), Int32(-32769)},
      {"Integer * overflows to Long", Mul, Int16(200), Int16(200), Int32(40000)},
      {"Long overflows to Double", Add, Int32(2147483647), Int32(1), Value(2147483648.0)},
      {"Long * overflows to Double", Mul, Int32(65536), Int32(65536), Value(4294967296.0)},
      {"Integer + Long", Add, Int16(1), Int32(1), Int32(2)},
      {"Single + Integer", Add, Value(1.5f), Int16(1), Value(2.5f)},
      {"Single + Long is Double", Add, Value(1.5f), Int32(1), Value(2.5)},
      {"Single + Double", Add, Value(0.5f), Value(0.25), Value(0.75)},
      {"Single overflows to Double", Mul, Value(3e38f), Int16(10), Value(static_cast<double>(3e38f) * 10)},
      {"Boolean + Boolean is Integer", Add, Value(true), Value(true), Int16(-2)},
      {"Empty + Empty", Add, Value(), Value(), Int16(0)},
      {"text + text concatenates", Add, Value("a"), Value("b"), Value("ab")},
      {"Empty + text", Add, Value(), Value("b"), Value("b")},
      {"numeric text + Integer is Double", Add, Value("1"), Int16(2), Value(3.0)},
      {"Date + Integer", Add, Value::Date(36526), Int16(1), Value::Date(36527)},
      {"Date - Date is Double", Sub, Value::Date(36526), Value::Date(36525), Value(1.0)},
      {"Integer / Integer is Double", Div, Int16(1), Int16(2), Value(0.5)},
      {"Single / Integer is Single", Div, Value(1.0f), Int16(2), Value(0.5f)},
      {"Single / Long is Double", Div, Value(1.0f), Int32(2), Value(0.5)},
      {"Concat of numbers", Concat, Int16(1), Value(2.5), Value("12.5")},
  };
  for (const auto& c : cases) {
    Value r = c.op(c.a, c.b);
    // SameAs makes the type part of the check; a right number of the wrong type fails.
    EXPECT_TRUE(r.SameAs(c.expected)) << c.name << ": " << r.Debug() << ", expected " << c.expected.Debug();
  }
}

TEST(BasicArithmeticTest, Errors) {
  // A nonzero number divided by zero is error 11, with Empty counting as zero, but zero by zero is
  // error 6.
  EXPECT_EQ(ErrorNumberOf([] { Div(Int16(1), Int16(0)); }), 11);
  EXPECT_EQ(ErrorNumberOf([] { Div(Value(1.5), Value()); }), 11);
  EXPECT_EQ(ErrorNumberOf([] { Div(Int16(0), Int16(0)); }), 6);
  EXPECT_EQ(ErrorNumberOf([] { Add(Value("abc"), Int16(1)); }), 13);
  // A Double has no wider type to move up to, so here the overflow is raised.
  EXPECT_EQ(ErrorNumberOf([] { Mul(Value(1e308), Int16(10)); }), 6);
}

TEST(BasicArithmeticTest, RoundIntFix) {
  struct Case {
    double x;
    int decimals;
    double out;
  };
  // Round takes ties to the even digit: 0.125 to two decimals is 0.12 and 0.375 is 0.38. Format
  // writes the same 0.125 as 0.13, so one can't stand in for the other.
  const std::vector<Case> cases = {
      {2.5, 0, 2}, {3.5, 0, 4}, {-2.5, 0, -2}, {0.125, 2, 0.12}, {0.375, 2, 0.38}, {1.23456, 3, 1.235},
  };
  for (const auto& c : cases) EXPECT_EQ(Round(c.x, c.decimals), c.out) << c.x << " to " << c.decimals;
  // Every number of decimals scales by the power of ten that pow gives,
  // on both sides of the exact powers (1e22) and where scaling overflows.
  for (int decimals = 0; decimals <= 30; ++decimals) {
    const double scale = std::pow(10.0, decimals);
    for (double x : {0.1234567890123, -98765.4321, 1e-9, 123456789.987654321, 1e300}) {
      const double scaled = x * scale;
      // 1e300 scaled by 1e9 exceeds a Double, and from there on Round must return x itself, not
      // infinity. The comparison is exact, so a Round that scales in another way, such as by
      // dividing by 0.001, could fail in the last bit.
      const double expected = std::isfinite(scaled) ? std::nearbyint(scaled) / scale : x;
      EXPECT_EQ(Round(x, decimals), expected) << x << " to " << decimals;
    }
  }
  // Int goes down to the next whole number and Fix cuts towards zero; they part for negative
  // fractions, as here.
  EXPECT_EQ(Int(-1.5), -2);
  EXPECT_EQ(Fix(-1.5), -1);
}

}  // namespace
}  // namespace nimbrel::basic
