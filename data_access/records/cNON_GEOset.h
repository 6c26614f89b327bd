#pragma once
// cNON_GEOset: the non-geostationary system of a notice (table non_geo, at
// most one row per notice; NoticeRowRecordSet.h). InitRS49 is Init with a
// 32-bit id. The load and the write pass over columns the table lacks.
// Save copies sat_name into the notice's com_el row, passing over any
// failure of that copy (a notice without com_el row included), then writes
// the non_geo row (ntc_id is never written).
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: Init and InitRS49 raise nothing; AddNew as NoticeRowRecordSet.h;
// Save raises an engine failure under "cnon_geoset:SAVE", anything else
// unchanged.

#include <cstdint>

#include "NoticeRowRecordSet.h"
#include "cNON_GEO.h"

namespace nimbrel {

class cNON_GEOset : public NoticeRowRecordSet<cNON_GEO> {
 public:
  cNON_GEOset();
  void InitRS49(int32_t iNo) { Init(Value(iNo)); }
  void Save();
};

}  // namespace nimbrel
