#pragma once
// cCMR_SYST: one row of cmr_syst, the launch-service and manufacturer
// particulars of a notice under a network name, numbered by seq_no. Dates are
// typed (the zero date is no date); lat_dec and long_dec are never loaded:
// ConvertgeoCoords derives them. A value holder (Record.h); created by other
// programs or taken from cCMR_SYSTset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CCMR_SYST_COLUMNS(X) \
  X(vehicle, Variant, col::kNone)    \
  X(ntc_id, Long, col::kNone)        \
  X(seq_no, Variant, col::kNone)     \
  X(lsp_name, Variant, col::kNone)   \
  X(facility, Variant, col::kNone)   \
  X(lat_dec, Double, col::kNoLoad)   \
  X(lat_deg, Variant, col::kNone)    \
  X(lat_ns, Variant, col::kNone)     \
  X(lat_min, Variant, col::kNone)    \
  X(lat_sec, Variant, col::kNone)    \
  X(long_deg, Variant, col::kNone)   \
  X(long_ew, Variant, col::kNone)    \
  X(long_min, Variant, col::kNone)   \
  X(long_sec, Variant, col::kNone)   \
  X(long_dec, Double, col::kNoLoad)  \
  X(ctry, Variant, col::kNone)       \
  X(d_deliv_fr_m, Date, col::kNone)  \
  X(mfct_name, Variant, col::kNone)  \
  X(d_exe_m, Date, col::kNone)       \
  X(d_deliv_to_m, Date, col::kNone)  \
  X(ntwk_name, Variant, col::kNone)  \
  X(d_deliv_fr, Date, col::kNone)    \
  X(d_deliv_to, Date, col::kNone)    \
  X(d_exe, Date, col::kNone)         \
  X(nbr_sat, Variant, col::kNone)

class cCMR_SYST : public Record {
  NIMBREL_RECORD_MEMBERS(cCMR_SYST, NIMBREL_CCMR_SYST_COLUMNS)
};

}  // namespace nimbrel
