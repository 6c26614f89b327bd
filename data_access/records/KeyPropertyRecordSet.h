#pragma once
// KeyPropertyRecordSet<Rec>: family B of the record-set shape for the C/I
// tables (c2i_aggr, c2i_se), whose Init and AddNew take no arguments: the
// three keys of the RecordSetDef are properties of the set (Empty when it is
// created, kept across Init, AddNew and Save). Init selects the rows whose
// key columns equal the properties, a property that is Null or Empty
// selecting the rows where that column is null (not every row), ordered by
// orderby or the default order. AddNew opens that selection when nothing is
// open and adds a row holding the three properties; Save writes it.
//
// Errors: as RecordSetBase.h; the merge refusal of AddNew under the source
// the class gives, engine failures under "<class text>:AddNew".

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "RecordSet.h"
#include "TamblinState.h"

namespace nimbrel {

template <class Rec>
class KeyPropertyRecordSet : public RecordSet<Rec, SetFamily::B> {
 public:
  void Init() {
    const RecordSetDef& def = this->Def();
    try {
      std::string sql = "SELECT * FROM " + std::string(def.table) + " WHERE ";
      std::vector<Value> params;
      for (size_t i = 0; i < keys_.size(); ++i) {
        if (i > 0) sql += " AND ";
        sql += def.keys[i].column;
        if (keys_[i].IsNullOrEmpty()) {
          sql += " IS NULL";
        } else {
          sql += " = ?";
          params.push_back(this->KeyValue(keys_[i], def.keys[i].bind));
        }
      }
      sql += " ORDER BY " + this->OrderByList();
      this->OpenSelection(std::move(sql), std::move(params));
    } catch (...) {
      RaiseAs(this->Source(def.members.init));
    }
  }

  void AddNew() {
    const RecordSetDef& def = this->Def();
    this->CheckMergeAt(merge_add_new_source_);
    try {
      if (!this->IsOpen()) Init();
      Recordset& rs = this->Rs();
      rs.AddNew();
      for (size_t i = 0; i < keys_.size(); ++i) {
        rs.SetField(def.keys[i].column,
                    keys_[i].IsNullOrEmpty() ? Value::Null() : this->KeyValue(keys_[i], def.keys[i].bind));
      }
      this->LoadRecord();
    } catch (...) {
      RaiseAs(this->Source(def.members.add_new));
    }
  }

 protected:
  KeyPropertyRecordSet(const RecordSetDef& def, std::string_view merge_add_new_source)
      : RecordSet<Rec, SetFamily::B>(def), merge_add_new_source_(merge_add_new_source) {}

  const Value& Key(size_t i) const noexcept { return keys_[i]; }
  void Key(size_t i, Value v) { keys_[i] = std::move(v); }

 private:
  void CheckMergeAt(std::string_view source) const {
    if (Tamblin().gMergeOption) throw Error(kMergeRefused, std::string(source), std::string(kMergeAddNewText));
  }

  std::string_view merge_add_new_source_;
  std::array<Value, 3> keys_{};
};

}  // namespace nimbrel
