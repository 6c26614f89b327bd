#include "cMASK_LNK1set.h"

#include <string>

#include "ClassFactory.h"
#include "IdAllocation.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"grp_id", KeyBind::Long}, {"seq_no", KeyBind::Integer}};
constexpr char kOrder[] = "mask_id, grp_id, seq_no";

constexpr RecordSetDef kDef{
    .class_name = "cMASK_LNK1set",
    .source = "cMASK_LNK1set",
    .table = "mask_lnk1",
    .new_record = &NewRecord<cMASK_LNK1>,
    .keys = kKeys,
    .default_order = kOrder,
    .family = SetFamily::E,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValDouble,
};

const ClassRegistration kSetClass{"81E7C865-0C95-4ABD-82CF-9C57807277C5", "cMASK_LNK1set",
                                  &CreateObject<cMASK_LNK1set>};
const ClassRegistration kRecordClass{"F459C311-578C-42CF-BC8B-CEC1943DD28F", "cMASK_LNK1", nullptr};

}  // namespace

cMASK_LNK1set::cMASK_LNK1set() : MaskLinkRecordSet(kDef) {}

void cMASK_LNK1set::Init(const Value& grp_id, const Value& seq_no) {
  try {
    if (grp_id.IsNull()) {
      InitBySelectors("cMASK_LNK1:Init", kOrder);
    } else if (seq_no.IsNull()) {
      std::string sql = "SELECT * FROM mask_lnk1 WHERE grp_id = ?";
      std::vector<Value> params{Value(basic::CLng(grp_id))};
      if (Holds(mask_id_)) {
        sql += " AND mask_id = ?";
        params.emplace_back(basic::CLng(mask_id_));
      }
      OpenSelection(sql + " ORDER BY " + kOrder, std::move(params));
    } else {
      OpenSelection(std::string("SELECT * FROM mask_lnk1 WHERE grp_id = ? AND seq_no = ? ORDER BY ").append(kOrder),
                    {Value(basic::CLng(grp_id)), Value(basic::CInt(seq_no))});
    }
  } catch (...) {
    RaiseAs(Source("Init"));
  }
}

void cMASK_LNK1set::AddNew(int32_t thegrp_id) {
  try {
    CheckMerge("AddNew", "AddNew not allowed for merge");
    // A link names its notice, mask and plane; none may be left out.
    if (!Holds(ntc_id_) || !Holds(mask_id_) || !Holds(orb_id_)) {
      throw Error(kNotUpdatable, Source("AddNew"), "Missing Init Parameters.");
    }
    const int16_t seq_no = GetNewSeqNo(thegrp_id, "mask_lnk1");
    if (!IsOpen()) Init(Value(thegrp_id), Value(seq_no));
    Cn().Execute("INSERT INTO mask_lnk1 (grp_id, ntc_id, seq_no, mask_id, orb_id) VALUES (?, ?, ?, ?, ?)",
                 {Value(thegrp_id), Value(basic::CLng(ntc_id_)), Value(seq_no), Value(basic::CLng(mask_id_)),
                  Value(basic::CInt(orb_id_))});
    Rs().Requery();
    // An empty selection (a group without links to the mask) has no row to
    // search.
    if (!Rs().Eof()) Reposition(std::to_string(seq_no));
    // A selection of another group (or of the notice, where another group's
    // link may hold the number) is not where the link is: the set turns to
    // the group it adds for.
    if (!CurrentRowHolds("grp_id", Value(thegrp_id))) {
      Init(Value(thegrp_id), Value::Null());
      Reposition(std::to_string(seq_no));
    }
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
}

}  // namespace nimbrel
