/*
 * Copies one notice, with its groups, masks and history, from a source database to a target, under
 * its own id or another. The connections must be set first; ExportNotice then runs the whole copy
 * in one transaction, notice-level tables before groups. The notice row has to be copied first,
 * since it fills plan_id_, which decides which later tables are copied at all. While the groups
 * are copied, old and new group ids are collected, and the links between groups are rewritten from
 * them once the last group is done. Savepoints inside the transaction let tolerated steps fail
 * without losing the rest.
 */
#include "cExport.h"

#include <algorithm>
#include <array>
#include <span>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "EngineFailure.h"
#include "Error.h"
#include "IdAllocation.h"
#include "IdsAndText.h"
#include "NoticeRemoval.h"
#include "NoticeTables.h"
#include "TableRows.h"
#include "TamblinState.h"
#include "Transaction.h"
#include "cGRPset.h"
#include "cHISTORYset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

const ClassRegistration kClass{"FC661427-D82E-479B-8746-122E969B9CE7", "cExport", &CreateObject<cExport>};

// Raised when the source has no notice row for the requested id; other notice-level tables may be
// empty without an error.
constexpr int32_t kExportRefusal = err::kObjectErrorBase + 513;
constexpr char kExporting[] = "cExport:Exporting";
// The trailing space belongs to the error source text, here and in the next constant.
constexpr char kUpdateGrp[] = "cExport:Update_grp ";
constexpr char kExportPlStrap[] = "cExport:Exportpl_strap ";

// Notice-level tables an older target may lack: a failure there skips the
// failing row and the copy goes on.
constexpr std::string_view kToleratedNoticeTables[] = {"tr_aff_ntw", "cmr_syst", "ap30b_tr_res",
                                                       "ntc_lnk",    "c_pfd",    "adm_assoc",
                                                       "e_ant_elev", "sat_oper", "ostrel_results"};
// These columns may be missing from the target in any notice-level table: the value is dropped and
// the rest of the row is still written.
constexpr std::string_view kToleratedNoticeColumns[] = {"gain_co", "prot_ratio", "f_alpha", "f_x_zone"};
// For these tables, absence on either side ends the copy quietly, and a row that fails to insert
// is passed over.
constexpr std::string_view kToleratedGroupTables[] = {"ex_op_grp", "link_epm",      "ovrl_epm",
                                                      "diag_grp",  "diag_mod_char", "diag_e_as_stn"};
// Columns that Update_grp may drop when the target table lacks them; another missing column raises
// unless the table itself is tolerated.
constexpr std::string_view kToleratedGroupColumns[] = {"vrs_no", "gen_no", "coord_st"};
constexpr std::string_view kPlStrapColumns[] = {"pbeam_name", "multibeam_set", "exop_set"};
constexpr std::string_view kBeamTrColumns[] = {"vrs_no", "gen_no"};

// The notice-level tables every export copies, in order.
constexpr std::string_view kNoticeTables[] = {"e_stn",   "geo",      "hor_elev",  "e_ant_elev", "ngma",
                                              "non_geo", "ntc_memo", "ntc_lnk",   "adm_assoc",  "e_ant",
                                              "s_beam",  "strap",    "pub_ssn",   "c_pfd",      "sat_oper",
                                              "cmr_syst", "orbit",   "phase",     "orbit_lnk"};

// Group-level tables copied by Update_grp after the assignments, in order.
constexpr std::string_view kGroupTables[] = {"e_as_stn", "e_srvcls", "emiss",      "gpub",     "provn",
                                             "s_as_stn", "srv_area", "srv_cls",    "cost_recov", "diag_grp",
                                             "diag_mod_char", "diag_e_as_stn"};
// Kept apart from kGroupTables because the conditional copy of fdg_ref comes between the two lists
// in ExportGroup.
constexpr std::string_view kGroupTablesAfterFindings[] = {"ex_op_grp", "freq", "grp_lnk", "cmr_grp_lnk"};

// Only the name is lowered, so the list entries themselves must be written in lower case or they
// would not match.
template <size_t N>
bool Listed(const std::string_view (&list)[N], std::string_view name) {
  const std::string lower = LowerAscii(name);
  return std::find(std::begin(list), std::end(list), lower) != std::end(list);
}

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the suffix.
bool EndsWith(const std::string& text, std::string_view what) {
  return text.size() >= what.size() && text.compare(text.size() - what.size(), what.size(), what) == 0;
}

// The connection's name alone decides, and case counts: a name ending in "ING" is a server, one
// ending in "ing" is not.
bool IsServer(const Connection& cn) { return EndsWith(cn.Name(), "ING"); }

// Null and empty both become "", so comparisons such as == "E" simply fail for them and CStr is
// not called.
std::string Text(const Value& v) { return v.IsNullOrEmpty() ? std::string() : basic::CStr(v); }

// A target row under construction: column names and values, in order.
struct TargetRow {
  // Parallel to values: columns[i] names values[i]. Set keeps each column name single, so an
  // insert does not list a column twice.
  std::vector<std::string> columns;
  std::vector<Value> values;

  // Replaces the value when the column is already there and appends it otherwise. The copy loops
  // rely on this: they set the source values first and the new keys after, so ntc_id 3 from the
  // source followed by Set("ntc_id", 5) leaves one ntc_id column holding 5.
  void Set(const std::string& column, Value v) {
    for (size_t i = 0; i < columns.size(); ++i) {
      if (columns[i] == column) {
        values[i] = std::move(v);
        return;
      }
    }
    columns.push_back(column);
    values.push_back(std::move(v));
  }
  // The pointer refers into values and can dangle once a later Set appends a column; null means
  // the row has no such column.
  const Value* Find(std::string_view column) const {
    for (size_t i = 0; i < columns.size(); ++i) {
      if (columns[i] == column) return &values[i];
    }
    return nullptr;
  }
};

