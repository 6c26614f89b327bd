#pragma once
// cAP30BConverter: brings the Appendix 30B and AP30/AP30A plan data of a
// notice database into the form of schema 6.1. Its entries tell whether a
// database needs the work, convert a 6.0 schema (new AP30B tables from an
// empty template database, pl_strap rebuilt, version rows replaced), reformat
// the AP30B plan notices, convert the AP30/AP30A plan notices, and keep the
// upd_hist row (prog_mne 'FELDANE') that marks the reformat as done.
//
// Which notices a run touches:
// - the AP30B reformat: the notices of plan 'A30B' whose ntf_rsn is 'P' or
//   'N', and nothing else: the frequency fix-ups, the assignment
//   renumbering, the split-group removal and the clean-ups are confined to
//   their groups, so other notices of the database never change;
// - the AP30/AP30A conversion: the notices of ntf_rsn 'B' and the
//   notifications of a plan other than 'A30B', clean-ups included (victim
//   flags, beam groups), so that it never clears what the reformat of the
//   A30B notices still reads.
// Each run is one transaction on the converter's connection, history mark
// included: a run that fails leaves the database as it was. The schema
// conversion reads the template completely before it drops anything, and
// replaces the tables in one transaction.
//
// Calling order: set myDB (an open cDb whose CheckVersion has read the
// version) or myDbName (a database file, opened through the temporary data
// source "TEMP30b" and closed again at the end of the entry), then call one
// entry. The database is published as the shared connection while an entry
// runs; a cDb the caller gave stays published after it. A data source whose
// name ends with "ING" is never converted: the entries answer false.
//
// Settings (QX_SOFT.ini [GLOBAL]): EmptyDBV6, the template database file;
// Pellidordb, the reference database holding rf_ap30b_grouping.
//
// Errors: ConvertAP30B and ConvertAP30_AP30A raise a failure to open the
// database; their runs report a failure by message and answer false.
// ReformatAp30BData, IsAP30BReformatRequired and NeedtoReformat answer
// 0/false on any failure; WriteReformatHistorytoDB never fails.

#include <cstdint>
#include <memory>
#include <string>

#include "Connection.h"
#include "cDb.h"

namespace nimbrel {

class cAP30BConverter {
 public:
  const std::string& myDbName() const noexcept { return my_db_name_; }
  void myDbName(std::string name) { my_db_name_ = std::move(name); }
  std::shared_ptr<cDb> myDB() const noexcept { return my_db_; }
  void myDB(std::shared_ptr<cDb> db) { my_db_ = std::move(db); }

  bool ConvertAP30B();
  // Creates target_name in target with the columns (names, types), the
  // primary key and the other indexes (unique or not, on plain columns; each
  // named after target_name) of source_table in source. False, with nothing
  // created, for a source that is not a table of its own (a view or a linked
  // table) or when the target already has a table of that name.
  int16_t CopyTableDef(Connection& source, const std::string& source_table, Connection& target,
                       const std::string& target_name);
  int16_t ReformatAp30BData();
  bool NeedtoReformat();
  void WriteReformatHistorytoDB() noexcept;
  int16_t IsAP30BReformatRequired();
  bool ConvertAP30_AP30A();

  // The set number a beam group id names: its leading number, or the
  // number behind its first "_" ("12" gives 12, "MB_3" gives 3).
  static int16_t BeamGroupSetNumber(const std::string& beamgrp_id);

 private:
  class Entry;
  friend class Entry;

  int16_t CountPlanNotices();
  void ConvertSchema();
  void ReformatAP30B();
  void ConvertAP30Notices();
  void WriteHistory(Connection& cn);

  // Planned straps and plan status.
  void SetPlanStatusAP30(int32_t ntc_id, const std::string& ntf_occurs);
  void SetPlanStatusAP30B(int32_t ntc_id, const std::string& ntf_occurs, const std::string& f_aa_type);
  void AddGroupLinks(int32_t ntc_id);
  void AddSingleLinks(int32_t ntc_id);
  std::string GetPlanBeamName(int32_t ntc_id, int32_t grp_id_up, int32_t grp_id_dn);
  void UpdatePlStrapSets(int32_t ntc_id);
  std::string GetBeamGrpId(int32_t grp_id);
  std::string GetBeamGrpType(const std::string& beamgrp_id);
  void OpenGroupingRefDb();

  Connection& Cn();

  std::shared_ptr<cDb> my_db_;
  std::string my_db_name_;
  std::shared_ptr<Connection> cn_;
  bool success_ = false;
  int16_t version_ = 0;
  int16_t version_sub_ = 0;
  std::string plan_id_;
  std::shared_ptr<cDb> ref_db_;
};

}  // namespace nimbrel
