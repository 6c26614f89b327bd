#include "OdbcGuardSavepoint.h"

#include <algorithm>
#include <iterator>

#include "OdbcConnection.h"

namespace nimbrel {

void OdbcGuardSavepoint::Reset() noexcept {
  set_ = false;
  clean_ = false;
  set_after_.clear();
  ++generation_;
  open_after_ = 0;
}

uint64_t OdbcGuardSavepoint::ReadOpened() noexcept {
  if (!cursors_ || !set_) return 0;
  ++open_after_;
  return generation_;
}

void OdbcGuardSavepoint::ReadClosed(uint64_t mark) noexcept {
  // A read opened before the guard moved is behind it now.
  if (mark == generation_ && open_after_ > 0) --open_after_;
}

void OdbcGuardSavepoint::Set() {
  const OdbcConnection::HeldAside aside(cn_.held_aside_);
  const bool release = set_ && set_after_.empty() && !cn_.HoldsFailure();
  Reset();
  if (release) {
    static const std::string kReleaseAndSet = std::string("RELEASE SAVEPOINT ") + kName + "; SAVEPOINT " + kName;
    cn_.Execute(kReleaseAndSet);
  } else {
    // One set after it stays inside it: the last guard is left to the
    // transaction's end, or to the release of one set before it.
    cn_.Connection::Savepoint(kName);
  }
  set_ = true;
  clean_ = true;
}

bool OdbcGuardSavepoint::BackTo() noexcept {
  if (!set_) return false;
  try {
    const OdbcConnection::HeldAside aside(cn_.held_aside_);
    cn_.RollbackToSavepoint(kName);
  } catch (const Error&) {
    set_ = false;
    clean_ = false;
    return false;
  }
  // Still set, and nothing after it now.
  clean_ = true;
  return true;
}

void OdbcGuardSavepoint::Note(std::string_view name, bool set, bool released) {
  if (!set_ || name == kName) return;
  if (set) {
    set_after_.emplace_back(name);
    return;
  }
  // The most recent savepoint of the name is the one meant.
  auto it = std::find(set_after_.rbegin(), set_after_.rend(), name);
  if (it == set_after_.rend()) {
    // Set before the guard: releasing it or rolling back to it ends the guard too.
    Reset();
    return;
  }
  const auto kept = released ? std::next(it).base() : it.base();
  set_after_.erase(kept, set_after_.end());
}

}  // namespace nimbrel
