#pragma once
// cORBIT_LNK: one row of orbit_lnk, which beam works with which satellite of
// which orbital plane; other programs may create it by its class identifier. A
// value holder (Record.h), columns in the order the set reads and writes them;
// callers get it from cORBIT_LNKset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CORBIT_LNK_COLUMNS(X)\
  X(ntc_id, Variant, col::kNone)     \
  X(emi_rcp, Variant, col::kNone)    \
  X(beam_name, Variant, col::kNone)  \
  X(orb_id, Variant, col::kNone)     \
  X(orb_sat_id, Variant, col::kNone)

class cORBIT_LNK : public Record {
  NIMBREL_RECORD_MEMBERS(cORBIT_LNK, NIMBREL_CORBIT_LNK_COLUMNS)
};

}  // namespace nimbrel
