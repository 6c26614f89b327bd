#pragma once
// NumberedRecordSet<Rec, Family>: the record-set shape for tables whose rows
// are numbered by seq_no within their notice (pub_ssn, c_pfd, tr_provn). Its
// AddNew takes the notice's next number (the largest stored seq_no plus one,
// GetNewNtcSeqNo), opens the selection of the new key when nothing is open,
// and adds a row holding ntc_id and seq_no; the other columns are written by
// Save. Numbers count stored rows only: two adds before a Save share one.
//
// Errors: the merge refusal (base + 532) and engine failures under
// "<class text>:AddNew"; 6 when the notice's numbers are used up.

#include <cstdint>
#include <vector>

#include "IdAllocation.h"
#include "RecordSet.h"

namespace nimbrel {

template <class Rec, SetFamily kFamily>
class NumberedRecordSet : public RecordSet<Rec, kFamily> {
 protected:
  explicit NumberedRecordSet(const RecordSetDef& def) : RecordSet<Rec, kFamily>(def) {}

  void AddNewNumbered(int32_t ntc_id) {
    const RecordSetDef& def = this->Def();
    try {
      this->CheckMerge(def.members.add_new, "AddNew not allowed for merge");
      const int16_t seq_no = GetNewNtcSeqNo(def.table, ntc_id);
      if (!this->IsOpen()) {
        // The key's own selection: ntc_id first, seq_no last, no other term.
        std::vector<Value> keys(def.keys.size(), Value::Null());
        keys.front() = Value(ntc_id);
        keys.back() = Value(seq_no);
        this->InitKeys(keys);
      }
      Recordset& rs = this->Rs();
      rs.AddNew();
      rs.SetField("ntc_id", Value(ntc_id));
      rs.SetField("seq_no", Value(seq_no));
      this->LoadRecord();
    } catch (...) {
      RaiseAs(this->Source(def.members.add_new));
    }
  }
};

}  // namespace nimbrel
