#include "ValMsgCache.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "Connection.h"

namespace nimbrel {

ValMsgCache& ValMsgCache::OfThread() {
  thread_local ValMsgCache cache;
  return cache;
}

bool ValMsgCache::Holds(const Connection& cn) {
  // The address alone could be a new connection where a closed one was;
  // the weak reference tells them apart.
  if (cn_address_ == &cn && !cn_.expired()) return true;
  Clear();
  cn_ = cn.weak_from_this();
  if (cn_.expired()) return false;  // not shared: nothing would tell a later one apart
  cn_address_ = &cn;
  return true;
}

void ValMsgCache::Clear() noexcept {
  if (!messages_.empty()) messages_.clear();
  cn_.reset();
  cn_address_ = nullptr;
}

void ValMsgCache::Compose(const ValMsgKey& key) {
  // Each text with its length before it, so that no two keys run together.
  key_.clear();
  auto append = [this](const void* bytes, size_t size) { key_.append(static_cast<const char*>(bytes), size); };
  for (std::string_view text : {std::string_view(key.language), std::string_view(key.spa_earth),
                                std::string_view(key.ntc_code), std::string_view(key.rul_id)}) {
    const auto size = static_cast<uint32_t>(text.size());
    append(&size, sizeof size);
    append(text.data(), text.size());
  }
  append(&key.val_no, sizeof key.val_no);
  append(&key.seq_no, sizeof key.seq_no);
}

const ValMsgCache::Message* ValMsgCache::Find(const Connection& cn, const ValMsgKey& key) {
  if (!Holds(cn)) return nullptr;
  Compose(key);
  const auto it = messages_.find(key_);
  return it == messages_.end() ? nullptr : &it->second;
}

void ValMsgCache::Keep(const Connection& cn, const ValMsgKey& key, Message message) {
  if (!Holds(cn)) return;
  Compose(key);
  messages_.insert_or_assign(key_, std::move(message));
}

}  // namespace nimbrel
