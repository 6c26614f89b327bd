#pragma once
// Transaction: a guard that begins a transaction on a connection and rolls it
// back when it goes out of scope uncommitted. SavepointGuard: the same for a
// savepoint inside an open transaction, so that one step of a larger piece
// of work can be undone alone. Neither throws from its destructor.
// WholeOrNothing: a piece of work under whichever of the two fits.

#include <string>
#include <utility>

#include "Connection.h"

namespace nimbrel {

class Transaction {
 public:
  explicit Transaction(Connection& cn) : cn_(&cn) { cn_->BeginTrans(); }
  ~Transaction() {
    if (cn_ == nullptr) return;
    try {
      cn_->Rollback();
    } catch (...) {  // a destructor never throws; the engine already ended it
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Commit() {
    cn_->CommitTrans();
    cn_ = nullptr;
  }

 private:
  Connection* cn_;
};

// Sets the savepoint `name` (a fixed identifier) on construction; Release
// keeps the work for the enclosing transaction; going out of scope
// unreleased rolls back to the savepoint and ends it, leaving the
// transaction open with what came before. Guards of one connection must end
// in the reverse order of their making, as the engine's savepoints do.
class SavepointGuard {
 public:
  SavepointGuard(Connection& cn, std::string name) : cn_(&cn), name_(std::move(name)) { cn_->Savepoint(name_); }
  ~SavepointGuard() {
    if (cn_ == nullptr) return;
    try {
      cn_->RollbackToSavepoint(name_);
      cn_->ReleaseSavepoint(name_);
    } catch (...) {  // a destructor never throws; the transaction's end decides
    }
  }
  SavepointGuard(const SavepointGuard&) = delete;
  SavepointGuard& operator=(const SavepointGuard&) = delete;

  void Release() {
    cn_->ReleaseSavepoint(name_);
    cn_ = nullptr;
  }

 private:
  Connection* cn_;
  std::string name_;
};

// Runs `work` so that it takes effect whole or not at all: in a transaction
// of its own, or, when the caller holds a transaction, behind the savepoint
// `savepoint` (a fixed identifier), whose rollback leaves the caller's
// earlier work and transaction as they were. Raises what `work` raises,
// after undoing it.
template <class Work>
void WholeOrNothing(Connection& cn, const std::string& savepoint, Work&& work) {
  if (cn.InTransaction()) {
    SavepointGuard step(cn, savepoint);
    work();
    step.Release();
    return;
  }
  Transaction whole(cn);
  work();
  whole.Commit();
}

}  // namespace nimbrel
