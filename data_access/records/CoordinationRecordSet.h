#pragma once
// CoordinationRecordSet<Rec>: family B of the record-set shape for the
// coordination tables of a notice (tr_aff_ntw, tr_provn). Init always names
// the notice and adds a term for each further key that is not Null (an Empty
// text key selects the empty text), and always orders: by the class's
// ordering text, else the table's default order.
//
// Errors: as RecordSetBase.h; a Null ntc_id raises 94 under "<class>:Init".

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "NumberedRecordSet.h"

namespace nimbrel {

template <class Rec>
class CoordinationRecordSet : public NumberedRecordSet<Rec, SetFamily::B> {
 protected:
  explicit CoordinationRecordSet(const RecordSetDef& def) : NumberedRecordSet<Rec, SetFamily::B>(def) {}

  void InitTerms(std::span<const Value> keys) {
    const RecordSetDef& def = this->Def();
    try {
      std::string sql = "SELECT * FROM " + std::string(def.table) + " WHERE ntc_id = ?";
      std::vector<Value> params{this->KeyValue(keys[0], def.keys[0].bind)};
      for (size_t i = 1; i < keys.size() && i < def.keys.size(); ++i) {
        if (keys[i].IsNull()) continue;
        sql += " AND " + std::string(def.keys[i].column) + " = ?";
        params.push_back(keys[i].IsEmpty() && def.keys[i].bind == KeyBind::Text
                             ? Value(std::string())
                             : this->KeyValue(keys[i], def.keys[i].bind));
      }
      this->OpenSelection(sql + " ORDER BY " + this->OrderByList(), std::move(params));
    } catch (...) {
      RaiseAs(this->Source(def.members.init));
    }
  }
};

}  // namespace nimbrel
