#pragma once
// cPHASEset: the satellites of the orbital planes of a notice (table phase),
// record-set shape C. Init selects a notice's phases (ordered by orderby,
// else plane and satellite), a plane's (ordered by orderby, else satellite),
// or one satellite; Reposition searches orb_sat_id. Remove does nothing at
// the end of the selection; otherwise it deletes the phase's orbit_lnk rows
// first (a failure there stops it before the phase goes). The load and the
// write pass over columns the table lacks; the load stops quietly at any
// other failure, the write raises it (a row is never left unwritten without
// a word).
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cphaseset:Init",
// ":Reposition", ":AddNew", ":Save", ":Remove", ":RemoveALL" and the merge
// refusals ":AddNew", ":REMOVE".

#include <cstdint>

#include "RecordSet.h"
#include "cPHASE.h"

namespace nimbrel {

class cPHASEset : public RecordSet<cPHASE, SetFamily::C> {
 public:
  cPHASEset();
  void Init(const Value& ntc_id, const Value& orb_id, const Value& orb_sat_id);
  // Sets ntc_id and orb_id; the caller sets orb_sat_id before Save.
  void AddNew(int32_t ntc_id, int16_t orb_id);

 protected:
  void RemoveDependants() override;
  std::string OrderByList() override;

 private:
  bool plane_only_ = false;  // the Init being built selects one plane
};

}  // namespace nimbrel
