/*
 * Selects, adds and renumbers the finding references of a group. Init builds the statement and its
 * bound values side by side and remembers the group it opened; AddNew compares that group with its
 * own to decide whether the selection must be reopened before it inserts, requeries and moves to
 * the row. Failures leave each method through RaiseAs under the member's name.
 */
#include "cFDG_REFset.h"

#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "IdAllocation.h"
#include "RecordSetSqlText.h"
#include "Renumbering.h"
#include "TamblinState.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"grp_id", KeyBind::Long}, {"seq_no", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cFDG_REFset",
    .source = "cfdg_refset",
    .table = "fdg_ref",
    .new_record = &NewRecord<cFDG_REF>,
    .keys = kKeys,
    .default_order = "seq_no",
    .family = SetFamily::B,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValLong,
};

const ClassRegistration kSetClass{"7B120679-FF46-4E76-AA0D-4C313D6A0E99", "cFDG_REFset", &CreateObject<cFDG_REFset>};
const ClassRegistration kRecordClass{"B8D359B0-A3C9-4DEB-BDE2-60B6758C1815", "cFDG_REF", nullptr};

}  // namespace

cFDG_REFset::cFDG_REFset() : RecordSet(kDef) {}

void cFDG_REFset::Init(const Value& grp_id, const Value& seq_no) {
  try {
    std::string sql = "SELECT * FROM fdg_ref WHERE grp_id = ?";
    std::vector<Value> params{Value(basic::CLng(grp_id))};
    if (!seq_no.IsNull()) {
      sql += " AND seq_no = ?";
      params.emplace_back(basic::CInt(seq_no));
    }
    // The parentheses keep an OR inside the condition from bypassing the group key. Its values are
    // appended after grp_id and seq_no because placeholders are bound in the order they appear in
    // the text.
    if (!where_.empty()) {
      CheckedWhere checked = CheckedWhereText(Cn(), "fdg_ref", where_, Source("Init"));
      sql += " AND (" + checked.sql + ")";
      for (Value& v : checked.params) params.push_back(std::move(v));
    }
    if (seq_no.IsNull()) sql += " ORDER BY " + OrderByList();
    OpenSelection(std::move(sql), std::move(params));
    // Set only after the selection has opened, so an Init that fails does not record a group that
    // was never opened.
    open_grp_id_ = basic::CLng(grp_id);
  } catch (...) {
    RaiseAs(Source("Init"));
  }
}

void cFDG_REFset::AddNew(int32_t thegrp_id) {
  try {
    if (Tamblin().gMergeOption) throw Error(kMergeRefused, "cFDGREFset:AddNew", std::string(kMergeAddNewText));
    const int16_t seq_no = GetNewSeqNo(thegrp_id, "fdg_ref");
    // A selection of another group would never show the new row: the set
    // turns to the group it adds for.
    if (!IsOpen()) {
      // Selects by the number about to be inserted; the row does not exist yet and can only appear
      // at the requery below.
      Init(Value(thegrp_id), Value(seq_no));
    } else if (open_grp_id_ != thegrp_id) {
      Init(Value(thegrp_id), Value::Null());
    }
    Cn().Execute("INSERT INTO fdg_ref (grp_id, seq_no) VALUES (?, ?)", {Value(thegrp_id), Value(seq_no)});
    // The selection was read before the insert, so it must be run again before Reposition can
    // search for the new number.
    Rs().Requery();
    Reposition(std::to_string(seq_no));
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
}

void cFDG_REFset::Renumseq_no(int32_t grp_id) {
  try {
    CheckMergeRemove("Renumseq_no");
    RenumGrpChildSeqNo("fdg_ref", grp_id);
  } catch (...) {
    RaiseAs(Source("Renumseq_no"));
  }
}

}  // namespace nimbrel
