#pragma once
// cGRPset: the groups of a notice (table grp), a class of its own shape.
// Init selects a notice's groups, a beam's (both directions when emi_rcp is
// Null) or one group by id (which overrides the other keys). The loader fills
// the record from the row, its first four station classes (srv_cls, in
// stn_cls order) and its beam group (ex_op_grp); a Null sr_type stays Empty.
//
// AddNew allocates a group id (GetNewgrpId), inserts the row and stands on
// it (a set open on another notice's or beam's groups turns to the groups of
// the notice it adds for, so that Save writes the new group); Save writes
// the row by one bound UPDATE (d_upd := today), rewrites the station classes
// from the record's pairs, keeps ex_op_grp in step, reloads the row and
// copies d_prot_eff, bdwdth, wic_no and fdg_reg into the group's freq rows.
// Remove deletes every row that refers to the group (its child rows, and the
// straps, links, C/I, plan reference and up-link rows of others that name
// it in any column, GroupNaming.h), then the group, all or nothing: in a
// transaction of its own, or behind a savepoint inside the caller's. Only a
// table the database lacks is passed over; any other failed delete stops
// Remove with nothing changed. RemoveALL removes every group of the
// selection the same way, all of them or none.
// Under the merge option Init and Reposition work on an in-memory copy of
// the selection and AddNew is refused; Remove and RemoveALL are not checked.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cgrpset:Init", ":Reposition",
// ":AddNew", ":Save", ":Remove", ":RemoveAll", "cGrpset:RemovegrpKid".
// A failed write of the group row stops Save with the engine's error (the
// row is not silently kept as it was); a group row that no longer exists
// stops it with 3021.

#include <cstdint>
#include <string>
#include <vector>

#include "RecordSet.h"
#include "cGRP.h"

namespace nimbrel {

class cGRPset : public RecordSet<cGRP, SetFamily::Own> {
 public:
  cGRPset();

  void Init(const Value& beam_name, const Value& emi_rcp, const Value& ntc_id, const Value& grp_id);
  // The record Init loads (its selection's first row; nullptr for none),
  // read plainly (RecordSetBase::ReadRowsPlain); false when that read cannot
  // stand for Init (under the merge option too), which the caller then calls.
  bool ReadFirst(const Value& beam_name, const Value& emi_rcp, const Value& ntc_id, const Value& grp_id,
                 std::shared_ptr<cGRP>& row);
  // ReadFirst of the group row alone: the station classes and the beam
  // group are not read (their columns stay as the row leaves them; sr_type
  // is completed as ever), for a caller that reads the group's srv_cls rows
  // itself and has no use for ex_op_grp.
  bool ReadFirstRowOnly(const Value& beam_name, const Value& emi_rcp, const Value& ntc_id, const Value& grp_id,
                        std::shared_ptr<cGRP>& row);
  void Reposition(std::string& Dir);
  void Reposition(std::string_view Dir) {
    std::string dir(Dir);
    Reposition(dir);
  }
  void AddNew(const std::string& thebeam_name, const std::string& theemi_rcp, int32_t ntc_id);
  void Save();
  void Remove();
  void RemoveALL();
  int32_t GetNewgrpId(Connection& thecn, int16_t theyear);
  // The rows below a group: a failed delete of a table that exists is
  // raised, the earlier deletes done.
  void RemoveMygrpsKids(int32_t grp_id);
  // Its C/I and plan reference rows: each failed delete is cleared (inside
  // the caller's transaction, undone alone behind a savepoint) and the next
  // one runs; it never raises.
  void RemoveGrp30BRefSit(int32_t thegrp_id);

  // Whole-group operations on the shared connection (GroupMaintenance.h).
  void Renumgrp_id(int32_t oldgrp_id, int32_t newgrp_id);
  void MoveGroup(int32_t grp_id, int32_t newntcid);
  // Opens the selection of the groups of a notice's beam and direction
  // whose area_name is stn_name, ordered by grp_id (orderby is not used).
  void InitRS49(const std::string& beam_name, const std::string& emi_rcp, int32_t ntc_id, const std::string& stn_name);
  void UpdateGroupFreqMinMax(int32_t grp_id);
  void UpdateGrpsBeamFreqMinMax(int32_t grp_id);
  void UpdateBeamFreqMinMax(int32_t ntc_id, const std::string& beam_name, const std::string& emi_rcp,
                            const Value& beam_table);
  // stn_cls_list plays no part.
  std::string GetGroupSensor_type(int32_t grp_id, const std::string& stn_cls_list);

  int16_t NoMatch() const noexcept { return no_match_; }
  int16_t Dirty() const noexcept { return dirty_; }
  void Dirty(int16_t v) noexcept { dirty_ = v; }
  const std::string& orderby() const noexcept { return orderby_; }
  void orderby(std::string v) { orderby_ = std::move(v); }
  int16_t rebuildfreqind() const noexcept { return rebuildfreqind_; }
  void rebuildfreqind(int16_t v) noexcept { rebuildfreqind_ = v; }
  const Value& ntc_template() const noexcept { return ntc_template_; }
  void ntc_template(Value v) { ntc_template_ = std::move(v); }

 protected:
  // Fills the station classes and the beam group of the loaded row (not
  // under ReadFirstRowOnly); a Null sr_type becomes Empty.
  void AfterLoad(Record& loaded) override;

 private:
  void Selection(const Value& beam_name, const Value& emi_rcp, const Value& ntc_id, const Value& grp_id, bool merge,
                 std::string& sql, std::vector<Value>& params);
  void InitMerge(const Value& beam_name, const Value& emi_rcp, const Value& ntc_id, const Value& grp_id);
  void RepositionMerge(std::string& dir);
  void WriteGrpRow(cGRP& rec);
  void SaveSrvCls(const cGRP& rec);
  void SaveExOpGrp(const cGRP& rec);
  void UpdateFreq(const cGRP& rec);
  void RemoveGroupRow();

  int32_t ntc_id_ = 0;
  // While ReadFirstRowOnly reads: AfterLoad leaves the classes and the beam group.
  bool row_only_ = false;
  int16_t rebuildfreqind_ = 0;
  Value ntc_template_;
  // The merge selection, in selection order.
  std::vector<std::shared_ptr<Record>> merge_groups_;
};

}  // namespace nimbrel
