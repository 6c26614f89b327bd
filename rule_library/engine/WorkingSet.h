#pragma once
// WorkingSet: a vector used as a fixed-capacity set of the rule engine;
// Count() entries are valid. Clearing keeps the entries, so refilling reuses
// their storage; appending past the capacity raises subscript error 9.

#include <vector>

#include "Error.h"

namespace nimbrel {

template <typename T, int kCapacity>
class WorkingSet {
 public:
  static constexpr int Capacity = kCapacity;
  void Clear() noexcept { count_ = 0; }
  int Count() const noexcept { return count_; }
  // The next entry, reusing an earlier one's storage; 9 past the capacity.
  T& Append() {
    if (count_ >= kCapacity) Raise(err::kSubscript, "WorkingSet");
    if (static_cast<size_t>(count_) == items_.size()) items_.emplace_back();
    return items_[static_cast<size_t>(count_++)];
  }
  // Entry i, from 0.
  T& operator[](int i) { return items_[static_cast<size_t>(i)]; }
  const T& operator[](int i) const { return items_[static_cast<size_t>(i)]; }

 private:
  std::vector<T> items_;
  int count_ = 0;
};

}  // namespace nimbrel
