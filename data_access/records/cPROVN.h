#pragma once
// cPROVN: one coordination provision of a group (table provn), numbered by
// seq_no within its provision and agreement status. A value holder
// (Record.h); other programs get it only from cPROVNset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CPROVN_COLUMNS(X)  \
  X(grp_id, Variant, col::kNone)     \
  X(seq_no, Variant, col::kNone)     \
  X(coord_prov, Variant, col::kNone) \
  X(agree_st, Variant, col::kNone)   \
  X(adm, Variant, col::kNone)        \
  X(ntwk_org, Variant, col::kNone)   \
  X(coord_st, Variant, col::kNone)   \
  X(ctry, Variant, col::kNone)

class cPROVN : public Record {
  NIMBREL_RECORD_MEMBERS(cPROVN, NIMBREL_CPROVN_COLUMNS)
};

}  // namespace nimbrel
