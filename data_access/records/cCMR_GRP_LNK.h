#pragma once
// cCMR_GRP_LNK: one row of cmr_grp_lnk, the link of a group of a notice to one
// of the notice's cmr_syst rows (seq_cmr). grp_id converts to a 32-bit
// integer. A value holder (Record.h); created by other programs or taken from
// cCMR_GRP_LNKset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CCMR_GRP_LNK_COLUMNS(X) \
  X(ntc_id, Variant, col::kNone)        \
  X(grp_id, Long, col::kNone)           \
  X(seq_cmr, Variant, col::kNone)

class cCMR_GRP_LNK : public Record {
  NIMBREL_RECORD_MEMBERS(cCMR_GRP_LNK, NIMBREL_CCMR_GRP_LNK_COLUMNS)
};

}  // namespace nimbrel
