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
  return {std::min(low, kFullCircle), std::min(high, kFullCircle)};
}

std::string BeamwidthWindow::Text() const {
  return basic::ToText(Value(low)) + " - " + basic::ToText(Value(high));
}

}  // namespace nimbrel
