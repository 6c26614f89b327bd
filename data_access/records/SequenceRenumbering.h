#pragma once
// Renumbering the rows of one owner (a notice or a network system) 1, 2, 3 ...
// in their seq_no order, through a recordset of their own on the shared
// connection: what the publication, coordination-system, provider and
// manufacturer sets share. Rows with equal numbers are numbered in the order
// the engine returns them. The table and owner column are the caller's fixed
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
