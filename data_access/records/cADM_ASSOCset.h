#pragma once
// cADM_ASSOCset: the administrations associated with a notice (table
// adm_assoc), the model of the record-set shape (family A). Init selects a
// notice's rows ordered by adm, or one row; Reposition searches adm as text.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, with the sources "cADM_ASSOCset:Init",
// ":Reposition", ":AddNew", ":Save", ":Remove", ":RemoveALL" and the merge
// refusals ":AddNew", ":REMOVE", ":REMOVEALL".

#include <cstdint>
#include <string>

#include "RecordSet.h"
#include "cADM_ASSOC.h"

namespace nimbrel {

class cADM_ASSOCset : public RecordSet<cADM_ASSOC, SetFamily::A> {
 public:
  cADM_ASSOCset();
  // adm Null: every row of the notice, ordered by orderby or adm.
  void Init(const Value& ntc_id, const Value& adm);
  void AddNew(int32_t ntc_id, const std::string& adm);
};

}  // namespace nimbrel
