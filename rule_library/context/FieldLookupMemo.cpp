#include "FieldLookupMemo.h"

#include <cstring>

namespace nimbrel {

FieldLookupMemo::Answers* FieldLookupMemo::Find(std::string_view table, std::string_view field) {
  if (table.size() + field.size() > kTextBytes) return nullptr;
  unsigned char bytes[kKeyWords * 8] = {};
  bytes[0] = static_cast<unsigned char>(table.size());
  bytes[1] = static_cast<unsigned char>(field.size());
  if (!table.empty()) std::memcpy(bytes + 2, table.data(), table.size());
  if (!field.empty()) std::memcpy(bytes + 2 + table.size(), field.data(), field.size());
  uint64_t key[kKeyWords];
  std::memcpy(key, bytes, sizeof key);

  uint64_t hash = 0;
  for (uint64_t word : key) hash = (hash ^ word) * 0x9e3779b97f4a7c15ULL;
  if (slots_.empty()) slots_.resize(size_t{1} << kSlotBits);
  Slot& slot = slots_[hash >> (64 - kSlotBits)];
  if (std::memcmp(slot.key, key, sizeof key) != 0) {
    std::memcpy(slot.key, key, sizeof key);
    slot.answers = Answers{};
  }
  return &slot.answers;
}

}  // namespace nimbrel
