#pragma once
// cEMIREFset: the emission references of a group, in either of two tables:
// ovrl_epm (the members named OVRL) or link_epm (the members named Link).
// Which one a set holds is the table of the member that opened it; count,
// Eof, bof, CurrentObject, Remove and RemoveALL work on whichever is open,
// and a member of the other table fails on the first column the selection
// lacks (3265). The selection is the group's rows, narrowed for
// initLinkEPM_new by each of seq_e_as, seq_assgn, seq_emiss that is not Null,
// in no particular order.
//
// AddnewOVRLEmp/AddnewOVRL add a row to the open ovrl_epm selection (no merge
// refusal) for SaveOVRLEPM to store; SaveOVRLEPM writes every column and
// oepm only when ref_sit holds a value. AddNewLink adds a link_epm row for
// SaveLinkEPM; AddNewLink_new stores the keyed row at once and stands on it
// (a set open on another group's links turns to the group it adds for).
// SaveLinkEPM writes the three sequence numbers and epm (when ref_sit holds
// a value), never grp_id. Reposition_link never raises: a failing step is
// passed over and a key that matches no row leaves the set at EOF with an
// empty record. RemoveALL deletes every selected row (all of them or none)
// and, when there were any, closes the selection (members other than the
// opening ones then raise 91).
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cEMIREFset:INITOVRL", ":InitLink",
// ":AddNewOVRL", ":AddNewLink", ":SaveOVRL", ":SaveLink", ":Remove",
// ":RemoveALL"; merge refusals ":AddNew" (the link adds) and ":REMOVE";
// 91 for a member other than the opening ones before a selection is open.

#include <cstdint>
#include <string>

#include "RecordSet.h"
#include "cEmiRef.h"

namespace nimbrel {

class cEMIREFset : public RecordSet<cEmiRef, SetFamily::Own> {
 public:
  cEMIREFset();

  int16_t Dirty() const noexcept { return dirty_; }
  void Dirty(int16_t v) noexcept { dirty_ = v; }

  void InitOVRLEPM(int32_t grp_id);
  void AddnewOVRLEmp();
  void AddnewOVRL(int32_t grp_id);
  void SaveOVRLEPM();
  void UpdateOVRLRecord();

  void InitLinkEPM(int32_t grp_id);
  void initLinkEPM_new(int32_t grp_id, const Value& seq_e_as, const Value& seq_assgn, const Value& seq_emiss);
  void AddNewLinkEpm();
  void AddNewLink(int32_t grp_id);
  void AddNewLink_new(int32_t grp_id, const Value& seq_e_as, const Value& seq_assgn, const Value& seq_emiss);
  void SaveLinkEPM();
  void Reposition_link(std::string& Dir, const Value& seq_e_as, const Value& seq_assgn, const Value& seq_emiss);

  void Remove();
  void RemoveALL();

 private:
  void LoadOvrl();
  void LoadLink();
};

}  // namespace nimbrel
