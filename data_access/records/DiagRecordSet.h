#pragma once
// DiagRecordSet<Rec>: what the three diagram sets (diag_grp, diag_mod_char,
// diag_e_as_stn) share: family E of the record-set shape on the shared
// connection over diagrams numbered (diag_no) per type (diag_type) within a
// group, or within a group's emission (seq_emiss) or station (seq_e_as). The
// RecordSetDef's keys are grp_id, the parent column when there is one,
// diag_type and diag_no.
//
// Init(keys): the group's rows, narrowed by each further key in that order
// while it and every key before it hold a value (a Null or Empty key drops
// itself and every later one); types are compared with blanks trimmed on
// both sides; always ordered by the table's order. A database without the
// table leaves the set as it was. EOF and bof read true while nothing is
// open. Insert stores a row at once (the type as given), remembers its type
// and number in diag_type / diag_no, requeries and stands on the first row
// with that number; a set open on another group (or another emission or
// station of it) first turns to the rows of the one it adds for. Save writes every column, keys too. RemoveALL deletes
// the selected rows by their keys through the connection (the set is not
// requeried and ends at EOF); it refuses under the merge option, inserts do
// not.
//
// Errors: as RecordSetBase.h; kNotUpdatable (base + 1054) "Missing Init
// Parameters." under "<class text>:Init" for a Null or Empty grp_id; the
// merge refusal of a removal under "<class text>:REMOVE".

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BasicRuntime.h"
#include "RecordSet.h"

namespace nimbrel {

template <class Rec>
class DiagRecordSet : public RecordSet<Rec, SetFamily::E> {
  using Base = RecordSet<Rec, SetFamily::E>;

 public:
  int16_t Eof() const { return this->IsOpen() ? this->EofFlag() : int16_t{-1}; }
  int16_t bof() const { return this->IsOpen() ? this->BofFlag() : int16_t{-1}; }

  const Value& diag_type() const noexcept { return diag_type_; }
  void diag_type(Value v) { diag_type_ = std::move(v); }
  const Value& diag_no() const noexcept { return diag_no_; }
  void diag_no(Value v) { diag_no_ = std::move(v); }

 protected:
  explicit DiagRecordSet(const RecordSetDef& def) : Base(def) {}

  // keys: one value per key of the RecordSetDef, in its order.
  void InitDiag(std::span<const Value> keys) {
    const RecordSetDef& def = this->Def();
    try {
      if (keys[0].IsNullOrEmpty()) throw Error(kNotUpdatable, this->Source("Init"), "Missing Init Parameters.");
      // An older database without the table: nothing to select.
      if (!this->Cn().TableExists(def.table)) return;
      std::string sql = "SELECT * FROM " + std::string(def.table) + " WHERE grp_id = ?";
      std::vector<Value> params{Value(basic::CLng(keys[0]))};
      for (size_t i = 1; i < def.keys.size() && !keys[i].IsNullOrEmpty(); ++i) {
        const std::string_view column = def.keys[i].column;
        if (column == "diag_type") {
          sql += " AND TRIM(diag_type) = ?";
          params.emplace_back(basic::Trim(basic::CStr(keys[i])));
        } else {
          sql += " AND " + std::string(column) + " = ?";
          params.push_back(this->KeyValue(keys[i], def.keys[i].bind));
        }
      }
      this->OpenSelection(sql + " ORDER BY " + std::string(def.default_order), std::move(params));
    } catch (...) {
      RaiseAs(this->Source("Init"));
    }
  }

  // Stores a diagram: values holds grp_id, the parent's number when the
  // table has one, the type and the number.
  void Insert(std::vector<Value> values) {
    const RecordSetDef& def = this->Def();
    try {
      diag_type_ = values[values.size() - 2];
      diag_no_ = Value(basic::CInt(values.back()));
      values.back() = diag_no_;
      if (!this->IsOpen()) {
        std::vector<Value> keys = values;
        // The group's (or its parent's) diagrams of the type; but diag_grp
        // opens on the number as well.
        if (keys.size() > 3) keys.back() = Value::Null();
        InitDiag(keys);
      }
      std::string columns;
      std::string marks;
      for (const KeyDef& key : def.keys) {
        columns += (columns.empty() ? "" : ", ") + std::string(key.column);
        marks += marks.empty() ? "?" : ", ?";
      }
      this->Cn().Execute("INSERT INTO " + std::string(def.table) + " (" + columns + ") VALUES (" + marks + ")",
                         std::span<const Value>(values));
      this->Rs().Requery();
      // An empty selection (an owner without diagrams) has no row to search.
      if (!this->Rs().Eof()) this->Reposition(std::to_string(diag_no_.RawInteger()));
      // A selection of another group, or of another emission or station of
      // it, does not show the row (or shows another's of the number): the
      // set turns to the rows of the group (and parent) it adds for.
      const bool parent = def.keys.size() > 3;
      if (!this->CurrentRowHolds("grp_id", values[0]) ||
          (parent && !this->CurrentRowHolds(def.keys[1].column, values[1]))) {
        std::vector<Value> keys(def.keys.size(), Value::Null());
        keys[0] = values[0];
        if (parent) keys[1] = values[1];
        InitDiag(keys);
        this->Reposition(std::to_string(diag_no_.RawInteger()));
      }
    } catch (...) {
      RaiseAs(this->Source("AddNew"));
    }
  }

  // Deletes every row that has the current row's keys (the type compared
  // trimmed, a Null key as null), so that no copy of the row stays behind.
  void DeleteOwnRow() override {
    const RecordSetDef& def = this->Def();
    this->CheckMergeRemove("REMOVE");
    Recordset& rs = this->Rs();
    if (rs.Eof()) return;
    std::string sql = "DELETE FROM " + std::string(def.table) + " WHERE ";
    std::vector<Value> params;
    bool first = true;
    for (const KeyDef& key : def.keys) {
      const Value& v = rs.Field(key.column);
      sql += first ? "" : " AND ";
      first = false;
      const bool type = key.column == "diag_type";
      sql += type ? "TRIM(diag_type)" : std::string(key.column);
      if (v.IsNull()) {
        sql += " IS NULL";
      } else {
        sql += " = ?";
        params.push_back(type ? Value(basic::Trim(basic::CStr(v))) : v);
      }
    }
    this->Cn().Execute(sql, std::span<const Value>(params));
  }

 private:
  Value diag_type_;
  Value diag_no_;
};

}  // namespace nimbrel
