#pragma once
// PackedRows: the rows of a buffered recordset, each packed with CellCodec
// into fixed-size chunks. Chunks never move once allocated, so a growing
// selection copies no earlier rows; a row rewritten after an update is packed
// anew and its index entry repointed.

#include <cstdint>
#include <string>
#include <vector>

#include "CellCodec.h"
#include "Value.h"

namespace nimbrel {

class PackedRows {
 public:
  void Clear() noexcept {
    chunks_.clear();
    index_.clear();
  }
  size_t Count() const noexcept { return index_.size(); }

  // Starts a new row at the end; append its cells to the returned buffer.
  std::string& AppendRow() {
    index_.push_back(0);
    return StartRow(index_.size() - 1);
  }
  // Starts packing row anew (the old bytes become garbage).
  std::string& StartRow(size_t row) {
    if (chunks_.empty() || chunks_.back().size() + kSlack > kChunkSize) {
      chunks_.emplace_back();
      chunks_.back().reserve(kChunkSize);
    }
    index_[row] = (static_cast<uint64_t>(chunks_.size() - 1) << 32) | chunks_.back().size();
    return chunks_.back();
  }
  const char* Row(size_t row) const noexcept {
    const uint64_t at = index_[row];
    return chunks_[at >> 32].data() + (at & 0xffffffffu);
  }
  // Unpacks row's first `count` cells into out (resized to them, its
  // values' storage reused).
  void Unpack(size_t row, size_t count, std::vector<Value>& out) const {
    out.resize(count);
    const char* p = Row(row);
    for (Value& v : out) cells::Get(p, v);
  }

 private:
  // A chunk takes rows until less than kSlack bytes are left; a longer row
  // just grows its chunk.
  static constexpr size_t kChunkSize = 64 * 1024;  // below the allocator's mmap threshold: freed chunks are reused
  static constexpr size_t kSlack = 4096;
  std::vector<std::string> chunks_;
  std::vector<uint64_t> index_;  // chunk << 32 | offset
};

}  // namespace nimbrel
