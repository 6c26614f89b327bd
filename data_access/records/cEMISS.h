#pragma once
// cEMISS: one emission of a group (table emiss) with the power-control value
// of its pwr_ctrl row, if it has one. A value holder (Record.h); other
// programs get it only from cEMISSset's CurrentObject. gen_no is held for
// callers and never loaded or written; pwr_ctrl, seq_assgn and seq_emiss
// come from the pwr_ctrl row and stay Empty when there is none.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CEMISS_COLUMNS(X)                     \
  X(pulse_length, Double, col::kNone)                 \
  X(pulse_rep, Double, col::kNone)                    \
  X(f_cmp_rec, Variant, col::kBlankAsNull)            \
  X(grp_id, Variant, col::kNone)                      \
  X(seq_no, Variant, col::kNone)                      \
  X(design_emi, Text, col::kNoWrite)                  \
  X(pep_max, Single, col::kNone)                      \
  X(pwr_ds_max, Single, col::kNone)                   \
  X(pwr_ds_min, Single, col::kNone)                   \
  X(pwr_ds_nbw, Single, col::kNone)                   \
  X(c_to_n, Single, col::kNone)                       \
  X(gen_no, Variant, col::kNoLoad | col::kNoWrite)    \
  X(pwr_ctrl, Single, col::kNoLoad | col::kNoWrite)   \
  X(seq_assgn, Variant, col::kNoLoad | col::kNoWrite) \
  X(seq_emiss, Variant, col::kNoLoad | col::kNoWrite) \
  X(pep_min, Single, col::kNone)                      \
  X(f_emi_type, Variant, col::kBlankAsNull)           \
  X(attch_pep, Variant, col::kNone)                   \
  X(attch_mpd, Variant, col::kNone)                   \
  X(attch_c2n, Variant, col::kNone)

class cEMISS : public Record {
  NIMBREL_RECORD_MEMBERS(cEMISS, NIMBREL_CEMISS_COLUMNS)
};

}  // namespace nimbrel
