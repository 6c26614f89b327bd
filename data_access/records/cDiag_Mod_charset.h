#pragma once
// cDiag_Mod_charset: the diagrams of a group's emissions (table
// diag_mod_char): DiagRecordSet.h. Init(grp_id, seq_emiss, diag_type,
// diag_no), ordered by type, emission, number; AddNew(thegrp_id, seq_emiss,
// diag_type, diag_no) stores the caller's number. Reposition searches
// diag_no for the leading number of its text.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as DiagRecordSet.h, sources "cDiag_Mod_Charset:<member>".

#include <cstdint>
#include <string>

#include "DiagRecordSet.h"
#include "cDiag_Mod_Char.h"

namespace nimbrel {

class cDiag_Mod_charset : public DiagRecordSet<cDiag_Mod_Char> {
 public:
  cDiag_Mod_charset();
  void Init(const Value& grp_id, const Value& seq_emiss, const Value& diag_type, const Value& diag_no);
  void AddNew(int32_t thegrp_id, int16_t seq_emiss, const std::string& diag_type, int16_t diag_no);
};

}  // namespace nimbrel
