#pragma once
// cPHASE: one row of phase, one satellite of an orbital plane. d_ref is a
// date; the zero date stands for none and writes as Null. A value holder
// (Record.h), columns in the order the set reads and writes them; callers get
// it from cPHASEset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CPHASE_COLUMNS(X)    \
  X(ntc_id, Variant, col::kNone)     \
  X(orb_id, Variant, col::kNone)     \
  X(orb_sat_id, Variant, col::kNone) \
  X(phase_ang, Single, col::kNone)   \
  X(d_ref, Date, col::kNone)         \
  X(f_cmp_rec, Variant, col::kNone)

class cPHASE : public Record {
  NIMBREL_RECORD_MEMBERS(cPHASE, NIMBREL_CPHASE_COLUMNS)
};

}  // namespace nimbrel
