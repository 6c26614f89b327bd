#pragma once
// cPROVIDER: one row of provider, a launch-service provider of a network
// system (rs49ntc_id), numbered by seq_no. Dates are typed; lat_dec and
// long_dec convert to doubles. A value holder (Record.h); other programs get
// it only from cPROVIDERset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CPROVIDER_COLUMNS(X) \
  X(d_deliv_fr, Date, col::kNone)    \
  X(vehicle, Variant, col::kNone)    \
  X(rs49ntc_id, Variant, col::kNone) \
  X(seq_no, Variant, col::kNone)     \
  X(lsp_name, Variant, col::kNone)   \
  X(d_exe, Date, col::kNone)         \
  X(d_deliv_to, Date, col::kNone)    \
  X(facility, Variant, col::kNone)   \
  X(lat_dec, Double, col::kNone)     \
  X(lat_deg, Variant, col::kNone)    \
  X(lat_ns, Variant, col::kNone)     \
  X(lat_min, Variant, col::kNone)    \
  X(lat_sec, Variant, col::kNone)    \
  X(long_deg, Variant, col::kNone)   \
  X(long_ew, Variant, col::kNone)    \
  X(long_min, Variant, col::kNone)   \
  X(long_sec, Variant, col::kNone)   \
  X(long_dec, Double, col::kNone)    \
  X(ctry, Variant, col::kNone)

class cPROVIDER : public Record {
  NIMBREL_RECORD_MEMBERS(cPROVIDER, NIMBREL_CPROVIDER_COLUMNS)
};

}  // namespace nimbrel
