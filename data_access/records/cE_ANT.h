#pragma once
// cE_ANT: one row of e_ant, an earth-station antenna of a notice. ant_type,
// coefc and coefd are held by the record only: e_ant has no such columns. A
// value holder (Record.h), columns in the order the set reads and writes them;
// callers get it from cE_ANTset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CE_ANT_COLUMNS(X)                    \
  X(beam_name, Variant, col::kNone)                  \
  X(emi_rcp, Variant, col::kNone)                    \
  X(ntc_id, Variant, col::kNone)                     \
  X(act_code, Variant, col::kBlankAsNull)            \
  X(beam_old, Variant, col::kBlankAsNull)            \
  X(bmwdth, Single, col::kNone)                      \
  X(diag_e, Variant, col::kNone)                     \
  X(gain, Single, col::kNone)                        \
  X(f_fdg_reqd, Variant, col::kBlankAsNull)          \
  X(cmp_ntc_id, Variant, col::kBlankAsNull)          \
  X(cmp_beam, Variant, col::kBlankAsNull)            \
  X(f_cmp_str, Variant, col::kBlankAsNull)           \
  X(f_cmp_rec, Variant, col::kBlankAsNull)           \
  X(diag_crdn, Variant, col::kNone)                  \
  X(ant_diam, Variant, col::kNone)                   \
  X(diag_e_x, Variant, col::kNone)                   \
  X(pattern_id, Variant, col::kNone)                 \
  X(pattern_id_x, Variant, col::kNone)               \
  X(ant_type, Variant, col::kNoLoad | col::kNoWrite) \
  X(coefc, Variant, col::kNoLoad | col::kNoWrite)    \
  X(coefd, Variant, col::kNoLoad | col::kNoWrite)

class cE_ANT : public Record {
  NIMBREL_RECORD_MEMBERS(cE_ANT, NIMBREL_CE_ANT_COLUMNS)
};

}  // namespace nimbrel
