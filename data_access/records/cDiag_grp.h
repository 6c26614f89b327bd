#pragma once
// cDiag_grp: one row of diag_grp, a numbered diagram of a type attached to a
// group.
// A value holder (Record.h) that clients may also create.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CDIAG_GRP_COLUMNS(X) \
  X(grp_id, Variant, col::kNone) \
  X(diag_no, Variant, col::kNone) \
  X(diag_type, Variant, col::kNone)

class cDiag_grp : public Record {
  NIMBREL_RECORD_MEMBERS(cDiag_grp, NIMBREL_CDIAG_GRP_COLUMNS)
};

}  // namespace nimbrel
