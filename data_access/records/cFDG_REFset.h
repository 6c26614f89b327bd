#pragma once
// cFDG_REFset: the dated finding references of a group (table fdg_ref),
// family B of the record-set shape.
//   Init(grp_id, Null)    the group's rows, ordered by orderby or seq_no
//   Init(grp_id, seq_no)  the one row
// each narrowed by the where property when it holds a condition. The
// condition is read against fdg_ref's columns (CheckedWhereText) and its
// literals are bound, so it can narrow the group's rows but never reach
// past them: it is joined to the keys as one parenthesised term.
// AddNew stores the group's next row at once (grp_id, seq_no), requeries and
// stands on it, so that Save fills that same row; a set open for another
// group first turns to the rows of the group it adds for. Renumseq_no numbers the
// group's rows 1, 2, 3 ... in seq_no order, whole or not at all; the set is
// not requeried.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cfdg_refset:<member>"; 5 for a where
// or orderby text that is not a condition on / a list of fdg_ref's columns;
// merge refusals "cFDGREFset:AddNew", "cfdg_refset:REMOVE",
// "cfdg_refset:Renumseq_no".

#include <cstdint>
#include <string>

#include "RecordSet.h"
#include "cFDG_REF.h"

namespace nimbrel {

class cFDG_REFset : public RecordSet<cFDG_REF, SetFamily::B> {
 public:
  cFDG_REFset();
  void Init(const Value& grp_id, const Value& seq_no);
  void AddNew(int32_t thegrp_id);
  void Renumseq_no(int32_t grp_id);

  const std::string& where() const noexcept { return where_; }
  void where(std::string v) { where_ = std::move(v); }

 private:
  std::string where_;
  int32_t open_grp_id_ = 0;  // the group of the open selection
};

}  // namespace nimbrel
