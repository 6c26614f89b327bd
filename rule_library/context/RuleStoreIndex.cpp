/*
 * Keeps a hash table from composed text keys to lists of element numbers. Add goes through
 * EntryOf, which finds the key's entry or appends one; First and All hash the key asked for and
 * share the same Find. Keys and lists live in entries_, while slots_ only points into it and can
 * be rebuilt by Rehash. Key and Probe have to compose identical bytes from the same parts, or a
 * look-up misses what was added.
 */
#include "RuleStoreIndex.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "BasicRuntime.h"

namespace nimbrel {
namespace {

constexpr char kSeparator = '\x1f';

const std::vector<int>& NoElements() {
  static const std::vector<int> none;
  return none;
}

// The decimal text of n in digits (sign included), as std::to_string gives it.
std::string_view Digits(int16_t n, char (&digits)[8]) {
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  (void)ec;  // an int16_t always fits
  return {digits, static_cast<size_t>(end - digits)};
}

void AppendNumber(std::string& out, int16_t n) {
  char digits[8];
  out.append(Digits(n, digits));
}

}  // namespace

void RuleStoreIndex::Clear() noexcept {
  entries_.clear();
  slots_.clear();
}

void RuleStoreIndex::Reserve(size_t keys) {
  entries_.reserve(keys);
  if (slots_.size() < 2 * keys) Rehash(2 * keys);
}

void RuleStoreIndex::Rehash(size_t slots) {
  // A power of two lets a mask pick the slot, and the floor of 16 turns the zero that EntryOf asks
  // for on an empty index into a usable table.
  size_t size = 16;
  while (size < slots) size *= 2;
  slots_.assign(size, 0);
  for (size_t e = 0; e < entries_.size(); ++e) Insert(Hash(entries_[e].key), static_cast<uint32_t>(e));
}

// Neither looks for the key nor checks for room: the caller has made sure that the key is absent
// and a slot is free, since the walk ends only at a zero slot.
void RuleStoreIndex::Insert(size_t hash, uint32_t entry) noexcept {
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = (static_cast<uint64_t>(hash >> 32) << 32) | (static_cast<uint64_t>(entry) + 1);
}

long RuleStoreIndex::Find(std::string_view key, size_t hash) const noexcept {
  if (slots_.empty()) return -1;
  const size_t mask = slots_.size() - 1;
  const uint64_t code = static_cast<uint64_t>(hash >> 32);
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint64_t slot = slots_[i];
    // A free slot proves the key absent, because entries are not removed one by one; Clear drops
    // them all.
    if (slot == 0) return -1;
    if ((slot >> 32) != code) continue;
    const long entry = static_cast<long>(slot & 0xffffffffu) - 1;
    if (entries_[static_cast<size_t>(entry)].key == key) return entry;
  }
}

RuleStoreIndex::Entry& RuleStoreIndex::EntryOf(std::string&& key) {
  const size_t hash = Hash(key);
  const long found = Find(key, hash);
  if (found >= 0) return entries_[static_cast<size_t>(found)];
  // Growth comes before the append, because Rehash inserts every entry present and the new one
  // would otherwise get two slots. With 16 slots the eighth key fits (2 * 8 = 16) and the ninth
  // (18) doubles the table to 32.
  if (2 * (entries_.size() + 1) > slots_.size()) Rehash(2 * slots_.size());
  entries_.push_back(Entry{std::move(key), {}});
  Insert(hash, static_cast<uint32_t>(entries_.size() - 1));
  return entries_.back();
}

void RuleStoreIndex::Add(const std::string& key, int element) { EntryOf(std::string(key)).elements.push_back(element); }

void RuleStoreIndex::Add(std::string&& key, int element) { EntryOf(std::move(key)).elements.push_back(element); }

int RuleStoreIndex::First(std::string_view key) const {
  const long entry = Find(key, Hash(key));
  return entry < 0 ? 0 : entries_[static_cast<size_t>(entry)].elements.front();
}

const std::vector<int>& RuleStoreIndex::All(std::string_view key) const {
  const long entry = Find(key, Hash(key));
  return entry < 0 ? NoElements() : entries_[static_cast<size_t>(entry)].elements;
}

std::string RuleStoreIndex::Key(std::string_view a) { return std::string(a); }

std::string RuleStoreIndex::Key(std::string_view a, int16_t n) {
  std::string key;
  // Seven more bytes hold the separator and up to six characters of number, as in -32768.
  key.reserve(a.size() + 7);
  key.append(a);
  key.push_back(kSeparator);
  AppendNumber(key, n);
  return key;
}

std::string RuleStoreIndex::Key(std::string_view a, int16_t n, std::string_view b) {
  std::string key = Key(a, n);
  key.push_back(kSeparator);
  key.append(b);
  return key;
}

std::string RuleStoreIndex::Key(std::string_view a, std::string_view b) {
  std::string key;
  key.reserve(a.size() + b.size() + 1);
  key.append(a);
  key.push_back(kSeparator);
  key.append(b);
  return key;
}

RuleStoreIndex::Probe::Probe(std::string_view a, int16_t n) {
  Append(a);
  Append({&kSeparator, 1});
  AppendNumber(n);
}

RuleStoreIndex::Probe::Probe(std::string_view a, int16_t n, std::string_view b) : Probe(a, n) {
  Append({&kSeparator, 1});
  Append(b);
}

RuleStoreIndex::Probe::Probe(std::string_view a, std::string_view b) {
  Append(a);
  Append({&kSeparator, 1});
  Append(b);
}

void RuleStoreIndex::Probe::Append(std::string_view s) {
  // Exactly 64 bytes still fit. With 60 held, 5 more move the text to long_, and from then on
  // size_ is no longer read.
  if (!spilled_ && size_ + s.size() > sizeof short_) {
    long_.assign(short_, size_);
    spilled_ = true;
  }
  if (spilled_) {
    long_.append(s);
    return;
  }
  std::memcpy(short_ + size_, s.data(), s.size());
  size_ += s.size();
}

void RuleStoreIndex::Probe::AppendNumber(int16_t n) {
  char digits[8];
  Append(Digits(n, digits));
}

std::optional<int16_t> RuleStoreIndex::ValNoKey(const Value& v) {
  double number = 0;
  if (v.IsEmpty()) {
    number = 0;
  } else if (v.IsNumber()) {
    number = v.NumberAsDouble();
  } else if (v.IsString() && basic::IsNumeric(v)) {
    number = basic::CDbl(v);
  } else {
    return std::nullopt;
  }
  // The range test precedes the cast because converting an out-of-range double to int16_t is
  // undefined. 112.5 and 40000 both give nullopt.
  if (number != std::floor(number) || number < std::numeric_limits<int16_t>::min() ||
      number > std::numeric_limits<int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int16_t>(number);
}

std::optional<std::string> RuleStoreIndex::TextKey(const Value& v) {
  if (v.IsNull()) return std::nullopt;
  return basic::ToText(v);
}

}  // namespace nimbrel
