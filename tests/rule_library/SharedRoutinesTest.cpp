// The routines that several validators share, on the demo notices: group
// keys, the count of type-P stations, the notice id read back, the station
// counts of a beam with both mappings, and the beamwidths of a gain.
#include <gtest/gtest.h>

#include "NumericRoutines.h"
#include "SharedNoticeQueries.h"
#include "ValidatorDemoFixture.h"

namespace nimbrel {
namespace {

using validator_test::kGeoNotice;

constexpr int32_t kDownGroup = 126500101;  // HES13E-DL, one associated earth station
constexpr int32_t kUpGroup = 126500103;    // HES13E-UL, one earth and one space station

// Runs against the demo databases, once for each backend the instantiation names. Tests change the
// data through notices_ directly, so a dropped table or deleted row is met by the next call in the
// same test.
class SharedRoutinesTest : public validator_test::ValidatorDemoFixture {
 protected:
  void SetUp() override {
    ValidatorDemoFixture::SetUp();
    // A skip in the base SetUp returns from that function alone, so without this check Init would
    // still run for a backend that is not available.
    if (IsSkipped()) return;
    Init(kGeoNotice);
  }
  // Numbering starts at 2 because seq_no 1 is the group's own station. A count of 20 gives seq_no
  // 2 to 21.
  void AddPStations(int32_t grp_id, int count) {
    for (int seq = 2; seq < 2 + count; ++seq) {
      notices_->Execute("INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type) VALUES (?, ?, ?, 'P')",
                        {Value(grp_id), Value(seq), Value("P-" + std::to_string(seq))});
    }
  }
};

TEST_P(SharedRoutinesTest, GetMainGrpDataReadsTheKeysOfAGroup) {
  int32_t ntc_id = 0;
  // The starting texts differ from what the group holds, so a match below proves that the call
  // wrote them.
  std::string beam = "unset", emi_rcp = "unset", flag = " ", src, dscr;
  int32_t nbr = 0;
  GetMainGrpData(kUpGroup, ntc_id, beam, emi_rcp, nbr, src, dscr, flag);
  EXPECT_EQ(ntc_id, kGeoNotice);
  EXPECT_EQ(beam, "HES13E-UL");
  EXPECT_EQ(emi_rcp, "R");
  EXPECT_EQ(flag, " ");

  // No such group: the keys stay as they were.
  GetMainGrpData(999, ntc_id, beam, emi_rcp, nbr, src, dscr, flag);
  EXPECT_EQ(beam, "HES13E-UL");
  EXPECT_EQ(flag, " ");

  // With the table gone the read itself fails. That is told apart from a missing group: nothing is
  // thrown, but flag becomes "E" and nbr takes the error number.
  notices_->Execute("DROP TABLE grp");
  GetMainGrpData(kUpGroup, ntc_id, beam, emi_rcp, nbr, src, dscr, flag);
  EXPECT_EQ(flag, "E");
  EXPECT_NE(nbr, 0);
}

TEST_P(SharedRoutinesTest, CountPStationsAllowsTwentyStationsOfTypeP) {
  struct Case {
    int p_stations;
    size_t findings;
  };
  for (const Case c : {Case{20, 0}, Case{21, 1}}) {
    SCOPED_TRACE(c.p_stations);
    // Both passes insert from seq_no 2 and count all findings of the notice, so the stations and
    // findings of the pass with 20 must go before the one with 21.
    notices_->Execute("DELETE FROM e_as_stn WHERE grp_id = ? AND seq_no > 1", {Value(kDownGroup)});
    notices_->Execute("DELETE FROM vr_rep_det");
    AddPStations(kDownGroup, c.p_stations);
    int32_t nbr = 0;
    // The flag starts as "X" to show that a successful call sets it to a blank itself, even when
    // it records a finding.
    std::string src, dscr, flag = "X";
    CountPStations(kGeoNotice, "HES13E-DL", "E", kDownGroup, 4, nbr, src, dscr, flag);
    EXPECT_EQ(flag, " ");
    const std::vector<std::string> rows = Findings(kGeoNotice);
    ASSERT_EQ(rows.size(), c.findings);
    if (!rows.empty()) {
      EXPECT_EQ(rows[0].substr(0, 7), "9999|1|");
      // The beam, emission code and group come back from the arguments, and the closing 4 matches
      // the fifth one passed above.
      EXPECT_NE(rows[0].find("|HES13E-DL|E|126500101|e_as_stn| | |4"), std::string::npos) << rows[0];
    }
  }
  notices_->Execute("DROP TABLE e_as_stn");
  int32_t nbr = 0;
  std::string src, dscr, flag;
  CountPStations(kGeoNotice, "HES13E-DL", "E", kDownGroup, 1, nbr, src, dscr, flag);
  // A failed read gives "F" here but "E" in GetMainGrpData, so a caller cannot test both routines
  // for the same letter.
  EXPECT_EQ(flag, "F");
  EXPECT_NE(nbr, 0);
}

TEST_P(SharedRoutinesTest, GetNtcIdReadsTheNoticeRowBack) {
  // The id comes back as text. An unknown notice raises an error instead of giving an empty
  // string.
  EXPECT_EQ(GetNtcId(kGeoNotice), "126500001");
  EXPECT_EQ(Raised([] { GetNtcId(999); }).Number(), err::kObjectNotSet);
}

TEST_P(SharedRoutinesTest, TheStationsOfABeamGiveItsIssType) {
  struct Case {
    const char* beam;
    const char* emi_rcp;
    bool drop_earth;  // the up-link group's earth station removed
    const char* of_space_beam;
    const char* of_earth_antenna;
  };
  // The order matters: the last case deletes the earth station for good, and the second needs it.
  // With one earth and one space station the up-link beam is "B" under kBoth and "E" under kNone;
  // once the earth station is gone, both mappings give "Y".
  const Case cases[] = {
      {"HES13E-DL", "E", false, "N", "N"},
      {"HES13E-UL", "R", false, "B", "E"},
      {"HES13E-UL", "E", false, "E", "E"},  // no group of that code
      {"HES13E-UL", "R", true, "Y", "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.beam) + c.emi_rcp);
    if (c.drop_earth) notices_->Execute("DELETE FROM e_as_stn WHERE grp_id = ?", {Value(kUpGroup)});
    const IssStationCounts counts = CountIssStations(kGeoNotice, c.beam, c.emi_rcp);
    EXPECT_EQ(IssNtcType(counts, MixedIssBeam::kBoth), c.of_space_beam);
    EXPECT_EQ(IssNtcType(counts, MixedIssBeam::kNone), c.of_earth_antenna);
    std::string type = "?", flag = " ", src, dscr;
    int32_t nbr = 0;
    FixISSNtcType(kGeoNotice, c.beam, c.emi_rcp, type, nbr, src, dscr, flag, MixedIssBeam::kBoth);
    EXPECT_EQ(type, c.of_space_beam);
    EXPECT_EQ(flag, " ");
  }

  // When counting fails, FixISSNtcType keeps the caller's type and reports through flag and the
  // other out parameters instead of throwing.
  notices_->Execute("DROP TABLE e_as_stn");
  std::string type = "?", flag = " ", src, dscr;
  int32_t nbr = 0;
  FixISSNtcType(kGeoNotice, "HES13E-UL", "R", type, nbr, src, dscr, flag, MixedIssBeam::kBoth);
  EXPECT_EQ(type, "?");
  EXPECT_EQ(flag, "E");
  // The type's fault is the one counting the stations meets.
  const Error counting = Raised([] { CountIssStations(kGeoNotice, "HES13E-UL", "R"); });
  // The expected values are taken from a direct call, not written out, because the description
  // includes the engine's own text.
  EXPECT_EQ(nbr, counting.Number());
  EXPECT_EQ(src, counting.Source());
  EXPECT_EQ(dscr, counting.DescriptionWithEngineText());
}

INSTANTIATE_TEST_SUITE_P(Backends, SharedRoutinesTest, AllBackends(), BackendParamName());

// Pure arithmetic, so a plain TEST without a backend.
TEST(BeamwidthOfGainTest, TheTwoBeamwidthsAndWhatTheChecksMakeOfThem) {
  struct Case {
    double gain;
    double a, b;       // to 4 decimals
    double width;      // the larger, to 2 decimals
    double low, high;  // the window
    const char* text;
    const char* callers;
  };
  // The expected bounds fit 0.9 times a and 1.1 times b, rounded to 2 decimals. For a gain of 40,
  // 0.9 x 1.5773 = 1.4196 gives 1.42 and 1.1 x 1.6432 = 1.8075 gives 1.81. For -20 both products
  // exceed 360 and are held there, while the width itself stays at 1643.17.
  const Case cases[] = {
      {40, 1.5773, 1.6432, 1.64, 1.42, 1.81, "1.42 - 1.81", "associated earth station, earth-station antenna"},
      {30, 4.9878, 5.1962, 5.2, 4.49, 5.72, "4.49 - 5.72", "space-station beam pointing accuracy"},
      {7.7, 65, 67.7145, 67.71, 58.5, 74.49, "58.5 - 74.49", "all"},
      {60.2, 0.1541, 0.1606, 0.16, 0.14, 0.18, "0.14 - 0.18", "earth-station antenna"},
      {-20, 1577.2966, 1643.1677, 1643.17, 360, 360, "360 - 360", "window bounds above a full circle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.callers);
    const GainBeamwidths w = BeamwidthsOfGain(c.gain);
    // The table gives a and b to 4 decimals, so half a unit of the last one is allowed. The width
    // and the window are compared exactly, since the routines round them.
    EXPECT_NEAR(w.a, c.a, 5e-5);
    EXPECT_NEAR(w.b, c.b, 5e-5);
    EXPECT_EQ(BeamwidthOfGain(c.gain), c.width);
    const BeamwidthWindow window = BeamwidthWindowOfGain(c.gain);
    EXPECT_EQ(window.low, c.low);
    EXPECT_EQ(window.high, c.high);
    // The text drops trailing zeros: 58.5, not 58.50.
    EXPECT_EQ(window.Text(), c.text);
  }
}

}  // namespace
}  // namespace nimbrel
