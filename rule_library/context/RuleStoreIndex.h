#pragma once
// RuleStoreIndex: the elements of one store table grouped by a key, built
// once when the table is loaded. The rule engine and the validators ask the
// same questions thousands of times per notice ("the first basic rule of this
// field", "every cross-check of this rule"); the index answers them with one
// hash look-up instead of a scan from element 1, and gives the elements in
// ascending element order, so "first" is the element a scan would stop at.
//
// Keys are texts composed by Key(): the caller applies the comparison the scan
// makes (trimming, upper case) to both the stored values and the value asked
// for before composing the key. The index holds element numbers only; the
// store's arrays stay the data.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Value.h"

namespace nimbrel {

class RuleStoreIndex {
 public:
  void Clear() noexcept;
  void Reserve(size_t keys);

  // Adds element to the key's list; elements come in ascending order.
  void Add(const std::string& key, int element);
  void Add(std::string&& key, int element);  // takes the key over

  // The first element of the key, 0 when it has none.
  int First(std::string_view key) const;
  // Every element of the key in ascending order; empty when none.
  const std::vector<int>& All(std::string_view key) const;

  bool Empty() const noexcept { return entries_.empty(); }

  // Composes a key from its parts. Parts are joined with a unit separator,
  // which no stored text of the rules carries.
  static std::string Key(std::string_view a);
  static std::string Key(std::string_view a, int16_t n);
  static std::string Key(std::string_view a, int16_t n, std::string_view b);
  static std::string Key(std::string_view a, std::string_view b);

  // The same keys for a look-up, composed on the stack (a long key spills
  // to the heap): a look-up for every field of every row allocates nothing.
  // Pass it straight to First or All.
  class Probe {
   public:
    Probe(std::string_view a, int16_t n);
    Probe(std::string_view a, int16_t n, std::string_view b);
    Probe(std::string_view a, std::string_view b);
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    operator std::string_view() const noexcept {  // NOLINT: converts like a key
      return spilled_ ? std::string_view(long_) : std::string_view(short_, size_);
    }

   private:
    void Append(std::string_view s);
    void AppendNumber(int16_t n);
    char short_[64];
    size_t size_ = 0;
    bool spilled_ = false;
    std::string long_;
  };

  // The 16-bit validation number that a stored variant equals under the
  // Basic "=" with a 16-bit number: numbers of integral value (Empty counts
  // as 0, numeric text by its number). Null, dates, other text and numbers
  // out of range equal no validation number.
  static std::optional<int16_t> ValNoKey(const Value& v);
  // The text a stored variant compares as: Empty as "", other values by
  // their text form; Null compares with nothing.
  static std::optional<std::string> TextKey(const Value& v);

 private:
  // An open-addressing table over the keys: a slot holds the upper half of
  // its key's hash code beside the key's entry, so a look-up walks one
  // contiguous array and compares a key only when the codes agree. Half of
  // the slots at least stay free, which keeps every walk short.
  struct Entry {
    std::string key;
    std::vector<int> elements;
  };
  static size_t Hash(std::string_view key) noexcept { return std::hash<std::string_view>{}(key); }
  // The entry of the key, -1 when it has none.
  long Find(std::string_view key, size_t hash) const noexcept;
  void Insert(size_t hash, uint32_t entry) noexcept;
  void Rehash(size_t slots);
  Entry& EntryOf(std::string&& key);

  std::vector<Entry> entries_;  // in the order their keys were first added
  std::vector<uint64_t> slots_;  // 0 free, else the code's upper half << 32 | entry + 1
};

}  // namespace nimbrel
