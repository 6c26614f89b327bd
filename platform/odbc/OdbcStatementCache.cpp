/*
 * Keeps idle handles in a stack per SQL text, and counts unprepared sends per text. Both belong to
 * the current epoch: Clear empties them and raises the number, so whatever a caller brings back
 * under an older one is refused.
 */
#include "OdbcStatementCache.h"

#include <utility>

namespace nimbrel {

bool OdbcStatementCache::Take(std::string_view sql, Entry& entry) {
  auto it = idle_.find(sql);
  // Taking a text's last handle leaves its empty vector in the map, so finding the key is not
  // enough.
  if (it == idle_.end() || it->second.empty()) return false;
  entry = std::move(it->second.back());
  it->second.pop_back();
  --idle_count_;
  return true;
}

void OdbcStatementCache::Give(std::string_view sql, uint64_t epoch, Entry entry) {
  if (epoch != epoch_) return Discard(std::move(entry.stmt), Keep::None);
  // This clearing also raises the epoch, yet the entry in hand passed its check above and is still
  // kept, as the first of the new epoch.
  if (idle_count_ >= kCapacity) Clear(Keep::None);
  auto it = idle_.find(sql);
  if (it == idle_.end()) it = idle_.emplace(std::string(sql), std::vector<Entry>()).first;
  it->second.push_back(std::move(entry));
  ++idle_count_;
}

int OdbcStatementCache::Sent(std::string_view sql) const {
  const auto it = sent_.find(sql);
  return it == sent_.end() ? 0 : it->second;
}

void OdbcStatementCache::NoteSent(std::string_view sql, uint64_t epoch) {
  if (epoch != epoch_) return;
  // A bound like the idle handles': texts are the program's own, few.
  if (sent_.size() >= kCapacity * 4) sent_.clear();
  auto it = sent_.find(sql);
  if (it == sent_.end()) it = sent_.emplace(std::string(sql), 0).first;
  ++it->second;
}

void OdbcStatementCache::Discard(odbc::StatementHandle stmt, Keep keep) {
  switch (keep) {
    case Keep::None: stmt.reset(); break;
    case Keep::UntilEnded: held_.push_back(std::move(stmt)); break;
    case Keep::UntilClosed: retired_.push_back(std::move(stmt)); break;
  }
}

void OdbcStatementCache::Clear(Keep keep) {
  // A handle taken in epoch 1 and given back in epoch 2 is freed by Give.
  ++epoch_;
  for (auto& [sql, entries] : idle_) {
    for (Entry& e : entries) Discard(std::move(e.stmt), keep);
  }
  idle_.clear();
  idle_count_ = 0;
  sent_.clear();
}

void OdbcStatementCache::Ended() {
  Clear(Keep::None);
  held_.clear();
}

void OdbcStatementCache::Closing() {
  Ended();
  retired_.clear();
}

}  // namespace nimbrel
