#pragma once
// cSAT_OPER: one row of sat_oper, a latitude band (lat_fr to lat_to) of a non-
// geostationary notice with the number of satellites operating in it. A value
// holder (Record.h); other programs get it only from cSAT_OPERset's
// CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CSAT_OPER_COLUMNS(X) \
  X(ntc_id, Variant, col::kNone)     \
  X(lat_fr, Variant, col::kNone)     \
  X(lat_to, Variant, col::kNone)     \
  X(nbr_op_sat, Variant, col::kNone)

class cSAT_OPER : public Record {
  NIMBREL_RECORD_MEMBERS(cSAT_OPER, NIMBREL_CSAT_OPER_COLUMNS)
};

}  // namespace nimbrel
