// The designation of emission: its nine positions character by character,
// the necessary bandwidth it writes (with halves going to the even number),
// and the power-density relations the emission checks draw from it,
// against hand-computed values.
#include "EmissionDesignation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineState.h"
#include "NoticeContext.h"
#include "NumericRoutines.h"
#include "cValEmiss.h"

namespace nimbrel {
namespace {

using Findings = std::vector<DesignationFinding>;

TEST(EmissionDesignationTest, NecessaryBandwidthOfADesignation) {
  ResetNoticeContext();
  struct Case {
    const char* designation;
    std::optional<int32_t> khz;
  };
  const Case cases[] = {
      {"36M0G7W--", 36000}, {"2K70J3E--", 3},  {"2K50", 2},        {"3K50", 4},       {"400HA3E--", 0},
      {"1M25G7W--", 1250},  {"1M23", 1230},    {"H100", 0},        {"999H", 0},       {"1H50", 0},
      {"27M0F8W--", 27000}, {"250MG7W--", 250000}, {"1G20", 1200000}, {"500K", 500},  {"16K0F3E--", 16},
      {"100000000", std::nullopt}, {"36MOG7W--", std::nullopt}, {"", std::nullopt}, {"M", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.designation);
    EXPECT_EQ(NecessaryBandwidthKhz(c.designation), c.khz);
  }
}

TEST(EmissionDesignationTest, TheRegionalDecimalSignStandsForTheUnitLetter) {
  ResetNoticeContext();
  CurNtc().RegDecimal = ',';
  const auto split = SplitDesignationBandwidth("2K70J3E--");
  ASSERT_TRUE(split);
  EXPECT_EQ(split->unit, 'K');
  EXPECT_EQ(split->number_text, "2,70");
  EXPECT_EQ(NecessaryBandwidthKhz("2K70J3E--"), 3);
  EXPECT_EQ(NecessaryBandwidthKhz("1M25G7W--"), 1250);
  ResetNoticeContext();
}

TEST(EmissionDesignationTest, FreqUnitFactorUsesTheSameDecoder) {
  ResetNoticeContext();
  for (const char* d : {"36M0G7W--", "2K70J3E--", "2K50", "1M25", "27M0G7W", "1G20"}) {
    SCOPED_TRACE(d);
    EXPECT_EQ(FreqUnitFactor(Value(d)), *NecessaryBandwidthKhz(d));
  }
  EXPECT_EQ(FreqUnitFactor(Value("2k50")), 2);
  EXPECT_EQ(FreqUnitFactor(Value("400H")), 0);
  EXPECT_THROW(FreqUnitFactor(Value("3XM0")), Error);
}

// Whether a character list in brackets, as the rules for designations
// write them, holds c: a list member is one character, two joined by a
// hyphen a range, and a hyphen at the end of the list itself.
bool InList(const std::string& list, char c) {
  const std::string body = list.substr(1, list.size() - 2);
  for (size_t i = 0; i < body.size(); ++i) {
    if (i + 2 < body.size() && body[i + 1] == '-') {
      if (c >= body[i] && c <= body[i + 2]) return true;
      i += 2;
    } else if (body[i] == c) {
      return true;
    }
  }
  return false;
}

TEST(EmissionDesignationTest, EachPositionAllowsItsOwnCharacters) {
  // Position by position: every printable character against the position's
  // list as the rules for designations give it, with the finding of a
  // character outside it.
  const std::pair<const char*, DesignationFinding> positions[9] = {
      {"[1-9,H]", {"3.1", 1}},
      {"[0-9,H,K,M,G]", {"3.2", 1}},
      {"[0-9,H,K,M,G]", {"3.2", 2}},
      {"[0-9,H,K,M,G]", {"3.2", 3}},
      {"[A-D,F-H,J-N,P,Q,R,V,W,X]", {"4.1", 1}},
      {"[0-3,7-9,X]", {"4.2", 1}},
      {"[A-F,N,W,X]", {"4.3", 1}},
      {"[A-N,W,X,-]", {"4.4", 1}},
      {"[N,C,F,T,W,X,-]", {"4.5", 1}},
  };
  const std::string valid = "36M0G7W--";
  for (size_t p = 0; p < 9; ++p) {
    const auto& [list, finding] = positions[p];
    for (char c = 33; c < 127; ++c) {
      std::string d = valid;
      d[p] = c;
      // Only position p can fail: the others keep the valid characters.
      SCOPED_TRACE(d);
      EXPECT_EQ(DesignationPositionFindings(d), InList(list, c) ? Findings{} : Findings{finding});
    }
  }
}

TEST(EmissionDesignationTest, PositionCases) {
  struct Case {
    const char* designation;
    bool no_f_at_5;
    Findings findings;
  };
  const Case cases[] = {
      {"36M0G7W--", false, {}},
      {"2K70J3E--", false, {}},
      {"06M0G7W--", false, {{"3.1", 1}}},
      {"36M0 7W--", false, {{"4.1", 1}}},
      {"36M0G7", false, {{"4.3", 1}, {"4.4", 1}, {"4.5", 1}}},
      {"100000000", false, {{"4.1", 1}, {"4.3", 1}, {"4.4", 1}, {"4.5", 1}}},
      {"36m0g7w--", false, {{"3.2", 2}, {"4.1", 1}, {"4.3", 1}}},
      {",,,,,,,,,", false, {}},
      {"27M0F8W--", false, {}},
      {"27M0F8W--", true, {{"4.1", 1}}},
      {"", false,
       {{"3.1", 1}, {"3.2", 1}, {"3.2", 2}, {"3.2", 3}, {"4.1", 1}, {"4.2", 1}, {"4.3", 1}, {"4.4", 1}, {"4.5", 1}}},
      // Positions are characters: an en dash (three bytes) is one position.
      {"36M0G7W\u2013-", false, {{"4.4", 1}}},
      {"3\u20acM0G7W--", false, {{"3.2", 1}}},
      // A byte that starts no character is a position of its own.
      {"36M0G7W\xff-", false, {{"4.4", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.designation);
    EXPECT_EQ(DesignationPositionFindings(c.designation, c.no_f_at_5), c.findings);
  }
}

TEST(EmissionDesignationTest, ATextHasAsManyPositionsAsCharacters) {
  const std::pair<const char*, size_t> cases[] = {
      {"36M0G7W--", 9}, {"36M0G7W\u2013-", 9}, {"3\u20acM0G7W", 7}, {"\xe2\x82", 2}, {"", 0},
  };
  for (const auto& [text, count] : cases) EXPECT_EQ(CharacterCount(text), count) << text;
  // The bandwidth part is the first four characters.
  EXPECT_FALSE(NecessaryBandwidthKhz("3\u20acM0G7W"));
}

TEST(EmissionDesignationTest, DensityOfThePeakPower) {
  struct Case {
    float pep;
    double b_khz;
    double assgn_max;
    float density;
    bool fixed;
  };
  const Case cases[] = {
      {10, 4, 12000, -26.0f, true},                 // P - 36 up to 4 kHz below 15 GHz
      {10, 5, 12000, -26.9897f, false},             // 10 - (10 log10 5 + 30)
      {10, 1000, 20000, -50.0f, true},              // P - 60 up to 1 MHz from 15 GHz
      {10, 1001, 20000, -50.0043f, false},          // 10 - (30.0043 + 30)
      {13, 36000, 11175, -62.5630f, false},         // 13 - (45.5630 + 30)
      {20, 36000, 14225, -55.5630f, false},
      {10, 4, 15000, -50.0f, true},                 // from 15 GHz even 4 kHz takes P - 60
      {10, 4, 14999.9, -26.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.b_khz);
    const DensityOfPeak d = DensityOfPeakPower(c.pep, c.b_khz, c.assgn_max);
    EXPECT_EQ(d.fixed, c.fixed);
    EXPECT_NEAR(d.density, c.density, 1e-3);
  }
}

TEST(EmissionDesignationTest, PlanDensityInTheNecessaryBandwidth) {
  ResetNoticeContext();
  // PEP - 10 log10(B in Hz): 27 MHz is 74.3136 dB(Hz).
  EXPECT_NEAR(PlanDensityInBandwidth(Value(10.0), Value("27M0G7W--")), -64.3136, 1e-4);
  EXPECT_NEAR(PlanDensityInBandwidth(Value(18.0), Value("36M0G7W--")), 18 - 75.5630, 1e-4);
  // A bandwidth in hertz decodes to no factor: no logarithm.
  EXPECT_THROW(PlanDensityInBandwidth(Value(10.0), Value("400HA3E--")), Error);
}

}  // namespace
}  // namespace nimbrel
