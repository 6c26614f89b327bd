/*
 * Handles the orbital planes of a notice through the shared record set, adding only the clean-up
 * of rows that hang on a plane before it is removed.
 */
#include "cORBITset.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"orb_id", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cORBITset",
    .source = "cORBITset",
    .table = "orbit",
    .new_record = &NewRecord<cORBIT>,
    .keys = kKeys,
    .default_order = "orb_id",
    .family = SetFamily::C,
    .reposition_column = "orb_id",
    .reposition_key = RepositionKey::ValDouble,
    .skip_missing_on_load = true,
    .skip_missing_on_write = true,
    .load_failure = LoadFailure::EndSilently,
    .remove_skips_end = true,
};

const ClassRegistration kSetClass{"BC0CE17F-7A3F-492F-8672-B1B904A2390E", "cORBITset", &CreateObject<cORBITset>};
const ClassRegistration kRecordClass{"5F5467EC-9578-4485-820A-7828C2EC6A91", "cORBIT", nullptr};

}  // namespace

cORBITset::cORBITset() : RecordSet(kDef) {}

void cORBITset::Init(const Value& ntc_id, const Value& orb_id) { InitKeys({ntc_id, orb_id}); }

// Passes the notice key alone, so the plane number is not set by this call.
void cORBITset::AddNew(int32_t ntc_id) { AddNewKeys({Value(ntc_id)}); }

void cORBITset::RemoveDependants() {
  const Recordset& rs = Rs();
  // Both keys come from the row as stored, so unsaved changes to the record cannot direct the
  // deletes at another plane. The same pair serves both statements, whose placeholders are in the
  // same order.
  const Value plane[] = {Value(basic::CLng(rs.Field("ntc_id"))), Value(basic::CInt(rs.Field("orb_id")))};
  Cn().Execute("DELETE FROM phase WHERE ntc_id = ? AND orb_id = ?", plane);
  Cn().Execute("DELETE FROM orbit_lnk WHERE ntc_id = ? AND orb_id = ?", plane);
}

}  // namespace nimbrel
