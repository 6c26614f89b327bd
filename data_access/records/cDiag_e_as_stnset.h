#pragma once
// cDiag_e_as_stnset: the diagrams of a group's associated earth stations
// (table diag_e_as_stn): DiagRecordSet.h. Init(grp_id, seq_e_as, diag_type,
// diag_no), ordered by type, station, number. AddNew(thegrp_id, seq_e_as,
// diag_type) stores the station's next number of the type (largest stored
// plus one, 1 when none); AddNew_new stores the caller's number. Reposition
// searches diag_no for the leading number of its text.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as DiagRecordSet.h, sources "cDiag_e_as_stnset:<member>"; 6 when
// the station's numbers are used up.

#include <cstdint>
#include <string>

#include "DiagRecordSet.h"
#include "cDiag_e_as_stn.h"

namespace nimbrel {

class cDiag_e_as_stnset : public DiagRecordSet<cDiag_e_as_stn> {
 public:
  cDiag_e_as_stnset();
  void Init(const Value& grp_id, const Value& seq_e_as, const Value& diag_type, const Value& diag_no);
  void AddNew(int32_t thegrp_id, int16_t seq_e_as, const std::string& diag_type);
  void AddNew_new(int32_t thegrp_id, int16_t seq_e_as, const std::string& diag_type, int16_t diag_no);
};

}  // namespace nimbrel
