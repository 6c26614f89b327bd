/*
 * Describes the e_ant table to the shared beam record set, which opens the selection for Init. The
 * class itself adds a selection for AddNew when none is open, and the deletion of an antenna's
 * groups.
 */
#include "cE_ANTset.h"

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"emi_rcp", KeyBind::Text}, {"beam_name", KeyBind::Text}};

constexpr RecordSetDef kDef{
    .class_name = "cE_ANTset",
    .source = "cE_ANTset",
    .table = "e_ant",
    .new_record = &NewRecord<cE_ANT>,
    .keys = kKeys,
    .default_order = "emi_rcp DESC, beam_name ASC",
    .family = SetFamily::D,
    .members = {.add_new = "Addnew", .remove_all = "RemoveAll", .merge_remove = "Remove"},
};

const ClassRegistration kSetClass{"8580BB64-3393-41B2-8ADF-24D264E57990", "cE_ANTset", &CreateObject<cE_ANTset>};
const ClassRegistration kRecordClass{"4E61A6E7-9E0D-4FBD-BAAB-020264100719", "cE_ANT", nullptr};

}  // namespace

cE_ANTset::cE_ANTset() : BeamRecordSet(kDef) {}

void cE_ANTset::Init(const Value& ntc_id, const Value& EmiRcp, const Value& beam_name) {
  OpenBeams(ntc_id, EmiRcp, beam_name);
}

void cE_ANTset::AddNew(int32_t ntc_id) {
  try {
    // Checked before the open, so a refused add leaves a closed set closed.
    CheckMergeAddNew("AddNew");
    if (!IsOpen()) OpenSelection("SELECT * FROM e_ant WHERE ntc_id = ?", {Value(ntc_id)}, false);
  } catch (...) {
    RaiseAs(Source("Addnew"));
  }
  // Stands outside the try, so its errors do not pass through the RaiseAs above.
  AddNewKeys({Value(ntc_id)});
}

void cE_ANTset::RemoveDependants() {
  // The current row's key names the groups to delete, so it is read first.
  const RowKey key = CurrentRowKey();
  DeleteBeamGroups(key.ntc_id, key.beam_name, key.emi_rcp);
}

}  // namespace nimbrel
