#pragma once
// cCOM_EL: one row of com_el, the notice summary. A value holder (Record.h)
// that callers get only from cCOM_ELset's CurrentObject. long_nom, lat_dec
// and long_dec convert what they are given to single precision (Null and
// Empty stay); the text columns load Null as ""; d_rcv loads Null as no
// date (0); rs49ntc_id is never loaded and stays Empty unless a caller sets it.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CCOM_EL_COLUMNS(X)       \
  X(act_code, Text, col::kNone)          \
  X(adm, Text, col::kNone)               \
  X(adm_ref_id, Text, col::kNone)        \
  X(d_rcv, Date, col::kNone)             \
  X(long_nom, Single, col::kNone)        \
  X(lat_dec, Single, col::kNone)         \
  X(long_dec, Single, col::kNone)        \
  X(ntc_id, Variant, col::kNone)         \
  X(ntc_type, Text, col::kNone)          \
  X(ntf_rsn, Text, col::kNone)           \
  X(ntwk_org, Text, col::kNone)          \
  X(plan_id, Text, col::kNone)           \
  X(prov, Text, col::kNone)              \
  X(rs49ntc_id, Variant, col::kNoLoad)   \
  X(sat_name, Text, col::kNone)          \
  X(stn_name, Text, col::kNone)          \
  X(st_cur, Text, col::kNone)            \
  X(tgt_ntc_id, Variant, col::kNone)     \
  X(wic_part, Text, col::kNone)          \
  X(wic_no, Variant, col::kNone)         \
  X(ctry, Text, col::kNone)

class cCOM_EL : public Record {
  NIMBREL_RECORD_MEMBERS(cCOM_EL, NIMBREL_CCOM_EL_COLUMNS)
};

}  // namespace nimbrel
