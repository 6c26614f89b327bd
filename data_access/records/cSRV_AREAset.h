#pragma once
// cSRV_AREAset: the service areas of a group (table srv_area), record-set
// shape C. Init(grp_id, Null) selects the group's rows ordered by
// orderby or ctry, Init(grp_id, ctry) the rows of one country. Reposition
// searches ctry for the first three characters of the upper-cased key and
// tells no match only by Eof. AddNew adds a row with the group id alone; Save
// writes grp_id and ctry. RemoveALL deletes from the current row to the end.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "csrv_areaset:<member>";
// merge refusals "csrv_areaset:AddNew" and ":REMOVE" (Remove and RemoveALL,
// before any row goes).

#include <cstdint>
#include <string>
#include <string_view>

#include "RecordSet.h"
#include "cSRV_AREA.h"

namespace nimbrel {

class cSRV_AREAset : public RecordSet<cSRV_AREA, SetFamily::C> {
 public:
  cSRV_AREAset();
  void AddNew(int32_t thegrp_id);
  void Init(const Value& grp_id, const Value& ctry);
  void Reposition(std::string& Dir);
  void Reposition(std::string_view Dir) {
    std::string dir(Dir);
    Reposition(dir);
  }
  // Kept for callers of the interface; the set keeps no statement text here.
  std::string ssql() const { return {}; }
};

}  // namespace nimbrel
