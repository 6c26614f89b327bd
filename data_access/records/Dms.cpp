/*
 * Converts coordinates between signed decimal degrees and a hemisphere letter with degrees,
 * minutes and seconds; of the two ways back, one rounds a single-precision sum and the other a
 * double.
 */
#include "Dms.h"

#include <cmath>

#include "BasicRuntime.h"
#include "Error.h"
#include "IdsAndText.h"

namespace nimbrel {

Dms DecimalToDms(double value, bool latitude) {
  Dms out;
  // The sign is read before rounding, so -0.0001 gives S or W with 0 0' 0".
  const bool negative = value < 0;
  out.hemisphere.assign(1, latitude ? (negative ? 'S' : 'N') : (negative ? 'W' : 'E'));
  const double total = std::round(std::fabs(value) * 3600.0);
  // Written as a negated test so that a NaN, which fails any comparison, raises here instead of
  // reaching the integer cast.
  if (!(total / 3600.0 <= 32767.0)) Raise(err::kOverflow, "DecimalToDms");
  const auto seconds = static_cast<int64_t>(total);
  out.degrees = static_cast<int16_t>(seconds / 3600);
  out.minutes = static_cast<int16_t>(seconds / 60 % 60);
  out.seconds = static_cast<int16_t>(seconds % 60);
  return out;
}

Value DecimalFromDms(const Value& hemisphere, const Value& degrees, const Value& minutes, const Value& seconds) {
  if (hemisphere.IsNull()) return Value::Null();
  auto part = [](const Value& v) { return v.IsNull() ? int16_t{0} : basic::CInt(v); };
  const float dec = DmsToDecimal(basic::ToText(hemisphere), part(degrees), part(minutes), part(seconds));
  return Value(basic::Round(dec, 4));
}

// Example: 10, 30, 36 gives 10 + 0.5 + 0.01 = 10.51.
double RoundedDecimalDegrees(double degrees, double minutes, double seconds) {
  return basic::Round(degrees + minutes / 60 + seconds / 3600, 4);
}

Value CheckedDecimalFromDms(const Value& hemisphere, const Value& degrees, const Value& minutes,
                            const Value& seconds) {
  if (hemisphere.IsNull()) return Value::Null();
  auto part = [](const Value& v) { return v.IsNull() ? int16_t{0} : basic::CInt(v); };
  const double dec = RoundedDecimalDegrees(part(degrees), part(minutes), part(seconds));
  const std::string letter = basic::ToText(hemisphere);
  return Value(letter == "W" || letter == "S" ? -dec : dec);
}

}  // namespace nimbrel
