#pragma once
// cSRV_CLSset: the station classes of a group (table srv_cls), record-set
// shape B. Init(grp_id, Null) selects the group's rows ordered by orderby or
// seq_no, Init(grp_id, seq_no) one row. Reposition searches seq_no. AddNew
// numbers the row after the group's highest seq_no. SplitRow moves the
// current row to another group and number (the record keeps the old keys);
// Renumseq_no numbers the group's rows 1, 2, 3 ... in seq_no order, whole
// or not at all, without requerying the set. Neither is refused under the merge option: they add
// and remove nothing.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "csrv_clsset:<member>",
// ":SplitRow" and ":RenumSeq" (Renumseq_no); merge refusals
// "csrv_clsset:AddNew" and ":REMOVE" (Remove and RemoveALL).

#include <cstdint>

#include "RecordSet.h"
#include "cSRV_CLS.h"

namespace nimbrel {

class cSRV_CLSset : public RecordSet<cSRV_CLS, SetFamily::B> {
 public:
  cSRV_CLSset();
  void Init(const Value& grp_id, const Value& seq_no);
  void AddNew(int32_t thegrp_id);
  void SplitRow(int32_t newgrp_id, int16_t newseq_no);
  void Renumseq_no(int32_t grp_id);
};

}  // namespace nimbrel
