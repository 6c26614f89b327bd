/*
 * Hands out compiled statements by SQL text and takes them back. Take returns a Slot with the
 * address of that text's idle list and the current epoch, so Give can put the statement back
 * without hashing the text again. Clear destroys the lists and raises the epoch; a Slot made
 * earlier then no longer matches, and its pointer is not followed.
 */
#include "SqliteStatementCache.h"

#include <sqlite3.h>

#include <bit>
#include <cctype>
#include <cstring>

namespace nimbrel {

size_t SqliteStatementCache::Hash::operator()(std::string_view s) const noexcept {
  constexpr uint64_t kMultiplier = 0x517cc1b727220a95ull;
  // The length is the seed because the tail is padded with zero bytes: otherwise "a" and "a"
  // followed by a NUL would hash alike.
  uint64_t h = s.size();
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    h = (std::rotl(h, 5) ^ word) * kMultiplier;
  }
  uint64_t tail = 0;
  // Copies 0 to 7 bytes: a text of 20 bytes gives two words and a tail of 4.
  std::memcpy(&tail, s.data() + i, s.size() - i);
  h = (std::rotl(h, 5) ^ tail) * kMultiplier;
  // The table takes the hash modulo its bucket count: the high bits,
  // which every byte reached, go into the low ones.
  return static_cast<size_t>(h ^ (h >> 29));
}

SqliteStatementCache::Slot SqliteStatementCache::Take(std::string_view sql, Entry& entry) {
  auto it = idle_.find(sql);
  if (it == idle_.end()) it = idle_.try_emplace(std::string(sql)).first;
  std::vector<Entry>& idle = it->second;
  if (!idle.empty()) {
    // entry is written only here; when nothing is idle it stays as the caller passed it.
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
    // Clear destroys the list slot.idle points to, so this statement is finalized instead of being
    // pushed.
    Clear();
    sqlite3_finalize(entry.stmt);
    return;
  }
  try {
    slot.idle->push_back(std::move(entry));
    ++idle_count_;
  } catch (...) {
    // stmt is a plain pointer, which a move leaves in place, so it can still be finalized when
    // push_back fails to allocate.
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
  size_t i = 0;
  for (;;) {
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])) != 0) ++i;
    if (sql.substr(i, 2) == "--") {
      const size_t end = sql.find('\n', i);
      i = end == std::string_view::npos ? sql.size() : end + 1;
    } else if (sql.substr(i, 2) == "/*") {
      const size_t end = sql.find("*/", i + 2);
      i = end == std::string_view::npos ? sql.size() : end + 2;
    } else {
      break;
    }
  }
  // Most statements are SELECT, INSERT or UPDATE: told by the first letter.
  if (i >= sql.size()) return false;
  // Setting bit 0x20 turns an ASCII capital into its small letter: 'C' (0x43) becomes 'c' (0x63).
  switch (sql[i] | 0x20) {
    case 'c':
    case 'd':
    case 'a':
    case 'r': break;
    default: return false;
  }
  auto starts = [&](std::string_view word) {
    if (sql.size() - i < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k) {
      if (std::toupper(static_cast<unsigned char>(sql[i + k])) != word[k]) return false;
    }
    return true;
  };
  return starts("CREATE") || starts("DROP") || starts("ALTER") || starts("ROLLBACK");
}

}  // namespace nimbrel
