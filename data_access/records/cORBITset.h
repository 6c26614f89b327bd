#pragma once
// cORBITset: the orbital planes of a non-geostationary notice (table orbit),
// record-set shape C. Init selects a notice's planes ordered by orb_id (or
// orderby), or one plane; Reposition searches orb_id. Remove does nothing at
// the end of the selection; otherwise it deletes the plane's phase and
// orbit_lnk rows first (a failure there stops it before the plane goes).
// The load and the write pass over columns the table lacks; the load stops
// quietly at any other failure, the write raises it.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cORBITset:Init",
// ":Reposition", ":AddNew", ":Save", ":Remove", ":RemoveALL" and the merge
// refusals ":AddNew", ":REMOVE".

#include <cstdint>

#include "RecordSet.h"
#include "cORBIT.h"

namespace nimbrel {

class cORBITset : public RecordSet<cORBIT, SetFamily::C> {
 public:
  cORBITset();
  void Init(const Value& ntc_id, const Value& orb_id);
  // From now on a column whose value the record cannot convert (a text in
  // apog_exp on a database file) keeps that value as the row holds it and
  // the load goes on with the later columns, instead of stopping quietly
  // there: the orbit validator validates what the row holds.
  using RecordSet<cORBIT, SetFamily::C>::KeepUnconvertedValues;
  void AddNew(int32_t ntc_id);

 protected:
  void RemoveDependants() override;
};

}  // namespace nimbrel
