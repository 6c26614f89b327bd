#pragma once
// cE_AS_STN: one row of e_as_stn, an associated earth station of a group.
// ant_eff, gain_lobe and pnt_acc are held by the record only: the set neither
// reads nor writes them. A value holder (Record.h), columns in the order the
// set reads and writes them; callers get it from cE_AS_STNset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CE_AS_STN_COLUMNS(X)                 \
  X(act_code, Variant, col::kBlankAsNull)            \
  X(stn_name, Variant, col::kBlankAsNull)            \
  X(stn_old, Variant, col::kBlankAsNull)             \
  X(stn_type, Variant, col::kBlankAsNull)            \
  X(grp_id, Variant, col::kNone)                     \
  X(ant_diam, Single, col::kNone)                    \
  X(seq_no, Variant, col::kNone)                     \
  X(ant_alt, Variant, col::kNone)                    \
  X(bmwdth, Single, col::kNone)                      \
  X(clim_zone, Variant, col::kBlankAsNull)           \
  X(ctry, Variant, col::kBlankAsNull)                \
  X(diag_e, Variant, col::kNone)                     \
  X(gain, Single, col::kNone)                        \
  X(lat_dec, Single, col::kNone)                     \
  X(long_dec, Single, col::kNone)                    \
  X(lat_deg, Variant, col::kNone)                    \
  X(lat_ns, Variant, col::kNone)                     \
  X(lat_min, Variant, col::kNone)                    \
  X(lat_sec, Variant, col::kNone)                    \
  X(long_deg, Variant, col::kNone)                   \
  X(long_ew, Variant, col::kNone)                    \
  X(long_min, Variant, col::kNone)                   \
  X(long_sec, Variant, col::kNone)                   \
  X(noise_t, Variant, col::kNone)                    \
  X(rcp_type, Variant, col::kBlankAsNull)            \
  X(f_cmp_rec, Variant, col::kBlankAsNull)           \
  X(f_trp_band, Variant, col::kBlankAsNull)          \
  X(pattern_id, Integer, col::kNone)                 \
  X(pattern_id_x, Integer, col::kNone)               \
  X(diag_e_x, Long, col::kNone)                      \
  X(pwr_max, Single, col::kNone)                     \
  X(bdwdth_aggr, Variant, col::kNone)                \
  X(ant_eff, Single, col::kNoLoad | col::kNoWrite)   \
  X(gain_lobe, Single, col::kNoLoad | col::kNoWrite) \
  X(pnt_acc, Single, col::kNoLoad | col::kNoWrite)

class cE_AS_STN : public Record {
  NIMBREL_RECORD_MEMBERS(cE_AS_STN, NIMBREL_CE_AS_STN_COLUMNS)
};

}  // namespace nimbrel
