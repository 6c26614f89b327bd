#pragma once
// cGEOset: the geostationary position of a notice (table geo, at most one row
// per notice; NoticeRowRecordSet.h). InitRS49 is Init with a 32-bit id.
// Save copies long_nom and sat_name into the notice's com_el row, then writes
// the geo row (ntc_id and f_onboard are never written). A notice without a
// com_el row stops Save with 3021 before the geo row is written.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: Init and InitRS49 raise nothing; AddNew as NoticeRowRecordSet.h;
// Save raises an engine failure under "cgeoset:UpdateComel" (the com_el
// copy), "cgeoset:UpdateRecord" (setting the columns) or "cgeoset:SAVE" (the
// edit and update of the row); anything else unchanged.

#include <cstdint>

#include "NoticeRowRecordSet.h"
#include "cGEO.h"

namespace nimbrel {

class cGEOset : public NoticeRowRecordSet<cGEO> {
 public:
  cGEOset();
  void InitRS49(int32_t iNo) { Init(Value(iNo)); }
  void Save();
};

}  // namespace nimbrel
