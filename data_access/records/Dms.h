#pragma once
// Decimal degrees as degrees, minutes and seconds, for the coordinates that
// the station sets derive before they write a row. The value is converted at
// full precision and rounded once, to the whole second, with the carry
// going up into minutes and degrees (12.99999 degrees is 13 0' 0", never
// 12 60' 0" nor 12 0' 0").

#include <cstdint>
#include <string>

#include "Value.h"

namespace nimbrel {

struct Dms {
  std::string hemisphere;  // "N"/"S" for a latitude, "E"/"W" for a longitude
  int16_t degrees = 0;
  int16_t minutes = 0;
  int16_t seconds = 0;
};

// Raises 6 (overflow) when the degrees do not fit 16 bits.
Dms DecimalToDms(double value, bool latitude);

// Degrees, minutes and seconds (Null counts as 0) as decimal degrees
// rounded to 4 decimals, negative for "W" and "S"; Null when the hemisphere
// is Null. Raises what CInt raises for a part that is no 16-bit number.
// The sum is taken in single precision before it is rounded.
Value DecimalFromDms(const Value& hemisphere, const Value& degrees, const Value& minutes, const Value& seconds);

// degrees + minutes / 60 + seconds / 3600 at full precision, rounded to 4
// decimals (halves to even): the decimal co-ordinate that the earth-station
// check expects, once held as a single, for these parts.
double RoundedDecimalDegrees(double degrees, double minutes, double seconds);

// As DecimalFromDms, but rounded by RoundedDecimalDegrees: what the earth
// station's own set writes, so that a station it saved always passes the
// decimal co-ordinate check. (Past 128 degrees a single holds no more than
// 4 decimals, and rounding the single sum loses the last one: 128 0' 2" is
// 128.000556, whose single rounds to 128.0005 instead of 128.0006.)
Value CheckedDecimalFromDms(const Value& hemisphere, const Value& degrees, const Value& minutes,
                            const Value& seconds);

}  // namespace nimbrel
