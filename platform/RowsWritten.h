#pragma once
// RowsWritten: the check of a write that must reach a known number of rows.
// A trigger can skip a row without an error (SQLite's RAISE(IGNORE), a
// server's BEFORE trigger that returns no row): the statement succeeds and
// the row is not there. The count of rows the engine says it wrote is then
// the only sign, so whoever must know that its rows were written compares
// that count with the rows it meant.

#include <cstdint>
#include <string_view>

namespace nimbrel {

// Raises Error 3197 (source `source`) unless `written` equals `meant`:
// "Only <written> of <meant> rows were written to table <table>: the
// database passed the others over without an error (a trigger may do so)".
void RequireRowsWritten(int64_t written, int64_t meant, std::string_view source, std::string_view table);

}  // namespace nimbrel
