#pragma once
// cC2I_AGGR: one row of c2i_aggr, the aggregate C/I value between an up and
// a down group at an associated earth station. aggr_c2i's let converts to a
// double (Null and Empty kept; 13 for a value that is no number). A value
// holder (Record.h); other programs get it only from CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CC2I_AGGR_COLUMNS(X) \
  X(seq_e_as, Variant, col::kNone)   \
  X(aggr_c2i, Double, col::kNone)    \
  X(grp_id_dn, Variant, col::kNone)  \
  X(grp_id_up, Variant, col::kNone)

class cC2I_AGGR : public Record {
  NIMBREL_RECORD_MEMBERS(cC2I_AGGR, NIMBREL_CC2I_AGGR_COLUMNS)
};

}  // namespace nimbrel
