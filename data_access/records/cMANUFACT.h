#pragma once
// cMANUFACT: one row of manufact, a satellite manufacturer of a network system
// (rs49ntc_id), numbered by seq_no. Dates are typed. A value holder
// (Record.h); other programs get it only from cMANUFACTset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CMANUFACT_COLUMNS(X) \
  X(d_deliv_fr, Date, col::kNone)    \
  X(nbr_sat, Variant, col::kNone)    \
  X(rs49ntc_id, Variant, col::kNone) \
  X(seq_no, Variant, col::kNone)     \
  X(mfct_name, Variant, col::kNone)  \
  X(d_exe, Date, col::kNone)         \
  X(d_deliv_to, Date, col::kNone)

class cMANUFACT : public Record {
  NIMBREL_RECORD_MEMBERS(cMANUFACT, NIMBREL_CMANUFACT_COLUMNS)
};

}  // namespace nimbrel
