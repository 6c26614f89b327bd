#pragma once
// OdbcGuardSavepoint: the savepoint an OdbcConnection keeps inside its open
// transaction so that a read or write that fails there is undone alone, as
// on a file, instead of ending the transaction (a failed statement ends a
// transaction on PostgreSQL). A guarded statement runs past the guard; one
// that fails is undone by a rollback to it, and the caller meets its
// failure. The guard stays set while only plain reads run after it (clean:
// a rollback to it undoes nothing but reads), so reads after reads cost
// nothing more; once anything else has run, the next guarded statement
// releases it and sets it again, in one round trip.
//
// A data source may have the driver read results through a server cursor,
// some rows at a time (psqlODBC's UseDeclareFetch): a rollback to a
// savepoint closes every cursor opened after it, and a read still being
// stepped would fail at its next fetch. So while the driver reads so, a
// guarded statement that starts while a read opened after the guard is
// still open sets the guard again first (past that read's cursor): a
// rollback then closes only what the failed statement opened. Without
// such a read, or when the driver reads every result whole, nothing more
// is sent.
//
// It follows the savepoints the caller sets after it (a rollback to one
// set before it, or its release, ends the guard too). Owned by the
// connection, whose session it borrows; held writes stay held while its
// own statements run (they were made before whatever it undoes). Setting
// it raises what the savepoint's statement raises (3146); a rollback to it
// that fails leaves the guard unset and the transaction refusing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Error.h"

namespace nimbrel {

class OdbcConnection;

class OdbcGuardSavepoint {
 public:
  static constexpr char kName[] = "nimbrel_guard";

  explicit OdbcGuardSavepoint(OdbcConnection& cn) noexcept : cn_(cn) {}
  OdbcGuardSavepoint(const OdbcGuardSavepoint&) = delete;
  OdbcGuardSavepoint& operator=(const OdbcGuardSavepoint&) = delete;

  // Runs a guarded statement's first step (see above).
  template <typename Run>
  auto Guarded(bool plain_read, Run run) -> decltype(run());
  // A rollback to the guard would undo something more than reads now (a
  // lock, a setting, a savepoint, a write).
  void Dirty() noexcept { clean_ = false; }
  // A savepoint of that name set, released or rolled back to.
  void Note(std::string_view name, bool set, bool released);
  // Takes the transaction back to the guard after a guarded statement
  // failed; false when it could not.
  bool BackTo() noexcept;
  // No guard: a transaction begins or ends.
  void Reset() noexcept;
  // Whether the driver reads results through server cursors (see above).
  void ReadsThroughCursors(bool on) noexcept { cursors_ = on; }
  // A read's cursor opened: the mark to give back when it closes (0 when
  // nothing needs to follow it).
  uint64_t ReadOpened() noexcept;
  // The read of that mark closed (done, reset or freed).
  void ReadClosed(uint64_t mark) noexcept;

 private:
  // Sets the guard, releasing the last one in the same statement when it
  // is still set and nothing was set after it.
  void Set();

  OdbcConnection& cn_;
  // The guard is set, with the savepoints set after it (and not yet
  // released), innermost last; and only plain reads have run since it was
  // set.
  bool set_ = false;
  bool clean_ = false;
  std::vector<std::string> set_after_;
  bool cursors_ = false;
  // Moves on whenever the guard is set or goes; the reads opened since it
  // last moved and not closed yet.
  uint64_t generation_ = 1;
  size_t open_after_ = 0;
};

template <typename Run>
auto OdbcGuardSavepoint::Guarded(bool plain_read, Run run) -> decltype(run()) {
  if (!clean_ || open_after_ > 0) Set();
  try {
    auto result = run();
    if (!plain_read) clean_ = false;
    return result;
  } catch (const Error&) {
    // The statement's own failure goes on to the caller; the transaction
    // stays refused only when the rollback failed too.
    BackTo();
    throw;
  }
}

}  // namespace nimbrel
