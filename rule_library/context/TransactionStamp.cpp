/*
 * Matches a connection's identity and transaction serial against the last stamp, restamping when
 * either differs.
 */
#include "TransactionStamp.h"

#include "Connection.h"

namespace nimbrel {

TransactionStamp::Holds TransactionStamp::Check(const Connection& cn) noexcept {
  if (!cn.InTransaction()) {
    Clear();
    return Holds::kNone;
  }
  if (cn_address_ == &cn && !cn_.expired() && serial_ == cn.TransactionSerial()) return Holds::kKept;
  Clear();
  cn_ = cn.weak_from_this();
  // Expired here means no shared_ptr owns cn; the stamp stays cleared.
  if (cn_.expired()) return Holds::kNone;
  cn_address_ = &cn;
  serial_ = cn.TransactionSerial();
  return Holds::kStamped;
}

void TransactionStamp::Clear() noexcept {
  cn_.reset();
  // serial_ may stay stale: a null address matches no connection.
  cn_address_ = nullptr;
}

}  // namespace nimbrel
