#pragma once
// cSRV_CLS: one class of station of a group with its nature of service
// (table srv_cls), numbered by seq_no within the group. A value holder
// (Record.h), creatable by other programs.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CSRV_CLS_COLUMNS(X) \
  X(stn_cls, Variant, col::kNone)   \
  X(nat_srv, Variant, col::kNone)   \
  X(grp_id, Variant, col::kNone)    \
  X(seq_no, Variant, col::kNone)

class cSRV_CLS : public Record {
  NIMBREL_RECORD_MEMBERS(cSRV_CLS, NIMBREL_CSRV_CLS_COLUMNS)
};

}  // namespace nimbrel
