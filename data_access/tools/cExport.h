#pragma once
// cExport: copies one notice with all its tables from a source notice
// database to a target notice database (file to file, file to data source,
// data source to file). Other programs create it; the group cloner uses its
// GetNewgrpId.
//
// Calling order: set ntc_id and the two sides (SourceDbName/SourceDsName or
// SourceCN; TargetDbName/TargetDsName), call InitExportODBC, optionally
// IsNoticeInTarget and DeleteNoticeFromTarget, then ExportNotice. The export
// copies the notice-level tables, then each group with the tables below it
// under a new group id (Keepgrp_ids keeps the source's), the group's mask
// links with the masks they need (a mask the target holds under the same id
// with the same f_mask is reused, a clash gets the target's next mask id),
// remaps the up-link group ids of a plan notice's cross-group rows (the
// appendix 30B aggregate references as they are copied, after the last
// group), and on a server target ("ING") writes a history row. Rows are copied by column
// name; the target's columns are read from its catalog and every value is
// bound.
//
// All or nothing: ExportNotice runs in one transaction on the target and
// DeleteNoticeFromTarget in another; each copy step is a savepoint inside it.
// A failure anywhere rolls the whole transaction back, so the target is left
// exactly as it was, and is raised to the caller. The failures the copies
// tolerate (tables and columns an older target lacks, the network-package
// results) undo only their own step; a group's mask links are passed over
// when either side lacks the link table or mask_info. The caller must not hold a transaction
// open on the target connection.
//
// Connections: the cDb objects InitExportODBC opens are owned here; a
// SourceCN given by the caller is borrowed. After an export to a server
// target the library's shared connection is the target; after
// DeleteNoticeFromTarget it is the source.
//
// Server login: a side named by data source is opened under export_userid,
// which defaults to the shared server account of the settings when neither
// it nor the library's user id is set; passwords come from the settings or
// the data source itself, never from here, and nothing of them is logged.
//
// Errors (nimbrel::Error):
// - ExportNotice: "Notice not in Source" (object-error base + 513, source
//   "cExport:ExportNoticeTables") when the source has no notice row; a
//   notice-level copy fails with the engine's first error under
//   "cExport:Exporting" ("cExport:ExportNoticetables for <table> <text>"); a
//   group-level copy under "cExport:Update_grp " or "cExport:Exportpl_strap "
//   ("cExport:Update_grp for <table> from grp <old> to grp <new> <text>"),
//   masks under "cExport:Exportmasks"; any other engine failure under
//   "cExport:ExportNoticeStuff". A target column the copy needs and the
//   target lacks raises 3265.
// - DeleteNoticeFromTarget: engine failures under
//   "cExport:deletenoticefromtarget"; nothing is removed.
// - GetNewgrpId: engine failures under "cExport:GetNewgrpid".
// - Members that need a connection raise 91 (object not set) without one.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ComObject.h"
#include "Connection.h"
#include "Remapping.h"
#include "Value.h"
#include "cDb.h"

namespace nimbrel {

struct SourceRows;
class TableRowWriter;

class cExport : public ComObject {
 public:
  cExport() = default;
  std::string_view ClassName() const noexcept override { return "cExport"; }

  const std::string& SourceDbName() const noexcept { return source_db_name_; }
  void SourceDbName(std::string v) { source_db_name_ = std::move(v); }
  const std::string& TargetDbName() const noexcept { return target_db_name_; }
  void TargetDbName(std::string v) { target_db_name_ = std::move(v); }
  void SourceDsName(std::string v) { source_ds_name_ = std::move(v); }
  void TargetDsName(std::string v) { target_ds_name_ = std::move(v); }

  // The next group id of thecn for a notice: per year on a server ("ING")
  // connection, plus 200000000 for a notice id above it; else max + 1.
  int32_t GetNewgrpId(Connection& thecn, int32_t thentc_id);

  // Exports notice ntc_id under newntc_id (0 or less: the same id when it is
  // free in the target, else the target's next id below 200000000); the id
  // used is written back and kept as new_ntc_id.
  void ExportNotice(int32_t& newntc_id);
  // Removes notice ntc_id (the source id) with all its rows from the target,
  // and the rows of other notices naming it or its groups; with Keepgrp_ids
  // the groups come back under the same ids with the next export, and the
  // rows of other notices naming them (up-link values, planned straps, C/I
  // rows) stay.
  void DeleteNoticeFromTarget();
  // Copies the rows of tablename of group Source_Id into the target as
  // group The_grp_id of notice The_ntc_id (inside the caller's transaction
  // when one is open on the target).
  void Update_grp(std::string_view tablename, int32_t The_ntc_id, int32_t The_grp_id, int32_t Source_Id);
  void InitExportODBC();
  bool IsNoticeInTarget();
  bool IsNtwkSystInTarget();
  // True when the first notice of the wanted status for tgt_ntc_id found
  // last differs from ntc_id - 200000000 (see the .cpp).
  bool IntModCfex(int32_t ntc_id, int32_t tgt_ntc_id);
  // Compares the first detail row of a mask (mask_eirp or mask_pfd) in the
  // two databases; false when either side has no row.
  bool CompareMaskDetail(std::string_view tablename, int32_t mask_id);

