#pragma once
// cBFindings: moves the batch findings of one notice from a source database
// into a target notice database: the coordination provisions of its groups
// (provn), the notice-level provisions of a plan notice (tr_provn), its
// affected networks (tr_aff_ntw) and the findings references of its groups
// (fdg_ref). The source holds a copy of the same notice with the same group
// ids. Each public member is one kind of move (replace, append, remove) on
// one family of rows; the caller picks the members and their order. The
// coordination-wizard members replace a group's provisions of agreement
// status 'O' after checking the source notice and its status; the input
// checks list the source's provisions the reference table rf_coord_prov does
// not allow for the notice's type and reason.
//
// Which path a member takes (notice-level tr_provn for a "PLAN" notice,
// group-level provn otherwise) and the status the coordination-wizard
// members require are read on the library's shared connection, as callers
// expect; everything written goes to TargetCN.
//
// All or nothing: each member that writes runs in one transaction on
// TargetCN (a savepoint when the caller already holds one open there), the
// renumbering of provisions included, which works on the target. A failure
// leaves the target as it was and is raised to the caller.
//
// Appended rows follow the target's rows of the group in the source's
// seq_no order.
//
// Ownership: TargetCN is the caller's; SourceCN the caller's, or opened by
// InitReplaceODBC from SourceDbName (a file, through the temporary data
// source "TEMPTO") and kept with the object, as is the reference database
// (settings GLOBAL/Pellidordb, data source "myrefdb").
//
// Errors (nimbrel::Error):
// - 2222, source "cBFindings": a notice id not above 0 ("Ntc Id missing.
//   Invalid call to method."), a missing target connection, a source notice
//   not made by the coordination wizard, a notice not in the required status;
//   raised before anything changes.
// - Engine failures with the engine's first error under the primitive's
//   name ("ReplaceNTCLevel", "ReplaceGrpLevelNew", "AppendGrpFindings",
//   "RemoveSourceProvns", "RemoveSourceTRaffNtw"); a row whose column the
//   target lacks raises 3265; a table name RemoveBatchFindings does not know
//   raises 5 (invalid call).
// - ValidateInputProvn and ValidateInputTr_Provn never raise: a failure is
//   shown ("ValidateInputCoordProv:  " + its description) and they answer
//   nullopt.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ComObject.h"
#include "Connection.h"
#include "cDb.h"

namespace nimbrel {

class cBFindings : public ComObject {
 public:
  cBFindings() = default;
  std::string_view ClassName() const noexcept override { return "cBFindings"; }

  void InitReplaceODBC();
  void ReplaceBatchFindings();
  void ReplaceTRaffntwk();
  std::shared_ptr<Connection> SourceCN() const noexcept { return source_cn_; }
  void SourceCN(std::shared_ptr<Connection> cn) { source_cn_ = std::move(cn); }
  const std::string& SourceDbName() const noexcept { return source_db_name_; }
  void SourceDbName(std::string v) { source_db_name_ = std::move(v); }
  const std::string& TargetDbName() const noexcept { return target_db_name_; }
  void TargetDbName(std::string v) { target_db_name_ = std::move(v); }
  std::shared_ptr<Connection> TargetCN() const noexcept { return target_cn_; }
  void TargetCN(std::shared_ptr<Connection> cn) { target_cn_ = std::move(cn); }
  int32_t ntc_id() const noexcept { return ntc_id_; }
  void ntc_id(int32_t v) noexcept { ntc_id_ = v; }
  void AppendBatchFindings();
  void AppendCoordWizProvn_in20();
  void AppendCoordWizProvn_in01();
  void RemoveBatchFindings(std::string& tablename);
  void AppendTRaffNtw();
  void RemoveTRaffNtw();
  void ReplaceSourceBatchFindings();
  void ReplaceSourceTRAffNtw();
  void ReplaceProvnsforaGroup(int32_t& grp_id);
  void ReplaceBatchFindings_notification();
  void RemoveSourceProvns();
  void RemoveSourceTRaffNtw();
  // The source's provisions not allowed for the notice, in the order found
  // (item i is the collection's key "i"); nullopt after a failure.
  std::optional<std::vector<std::string>> ValidateInputProvn();
  std::optional<std::vector<std::string>> ValidateInputTr_Provn();

 private:
  Connection& Source();
  Connection& Target();
  void CheckNtcId() const;
  bool IsPlan() const;
  void OnTarget(const std::function<void()>& work);

  void ReplaceNTCLevel(std::string_view table);
  void ReplaceGrpLevelNew();
  void AppendGrpFindings(int32_t grp_id, std::string_view table, const std::string& condition);
  int16_t NextTargetSeqNo(int32_t grp_id, std::string_view table);
  void RenumberProvns(int32_t grp_id);
  void RemoveGroupSourceProvns(int32_t grp_id);
  void RemoveSourceTrProvns();
  void RemoveFlaggedGroupRows(std::string_view table);
  void ReplaceGroupProvns();
  void AppendSourceGroupProvns();
  void AppendFlaggedGroupFindings();
  void ReplaceFlaggedGroupFindings();
  void DeleteNoticeRowsOnTarget(std::string_view table);

  void AppendCoordWizProvn(std::string_view status, bool flagged_groups_only);
  bool IsCoordWizNotice();
  bool HasNoticeStatus(std::string_view status) const;
  std::optional<std::vector<std::string>> ValidateInputCoordProv(std::string_view provisions_sql);
  bool IsKnownCoordProv(const std::string& prov);

  std::string source_db_name_;
  std::string target_db_name_;
  std::shared_ptr<Connection> source_cn_;
  std::shared_ptr<Connection> target_cn_;
  std::unique_ptr<cDb> source_db_;
  std::unique_ptr<cDb> ref_db_;
  int32_t ntc_id_ = 0;
  int16_t seq_counter_ = 0;
  std::string ntc_type_;
  std::string ntf_rsn_;
  std::string plan_id_;
};

}  // namespace nimbrel
