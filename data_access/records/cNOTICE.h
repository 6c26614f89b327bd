#pragma once
// cNOTICE: the notice row, one property per column of notice in slot order.
// A value holder (Record.h) that callers get only from cNOTICEset's
// CurrentObject; the columns' kinds carry how cNOTICEset loads and writes
// them: adm, adm_ref_id and act_code load as text; the five dates load Null
// as no date (0) and write 0 as Null; tgt_ntc_id writes 0 as Null; st_cur,
// st_prv, spl_ntc_id, wic_no, cmp_ntc_id, f_cfex, f_val, f_mod and f_aa_type
// write as held; every other column writes "" as Null. ntc_id is never
// written to the notice row (a notice changes its key only by renumbering),
// and f_active belongs to the record alone.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CNOTICE_COLUMNS(X)               \
  X(act_code, Text, col::kNone)                  \
  X(adm, Text, col::kNone)                       \
  X(d_rcv, Date, col::kNone)                     \
  X(ntc_id, Variant, col::kNoWrite)              \
  X(plan_id, Variant, col::kBlankAsNull)         \
  X(st_cur, Variant, col::kNone)                 \
  X(d_wic, Date, col::kNone)                     \
  X(ntwk_org, Variant, col::kBlankAsNull)        \
  X(f_adm_proxi, Variant, col::kBlankAsNull)     \
  X(wic_no, Variant, col::kNone)                 \
  X(wic_part, Variant, col::kBlankAsNull)        \
  X(adm_ref_id, Text, col::kNone)                \
  X(d_adm, Date, col::kNone)                     \
  X(prov, Variant, col::kBlankAsNull)            \
  X(ntf_occurs, Variant, col::kBlankAsNull)      \
  X(tgt_ntc_id, Variant, col::kZeroAsNull)       \
  X(d_upd, Date, col::kNone)                     \
  X(f_basic, Variant, col::kBlankAsNull)         \
  X(f_mod_type, Variant, col::kBlankAsNull)      \
  X(f_int_ext, Variant, col::kBlankAsNull)       \
  X(ntf_rsn, Variant, col::kBlankAsNull)         \
  X(d_st_cur, Date, col::kNone)                  \
  X(st_prv, Variant, col::kNone)                 \
  X(f_spl, Variant, col::kBlankAsNull)           \
  X(spl_ntc_id, Variant, col::kNone)             \
  X(ntc_type, Variant, col::kBlankAsNull)        \
  X(f_cmp_str, Variant, col::kBlankAsNull)       \
  X(f_cmp_rec, Variant, col::kBlankAsNull)       \
  X(f_cmp_orb, Variant, col::kBlankAsNull)       \
  X(f_cmp_strp, Variant, col::kBlankAsNull)      \
  X(f_cmp_ngma, Variant, col::kBlankAsNull)      \
  X(f_cmp_hori, Variant, col::kBlankAsNull)      \
  X(f_active, Variant, col::kNoLoad | col::kNoWrite) \
  X(cmp_ntc_id, Variant, col::kNone)             \
  X(f_cfex, Variant, col::kNone)                 \
  X(f_val, Variant, col::kNone)                  \
  X(f_mod, Variant, col::kNone)                  \
  X(ntwk_pack, Variant, col::kBlankAsNull)       \
  X(f_aa_type, Variant, col::kNone)              \
  X(f_cmp_pfd, Variant, col::kBlankAsNull)       \
  X(f_cmp_oper, Variant, col::kBlankAsNull)      \
  X(f_cmp_elev, Variant, col::kBlankAsNull)      \
  X(f_aes_char, Variant, col::kBlankAsNull)      \
  X(f_rs46, Variant, col::kBlankAsNull)          \
  X(f_val_cat, Variant, col::kBlankAsNull)

class cNOTICE : public Record {
  NIMBREL_RECORD_MEMBERS(cNOTICE, NIMBREL_CNOTICE_COLUMNS)
};

}  // namespace nimbrel
