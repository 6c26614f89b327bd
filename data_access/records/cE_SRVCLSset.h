#pragma once
// cE_SRVCLSset: the station classes of the associated earth stations of a
// group (table e_srvcls), numbered within each station (seq_e_as):
// ParentNumberedRecordSet.h. Init(grp_id, seq_e_as, seq_no),
// AddNew(thegrp_id, seq_e_as). Reposition searches seq_no for the leading
// number of its text.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cE_SRVCLSset:<member>".

#include "ParentNumberedRecordSet.h"
#include "cE_SRVCLS.h"

namespace nimbrel {

class cE_SRVCLSset : public ParentNumberedRecordSet<cE_SRVCLS> {
 public:
  cE_SRVCLSset();
};

}  // namespace nimbrel
