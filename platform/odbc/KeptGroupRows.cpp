#include "KeptGroupRows.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "CellCodec.h"

namespace nimbrel {
namespace {

std::optional<int64_t> WholeGroupId(const Value& v) {
  switch (v.Type()) {
    case VType::Integer:
      return v.RawInteger();
    case VType::Long:
      return v.RawLong();
    case VType::Double: {
      const double d = v.RawDouble();
      if (d >= -2147483648.0 && d <= 2147483647.0 && d == static_cast<double>(static_cast<int64_t>(d))) {
        return static_cast<int64_t>(d);
      }
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// A unit's key from the first `count` cells of the wide read's current row.
std::optional<std::string> RowKey(Statement& wide, int count) {
  if (count == 1) return KeptGroupRows::GroupKey(wide.Get(0));
  return KeptGroupRows::BeamKey(wide.Get(0), wide.Get(1));
}

}  // namespace

std::optional<std::string> KeptGroupRows::GroupKey(const Value& v) {
  const std::optional<int64_t> id = WholeGroupId(v);
  if (!id) return std::nullopt;
  std::string key(sizeof *id, '\0');
  std::memcpy(key.data(), &*id, sizeof *id);
  return key;
}

std::optional<std::string> KeptGroupRows::BeamKey(const Value& emi_rcp, const Value& beam_name) {
  if (!emi_rcp.IsString() || !beam_name.IsString()) return std::nullopt;
  // The length first, so that no two pairs of names make one key.
  std::string key = std::to_string(emi_rcp.RawString().size());
  key += ':';
  key += emi_rcp.RawString();
  key += beam_name.RawString();
  return key;
}

bool KeptGroupRows::Read::Find(const std::string& unit, Group& out) const {
  const auto it = units_.find(unit);
  if (it == units_.end()) return false;
  out = it->second;
  return true;
}

bool KeptGroupRows::Read::Take(Statement& wide, int key_columns) {
  // Described once it has run: a statement run once is described by its run.
  bool on_row = wide.Step();
  const int first_column = key_columns + 1;
  const int count = wide.ColumnCount() - first_column;
  if (count <= 0) return false;
  auto chunk = std::make_shared<Chunk>();
  for (int c = 0; c < count; ++c) chunk->columns.push_back(wide.Column(first_column + c));
  // Each unit's rows in the order read: the read is ordered by unit.
  std::vector<std::pair<std::string, std::pair<size_t, size_t>>> read;
  std::unordered_set<std::string> seen;
  size_t rows = 0;
  Value cell;  // its text's storage serves every cell
  for (; on_row; on_row = wide.Step()) {
    std::optional<std::string> unit = RowKey(wide, key_columns);
    if (!unit) continue;
    if (read.empty() || read.back().first != *unit) {
      if (!seen.insert(*unit).second) return false;
      read.push_back({std::move(*unit), {rows, 0}});
    }
    if (wide.IsNull(key_columns)) continue;  // a unit without rows
    std::string& packed = chunk->rows.AppendRow();
    for (int c = 0; c < count; ++c) {
      wide.Read(first_column + c, cell);
      cells::Put(packed, cell);
    }
    ++read.back().second.second;
    ++rows;
  }
  std::shared_ptr<const Chunk> kept = std::move(chunk);
  for (auto& [unit, place] : read) units_[std::move(unit)] = Group{kept, place.first, place.second};
  taken_ = true;
  return true;
}

KeptGroupRows::Read& KeptGroupRows::Of(std::string_view sql, std::span<const Value> other_params) {
  std::string key(sql);
  key += '\0';
  for (const Value& v : other_params) cells::Put(key, v);
  return reads_[key];
}

}  // namespace nimbrel
