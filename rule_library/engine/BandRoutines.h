#pragma once
// Frequency-band routines of the validators: the C / Ku classification of a
// pair of field values, the plan band that a geostationary notice's emission
// assignments occupy, and the reference values that the gain, beamwidth and
// antenna-diameter checks of an associated earth station compare with.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Value.h"

namespace nimbrel {

// A frequency band in MHz, both edges included.
struct FreqBand {
  double from;
  double to;
  bool Holds(double mhz) const { return from <= mhz && mhz <= to; }
};

// The slots of a group's frequency edges (grp.freq_min, grp.freq_max), from
// which GetBandType classifies a group.
constexpr int16_t kGrpFreqMinValNo = 663;
constexpr int16_t kGrpFreqMaxValNo = 664;

// The plan bands in which each edge of a plan beam or group of direction
// EmiRcp must lie: "R" 6725-7025 and 12750-13250, "E" 4500-4800,
// 10700-10950 and 11200-11450; none for any other code.
std::span<const FreqBand> PlanBandsOf(std::string_view EmiRcp);

// The plan bands within which the receiving groups of one beam share one
// noise temperature: for validation categories 1 and 2, 14500-14800 and
// 17300-18100; for 5 and 6, 6725-7025 and 10700-13250. A group belongs to a
// band when both its edges lie in it.
std::span<const FreqBand> NoiseTempBandsCat12();
std::span<const FreqBand> NoiseTempBandsCat56();

// BandType := "C" when the current values of ValNoLow and ValNoHigh (whole
// MHz in 16 bits) both lie in 4500-4800 or both in 6725-7025, "Ku" when both
// lie in 10700-11450 or both in 12750-13250, else "". A value not found
// counts 0 with Flag "S"; a value that is missing (Null, read back as " ")
// or beyond 16 bits counts 0 and fails its read with Flag "E"; either read
// leaves its error in CurErrNbr, ErrSrc and ErrDscr. Flag is otherwise left
// as the caller passed it, and never read. A run-time error goes to
// CurErrNbr, ErrSrc and ErrDscr and leaves BandType as it stood.
void GetBandType(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId, int16_t ValNoLow,
                 int16_t ValNoHigh, std::string& BandType, std::string& ErrSrc, std::string& ErrDscr,
                 std::string& Flag);

// The plan band of notice ntcId's emission assignments: from the lowest
// assignment less half its group's bandwidth to the highest plus half its
// group's bandwidth: "11.7-12.2" when the lower edge lies in 11700-12200
// MHz (whatever the upper edge beyond 11700), else "12.2-12.5" or
// "12.2-12.7" for the first band that holds both edges; "" when none
// applies, when the notice has no
// emission assignment or when both bandwidths are 0. A failure (no notice
// connection, a statement the database rejects, a Null frequency or
// bandwidth) goes to CurNtc()'s error triple and gives "".
std::string ChkGeoBandBdwdth(int32_t ntcId);

// The reference values and ranges of an associated earth-station antenna
// for the plan notice's validation category (ValCat12, ValCat34, ValCat56,
// tested in that order), the group's EmiRcp ("E" or "R"), the antenna's
// PatternId and Gain, and the current group's band (CurGrpFreqMin and
// CurGrpFreqMax, MHz). Only the outputs that the applying case defines are
// written; the others keep what the caller put in them. Diameters in
// metres, beamwidths in degrees, gains in dBi; 999.99 means no upper limit.
// A PatternId that is not a number matches no listed pattern; a Gain that is
// not a number leaves the two cases of patterns 88 and 297 unwritten.
void GetEAsStnRefValues(const std::string& EmiRcp, const Value& PatternId, const Value& Gain, float& RefDiam,
                        float& MinDiam, float& MaxDiam, float& RefBmwdth, float& MinBmwdth, float& MaxBmwdth,
                        float& RefGain, float& MinGain, float& MaxGain);

}  // namespace nimbrel
