/*
 * Selects the links between groups and cmr_syst rows at one of three widths, chosen by which keys
 * are Null, and leaves moving, saving and deleting to the base class. AddNew can open a selection
 * through Init before it hands the three keys on for the new row.
 */
#include "cCMR_GRP_LNKset.h"

#include <string>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "RecordSetSqlText.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"grp_id", KeyBind::Long}, {"seq_cmr", KeyBind::Long}};

constexpr RecordSetDef kDef{
    .class_name = "cCMR_GRP_LNKset",
    .source = "cCMR_GRP_LNKset",
    .table = "cmr_grp_lnk",
    .new_record = &NewRecord<cCMR_GRP_LNK>,
    .keys = kKeys,
    .family = SetFamily::A,
    .reposition_column = "seq_cmr",
    .reposition_key = RepositionKey::Long,
};

const ClassRegistration kSetClass{"EC917749-CFFD-4A81-BB3B-6610E3E75F86", "cCMR_GRP_LNKset",
                                  &CreateObject<cCMR_GRP_LNKset>};
const ClassRegistration kRecordClass{"68754448-BA91-4214-BD1B-93EF42E1A61A", "cCMR_GRP_LNK",
                                     &CreateObject<cCMR_GRP_LNK>};

}  // namespace

cCMR_GRP_LNKset::cCMR_GRP_LNKset() : RecordSet(kDef) {}

void cCMR_GRP_LNKset::Init(const Value& ntc_id, const Value& grp_id, const Value& seq_cmr) {
  try {
    // A caller's ordering replaces the built-in one. It becomes part of the SQL text, where a
    // column list cannot be a bound parameter, so it goes through CheckedOrderBy with the table
    // first.
    const auto order = [&](const char* own) {
      return orderby_.empty() ? std::string(own) : CheckedOrderBy(Cn(), Def().table, orderby_, Source("Init"));
    };
    // A Null grp_id is tested first and seq_cmr is then ignored: Init(7, Null, 3) lists every link
    // of notice 7.
    if (grp_id.IsNull()) {
      OpenSelection("SELECT * FROM cmr_grp_lnk WHERE ntc_id = ? ORDER BY " + order("grp_id, seq_cmr"),
                    {Value(basic::CLng(ntc_id))});
    } else if (seq_cmr.IsNull()) {
      OpenSelection("SELECT * FROM cmr_grp_lnk WHERE grp_id = ? ORDER BY " + order("seq_cmr"),
                    {Value(basic::CLng(grp_id))});
    } else {
      OpenSelection("SELECT * FROM cmr_grp_lnk WHERE grp_id = ? AND seq_cmr = ?",
                    {Value(basic::CLng(grp_id)), Value(basic::CLng(seq_cmr))});
    }
  } catch (...) {
    RaiseAs(Source("Init"));
  }
}

void cCMR_GRP_LNKset::AddNew(int32_t ntc_id, int32_t grp_id, int32_t seq_cmr) {
  try {
    CheckMerge("AddNew", "AddNew not allowed for merge");
    if (!IsOpen()) Init(Value(ntc_id), Value(grp_id), Value(seq_cmr));
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
  // Stands outside the try block, so an error from here is not raised again by this method.
  AddNewKeys({Value(ntc_id), Value(grp_id), Value(seq_cmr)});
}

}  // namespace nimbrel
