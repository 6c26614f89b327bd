/*
 * Handles the satellites of an orbital plane. Init notes whether the selection covers exactly one
 * plane, and OrderByList uses that note to choose the row order; removing a satellite first
 * deletes the links that name it.
 */
#include "cPHASEset.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {
    {"ntc_id", KeyBind::Long}, {"orb_id", KeyBind::Integer}, {"orb_sat_id", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cPHASEset",
    .source = "cphaseset",
    .table = "phase",
    .new_record = &NewRecord<cPHASE>,
    .keys = kKeys,
    .default_order = "orb_id, orb_sat_id",
    .family = SetFamily::C,
    .reposition_column = "orb_sat_id",
    .reposition_key = RepositionKey::ValDouble,
    .skip_missing_on_load = true,
    .skip_missing_on_write = true,
    .load_failure = LoadFailure::EndSilently,
    .remove_skips_end = true,
};

const ClassRegistration kSetClass{"E412D9EC-C609-4F9F-8277-7CBE55CB754C", "cPHASEset", &CreateObject<cPHASEset>};
const ClassRegistration kRecordClass{"CB5C43AC-B777-403C-A956-F10D5DB1E6FC", "cPHASE", nullptr};

}  // namespace

cPHASEset::cPHASEset() : RecordSet(kDef) {}

std::string cPHASEset::OrderByList() {
  // Within one plane the satellites alone order the rows.
  if (plane_only_ && orderby_.empty()) return "orb_sat_id";
  // Reached for a caller's own orderby, which wins even within one plane, and for selections not
  // limited to a plane.
  return RecordSet::OrderByList();
}

void cPHASEset::Init(const Value& ntc_id, const Value& orb_id, const Value& orb_sat_id) {
  // Set before InitKeys so that the order matches the new selection. Init(5, 2, Null) gives true
  // and orders by orb_sat_id; Init(5, Null, Null) gives false and leaves the default order.
  plane_only_ = !orb_id.IsNull() && orb_sat_id.IsNull();
  InitKeys({ntc_id, orb_id, orb_sat_id});
}

void cPHASEset::AddNew(int32_t ntc_id, int16_t orb_id) {
  try {
    CheckMergeAddNew("AddNew");
    // The Null satellite opens the whole plane, so the new row joins the others of that plane.
    if (!IsOpen()) Init(Value(ntc_id), Value(orb_id), Value::Null());
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
  AddNewKeys({Value(ntc_id), Value(orb_id)});
}

void cPHASEset::RemoveDependants() {
  const Recordset& rs = Rs();
  const Value satellite[] = {Value(basic::CLng(rs.Field("ntc_id"))), Value(basic::CInt(rs.Field("orb_id"))),
                             Value(basic::CInt(rs.Field("orb_sat_id")))};
  // All three keys are needed: without orb_sat_id the links of the plane's other satellites would
  // go too.
  Cn().Execute("DELETE FROM orbit_lnk WHERE ntc_id = ? AND orb_id = ? AND orb_sat_id = ?", satellite);
}

}  // namespace nimbrel
