/*
 * Builds the mask_lnk2 selection from whichever keys the caller gives, and prepares a station's
 * next link. Init grows the SQL text and the parameter list side by side, so every question mark
 * added needs its value pushed in the same order. AddNew takes the number from the table and not
 * from the open selection, then sets the three key fields on a new row and loads the record.
 */
#include "cMASK_LNK2set.h"

#include <string>

#include "ClassFactory.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"grp_id", KeyBind::Long}, {"seq_e_as", KeyBind::Integer}, {"seq_no", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cMASK_LNK2set",
    .source = "cMASK_LNK2set",
    .table = "mask_lnk2",
    .new_record = &NewRecord<cMASK_LNK2>,
    .keys = kKeys,
    .family = SetFamily::E,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValDouble,
};

const ClassRegistration kSetClass{"B5FBC3D7-9DDE-4C6F-BB9C-24D886A56F4C", "cMASK_LNK2set",
                                  &CreateObject<cMASK_LNK2set>};
const ClassRegistration kRecordClass{"F6A184B2-16C4-4755-8EB5-20C07F00A447", "cMASK_LNK2", nullptr};

}  // namespace

cMASK_LNK2set::cMASK_LNK2set() : MaskLinkRecordSet(kDef) {}

void cMASK_LNK2set::Init(const Value& grp_id, const Value& seq_e_as, const Value& seq_no) {
  try {
    if (grp_id.IsNull()) {
      InitBySelectors("cMASK_LNK2:Init", "mask_id, grp_id, seq_no");
      return;
    }
    std::string sql = "SELECT * FROM mask_lnk2 WHERE grp_id = ?";
    std::vector<Value> params{Value(basic::CLng(grp_id))};
    if (!seq_e_as.IsNull()) {
      sql += " AND seq_e_as = ?";
      params.emplace_back(basic::CInt(seq_e_as));
    }
    // A given seq_no leaves out both the order and the mask_id selector. Group 5 with number 2 and
    // a Null station binds 5 and 2, and can match a link of several stations.
    if (!seq_no.IsNull()) {
      sql += " AND seq_no = ?";
      params.emplace_back(basic::CInt(seq_no));
    } else if (!seq_e_as.IsNull()) {
      sql += " ORDER BY seq_no";
    } else {
      if (Holds(mask_id_)) {
        sql += " AND mask_id = ?";
        params.emplace_back(basic::CLng(mask_id_));
      }
      sql += " ORDER BY seq_e_as, seq_no";
    }
    OpenSelection(sql, std::move(params));
  } catch (...) {
    RaiseAs(Source("Init"));
  }
}

void cMASK_LNK2set::AddNew(int32_t thegrp_id, int16_t seq_e_as) {
  try {
    CheckMerge("AddNew", "AddNew not allowed for merge");
    const Value last = Cn().Scalar("SELECT MAX(seq_no) FROM mask_lnk2 WHERE grp_id = ? AND seq_e_as = ?",
                                   {Value(thegrp_id), Value(seq_e_as)});
    // MAX is Null for a station without links, which starts it at 1. Links 1 and 4 give 5: gaps
    // are not filled.
    const int16_t seq_no = last.IsNull() ? int16_t{1} : basic::CInt(Value(basic::CLng(last) + 1));
    // A selection that is already open is kept, even one of another group or station, and the row
    // is added through it.
    if (!IsOpen()) Init(Value(thegrp_id), Value(seq_e_as), Value::Null());
    Recordset& rs = Rs();
    rs.AddNew();
    rs.SetField("grp_id", Value(thegrp_id));
    rs.SetField("seq_no", Value(seq_no));
    rs.SetField("seq_e_as", Value(seq_e_as));
    LoadRecord();
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
}

}  // namespace nimbrel