// Serves the notice, history, group and mask copies alike, so the error is raised under the same
// source whichever of them met the gap.
[[noreturn]] void RaiseMissingColumn(const std::string& table, const std::string& column) {
  throw Error(err::kItemNotFound, "cExport:Exporting",
              "Column '" + column + "' of table '" + table + "' is not in the target.");
}

// An engine failure with the engine's first error under `source` and the
// copy's own description; other errors unchanged.
[[noreturn]] void RaiseCopyFailure(const Error& e, const std::string& source, const std::string& what) {
  // An engine failure that carries no error list is passed on as it is too, since there would be
  // no first error to report.
  if (!IsOdbcFailure(e) || e.EngineErrors().empty()) throw e;
  const EngineError& first = e.EngineErrors().front();
  // An engine error that has no number of its own is raised as kOdbcCallFailed rather than as 0.
  const int32_t number = first.number != 0 ? first.number : err::kOdbcCallFailed;
  throw Error(number, source, what + " " + first.description, e.EngineErrors());
}

// Adds one row; where the table is tolerated, a failed row is undone alone
// and passed over.
void InsertRow(Connection& target, TableRowWriter& writer, const TargetRow& row, bool tolerated) {
  if (!tolerated) {
    writer.Insert(row.columns, row.values);
    return;
  }
  // Nested in the caller's savepoint for the table, so undoing this row leaves the rows inserted
  // before it in place.
  SavepointGuard one_row(target, "export_row");
  try {
    writer.Insert(row.columns, row.values);
  } catch (const Error&) {
    return;  // the guard undoes the row
  }
  // Reached only after a successful insert; without the release the guard would undo the good row
  // as well.
  one_row.Release();
}

}  // namespace

// One group-level copy: which source rows, which key gets the new group id,
// what is passed over, and how a failure is reported.
struct cExport::GroupCopy {
  std::string_view table{};
  std::string_view select_column{};  // the source rows: select_column = source group
  // Appended to the SQL as it stands, so it must begin with a space and AND, and it cannot hold a
  // parameter: only the source group is bound.
  std::string_view extra_condition{};
  std::string_view key_column{};     // set to the new group id
  // When true, an ntc_id column found in the source rows gets the target notice's id; the column
  // is not added to rows that lack it.
  bool sets_ntc_id = true;
  // Not owned: points at one of the constant column lists above and is valid for skip_count
  // entries.
  const std::string_view* skip_columns = nullptr;
  size_t skip_count = 0;
  std::string_view error_source{};
};

void cExport::ntc_id(const Value& v) { ntc_id_ = basic::CLng(v); }
void cExport::ntwk_id(const Value& v) { ntwk_id_ = basic::CLng(v); }
void cExport::new_ntc_id(const Value& v) { new_ntc_id_ = basic::CLng(v); }

// Raises a named object-not-set error when no connection has been set, so the copy methods can use
// the reference without testing it.
Connection& cExport::Source() const {
  if (!source_cn_) Raise(err::kObjectNotSet, "cExport:SourceCN");
  return *source_cn_;
}

Connection& cExport::Target() const {
  if (!target_cn_) Raise(err::kObjectNotSet, "cExport:TargetCN");
  return *target_cn_;
}

// Exact, case-sensitive match. plan_id_ is empty for a notice without a plan and until the notice
// row has been read, and then every list used here gives false.
bool cExport::PlanIs(std::initializer_list<std::string_view> plans) const {
  return std::find(plans.begin(), plans.end(), plan_id_) != plans.end();
}

// Opens the source only when no source connection is set, so one supplied earlier is kept; the
// target is opened anew on each call. source_db_ and target_db_ hold the cDb objects that the
// connections were taken from.
void cExport::InitExportODBC() {
  // The shared account is the last resort, taken only when neither an export user nor gUserId is
  // present.
  if (export_userid_.empty() && Tamblin().gUserId.empty()) export_userid_ = SharedServerAccount();
  // With a data source name the connection uses it together with the export user; without one, a
  // temporary DSN is added under the given name. Both settings have to be in place before
  // InitConnectionforNTuser.
  auto open = [this](const std::string& db_name, const std::string& ds_name, const char* temp_dsn) {
    auto db = std::make_unique<cDb>();
    db->DBName(db_name);
    if (!ds_name.empty()) {
      db->DsName(ds_name);
      db->NTUserid(Value(export_userid_));
    } else {
      db->DsName(temp_dsn);
      db->AddTempODBCDsn();
    }
    db->InitConnectionforNTuser();
    return db;
  };
  if (!source_cn_) {
    source_db_ = open(source_db_name_, source_ds_name_, "TEMPFROM");
    source_cn_ = source_db_->Cn();
  }
  target_db_ = open(target_db_name_, target_ds_name_, "TEMPTO");
  target_cn_ = target_db_->aWorkspace();
}

int32_t cExport::GetNewgrpId(Connection& thecn, int32_t thentc_id) {
  try {
    cGRPset groups;
    int32_t id = groups.GetNewgrpId(thecn, GetYearFromId(thentc_id));
    // On a server, groups of a notice above 200000000 are moved into the same high range: a group
    // id of 105000123 becomes 305000123. A notice id of exactly 200000000 gets no offset.
    if (IsServer(thecn) && thentc_id > 200000000) id += 200000000;
    return id;
  } catch (const Error& e) {
    RaiseWithEngineError(e, "cExport:GetNewgrpid");
  }
}

