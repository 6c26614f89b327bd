#pragma once
// The decimal degrees of a cmr_syst or provider record from its degrees,
// minutes, seconds and hemisphere letters (ConvertgeoCoords of their sets).
// A part that is Null counts as 0; other parts are rounded to whole 16-bit
// numbers (halves to even). A Null hemisphere makes the decimal Null. The
// longitude is kept to four decimals as a double; the latitude is rounded to
// four decimals in single precision and kept as that single's value.
//
// Errors: 13 or 6 for a part that is no 16-bit number, raised unchanged.

#include "Record.h"

namespace nimbrel {

void ConvertGeoCoords(Record& rec);

}  // namespace nimbrel
