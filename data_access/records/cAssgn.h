#pragma once
// cAssgn: one assignment of a group (table assgn). A value holder
// (Record.h); cASSGNset loads and writes it.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CASSGN_COLUMNS(X)                   \
  X(grp_id, Variant, col::kNone)                    \
  X(seq_no, Variant, col::kNone)                    \
  X(freq_assgn, Double, col::kNone)                 \
  X(chan_no, Variant, col::kNoLoad | col::kNoWrite) \
  X(freq_sym, Text, col::kNone)                     \
  X(freq_mhz, Double, col::kNone)                   \
  X(f_cmp_rec, Variant, col::kBlankAsNull)

class cAssgn : public Record {
  NIMBREL_RECORD_MEMBERS(cAssgn, NIMBREL_CASSGN_COLUMNS)
};

}  // namespace nimbrel
