/*
 * Matches column names in any ASCII case and caches shapes by statement text and writability. For
 * a nonzero epoch, Find and Keep call Expire first, dropping shapes of another epoch. Callers
 * share ownership, so emptying the cache leaves their shapes alive.
 */
#include "RecordsetShape.h"

#include <algorithm>

namespace nimbrel {
namespace {

// Column names are ASCII: lowered inline, not through the locale's tolower.
constexpr unsigned char AsciiLower(unsigned char c) noexcept { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace

// Folds case as CiNameEqual does: names equal there must hash alike, or lookups miss them.
size_t CiNameHash::operator()(std::string_view s) const noexcept {
  size_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ static_cast<size_t>(AsciiLower(c))) * 1099511628211ull;
  return h;
}

bool CiNameEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

void RecordsetShapes::Expire(uint64_t epoch) noexcept {
  if (epoch == epoch_) return;
  shapes_[0].clear();
  shapes_[1].clear();
  epoch_ = epoch;
  ++generation_;
}

std::shared_ptr<const RecordsetShape> RecordsetShapes::Find(std::string_view sql, bool writable, uint64_t epoch) {
  if (epoch == 0) return nullptr;
  Expire(epoch);
  const Map& map = shapes_[writable ? 1 : 0];
  auto it = map.find(sql);
  return it == map.end() ? nullptr : it->second;
}

void RecordsetShapes::Keep(std::string_view sql, bool writable, uint64_t epoch,
                           std::shared_ptr<const RecordsetShape> shape) {
  if (epoch == 0) return;
  Expire(epoch);
  // Both maps share the limit: 1000 read-only plus 24 writable shapes empty both, even if this
  // Keep would only replace one.
  if (shapes_[0].size() + shapes_[1].size() >= kCapacity) {
    shapes_[0].clear();
    shapes_[1].clear();
  }
  shapes_[writable ? 1 : 0].insert_or_assign(std::string(sql), std::move(shape));
  ++generation_;
}

}  // namespace nimbrel