// newntc_id works both ways: zero or less asks for an id to be chosen, a positive value is used as
// given, and the caller reads back the id used. A rollback restores the target's rows but not this
// argument, which may already have changed when an error leaves.
void cExport::ExportNotice(int32_t& newntc_id) {
  Connection& target = Target();
  // Called only for its check: a missing source connection raises here, before the transaction
  // begins.
  Source();
  Transaction whole(target);
  try {
    ExportNoticeStuff(newntc_id);
    whole.Commit();
  } catch (const Error& e) {
    // `whole` has not been committed: leaving this block rolls it back.
    if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cExport:ExportNoticeStuff");
    throw;
  }
}

void cExport::ExportNoticeStuff(int32_t& newntc_id) {
  Connection& target = Target();
  // The notice keeps its own id while that is free in the target. With newntc_id 0 and notice 5,
  // the result is 5 if the target has no notice 5, and otherwise a fresh id from GetNewNtcId. A
  // positive newntc_id is not tested against the target here.
  if (newntc_id <= 0) {
    const bool taken = !target.Scalar("SELECT ntc_id FROM notice WHERE ntc_id = ?", {Value(ntc_id_)}).IsNull();
    newntc_id = taken ? GetNewNtcId(target_cn_) : ntc_id_;
  }
  new_ntc_id_ = newntc_id;
  // Both fields are cleared because an earlier export on the same object may have left its plan
  // and status there, and the plan would steer the choice of tables.
  plan_id_.clear();
  recorded_status_.clear();
  ExportNoticeLevel(ntc_id_, newntc_id);
  ExportGroups(ntc_id_, newntc_id);
}

void cExport::ExportNoticeLevel(int32_t src_id, int32_t tgt_id) {
  // Has to stay first: it sets plan_id_ for every test below, and it stops the export when the
  // source has no such notice.
  ExportNoticeTables("notice", src_id, tgt_id);
  // Unless keep_history_ equals True, only the history rows that ExportFilteredHistory recognises
  // by their text are copied.
  if (basic::Equal(keep_history_, Value(true))) {
    ExportNoticeTables("history", src_id, tgt_id);
  } else {
    ExportFilteredHistory(src_id, tgt_id);
  }
  ExportNoticeTables("attch", src_id, tgt_id);
  ExportNoticeTables("com_el", src_id, tgt_id);
  // Three cases: a notice without a plan gets two tables, a plan notice with keep_fdg_ gets these
  // and two result tables, and a plan notice without keep_fdg_ gets none of the four.
  if (plan_id_.empty()) {
    ExportNoticeTables("tr_provn", src_id, tgt_id);
    ExportNoticeTables("tr_aff_ntw", src_id, tgt_id);
  } else if (keep_fdg_) {
    for (std::string_view table : {"tr_provn", "tr_aff_ntw", "ostrel_results", "ap30b_tr_res"}) {
      ExportNoticeTables(table, src_id, tgt_id);
    }
  }
  for (std::string_view table : kNoticeTables) ExportNoticeTables(table, src_id, tgt_id);
  if (!plan_id_.empty() && keep_fdg_) ExportNetworkPackage(src_id);
}

void cExport::ExportGroups(int32_t src_id, int32_t tgt_id) {
  // The lists belong to one export; pairs left from an earlier notice would send links and masks
  // to the wrong ids.
  up_pairs_.clear();
  copied_groups_.clear();
  mask_map_.clear();
  const SourceRows groups =
      ReadRows(Source(), "SELECT grp_id, emi_rcp, beam_name FROM grp WHERE ntc_id = ? ORDER BY grp_id",
               {Value(src_id)});
  for (size_t i = 0; i < groups.rows.size(); ++i) {
    const int32_t src_grp = basic::CLng(groups.Get(i, "grp_id"));
    // With keep_grp_ids_ the old and new ids are equal, and the later remapping steps still run on
    // such pairs.
    const int32_t new_grp = keep_grp_ids_ ? src_grp : GetNewgrpId(Target(), tgt_id);
    ExportGroup(tgt_id, new_grp, src_grp, Text(groups.Get(i, "emi_rcp")) == "E");
  }
  // These steps wait for the loop to end because a group can refer to an up-link group with a
  // higher id, which has no new id until its own turn comes.
  CopyAggregateReferences();
  RemapUpLinks(tgt_id);
  // Comes last and uses the status that ExportedStatus recorded while the notice-level tables were
  // copied.
  if (IsServer(Target())) WriteServerHistory(tgt_id);
}

