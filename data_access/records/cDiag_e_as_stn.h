#pragma once
// cDiag_e_as_stn: one row of diag_e_as_stn, a numbered diagram of a type attached to a
// group's associated earth station (seq_e_as).
// A value holder (Record.h) that clients may also create.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CDIAG_E_AS_STN_COLUMNS(X) \
  X(grp_id, Variant, col::kNone) \
  X(seq_e_as, Variant, col::kNone) \
  X(diag_no, Variant, col::kNone) \
  X(diag_type, Variant, col::kNone)

class cDiag_e_as_stn : public Record {
  NIMBREL_RECORD_MEMBERS(cDiag_e_as_stn, NIMBREL_CDIAG_E_AS_STN_COLUMNS)
};

}  // namespace nimbrel
