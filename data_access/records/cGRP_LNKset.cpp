/*
 * Serves the links of a group through the shared record-set shape, with the two group ids as keys.
 * The record does not carry those ids from the row, so adding a link passes them along separately
 * to AddNewKeys.
 */
#include "cGRP_LNKset.h"

#include "ClassFactory.h"

namespace nimbrel {

std::shared_ptr<Record> NewGrpLnkRecord() {
  auto rec = std::make_shared<cGRP_LNK>();
  rec->grp_id(Value(int32_t{0}));
  return rec;
}

namespace {

constexpr KeyDef kKeys[] = {{"grp_id", KeyBind::Long}, {"lnk_grp_id", KeyBind::Long}};

constexpr RecordSetDef kDef{
    .class_name = "cGRP_LNKset",
    .source = "cgrp_lnkset",
    .table = "grp_lnk",
    .new_record = &NewGrpLnkRecord,
    .keys = kKeys,
    .default_order = "lnk_grp_id",
    .family = SetFamily::A,
    .reposition_column = "lnk_grp_id",
    .reposition_key = RepositionKey::Long,
};

std::shared_ptr<ComObject> CreateGrpLnk() { return NewGrpLnkRecord(); }

const ClassRegistration kSetClass{"13B21D75-977D-4A28-BFC2-2C825E4FCFD6", "cGRP_LNKset", &CreateObject<cGRP_LNKset>};
const ClassRegistration kRecordClass{"23F6874B-2183-46D9-A047-34E27F5D08F8", "cGRP_LNK", &CreateGrpLnk};

}  // namespace

cGRP_LNKset::cGRP_LNKset() : RecordSet(kDef) {}

void cGRP_LNKset::Init(const Value& grp_id, const Value& lnk_grp_id) { InitKeys({grp_id, lnk_grp_id}); }

void cGRP_LNKset::AddNew(int32_t grp_id, int32_t lnk_grp_id) {
  // The ids go on the row (the record does not carry them); Init opens both
  // ids' selection when nothing is open.
  if (!IsOpen()) {
    try {
      CheckMergeAddNew("AddNew");
      // With both ids given, this selects the single link about to be added. It has its own try
      // block so that a refusal or a failed opening is reported under AddNew.
      Init(Value(grp_id), Value(lnk_grp_id));
    } catch (...) {
      RaiseAs(Source("AddNew"));
    }
  }
  AddNewKeys({Value(grp_id), Value(lnk_grp_id)});
}

}  // namespace nimbrel
