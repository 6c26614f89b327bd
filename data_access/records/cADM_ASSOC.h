#pragma once
// cADM_ASSOC: one row of adm_assoc, an administration associated with a
// notice. A value holder (Record.h); other programs get it only from
// cADM_ASSOCset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CADM_ASSOC_COLUMNS(X) \
  X(ntc_id, Variant, col::kNone)      \
  X(adm, Variant, col::kNone)

class cADM_ASSOC : public Record {
  NIMBREL_RECORD_MEMBERS(cADM_ASSOC, NIMBREL_CADM_ASSOC_COLUMNS)
};

}  // namespace nimbrel
