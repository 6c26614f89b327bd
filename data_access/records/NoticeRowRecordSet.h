#pragma once
// NoticeRowRecordSet<Rec>: what the sets of the tables that hold at most one
// row per notice share (cE_STNset, cGEOset, cNON_GEOset): Init selects the
// notice's row and passes over every failure (an id that is no number selects
// notice 0; a selection that does not open leaves the set as it was); AddNew
// adds a row holding only the notice id when the notice has none and then
// opens the set on it, and otherwise changes nothing; the own row is written
// back by an edit of the current row.
//
// Errors: AddNew refuses under the merge option ("<class text>:AddNew") and
// raises an engine failure under the same source.

#include <cstdint>
#include <string>

#include "BasicRuntime.h"
#include "RecordSet.h"

namespace nimbrel {

template <class Rec>
class NoticeRowRecordSet : public RecordSet<Rec, SetFamily::Own> {
 public:
  void Init(const Value& ntc_id) {
    int32_t id = 0;
    try {
      id = basic::CLng(ntc_id);
    } catch (const Error&) {  // no notice id: notice 0, which has no row
    }
    try {
      this->OpenSelection(SelectSql(), {Value(id)});
    } catch (const Error&) {  // Init reports nothing; the set stays as it was
    }
  }

  // From now on a column whose value the record cannot convert (a text in
  // long_nom on a database file) keeps that value as the row holds it and
  // the load goes on with the later columns, instead of stopping quietly
  // there: a validator validates what the row holds.
  using RecordSet<Rec, SetFamily::Own>::KeepUnconvertedValues;

  void AddNew(int32_t thentc_id) {
    try {
      this->CheckMergeAddNew("AddNew");
      Connection& cn = this->Cn();
      const std::string table(this->Def().table);
      const Value rows = cn.Scalar("SELECT COUNT(*) FROM " + table + " WHERE ntc_id = ?", {Value(thentc_id)});
      if (!rows.IsNull() && rows.NumberAsDouble() > 0) return;
      cn.Execute("INSERT INTO " + table + " (ntc_id) VALUES (?)", {Value(thentc_id)});
    } catch (...) {
      RaiseAs(this->Source("AddNew"));
    }
    Init(Value(thentc_id));
  }

 protected:
  explicit NoticeRowRecordSet(const RecordSetDef& def) : RecordSet<Rec, SetFamily::Own>(def) {}

  Rec& Current() const {
    if (!this->current_) Raise(err::kObjectNotSet, std::string(this->Def().class_name));
    return static_cast<Rec&>(*this->current_);
  }
  std::string SelectSql() const { return "SELECT * FROM " + std::string(this->Def().table) + " WHERE ntc_id = ?"; }
};

}  // namespace nimbrel
