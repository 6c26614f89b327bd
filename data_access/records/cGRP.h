/*
 * Describes a group record as one list of columns, each with its value kind and its load and write
 * flags, and builds the record class from that list. Nine of the slots are flagged as neither
 * loaded nor written with the row: four station classes, their four nat_srv partners and
 * beamgrp_id. When cGRPset loads a row, its AfterLoad fills these from srv_cls and ex_op_grp; on
 * Save they go back through SaveSrvCls and SaveExOpGrp. The remaining 69 slots correspond by name
 * to the 69 entries of the writer's own table in cGRPset.cpp.
 */
#pragma once
// cGRP: one group of a notice (table grp), with its first four station
// classes (srv_cls) and its beam group (ex_op_grp) carried beside the row's
// columns. A value holder (Record.h); cGRPset loads and writes it.

#include "Record.h"

namespace nimbrel {

// Slot order. The station-class pairs and beamgrp_id live in other tables:
// cGRPset fills and writes them itself.
#define NIMBREL_CGRP_COLUMNS(X)                         \
  X(grp_id, Variant, col::kNone)                        \
  X(emi_rcp, Variant, col::kNone)                       \
  X(beam_name, Variant, col::kNone)                     \
  X(ntc_id, Variant, col::kNone)                        \
  X(polar_ang, Single, col::kNone)                      \
  X(polar_type, Variant, col::kNone)                    \
  X(bdwdth, Variant, col::kNone)                        \
  X(stn_cls, Variant, col::kNoLoad | col::kNoWrite)     \
  X(area_no, Variant, col::kNone)                       \
  X(noise_t, Variant, col::kNone)                       \
  X(nat_srv, Variant, col::kNoLoad | col::kNoWrite)     \
  X(op_agcy, Variant, col::kNone)                       \
  X(adm_resp, Variant, col::kNone)                      \
  X(stn_cls_2, Variant, col::kNoLoad | col::kNoWrite)   \
  X(stn_cls_3, Variant, col::kNoLoad | col::kNoWrite)   \
  X(stn_cls_4, Variant, col::kNoLoad | col::kNoWrite)   \
  X(nat_srv_2, Variant, col::kNoLoad | col::kNoWrite)   \
  X(nat_srv_3, Variant, col::kNoLoad | col::kNoWrite)   \
  X(nat_srv_4, Variant, col::kNoLoad | col::kNoWrite)   \
  X(act_code, Variant, col::kNone)                      \
  X(d_inuse, Date, col::kNone)                          \
  X(diag_area, Variant, col::kNone)                     \
  X(diag_spect, Variant, col::kNone)                    \
  X(prd_valid, Variant, col::kNone)                     \
  X(remark, Variant, col::kNone)                        \
  X(attch_mux, Variant, col::kNone)                     \
  X(tgt_grp_id, Variant, col::kNone)                    \
  X(observ_cls, Variant, col::kNone)                    \
  X(pwr_max, Single, col::kNone)                        \
  X(reg_op_fr, Variant, col::kNone)                     \
  X(reg_op_to, Variant, col::kNone)                     \
  X(d_upd, Date, col::kNone)                            \
  X(d_wic, Date, col::kNone)                            \
  X(wic_no, Variant, col::kNone)                        \
  X(d_prot_eff, Date, col::kNone)                       \
  X(spl_grp_id, Variant, col::kNone)                    \
  X(comment, Variant, col::kNone)                       \
  X(area_name, Variant, col::kNone)                     \
  X(page_no, Variant, col::kNone)                       \
  X(fdg_reg, Variant, col::kNone)                       \
  X(attch_reg, Variant, col::kNone)                     \
  X(elev_min, Single, col::kNone)                       \
  X(beamgrp_id, Variant, col::kNoLoad | col::kNoWrite)  \
  X(cmp_grp_id, Variant, col::kNone)                    \
  X(fdg_plan, Variant, col::kNone)                      \
  X(fdg_tex, Variant, col::kNone)                       \
  X(fdg_observ, Variant, col::kNone)                    \
  X(f_cmp_str, Variant, col::kNone)                     \
  X(f_cmp_rec, Variant, col::kNone)                     \
  X(f_cmp_freq, Variant, col::kNone)                    \
  X(f_cmp_emi, Variant, col::kNone)                     \
  X(f_cmp_eas, Variant, col::kNone)                     \
  X(f_cmp_prov, Variant, col::kNone)                    \
  X(f_cmp_sas, Variant, col::kNone)                     \
  X(f_cmp_gpub, Variant, col::kNone)                    \
  X(f_cmp_fdg, Variant, col::kNone)                     \
  X(f_fdg_reqd, Variant, col::kNone)                    \
  X(prov, Variant, col::kNone)                          \
  X(f_no_intfr, Variant, col::kNone)                    \
  X(freq_min, Double, col::kNone)                       \
  X(freq_max, Double, col::kNone)                       \
  X(gso_sep, Variant, col::kNone)                       \
  X(srv_code, Variant, col::kNone)                      \
  X(pfd_pk_7g, Variant, col::kNone)                     \
  X(ra_stn_type, Variant, col::kNone)                   \
  X(bdwdth_aggr, Variant, col::kNone)                   \
  X(f_trp_band, Variant, col::kNone)                    \
  X(f_cost_rec, Variant, col::kNone)                    \
  X(d_rcv, Date, col::kNone)                            \
  X(st_cur, Variant, col::kNone)                        \
  X(d_st_cur, Date, col::kNone)                         \
  X(wic_part, Variant, col::kNone)                      \
  X(sr_type, Variant, col::kNone)                       \
  X(eirp_nom, Single, col::kNone)                       \
  X(f_ap30b_art6, Variant, col::kNone)                  \
  X(plan_categ, Variant, col::kNone)                    \
  X(plan_status, Variant, col::kNone)                   \
  X(sensitivity, Single, col::kNone)

// Adding a column to the list above is not enough to have it saved. cGRPset::WriteGrpRow builds
// its UPDATE from kGrpColumns in cGRPset.cpp, not from the flags here, and fetches the values with
// Get by name. A new column therefore needs an entry there too, with the same name and a
// conversion that suits its kind, and the array size has to grow with it. Renaming a column needs
// the same change in both places.
class cGRP : public Record {
  // The set addresses the slots through the generated constants, such as stn_cls_col, and not
  // through fixed numbers. That matters because partners are not neighbours: stn_cls and nat_srv
  // have two other slots between them, and stn_cls_2 to stn_cls_4 come as a run before nat_srv_2
  // to nat_srv_4. Code that pairs them has to go by the constants, as kStationClassPairs does;
  // stepping from one slot to the next would pair a class with the wrong partner.
  NIMBREL_RECORD_MEMBERS(cGRP, NIMBREL_CGRP_COLUMNS)
};

}  // namespace nimbrel
