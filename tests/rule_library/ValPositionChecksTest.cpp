// The position validators' computed checks against hand-computed values:
// the longitude windows and exact plan positions of the 11.7-12.2 GHz plan,
// the orbital arcs of the 12.2-12.5 and 12.2-12.7 GHz plans, the EIRP test
// of the transmitting beams (gain + pep_max rounded half to even, above
// 56), and the one answer to "a group of these station classes in this
// band" against a brute-force interval check, inclusive and strict.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "SharedNoticeQueries.h"
#include "ValidatorDemoFixture.h"
#include "cValGeo.h"

namespace nimbrel {
namespace {

using validator_test::kGeoNotice;

TEST(PlanLongitudeTest, WindowsAndExactPositionsOfThe11_7To12_2Plan) {
  struct Case {
    float L;
    const char* rul_id;
    int16_t seq_no;
  };
  const Case cases[] = {
      {150, "4.1", 1},     {-37.3f, "4.1", 1}, {146, "", 0},        {50, "", 0},         {10.5f, "", 0},
      {10, "4.2", 1},      {-4, "4.2", 2},     {9, "4.2", 2},       {3, "4.2", 1},       {-32.4f, "4.2", 1},
      {-25, "", 0},        {-37.2f, "", 0},    {-36.8f, "", 0},     {-33.5f, "", 0},     {5.2f, "", 0},
      {-0.8f, "", 0},      {-25.5f, "eirp", 0}, {-36.9f, "eirp", 0}, {-36, "eirp", 0},  {4.5f, "eirp", 0},
      {-2, "eirp", 0},     {0, "eirp", 0},     {-6, "eirp", 0},     {-20, "eirp", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.L);
    const LongitudeVerdict v = PlanLongitudeWindows(c.L);
    EXPECT_EQ(v.rul_id, c.rul_id);
    EXPECT_EQ(v.seq_no, c.seq_no);
  }
}

TEST(PlanLongitudeTest, OrbitalArcsOfThe12_2GHzPlans) {
  struct Case {
    const char* band;
    float L;
    const char* rul_id;
  };
  const Case cases[] = {
      {"12.2-12.7", -100, ""},  {"12.2-12.7", -50, "5.2"}, {"12.2-12.7", -180, "5.2"}, {"12.2-12.7", -54, ""},
      {"12.2-12.5", -50, ""},   {"12.2-12.5", -40, "5.1"}, {"12.2-12.5", -180, "5.1"}, {"12.2-12.5", -175.2f, ""},
      {"11.7-12.2", -40, ""},   {"", 170, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.band) + " " + std::to_string(c.L));
    EXPECT_EQ(PlanArcOfBand(c.band, c.L), c.rul_id);
  }
}

TEST(GroupOverlapsTest, AnswersAsABruteForceIntervalCheck) {
  // Every edge on a half-MHz grid, so a quarter-MHz grid finds every shared
  // point: inclusive bounds ask for a point of the group's range in the
  // closed band, strict ones for a point inside the open band.
  const auto brute = [](double fmin, double fmax, double lo, double hi, BandBounds bounds) {
    for (double x = fmin; x <= fmax; x += 0.25) {
      if (bounds == BandBounds::kInclusive ? x >= lo && x <= hi : x > lo && x < hi) return true;
    }
    return false;
  };
  const double edges[] = {1100, 1164, 1164.5, 1200, 1215, 1215.5, 1300};
  for (double fmin : edges) {
    for (double fmax : edges) {
      if (fmax < fmin) continue;
      for (BandBounds bounds : {BandBounds::kInclusive, BandBounds::kStrict}) {
        SCOPED_TRACE(std::to_string(fmin) + "-" + std::to_string(fmax));
        const ClassGroup group{1, Value(fmin), Value(fmax)};
        EXPECT_EQ(GroupOverlaps(group, 1164, 1215, bounds), brute(fmin, fmax, 1164, 1215, bounds));
      }
    }
  }
  EXPECT_FALSE(GroupOverlaps(ClassGroup{1, Value::Null(), Value(1200)}, 1164, 1215, BandBounds::kInclusive));
  EXPECT_FALSE(GroupOverlaps(ClassGroup{1, Value(1200), Value::Null()}, 1164, 1215, BandBounds::kInclusive));
}

class ValPositionChecksTest : public validator_test::ValidatorDemoFixture {};

TEST_P(ValPositionChecksTest, GroupsOfStationClassesInABand) {
  struct Group {
    int32_t grp_id;
    const char* emi_rcp;
    std::vector<const char*> classes;
    std::optional<double> fmin, fmax;
  };
  const Group groups[] = {
      {126500101, "E", {"EC"}, 12700, 12750},      {126500102, "E", {"EC", "EO"}, 1215, 1300},
      {126500103, "R", {"EH"}, 35600, 35600},      {126500104, "E", {"EN"}, 1100, 1164},
      {126500105, "E", {"EB"}, 42500, 43000},      {126500106, "E", {"EC"}, std::nullopt, std::nullopt},
      {126500107, "E", {"EH", "EW"}, 36000, 36500}, {126500108, "R", {"EC"}, 3000, 3400},
  };
  notices_->Execute("DELETE FROM srv_cls WHERE grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = 126500001)");
  for (const Group& g : groups) {
    const Value fmin = g.fmin ? Value(*g.fmin) : Value::Null();
    const Value fmax = g.fmax ? Value(*g.fmax) : Value::Null();
    const Value beam(g.emi_rcp[0] == 'E' ? "HES13E-DL" : "HES13E-UL");
    if (notices_->Execute("UPDATE grp SET beam_name = ?, emi_rcp = ?, freq_min = ?, freq_max = ? WHERE grp_id = ?",
                          {beam, Value(g.emi_rcp), fmin, fmax, Value(g.grp_id)}) == 0) {
      notices_->Execute(
          "INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, freq_min, freq_max) VALUES (?, ?, ?, ?, ?, ?)",
          {Value(g.grp_id), Value(kGeoNotice), beam, Value(g.emi_rcp), fmin, fmax});
    }
    int16_t seq = 0;
    for (const char* cls : g.classes) {
      notices_->Execute("INSERT INTO srv_cls (grp_id, seq_no, stn_cls) VALUES (?, ?, ?)",
                        {Value(g.grp_id), Value(++seq), Value(cls)});
    }
  }
  Init(kGeoNotice);

  // Each band worked out against the groups above: "in" with edges that
  // touch (inclusive), "strict" where touching is no overlap.
  struct Ask {
    std::vector<std::string_view> classes;
    double lo, hi;
    bool emission_only;
    bool inclusive, strict;
  };
  const Ask asks[] = {
      // 101 ends at 12750: it touches the band's lower edge only.
      {{"EC"}, 12750, 13250, false, true, false},
      // 108 ends at 3400 (receiving, which this ask does not exclude).
      {{"EC"}, 3400, 4200, false, true, false},
      // 104 ends at 1164, 102 starts at 1215: both touch, neither enters.
      {{"EN", "EO", "EQ"}, 1164, 1215, false, true, false},
      // 105 starts at the band's upper edge.
      {{"EB", "EV"}, 42000, 42500, false, true, false},
      // Emitting groups only: 107 starts at 36000 (the receiving 103 at
      // 35600 does not count).
      {{"EH", "EW", "EM"}, 35500, 36000, true, true, false},
      // Every direction: 103's single frequency 35600 lies inside.
      {{"EH", "EW", "EM"}, 35500, 36000, false, true, true},
      // No EC group reaches 10700-11700; 106 has no frequencies.
      {{"EC"}, 10700, 11700, false, false, false},
      {{"EQ"}, 0, 99999, false, false, false},
  };
  for (const Ask& a : asks) {
    for (BandBounds bounds : {BandBounds::kInclusive, BandBounds::kStrict}) {
      SCOPED_TRACE(std::string(a.classes.front()) + " " + std::to_string(a.lo) + "-" + std::to_string(a.hi) +
                   (bounds == BandBounds::kStrict ? " strict" : " inclusive"));
      bool answer = false;
      if (a.classes.size() == 1) {
        answer = GroupOfClassesInBand(kGeoNotice, {a.classes[0]}, a.lo, a.hi, bounds, a.emission_only);
      } else if (a.classes.size() == 2) {
        answer = GroupOfClassesInBand(kGeoNotice, {a.classes[0], a.classes[1]}, a.lo, a.hi, bounds, a.emission_only);
      } else {
        answer = GroupOfClassesInBand(kGeoNotice, {a.classes[0], a.classes[1], a.classes[2]}, a.lo, a.hi, bounds,
                                      a.emission_only);
      }
      EXPECT_EQ(answer, bounds == BandBounds::kStrict ? a.strict : a.inclusive);
    }
  }
  // A group with two of the classes is listed once.
  EXPECT_EQ(GroupsOfStationClasses(kGeoNotice, {"EH", "EW"}).size(), 2u);
}

TEST_P(ValPositionChecksTest, EirpOfTheTransmittingBeams) {
  // HES13E-DL has gain 32.5; its groups' emissions give pep_max 13, 12, 10.
  struct Case {
    const char* what;
    std::vector<const char*> changes;
    bool valid;
  };
  const Case cases[] = {
      {"as delivered: at most 45.5", {}, true},
      {"56.5 rounds to 56 (half to even)", {"UPDATE emiss SET pep_max = 24 WHERE grp_id = 126500102"}, true},
      {"55.5 rounds to 56", {"UPDATE emiss SET pep_max = 23 WHERE grp_id = 126500102"}, true},
      {"57.5 rounds to 58", {"UPDATE emiss SET pep_max = 25 WHERE grp_id = 126500102"}, false},
      {"56.6 rounds to 57", {"UPDATE emiss SET pep_max = 24.1 WHERE grp_id = 126500102"}, false},
      {"a missing pep_max", {"UPDATE emiss SET pep_max = NULL WHERE grp_id = 126500102"}, false},
      {"a missing gain", {"UPDATE s_beam SET gain = NULL WHERE ntc_id = 126500001 AND emi_rcp = 'E'"}, false},
      {"the receiving beam does not count",
       {"UPDATE s_beam SET gain = 50 WHERE ntc_id = 126500001 AND emi_rcp = 'R'"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    for (const char* sql : c.changes) notices_->Execute(sql);
    Init(kGeoNotice);
    EXPECT_EQ(cValGeo().ValidEIRP(kGeoNotice), c.valid);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ValPositionChecksTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
