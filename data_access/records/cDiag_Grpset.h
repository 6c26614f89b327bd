#pragma once
// cDiag_Grpset: the diagrams of a group (table diag_grp): DiagRecordSet.h.
// Init(grp_id, diag_type, diag_no), ordered by type then number;
// AddNew(thegrp_id, diag_type, diag_no) stores the caller's number.
// Reposition searches diag_no for the leading number of its text.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as DiagRecordSet.h, sources "cDiag_Grpset:<member>".

#include <cstdint>
#include <string>

#include "DiagRecordSet.h"
#include "cDiag_grp.h"

namespace nimbrel {

class cDiag_Grpset : public DiagRecordSet<cDiag_grp> {
 public:
  cDiag_Grpset();
  void Init(const Value& grp_id, const Value& diag_type, const Value& diag_no);
  void AddNew(int32_t thegrp_id, const std::string& diag_type, int16_t diag_no);
};

}  // namespace nimbrel
