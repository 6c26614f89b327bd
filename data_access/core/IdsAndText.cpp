/*
 * Stateless helpers that take a year out of a numeric id, convert angles, test for a file and
 * search lists; they can be called in any order.
 */
#include "IdsAndText.h"

#include <sys/stat.h>

#include "BasicRuntime.h"
#include "Error.h"

namespace nimbrel {

int16_t GetYearFromId(int32_t id) {
  int64_t rest = id;
  // Order matters: 305500123 drops to 105500123, then to 5500123, whose first digit gives 2005.
  // Both tests are strict, so 200000000 itself loses only the second amount.
  if (rest > 200000000) rest -= 200000000;
  if (rest > 100000000) rest -= 100000000;
  const std::string digits = std::to_string(rest);
  double year = 0;
  if (digits.size() == 6) {
    year = 2000;
  } else if (digits.size() == 7) {
    year = basic::Val(std::string_view(digits).substr(0, 1));
  } else if (digits.size() >= 8) {
    year = basic::Val(std::string_view(digits).substr(0, 2));
  }
  // The 2000 set for six digits passes both tests unchanged; the initial 0 becomes 2000 here.
  if (year < 50) {
    year += 2000;
  } else if (year < 100) {
    year += 1900;
  }
  return static_cast<int16_t>(year);
}

bool IsHighRangeId(int32_t id) { return id > 200000000; }

float DmsToDecimal(std::string_view hemisphere, int16_t degrees, int16_t minutes, int16_t seconds) {
  double value = degrees + minutes / 60.0 + seconds / 3600.0;
  if (hemisphere == "W" || hemisphere == "S") value = -value;
  return static_cast<float>(value);
}

bool FileExists(const std::string& path) noexcept {
  if (path.empty()) return false;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int16_t FindGrpIdIndex(std::span<const Value> ids, const Value& grp_id) {
  // Written as i + 1 < size() because size() - 1 would wrap around on an empty span.
  for (size_t i = 0; i + 1 < ids.size(); ++i) {
    if (!basic::Equal(ids[i], grp_id)) continue;
    if (i + 1 > 32767) Raise(err::kOverflow, "FindGrpIdIndex");
    return static_cast<int16_t>(i + 1);
  }
  return 0;
}

bool HasEarthStnCls(std::string_view list) {
  for (std::string_view cls : {"EC", "EI", "EG", "EJ", "EU", "EB", "EV"}) {
    if (list.find(cls) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace nimbrel
