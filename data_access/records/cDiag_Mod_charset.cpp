/*
 * Defines the diag_mod_char set for DiagRecordSet through a constant definition, and has Init and
 * AddNew pass their arguments to the base as one list in key order.
 */
#include "cDiag_Mod_charset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"grp_id", KeyBind::Long},
                            {"seq_emiss", KeyBind::Integer},
                            {"diag_type", KeyBind::Text},
                            {"diag_no", KeyBind::Integer}};

// The sort order differs from the key order: rows go by type first and by emission second, so type
// A of emissions 1 and 2 comes before type B of emission 1.
constexpr RecordSetDef kDef{
    .class_name = "cDiag_Mod_charset",
    .source = "cDiag_Mod_Charset",
    .table = "diag_mod_char",
    .new_record = &NewRecord<cDiag_Mod_Char>,
    .keys = kKeys,
    .default_order = "diag_type, seq_emiss, diag_no",
    .family = SetFamily::E,
    .reposition_column = "diag_no",
    .reposition_key = RepositionKey::ValDouble,
};

const ClassRegistration kSetClass{"EA421F37-C20C-4F21-A1E6-4A627C758F9D", "cDiag_Mod_charset",
                                  &CreateObject<cDiag_Mod_charset>};
const ClassRegistration kRecordClass{"AB4BEC18-17BF-471E-885A-B050CF2E0B1E", "cDiag_Mod_Char",
                                     &CreateObject<cDiag_Mod_Char>};

}  // namespace

cDiag_Mod_charset::cDiag_Mod_charset() : DiagRecordSet(kDef) {}

void cDiag_Mod_charset::Init(const Value& grp_id, const Value& seq_emiss, const Value& diag_type,
                             const Value& diag_no) {
  // The values carry no column names, so they must stay in the order of kKeys.
  const Value keys[] = {grp_id, seq_emiss, diag_type, diag_no};
  InitDiag(keys);
}

void cDiag_Mod_charset::AddNew(int32_t thegrp_id, int16_t seq_emiss, const std::string& diag_type, int16_t diag_no) {
  Insert({Value(thegrp_id), Value(seq_emiss), Value(diag_type), Value(diag_no)});
}

}  // namespace nimbrel
