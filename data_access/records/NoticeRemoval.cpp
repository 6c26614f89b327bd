#include "NoticeRemoval.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "BasicRuntime.h"
#include "Connection.h"
#include "GroupNaming.h"
#include "RecordSetBase.h"
#include "Recordset.h"
#include "TamblinState.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

constexpr char kGroupsOfNotice[] = " IN (SELECT grp_id FROM grp WHERE ntc_id = ?)";

// Group-level tables in the order their rows go; the flag marks tables an
// older database may lack, whose failed delete is passed over.
struct TableStep {
  std::string_view table;
  bool may_lack;
};

constexpr TableStep kGroupKidTables[] = {
    {"emiss", false},      {"assgn", false},    {"ovrl_epm", true},      {"link_epm", true},
    {"e_srvcls", false},   {"e_as_stn", false}, {"srv_area", false},     {"srv_cls", false},
    {"provn", false},      {"s_as_stn", false}, {"gpub", false},         {"ex_op_grp", true},
    {"fdg_ref", false},    {"freq", false},     {"pwr_ctrl", false},     {"mod_char", false},
    {"mask_lnk1", true},   {"mask_lnk2", true}, {"grp_lnk", false},      {"cmr_grp_lnk", false},
    {"cost_recov", false}, {"diag_grp", true},  {"diag_mod_char", true}, {"diag_e_as_stn", true},
    {"carrier_fr", true},
};

constexpr TableStep kNoticeKidTables[] = {
    {"s_beam", false},
    {"beam_tr", false},
    {"e_ant", false},
    {"strap", false},
    {"pl_strap", false},
    {"ngma", false},
    {"history", false},
    {"com_el", false},
    {"ntc_memo", false},
    {"hor_elev", false},
    {"e_ant_elev", true},
    {"attch", false},
    {"phase", false},
    {"orbit", false},
    {"pub_ssn", false},
    {"e_stn", false},
    {"non_geo", false},
    {"geo", false},
    {"freq", false},
    {"overlap", true},
    {"vrs_ntwk", true},
    {"tr_provn", true},
    {"tr_aff_ntw", true},
    {"adm_assoc", true},
    {"ntc_lnk", true},
    {"c_pfd", false},
    {"sat_oper", false},
    {"ostrel_results", true},
    {"ostrel_a30b_results", true},
    {"ap30b_tr_res", true},
    {"orbit_lnk", false},
};

constexpr TableStep kNoticeRowTables[] = {
    {"notice", false}, {"vr_rep_com", true}, {"vr_rep_det", true}, {"cmr_syst", false}};

Connection& Cn() { return SharedConnection("cNOTICEset"); }

// Whether the database lacks the table, or the column of it a statement
// names: asked of the catalog first, as inside a caller's transaction a
// failed statement would spoil the rest of it on a server.
bool Lacks(Connection& cn, std::string_view table, std::string_view column) {
  if (!cn.TableExists(table)) return true;
  const std::vector<std::string> columns = cn.TableColumns(table);
  return std::none_of(columns.begin(), columns.end(),
                      [&](const std::string& c) { return basic::LCase(c) == column; });
}

// Only a table or column the database lacks, of those older databases may
// lack, is passed over (it holds no row to delete): a failed delete of rows
// that exist would leave them naming a notice or group that is gone.
void Run(const TableStep& step, std::string_view column, const std::string& sql, int32_t id, const char* source) {
  try {
    Connection& cn = Cn();
    if (step.may_lack && Lacks(cn, step.table, column)) return;
    cn.Execute(sql, {Value(id)});
  } catch (const Error&) {
    RaiseAs(source);
  }
}

void RemoveGroupKid(const TableStep& step, int32_t ntc_id) {
  Run(step, "grp_id", "DELETE FROM " + QuoteIdent(step.table) + " WHERE grp_id" + kGroupsOfNotice, ntc_id,
      "cNOTICEset:RemovegrpKid");
}

void RemoveNoticeKid(const TableStep& step, int32_t ntc_id) {
  Run(step, "ntc_id", "DELETE FROM " + QuoteIdent(step.table) + " WHERE ntc_id = ?", ntc_id,
      "cNOTICEset:RemoveMyKids");
}

// The rows of other notices that point at this one, by the column that
// names it; the tables older databases may lack as in the notice step.
struct ReferenceStep {
  TableStep table;
  std::string_view column;
};

constexpr ReferenceStep kReferencesToNotice[] = {
    {{"ntc_lnk", true}, "lnk_ntc_id"},     {{"grp_lnk", false}, "lnk_ntc_id"},
    {{"ap30b_tr_res", true}, "ntc_id_i"},  {{"ap30b_tr_res", true}, "ntc_id_a"},
    {{"tr_aff_ntw", true}, "aff_ntc_id"},
};

void RemoveLinksAndRefsToNotice(int32_t ntc_id) {
  Connection& cn = Cn();
  for (const ReferenceStep& step : kReferencesToNotice) {
    if (step.table.may_lack && Lacks(cn, step.table.table, step.column)) continue;
    cn.Execute("DELETE FROM " + QuoteIdent(step.table.table) + " WHERE " + QuoteIdent(step.column) + " = ?",
               {Value(ntc_id)});
  }
}

}  // namespace

