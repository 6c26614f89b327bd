#pragma once
// RecordsetShape: what a Recordset learns about its statement when it opens
// (the columns, the name index, the table it writes back to and how it finds
// a row there), which is the same for every open of the same statement text
// on the same connection while the schema stands. A run opens the same few
// hundred selections once per group, so working it out again on every open
// (copying every column, hashing every name, asking for the primary key)
// cost more than reading the group's few rows.
//
// RecordsetShapes keeps the shapes of one connection by statement text and
// by whether the open may write (a read-only open has no base table). It
// keeps them for one schema epoch of the connection (Connection::
// SchemaEpoch): a statement that may change the schema moves the epoch on
// and empties it, so no column list outlives its table. A connection that
// cannot tell when its schema changes (epoch 0) keeps nothing. A shape is
// immutable once kept; recordsets share it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Statement.h"

namespace nimbrel {

// Column names compare in any case (ASCII).
struct CiNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept;
};
struct CiNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

struct RecordsetShape {
  std::string table;       // lower case; "" when the selection is not written back
  std::string load_sql;    // the text run to read the rows (with the hidden row identity when key_hidden)
  std::vector<ColumnInfo> columns;  // the caller's columns (the hidden one left out)
  std::unordered_map<std::string, int, CiNameHash, CiNameEqual> index;  // any-case name -> column
  // Columns that identify a row for writing back: primary-key columns (by
  // result index) or, when key_hidden, the engine's row identity selected as
  // an extra, hidden first column.
  std::vector<int> key_cols;
  std::vector<std::string> key_names;
  bool key_hidden = false;
  bool updatable = false;
  // Two columns whose names differ only in case: the index keeps the first.
  bool case_twins = false;

  // -1 when the selection has no such column.
  int FieldIndex(std::string_view name) const noexcept {
    auto it = index.find(name);
    if (it == index.end()) return -1;
    // Of two names that differ only in case ("Mixed" and mixed), the one
    // spelled as asked.
    if (case_twins && columns[static_cast<size_t>(it->second)].name != name) {
      for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == name) return static_cast<int>(i);
      }
    }
    return it->second;
  }
};

class RecordsetShapes {
 public:
  // Keeps at most this many shapes; a full cache starts again empty.
  static constexpr size_t kCapacity = 1024;

  // The shape kept for that text and kind in this epoch, or nullptr.
  std::shared_ptr<const RecordsetShape> Find(std::string_view sql, bool writable, uint64_t epoch);
  // Keeps a shape read in `epoch` (nothing for epoch 0).
  void Keep(std::string_view sql, bool writable, uint64_t epoch, std::shared_ptr<const RecordsetShape> shape);
  // Moves on whenever a shape is kept or the shapes are emptied. While it
  // stays where it was after a Find (and the epoch asked for too), the same
  // Find answers as it did then, so a caller may remember that answer.
  uint64_t Generation() const noexcept { return generation_; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
  };
  using Map = std::unordered_map<std::string, std::shared_ptr<const RecordsetShape>, Hash, std::equal_to<>>;
  void Expire(uint64_t epoch) noexcept;

  Map shapes_[2];  // [writable]
  uint64_t epoch_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace nimbrel
