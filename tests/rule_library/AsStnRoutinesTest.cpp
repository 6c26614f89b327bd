// The numeric routines of the associated-station checks against
// hand-computed values: the gain and beamwidth an antenna is expected to
// show, the bands that need a minimum diameter, and the reach of a
// geostationary associated space station.
#include <gtest/gtest.h>

#include "NumericRoutines.h"

namespace nimbrel {
namespace {

TEST(AsStnRoutinesTest, ExpectedGainAndBeamwidthInSinglePrecision) {
  // 38.43 + 20 log10(1.2 / 0.9) = 38.43 + 2.4988 = 40.9288, rounded 40.93.
  EXPECT_EQ(ExpectedGainOfDiameter(38.43F, 0.9F, 1.2F), 40.93F);
  // 35.5 + 20 log10(0.6 / 0.6): the reference itself.
  EXPECT_EQ(ExpectedGainOfDiameter(35.5F, 0.6F, 0.6F), 35.5F);
  // 40.24 + 20 log10(2 / 1) = 40.24 + 6.0206 = 46.2606, rounded 46.26.
  EXPECT_EQ(ExpectedGainOfDiameter(40.24F, 1.0F, 2.0F), 46.26F);

  // 0.9 x 2.0 / 1.2 = 1.5; 0.6 x 2.86 / 0.45 = 3.8133, rounded 3.81.
  EXPECT_EQ(ExpectedBeamwidthOfDiameter(0.9F, 2.0F, 1.2F), 1.5F);
  EXPECT_EQ(ExpectedBeamwidthOfDiameter(0.6F, 2.86F, 0.45F), 3.81F);

  // pi x 57.966 / 10^(G / 20): G 40 gives 1.8211 (1.82), G 34 gives 3.6335
  // (3.63), G 60.2 gives 0.1779 (0.18).
  EXPECT_EQ(ExpectedBeamwidthOfGain(40), 1.82F);
  EXPECT_EQ(ExpectedBeamwidthOfGain(34), 3.63F);
  EXPECT_EQ(ExpectedBeamwidthOfGain(60.2), 0.18F);
}

// The bands of the diameter check are 13750-14000 and 24650-25250 MHz; a
// group that only touches an edge is not in the band. Each edge is met by a
// group that touches it and by one that crosses it. (The diameters the
// bands ask for are tested on the demo stations.)
TEST(AsStnRoutinesTest, DiameterBandsHaveStrictEdges) {
  struct Case {
    double lo, hi;
    bool lower, upper;
  };
  const Case cases[] = {
      {13700, 13750, false, false}, {13700, 13750.5, true, false},  // lower band, lower edge
      {14000, 14100, false, false}, {13999.5, 14100, true, false},  // lower band, upper edge
      {24600, 24650, false, false}, {24600, 24650.5, false, true},  // upper band, lower edge
      {25250, 25300, false, false}, {25249.5, 25300, false, true},  // upper band, upper edge
      {13800, 24800, true, true},                                   // across both
      {14500, 24000, false, false},                                 // between them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + "-" + std::to_string(c.hi));
    const DiameterBands bands = DiameterBandsOfGroup(c.lo, c.hi);
    EXPECT_EQ(bands.lower, c.lower);
    EXPECT_EQ(bands.upper, c.upper);
  }
}

TEST(AsStnRoutinesTest, ReachOfAGeostationaryAssociatedSpaceStation) {
  struct Case {
    float satellite;
    float station;
    bool reached;
  };
  const Case cases[] = {
      // 10 east: the window 152.5 west to 172.5 east, without wrap.
      {10.0F, 172.5F, true},
      {10.0F, -152.5F, true},
      {10.0F, 172.6F, false},
      {10.0F, -152.6F, false},
      {10.0F, 10.0F, false},
      {10.0F, 10.1F, true},
      {10.0F, 9.9F, true},
      // 100 east: the east side wraps to 97.5 west.
      {100.0F, 180.0F, true},
      {100.0F, 100.1F, true},
      {100.0F, -62.5F, true},
      {100.0F, -97.6F, true},
      {100.0F, -97.5F, false},
      {100.0F, -97.4F, false},
      {100.0F, -62.6F, false},
      {100.0F, -180.0F, false},
      {100.0F, 100.0F, false},
      // 100 west: the west side wraps to 97.5 east.
      {-100.0F, 62.5F, true},
      {-100.0F, -180.0F, true},
      {-100.0F, 97.6F, true},
      {-100.0F, 97.5F, false},
      {-100.0F, 62.6F, false},
      {-100.0F, -100.0F, false},
      // 13 east, the demo satellite: 170 west is out of reach.
      {13.0F, -170.0F, false},
      {13.0F, 19.2F, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.satellite) + " / " + std::to_string(c.station));
    EXPECT_EQ(SatelliteWithinReach(c.satellite, c.station), c.reached);
  }
}

}  // namespace
}  // namespace nimbrel
