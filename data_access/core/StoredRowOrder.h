#pragma once
// StoredRowOrder: the order of rows that their number cannot tell apart (two
// rows of one number, in a table made without its (owner, seq_no) key), by
// what a file and a server keep alike: the rows' own stored values, as every
// read gives them (a file's '' in a number or date column and a server's NaN
// read as Null). Never by the engine's row identity (SQLite's rowid,
// PostgreSQL's ctid): a server gives an updated row a new one, and VACUUM
// FULL or CLUSTER (a file's VACUUM too) move rows to new ones, so the same
// stored rows would take other places, and what names their number follow
// another row, on each engine.
//
// Pure functions of the values and names given; they raise nothing.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Value.h"

namespace nimbrel {

// Compares two stored values: a missing one (Null, Empty, a NaN, an empty
// text) first, then numbers by value whatever their width, then dates by
// value, then texts byte by byte (no case folding, no collation, which
// each engine sets its own way). Negative, zero or positive.
int CompareStored(const Value& a, const Value& b) noexcept;

// True when `a` comes before `b`: their values compared in turn by
// CompareStored (equal lengths).
bool StoredBefore(std::span<const Value> a, std::span<const Value> b) noexcept;

// The places in `names` (a row's column names as a read of `table` gave
// them, any case) of the columns rows of one number are ordered by, in
// that order: the table's leading column (assgn: freq_mhz, its frequency)
// first, then every other column by its lower-case name, byte by byte, so
// that neither engine's catalog order counts. Columns named in `alike`
// (those equal in every row compared: the owner, seq_no) are left out, as
// is a name that repeats an earlier one.
std::vector<size_t> StoredOrderColumns(std::string_view table, std::span<const std::string> names,
                                       std::span<const std::string_view> alike);

}  // namespace nimbrel
