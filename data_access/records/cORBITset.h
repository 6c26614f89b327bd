#pragma once
// cORBITset: the orbital planes of a non-geostationary notice (table orbit),
// record-set shape C. Init selects a notice's planes ordered by orb_id (or
// orderby), or one plane; Reposition searches orb_id. Removing a plane
// deletes its phase and orbit_lnk rows first (CascadeRecordSet.h).
// The load and the write pass over columns the table lacks; the load stops
// quietly at any other failure, the write raises it.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cORBITset:Init",
// ":Reposition", ":AddNew", ":Save", ":Remove", ":RemoveALL" and the merge
// refusals ":AddNew", ":REMOVE".

#include <cstdint>

#include "CascadeRecordSet.h"
#include "cORBIT.h"

namespace nimbrel {

class cORBITset : public CascadeRecordSet<cORBIT> {
 public:
  cORBITset();
  void Init(const Value& ntc_id, const Value& orb_id);
  void AddNew(int32_t ntc_id);

 protected:
  void DeleteDependants(Recordset& rs) override;
};

}  // namespace nimbrel
