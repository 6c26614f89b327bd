#pragma once
// cMASK_LNK1set: the links of groups to masks (table mask_lnk1), family E
// on the shared connection with the selectors of MaskLinkRecordSet.h.
//   Init(Null, _)          the links of the ntc_id selector, narrowed by the
//                          orb_id and mask_id selectors when they hold values
//   Init(grp_id, Null)     the group's links, narrowed by the mask_id selector
//   Init(grp_id, seq_no)   the one link; the selectors play no part
// always ordered by mask_id, grp_id, seq_no. AddNew stores the group's next
// link at once with the three selectors' values (all three must hold one),
// requeries and stands on it; a set whose selection does not show it there
// (another group's links, a notice's, one link) turns to the group's links.
// Reposition searches seq_no for the leading
// number of its text and keeps the record when it runs off either end.
//
// Errors: as RecordSetBase.h, sources "cMASK_LNK1set:<member>";
// "Missing Init Parameters." (base + 1054) under "cMASK_LNK1:Init", and
// under "cMASK_LNK1set:AddNew" for a selector without a value; merge
// refusals ":AddNew", ":REMOVE".

#include <cstdint>

#include "MaskLinkRecordSet.h"
#include "cMASK_LNK1.h"

namespace nimbrel {

class cMASK_LNK1set : public MaskLinkRecordSet<cMASK_LNK1> {
 public:
  cMASK_LNK1set();
  void Init(const Value& grp_id, const Value& seq_no);
  void AddNew(int32_t thegrp_id);
};

}  // namespace nimbrel
