#pragma once
// SqliteStatementClock: the statement limit of one SqliteConnection, as a
// server ends a statement at its statement_timeout ([Database]
// StatementTimeoutSeconds). A statement's time is the engine's time on it
// from its first step to its end or reset, summed over its steps: a read
// that yields row after row for ever (a recursive query without end) is
// ended as one that computes its one row for ever, while what its caller
// does between two rows does not count; nor does a wait for a lock that
// another connection holds, which has its own limit (the busy time). Past
// the limit the engine stops the statement at its next check (the
// connection's progress handler, every few thousand of its instructions)
// and the step fails with SQLITE_INTERRUPT; Ended() tells that the limit
// ended it.
//
// One per connection, kept with its statement cache, which its statements
// share; used by one thread at a time, as the connection is. Never raises.

#include <chrono>

namespace nimbrel {

class SqliteStatementClock {
 public:
  using Clock = std::chrono::steady_clock;
  // How many of its instructions the engine runs between two checks: a
  // check reads the clock, a few tens of nanoseconds beside the
  // microseconds of the instructions.
  static constexpr int kCheckEvery = 4000;

  // Zero or less: no limit.
  void SetLimit(std::chrono::milliseconds limit) noexcept { limit_ = limit; }
  std::chrono::milliseconds Limit() const noexcept { return limit_; }

  // Around one step of a statement that has run `ran` so far: Start before
  // it, Stop after it, which gives what the statement has run since its
  // first step.
  void Start(Clock::duration ran) noexcept;
  Clock::duration Stop() noexcept;
  // The step waited this long for a lock: not the statement's time.
  void Waited(Clock::duration waited) noexcept;
  // Whether the last statement stepped was ended by the limit.
  bool Ended() const noexcept { return ended_; }

  // The engine's progress handler (`clock` is the SqliteStatementClock):
  // non-zero stops the running statement.
  static int OnProgress(void* clock) noexcept;

 private:
  // What the statement stepping now has run, its lock waits left out.
  Clock::duration Ran() const noexcept;

  std::chrono::milliseconds limit_{0};
  bool running_ = false;
  bool ended_ = false;
  Clock::time_point started_{};
  Clock::duration ran_before_{};
  Clock::duration waited_{};
};

}  // namespace nimbrel
