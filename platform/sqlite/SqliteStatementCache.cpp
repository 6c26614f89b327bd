/*
 * Keeps idle compiled statements in one list per SQL text. Take pops the newest and returns a slot
 * pointing at that list, through which Give later puts the statement back without hashing again.
 * Clear finalizes the idle ones and advances the epoch, which voids slots handed out before.
 */
#include "SqliteStatementCache.h"

#include <sqlite3.h>

#include <bit>
#include <cctype>
#include <cstring>

#include "Connection.h"

namespace nimbrel {

size_t SqliteStatementCache::Hash::operator()(std::string_view s) const noexcept {
  constexpr uint64_t kMultiplier = 0x517cc1b727220a95ull;
  uint64_t h = s.size();
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    h = (std::rotl(h, 5) ^ word) * kMultiplier;
  }
  // Zero-padded last 0 to 7 bytes: an 11-byte text takes one full step, then 3 bytes here.
  uint64_t tail = 0;
  std::memcpy(&tail, s.data() + i, s.size() - i);
  h = (std::rotl(h, 5) ^ tail) * kMultiplier;
  // The table takes the hash modulo its bucket count: the high bits,
  // which every byte reached, go into the low ones.
  return static_cast<size_t>(h ^ (h >> 29));
}

SqliteStatementCache::Slot SqliteStatementCache::Take(std::string_view sql, Entry& entry) {
  auto it = idle_.find(sql);
  // Rehashing does not move the map's elements, so the list's address stays valid until Clear.
  if (it == idle_.end()) it = idle_.try_emplace(std::string(sql)).first;
  std::vector<Entry>& idle = it->second;
  if (!idle.empty()) {
    entry = std::move(idle.back());
    idle.pop_back();
    --idle_count_;
  }
  return Slot{&idle, epoch_};
}

void SqliteStatementCache::Give(const Slot& slot, Entry entry) noexcept {
  if (slot.epoch != epoch_ || slot.idle == nullptr) {
    sqlite3_finalize(entry.stmt);
    return;
  }
  if (idle_count_ >= kCapacity) {
    // This destroys the list the slot points to, so the returned statement is finalized too, not
    // stored.
    Clear();
    sqlite3_finalize(entry.stmt);
    return;
  }
  try {
    slot.idle->push_back(std::move(entry));
    ++idle_count_;
  } catch (...) {
    sqlite3_finalize(entry.stmt);
  }
}

void SqliteStatementCache::Clear() noexcept {
  for (auto& [sql, idle] : idle_) {
    for (Entry& entry : idle) sqlite3_finalize(entry.stmt);
  }
  idle_.clear();
  idle_count_ = 0;
  ++epoch_;
}

bool SqliteStatementCache::ChangesSchema(std::string_view sql) noexcept {
  return nimbrel::ChangesSchema(sql, Backend::Sqlite);
}

}  // namespace nimbrel
