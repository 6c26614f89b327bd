#pragma once
// RunTransaction: the one transaction of a validation run on its notice
// database, file or server. Everything the run writes (the report, the
// notice's status, the history) happens inside it, so the earlier report,
// status and history stay exactly as they were until the run commits; a
// failure rolls it all back, and a program killed half way leaves nothing
// either (SQLite rolls the file's journal back at the next opening, the
// server drops the open transaction with the connection).
//
// Begin takes the lock that keeps runs apart: on a database file the file's
// write lock (BEGIN IMMEDIATE), so runs on one file queue on it; on a server
// the notice's row (SELECT ... FOR UPDATE), so two runs of one notice never
// interleave while runs of other notices go on. Either waits up to the
// settings' LockWaitSeconds (DatabaseWaits), on a server whatever the
// statement limit, and then refuses with a message that says what is busy;
// a refused run has changed nothing. On a file Begin also writes a page and
// takes it back, so that a file whose folder cannot take the journal is
// refused here rather than half way.
//
// Borrows the connection. Never raises but from Commit; the destructor
// rolls back a transaction still open.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "OdbcWatchdog.h"

namespace nimbrel {

class Connection;
class Error;

class RunTransaction {
 public:
  explicit RunTransaction(std::shared_ptr<Connection> cn) : cn_(std::move(cn)) {}
  ~RunTransaction();
  RunTransaction(const RunTransaction&) = delete;
  RunTransaction& operator=(const RunTransaction&) = delete;

  // Begins the run's transaction on notice ntc_id of the database named
  // db_name (for the messages) and checks that the database takes a write.
  // "" when begun, else why the run cannot start (nothing begun).
  std::string Begin(int32_t ntc_id, const std::string& db_name);
  // Commits; raises the engine's error (the transaction is over either way).
  void Commit();
  // Rolls back what the run wrote; "" or why the rollback failed.
  std::string Rollback() noexcept;
  bool Open() const noexcept;
  // Whether the transaction still takes a statement: "" when it does, else
  // why not (no longer open, a lost connection, a server that aborted it).
  std::string Probe() noexcept;

  // The engine's own text of a failure, else its description.
  static std::string Why(const Error& e);
  // Whether a failure is a lock another connection held past the wait:
  // SQLite's "database is locked" and "table is locked", a server's lock
  // timeout (SQLSTATE 55P03).
  static bool IsBusy(const Error& e);
  // The refusal of a notice database file that another run or program kept
  // locked past [Database] LockWaitSeconds; `again` is what the user does
  // once it is free ("validate again", "open it again").
  static std::string BusyFile(const std::string& db_name, std::string_view again);
  // The refusal of a notice data source whose notices (the notice table,
  // or rows of it) another session kept locked past [Database]
  // LockWaitSeconds.
  static std::string BusyDataSource(const std::string& dsn);
  // Whether a commit that failed so may have been carried out all the same:
  // the connection was lost or the server ended the session before it
  // answered, so the caller cannot know.
  static bool OutcomeUnknown(const Error& e);
  // The reason of an abnormal end, with a word on the setting when a server
  // ended a statement that ran too long or waited too long for a lock, or a
  // file's statement ran too long.
  static std::string Explained(const std::string& reason);
  // Why a call on a data source is overdue (a server stopped), naming the
  // data source and the setting its limit comes from.
  static std::string Overdue(const OdbcWatchdog::Overdue& overdue);

 private:
  std::shared_ptr<Connection> cn_;
};

}  // namespace nimbrel
