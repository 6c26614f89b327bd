/*
 * Keeps the entries in a vector and maps each lower-cased key to a position there, so the two must
 * grow and be cleared together.
 */
#include "BeamInfoList.h"

#include <utility>

#include "BasicRuntime.h"
#include "Error.h"

namespace nimbrel {
namespace {

constexpr int32_t kKeyInUse = 457;

}  // namespace

void BeamInfoList::Add(const std::string& key, cBeamInfo info) {
  auto [it, added] = index_.try_emplace(basic::LCase(key), entries_.size());
  if (!added) {
    throw Error(kKeyInUse, "BeamInfoList", "This key is already associated with an element of this collection");
  }
  entries_.push_back({key, std::move(info)});
}

cBeamInfo* BeamInfoList::Find(std::string_view key) {
  const auto it = index_.find(basic::LCase(key));
  // Points into the vector: a later Add that reallocates, or Clear, invalidates it.
  return it == index_.end() ? nullptr : &entries_[it->second].info;
}

void BeamInfoList::Clear() noexcept {
  entries_.clear();
  index_.clear();
}

}  // namespace nimbrel
