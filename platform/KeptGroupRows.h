#pragma once
// KeptGroupRows: the answers of notice-wide reads (NoticeWideRead) that a
// connection keeps, so that each group's read after the first is answered
// without a round trip: per statement text and the values of its other
// placeholders, the statement's columns and, per group of the notices read
// so far, that group's rows in the statement's order.
//
// What is kept holds only while nothing writes the tables read: the owner
// empties it before any statement that may write them and at every
// transaction's end or rollback to a savepoint.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "PackedRows.h"
#include "Statement.h"
#include "Value.h"

namespace nimbrel {

class KeptGroupRows {
 public:
  // The rows of one wide read, each packed as a buffered recordset packs
  // its rows: a notice's rows as Values, each 48 bytes and its text on the
  // heap, grown in one array, took several times the memory, all of it
  // fresh from the system, and that was most of what keeping them cost (far
  // more while other processes on the machine did the same). Shared with
  // the statements that serve them, so that emptying what is kept never
  // pulls rows from under a statement still reading them.
  struct Chunk {
    std::vector<ColumnInfo> columns;
    PackedRows rows;
  };
  // One group's rows of one statement: rows of chunk from first on.
  struct Group {
    std::shared_ptr<const Chunk> chunk;
    size_t first = 0;
    size_t rows = 0;
  };
  // What is kept of a statement text and its other placeholders' values.
  class Read {
   public:
    // The group's rows; false when the group was not among those read.
    bool Find(int64_t grp_id, Group& out) const;
    // Whether the group was asked for and found in no notice read.
    bool Unknown(int64_t grp_id) const { return unknown_.count(grp_id) > 0; }
    void NoteUnknown(int64_t grp_id) { unknown_.insert(grp_id); }
    // Takes the rows of a wide read, its columns from first_column on: the
    // group statement's own, as the wide read passes them through (names,
    // types and the tables they come from). False, nothing taken, when it
    // has no such column.
    bool Take(Statement& wide, int first_column);

   private:
    std::unordered_map<int64_t, Group> groups_;
    std::unordered_set<int64_t> unknown_;
  };

  // A group's id as a bound value gives it (a whole number of 32 bits);
  // nothing for any other value, which is then read as it stands.
  static std::optional<int64_t> GroupKey(const Value& v);
  // The kept read of a text and its placeholders' values (the group's,
  // at group_param, left out), made empty when new.
  Read& Of(std::string_view sql, std::span<const Value> params, int group_param);
  void Clear() noexcept { reads_.clear(); }

 private:
  std::unordered_map<std::string, Read> reads_;
};

}  // namespace nimbrel