void RemoveNoticeGroupKids(int32_t ntc_id, RemovedGroups groups) {
  for (const TableStep& step : kGroupKidTables) RemoveGroupKid(step, ntc_id);
  // Gone for good: every row naming one of the groups, of this notice or
  // another (the C/I and plan references, planned straps, links and up-link
  // values), or the next group given the id would inherit it. Coming back
  // under their ids: the rows of other notices that name them stay theirs.
  const GroupNamingRows naming =
      groups == RemovedGroups::kGone ? GroupNamingRows::kAll : GroupNamingRows::kOwnReferences;
  try {
    DeleteRowsNamingGroups(Cn(), naming, kGroupsOfNotice, Value(ntc_id));
  } catch (...) {
    RaiseAs("cNOTICEset:RemovegrpKid");
  }
}

void RemoveNoticeGroups(int32_t ntc_id) {
  try {
    Cn().Execute("DELETE FROM grp WHERE ntc_id = ?", {Value(ntc_id)});
  } catch (...) {
    RaiseAs("cNOTICEset:Removegrp");
  }
}

void RemoveNoticeLevelRows(int32_t ntc_id) {
  for (const TableStep& step : kNoticeKidTables) RemoveNoticeKid(step, ntc_id);
  RemoveNoticePlanNtwkPack(ntc_id);  // reads the notice row, so before it goes
  for (const TableStep& step : kNoticeRowTables) RemoveNoticeKid(step, ntc_id);
  RemoveLinksAndRefsToNotice(ntc_id);
}

void RemoveWholeNotice(int32_t ntc_id, RemovedGroups groups) {
  WholeOrNothing(Cn(), "notice_remove", [&] {
    RemoveNoticeGroupKids(ntc_id, groups);
    RemoveNoticeGroups(ntc_id);
    RemoveNoticeLevelRows(ntc_id);
  });
}

void RemoveNotice30BRefSit(int32_t ntc_id) noexcept {
  try {
    DeleteRowsNamingGroups(Cn(), GroupNamingRows::kPlanReferences, kGroupsOfNotice, Value(ntc_id),
                           NamingFailures::kClearEach);
  } catch (...) {  // a step of its own, for other programs: it never raises
  }
}

void RemoveNoticePlanNtwkPack(int32_t ntc_id) {
  Connection& cn = Cn();
  auto rs = cn.OpenRecordset("SELECT plan_id, ntwk_pack FROM notice WHERE ntc_id = ?", RecordsetType::Snapshot,
                             LockType::ReadOnly, std::vector<Value>{Value(ntc_id)});
  std::string plan_id;
  std::string ntwk_pack;
  if (!rs->Eof() && !rs->Field("plan_id").IsNull() && !rs->Field("ntwk_pack").IsNull()) {
    plan_id = basic::CStr(rs->Field("plan_id"));
    ntwk_pack = basic::CStr(rs->Field("ntwk_pack"));
  }
  rs->Close();
  if (ntwk_pack.empty()) return;
  const Value shared = cn.Scalar("SELECT COUNT(*) FROM notice WHERE plan_id = ? AND ntwk_pack = ? AND ntc_id <> ?",
                                 {Value(plan_id), Value(ntwk_pack), Value(ntc_id)});
  if (!shared.IsNull() && shared.NumberAsDouble() > 0) return;  // another notice still uses the package
  // The results tables are optional: the first one the database lacks, or
  // that lacks a column the delete names (an older layout's), ends the
  // step. A failed delete of results that exist is raised.
  if (Lacks(cn, "ostrel_results", "ntwk_pack")) return;
  cn.Execute("DELETE FROM ostrel_results WHERE ntwk_pack = ?", {Value(ntwk_pack)});
  if (Lacks(cn, "sat_sys_provn", "ntwk_pack") || Lacks(cn, "sat_sys_provn", "plan_id")) return;
  cn.Execute("DELETE FROM sat_sys_provn WHERE ntwk_pack = ? AND plan_id = ?", {Value(ntwk_pack), Value(plan_id)});
  if (Lacks(cn, "ostrel_a30b_results", "ntwk_pack")) return;
  cn.Execute("DELETE FROM ostrel_a30b_results WHERE ntwk_pack = ?", {Value(ntwk_pack)});
}

void RemoveNoticeRS49IDates(int32_t ntc_id) {
  try {
    Connection& cn = Cn();
    auto rs = cn.OpenRecordset("SELECT lnk_grp_id FROM grp_lnk WHERE ntc_id = ?", RecordsetType::Snapshot,
                               LockType::ReadOnly, std::vector<Value>{Value(ntc_id)});
    while (!rs->Eof()) {
      cn.Execute("DELETE FROM fdg_ref WHERE d_type = 'I' AND grp_id = ?", {rs->Field("lnk_grp_id")});
      rs->MoveNext();
    }
    rs->Close();
  } catch (...) {
    RaiseAs("cNOTICEset:RemovegrpKid");
  }
}

void RemoveNoticeOwnLinks(int32_t ntc_id) {
  RemoveNoticeKid({"ntc_lnk", true}, ntc_id);
  RemoveNoticeKid({"grp_lnk", false}, ntc_id);
}

}  // namespace nimbrel
