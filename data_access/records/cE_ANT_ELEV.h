#pragma once
// cE_ANT_ELEV: one row of e_ant_elev, the minimum antenna elevation of an
// earth station at one azimuth. A value holder (Record.h), columns in the
// order the set reads and writes them; callers get it from cE_ANT_ELEVset's
// CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CE_ANT_ELEV_COLUMNS(X)     \
  X(ntc_id, Variant, col::kNone)           \
  X(azm, Double, col::kNone)               \
  X(elev_ang, Single, col::kNone)          \
  X(f_cmp_rec, Variant, col::kBlankAsNull)

class cE_ANT_ELEV : public Record {
  NIMBREL_RECORD_MEMBERS(cE_ANT_ELEV, NIMBREL_CE_ANT_ELEV_COLUMNS)
};

}  // namespace nimbrel
