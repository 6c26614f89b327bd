#pragma once
// cPL_STRAP: one row of pl_strap, a planned strap between an up-link and a
// down-link group; other programs may create it by its class identifier. A
// value holder (Record.h), columns in the order the set reads and writes them;
// callers get it from cPL_STRAPset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CPL_STRAP_COLUMNS(X)    \
  X(ntc_id, Variant, col::kNone)        \
  X(grp_id_up, Variant, col::kNone)     \
  X(grp_id_dn, Variant, col::kNone)     \
  X(freq_up, Double, col::kNone)        \
  X(freq_dn, Double, col::kNone)        \
  X(pbeam_name, Variant, col::kNone)    \
  X(multibeam_set, Variant, col::kNone) \
  X(exop_set, Variant, col::kNone)

class cPL_STRAP : public Record {
  NIMBREL_RECORD_MEMBERS(cPL_STRAP, NIMBREL_CPL_STRAP_COLUMNS)
};

}  // namespace nimbrel
