#pragma once
// cMASK_LNK2set: the links of associated earth stations to masks (table
// mask_lnk2), family E on the shared connection with the selectors of
// MaskLinkRecordSet.h.
//   Init(Null, _, _)             the links of the ntc_id selector, narrowed by
//                                orb_id and mask_id; ordered by mask_id, grp_id, seq_no
//   Init(grp_id, Null, Null)     the group's links (narrowed by mask_id), by seq_e_as, seq_no
//   Init(grp_id, seq_e_as, Null) the station's links, by seq_no
//   Init(grp_id, seq_e_as, seq_no)  the one link (seq_no restarts per
//                                station, so seq_e_as narrows it when given)
// AddNew adds the station's next link (numbers of other stations do not
// count), opening the station's links when nothing is open; the row is
// written by Save. Reposition as cMASK_LNK1set.
//
// Errors: as cMASK_LNK1set, with "cMASK_LNK2set" and "cMASK_LNK2:Init".

#include <cstdint>

#include "MaskLinkRecordSet.h"
#include "cMASK_LNK2.h"

namespace nimbrel {

class cMASK_LNK2set : public MaskLinkRecordSet<cMASK_LNK2> {
 public:
  cMASK_LNK2set();
  void Init(const Value& grp_id, const Value& seq_e_as, const Value& seq_no);
  void AddNew(int32_t thegrp_id, int16_t seq_e_as);
};

}  // namespace nimbrel
