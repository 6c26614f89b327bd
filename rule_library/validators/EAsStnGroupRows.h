#pragma once
// EAsStnGroupRows: the stations of the group last asked for, read in one
// plain read of the group (cE_AS_STNset::ReadGroup) so that a group's
// stations, which the validators load one after the other, cost one
// statement instead of one each. A station is answered from the group read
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

 private:
  void Read(int32_t grp_id);

  TransactionStamp stamp_;
  bool read_ = false;    // a group's rows are kept
  bool usable_ = false;  // they stand for the station reads
  int32_t grp_id_ = 0;
  std::vector<std::pair<int16_t, std::shared_ptr<cE_AS_STN>>> rows_;
};

}  // namespace nimbrel
