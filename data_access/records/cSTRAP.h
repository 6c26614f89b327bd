#pragma once
// cSTRAP: one row of strap, a strap of a space notice: which up-link beam and
// frequency feeds which down-link beam and frequency. A value holder
// (Record.h), columns in the order the set reads and writes them; callers get
// it from cSTRAPset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CSTRAP_COLUMNS(X)          \
  X(ntc_id, Variant, col::kNone)           \
  X(strp_id, Variant, col::kNone)          \
  X(act_code, Variant, col::kNone)         \
  X(beam_up, Variant, col::kNone)          \
  X(beam_dn, Variant, col::kNone)          \
  X(freq_symup, Variant, col::kNone)       \
  X(freq_symdn, Variant, col::kNone)       \
  X(freq_up, Double, col::kNone)           \
  X(freq_dn, Double, col::kNone)           \
  X(f_cmp_rec, Variant, col::kBlankAsNull)

class cSTRAP : public Record {
  NIMBREL_RECORD_MEMBERS(cSTRAP, NIMBREL_CSTRAP_COLUMNS)
};

}  // namespace nimbrel
