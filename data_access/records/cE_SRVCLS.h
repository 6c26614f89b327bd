#pragma once
// cE_SRVCLS: one row of e_srvcls, a class of station of an associated earth
// station of a group (grp_id, seq_e_as), numbered by seq_no within the
// station. A value holder (Record.h).

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CE_SRVCLS_COLUMNS(X) \
  X(stn_cls, Variant, col::kNone)    \
  X(nat_srv, Variant, col::kNone)    \
  X(grp_id, Variant, col::kNone)     \
  X(seq_no, Variant, col::kNone)     \
  X(seq_e_as, Variant, col::kNone)

class cE_SRVCLS : public Record {
  NIMBREL_RECORD_MEMBERS(cE_SRVCLS, NIMBREL_CE_SRVCLS_COLUMNS)
};

}  // namespace nimbrel
