#pragma once
// KeyedCollection<T>: the keyed collection the cost-recovery classes hand to
// their callers: shared records in the order they were added, each under a
// text key (a group id or a category slot written as decimal text).
//
// Ownership: the collection holds shared references; a caller that keeps a
// record keeps it alive after the collection is gone.
//
// Errors (nimbrel::Error): Add with a key already present raises 457 ("This
// key is already associated with an element of this collection"); Item with
// a key or position that is not there raises 5 (invalid call).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Error.h"

namespace nimbrel {

template <class T>
class KeyedCollection {
 public:
  static constexpr int32_t kDuplicateKey = 457;

  void Add(std::string key, std::shared_ptr<T> item) {
    if (Find(key) != nullptr) {
      throw Error(kDuplicateKey, "Collection", "This key is already associated with an element of this collection");
    }
    items_.emplace_back(std::move(key), std::move(item));
  }
  int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }
  // Position 1 to Count.
  const std::shared_ptr<T>& Item(int32_t position) const {
    if (position < 1 || position > Count()) Raise(err::kInvalidCall, "Collection");
    return items_[static_cast<size_t>(position - 1)].second;
  }
  const std::shared_ptr<T>& Item(const std::string& key) const {
    const std::shared_ptr<T>* found = Find(key);
    if (found == nullptr) Raise(err::kInvalidCall, "Collection");
    return *found;
  }
  bool Contains(const std::string& key) const noexcept { return Find(key) != nullptr; }
  const std::string& Key(int32_t position) const { return items_.at(static_cast<size_t>(position - 1)).first; }

  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }

 private:
  const std::shared_ptr<T>* Find(const std::string& key) const noexcept {
    for (const auto& [k, item] : items_) {
      if (k == key) return &item;
    }
    return nullptr;
  }

  std::vector<std::pair<std::string, std::shared_ptr<T>>> items_;
};

}  // namespace nimbrel
