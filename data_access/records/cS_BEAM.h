#pragma once
// cS_BEAM: one row of s_beam, a space-station beam of a notice. The six flag
// and name columns load as text (Null as ""); diag_gain_x is the record's own
// (the table's column is diag_gainx). A value holder (Record.h), columns in
// the order the set reads and writes them; callers get it from cS_BEAMset's
// CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CS_BEAM_COLUMNS(X)                      \
  X(beam_name, Variant, col::kNone)                     \
  X(emi_rcp, Variant, col::kNone)                       \
  X(ntc_id, Variant, col::kNone)                        \
  X(act_code, Text, col::kBlankAsNull)                  \
  X(ang_alpha, Single, col::kNone)                      \
  X(ang_beta, Single, col::kNone)                       \
  X(beam_old, Text, col::kBlankAsNull)                  \
  X(beamlet, Single, col::kNone)                        \
  X(bore_lat, Single, col::kNone)                       \
  X(bore_long, Single, col::kNone)                      \
  X(diag_e, Variant, col::kNone)                        \
  X(diag_orb_e, Variant, col::kNone)                    \
  X(diag_gain, Variant, col::kNone)                     \
  X(diag_gainx, Variant, col::kNone)                    \
  X(f_fdg_reqd, Text, col::kBlankAsNull)                \
  X(cmp_ntc_id, Variant, col::kBlankAsNull)             \
  X(cmp_beam, Text, col::kBlankAsNull)                  \
  X(f_cmp_str, Text, col::kBlankAsNull)                 \
  X(f_cmp_rec, Text, col::kBlankAsNull)                 \
  X(gain, Single, col::kNone)                           \
  X(gain_x, Single, col::kNone)                         \
  X(diag_elev, Variant, col::kNone)                     \
  X(loss_attch, Variant, col::kNone)                    \
  X(maj_axis, Single, col::kNone)                       \
  X(min_axis, Single, col::kNone)                       \
  X(orient, Single, col::kNone)                         \
  X(pnt_acc, Single, col::kNone)                        \
  X(rot_acc, Single, col::kNone)                        \
  X(pwr_avg_1m, Single, col::kNone)                     \
  X(pwr_avg_4k, Single, col::kNone)                     \
  X(pwr_max_1m, Single, col::kNone)                     \
  X(pwr_max_4k, Single, col::kNone)                     \
  X(freq_max, Double, col::kNone)                       \
  X(freq_min, Double, col::kNone)                       \
  X(f_steer, Variant, col::kNone)                       \
  X(diag_e_x, Variant, col::kNone)                      \
  X(pattern_id, Variant, col::kNone)                    \
  X(pattern_id_x, Variant, col::kNone)                  \
  X(prot_ratio, Variant, col::kNone)                    \
  X(sr_type, Variant, col::kNone)                       \
  X(diag_gain_x, Variant, col::kNoLoad | col::kNoWrite)

class cS_BEAM : public Record {
  NIMBREL_RECORD_MEMBERS(cS_BEAM, NIMBREL_CS_BEAM_COLUMNS)
};

}  // namespace nimbrel
