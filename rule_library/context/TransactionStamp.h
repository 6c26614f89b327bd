#pragma once
// TransactionStamp: tells a cache of what a run read whether it still
// holds. What a connection read inside one of its transactions holds for
// as long as that transaction lasts, when nothing in the transaction
// writes what was read (the run writes only its report and the notice's
// status; a read transaction on a file lets no writer in). The stamp names
// the connection and its transaction serial (which moves on at every
// begin, commit, rollback and rollback to a savepoint); outside a
// transaction nothing is stamped and nothing holds. The serial only moves
// when the transaction is begun and ended through the connection's own
// calls (BeginTrans, CommitTrans, Rollback), as the run's transaction on
// the notice database is: a transaction begun by executing "BEGIN" (the
// read phases on the rules and reference files) does not move it, and a
// stamp of such a connection would outlive the transaction.
//
// The caller owns the stamp beside what it keeps, empties what it keeps
// whenever Holds answers false, and keeps what it reads next only when
// Holds answered Stamped. Raises nothing.

#include <cstdint>
#include <memory>

namespace nimbrel {

class Connection;

class TransactionStamp {
 public:
  enum class Holds : uint8_t {
    kKept,     // same connection, same transaction: what was kept holds
    kStamped,  // a new transaction stamped: empty what was kept, keep anew
    kNone,     // no transaction (or a connection nothing shares): keep nothing
  };

  Holds Check(const Connection& cn) noexcept;
  // Forgets the stamp: the next Check stamps anew.
  void Clear() noexcept;

 private:
  // The address alone could be a new connection where a closed one was;
  // the weak reference tells them apart.
  std::weak_ptr<const Connection> cn_;
  const Connection* cn_address_ = nullptr;
  uint64_t serial_ = 0;
};

}  // namespace nimbrel
