/*
 * Opens a mask's points by angle, by latitude or as a whole, and starts new points, all of it
 * inside OnMaskConnection. The three queries differ in their filter and in the order used when the
 * caller sets none. A new point is given only its mask_id here, so its latitude and angles are
 * left to the caller.
 */
#include "cMASK_PFDset.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"mask_id", KeyBind::Long}, {"lat_dec", KeyBind::Double}, {"theta", KeyBind::Double}};

constexpr RecordSetDef kDef{
    .class_name = "cMASK_PFDset",
    .source = "cMASK_PFDset",
    .table = "mask_pfd",
    .new_record = &NewRecord<cMASK_PFD>,
    .keys = kKeys,
    .family = SetFamily::C2,
    .reposition_column = "theta",
    .reposition_key = RepositionKey::ValDouble,
    .members = {.remove_all = "RemoveAll"},
};

const ClassRegistration kSetClass{"69B9C1BE-505D-4E80-BA87-5D48CE7534CB", "cMASK_PFDset", &CreateObject<cMASK_PFDset>};
const ClassRegistration kRecordClass{"E23B9521-BD2C-43D0-86AB-D8A2BB0826C2", "cMASK_PFD", nullptr};

}  // namespace

cMASK_PFDset::cMASK_PFDset() : MaskRecordSet(kDef) {}

void cMASK_PFDset::Init(const Value& mask_id, const Value& lat_dec, const Value& theta) {
  try {
    OnMaskConnection([&] {
      // Every branch binds this id; none selects points across masks.
      const Value id(basic::CLng(mask_id));
      // Latitudes and angles are single-precision columns: compared as such.
      if (!theta.IsNull()) {
        // The cast brings the bound double to the column's precision. A single holds 0.1 as about
        // 0.1000000015, so comparing it with the double 0.1 would miss the row.
        OpenSelection(
            "SELECT * FROM mask_pfd WHERE mask_id = ? AND theta = CAST(? AS REAL) ORDER BY " + OrderOr("lat_dec"),
            {id, Value(basic::CDbl(theta))});
      } else if (!lat_dec.IsNull()) {
        // Reached only when theta is Null.
        OpenSelection(
            "SELECT * FROM mask_pfd WHERE mask_id = ? AND lat_dec = CAST(? AS REAL) ORDER BY " + OrderOr("theta"),
            {id, Value(basic::CDbl(lat_dec))});
      } else {
        OpenSelection("SELECT * FROM mask_pfd WHERE mask_id = ? ORDER BY " + OrderByList(), {id});
      }
    });
  } catch (...) {
    RaiseAs(Source("Init"));
  }
}

void cMASK_PFDset::AddNew(int32_t mask_id) {
  OnMaskConnection([&] { AddNewKeys({Value(mask_id)}); });
}

}  // namespace nimbrel