void cExport::ExportGroup(int32_t tgt_id, int32_t new_grp, int32_t src_grp, bool emission) {
  // The grp row goes first; for plans 30_2 and A30B this call also records a receiving group in
  // up_pairs_.
  Update_grp("grp", tgt_id, new_grp, src_grp);
  ExportBeamTransitions(tgt_id, new_grp, src_grp);
  for (std::string_view table : {"assgn", "pwr_ctrl", "mod_char"}) Update_grp(table, tgt_id, new_grp, src_grp);
  if (!plan_id_.empty() && keep_fdg_) Update_grp("link_epm", tgt_id, new_grp, src_grp);
  if (PlanIs({"30_2"}) && keep_fdg_ && emission) Update_grp("ovrl_epm", tgt_id, new_grp, src_grp);
  // Emission groups bring their pl_strap rows by grp_id_dn. Only that key is rewritten here;
  // grp_id_up still holds the source id until RemapUpLinks runs.
  if (PlanIs({"30_2", "A30B"}) && emission) {
    const GroupCopy down{.table = "pl_strap", .select_column = "grp_id_dn", .key_column = "grp_id_dn",
                         .skip_columns = kPlStrapColumns, .skip_count = std::size(kPlStrapColumns),
                         .error_source = kExportPlStrap};
    CopyGroupRows(down, tgt_id, new_grp, src_grp);
  }
  // Rows with grp_id_dn 0 belong to no down-link group, so the copy above cannot reach them. The
  // extra condition keeps out rows that do name one, which would otherwise be copied a second
  // time.
  if (PlanIs({"A30B"}) && !emission) {
    const GroupCopy up_only{.table = "pl_strap", .select_column = "grp_id_up",
                            .extra_condition = " AND grp_id_dn = 0", .key_column = "grp_id_up",
                            .skip_columns = kPlStrapColumns, .skip_count = std::size(kPlStrapColumns),
                            .error_source = kExportPlStrap};
    CopyGroupRows(up_only, tgt_id, new_grp, src_grp);
  }
  for (std::string_view table : kGroupTables) Update_grp(table, tgt_id, new_grp, src_grp);
  // A plan notice exported without keep_fdg_ leaves these references out, just as CopyGroupRows
  // blanks the matching columns of grp and freq.
  if (plan_id_.empty() || keep_fdg_) Update_grp("fdg_ref", tgt_id, new_grp, src_grp);
  for (std::string_view table : kGroupTablesAfterFindings) Update_grp(table, tgt_id, new_grp, src_grp);
  Exportmasks("mask_lnk1", tgt_id, new_grp, src_grp);
  Exportmasks("mask_lnk2", tgt_id, new_grp, src_grp);
  // For other plans, or without keep_fdg_, copied_groups_ stays empty, and that is how
  // CopyAggregateReferences knows to do nothing.
  if (PlanIs({"30B1", "30B2", "A30B"}) && keep_fdg_) {
    // The aggregate references name an up-link group too: they are copied
    // once every group has its new id (CopyAggregateReferences).
    copied_groups_.push_back(GrpIdPair{.old_id = src_grp, .new_id = new_grp});
    CopyReferences("ap30b_ref_se", "grp_id_a = ?", "grp_id_a", new_grp, src_grp);
  }
}

// The appendix 30B aggregate references of the copied groups, each written
// with the new id of its up-link group where the export copied that group:
// the rows the target held before are never touched.
void cExport::CopyAggregateReferences() {
  // up_pairs_ may hold entries even now, for example under plan 30_2, so this return has to stop
  // the second loop as well as the first.
  if (copied_groups_.empty()) return;  // the export leaves the references out
  for (const GrpIdPair& pair : copied_groups_) {
    CopyReferences("ap30b_ref_agg", "grp_id_dn = ?", "grp_id_dn", pair.new_id, pair.old_id, up_pairs_);
  }
  // Picks up the references without a down-link group. The condition on grp_id_dn leaves out the
  // rows that name one, which the first loop handles.
  for (const GrpIdPair& pair : up_pairs_) {
    CopyReferences("ap30b_ref_agg", "grp_id_up = ? AND (grp_id_dn = 0 OR grp_id_dn IS NULL)", "grp_id_up",
                   pair.new_id, pair.old_id);
  }
}

void cExport::RemapUpLinks(int32_t tgt_id) {
  // The plan tests below mirror ExportGroup: ovrl_epm is copied for 30_2 only, pl_strap for 30_2
  // and A30B, so nothing is remapped that was not copied.
  if (up_pairs_.empty()) return;
  if (PlanIs({"30_2"})) RemapOvrlEpmGrpIdUp(target_cn_, up_pairs_, tgt_id);
  if (PlanIs({"30_2", "A30B"})) RemapPlStrapGrpIdUp(target_cn_, up_pairs_, tgt_id);
}

void cExport::WriteServerHistory(int32_t tgt_id) {
  cTamblinParam context;
  // The history object is handed no connection of its own, so the target is set on cTamblinParam
  // before it is used.
  context.Cn(target_cn_);
  const double now = basic::Now();
  const std::string time = std::to_string(basic::Hour(now)) + ":" + std::to_string(basic::Minute(now));
  cHISTORYset history;
  history.AddNew(tgt_id);
  auto row = history.CurrentObject();
  row->st_cur(Value(recorded_status_));
  // The default text starts with "Export to Morvik", a prefix that ExportFilteredHistory keeps, so
  // this record survives a later filtered export. A text from hist_text_ survives only if it
  // matches one of those patterns itself.
  row->hist_text(Value(hist_text_.empty() ? "Export to Morvik Master on Ingres " + time : hist_text_ + " " + time));
  row.reset();
  history.Save();
}

// ---- notice-level copies -------------------------------------------------

Value cExport::ExportedStatus(const Value& source_st) {
  // A source without a status counts as "01". When no rule below applies, this value is written,
  // so a Null status normally reaches the target as "01".
  const std::string s1 = source_st.IsNullOrEmpty() ? std::string("01") : Text(source_st);
  const bool listed = ntc_template_ == "ADVP" || ntc_template_ == "RS49" || ntc_template_ == "APS4";
  const bool server = IsServer(Target());
  // A name with this ending also ends in "ING", so the master is always a server too.
  const bool master = EndsWith(Target().Name(), "MorvikP-ING");
  // A text comparison: "06" is above "01", while "01" itself and an empty action are not.
  const bool above_01 = exportaction_ > std::string("01");
  std::string written = s1;
  // For these templates an action above "01" wins on any server: action "06" writes "06" whatever
  // the source held. With a lower action the master gets "01" and other targets keep the source
  // status.
  if (listed) {
    if (server && above_01) {
      written = exportaction_;
    } else if (master) {
      written = "01";
    }
  } else if (master) {
    // For other templates the master gets "01", except under action "34": then the row keeps the
    // source status while the history record written at the end shows "34".
    if (exportaction_ != "34") {
      written = "01";
    } else {
      recorded_status_ = "34";
      return source_st;  // the copied value, Null included
    }
  }
  // Each st_cur copied outside the history table passes through here, so the last such call
  // decides what WriteServerHistory records.
  recorded_status_ = written;
  return Value(written);
}

