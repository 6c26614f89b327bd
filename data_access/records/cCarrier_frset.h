#pragma once
// cCarrier_frset: the carrier frequencies of the emissions of a group (table
// carrier_fr), numbered within each emission (seq_emiss):
// ParentNumberedRecordSet.h. Init(grp_id, seq_emiss, seq_no),
// AddNew(thegrp_id, seq_emiss). Reposition searches seq_no for the leading
// number of its text.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "ccarrier_frset:<member>".

#include "ParentNumberedRecordSet.h"
#include "cCarrier_fr.h"

namespace nimbrel {

class cCarrier_frset : public ParentNumberedRecordSet<cCarrier_fr> {
 public:
  cCarrier_frset();
};

}  // namespace nimbrel
