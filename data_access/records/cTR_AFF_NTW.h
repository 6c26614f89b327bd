#pragma once
// cTR_AFF_NTW: one row of tr_aff_ntw, a network affected by a notice
// (aff_ntc_id) under a coordination provision and agreement status. long_nom
// converts to a double. A value holder (Record.h); other programs get it only
// from cTR_AFF_NTWset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CTR_AFF_NTW_COLUMNS(X) \
  X(ntc_id, Variant, col::kNone)       \
  X(aff_ntc_id, Variant, col::kNone)   \
  X(coord_prov, Variant, col::kNone)   \
  X(agree_st, Variant, col::kNone)     \
  X(adm, Variant, col::kNone)          \
  X(ntwk_org, Variant, col::kNone)     \
  X(long_nom, Double, col::kNone)      \
  X(sat_name, Variant, col::kNone)     \
  X(st_aff, Variant, col::kNone)       \
  X(f_cause, Variant, col::kNone)      \
  X(f_rec, Variant, col::kNone)        \
  X(ntf_rsn, Variant, col::kNone)      \
  X(ctry, Variant, col::kNone)         \
  X(coord_st, Variant, col::kNone)

class cTR_AFF_NTW : public Record {
  NIMBREL_RECORD_MEMBERS(cTR_AFF_NTW, NIMBREL_CTR_AFF_NTW_COLUMNS)
};

}  // namespace nimbrel
