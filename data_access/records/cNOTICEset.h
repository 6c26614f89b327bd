#pragma once
// cNOTICEset: the notice row of a notice (table notice) with the notice's
// summary row (com_el) kept in step on Save. A class of its own shape: no
// Reposition (only Reposition_RS49), orderby, Dirty or NoMatch.
//
//   Init(ntc_id)          the notice's row (ntc_id converted to 32 bits)
//   InitforTest(ntc_id)   a few columns of it, for count/Eof/bof only; no record loads
//   InitRS49(ntwk_id)     the notices of a network system (spl_ntc_id), always a snapshot
//   Reposition_RS49(Dir)  moves, or searches ntc_id for Dir read as a 32-bit id;
//                         keeps the current record when nothing loads
//   AddNew(ntc_id)        inserts a row holding only the key (Null: the next id
//                         below 200000000, GetNewNtcId) and opens it
//   Save()                writes the summary row first (added when missing),
//                         then the notice row with d_upd set to today
//   Remove(), RemoveALL() delete the notice of the current row with all its
//                         rows and the rows of others naming it or its
//                         groups, all or nothing (RemoveALL too removes that
//                         one notice only)
// Deleting parts of a notice (NoticeRemoval.h) and changing a whole notice
// in place (NoticeMaintenance.h) need no Init; only Renumntc_id leaves the
// set on a notice (the renumbered one).
// Loading passes over columns an older table lacks and stops quietly at any
// other failure; writing passes over missing columns too.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, with the sources "cNOTICEset:Init" (also
// InitforTest), ":InitRS49", ":RepositionRS49", ":AddNew", ":Save",
// ":UpdateComel" and ":UpdateRec"; a key that is Null or no number raises
// 94 or 13 unchanged; AddNew under the merge option base + 532; Save on a
// read-only connection or selection base + 1054 "Database or Recordset not
// updatable." before anything is written. Remove and RemoveALL raise engine
// failures under "cNOTICEset:Remove" and 3021 without a current row; the
// other operations raise as their helper files say. A failure in the summary row
// leaves the notice row unwritten; an engine failure there whose first
// error is empty (number 0) is passed over.

#include <cstdint>
#include <string>

#include "RecordSet.h"
#include "cNOTICE.h"

namespace nimbrel {

class cNOTICEset : public RecordSet<cNOTICE, SetFamily::Own> {
 public:
  cNOTICEset();

  void Init(const Value& ntc_id);
  // From now on a column whose value the record cannot convert (a text in
  // d_adm on a database file) keeps that value as the row holds it and the
  // load goes on with the later columns, instead of stopping quietly there:
  // the notice validator validates what the row holds.
  using RecordSet<cNOTICE, SetFamily::Own>::KeepUnconvertedValues;
  void InitforTest(const Value& ntc_id);
  void InitRS49(int32_t ntwk_id);
  void Reposition_RS49(std::string& Dir);
  void AddNew(const Value& ntc_id);
  void Save();

  // Deleting a notice or parts of it (NoticeRemoval.h).
  void Remove();
  void RemoveALL() { Remove(); }
  void RemoveMygrpsKids(int32_t ntc_id);
  void RemoveMygrps(int32_t ntc_id);
  void RemoveNoticeLevelRows(int32_t thentc_id);
  void Remove30BRefSit(int32_t thentc_id);
  void RemovePlanNtwkPack(int32_t ntc_id);
  void RemoveRS49_IDates(int32_t thentc_id);
  void RemoveMyNtcLinks(int32_t thentc_id);

  // Changing a whole notice in place (NoticeMaintenance.h).
  void Renumntc_id(int32_t oldntcid, int32_t newntcid);
  void ClearFlags(int32_t ntc_id);
  void CRD_Update(int32_t crd_ntc_id);
  void InternalMod_Update(int32_t intmod_ntc_id);
  void SetDateUpdateNow(int32_t ntc_id);
  void CreateGrpLinks(int32_t NID, const std::string& CurCat, int16_t& resFlag);
  void PaginateMyGroups(int32_t ntc_id);
  void UpdateMyGroupsFreqStuff(int32_t ntc_id);
  void UpdatemyBeamsFreqStuff(int32_t ntc_id);

 private:
  void UpdateComel();
  void UpdateRec();
};

}  // namespace nimbrel
