#pragma once
// cNTWKSTNcol: four values named like the com_el columns ntc_id, sat_name,
// d_rcv (a typed date) and ntc_type, for other programs; it stores what is set
// and nothing more. A value holder (Record.h).

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CNTWKSTNCOL_COLUMNS(X) \
  X(ntc_id, Variant, col::kNone)       \
  X(sat_name, Variant, col::kNone)     \
  X(d_rcv, Date, col::kNone)           \
  X(ntc_type, Variant, col::kNone)

class cNTWKSTNcol : public Record {
  NIMBREL_RECORD_MEMBERS(cNTWKSTNcol, NIMBREL_CNTWKSTNCOL_COLUMNS)
};

}  // namespace nimbrel
