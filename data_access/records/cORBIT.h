#pragma once
// cORBIT: one row of orbit, an orbital plane of a non-geostationary notice. A
// value holder (Record.h), columns in the order the set reads and writes them;
// callers get it from cORBITset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CORBIT_COLUMNS(X)          \
  X(ntc_id, Variant, col::kNone)           \
  X(orb_id, Variant, col::kNone)           \
  X(nbr_sat_pl, Variant, col::kNone)       \
  X(right_asc, Single, col::kNone)         \
  X(inclin_ang, Single, col::kNone)        \
  X(perig_arg, Single, col::kNone)         \
  X(long_asc, Single, col::kNone)          \
  X(keep_rnge, Single, col::kNone)         \
  X(f_cmp_pha, Variant, col::kBlankAsNull) \
  X(f_cmp_rec, Variant, col::kBlankAsNull) \
  X(prd_ddd, Variant, col::kNone)          \
  X(prd_mm, Variant, col::kNone)           \
  X(prd_hh, Variant, col::kNone)           \
  X(apog, Double, col::kNone)              \
  X(apog_exp, Variant, col::kNone)         \
  X(perig, Double, col::kNone)             \
  X(perig_exp, Variant, col::kNone)        \
  X(op_ht, Single, col::kNone)             \
  X(op_ht_exp, Variant, col::kNone)        \
  X(f_stn_keep, Variant, col::kNone)       \
  X(rpt_prd_dd, Variant, col::kNone)       \
  X(rpt_prd_hh, Variant, col::kNone)       \
  X(rpt_prd_mm, Variant, col::kNone)       \
  X(rpt_prd_ss, Variant, col::kNone)       \
  X(f_precess, Variant, col::kNone)        \
  X(precession, Single, col::kNone)

class cORBIT : public Record {
  NIMBREL_RECORD_MEMBERS(cORBIT, NIMBREL_CORBIT_COLUMNS)
};

}  // namespace nimbrel
