#pragma once
// cSRV_AREA: one service area of a group (table srv_area), a country code.
// A value holder (Record.h), creatable by other programs.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CSRV_AREA_COLUMNS(X) \
  X(grp_id, Variant, col::kNone)     \
  X(ctry, Variant, col::kNone)

class cSRV_AREA : public Record {
  NIMBREL_RECORD_MEMBERS(cSRV_AREA, NIMBREL_CSRV_AREA_COLUMNS)
};

}  // namespace nimbrel
