#pragma once
// cCMR_GRP_LNKset: the links of a notice's groups to its cmr_syst rows
// (table cmr_grp_lnk), family A of the record-set shape.
//   Init(ntc_id, Null, _)        the notice's links, by orderby or grp_id, seq_cmr
//   Init(_, grp_id, Null)        the group's links whatever their notice, by orderby or seq_cmr
//   Init(_, grp_id, seq_cmr)     the one link
// Reposition searches seq_cmr for its text read as a 32-bit number (13 for a
// text that is no number). AddNew opens the three keys' selection when
// nothing is open; the new row is written by Save.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cCMR_GRP_LNKset:<member>"; merge
// refusals ":AddNew", ":REMOVE", ":REMOVEALL".

#include <cstdint>

#include "RecordSet.h"
#include "cCMR_GRP_LNK.h"

namespace nimbrel {

class cCMR_GRP_LNKset : public RecordSet<cCMR_GRP_LNK, SetFamily::A> {
 public:
  cCMR_GRP_LNKset();
  void Init(const Value& ntc_id, const Value& grp_id, const Value& seq_cmr);
  void AddNew(int32_t ntc_id, int32_t grp_id, int32_t seq_cmr);
};

}  // namespace nimbrel