void cExport::ExportNoticeTables(std::string_view table, int32_t src_id, int32_t tgt_id) {
  const std::string name = LowerAscii(table);
  const bool tolerated = Listed(kToleratedNoticeTables, name);
  Connection& target = Target();
  try {
    const std::string ident = NoticeTableIdent(name, "cExport:ExportNoticeTables");
    // Covers this one table. Each ordinary way out must call Release first, or the guard would
    // undo the step; an error leaves without it, so the table's rows are undone.
    SavepointGuard step(target, "export_step");
    const SourceRows rows = ReadRows(Source(), "SELECT * FROM " + ident + " WHERE ntc_id = ?", {Value(src_id)});
    if (rows.empty()) {
      if (name == "notice") throw Error(kExportRefusal, "cExport:ExportNoticeTables", "Notice not in Source");
      step.Release();
      return;
    }
    // Stored before anything is written, because the rows of this same table already depend on the
    // plan, as with ntf_occurs below.
    if (name == "notice") plan_id_ = Text(rows.Get(0, "plan_id"));
    // Asked only after source rows were found, so a table missing from the target costs nothing
    // when there is nothing to copy.
    if (tolerated && !target.TableExists(name)) {
      step.Release();
      return;
    }
    TableRowWriter writer(target, name, "cExport:ExportNoticeTables");
    const bool stamp_d_rcv = d_rcv_.IsDate();
    for (const std::vector<Value>& source_row : rows.rows) {
      TargetRow row;
      for (size_t c = 0; c < rows.columns.size(); ++c) {
        std::string column = rows.columns[c];
        Value value = source_row[c];
        if (writer.Exists() && !writer.HasColumn(column)) {
          // A target that has text_info in place of text receives the value under that name. This
          // test comes before the tolerance test, which would otherwise drop the value for
          // tolerated tables.
          if (column == "text" && writer.HasColumn("text_info")) {
            column = "text_info";
          } else if (tolerated || Listed(kToleratedNoticeColumns, column)) {
            continue;
          } else {
            RaiseMissingColumn(name, column);
          }
        }
        if (column == "ntf_occurs" && !plan_id_.empty() && !keep_fdg_) value = Value("A");
        // History rows keep the status they were recorded with; st_cur in other tables is decided
        // by ExportedStatus.
        if (column == "st_cur" && name != "history") value = ExportedStatus(value);
        if (column == "d_rcv" && stamp_d_rcv) value = d_rcv_;
        if (column == "d_upd") value = Value::Date(basic::Today());
        row.Set(column, std::move(value));
      }
      if (name == "notice") {
        // Replaces today's date, set in the loop, with the date and time, and adds d_upd when the
        // source row had no such column.
        if (writer.HasColumn("d_upd")) row.Set("d_upd", Value::Date(basic::Now()));
        const Value* reason = row.Find("ntf_rsn");
        // Needs all three: the flag, a reason of "N" in the row, and a target that has the column.
        // Otherwise the copied f_mod_type stands.
        if (flag_coordwiz_ && reason != nullptr && Text(*reason) == "N" && writer.HasColumn("f_mod_type")) {
          row.Set("f_mod_type", Value("C"));
        }
      }
      // Set after the source columns so that the target id replaces the source id.
      row.Set("ntc_id", Value(tgt_id));
      InsertRow(target, writer, row, tolerated);
    }
    step.Release();
  } catch (const Error& e) {
    RaiseCopyFailure(e, kExporting, "cExport:ExportNoticetables for " + name);
  }
}

void cExport::ExportFilteredHistory(int32_t src_id, int32_t tgt_id) {
  Connection& target = Target();
  try {
    // Read before the savepoint is opened, so the early return for an empty history has nothing to
    // release.
    const SourceRows rows = ReadRows(Source(), "SELECT * FROM history WHERE ntc_id = ?", {Value(src_id)});
    if (rows.empty()) return;
    SavepointGuard step(target, "export_step");
    TableRowWriter writer(target, "history", "cExport:ExportNoticeTables");
    for (const std::vector<Value>& source_row : rows.rows) {
      const int text_at = rows.Index("hist_text");
      if (text_at < 0 || source_row[static_cast<size_t>(text_at)].IsNull()) continue;
      const std::string text = Text(source_row[static_cast<size_t>(text_at)]);
      // rfind with position 0 matches only at the start, while find matches anywhere: "Cloned from
      // 5" is kept, "Was Cloned" is not, and "by PALKO" is kept.
      const bool kept = text.rfind("Export to Morvik", 0) == 0 || text.rfind("Cloned", 0) == 0 ||
                        text.find("PALKO") != std::string::npos || text.find("Linvar Wizard") != std::string::npos;
      if (!kept) continue;
      TargetRow row;
      for (size_t c = 0; c < rows.columns.size(); ++c) {
        if (writer.Exists() && !writer.HasColumn(rows.columns[c])) {
          if (rows.columns[c] == "gain_co") continue;
          RaiseMissingColumn("history", rows.columns[c]);
        }
        // Apart from d_rcv and ntc_id, kept rows are copied as they stand; d_upd is not renewed
        // here as it is when the full history is copied.
        row.Set(rows.columns[c], source_row[c]);
      }
      if (d_rcv_.IsDate() && writer.HasColumn("d_rcv")) row.Set("d_rcv", d_rcv_);
      row.Set("ntc_id", Value(tgt_id));
      writer.Insert(row.columns, row.values);
    }
    step.Release();
  } catch (const Error& e) {
    if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cExport:ExportNoticeTables");
    throw;
  }
}

