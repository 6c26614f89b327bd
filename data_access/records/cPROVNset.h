#pragma once
// cPROVNset: the coordination provisions of a group (table provn), record-set
// shape B. Init(grp_id, coord_prov, agree_st, seq_no) leaves out each Null
// key on its own, compares coord_prov without leading or trailing blanks on
// both sides, and always orders (orderby, else coord_prov, agree_st, seq_no,
// adm). Reposition searches seq_no. A column the table lacks (older layouts)
// is passed over by the load and by Save.
//
// AddNew numbers the row after the group's highest seq_no; AddNewProvn after
// the highest of the same provision and status. ReNumberSeq numbers each
// run of one provision and status 1, 2, 3 ... in adm, ntwk_org order,
// passing over any failing step. CopyProvntoGroups replaces the provisions
// of the notice's other groups (or of one beam's) by copies of the source
// group's; coord_st and ctry are not copied.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// ReNumberSeq and CopyProvntoGroups use selections of their own.
// Errors: as RecordSetBase.h with the sources "cprovnset:<member>" and
// "provnset:AddNew" (AddNewProvn); merge refusals "cprovNset:AddNew",
// "provnset:AddNew", "cprovNset:REMOVE" (Remove and RemoveALL, before any
// row goes), "cprovnset:CopyProvntoGroups" (before anything changes).
// CopyProvntoGroups raises whatever else failed, leaving the steps already
// done in place.

#include <cstdint>
#include <string>

#include "RecordSet.h"
#include "cPROVN.h"

namespace nimbrel {

class cPROVNset : public RecordSet<cPROVN, SetFamily::B> {
 public:
  cPROVNset();
  void Init(const Value& grp_id, const Value& coord_prov, const Value& agree_st, const Value& seq_no);
  // The records Init and Reposition "NEXT" to the end load, read plainly
  // (RecordSetBase::ReadRowsPlain); false when that read cannot stand for
  // the walk, which the caller then makes as before.
  bool ReadAll(const Value& grp_id, const Value& coord_prov, const Value& agree_st, const Value& seq_no,
               std::vector<std::shared_ptr<cPROVN>>& rows);
  void AddNew(int32_t thegrp_id);
  void Remove();
  void RemoveALL();
  void AddNewProvn(int32_t thegrp_id, const std::string& coord_prov, const std::string& agree_st);
  void ReNumberSeq(int32_t grp_id);
  // An empty beam_name: every other group of the notice; else the other
  // groups of that beam and emi_rcp.
  void CopyProvntoGroups(int32_t srcgrp_id, int32_t ntc_id, const std::string& beam_name, const std::string& emi_rcp);

 private:
  void Selection(const Value& grp_id, const Value& coord_prov, const Value& agree_st, const Value& seq_no,
                 std::string& sql, std::vector<Value>& params);
  void RefuseRemoveUnderMerge() const;
};

}  // namespace nimbrel
