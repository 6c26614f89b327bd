#pragma once
// cMASK_LNK2: one row of mask_lnk2, the link of an associated earth station
// (seq_e_as) of a group, numbered seq_no within the station, to a mask. A
// value holder (Record.h); other programs get it only from cMASK_LNK2set's
// CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CMASK_LNK2_COLUMNS(X) \
  X(grp_id, Variant, col::kNone)      \
  X(seq_no, Variant, col::kNone)      \
  X(ntc_id, Variant, col::kNone)      \
  X(mask_id, Variant, col::kNone)     \
  X(orb_id, Variant, col::kNone)      \
  X(seq_e_as, Variant, col::kNone)

class cMASK_LNK2 : public Record {
  NIMBREL_RECORD_MEMBERS(cMASK_LNK2, NIMBREL_CMASK_LNK2_COLUMNS)
};

}  // namespace nimbrel