// The condition must hold exactly one parameter, the package, and is used for both the read and
// the delete. The source is read before the target's rows go; if it has none, the target is left
// without rows for the package. The delete has no savepoint here, so the caller must hold one.
void cExport::ReplacePackageRows(std::string_view table, std::string_view condition, const std::string& package) {
  Connection& target = Target();
  const std::string ident = NoticeTableIdent(table, "cExport:ExportNetworkPackage");
  const std::string where = " WHERE " + std::string(condition);
  const SourceRows rows = ReadRows(Source(), "SELECT * FROM " + ident + where, {Value(package)});
  target.Execute("DELETE FROM " + ident + where, {Value(package)});
  TableRowWriter writer(target, table, "cExport:ExportNetworkPackage");
  for (const std::vector<Value>& source_row : rows.rows) {
    TargetRow row;
    for (size_t c = 0; c < rows.columns.size(); ++c) row.Set(rows.columns[c], source_row[c]);
    writer.Insert(row.columns, row.values);
  }
}

// The results of a plan notice's network package replace the target's. The
// copy never fails the export: a failure undoes what the copy (or, for the
// provision rows, that step alone) had written, and the export goes on.
void cExport::ExportNetworkPackage(int32_t src_id) {
  Connection& target = Target();
  // Declared outside the try block, so after a swallowed error the undo happens when the method
  // returns.
  SavepointGuard package_step(target, "export_package");
  try {
    const Value pack = Source().Scalar("SELECT ntwk_pack FROM notice WHERE ntc_id = ?", {Value(src_id)});
    if (pack.IsNullOrEmpty()) {
      package_step.Release();
      return;
    }
    const std::string package = basic::Trim(Text(pack));
    // The ntc_id IS NULL part protects the ostrel_results rows that ExportNoticeTables has just
    // written, since those carry the target notice's id.
    ReplacePackageRows("ostrel_results", "ntc_id IS NULL AND ntwk_pack = ?", package);
    {
      // A savepoint of its own, so a failure here keeps the ostrel_results rows already replaced.
      SavepointGuard provisions(target, "export_package_provn");
      try {
        ReplacePackageRows("sat_sys_provn", "trim(ntwk_pack) = ?", package);
        provisions.Release();
      } catch (const Error&) {  // the guard undoes the provision rows only
      }
    }
    package_step.Release();
  } catch (const Error&) {  // the guard undoes the package copy
  }
}

// ---- group-level copies --------------------------------------------------

void cExport::Update_grp(std::string_view tablename, int32_t The_ntc_id, int32_t The_grp_id, int32_t Source_Id) {
  // GroupCopy holds only views, so this string has to live until CopyGroupRows returns.
  const std::string name = LowerAscii(tablename);
  const GroupCopy copy{.table = name, .select_column = "grp_id", .key_column = "grp_id",
                       .skip_columns = kToleratedGroupColumns, .skip_count = std::size(kToleratedGroupColumns),
                       .error_source = kUpdateGrp};
  CopyGroupRows(copy, The_ntc_id, The_grp_id, Source_Id);
}

// Differs from Update_grp in its skip list: a target without vrs_no or gen_no is accepted, but a
// missing coord_st raises.
void cExport::ExportBeamTransitions(int32_t tgt_id, int32_t new_grp, int32_t src_grp) {
  const GroupCopy copy{.table = "beam_tr", .select_column = "grp_id", .key_column = "grp_id",
                       .skip_columns = kBeamTrColumns, .skip_count = std::size(kBeamTrColumns),
                       .error_source = kUpdateGrp};
  CopyGroupRows(copy, tgt_id, new_grp, src_grp);
}

// Reads the source group's rows, drops the columns the target may lack, sets the new notice and
// group ids and inserts the rows under one savepoint. Except in tolerated tables, a failed row
// undoes the whole step and ends the export.
void cExport::CopyGroupRows(const GroupCopy& copy, int32_t tgt_id, int32_t new_grp, int32_t src_grp) {
  const std::string name = LowerAscii(copy.table);
  const bool tolerated = Listed(kToleratedGroupTables, name);
  const std::span<const std::string_view> skipped(copy.skip_columns, copy.skip_count);
  Connection& target = Target();
  try {
    const std::string ident = NoticeTableIdent(name, std::string(copy.error_source));
    SavepointGuard step(target, "export_step");
    const std::string sql = "SELECT * FROM " + ident + " WHERE " + std::string(copy.select_column) + " = ?" +
                            std::string(copy.extra_condition);
    // Tested before the read, which needs the table to exist; a source without a tolerated table
    // simply has nothing to copy.
    if (tolerated && !Source().TableExists(name)) {
      step.Release();
      return;
    }
    const SourceRows rows = ReadRows(Source(), sql, {Value(src_grp)});
    if (rows.empty()) {
      step.Release();
      return;
    }
    // A beam whose first transition names a planned beam by number is not copied.
    if (name == "beam_tr") {
      // The first row decides for the whole group: a pbeam_name of "12" drops all its transitions,
      // while "AB1" or Null lets them all through.
      const Value first = rows.Get(0, "pbeam_name");
      if (!first.IsNull() && basic::IsNumeric(first)) {
        step.Release();
        return;
      }
    }
    if (tolerated && !target.TableExists(name)) {
      step.Release();
      return;
    }
    TableRowWriter writer(target, name, std::string(copy.error_source));
    // Only receiving groups of these two plans are recorded, because other groups find them by
    // their old id in grp_id_up.
    if (name == "grp" && PlanIs({"30_2", "A30B"}) && Text(rows.Get(0, "emi_rcp")) == "R") {
      up_pairs_.push_back(GrpIdPair{.old_id = src_grp, .new_id = new_grp});
    }
    for (const std::vector<Value>& source_row : rows.rows) {
      TargetRow row;
      for (size_t c = 0; c < rows.columns.size(); ++c) {
        const std::string& column = rows.columns[c];
        if (writer.Exists() && !writer.HasColumn(column)) {
          if (tolerated || std::find(skipped.begin(), skipped.end(), column) != skipped.end()) continue;
          RaiseMissingColumn(name, column);
        }
        Value value = source_row[c];
        if (column == "ntc_id" && copy.sets_ntc_id) value = Value(tgt_id);
        // Without keep_fdg_ these columns are written as Null rather than left out, so the target
        // row shows no finding from the source.
        if (!keep_fdg_ && ((name == "grp" && (column == "fdg_reg" || column == "fdg_plan" || column == "fdg_tex" ||
                                             column == "fdg_observ")) ||
                           (name == "freq" && column == "fdg_reg"))) {
          value = Value::Null();
        }
        row.Set(column, std::move(value));
      }
      // Set after the source columns so that it replaces the source group's id; for pl_strap this
      // is one end of the link only.
      row.Set(std::string(copy.key_column), Value(new_grp));
      InsertRow(target, writer, row, tolerated);
    }
    step.Release();
  } catch (const Error& e) {
    RaiseCopyFailure(e, std::string(copy.error_source),
                     "cExport:Update_grp for " + name + " from grp " + std::to_string(src_grp) + " to grp " +
                         std::to_string(new_grp));
  }
}

