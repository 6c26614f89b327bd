#pragma once
// BeamInfoList: a keyed list of diagrams in insertion order. Keys compare
// without regard to letter case (ASCII); a key is present at most once.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cBeamInfo.h"

namespace nimbrel {

class BeamInfoList {
 public:
  struct Entry {
    std::string key;
    cBeamInfo info;
  };

  // Adds info under key. A key already present raises 457 ("This key is
  // already associated with an element of this collection"), the list
  // unchanged.
  void Add(const std::string& key, cBeamInfo info);
  // The entry under key, or nullptr.
  cBeamInfo* Find(std::string_view key);

  const std::vector<Entry>& Entries() const noexcept { return entries_; }
  size_t Count() const noexcept { return entries_.size(); }
  void Clear() noexcept;

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_;  // lower-cased key -> position
};

}  // namespace nimbrel
