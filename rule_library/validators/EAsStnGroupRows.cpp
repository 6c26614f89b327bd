#include "EAsStnGroupRows.h"

#include <utility>

#include "Connection.h"
#include "Value.h"
#include "cE_AS_STN.h"
#include "cE_AS_STNset.h"

namespace nimbrel {

EAsStnGroupRows& EAsStnGroupRows::OfThread() {
  thread_local EAsStnGroupRows kept;
  return kept;
}

bool EAsStnGroupRows::Find(const Connection& cn, int32_t grp_id, int16_t seq_no, std::shared_ptr<cE_AS_STN>& row) {
  const TransactionStamp::Holds holds = stamp_.Check(cn);
  if (holds == TransactionStamp::Holds::kNone) {
    read_ = false;
    rows_.clear();
    return false;
  }
  if (holds != TransactionStamp::Holds::kKept || !read_ || grp_id_ != grp_id) Read(grp_id);
  if (!usable_) return false;
  row = nullptr;
  for (const auto& [key, station] : rows_) {
    if (key == seq_no) row = station;
  }
  return true;
}

void EAsStnGroupRows::Read(int32_t grp_id) {
  read_ = true;
  grp_id_ = grp_id;
  usable_ = false;
  rows_.clear();
  std::vector<std::shared_ptr<cE_AS_STN>> rows;
  if (!cE_AS_STNset().ReadGroup(grp_id, rows)) return;
  for (std::shared_ptr<cE_AS_STN>& station : rows) {
    const Value& seq = station->seq_no();
    int32_t key = 0;
    if (seq.Type() == VType::Integer) key = seq.RawInteger();
    else if (seq.Type() == VType::Long) key = seq.RawLong();
    else return rows_.clear();
    // A key no int16_t seq_no can ask for is never asked; a key twice
    // leaves the row a key selects to the engine.
    if (key < INT16_MIN || key > INT16_MAX) continue;
    for (const auto& kept : rows_) {
      if (kept.first == key) return rows_.clear();
    }
    rows_.emplace_back(static_cast<int16_t>(key), std::move(station));
  }
  usable_ = true;
}

}  // namespace nimbrel
