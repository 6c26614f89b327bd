#pragma once
// cFDG_REF: one row of fdg_ref, a dated finding reference of a group
// (grp_id, numbered by seq_no), with its date type and provision. The date
// is a typed date: a Null column loads as the zero date, and the zero date
// writes back as Null. A value holder (Record.h); other programs get it only
// from cFDG_REFset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CFDG_REF_COLUMNS(X) \
  X(grp_id, Variant, col::kNone)    \
  X(seq_no, Variant, col::kNone)    \
  X(d_fdg_rev, Date, col::kNone)    \
  X(d_type, Variant, col::kNone)    \
  X(fdg_prov, Variant, col::kNone)

class cFDG_REF : public Record {
  NIMBREL_RECORD_MEMBERS(cFDG_REF, NIMBREL_CFDG_REF_COLUMNS)
};

}  // namespace nimbrel
