#pragma once
// cE_ANT_ELEVset: the minimum-antenna-elevation rows of an earth-station notice (table e_ant_elev),
// one per azimuth, record-set shape C2. Init selects a notice's rows ordered
// by azm (or orderby), or one azimuth; Reposition searches azm by the leading
// number of its text. RemoveALL removes the rows from where the cursor stands
// to the end. The load stops quietly at the first column it cannot read,
// unless the set keeps such values (KeepUnconvertedValues, RecordSetBase.h);
// the write raises every failure, a missing column included.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cE_ANT_ELEVset:Init",
// ":Reposition", ":AddNew", ":Save", ":Remove", ":RemoveAll" and the merge
// refusals ":AddNew", ":REMOVE".

#include <cstdint>

#include "RecordSet.h"
#include "cE_ANT_ELEV.h"

namespace nimbrel {

class cE_ANT_ELEVset : public RecordSet<cE_ANT_ELEV, SetFamily::C2> {
 public:
  cE_ANT_ELEVset();
  void Init(const Value& ntc_id, const Value& azm);
  void AddNew(int32_t ntc_id);
  using RecordSet<cE_ANT_ELEV, SetFamily::C2>::KeepUnconvertedValues;
};

}  // namespace nimbrel
