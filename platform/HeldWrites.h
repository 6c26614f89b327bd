#pragma once
// HeldWrites: rows a caller keeps back on one connection, inside its open
// transaction, to send several in one statement where every statement is a
// round trip (a server). The connection owns the holder (Connection::SetHeld)
// and keeps it honest: before it runs a statement that Concerns the held rows
// (one that may read them, write beside them, set, release or roll back to a
// savepoint, or end the transaction) it sends them, and before a commit; at
// a rollback it drops them, as the rollback would have undone them. A caller
// that needs them stored at a given point calls Connection::SendHeldWrites.
//
// Send raises what the database raised, or an Error of its own when fewer
// rows were stored than were held; what the failure means for the caller's
// work (a report that would lack rows) is the holder's to record before it
// raises. Whatever the outcome, nothing is held afterwards.

#include <string_view>

namespace nimbrel {

class HeldWrites {
 public:
  virtual ~HeldWrites() = default;

  // Whether any row is held.
  virtual bool Holding() const noexcept = 0;
  // Whether the statement `sql` may depend on the held rows having been
  // stored, so that they must go first.
  virtual bool Concerns(std::string_view sql) const noexcept = 0;
  // Stores the held rows (see above).
  virtual void Send() = 0;
  // Forgets the held rows unsent: the part of the transaction they belong
  // to is being undone.
  virtual void Drop() noexcept = 0;
};

}  // namespace nimbrel
