#pragma once
// cNGMAset: the NGMA rows of a notice (table ngma), built as the strap set
// (record-set shape C): Init selects a notice's rows ordered by ngma_id (or
// orderby), or one row; Reposition searches ngma_id. RemoveALL deletes every
// ngma row of the notice of the row where the cursor stands (not the first
// row), also rows the selection did not hold.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cNGMAset:Init",
// ":Reposition", ":AddNew", ":Save", ":Remove", ":RemoveALL" and the merge
// refusals ":AddNew", ":REMOVE", ":REMOVEALL". RemoveALL on a set walked to
// its end raises 3021 and deletes nothing.

#include <cstdint>

#include "RecordSet.h"
#include "cNGMA.h"

namespace nimbrel {

class cNGMAset : public RecordSet<cNGMA, SetFamily::C> {
 public:
  cNGMAset();
  void Init(const Value& ntc_id, const Value& ngma_id);
  // Sets ntc_id only; the caller sets ngma_id before Save.
  void AddNew(int32_t ntc_id);
};

}  // namespace nimbrel
