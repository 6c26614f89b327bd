#pragma once
// cGRP_LNKset: the links of a group to other groups (table grp_lnk), family
// A of the record-set shape.
//   Init(grp_id, Null)        the group's links, ordered by orderby or lnk_grp_id
//   Init(grp_id, lnk_grp_id)  the one link
// Reposition searches lnk_grp_id with the text read as a 32-bit id (13 for a
// text that is no number). The record carries the non-key columns only
// (cGRP_LNK.h); AddNew puts the two ids on the new row itself, and Save
// writes ntc_id, lnk_ntc_id, ntf_rsn and lnk_ntf_rsn.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cgrp_lnkset:<member>"; merge refusals
// ":AddNew", ":REMOVE", ":REMOVEALL".

#include <cstdint>

#include "RecordSet.h"
#include "cGRP_LNK.h"

namespace nimbrel {

class cGRP_LNKset : public RecordSet<cGRP_LNK, SetFamily::A> {
 public:
  cGRP_LNKset();
  void Init(const Value& grp_id, const Value& lnk_grp_id);
  void AddNew(int32_t grp_id, int32_t lnk_grp_id);
};

}  // namespace nimbrel
