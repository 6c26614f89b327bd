#pragma once
// cNGMA: one row of ngma, an NGMA row of a notice: a station between two
// straps with its noise temperatures and gains. A value holder (Record.h),
// columns in the order the set reads and writes them; callers get it from
// cNGMAset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CNGMA_COLUMNS(X)           \
  X(ntc_id, Variant, col::kNone)           \
  X(ngma_id, Variant, col::kNone)          \
  X(act_code, Variant, col::kNone)         \
  X(gain_as_hr, Single, col::kNone)        \
  X(gain_as_lo, Single, col::kNone)        \
  X(noise_t_hr, Variant, col::kNone)       \
  X(noise_t_lo, Variant, col::kNone)       \
  X(stn_name, Variant, col::kNone)         \
  X(strp_id_fr, Variant, col::kNone)       \
  X(strp_id_to, Variant, col::kNone)       \
  X(f_cmp_rec, Variant, col::kBlankAsNull)

class cNGMA : public Record {
  NIMBREL_RECORD_MEMBERS(cNGMA, NIMBREL_CNGMA_COLUMNS)
};

}  // namespace nimbrel
