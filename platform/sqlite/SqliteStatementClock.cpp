#include "SqliteStatementClock.h"

namespace nimbrel {

void SqliteStatementClock::Start(Clock::duration ran) noexcept {
  running_ = true;
  ended_ = false;
  ran_before_ = ran;
  waited_ = Clock::duration::zero();
  started_ = Clock::now();
}

SqliteStatementClock::Clock::duration SqliteStatementClock::Stop() noexcept {
  running_ = false;
  return Ran();
}

void SqliteStatementClock::Waited(Clock::duration waited) noexcept {
  if (running_) waited_ += waited;
}

SqliteStatementClock::Clock::duration SqliteStatementClock::Ran() const noexcept {
  return ran_before_ + (Clock::now() - started_) - waited_;
}

int SqliteStatementClock::OnProgress(void* clock) noexcept {
  auto* self = static_cast<SqliteStatementClock*>(clock);
  // The engine checks outside a step too (while it prepares a statement):
  // only a step's time counts.
  if (!self->running_ || self->limit_.count() <= 0) return 0;
  if (self->Ran() < self->limit_) return 0;
  self->ended_ = true;
  return 1;
}

}  // namespace nimbrel
