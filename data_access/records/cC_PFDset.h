#pragma once
// cC_PFDset: the aggregate power-flux-density limits of a notice (table
// c_pfd), family C2 of the record-set shape with `order` as its ordering
// property ("desc" when created, read by nothing: the notice's rows are
// always ordered by seq_no). Reposition searches seq_no for the leading
// number of its text. AddNew takes the notice's next seq_no. Loading passes
// over a column that cannot be read (it stays Empty); writing passes over a
// column the table lacks. RemoveALL deletes from the current row to the end.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cC_PFDset:init", ":Reposition",
// ":AddNew", ":Save", ":Remove", ":RemoveALL"; merge refusals ":AddNew",
// ":REMOVE". Save raises what the engine refuses (a row it cannot store is
// not silently lost) and 91 without a current row.

#include <cstdint>
#include <string>

#include "NumberedRecordSet.h"
#include "cC_PFD.h"

namespace nimbrel {

class cC_PFDset : public NumberedRecordSet<cC_PFD, SetFamily::C2> {
 public:
  cC_PFDset();
  void Init(const Value& ntc_id, const Value& seq_no);
  // From now on a column whose value the record cannot convert (a text in
  // pfd on a database file) keeps that value as the row holds it, instead
  // of being passed over and left Empty: the validator validates what the
  // row holds.
  using NumberedRecordSet<cC_PFD, SetFamily::C2>::KeepUnconvertedValues;
  void AddNew(int32_t thentc_id);

  const std::string& order() const noexcept { return orderby_; }
  void order(std::string v) { orderby_ = std::move(v); }

 protected:
  std::string OrderByList() override;

 private:
  using RecordSet::orderby;
};

}  // namespace nimbrel
