#pragma once
// FieldLookupMemo: the answers of the rule store's two look-ups by table and
// field (RuleStore::FirstVrDbStr and FirstCurValSlot) for the texts asked
// lately. Every field validator asks for its field's validation number and
// every data reader stores each column of every row, so the same few hundred
// (table, field) pairs are asked for again and again. A hit hashes a few
// words of the raw texts and compares them with the two keys of one cache
// line; the index would trim, upper-case, compose a key, hash it all and
// walk a table much larger than the memo.
//
// Keys are the texts exactly as the caller gives them (no trimming, no case
// folding), compared by content, never by address: two spellings of one
// field are two keys with the same answers, and a buffer reused for other
// text is another key. The memo holds element numbers only and knows nothing
// of the store: its owner (RuleStore) empties it whenever the indexes that
// its answers came from change, so an answer kept is the index's answer.
//
// Bounded: a table of a fixed number of two-slot buckets, made on the first
// look-up; a new key takes over the slot of the one its bucket used least
// lately. A key whose texts are longer than a slot holds is not kept.
//
// Not for two threads at once: a look-up writes the memo (the store is the
// calling thread's own).

#include <cstdint>
#include <string_view>
#include <vector>

namespace nimbrel {

class FieldLookupMemo {
 public:
  // An answer the memo does not know yet.
  static constexpr int kUnknown = -1;
  // The element numbers of the two look-ups, kUnknown until asked.
  struct Answers {
    int vr_db_str = kUnknown;
    int cur_val = kUnknown;
  };

  // The answers kept for table and field; a key not kept gets its slot with
  // both answers unknown. nullptr when the texts are too long to be kept.
  // The pointer is good until the next Find or Clear.
  Answers* Find(std::string_view table, std::string_view field);

  // Forgets every key.
  void Clear() noexcept { buckets_.clear(); }

 private:
  // A key's lengths and texts (the table's, then the field's) beside its
  // answers. A bucket holds two keys in one cache line, the one used later
  // first, so that two keys whose hashes meet do not push each other out.
  // The texts of the field map's tables and fields fit.
  static constexpr size_t kTextBytes = 22;
  static constexpr int kBucketBits = 9;
  struct Slot {
    uint8_t table_size = 0;
    uint8_t field_size = 0;
    char text[kTextBytes] = {};
    Answers answers;
    bool Holds(std::string_view table, std::string_view field) const noexcept;
  };
  struct alignas(64) Bucket {
    Slot slots[2];
  };
  std::vector<Bucket> buckets_;  // 1 << kBucketBits, or none before the first look-up
};

}  // namespace nimbrel
