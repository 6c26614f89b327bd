/*
 * Selects and adds the rows of an EIRP mask, keyed by mask and angle theta. Both operations run
 * inside OnMaskConnection, so the selection and the added rows go through the same connection
 * handling.
 */
#include "cMASK_EIRPset.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"mask_id", KeyBind::Long}, {"theta", KeyBind::Double}};

constexpr RecordSetDef kDef{
    .class_name = "cMASK_EIRPset",
    .source = "cMASK_EIRPset",
    .table = "mask_eirp",
    .new_record = &NewRecord<cmask_eirp>,
    .keys = kKeys,
    .family = SetFamily::C2,
    .reposition_column = "theta",
    .reposition_key = RepositionKey::ValDouble,
    .members = {.remove_all = "RemoveAll"},
};

const ClassRegistration kSetClass{"01C23EA7-B280-4472-95FD-2A439C8553E7", "cMASK_EIRPset",
                                  &CreateObject<cMASK_EIRPset>};
const ClassRegistration kRecordClass{"ECC22479-52EA-4277-A9DC-A9472AF4BD1B", "cmask_eirp", nullptr};

}  // namespace

cMASK_EIRPset::cMASK_EIRPset() : MaskRecordSet(kDef) {}

void cMASK_EIRPset::Init(const Value& mask_id, const Value& theta) {
  try {
    OnMaskConnection([&] {
      const Value id(basic::CLng(mask_id));
      // Angles are single-precision columns: compared as such on every engine.
      if (theta.IsNull()) {
        // The order list is joined into the text because column names cannot be bound as
        // parameters; the mask id is bound.
        OpenSelection("SELECT * FROM mask_eirp WHERE mask_id = ? ORDER BY " + OrderByList(), {id});
      } else {
        // Without the cast 0.1 would miss its row: stored in single precision it is about
        // 0.1000000015, not the double 0.1. No ordering is needed, as the matching rows share one
        // theta.
        OpenSelection("SELECT * FROM mask_eirp WHERE mask_id = ? AND theta = CAST(? AS REAL)",
                      {id, Value(basic::CDbl(theta))});
      }
    });
  } catch (...) {
    RaiseAs(Source("Init"));
  }
}

void cMASK_EIRPset::AddNew(int32_t mask_id) {
  OnMaskConnection([&] { AddNewKeys({Value(mask_id)}); });
}

}  // namespace nimbrel
