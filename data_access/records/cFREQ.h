#pragma once
// cFREQ: one frequency row of a group (table freq), derived from its
// assignments by cFREQset's builders. A value holder (Record.h).

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CFREQ_COLUMNS(X)    \
  X(grp_id, Variant, col::kNone)    \
  X(seq_no, Variant, col::kNone)    \
  X(freq_assgn, Double, col::kNone) \
  X(freq_min, Double, col::kNone)   \
  X(freq_sym, Variant, col::kNone)  \
  X(freq_mhz, Double, col::kNone)   \
  X(freq_max, Double, col::kNone)   \
  X(ntc_id, Variant, col::kNone)    \
  X(emi_rcp, Variant, col::kNone)   \
  X(beam_name, Variant, col::kNone) \
  X(bdwdth, Variant, col::kNone)    \
  X(fdg_reg, Text, col::kNone)      \
  X(d_prot_eff, Date, col::kNone)   \
  X(wic_no, Variant, col::kNone)    \
  X(ntc_type, Variant, col::kNone)

class cFREQ : public Record {
  NIMBREL_RECORD_MEMBERS(cFREQ, NIMBREL_CFREQ_COLUMNS)
};

}  // namespace nimbrel
