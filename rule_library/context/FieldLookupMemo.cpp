#include "FieldLookupMemo.h"

#include <cstring>
#include <utility>

#include "EngineText.h"

namespace nimbrel {
namespace {

// The last 8 bytes of a text longer than 8, to go with engine::HeadBytes:
// enough to spread the keys, which the slot then compares in full.
uint64_t Tail(std::string_view s) noexcept {
  uint64_t w = 0;
  if (s.size() > 8) std::memcpy(&w, s.data() + s.size() - 8, 8);
  return w;
}

constexpr uint64_t kMix = 0x9e3779b97f4a7c15ULL;

}  // namespace

// In line: every look-up compares one or two slots, and a library function
// is otherwise called through the symbol table.
inline bool FieldLookupMemo::Slot::Holds(std::string_view table, std::string_view field) const noexcept {
  return table_size == table.size() && field_size == field.size() &&
         engine::SameText(std::string_view(text, table.size()), table) &&
         engine::SameText(std::string_view(text + table.size(), field.size()), field);
}

FieldLookupMemo::Answers* FieldLookupMemo::Find(std::string_view table, std::string_view field) {
  static_assert(sizeof(Bucket) == 64, "a bucket is one cache line");
  if (table.size() + field.size() > kTextBytes) return nullptr;
  const uint64_t sizes = table.size() << 8 | field.size();
  using engine::HeadBytes;
  const uint64_t hash =
      ((HeadBytes(table) * kMix ^ Tail(table)) * kMix ^ HeadBytes(field) ^ (Tail(field) + sizes) * kMix) * kMix;
  if (buckets_.empty()) buckets_.resize(size_t{1} << kBucketBits);
  Slot* bucket = buckets_[hash >> (64 - kBucketBits)].slots;
  if (bucket[0].Holds(table, field)) return &bucket[0].answers;
  if (bucket[1].Holds(table, field)) {
    std::swap(bucket[0], bucket[1]);
    return &bucket[0].answers;
  }
  bucket[1] = bucket[0];
  Slot& slot = bucket[0];
  slot.table_size = static_cast<uint8_t>(table.size());
  slot.field_size = static_cast<uint8_t>(field.size());
  if (!table.empty()) std::memcpy(slot.text, table.data(), table.size());
  if (!field.empty()) std::memcpy(slot.text + table.size(), field.data(), field.size());
  slot.answers = Answers{};
  return &slot.answers;
}

}  // namespace nimbrel
