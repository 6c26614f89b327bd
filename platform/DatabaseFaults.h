#pragma once
// DatabaseFaults: the failures of a database itself that this thread has
// met: a lock or a statement that waited too long, a connection that was
// lost, a file that could not be read or written, a full disk, a database
// that is corrupt or out of memory. The backends note every engine error
// at the one place where they turn it into an Error (RaiseSqlite, the ODBC
// diagnostics); whoever must tell a failure of the database from a failure
// of its own code asks whether a fault was noted since a mark it took.
// The Error that reaches that caller cannot tell: a validator that meets a
// failed read records it and raises an error of its own class.
//
// Errors of the statement itself (a missing table or column, a constraint,
// a wrong type) are not faults: the database works and said no.
//
// Per thread, like the connections it is about: a connection and its
// statements are used by one thread at a time. Never raises.

#include <cstdint>
#include <optional>
#include <vector>

#include "Error.h"

namespace nimbrel {

class DatabaseFaults {
 public:
  // Whether an engine error of a database file (its extended result code)
  // or of a data source (its SQLSTATE) is a fault of the database itself.
  static bool IsFileFault(int extended_rc) noexcept;
  static bool IsServerFault(const EngineError& error) noexcept;

  // Notes the first fault among the errors of one failed call.
  static void NoteFile(const EngineError& error);
  static void NoteServer(const std::vector<EngineError>& errors);
  // Notes an error as a fault whatever its kind: a failure after which
  // the engine ended the open transaction by itself.
  static void Note(const EngineError& error);

  // What was noted so far, for Withdraw.
  struct Noted {
    uint64_t count = 0;
    EngineError last;
  };
  static Noted Current();
  // Forgets what was noted after `before` was taken: a failure met since
  // was recovered from (the same rows read another way), and is no fault
  // of the database.
  static void Withdraw(const Noted& before);

  // A mark to compare with later: faults noted after it are Since(mark).
  static uint64_t Mark() noexcept;
  // The last fault noted after `mark`, if any.
  static std::optional<EngineError> Since(uint64_t mark);
};

}  // namespace nimbrel
