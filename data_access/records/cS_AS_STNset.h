#pragma once
// cS_AS_STNset: the associated space stations of a group (table s_as_stn),
// record-set shape B. Init selects a group's stations ordered by sat_name (or
// orderby), or one station by satellite and beam name (a Null beam name
// selects the name ""). Reposition searches sat_name as exact text (the key
// is upper-cased). The load takes beam_name and beam_old without trailing
// blanks. Save does not requery or move. SplitRow moves the current station
// to another group in place; it is not refused under the merge option.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cs_as_stnset:Init",
// ":Reposition", ":AddNew", ":Save", ":Remove", ":RemoveALL", ":SplitRow";
// merge refusals ":AddNew", ":REMOVE".

#include <cstdint>
#include <string>

#include "RecordSet.h"
#include "cS_AS_STN.h"

namespace nimbrel {

class cS_AS_STNset : public RecordSet<cS_AS_STN, SetFamily::B> {
 public:
  cS_AS_STNset();
  void Init(const Value& grp_id, const Value& sat_name, const Value& beam_name);
  // The records Init(grp_id, Null, Null) and Reposition "NEXT" to the end
  // load, read plainly (RecordSetBase::ReadRowsPlain); false when that read
  // cannot stand for the walk, which the caller then makes as before.
  bool ReadAllOfGroup(const Value& grp_id, std::vector<std::shared_ptr<cS_AS_STN>>& rows);
  void AddNew(int32_t thegrp_id);
  void SplitRow(int32_t newgrp_id);
};

}  // namespace nimbrel
