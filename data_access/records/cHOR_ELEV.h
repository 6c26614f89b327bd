#pragma once
// cHOR_ELEV: one row of hor_elev, one azimuth of an earth station's horizon. A
// value holder (Record.h), columns in the order the set reads and writes them;
// callers get it from cHOR_ELEVset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CHOR_ELEV_COLUMNS(X)       \
  X(ntc_id, Variant, col::kNone)           \
  X(azm, Single, col::kNone)               \
  X(elev_ang, Single, col::kNone)          \
  X(hor_dist, Single, col::kNone)          \
  X(f_cmp_rec, Variant, col::kBlankAsNull)

class cHOR_ELEV : public Record {
  NIMBREL_RECORD_MEMBERS(cHOR_ELEV, NIMBREL_CHOR_ELEV_COLUMNS)
};

}  // namespace nimbrel
