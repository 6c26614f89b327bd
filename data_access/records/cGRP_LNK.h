#pragma once
// cGRP_LNK: one row of grp_lnk, a link from a group to a linked group with
// the notices and notification reasons of both sides. The record carries the
// four non-key columns only: the set neither loads nor writes grp_id and
// lnk_grp_id, so a loaded record reads grp_id 0 and lnk_grp_id Empty, and
// changing them moves no row. grp_id's let converts to a 32-bit integer (13
// for a value that is no number).

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CGRP_LNK_COLUMNS(X)                   \
  X(ntc_id, Variant, col::kNone)                      \
  X(grp_id, Long, col::kNoLoad | col::kNoWrite)       \
  X(lnk_grp_id, Variant, col::kNoLoad | col::kNoWrite) \
  X(ntf_rsn, Variant, col::kNone)                     \
  X(lnk_ntf_rsn, Variant, col::kNone)                 \
  X(lnk_ntc_id, Variant, col::kNone)

class cGRP_LNK : public Record {
  NIMBREL_RECORD_MEMBERS(cGRP_LNK, NIMBREL_CGRP_LNK_COLUMNS)
};

// A record as the set makes it: grp_id 0 until set.
std::shared_ptr<Record> NewGrpLnkRecord();

}  // namespace nimbrel
