#pragma once
// cGEO: one row of geo, the geostationary position of a notice. ntc_id is
// loaded, never written; f_onboard is held by the record only. A value holder
// (Record.h), columns in the order the set reads and writes them; callers get
// it from cGEOset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CGEO_COLUMNS(X)                       \
  X(ntc_id, Variant, col::kNoWrite)                   \
  X(long_nom, Single, col::kNone)                     \
  X(sat_name, Variant, col::kBlankAsNull)             \
  X(tol_east, Single, col::kNone)                     \
  X(tol_west, Single, col::kNone)                     \
  X(inclin_exc, Single, col::kNone)                   \
  X(f_active, Variant, col::kNone)                    \
  X(long_orig, Single, col::kNone)                    \
  X(f_off_axis, Variant, col::kNone)                  \
  X(f_pfd_lim, Variant, col::kNone)                   \
  X(f_onboard, Variant, col::kNoLoad | col::kNoWrite)

class cGEO : public Record {
  NIMBREL_RECORD_MEMBERS(cGEO, NIMBREL_CGEO_COLUMNS)
};

}  // namespace nimbrel
