#pragma once
// cvr_rep_det: one finding of a validation report (vr_rep_det). A value
// holder (Record.h) that callers get only from cvr_rep_detset's
// CurrentObject. `table` and `field` load from the columns table_name and
// field_name, trimmed, on a table that has no columns named table and field.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CVR_REP_DET_COLUMNS(X) \
  X(value_val, Variant, col::kNone)    \
  X(field, Variant, col::kNone)        \
  X(table, Variant, col::kNone)        \
  X(grp_id, Variant, col::kNone)       \
  X(emi_rcp, Variant, col::kNone)      \
  X(beam_name, Variant, col::kNone)    \
  X(msg_txt, Variant, col::kNone)      \
  X(sever_code, Variant, col::kNone)   \
  X(seq_no, Variant, col::kNone)       \
  X(rul_id, Variant, col::kNone)       \
  X(val_no, Variant, col::kNone)       \
  X(ntc_id, Variant, col::kNone)       \
  X(seq_no_rec, Variant, col::kNone)

class cvr_rep_det : public Record {
  NIMBREL_RECORD_MEMBERS(cvr_rep_det, NIMBREL_CVR_REP_DET_COLUMNS)
};

}  // namespace nimbrel