  const std::string& exportaction() const noexcept { return exportaction_; }
  void exportaction(std::string v) { exportaction_ = std::move(v); }
  int32_t ntc_id() const noexcept { return ntc_id_; }
  void ntc_id(const Value& v);
  int32_t ntwk_id() const noexcept { return ntwk_id_; }
  void ntwk_id(const Value& v);
  int32_t new_ntc_id() const noexcept { return new_ntc_id_; }
  void new_ntc_id(const Value& v);
  std::shared_ptr<Connection> SourceCN() const noexcept { return source_cn_; }
  void SourceCN(std::shared_ptr<Connection> cn) { source_cn_ = std::move(cn); }
  std::shared_ptr<Connection> TargetCN() const noexcept { return target_cn_; }
  void TargetCN(std::shared_ptr<Connection> cn) { target_cn_ = std::move(cn); }
  const Value& d_rcv() const noexcept { return d_rcv_; }
  void d_rcv(Value v) { d_rcv_ = std::move(v); }
  bool Keepgrp_ids() const noexcept { return keep_grp_ids_; }
  void Keepgrp_ids(bool v) noexcept { keep_grp_ids_ = v; }
  const std::string& target_st() const noexcept { return target_st_; }
  const std::string& ntc_template() const noexcept { return ntc_template_; }
  void ntc_template(std::string v) { ntc_template_ = std::move(v); }
  const Value& KeepHistory() const noexcept { return keep_history_; }
  void KeepHistory(Value v) { keep_history_ = std::move(v); }
  const std::string& export_userid() const noexcept { return export_userid_; }
  void export_userid(std::string v) { export_userid_ = std::move(v); }
  const std::string& hist_text() const noexcept { return hist_text_; }
  void hist_text(std::string v) { hist_text_ = std::move(v); }
  bool keep_fdgandrefsit() const noexcept { return keep_fdg_; }
  void keep_fdgandrefsit(bool v) noexcept { keep_fdg_ = v; }
  bool flag_coordwiz() const noexcept { return flag_coordwiz_; }
  void flag_coordwiz(bool v) noexcept { flag_coordwiz_ = v; }

 private:
  Connection& Source() const;
  Connection& Target() const;
  void ExportNoticeStuff(int32_t& newntc_id);
  void ExportNoticeLevel(int32_t src_id, int32_t tgt_id);
  void ExportGroups(int32_t src_id, int32_t tgt_id);
  void ExportGroup(int32_t tgt_id, int32_t new_grp, int32_t src_grp, bool emission);
  void RemapUpLinks(int32_t tgt_id);
  void WriteServerHistory(int32_t tgt_id);

  void ExportNoticeTables(std::string_view table, int32_t src_id, int32_t tgt_id);
  void ExportFilteredHistory(int32_t src_id, int32_t tgt_id);
  void ExportNetworkPackage(int32_t src_id);
  void ReplacePackageRows(std::string_view table, std::string_view condition, const std::string& package);

  struct GroupCopy;
  void CopyGroupRows(const GroupCopy& copy, int32_t tgt_id, int32_t new_grp, int32_t src_grp);
  void CopyReferences(const std::string& table, std::string_view condition, std::string_view key, int32_t new_grp,
                      int32_t src_grp, std::span<const GrpIdPair> up_links = {});
  void CopyAggregateReferences();
  void ExportBeamTransitions(int32_t tgt_id, int32_t new_grp, int32_t src_grp);

  void Exportmasks(std::string_view table, int32_t tgt_id, int32_t new_grp, int32_t src_grp);
  int32_t TargetMaskId(int32_t mask_id);
  void Exportmaskinfo(int32_t src_mask, int32_t tgt_mask);

  // The status rule: what st_cur becomes, and the status it records.
  Value ExportedStatus(const Value& source_st);
  bool PlanIs(std::initializer_list<std::string_view> plans) const;

  std::string source_db_name_;
  std::string target_db_name_;
  std::string source_ds_name_;
  std::string target_ds_name_;
  std::shared_ptr<Connection> source_cn_;
  std::shared_ptr<Connection> target_cn_;
  std::unique_ptr<cDb> source_db_;
  std::unique_ptr<cDb> target_db_;
  int32_t ntc_id_ = 0;
  int32_t new_ntc_id_ = 0;
  int32_t ntwk_id_ = 0;
  std::string exportaction_;
  std::string ntc_template_;
  std::string target_st_;
  Value d_rcv_;
  Value keep_history_{true};
  bool keep_fdg_ = true;
  bool flag_coordwiz_ = false;
  bool keep_grp_ids_ = false;
  std::string export_userid_;
  std::string hist_text_;

  // State of one export.
  std::string plan_id_;
  std::string recorded_status_;
  std::vector<GrpIdPair> up_pairs_;
  std::vector<GrpIdPair> copied_groups_;  // whose aggregate references are copied
  std::vector<std::pair<int32_t, int32_t>> mask_map_;
};

}  // namespace nimbrel
