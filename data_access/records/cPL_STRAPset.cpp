/*
 * Ties the shared record-set code to pl_strap through one constant definition; Init goes through
 * its keys for a whole notice but opens a statement of its own for a single group, and AddNew
 * presets the notice id alone.
 */
#include "cPL_STRAPset.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "NoticeDeletion.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"grp_id_up", KeyBind::Long}, {"grp_id_dn", KeyBind::Long}};

constexpr RecordSetDef kDef{
    .class_name = "cPL_STRAPset",
    .source = "cPL_STRAPset",
    .table = "pl_strap",
    .new_record = &NewRecord<cPL_STRAP>,
    .keys = kKeys,
    .default_order = "grp_id_up, freq_up",
    .family = SetFamily::C,
    .reposition_column = "grp_id_up",
    .reposition_key = RepositionKey::ValDouble,
    .skip_missing_on_load = true,
    .skip_missing_on_write = true,
    .load_failure = LoadFailure::SkipColumn,
    .notice_wide_remove_all = {.delete_rows = &DeleteNoticePlStraps, .from_first_row = true},
};

const ClassRegistration kSetClass{"D45AA688-9B45-498D-95B1-54B827CA633C", "cPL_STRAPset",
                                  &CreateObject<cPL_STRAPset>};
const ClassRegistration kRecordClass{"680C6B47-3CCD-4DD0-ACA9-8C7ACD42E3B7", "cPL_STRAP", &CreateObject<cPL_STRAP>};

}  // namespace

cPL_STRAPset::cPL_STRAPset() : RecordSet(kDef) {}

void cPL_STRAPset::Init(const Value& ntc_id, const Value& grp_id_up, const Value& grp_id_dn) {
  if (grp_id_up.IsNull() && grp_id_dn.IsNull()) {
    InitKeys({ntc_id, Value::Null(), Value::Null()});
    return;
  }
  try {
    const bool up = !grp_id_up.IsNull();
    // Neither statement names an ORDER BY, so on this path the order of a group's straps is left
    // to the database. CLng runs inside the try, so a group key that cannot be converted is raised
    // under the Init source as well.
    OpenSelection(up ? "SELECT * FROM pl_strap WHERE grp_id_up = ?" : "SELECT * FROM pl_strap WHERE grp_id_dn = ?",
                  {Value(basic::CLng(up ? grp_id_up : grp_id_dn))});
  } catch (...) {
    RaiseAs(Source(Def().members.init));
  }
}

void cPL_STRAPset::AddNew(int32_t ntc_id) { AddNewKeys({Value(ntc_id)}); }

}  // namespace nimbrel
