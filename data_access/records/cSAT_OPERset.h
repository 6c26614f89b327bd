#pragma once
// cSAT_OPERset: the latitude bands of a non-geostationary notice (table
// sat_oper), family C of the record-set shape. Init(ntc_id, Null, Null)
// selects the notice's bands ordered by orderby or lat_fr, lat_to; with both
// latitudes the one band. Reposition only moves: a text other than FIRST,
// LAST, NEXT or PREVIOUS reloads the current row and leaves NoMatch at 0.
// RemoveALL deletes from the current row to the end.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cSat_Operset:<member>"; merge refusals
// ":AddNew", ":REMOVE". Init with only one of the latitudes given names no
// band: 94 (invalid use of Null) under "cSat_Operset:Init".

#include <cstdint>
#include <string>
#include <string_view>

#include "RecordSet.h"
#include "cSAT_OPER.h"

namespace nimbrel {

class cSAT_OPERset : public RecordSet<cSAT_OPER, SetFamily::C> {
 public:
  cSAT_OPERset();
  void Init(const Value& ntc_id, const Value& lat_fr, const Value& lat_to);
  void AddNew(int32_t ntc_id);
  void Reposition(std::string& Dir);
  void Reposition(std::string_view Dir) {
    std::string dir(Dir);
    Reposition(dir);
  }
};

}  // namespace nimbrel
