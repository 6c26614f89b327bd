#pragma once
// cNON_GEO: one row of non_geo, the non-geostationary system of a notice.
// ntc_id is loaded, never written; sat_name loads as text. A value holder
// (Record.h), columns in the order the set reads and writes them; callers get
// it from cNON_GEOset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CNON_GEO_COLUMNS(X)    \
  X(ntc_id, Variant, col::kNoWrite)    \
  X(sat_name, Text, col::kNone)        \
  X(ref_body, Variant, col::kNone)     \
  X(nbr_plane, Variant, col::kNone)    \
  X(nbr_sat_td, Variant, col::kNone)   \
  X(density, Variant, col::kNone)      \
  X(avg_dist, Single, col::kNone)      \
  X(f_x_zone, Variant, col::kNone)     \
  X(x_zone, Single, col::kNone)        \
  X(f_epfd, Variant, col::kNone)       \
  X(f_active, Variant, col::kNone)     \
  X(nbr_sat_sh, Variant, col::kNone)   \
  X(nbr_sat_nh, Variant, col::kNone)   \
  X(attch_x_zone, Variant, col::kNone) \
  X(f_pfd_lim, Variant, col::kNone)

class cNON_GEO : public Record {
  NIMBREL_RECORD_MEMBERS(cNON_GEO, NIMBREL_CNON_GEO_COLUMNS)
};

}  // namespace nimbrel
