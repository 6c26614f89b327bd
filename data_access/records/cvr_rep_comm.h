#pragma once
// cvr_rep_comm: the header row of a notice's validation report (vr_rep_com).
// A value holder (Record.h) that callers get only from cvr_rep_commset's
// CurrentObject; spa_earth is never loaded and stays Empty.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CVR_REP_COMM_COLUMNS(X) \
  X(d_end, Variant, col::kNone)         \
  X(d_start, Variant, col::kNone)       \
  X(d_val, Variant, col::kNone)         \
  X(oper_id, Variant, col::kNone)       \
  X(st_cur, Variant, col::kNone)        \
  X(language, Variant, col::kNone)      \
  X(spa_earth, Variant, col::kNoLoad)   \
  X(ntc_id, Variant, col::kNone)

class cvr_rep_comm : public Record {
  NIMBREL_RECORD_MEMBERS(cvr_rep_comm, NIMBREL_CVR_REP_COMM_COLUMNS)
};

}  // namespace nimbrel
