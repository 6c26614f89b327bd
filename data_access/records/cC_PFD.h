#pragma once
// cC_PFD: one row of c_pfd, an aggregate power-flux-density limit of a notice
// over a frequency range. freq_min and freq_max convert to doubles, pfd to a
// single, on every let. A value holder (Record.h); other programs get it only
// from cC_PFDset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CC_PFD_COLUMNS(X) \
  X(ntc_id, Variant, col::kNone)  \
  X(seq_no, Variant, col::kNone)  \
  X(freq_min, Double, col::kNone) \
  X(freq_max, Double, col::kNone) \
  X(pfd, Single, col::kNone)      \
  X(bdwdth, Variant, col::kNone)  \
  X(ra_stn_type, Variant, col::kNone)

class cC_PFD : public Record {
  NIMBREL_RECORD_MEMBERS(cC_PFD, NIMBREL_CC_PFD_COLUMNS)
};

}  // namespace nimbrel
