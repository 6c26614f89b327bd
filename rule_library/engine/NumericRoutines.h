#pragma once
// Numeric routines the validators share: the decimal logarithm of a field
// value, the arcsine in degrees that the beam checks use, and the necessary
// bandwidth that an emission designation writes.
//
// None of them catches anything: a value that is no number, or outside the
// function's domain, raises to the caller (13 type mismatch, 94 Null,
// 5 invalid call).

#include <cstdint>
#include <string>

#include "Value.h"

namespace nimbrel {

// log10 of X as a Double. X is read as the rules read numbers (a text may
// use the regional decimal sign); X <= 0 raises 5.
Value Log10(const Value& X);

// asin(X) in degrees; exactly 90 and -90 at 1 and -1. |X| > 1 (or NaN) raises 5.
double ArcSin(double X);

// The necessary bandwidth of an emission designation, in kHz, as
// NecessaryBandwidthKhz (EmissionDesignation.h) decodes it from the
// upper-cased bandwidth part ("200K" 200, "2M50" 2500, "1G20" 1200000, "2K50"
// 2: halves go to the even number). The callers multiply by 1000 for Hz. 0
// when the part has none of the letters K, M and G (a bandwidth in hertz
// included) or when the designation is Null or Empty; a letter without a
// number around it raises 13.
int32_t FreqUnitFactor(const Value& Designation);

// The two beamwidths, in degrees, that a reference antenna of gain G dBi
// has: a = 65 / 10^((G - 7.7) / 20) and b = sqrt(27000 / 10^(G / 10)), in
// double precision. The callers pass the gain as the Single they read.
struct GainBeamwidths {
  double a = 0;
  double b = 0;
};
GainBeamwidths BeamwidthsOfGain(double G);

// The larger of the two beamwidths rounded to 2 decimals, halves to even
// (the pointing-accuracy limit of a space-station beam).
double BeamwidthOfGain(double G);

// The window a stated beamwidth must lie in: 0.9 x the smaller and 1.1 x
// the larger of the two beamwidths, each rounded to 2 decimals with halves
// to even, a bound above 360 taken as 360. Text: "low - high" in the
// shortest number form, the parameter of the beamwidth findings.
struct BeamwidthWindow {
  double low = 0;
  double high = 0;
  std::string Text() const;
};
BeamwidthWindow BeamwidthWindowOfGain(double G);

// What a reference antenna of diameter D (metres) is expected to show, from
// the gain RefGain or the beamwidth RefBmwdth of a reference diameter
// RefDiam: RefGain + 20 log10(D / RefDiam) and RefDiam x RefBmwdth / D, the
// ratio and the result in single precision, rounded to 2 decimals with
// halves to even. The callers compare them exactly with the stated Single.
float ExpectedGainOfDiameter(float RefGain, float RefDiam, float D);
float ExpectedBeamwidthOfDiameter(float RefDiam, float RefBmwdth, float D);
// The beamwidth a plan antenna of gain G dBi is expected to have: pi x
// 57.966 / 10^(G / 20), in single precision rounded to 2 decimals.
float ExpectedBeamwidthOfGain(double G);

// The bands in which a transmitting earth station of a T class needs a
// minimum antenna diameter: a group from FreqMin to FreqMax (MHz) lies in
// the lower band when it overlaps 13750-14000, in the upper band when it
// overlaps 24650-25250; touching an edge is no overlap.
struct DiameterBands {
  bool lower = false;
  bool upper = false;
};
DiameterBands DiameterBandsOfGroup(double FreqMin, double FreqMax);
constexpr double kLeastGeoDiameter = 1.2;  // metres, geostationary network, lower band
constexpr double kLeastDiameter = 4.5;     // metres, other networks or the upper band

// A geostationary associated space station at nominal longitude S is within
// reach of the satellite at N: S lies within 162.5 degrees east or west of
// N (single precision, the window wrapping over 180 degrees), and is not N
// itself.
bool SatelliteWithinReach(float N, float S);

}  // namespace nimbrel
