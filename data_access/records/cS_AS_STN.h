#pragma once
// cS_AS_STN: one row of s_as_stn, an associated space station of a group. A
// value holder (Record.h), columns in the order the set reads and writes them;
// callers get it from cS_AS_STNset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CS_AS_STN_COLUMNS(X)                         \
  X(act_code, Variant, col::kBlankAsNull)                    \
  X(sat_name, Variant, col::kBlankAsNull)                    \
  X(long_nom, Single, col::kNone)                            \
  X(sat_old, Variant, col::kBlankAsNull)                     \
  X(stn_type, Variant, col::kBlankAsNull)                    \
  X(grp_id, Variant, col::kNone)                             \
  X(beam_name, Variant, col::kBlankAsNull | col::kTrimRight) \
  X(beam_old, Variant, col::kBlankAsNull | col::kTrimRight)  \
  X(f_cmp_rec, Variant, col::kBlankAsNull)

class cS_AS_STN : public Record {
  NIMBREL_RECORD_MEMBERS(cS_AS_STN, NIMBREL_CS_AS_STN_COLUMNS)
};

}  // namespace nimbrel
