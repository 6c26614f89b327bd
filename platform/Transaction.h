#pragma once
// Transaction: a guard that begins a transaction on a connection and rolls it
// back when it goes out of scope uncommitted. Never throws from its destructor.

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

}  // namespace nimbrel