// The appendix 30B references of a group, the rows of `table` (a fixed
// name) that `condition` selects for the source group: an engine failure
// ends the copy quietly and undoes what it had written. A grp_id_up that
// up_links maps (its first pair for an old id) is written as its new id.
void cExport::CopyReferences(const std::string& table, std::string_view condition, std::string_view key,
                             int32_t new_grp, int32_t src_grp, std::span<const GrpIdPair> up_links) {
  Connection& target = Target();
  // Outlives the try block: when an engine failure is swallowed below, the partial copy is undone
  // as the method returns and the export goes on.
  SavepointGuard step(target, "export_refs");
  try {
    const SourceRows rows =
        ReadRows(Source(), "SELECT * FROM " + table + " WHERE " + std::string(condition), {Value(src_grp)});
    if (!rows.empty()) {
      TableRowWriter writer(target, table, "cExport:ExportReferences");
      for (const std::vector<Value>& source_row : rows.rows) {
        TargetRow row;
        for (size_t c = 0; c < rows.columns.size(); ++c) {
          Value value = source_row[c];
          if (rows.columns[c] == "grp_id_up" && !value.IsNullOrEmpty()) {
            const int32_t up = basic::CLng(value);
            // With up_links holding 12 to 40, a grp_id_up of 12 is written as 40, while 15, which
            // has no pair, stays 15.
            const auto pair =
                std::find_if(up_links.begin(), up_links.end(), [&](const GrpIdPair& p) { return p.old_id == up; });
            if (pair != up_links.end()) value = Value(pair->new_id);
          }
          row.Set(rows.columns[c], std::move(value));
        }
        // Comes after the mapping, so when the key is grp_id_up itself, this value is the one
        // written.
        row.Set(std::string(key), Value(new_grp));
        writer.Insert(row.columns, row.values);
      }
    }
    step.Release();
  } catch (const Error& e) {
    if (!IsOdbcFailure(e)) throw;  // the guard has undone the rows
  }
}

// ---- masks ---------------------------------------------------------------

void cExport::Exportmasks(std::string_view table, int32_t tgt_id, int32_t new_grp, int32_t src_grp) {
  Connection& target = Target();
  const std::string name = LowerAscii(table);
  try {
    const std::string ident = NoticeTableIdent(name, "cExport:Exportmasks");
    // A side without the links or the masks (the data source's "no such
    // table or query", its error -1305) ends the link copy quietly.
    if (!Source().TableExists(name) || !target.TableExists(name) || !Source().TableExists("mask_info") ||
        !target.TableExists("mask_info")) {
      return;
    }
    SavepointGuard step(target, "export_step");
    const SourceRows rows = ReadRows(Source(), "SELECT * FROM " + ident + " WHERE grp_id = ?", {Value(src_grp)});
    if (rows.empty()) {
      step.Release();
      return;
    }
    TableRowWriter writer(target, name, "cExport:Exportmasks");
    for (size_t r = 0; r < rows.rows.size(); ++r) {
      const Value source_mask = rows.Get(r, "mask_id");
      const int32_t m = source_mask.IsNullOrEmpty() ? 0 : basic::CLng(source_mask);
      int32_t t = 0;
      // The map is shared by all groups and both link tables of one export, so a mask copied under
      // a new id is reused by later links instead of being copied again.
      for (const auto& [from, to] : mask_map_) {
        if (from == m) t = to;
      }
      // Zero stands for no id found. TargetMaskId also gives 0 when the source has no mask_info
      // row; such a link is written with mask_id 0, and the next link to that mask asks again.
      if (t == 0) {
        t = TargetMaskId(m);
        mask_map_.emplace_back(m, t);
      }
      TargetRow row;
      for (size_t c = 0; c < rows.columns.size(); ++c) {
        if (writer.Exists() && !writer.HasColumn(rows.columns[c])) RaiseMissingColumn(name, rows.columns[c]);
        row.Set(rows.columns[c], rows.rows[r][c]);
      }
      row.Set("mask_id", Value(t));
      row.Set("grp_id", Value(new_grp));
      // Added whenever the target has the column, even if the source link table does not.
      if (writer.HasColumn("ntc_id")) row.Set("ntc_id", Value(tgt_id));
      writer.Insert(row.columns, row.values);
    }
    step.Release();
  } catch (const Error& e) {
    if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cExport:Exportmasks");
    throw;
  }
}

