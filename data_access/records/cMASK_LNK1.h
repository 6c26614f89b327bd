#pragma once
// cMASK_LNK1: one row of mask_lnk1, the link of a group (numbered seq_no
// within it) to a mask, with the notice id and orbital plane. A value holder
// (Record.h); other programs get it only from cMASK_LNK1set's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CMASK_LNK1_COLUMNS(X) \
  X(grp_id, Variant, col::kNone)      \
  X(seq_no, Variant, col::kNone)      \
  X(ntc_id, Variant, col::kNone)      \
  X(mask_id, Variant, col::kNone)     \
  X(orb_id, Variant, col::kNone)

class cMASK_LNK1 : public Record {
  NIMBREL_RECORD_MEMBERS(cMASK_LNK1, NIMBREL_CMASK_LNK1_COLUMNS)
};

}  // namespace nimbrel
