#pragma once
// cMOD_CHAR: the modulation characteristics of one emission of a group
// (table mod_char, keyed by grp_id and seq_emiss). A value holder
// (Record.h), creatable by other programs. The numeric lets convert as the
// columns hold them (bit_rate 32-bit, nbr_phase and attch_sig 16-bit, both
// rounding half to even). The keys are set by cMOD_CHARset.AddNew and never
// rewritten by Save.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CMOD_CHAR_COLUMNS(X)        \
  X(range_agc, Single, col::kNone)          \
  X(i_nrgy_dsp, Variant, col::kNone)        \
  X(freq_dev, Double, col::kNone)           \
  X(i_baseband, Variant, col::kNone)        \
  X(i_mod_typ, Variant, col::kNone)         \
  X(i_mplx_typ, Variant, col::kNone)        \
  X(i_pre_emph, Variant, col::kNone)        \
  X(i_sound_bc, Variant, col::kNone)        \
  X(i_tv_sys, Variant, col::kNone)          \
  X(bit_rate, Long, col::kNone)             \
  X(freq_dev_fm, Double, col::kNone)        \
  X(nbr_phase, Integer, col::kNone)         \
  X(attch_sig, Integer, col::kNone)         \
  X(ampl_mod, Variant, col::kNone)          \
  X(freq_swp, Double, col::kNone)           \
  X(seq_emiss, Variant, col::kNoWrite)      \
  X(grp_id, Variant, col::kNoWrite)         \
  X(attch_mod, Variant, col::kNone)         \
  X(i_nrgy_dsp_typ, Variant, col::kNone)    \
  X(freq_low, Double, col::kNone)           \
  X(freq_hi, Double, col::kNone)            \
  X(freq_dev_tv, Double, col::kNone)

class cMOD_CHAR : public Record {
  NIMBREL_RECORD_MEMBERS(cMOD_CHAR, NIMBREL_CMOD_CHAR_COLUMNS)
};

}  // namespace nimbrel
