#pragma once
// Small routines on ids, positions, names and files. None touches the
// database; only FindGrpIdIndex can raise (6, overflow, past 32767 entries).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Value.h"

namespace nimbrel {

// The year an id was issued in: 200000000 and then 100000000 are taken off
// ids above them; of the digits left, 6 give 2000, 7 the first digit (5 ->
// 2005), 8 or more the first two (98 -> 1998, 12 -> 2012); under 6, 2000.
int16_t GetYearFromId(int32_t id);

// True for ids above 200000000.
bool IsHighRangeId(int32_t id);

// Degrees, minutes and seconds as decimal degrees; negative for the
// hemisphere "W" or "S" (exactly those, upper case).
float DmsToDecimal(std::string_view hemisphere, int16_t degrees, int16_t minutes, int16_t seconds);

// True when path names an existing file (not a folder); false on any failure.
bool FileExists(const std::string& path) noexcept;

// The 1-based position of grp_id among ids[0 .. size-2] (the lists the
// library builds keep an empty last entry, which is never looked at); 0 when
// absent or Null.
int16_t FindGrpIdIndex(std::span<const Value> ids, const Value& grp_id);

// True when the station-class list holds an earth-station class (EC, EI, EG,
// EJ, EU, EB or EV, upper case).
bool HasEarthStnCls(std::string_view list);

}  // namespace nimbrel
