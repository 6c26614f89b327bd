#pragma once
// ParentNumberedRecordSet<Rec>: family B of the record-set shape for group
// tables whose rows are numbered by seq_no within a parent row of the group
// (e_srvcls within an associated earth station, seq_e_as; carrier_fr within
// an emission, seq_emiss). The RecordSetDef's keys are grp_id, the parent
// column and seq_no, and its default order is "<parent>, seq_no".
//   Init(grp_id, Null, Null)      the group's rows, by orderby or parent then number
//   Init(grp_id, parent, Null)    the parent's rows, by orderby or number
//   Init(grp_id, parent, seq_no)  the one row
// AddNew takes the parent's next number (largest stored plus one, 1 for a
// parent without rows, whatever the other parents hold), opens the new key's
// selection when nothing is open, and adds a row holding the three keys; the
// other columns are written by Save.
//
// Errors: as RecordSetBase.h; the merge refusal and engine failures under
// "<class text>:AddNew"; 6 when the parent's numbers are used up.

#include <cstdint>
#include <string>

#include "BasicRuntime.h"
#include "RecordSet.h"

namespace nimbrel {

template <class Rec>
class ParentNumberedRecordSet : public RecordSet<Rec, SetFamily::B> {
 public:
  void Init(const Value& grp_id, const Value& parent, const Value& seq_no) {
    whole_group_ = parent.IsNull();
    this->InitKeys({grp_id, parent, seq_no});
  }

  void AddNew(int32_t thegrp_id, int16_t parent) {
    const RecordSetDef& def = this->Def();
    try {
      this->CheckMergeAddNew(def.members.add_new);
      const std::string sql = "SELECT max(seq_no) FROM " + std::string(def.table) + " WHERE grp_id = ? AND " +
                              std::string(ParentColumn()) + " = ?";
      const Value top = this->Cn().Scalar(sql, {Value(thegrp_id), Value(parent)});
      const int16_t seq_no = top.IsNull() ? int16_t{1} : basic::CInt(Value(basic::CLng(top) + 1));
      if (!this->IsOpen()) Init(Value(thegrp_id), Value(parent), Value(seq_no));
      this->AddNewKeys({Value(thegrp_id), Value(parent), Value(seq_no)});
    } catch (...) {
      RaiseAs(this->Source(def.members.add_new));
    }
  }

 protected:
  explicit ParentNumberedRecordSet(const RecordSetDef& def) : RecordSet<Rec, SetFamily::B>(def) {}

  // One parent's rows go by number alone; the group's by parent, then number.
  std::string OrderByList() override {
    if (!this->orderby_.empty() || whole_group_) return RecordSet<Rec, SetFamily::B>::OrderByList();
    return "seq_no";
  }

 private:
  std::string_view ParentColumn() const { return this->Def().keys[1].column; }

  bool whole_group_ = true;
};

}  // namespace nimbrel
