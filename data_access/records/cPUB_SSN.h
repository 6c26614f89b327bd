#pragma once
// cPUB_SSN: one row of pub_ssn, a publication reference of a notice, numbered
// by seq_no within it. A value holder (Record.h); other programs get it only
// from cPUB_SSNset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CPUB_SSN_COLUMNS(X)  \
  X(ssn_ref, Variant, col::kNone)    \
  X(ssn_no, Variant, col::kNone)     \
  X(ntc_id, Variant, col::kNone)     \
  X(seq_no, Variant, col::kNone)     \
  X(ssn_rev_no, Variant, col::kNone) \
  X(ssn_rev, Variant, col::kNone)

class cPUB_SSN : public Record {
  NIMBREL_RECORD_MEMBERS(cPUB_SSN, NIMBREL_CPUB_SSN_COLUMNS)
};

}  // namespace nimbrel
