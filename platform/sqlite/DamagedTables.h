#pragma once
// DamagedTables: which tables of a notice database file are damaged, asked
// after a statement failed on a damaged page ("database disk image is
// malformed"). The engine's error names no table, and the statement that
// met the damage may read several: the engine's own quick check of each
// table of the file tells which. The write that failed next (a finding's)
// is no cause of its own. Every reader of a notice file that tells a user
// why it failed says it in the same words: the run (batch line and
// window), the window's list of notices and the report viewer.
//
// Reads the file's catalog and pages only; on a server database it finds
// nothing. Never raises (Said only for want of memory): a check that cannot
// run names no table, and the checks' own failures are not left noted as
// faults of the run (DatabaseFaults).

#include <string>
#include <vector>

#include "Error.h"

namespace nimbrel {

class Connection;

class DamagedTables {
 public:
  // Whether an engine error of a file says that the file is damaged.
  static bool IsDamage(const EngineError& error) noexcept;

  // The tables of the file that its engine finds damaged (a table's indexes
  // count as the table's), in the catalog's order.
  static std::vector<std::string> Of(Connection& cn) noexcept;

  // What failed, for the words after the engine's: "the read of table grp
  // failed", "the read of tables grp and assgn failed".
  static std::string ReadFailed(const std::vector<std::string>& tables);

  // What failed when `error`, met on cn, says that the file is damaged:
  // ReadFailed of the tables Of(cn) finds; "" for any other error, or when
  // the check finds no table damaged.
  static std::string ReadFailedAt(Connection& cn, const EngineError& error) noexcept;

  // A read of cn that failed with `error`, as a user is told it: the
  // error's description with the engine's text and, when the file is
  // damaged, what failed: "ODBC--call failed. database disk image is
  // malformed (the read of table notice failed)".
  static std::string Said(Connection& cn, const Error& error);
};

}  // namespace nimbrel
