#pragma once
// cPUB_SSNset: the publication references of a notice (table pub_ssn),
// family A of the record-set shape. Init(ntc_id, Null) selects the notice's
// rows ordered by orderby or seq_no. Reposition searches seq_no for the
// leading number of its text. AddNew takes the notice's next seq_no (stored
// rows only, so two unsaved adds get the same number); Renumseq_no numbers
// the notice's stored rows 1, 2, 3 ... in seq_no order, also under the merge
// option, without touching the set's own selection.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cpub_ssnset:<member>" and
// "cGpub_ssnset:Renumseq_no"; merge refusals ":AddNew", ":REMOVE", ":REMOVEALL".

#include <cstdint>

#include "NumberedRecordSet.h"
#include "cPUB_SSN.h"

namespace nimbrel {

class cPUB_SSNset : public NumberedRecordSet<cPUB_SSN, SetFamily::A> {
 public:
  cPUB_SSNset();
  void Init(const Value& ntc_id, const Value& seq_no);
  void AddNew(int32_t thentc_id);
  void Renumseq_no(int32_t ntc_id);
};

}  // namespace nimbrel
