#pragma once
// NetworkSystemRecordSet<Rec>: family D of the record-set shape for the rows
// of a network system (provider, manufact), keyed by rs49ntc_id and
// numbered by seq_no. Init(rs49ntc_id, Null) selects the system's rows in
// seq_no order. AddNew stores a row with seq_no 0 at once and stands on it;
// numbering is left to Renumseq_no, which numbers the system's rows 1, 2,
// 3 ... in seq_no order (rows without a number first, equal numbers in the
// order of their stored values: SequenceRenumbering.h) without touching the
// set's own selection.
//
// Errors: as RecordSetBase.h; Renumseq_no raises engine failures under the
// source its class gives.

#include <cstdint>
#include <string_view>

#include "RecordSet.h"
#include "SequenceRenumbering.h"

namespace nimbrel {

template <class Rec>
class NetworkSystemRecordSet : public RecordSet<Rec, SetFamily::D> {
 public:
  void Init(const Value& rs49ntc_id, const Value& seq_no) { this->InitKeys({rs49ntc_id, seq_no}); }

  void AddNew(int32_t thers49ntc_id) {
    try {
      this->CheckMerge("AddNew", "AddNew not allowed for merge");
      if (!this->IsOpen()) Init(Value(thers49ntc_id), Value(int16_t{0}));
      Recordset& rs = this->Rs();
      rs.AddNew();
      rs.SetField("rs49ntc_id", Value(thers49ntc_id));
      rs.SetField("seq_no", Value(int16_t{0}));
      rs.Update();
      rs.SetBookmark(rs.LastModified());
      this->LoadRecord();
    } catch (...) {
      RaiseAs(this->Source("AddNew"));
    }
  }

  void Renumseq_no(int32_t ntc_id) {
    RenumberSeqNoInOrder(this->Def().table, "rs49ntc_id", ntc_id, std::string(renum_source_));
  }

 protected:
  NetworkSystemRecordSet(const RecordSetDef& def, std::string_view renum_source)
      : RecordSet<Rec, SetFamily::D>(def), renum_source_(renum_source) {}

 private:
  using RecordSet<Rec, SetFamily::D>::orderby;  // the family has no ordering property
  std::string_view renum_source_;
};

}  // namespace nimbrel
