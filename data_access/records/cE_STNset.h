#pragma once
// cE_STNset: the earth station of an earth-station notice (table e_stn, at
// most one row per notice; NoticeRowRecordSet.h). Save first recomputes
// long_dec and lat_dec from degrees, minutes and seconds, rounded as the
// station's decimal co-ordinate check rounds them (Dms.h; Null when the
// hemisphere is Null), then copies the coordinates, names and country into
// the notice's com_el row (a failure of that copy is passed over), then
// writes the row.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: Init raises nothing; AddNew and Save raise an engine failure under
// "ce_stnset:AddNew" / "ce_stnset:Save", anything else unchanged (91 for Save
// before a row was loaded).

#include "NoticeRowRecordSet.h"
#include "cE_STN.h"

namespace nimbrel {

class cE_STNset : public NoticeRowRecordSet<cE_STN> {
 public:
  cE_STNset();
  void Save();
};

}  // namespace nimbrel
