#pragma once
// cEmiRef: one row of ovrl_epm or of link_epm, as cEMIREFset loads it. The
// down-side properties name the link_epm columns seq_assgn, seq_e_as and
// seq_emiss there; ref_sit holds oepm or epm and its let converts to a
// single (Null and Empty kept; 13 for a value that is no number). F_PL_ST and
// PL_ST_NO belong to no column: they keep what a caller sets. A value holder
// (Record.h); other programs get it only from cEMIREFset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CEMIREF_COLUMNS(X)   \
  X(seq_asn_dn, Variant, col::kNone)  \
  X(seq_e_as_dn, Variant, col::kNone) \
  X(F_PL_ST, Variant, col::kNone)     \
  X(PL_ST_NO, Variant, col::kNone)    \
  X(ref_sit, Single, col::kNone)      \
  X(grp_id, Variant, col::kNone)      \
  X(seq_emi_dn, Variant, col::kNone)  \
  X(grp_id_up, Variant, col::kNone)   \
  X(seq_asn_up, Variant, col::kNone)  \
  X(seq_emi_up, Variant, col::kNone)

class cEmiRef : public Record {
  NIMBREL_RECORD_MEMBERS(cEmiRef, NIMBREL_CEMIREF_COLUMNS)
};

}  // namespace nimbrel
