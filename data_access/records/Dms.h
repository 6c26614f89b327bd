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
Value DecimalFromDms(const Value& hemisphere, const Value& degrees, const Value& minutes, const Value& seconds);

}  // namespace nimbrel
