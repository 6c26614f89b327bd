#pragma once
// cANT_TYPE: one row of ant_type, an antenna pattern of the pattern list. A
// value holder (Record.h), columns in the order the set reads and writes them;
// callers get it from cANT_TYPEset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CANT_TYPE_COLUMNS(X) \
  X(apl_name, Variant, col::kNone)   \
  X(coefa, Variant, col::kNone)      \
  X(coefb, Variant, col::kNone)      \
  X(coefc, Variant, col::kNone)      \
  X(coefd, Variant, col::kNone)      \
  X(phi1, Variant, col::kNone)       \
  X(emi_rcp, Variant, col::kNone)    \
  X(f_ant_new, Variant, col::kNone)  \
  X(f_ant_type, Variant, col::kNone) \
  X(f_sub_type, Variant, col::kNone) \
  X(pattern, Variant, col::kNone)    \
  X(pattern_id, Long, col::kNone)

class cANT_TYPE : public Record {
  NIMBREL_RECORD_MEMBERS(cANT_TYPE, NIMBREL_CANT_TYPE_COLUMNS)
};

}  // namespace nimbrel
