#pragma once
// EAsStnGroupRows: the stations of the group last asked for, taken from
// the read of the current beam's stations (EAsStnBeamRows, when the group
// is one of the beam's) or read in one plain read of the group
// (cE_AS_STNset::ReadGroup), so that a group's stations, which the
// validators load one after the other, cost one statement instead of one
// each, and a beam's groups one statement with the same-name comparison.
// A station is answered from the group read
// only when that read stands for the station's own: the group read
// succeeded (every row loaded as the record set loads it) and every
// seq_no is a whole number, none twice, so that the row of a key is the
// row "seq_no = key" selects. Otherwise Find declines and the caller reads
// the station as before, meeting the same faults.
//
// Kept while the notice connection stays in one transaction
// (TransactionStamp: a run writes no e_as_stn row) and for one group;
// emptied when the transaction or the group is another, kept for nothing
// outside a transaction. One per thread, as the run's NoticeContext.

#include <cstdint>
#include <memory>
#include <vector>

#include "TransactionStamp.h"

namespace nimbrel {

class Connection;
class cE_AS_STN;

class EAsStnGroupRows {
 public:
  static EAsStnGroupRows& OfThread();

  // True with station seq_no of group grp_id in `row` (nullptr when the
  // group has none) when the group read answers it; false when the caller
  // must read the station itself. Reads on the shared connection, which
  // the caller has made cn.
  bool Find(const Connection& cn, int32_t grp_id, int16_t seq_no, std::shared_ptr<cE_AS_STN>& row);
  // True with the seq_no of every station of group grp_id in ascending
  // order (the list "seq_no = key" reads the stations by) when the group
  // read answers it; false when the caller must list them itself, also
  // when a seq_no lies outside what an int16_t holds (the caller's own
  // conversion meets that). Reads as Find does, so that the group's
  // station loads that follow find the group read.
  bool SeqNos(const Connection& cn, int32_t grp_id, std::vector<int16_t>& seq_nos);

 private:
  // Whether the group read answers for group grp_id, read now if needed.
  bool Answers(const Connection& cn, int32_t grp_id);
  void Read(const Connection& cn, int32_t grp_id);
  // The group's stations from the read of the run's current beam (notice,
  // beam and code of the NoticeContext) on the shared connection; false
  // when that read does not answer or the group is not one of the beam's.
  static bool FromBeam(const Connection& cn, int32_t grp_id, std::vector<std::shared_ptr<cE_AS_STN>>& rows);

  TransactionStamp stamp_;
  bool read_ = false;    // a group's rows are kept
  bool usable_ = false;  // they stand for the station reads
  bool all_kept_ = false;  // no station's seq_no was left out of rows_
  int32_t grp_id_ = 0;
  std::vector<std::pair<int16_t, std::shared_ptr<cE_AS_STN>>> rows_;
};

}  // namespace nimbrel
