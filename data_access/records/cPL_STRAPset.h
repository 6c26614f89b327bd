#pragma once
// cPL_STRAPset: the planned straps of a plan notice (table pl_strap),
// record-set shape C. Init selects a notice's planned straps (ordered by
// orderby, else grp_id_up, freq_up), or, when a group key is given, every
// planned strap fed by that up-link group (grp_id_up wins) or feeding that
// down-link group, whatever its notice. Reposition searches grp_id_up by the
// leading number of its text (pl_strap has no strap number of its own).
// The load passes over every column it cannot read; the write passes over
// only columns the table lacks and raises every other failure, so a row the
// database refuses is reported. RemoveALL deletes every planned strap of the
// notice of the set's first row (a notice-wide delete, as intended).
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cPL_STRAPset:Init",
// ":Reposition", ":AddNew", ":Save", ":Remove", ":RemoveALL" and the merge
// refusals ":AddNew", ":REMOVE", ":REMOVEALL".

#include <cstdint>

#include "RecordSet.h"
#include "cPL_STRAP.h"

namespace nimbrel {

class cPL_STRAPset : public RecordSet<cPL_STRAP, SetFamily::C> {
 public:
  cPL_STRAPset();
  void Init(const Value& ntc_id, const Value& grp_id_up, const Value& grp_id_dn);
  // From now on a column whose value the record cannot convert (a text in
  // freq_up on a database file) keeps that value as the row holds it,
  // instead of being passed over and left Empty: the validator validates
  // what the row holds.
  using RecordSet<cPL_STRAP, SetFamily::C>::KeepUnconvertedValues;
  void AddNew(int32_t ntc_id);
};

}  // namespace nimbrel
