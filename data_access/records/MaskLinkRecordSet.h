#pragma once
// MaskLinkRecordSet<Rec>: what the two mask-link sets (mask_lnk1, mask_lnk2)
// share: family E of the record-set shape on the shared connection, three
// selector values (ntc_id, mask_id, orb_id; Empty when the set is created,
// kept across Inits) that select links by notice, mask and plane, and the
// delete of one link by its key through the connection (RemoveALL; the set
// is not requeried). A selector holds a value when it is neither Null nor
// Empty.
//
// Errors: as RecordSetBase.h; kNotUpdatable (base + 1054) "Missing Init
// Parameters." when a selection by notice has no ntc_id selector; the
// delete refuses under the merge option ("<class text>:REMOVE") and raises
// engine failures under "<class text>:Remove"; a Null key in the current row
// raises 94.

#include <string>
#include <utility>
#include <vector>

#include "BasicRuntime.h"
#include "RecordSet.h"

namespace nimbrel {

template <class Rec>
class MaskLinkRecordSet : public RecordSet<Rec, SetFamily::E> {
 public:
  const Value& ntc_id() const noexcept { return ntc_id_; }
  void ntc_id(Value v) { ntc_id_ = std::move(v); }
  const Value& mask_id() const noexcept { return mask_id_; }
  void mask_id(Value v) { mask_id_ = std::move(v); }
  const Value& orb_id() const noexcept { return orb_id_; }
  void orb_id(Value v) { orb_id_ = std::move(v); }

 protected:
  explicit MaskLinkRecordSet(const RecordSetDef& def) : RecordSet<Rec, SetFamily::E>(def) {}

  static bool Holds(const Value& v) { return !v.IsNullOrEmpty(); }

  // The links of the ntc_id selector, narrowed by the plane and the mask
  // when those selectors hold values.
  void InitBySelectors(std::string_view missing_source, std::string_view order) {
    if (!Holds(ntc_id_)) throw Error(kNotUpdatable, std::string(missing_source), "Missing Init Parameters.");
    std::string sql = "SELECT * FROM " + std::string(this->Def().table) + " WHERE ntc_id = ?";
    std::vector<Value> params{Value(basic::CLng(ntc_id_))};
    if (Holds(orb_id_)) {
      sql += " AND orb_id = ?";
      params.emplace_back(basic::CLng(orb_id_));
    }
    if (Holds(mask_id_)) {
      sql += " AND mask_id = ?";
      params.emplace_back(basic::CLng(mask_id_));
    }
    this->OpenSelection(sql + " ORDER BY " + std::string(order), std::move(params));
  }

  // The link of the current row goes by its key; nothing at the end.
  void DeleteOwnRow() override {
    try {
      this->CheckMerge("REMOVE", "REMOVE not allowed for merge");
      Recordset& rs = this->Rs();
      if (rs.Eof()) return;
      std::string sql = "DELETE FROM " + std::string(this->Def().table) + " WHERE ";
      std::vector<Value> params;
      for (const KeyDef& key : this->Def().keys) {
        if (!params.empty()) sql += " AND ";
        sql += std::string(key.column) + " = ?";
        params.push_back(this->KeyValue(rs.Field(key.column), key.bind));
      }
      this->Cn().Execute(sql, params);
    } catch (...) {
      RaiseAs(this->Source("Remove"));
    }
  }

  Value ntc_id_;
  Value mask_id_;
  Value orb_id_;
};

}  // namespace nimbrel
