#pragma once
// cCMR_SYSTset: the launch-service and manufacturer particulars of a notice
// (table cmr_syst), family D of the record-set shape. Init(ntc_id, Null)
// selects the notice's rows in seq_no order. A loaded record has no decimal
// degrees until ConvertgeoCoords (NetworkSystemCoords.h) or Save derives
// them; UpdateRecord writes them as held. AddNew stores the notice's next
// seq_no at once and stands on it; Renumseq_no numbers the notice's rows
// 1, 2, 3 ... in seq_no order without touching the set's own selection.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cCMR_SYSTset:<member>"; merge
// refusals ":AddNew", ":REMOVE".

#include <cstdint>

#include "RecordSet.h"
#include "cCMR_SYST.h"

namespace nimbrel {

class cCMR_SYSTset : public RecordSet<cCMR_SYST, SetFamily::D> {
 public:
  cCMR_SYSTset();
  void Init(const Value& ntc_id, const Value& seq_no);
  void AddNew(int32_t thentc_id);
  void Save();
  void ConvertgeoCoords();
  void Renumseq_no(int32_t ntc_id);

 private:
  using RecordSet::orderby;  // the family has no ordering property
};

}  // namespace nimbrel
