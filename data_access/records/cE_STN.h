#pragma once
// cE_STN: one row of e_stn, the earth station of a notice. A value holder
// (Record.h), columns in the order the set reads and writes them; callers get
// it from cE_STNset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CE_STN_COLUMNS(X)         \
  X(ntc_id, Variant, col::kNone)          \
  X(ctry, Variant, col::kBlankAsNull)     \
  X(stn_name, Variant, col::kBlankAsNull) \
  X(long_deg, Variant, col::kNone)        \
  X(long_ew, Variant, col::kBlankAsNull)  \
  X(long_min, Variant, col::kNone)        \
  X(long_sec, Variant, col::kNone)        \
  X(lat_deg, Variant, col::kNone)         \
  X(lat_ns, Variant, col::kBlankAsNull)   \
  X(lat_min, Variant, col::kNone)         \
  X(lat_sec, Variant, col::kNone)         \
  X(sat_name, Variant, col::kBlankAsNull) \
  X(long_nom, Single, col::kNone)         \
  X(diag_hor, Variant, col::kNone)        \
  X(elev_min, Single, col::kNone)         \
  X(azm_fr, Single, col::kNone)           \
  X(azm_to, Single, col::kNone)           \
  X(ant_alt, Variant, col::kNone)         \
  X(f_active, Variant, col::kNone)        \
  X(long_dec, Single, col::kNone)         \
  X(lat_dec, Single, col::kNone)          \
  X(elev_max, Single, col::kNone)         \
  X(f_pfd_se, Variant, col::kBlankAsNull)

class cE_STN : public Record {
  NIMBREL_RECORD_MEMBERS(cE_STN, NIMBREL_CE_STN_COLUMNS)
};

}  // namespace nimbrel
