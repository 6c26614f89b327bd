#pragma once
// cSTRAPset: the straps of a space notice (table strap), the record-set
// shape C: Init selects a notice's straps ordered by strp_id (or orderby),
// or one strap; Reposition searches strp_id by the leading number of its
// text. RemoveALL deletes every strap of the notice of the set's first row,
// also straps the selection did not hold (a notice-wide delete, as intended).
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cstrapset:Init",
// ":Reposition", ":AddNew", ":Save", ":Remove", ":RemoveALL" and the merge
// refusals ":AddNew", ":REMOVE", ":REMOVEALL".

#include <cstdint>

#include "RecordSet.h"
#include "cSTRAP.h"

namespace nimbrel {

class cSTRAPset : public RecordSet<cSTRAP, SetFamily::C> {
 public:
  cSTRAPset();
  void Init(const Value& ntc_id, const Value& strp_id);
  void AddNew(int32_t ntc_id);
};

}  // namespace nimbrel
