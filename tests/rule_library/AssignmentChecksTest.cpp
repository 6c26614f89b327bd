// The pure parts of the assignment checks: the neighbour scan for
// overlapping assignments against a brute-force test of every pair, the
// band-edge slots, and the frequency in MHz of an assignment.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "cValAssgn.h"

namespace nimbrel {
namespace {

// Any two assignments, each widened by half the bandwidth, share more than
// an edge.
bool AnyPairOverlaps(const std::vector<double>& mhz, double bandwidth_khz) {
  const double half = bandwidth_khz / 2000;
  for (size_t i = 0; i < mhz.size(); ++i) {
    for (size_t j = i + 1; j < mhz.size(); ++j) {
      const double lo = std::max(mhz[i] - half, mhz[j] - half);
      const double hi = std::min(mhz[i] + half, mhz[j] + half);
      if (lo < hi) return true;
    }
  }
  return false;
}

TEST(AssignmentChecksTest, NeighbourScanFindsWhatEveryPairWouldFind) {
  std::mt19937 random(24);
  std::uniform_int_distribution<int> count(0, 6), quarter_mhz(0, 400), bandwidth(0, 40);
  for (int round = 0; round < 2000; ++round) {
    std::vector<double> mhz(static_cast<size_t>(count(random)));
    // Quarter-MHz steps and bandwidths in 500 kHz steps: edges that touch
    // exactly are frequent, and exact in binary.
    for (double& f : mhz) f = 14000 + quarter_mhz(random) * 0.25;
    std::sort(mhz.begin(), mhz.end());
    const double khz = bandwidth(random) * 500.0;
    SCOPED_TRACE(round);
    EXPECT_EQ(NeighboursOverlap(mhz, khz), AnyPairOverlaps(mhz, khz));
  }
}

TEST(AssignmentChecksTest, OverlapCases) {
  EXPECT_TRUE(NeighboursOverlap({14000, 14010}, 20000));
  EXPECT_FALSE(NeighboursOverlap({14000, 14010}, 10000)) << "touching bands do not overlap";
  EXPECT_FALSE(NeighboursOverlap({14000}, 1e9)) << "a single assignment";
  EXPECT_FALSE(NeighboursOverlap({}, 36000));
  EXPECT_TRUE(NeighboursOverlap({14225, 14225}, 1000)) << "the same frequency twice";
}

TEST(AssignmentChecksTest, BandEdgeSlots) {
  struct Case {
    const char* emi_rcp;
    double low, high;
    int16_t code;
  };
  const Case cases[] = {
      {"R", 14501, 14509, 1},   {"R", 14788.14, 14800, 1}, {"R", 14499, 14509, 0}, {"R", 17300, 17312, 3},
      {"R", 17301, 17313, 2},   {"R", 18089, 18100, 2},    {"R", 17788, 17800, 3}, {"E", 11700, 11714, 4},
      {"E", 12190, 12199, 5},   {"E", 12489, 12500, 6},    {"E", 12200, 12212, 7}, {"E", 12688, 12700, 7},
      {"E", 14501, 14509, 0},   {"R", 11700, 11714, 0},    {"E", 12199, 12201, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.low);
    EXPECT_EQ(BandEdgeSlot(c.emi_rcp, c.low, c.high), c.code);
  }
}

TEST(AssignmentChecksTest, AssignedFrequencyInMhz) {
  EXPECT_DOUBLE_EQ(AssignedMhz(Value(10.975), Value("G")), 10975);
  EXPECT_DOUBLE_EQ(AssignedMhz(Value(14225.0), Value("M")), 14225);
  EXPECT_DOUBLE_EQ(AssignedMhz(Value(14225.0), Value("X")), 14225) << "any other unit is MHz";
  EXPECT_DOUBLE_EQ(AssignedMhz(Value(12500.000005), Value("K")), 12.5) << "5 decimals, halves to even";
  EXPECT_NEAR(AssignedMhz(Value(12.5000001), Value("G")), 12500.0001, 1e-9);
  EXPECT_THROW(AssignedMhz(Value::Null(), Value("G")), Error);
}

}  // namespace
}  // namespace nimbrel
