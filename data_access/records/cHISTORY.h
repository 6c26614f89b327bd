#pragma once
// cHISTORY: one row of history (or hist_del), an event in a notice's life.
// A value holder (Record.h); d_hist is a typed date whose 0 means "not set".
// Creatable by class identifier, as other programs build rows to append.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CHISTORY_COLUMNS(X) \
  X(ntc_id, Variant, col::kNone)    \
  X(seq_no, Variant, col::kNone)    \
  X(oper_id, Variant, col::kNone)   \
  X(d_hist, Date, col::kNone)       \
  X(st_cur, Variant, col::kNone)    \
  X(hist_text, Variant, col::kNone)

class cHISTORY : public Record {
  NIMBREL_RECORD_MEMBERS(cHISTORY, NIMBREL_CHISTORY_COLUMNS)
};

}  // namespace nimbrel
