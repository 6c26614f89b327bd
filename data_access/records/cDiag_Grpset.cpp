/*
 * Defines the diag_grp set for DiagRecordSet: a constant definition names the table, its key
 * columns and their order, and Init and AddNew pack their arguments into that key order for the
 * base.
 */
#include "cDiag_Grpset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {
    {"grp_id", KeyBind::Long}, {"diag_type", KeyBind::Text}, {"diag_no", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cDiag_Grpset",
    .source = "cDiag_Grpset",
    .table = "diag_grp",
    .new_record = &NewRecord<cDiag_grp>,
    .keys = kKeys,
    .default_order = "diag_type, diag_no",
    .family = SetFamily::E,
    .reposition_column = "diag_no",
    .reposition_key = RepositionKey::ValDouble,
};

const ClassRegistration kSetClass{"B07DD2AF-BADE-4E4A-B826-1F8FEE268AEC", "cDiag_Grpset",
                                  &CreateObject<cDiag_Grpset>};
const ClassRegistration kRecordClass{"C67011C0-E32A-43E9-900E-3B66D5220F68", "cDiag_grp", &CreateObject<cDiag_grp>};

}  // namespace

cDiag_Grpset::cDiag_Grpset() : DiagRecordSet(kDef) {}

void cDiag_Grpset::Init(const Value& grp_id, const Value& diag_type, const Value& diag_no) {
  // Position alone ties a value to its column, so this array must keep the order of kKeys; the
  // list in AddNew follows it too.
  const Value keys[] = {grp_id, diag_type, diag_no};
  InitDiag(keys);
}

void cDiag_Grpset::AddNew(int32_t thegrp_id, const std::string& diag_type, int16_t diag_no) {
  Insert({Value(thegrp_id), Value(diag_type), Value(diag_no)});
}

}  // namespace nimbrel
