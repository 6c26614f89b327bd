#pragma once
// cANT_TYPEset: the antenna-pattern list (table ant_type), read only
// (record-set shape F). Init with a Null pattern id lists every pattern in
// pattern_id order, else selects one pattern. Reposition passes over every
// failure and searches pattern_id by the leading number of its text, rounded
// to a 32-bit integer ("12.6" looks for 13, "abc" for 0). The load passes
// over every column it cannot read.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: Init as RecordSetBase.h with the source "cant_typeset:init";
// Reposition raises nothing.

#include "RecordSet.h"
#include "cANT_TYPE.h"

namespace nimbrel {

class cANT_TYPEset : public RecordSet<cANT_TYPE, SetFamily::F> {
 public:
  cANT_TYPEset();
  void Init(const Value& pattern_id);
};

}  // namespace nimbrel
