#pragma once
// KeptGroupRows: the answers of notice-wide reads (NoticeWideRead) that a
// connection keeps, so that each group's or beam's read after the first is
// answered without a round trip: per statement text and the values of its
// other placeholders, the statement's columns and, per group or beam (its
// unit) of the notices read so far, that unit's rows in the statement's
// order.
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
  // One unit's rows of one statement: rows of chunk from first on.
  struct Group {
    std::shared_ptr<const Chunk> chunk;
    size_t first = 0;
    size_t rows = 0;
  };
  // What is kept of a statement text and its other placeholders' values.
  class Read {
   public:
    // The unit's rows; false when the unit was not among those read.
    bool Find(const std::string& unit, Group& out) const;
    // Whether the unit was asked for and found in no notice read.
    bool Unknown(const std::string& unit) const { return unknown_.count(unit) > 0; }
    void NoteUnknown(const std::string& unit) { unknown_.insert(unit); }
    // Takes the rows of a wide read: its first key_columns name the unit
    // (GroupKey, BeamKey), the next its place, and the rest are the unit
    // statement's own, as the wide read passes them through (names, types
    // and the tables they come from). False, nothing taken, when it has no
    // such column, or when a unit's rows do not follow each other (two
    // beams the wide read cannot tell apart).
    bool Take(Statement& wide, int key_columns);
    // Whether a wide read was taken.
    bool Taken() const noexcept { return taken_; }

   private:
    bool taken_ = false;
    std::unordered_map<std::string, Group> units_;
    std::unordered_set<std::string> unknown_;
  };

  // A group's id as a bound value gives it (a whole number of 32 bits);
  // nothing for any other value, which is then read as it stands.
  static std::optional<std::string> GroupKey(const Value& v);
  // A beam's names as bound values give them (two texts, compared byte for
  // byte); nothing for any other values.
  static std::optional<std::string> BeamKey(const Value& emi_rcp, const Value& beam_name);
  // The kept read of a text and its placeholders' values that do not name
  // the unit, made empty when new.
  Read& Of(std::string_view sql, std::span<const Value> other_params);
  void Clear() noexcept { reads_.clear(); }

 private:
  std::unordered_map<std::string, Read> reads_;
};

}  // namespace nimbrel
