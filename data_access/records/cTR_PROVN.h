#pragma once
// cTR_PROVN: one row of tr_provn, a coordination provision of a notice under
// an agreement status and wic_no, numbered by seq_no within them. A value
// holder (Record.h); other programs get it only from cTR_PROVNset's
// CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CTR_PROVN_COLUMNS(X) \
  X(ntc_id, Variant, col::kNone)     \
  X(seq_no, Variant, col::kNone)     \
  X(coord_prov, Variant, col::kNone) \
  X(agree_st, Variant, col::kNone)   \
  X(adm, Variant, col::kNone)        \
  X(ntwk_org, Variant, col::kNone)   \
  X(wic_no, Variant, col::kNone)     \
  X(ctry, Variant, col::kNone)       \
  X(coord_st, Variant, col::kNone)

class cTR_PROVN : public Record {
  NIMBREL_RECORD_MEMBERS(cTR_PROVN, NIMBREL_CTR_PROVN_COLUMNS)
};

}  // namespace nimbrel