// Decides by the first mask_info row on each side, and only by f_mask. For mask 7: absent from the
// target, it is copied as 7; present with an equal f_mask, 7 is reused and nothing is written;
// present with another f_mask, it is copied under a new id. Returns 0 when the source has no such
// mask.
int32_t cExport::TargetMaskId(int32_t mask_id) {
  const SourceRows source = ReadRows(Source(), "SELECT * FROM mask_info WHERE mask_id = ?", {Value(mask_id)});
  if (source.empty()) return 0;
  const SourceRows target = ReadRows(Target(), "SELECT * FROM mask_info WHERE mask_id = ?", {Value(mask_id)});
  int32_t t = mask_id;
  if (!target.empty()) {
    // Compared as the classic engine compares: a Null f_mask matches nothing.
    if (basic::Equal(target.Get(0, "f_mask"), source.Get(0, "f_mask"))) return mask_id;
    t = GetNewMaskId(target_cn_);
  }
  Exportmaskinfo(mask_id, t);
  return t;
}

// Opens no savepoint: during an export the one held by Exportmasks undoes these rows if a later
// step of the link copy fails. Columns are not checked against the target first, unlike in the
// link copy.
void cExport::Exportmaskinfo(int32_t src_mask, int32_t tgt_mask) {
  try {
    const SourceRows rows = ReadRows(Source(), "SELECT * FROM mask_info WHERE mask_id = ?", {Value(src_mask)});
    if (rows.empty()) return;
    TableRowWriter writer(Target(), "mask_info", "cExport:Exportmaskinfo");
    for (const std::vector<Value>& source_row : rows.rows) {
      TargetRow row;
      for (size_t c = 0; c < rows.columns.size(); ++c) row.Set(rows.columns[c], source_row[c]);
      row.Set("mask_id", Value(tgt_mask));
      writer.Insert(row.columns, row.values);
    }
  } catch (const Error& e) {
    if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cExport:Exportmaskinfo");
    throw;
  }
}

// Compares the first row of each side only. theta counts for every table, with eirp added for
// mask_eirp, and pfd, phi and lat_dec for mask_pfd.
bool cExport::CompareMaskDetail(std::string_view tablename, int32_t mask_id) {
  const std::string name = LowerAscii(tablename);
  const std::string sql = "SELECT * FROM " + NoticeTableIdent(name, "cExport:CompareMaskDetail") +
                          " WHERE mask_id = ?";
  const SourceRows source = ReadRows(Source(), sql, {Value(mask_id)});
  const SourceRows target = ReadRows(Target(), sql, {Value(mask_id)});
  // With no row on one side, or on both, the masks count as different.
  if (source.empty() || target.empty()) return false;
  std::vector<std::string_view> columns{"theta"};
  if (name == "mask_eirp") columns.push_back("eirp");
  if (name == "mask_pfd") {
    for (std::string_view column : {"pfd", "phi", "lat_dec"}) columns.push_back(column);
  }
  for (std::string_view column : columns) {
    const Value a = source.Get(0, column);
    const Value b = target.Get(0, column);
    // Two Nulls count as equal here, so they are settled before basic::Equal, which matches
    // nothing against a Null.
    if (a.IsNull() && b.IsNull()) continue;
    if (a.IsNull() || b.IsNull() || !basic::Equal(a, b)) return false;
  }
  return true;
}

// ---- the target ------------------------------------------------------------

void cExport::DeleteNoticeFromTarget() {
  Connection& target = Target();
  cTamblinParam context;
  // RemoveWholeNotice takes no connection, so cTamblinParam must point at the target while it
  // runs. Both ways out set it to the source connection.
  context.Cn(target_cn_);
  try {
    // Opened inside the try block, so a failed removal is rolled back before the handler switches
    // the connection.
    Transaction whole(target);
    // Groups the export brings back under their ids keep what other notices
    // hold against them: the export copies no C/I rows, and nothing else
    // would put those rows back.
    RemoveWholeNotice(ntc_id_, keep_grp_ids_ ? RemovedGroups::kComeBackUnderTheirIds : RemovedGroups::kGone);
    whole.Commit();
  } catch (const Error& e) {
    context.Cn(source_cn_);
    if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cExport:deletenoticefromtarget");
    throw;
  }
  context.Cn(source_cn_);
}

// Looks for the notice under its source id, not new_ntc_id_. When it is found, its status is
// stored in target_st_; when it is not, target_st_ keeps its earlier value.
bool cExport::IsNoticeInTarget() {
  const SourceRows rows = ReadRows(Target(), "SELECT ntc_id, st_cur FROM notice WHERE ntc_id = ?", {Value(ntc_id_)});
  if (rows.empty()) return false;
  target_st_ = Text(rows.Get(0, "st_cur"));
  return true;
}

bool cExport::IsNtwkSystInTarget() {
  return !ReadRows(Target(), "SELECT * FROM ntwk_syst WHERE rs49ntc_id = ?", {Value(ntwk_id_)}).empty();
}

// Of the notices targeting tgt_ntc_id, other than ntc_id, in status "06" or
// "19": whether the last one read differs from ntc_id - 200000000.
bool cExport::IntModCfex(int32_t ntc_id, int32_t tgt_ntc_id) {
  const SourceRows rows =
      ReadRows(Target(), "SELECT ntc_id, st_cur FROM notice WHERE tgt_ntc_id = ?", {Value(tgt_ntc_id)});
  bool result = false;
  for (size_t r = 0; r < rows.rows.size(); ++r) {
    const int32_t id = basic::CLng(rows.Get(r, "ntc_id"));
    const std::string st = Text(rows.Get(r, "st_cur"));
    // For ntc_id 300000005 the counterpart is 100000005. A matching row with that id gives false,
    // one with 100000009 gives true, and each match overwrites the last. The query sets no order,
    // so with several matches the result depends on the order the engine returns them. With no
    // match it is false.
    if (id != ntc_id && (st == "06" || st == "19")) result = id != ntc_id - 200000000;
  }
  return result;
}

}  // namespace nimbrel
