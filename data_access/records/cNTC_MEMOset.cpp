/*
 * Keeps the remarks of a notice. AddNew stores its row at once and reopens the selection, so Save
 * only ever edits a row that already exists.
 */
#include "cNTC_MEMOset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}};

constexpr RecordSetDef kDef{
    .class_name = "cNTC_MEMOset",
    .source = "cntc_memoset",
    .table = "ntc_memo",
    .new_record = &NewRecord<cNTC_MEMO>,
    .keys = kKeys,
    .family = SetFamily::Own,
};

const ClassRegistration kSetClass{"D95DA9A6-F3B0-4AB7-8F6D-A75902FFD551", "cNTC_MEMOset", &CreateObject<cNTC_MEMOset>};
const ClassRegistration kRecordClass{"96EC4212-8238-4726-AD63-8DB5512CCD18", "cNTC_MEMO", nullptr};

}  // namespace

cNTC_MEMOset::cNTC_MEMOset() : RecordSet(kDef) {}

void cNTC_MEMOset::Init(const Value& ntc_id) { InitKeys({ntc_id}); }

void cNTC_MEMOset::AddNew(int32_t thentc_id) {
  try {
    CheckMerge("AddNew", "AddNew not allowed for merge");
    // Any open selection will do for adding, because ntc_id is set explicitly below.
    if (!IsOpen()) Init(Value(thentc_id));
    Recordset& rs = Rs();
    rs.AddNew();
    rs.SetField("ntc_id", Value(thentc_id));
    rs.Update();
    // Opens the set on thentc_id even when it stood on another notice before the call.
    Init(Value(thentc_id));
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
}

void cNTC_MEMOset::Save() {
  try {
    Recordset& rs = Rs();
    rs.Edit();
    WriteColumns();
    rs.Update();
  } catch (...) {
    RaiseAs(Source("Save"));
  }
}

void cNTC_MEMOset::Remove() {
  try {
    CheckMerge("REMOVE", "REMOVE not allowed for merge");
    Recordset& rs = Rs();
    // At the end there is no row to edit or delete, so the call returns without an error.
    if (rs.Eof()) return;
    rs.Edit();
    rs.Delete();
  } catch (...) {
    RaiseAs(Source("Remove"));
  }
}

}  // namespace nimbrel
