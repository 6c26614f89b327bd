#include "OdbcWaits.h"

#include <algorithm>
#include <string>

#include "Error.h"
#include "OdbcConnection.h"
#include "OdbcStatement.h"
#include "OdbcWatchdog.h"

namespace nimbrel {

void OdbcWaits::Set(std::chrono::milliseconds lock_wait, std::chrono::milliseconds statement_limit) {
  lock_wait_ = lock_wait;
  statement_limit_ = statement_limit;
  if (cn_.DbmsName() != "PostgreSQL") return;
  // SET takes no parameters; the values are our own numbers.
  const auto set = [this](const char* name, std::chrono::milliseconds value) {
    if (value.count() <= 0) return;
    OdbcStatement statement(cn_, std::string("SET ") + name + " = " + std::to_string(value.count()));
    statement.Step();
  };
  set("lock_timeout", lock_wait);
  set("statement_timeout", statement_limit);
  if (statement_limit.count() > 0) watchdog_.SetLimit(statement_limit + OdbcConnection::kOverdueGrace);
}

void OdbcWaits::SetStatementTimeout(std::chrono::milliseconds limit) {
  // SET takes no parameters; the value is our own number.
  OdbcStatement statement(cn_,
                          limit.count() > 0 ? "SET statement_timeout = " + std::to_string(limit.count())
                                            : std::string("SET statement_timeout = 0"));
  statement.Step();
}

void OdbcWaits::RunWaitingForLock(const std::function<void()>& wait) {
  // Without a lock wait of its own the statement limit is the only one.
  if (lock_wait_.count() <= 0) return wait();
  const bool postgres = cn_.DbmsName() == "PostgreSQL";
  const auto overdue_after = [](std::chrono::milliseconds limit) {
    return limit.count() > 0 ? limit + OdbcConnection::kOverdueGrace : std::chrono::milliseconds(0);
  };
  if (postgres && statement_limit_.count() > 0) SetStatementTimeout(std::chrono::milliseconds(0));
  watchdog_.SetLimit(overdue_after(std::max(lock_wait_, statement_limit_)), OdbcWatchdog::LimitKind::LockWait);
  const auto restore = [&] {
    watchdog_.SetLimit(overdue_after(statement_limit_));
    if (postgres && statement_limit_.count() > 0) SetStatementTimeout(statement_limit_);
  };
  try {
    wait();
  } catch (...) {
    try {
      restore();
    } catch (const Error&) {
      // The wait's own failure says more; a transaction it ended takes the
      // setting back with it.
    }
    throw;
  }
  restore();
}

}  // namespace nimbrel
