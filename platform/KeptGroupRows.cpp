/*
 * Splits the result of one wide read into groups, so that each can be looked up later by its id.
 * Of picks the kept read for a statement and its other values, Take fills it, and Find hands out a
 * group as a range of rows in a shared chunk.
 */
#include "KeptGroupRows.h"

#include <optional>
#include <string_view>

#include "CellCodec.h"

namespace nimbrel {

std::optional<int64_t> KeptGroupRows::GroupKey(const Value& v) {
  switch (v.Type()) {
    case VType::Integer:
      return v.RawInteger();
    case VType::Long:
      return v.RawLong();
    case VType::Double: {
      const double d = v.RawDouble();
      // The range is tested before the cast, which is undefined for a double that does not fit; a
      // NaN fails the test too. 7.0 gives 7, 7.5 gives nothing.
      if (d >= -2147483648.0 && d <= 2147483647.0 && d == static_cast<double>(static_cast<int64_t>(d))) {
        return static_cast<int64_t>(d);
      }
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

bool KeptGroupRows::Read::Find(int64_t grp_id, Group& out) const {
  const auto it = groups_.find(grp_id);
  if (it == groups_.end()) return false;
  out = it->second;
  return true;
}

bool KeptGroupRows::Read::Take(Statement& wide, int first_column) {
  // Described once it has run: a statement run once is described by its run.
  bool on_row = wide.Step();
  const int count = wide.ColumnCount() - first_column;
  if (count <= 0) return false;
  auto chunk = std::make_shared<Chunk>();
  for (int c = 0; c < count; ++c) chunk->columns.push_back(wide.Column(first_column + c));
  // Each group's rows in the order read: the read is ordered by group.
  std::vector<std::pair<int64_t, std::pair<size_t, size_t>>> read;
  size_t rows = 0;
  Value cell;  // its text's storage serves every cell
  for (; on_row; on_row = wide.Step()) {
    const std::optional<int64_t> id = GroupKey(wide.Get(0));
    if (!id) continue;
    // Ids 5, 5, 9, 12, where 9 has no rows, give 5 the rows 0 and 1, 9 an empty range at 2, and 12
    // the row 2. A group without rows is thus still found.
    if (read.empty() || read.back().first != *id) read.push_back({*id, {rows, 0}});
    if (wide.IsNull(1)) continue;  // a group without rows
    std::string& packed = chunk->rows.AppendRow();
    for (int c = 0; c < count; ++c) {
      wide.Read(first_column + c, cell);
      cells::Put(packed, cell);
    }
    ++read.back().second.second;
    ++rows;
  }
  std::shared_ptr<const Chunk> kept = std::move(chunk);
  // Groups are entered only after the last row is read, so a read that raises midway changes none.
  for (const auto& [id, place] : read) groups_[id] = Group{kept, place.first, place.second};
  return true;
}

KeptGroupRows::Read& KeptGroupRows::Of(std::string_view sql, std::span<const Value> params, int group_param) {
  std::string key(sql);
  key += '\0';
  for (size_t i = 0; i < params.size(); ++i) {
    if (static_cast<int>(i) != group_param) cells::Put(key, params[i]);
  }
  return reads_[key];
}

}  // namespace nimbrel
