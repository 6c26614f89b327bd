#pragma once
// CascadeRecordSet<Rec>: record-set shape C for the orbit and phase sets,
// whose rows own rows of other tables. Remove does nothing at the end of the
// selection; otherwise it deletes the row's dependants (the class's
// DeleteDependants) and then the row. A failure of a dependant's delete
// stops Remove before the row goes. RemoveALL removes from where the cursor
// stands to the end. Merge refusals and error sources as RecordSetBase.h.
// (Shape D runs RemoveDependants too, but edits before deleting and has no
// end test; these tables want shape C's delete.)

#include "RecordSet.h"

namespace nimbrel {

template <class Rec>
class CascadeRecordSet : public RecordSet<Rec, SetFamily::C> {
 public:
  void Remove() {
    try {
      this->CheckMerge(this->Def().members.merge_remove, "REMOVE not allowed for merge");
      Recordset& rs = this->Rs();
      if (rs.Eof()) return;
      DeleteDependants(rs);
      rs.Delete();
    } catch (...) {
      RaiseAs(this->Source(this->Def().members.remove));
    }
  }
  void RemoveALL() {
    try {
      Recordset& rs = this->Rs();
      while (!rs.Eof()) {
        Remove();
        rs.MoveNext();
      }
    } catch (...) {
      RaiseAs(this->Source(this->Def().members.remove_all));
    }
  }

 protected:
  explicit CascadeRecordSet(const RecordSetDef& def) : RecordSet<Rec, SetFamily::C>(def) {}
  // Deletes the rows that hang on the current row of rs.
  virtual void DeleteDependants(Recordset& rs) = 0;
};

}  // namespace nimbrel
