#pragma once
// cGPUB: one publication reference of a group (table gpub), numbered by
// seq_no within the group and typed by ssn_type. A value holder (Record.h);
// other programs get it only from cGPUBset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CGPUB_COLUMNS(X)  \
  X(pub_ref, Variant, col::kNone)    \
  X(ssn_type, Variant, col::kNone)   \
  X(pub_no, Variant, col::kNone)     \
  X(grp_id, Variant, col::kNone)     \
  X(seq_no, Variant, col::kNone)     \
  X(ssn_rev_no, Variant, col::kNone) \
  X(ssn_rev, Variant, col::kNone)

class cGPUB : public Record {
  NIMBREL_RECORD_MEMBERS(cGPUB, NIMBREL_CGPUB_COLUMNS)
};

}  // namespace nimbrel
