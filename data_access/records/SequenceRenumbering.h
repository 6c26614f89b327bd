#pragma once
// Renumbering the rows of one owner (a notice or a network system) 1, 2, 3 ...
// in their seq_no order, through a recordset of their own on the shared
// connection: what the publication, coordination-system, provider and
// manufacturer sets share. Rows without a number (Null, a file's '') come
// first. Rows of one number (provider and manufact have no key on seq_no)
// go in the order of their stored values (StoredRowOrder.h: their columns
// by name, texts byte by byte), never the engine's row order, which a
// server changes when a row is updated or the table vacuumed: a file and a
// server give the same stored rows the same numbers. Two rows alike in
// every column may go in either order, which gives the same rows; each is
// written back by its own row identity (Recordset.h), so each takes a
// number of its own. The table and owner column are the caller's fixed
// names, never outside text.
//
// The renumbering takes effect whole or not at all: a transaction of its own,
// or a savepoint inside the caller's.
//
// Errors: an engine failure (3146) is raised with the engine's first error
// number and text under `source`, after undoing the renumbering; 91 before a
// shared connection is set.

#include <cstdint>
#include <string>
#include <string_view>

namespace nimbrel {

void RenumberSeqNoInOrder(std::string_view table, std::string_view owner_column, int32_t owner_id,
                          const std::string& source);

}  // namespace nimbrel
