/*
 * Computes the figures the validators compare stated values with: beamwidths and gains of
 * reference antennas, bandwidths, frequency bands and satellite reach. The functions keep no state
 * and may be called in any order. The window and the pointing limit both start from
 * BeamwidthsOfGain, and the gain by diameter goes through Log10, whose domain check it inherits.
 */
#include "NumericRoutines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "BasicRuntime.h"
#include "EmissionDesignation.h"
#include "EngineText.h"
#include "Error.h"

namespace nimbrel {

Value Log10(const Value& X) {
  const double x = engine::NumberOfValue(X);
  // Written as a negation so that NaN, for which every comparison is false, raises too.
  if (!(x > 0)) Raise(err::kInvalidCall, "Log10");
  return Value(std::log10(x));
}

double ArcSin(double X) {
  if (!(std::fabs(X) <= 1)) Raise(err::kInvalidCall, "ArcSin");
  // The beam checks compare the ends with whole degrees.
  if (X == 1) return 90;
  if (X == -1) return -90;
  return std::asin(X) * 180 / std::numbers::pi;
}

int32_t FreqUnitFactor(const Value& Designation) {
  if (Designation.IsNullOrEmpty()) return 0;
  // Only the bandwidth part: the class symbols after it use K and G too.
  const std::string part = basic::UCase(basic::Left(basic::Trim(basic::CStr(Designation)), 4));
  const auto split = SplitDesignationBandwidth(part);
  if (!split || split->unit == 'H') return 0;
  const auto khz = NecessaryBandwidthKhz(part);
  if (!khz) Raise(err::kTypeMismatch, "FreqUnitFactor");
  return *khz;
}

GainBeamwidths BeamwidthsOfGain(double G) {
  // Both widths fall as 10^(G / 20), so b stays about 4% above a at any gain: at G = 7.7, a is 65
  // and b about 67.7.
  return {65 / std::pow(10.0, (G - 7.7) / 20), std::sqrt(27000 / std::pow(10.0, G / 10))};
}

double BeamwidthOfGain(double G) {
  const GainBeamwidths w = BeamwidthsOfGain(G);
  return basic::Round(w.a <= w.b ? w.b : w.a, 2);
}

BeamwidthWindow BeamwidthWindowOfGain(double G) {
  constexpr double kFullCircle = 360;
  const GainBeamwidths w = BeamwidthsOfGain(G);
  const double low = basic::Round(0.9 * std::min(w.a, w.b), 2);
  const double high = basic::Round(1.1 * std::max(w.a, w.b), 2);
  // Low gains pass the full circle: at G = -10 the widths are about 499 and 520, so both bounds
  // become 360.
  return {std::min(low, kFullCircle), std::min(high, kFullCircle)};
}

float ExpectedGainOfDiameter(float RefGain, float RefDiam, float D) {
  // Doubling the diameter adds 6.02 dB: 40 at 2 m gives 46.02 at 4 m. A ratio that is not positive
  // raises in Log10.
  const float ratio = D / RefDiam;
  const auto gain = static_cast<float>(RefGain + 20 * basic::CDbl(Log10(Value(ratio))));
  return static_cast<float>(basic::Round(gain, 2));
}

float ExpectedBeamwidthOfDiameter(float RefDiam, float RefBmwdth, float D) {
  const float bmwdth = RefDiam * RefBmwdth / D;
  return static_cast<float>(basic::Round(bmwdth, 2));
}

float ExpectedBeamwidthOfGain(double G) {
  const double pi = 4 * std::atan(1.0);
  const auto bmwdth = static_cast<float>(pi * 57.966 / std::pow(10.0, G / 20));
  return static_cast<float>(basic::Round(bmwdth, 2));
}

DiameterBands DiameterBandsOfGroup(double FreqMin, double FreqMax) {
  return {FreqMin < 14000 && FreqMax > 13750, FreqMin < 25250 && FreqMax > 24650};
}

bool SatelliteWithinReach(float N, float S) {
  constexpr float kReach = 162.5F;
  const float high = N + kReach;
  const float low = N - kReach;
  bool upper = false;
  if (high <= 180) {
    upper = N < S && S <= high;
  } else if (high <= 360) {
    // Past 180 the window goes on from -180: N = 100 gives high = 262.5, so a negative S must lie
    // below -97.5. S = 0 fails here and is left to the lower test.
    upper = S > 0 ? N < S : (-180 < S && S < high - 360);
  }
  if (upper) return true;
  if (low >= -180) return low <= S && S < N;
  // The mirror case: N = -100 gives low = -262.5, so a positive S must lie above 97.5.
  if (low >= -360) return S < 0 ? S < N : (low + 360 < S && S <= 180);
  return false;
}

std::string BeamwidthWindow::Text() const {
  return basic::ToText(Value(low)) + " - " + basic::ToText(Value(high));
}

}  // namespace nimbrel
