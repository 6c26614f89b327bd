/*
 * Keeps the station records of one group per thread and answers lookups by seq_no from them. Find
 * and SeqNos both go through Answers, which checks the transaction stamp and calls Read when the
 * transaction or the group has changed. Read takes the rows from the beam's read if it can, else
 * from the group's own, and sets usable_ only at its end.
 */
#include "EAsStnGroupRows.h"

#include <utility>

#include "Connection.h"
#include "EAsStnBeamRows.h"
#include "NoticeContext.h"
#include "TamblinState.h"
#include "Value.h"
#include "cE_AS_STN.h"
#include "cE_AS_STNset.h"

namespace nimbrel {

EAsStnGroupRows& EAsStnGroupRows::OfThread() {
  thread_local EAsStnGroupRows kept;
  return kept;
}

bool EAsStnGroupRows::Answers(const Connection& cn, int32_t grp_id) {
  const TransactionStamp::Holds holds = stamp_.Check(cn);
  if (holds == TransactionStamp::Holds::kNone) {
    read_ = false;
    rows_.clear();
    return false;
  }
  // read_ stays true after a read that failed, so the same group is declined again through usable_
  // without a second statement.
  if (holds != TransactionStamp::Holds::kKept || !read_ || grp_id_ != grp_id) Read(cn, grp_id);
  return usable_;
}

bool EAsStnGroupRows::Find(const Connection& cn, int32_t grp_id, int16_t seq_no, std::shared_ptr<cE_AS_STN>& row) {
  if (!Answers(cn, grp_id)) return false;
  row = nullptr;
  for (const auto& [key, station] : rows_) {
    if (key == seq_no) row = station;
  }
  return true;
}

bool EAsStnGroupRows::SeqNos(const Connection& cn, int32_t grp_id, std::vector<int16_t>& seq_nos) {
  // With seq_nos 1, 2 and 40000, Find still answers for 1 and 2, but a list lacking 40000 would be
  // short, so this declines.
  if (!Answers(cn, grp_id) || !all_kept_) return false;
  // The group read is ordered by seq_no, each a distinct whole number.
  seq_nos.clear();
  seq_nos.reserve(rows_.size());
  for (const auto& kept : rows_) seq_nos.push_back(kept.first);
  return true;
}

bool EAsStnGroupRows::FromBeam(const Connection& cn, int32_t grp_id, std::vector<std::shared_ptr<cE_AS_STN>>& rows) {
  const std::shared_ptr<Connection>& shared = Tamblin().gCn;
  if (!shared || shared.get() != &cn) return false;
  const NoticeContext& ctx = CurNtc();
  EAsStnBeamRows& beam = EAsStnBeamRows::OfThread();
  if (!beam.Answers(*shared, ctx.CurNtcId, ctx.CurBeamName, ctx.CurEmiRcp)) return false;
  const EAsStnBeamRows::Stations* stations = beam.Group(grp_id);
  if (stations == nullptr) return false;
  // Copies the pointers, not the records: Read moves out of this list, and the beam's own list
  // must stay whole.
  rows = *stations;
  return true;
}

void EAsStnGroupRows::Read(const Connection& cn, int32_t grp_id) {
  read_ = true;
  grp_id_ = grp_id;
  // Cleared first, so that an early return below leaves the group declined.
  usable_ = false;
  all_kept_ = true;
  rows_.clear();
  std::vector<std::shared_ptr<cE_AS_STN>> rows;
  if (!FromBeam(cn, grp_id, rows) && !cE_AS_STNset().ReadGroup(grp_id, rows)) return;
  for (std::shared_ptr<cE_AS_STN>& station : rows) {
    const Value& seq = station->seq_no();
    int32_t key = 0;
    if (seq.Type() == VType::Integer) key = seq.RawInteger();
    else if (seq.Type() == VType::Long) key = seq.RawLong();
    else return rows_.clear();
    // A key no int16_t seq_no can ask for is never asked; a key twice
    // leaves the row a key selects to the engine.
    if (key < INT16_MIN || key > INT16_MAX) {
      all_kept_ = false;
      continue;
    }
    for (const auto& kept : rows_) {
      if (kept.first == key) return rows_.clear();
    }
    rows_.emplace_back(static_cast<int16_t>(key), std::move(station));
  }
  usable_ = true;
}

}  // namespace nimbrel
