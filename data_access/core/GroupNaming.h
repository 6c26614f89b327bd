#pragma once
// GroupNaming: the rows that name a group in a column of their own, beside
// the grp_id of the rows below it: C/I and plan reference rows (on either
// side of the pair they describe), planned straps (either side), other
// groups' links to it and their values against it as their up-link. A group
// id is handed out again (the highest plus one; on a server once the year's
// range is used up), so whoever removes a group removes these rows with it,
// or the next group of that id inherits them.
//
// Tables an older database lacks are passed over (asked first: inside the
// caller's transaction a failed statement would spoil the rest of it on a
// server); any other failure is raised unchanged, the earlier deletions
// done: the caller runs the removal whole or not at all. The single steps
// other programs call clear each failure instead (NamingFailures).

#include <string_view>

#include "Connection.h"
#include "Value.h"

namespace nimbrel {

// Each choice takes what the one before it takes, and more.
enum class GroupNamingRows {
  // The C/I rows of the group's own down-link side and the plan reference
  // rows on either side: what goes with a group that comes back under its
  // id (the C/I rows of other groups that name it stay for it).
  kOwnReferences,
  kPlanReferences,  // the C/I and plan reference rows, on every side
  kAll,             // those and the straps, links and up-link values
};

enum class NamingFailures {
  kRaise,      // the first failed delete is raised, the earlier ones done
  kClearEach,  // each failed delete is undone alone and the next one runs
};

// Deletes the rows (of `which`) naming a group that `groups` selects: the
// text that follows the column, with one "?" for `key` (" = ?" for one
// group; " IN (SELECT grp_id FROM grp WHERE ntc_id = ?)" for a notice's).
// kClearEach never raises for a failed delete (inside the caller's
// transaction each runs behind a savepoint of its own); the catalog
// question before it may still raise.
void DeleteRowsNamingGroups(Connection& cn, GroupNamingRows which, std::string_view groups, const Value& key,
                            NamingFailures failures = NamingFailures::kRaise);

}  // namespace nimbrel
