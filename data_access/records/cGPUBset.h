#pragma once
// cGPUBset: the publication references of a group (table gpub), record-set
// shape A. inittype (Null in a new set) narrows Init(grp_id, Null) to one
// special-section type and stamps the rows AddNew adds; Init(grp_id, seq_no)
// selects one row whatever its type. AddNew writes the new row (the group's
// next seq_no) at once and makes it current (a set open on another group's
// rows turns to the group it adds for). Renumseq_no numbers the group's
// rows 1, 2, 3 ... in seq_no order, whole or not at all, without requerying
// the set; in a table made without its key, rows without a number come
// first and rows of one number go in the order of their stored values
// (their columns by name, texts byte by byte), alike on a file and a
// server. It locks the group's rows first (on a server), so that another
// session's change of one waits for it or is seen.
// CopySSNstoGroups replaces the type "N" rows of the notice's other groups
// (or of one beam's) by copies of the source group's, numbered after each
// target's remaining rows, then renumbers each target.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cGPUBset:<member>"; merge
// refusals "cGPUBset:AddNew", ":REMOVE", ":REMOVEALL", ":Renumseq_no",
// ":CopySSNstoGroups" (before anything changes). CopySSNstoGroups raises
// a failure of its own statements (the delete, the reads, the copies)
// under "cGPUBset:CopySSNstoGroups" and one of a target's renumbering under
// "cGPUBset:Renumseq_no", in both cases with the steps already done left
// in place (the renumbering that failed undone).

#include <cstdint>
#include <string>
#include <vector>

#include "RecordSet.h"
#include "cGPUB.h"

namespace nimbrel {

class cGPUBset : public RecordSet<cGPUB, SetFamily::A> {
 public:
  cGPUBset();
  void Init(const Value& grp_id, const Value& seq_no);
  // The records Init and Reposition "NEXT" to the end load, read plainly
  // (RecordSetBase::ReadRowsPlain); false when that read cannot stand for
  // the walk, which the caller then makes as before.
  // A selection count() could not count (over 32767 rows) is not read.
  bool ReadAll(const Value& grp_id, const Value& seq_no, std::vector<std::shared_ptr<cGPUB>>& rows);
  void Renumseq_no(int32_t grp_id);
  void AddNew(int32_t thegrp_id);
  const Value& inittype() const noexcept { return inittype_; }
  void inittype(Value v) { inittype_ = std::move(v); }
  // An empty beam_name: every other group of the notice; else the other
  // groups of that beam (compared without surrounding blanks) and emi_rcp.
  void CopySSNstoGroups(int32_t srcgrp_id, int32_t ntc_id, const std::string& beam_name, const std::string& emi_rcp);

 private:
  void Selection(const Value& grp_id, const Value& seq_no, std::string& sql, std::vector<Value>& params);
  // CopySSNstoGroups' own statements: the targets' type "N" rows replaced by
  // the source's; the targets to renumber (none when the source has none).
  std::vector<int32_t> ReplaceCopiedRows(int32_t srcgrp_id, int32_t ntc_id, const std::string& beam_name,
                                         const std::string& emi_rcp);

  Value inittype_ = Value::Null();
};

}  // namespace nimbrel
