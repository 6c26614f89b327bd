/*
 * Works out long_dec and lat_dec of a record from the hemisphere letter, degrees, minutes and
 * seconds beside them; both go through one single-precision conversion and differ only in how the
 * result is rounded.
 */
#include "NetworkSystemCoords.h"

#include "BasicRuntime.h"
#include "IdsAndText.h"

namespace nimbrel {
namespace {

int16_t Part(const Value& v) { return v.IsNull() ? int16_t{0} : basic::CInt(v); }

// Single-precision decimal degrees; nullopt-like Null hemisphere handled by the caller.
float Degrees(const Record& rec, const char* hemisphere, const char* deg, const char* min, const char* sec) {
  return DmsToDecimal(basic::ToText(rec.Get(hemisphere)), Part(rec.Get(deg)), Part(rec.Get(min)), Part(rec.Get(sec)));
}

}  // namespace

void ConvertGeoCoords(Record& rec) {
  if (rec.Get("long_ew").IsNull()) {
    rec.Let("long_dec", Value::Null());
  } else {
    const float value = Degrees(rec, "long_ew", "long_deg", "long_min", "long_sec");
    // Rounding through text gives a clean double, so 0.1 is stored as 0.1; the latitude below,
    // widened from a single, would store about 0.1000000015.
    rec.Let("long_dec", Value(basic::Val(basic::Format(Value(value), "###.####"))));
  }
  if (rec.Get("lat_ns").IsNull()) {
    rec.Let("lat_dec", Value::Null());
  } else {
    const float value = Degrees(rec, "lat_ns", "lat_deg", "lat_min", "lat_sec");
    rec.Let("lat_dec", Value(static_cast<double>(static_cast<float>(basic::Round(value, 4)))));
  }
}

}  // namespace nimbrel
