#pragma once
// OdbcWaits: how long one OdbcConnection's session waits, and the
// connection's use of its watchdog for them. On PostgreSQL the session's
// lock_timeout and statement_timeout end a statement that waits for a lock
// or runs past its limit on the server (SQLSTATE 55P03, 57014); other
// engines keep their own. A statement limit also makes the watchdog report
// a call that outlasts it by OdbcConnection::kOverdueGrace as overdue.
//
// Owned by the connection, whose session and watchdog it borrows (both
// outlive it). Raises the server's refusal of a setting as 3146.

#include <chrono>
#include <functional>

namespace nimbrel {

class OdbcConnection;
class OdbcWatchdog;

class OdbcWaits {
 public:
  OdbcWaits(OdbcConnection& cn, OdbcWatchdog& watchdog) noexcept : cn_(cn), watchdog_(watchdog) {}
  OdbcWaits(const OdbcWaits&) = delete;
  OdbcWaits& operator=(const OdbcWaits&) = delete;

  // How long a statement waits for a lock another connection holds, and how
  // long one statement may run (zero keeps the server's own).
  void Set(std::chrono::milliseconds lock_wait, std::chrono::milliseconds statement_limit);
  // Runs `wait`, a statement that waits for a lock another connection
  // holds, with the lock wait as its only limit (see
  // OdbcConnection::RunWaitingForLock); the statement limit is set again
  // afterwards, whatever the outcome.
  void RunWaitingForLock(const std::function<void()>& wait);

  // What Set was given.
  std::chrono::milliseconds LockWait() const noexcept { return lock_wait_; }
  std::chrono::milliseconds StatementLimit() const noexcept { return statement_limit_; }

 private:
  // The session's statement_timeout (PostgreSQL); zero: none.
  void SetStatementTimeout(std::chrono::milliseconds limit);

  OdbcConnection& cn_;
  OdbcWatchdog& watchdog_;
  std::chrono::milliseconds lock_wait_{0};
  std::chrono::milliseconds statement_limit_{0};
};

}  // namespace nimbrel
