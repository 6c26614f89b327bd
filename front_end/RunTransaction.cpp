#include "RunTransaction.h"

#include <fmt/format.h>

#include <chrono>

#include "Connection.h"
#include "DatabaseWaits.h"
#include "Error.h"
#include "OdbcConnection.h"

namespace nimbrel {
namespace {

constexpr char kLockSql[] = "SELECT ntc_id FROM notice WHERE ntc_id = ? FOR UPDATE";
// A write that changes a page, taken back at once: the engine writes the
// page's old content into the file's journal first, so a file whose folder
// (where the journal goes) or journal cannot be written refuses it here,
// before the run has touched anything. A write that changed no byte would
// need no journal and pass. The version row is there: the opening read it.
constexpr char kWriteProbeSql[] = "UPDATE kadrix_ooak SET version_no = version_no + 1";
constexpr char kWriteProbe[] = "write_probe";

const EngineError* FirstEngineError(const Error& e) {
  return e.EngineErrors().empty() ? nullptr : &e.EngineErrors().front();
}

bool IsReadOnly(const Error& e) {
  const EngineError* first = FirstEngineError(e);
  return first != nullptr && (first->sqlstate == "25006" || (first->number & 0xff) == 8);
}

}  // namespace

bool RunTransaction::IsBusy(const Error& e) {
  const EngineError* first = FirstEngineError(e);
  if (first == nullptr) return false;
  if (first->sqlstate == "55P03") return true;
  const int primary = first->number & 0xff;
  return first->sqlstate != "25006" && (primary == 5 || primary == 6);
}

std::string RunTransaction::BusyFile(const std::string& db_name, std::string_view again) {
  return fmt::format("The notice database {} is busy: another run or program kept it locked for {} s "
                     "([Database] LockWaitSeconds). Nothing was changed; {} when it is free.",
                     db_name, DatabaseWaits::CurrentForMessage().lock_wait.count(), again);
}

std::string RunTransaction::BusyDataSource(const std::string& dsn) {
  return fmt::format("The notice data source {} is busy: another run or program kept its notices locked for {} s "
                     "([Database] LockWaitSeconds). Nothing was changed; validate again when it is free.",
                     dsn, DatabaseWaits::CurrentForMessage().lock_wait.count());
}

bool RunTransaction::OutcomeUnknown(const Error& e) {
  const EngineError* first = FirstEngineError(e);
  if (first == nullptr) return false;
  // The connection went (08), the server ended the session (57P01, 57P02)
  // or the driver gave up waiting (HYT00, HYT01): the server may have
  // committed before, or never got the commit. An error it answered with
  // means it did not commit.
  const std::string_view state = first->sqlstate;
  return state.starts_with("08") || state == "57P01" || state == "57P02" || state == "HYT00" || state == "HYT01";
}

RunTransaction::~RunTransaction() {
  if (Open()) Rollback();
}

bool RunTransaction::Open() const noexcept { return cn_ && cn_->InTransaction(); }

std::string RunTransaction::Why(const Error& e) {
  const EngineError* first = FirstEngineError(e);
  if (first != nullptr && !first->description.empty()) return first->description;
  return e.Description();
}

std::string RunTransaction::Explained(const std::string& reason) {
  // The server's own words ("canceling statement due to lock timeout",
  // "... statement timeout"), in whichever of its messages they came; a
  // file's statement limit says the latter too (SqliteConnection).
  if (reason.find("lock timeout") != std::string::npos) {
    return fmt::format("{} (a lock another run or program held on the data source was not released within "
                       "[Database] LockWaitSeconds, {} s)",
                       reason, DatabaseWaits::CurrentForMessage().lock_wait.count());
  }
  if (reason.find("statement timeout") == std::string::npos) return reason;
  return fmt::format("{} (a statement ran longer than [Database] StatementTimeoutSeconds, {} s)", reason,
                     DatabaseWaits::CurrentForMessage().statement_timeout.count());
}

std::string RunTransaction::Overdue(const OdbcWatchdog::Overdue& overdue) {
  // The limit is the setting's plus the grace (see OdbcConnection).
  const auto grace = std::chrono::duration_cast<std::chrono::milliseconds>(OdbcConnection::kOverdueGrace);
  const auto seconds = (overdue.limit.count() + 999) / 1000;
  const auto setting = (overdue.limit - grace).count() / 1000;
  if (overdue.call == "connect") {
    return fmt::format("the data source {} did not answer the connection within {} s: the server has stopped or "
                       "cannot be reached",
                       overdue.data_source, seconds);
  }
  const char* setting_name = overdue.kind == OdbcWatchdog::LimitKind::LockWait ? "LockWaitSeconds"
                                                                               : "StatementTimeoutSeconds";
  return fmt::format("the data source {} did not answer within {} s ([Database] {}, {} s, and {} s more; the "
                     "call: {}): the server has stopped or cannot be reached",
                     overdue.data_source, seconds, setting_name, setting, OdbcConnection::kOverdueGrace.count(),
                     overdue.call);
}

std::string RunTransaction::Begin(int32_t ntc_id, const std::string& db_name) {
  if (!cn_) return "No notice database is open.";
  const bool server = cn_->SqlDialect().server;
  const auto refuse = [&](const Error& e) {
    Rollback();
    if (IsBusy(e)) {
      if (server) {
        // The settings are read for the message only: a run that begins
        // reads no settings file here.
        return fmt::format("Notice {} is being validated by another run, which did not end within {} s "
                           "([Database] LockWaitSeconds). Nothing was changed; validate it again when that "
                           "run has ended.",
                           ntc_id, DatabaseWaits::CurrentForMessage().lock_wait.count());
      }
      return BusyFile(db_name, "validate again");
    }
    if (IsReadOnly(e)) {
      return "The notice database " + db_name + " cannot be written (" + Why(e) +
             "). Nothing was changed; the file and its folder must be writable.";
    }
    return "The run could not begin on the notice database " + db_name + ": " + Why(e);
  };
  try {
    cn_->BeginTrans();
    if (server) {
      // The wait for another run of the notice is the lock wait's, however
      // short the statement limit.
      const auto lock = [&] { cn_->Scalar(kLockSql, {Value(ntc_id)}); };
      if (auto* odbc = dynamic_cast<OdbcConnection*>(cn_.get())) {
        odbc->RunWaitingForLock(lock);
      } else {
        lock();
      }
    } else {
      cn_->Savepoint(kWriteProbe);
      cn_->Execute(kWriteProbeSql);
      cn_->RollbackToSavepoint(kWriteProbe);
      cn_->ReleaseSavepoint(kWriteProbe);
    }
  } catch (const Error& e) {
    return refuse(e);
  }
  return {};
}

void RunTransaction::Commit() { cn_->CommitTrans(); }

std::string RunTransaction::Probe() noexcept {
  if (!Open()) return "the run's transaction is no longer open";
  try {
    cn_->Scalar("SELECT 1");
  } catch (const Error& e) {
    return Why(e);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

std::string RunTransaction::Rollback() noexcept {
  try {
    if (cn_ && cn_->InTransaction()) cn_->Rollback();
  } catch (const Error& e) {
    return Why(e);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace nimbrel
