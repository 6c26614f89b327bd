#pragma once
// OdbcWatchdog: notices a call on a data source that does not come back. A
// server ends a statement that runs too long itself (statement_timeout), but
// a server that has stopped (its backend suspended, its machine frozen)
// cannot, and the driver then waits on the socket for as long as it stays
// so. Each OdbcConnection owns one watchdog, marks each blocking call
// (connect, execute, fetch, free, commit, rollback, catalog, ...) with a
// Call, and sets the limit past which such a call counts as overdue.
//
// The library never ends the process on its own: when a call is overdue, it
// calls the handler that the program installed (SetHandler), once per call,
// on a thread of its own while the call still blocks. The handler decides
// (the batch program says why and exits); a handler that returns leaves the
// call to go on waiting. Without a handler nothing is watched.
//
// A Call costs one clock read and a few atomic stores; the watching thread
// runs only while a handler is installed and looks four times a second.
// SetHandler may be called from any thread but the handler's own; a
// watchdog and its Calls belong to the thread that uses the connection.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace nimbrel {

class OdbcWatchdog {
 public:
  // What a limit stands for: one statement's run, or a wait for a lock
  // another connection holds.
  enum class LimitKind { Statement, LockWait };
  struct Overdue {
    std::string data_source;
    std::string call;                 // "execute", "fetch", "commit", "free", ...
    std::chrono::milliseconds limit;  // the limit it passed
    LimitKind kind = LimitKind::Statement;
  };
  using Handler = std::function<void(const Overdue&)>;

  // Installs the process's handler, replacing the earlier one; an empty
  // handler stops the watching (and waits for the watching thread to end).
  static void SetHandler(Handler handler);

  explicit OdbcWatchdog(std::string data_source);
  ~OdbcWatchdog();
  OdbcWatchdog(const OdbcWatchdog&) = delete;
  OdbcWatchdog& operator=(const OdbcWatchdog&) = delete;

  // How long one call may take before it is overdue; zero: never.
  void SetLimit(std::chrono::milliseconds limit, LimitKind kind = LimitKind::Statement) noexcept {
    kind_.store(kind);
    limit_ms_.store(limit.count());
  }
  std::chrono::milliseconds Limit() const noexcept { return std::chrono::milliseconds(limit_ms_.load()); }

  // One blocking call, from construction to destruction. `what` must be a
  // string literal (it is kept as a pointer). Calls may nest; the inner one
  // is watched until it ends, then the outer one again.
  class Call {
   public:
    Call(OdbcWatchdog& watchdog, const char* what) noexcept;
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    OdbcWatchdog& watchdog_;
    int64_t outer_started_;
    const char* outer_what_;
  };

 private:
  // The process's one watching thread and the watchdogs it looks at.
  struct Watcher;

  const std::string data_source_;
  std::atomic<int64_t> limit_ms_{0};
  std::atomic<LimitKind> kind_{LimitKind::Statement};
  // When the call under way started (steady clock, ns), 0 when none is.
  std::atomic<int64_t> started_ns_{0};
  std::atomic<const char*> what_{nullptr};
  // The start of the last call reported overdue (touched by the watching
  // thread only, under its lock).
  int64_t reported_ns_ = 0;
};

}  // namespace nimbrel
