/*
 * Copies a group and the rows hanging below it to another group id on the shared connection,
 * changing the columns that must not carry over. CloneGroup allocates the new id and
 * CloneGroupChildren fills an existing group; both go through ClonegrpLevel, where the clone_
 * switches choose the tables and the frequencies are rebuilt last. These calls run in Atomically,
 * which undoes both the database work and the object's fields on failure. BuildPLStrap and
 * Fix30BSplGrpId work on whole notices through grp_id_pairs_, so they need the old and new group
 * ids recorded beforehand.
 */
#include "cCloning.h"

#include <algorithm>
#include <utility>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "ClonedRows.h"
#include "EngineFailure.h"
#include "Error.h"
#include "Lookups.h"
#include "NoticeTables.h"
#include "RecordSetRoutines.h"
#include "TableRows.h"
#include "TamblinState.h"
#include "Transaction.h"
#include "cExport.h"
#include "cFREQset.h"

namespace nimbrel {
namespace {

const ClassRegistration kClass{"53C39EC1-7A9E-4810-AC5D-AA8D38F1F4C7", "cCloning", &CreateObject<cCloning>};

// Raised by CloneGroupChildren when associated stations would be copied into a notice of type S or
// T.
constexpr int32_t kCloneRefusal = err::kObjectErrorBase + 1151;

// Group tables whose failure ends only their own copy: the diagram tables and
// the multi-beam operation groups, which older databases may lack.
constexpr std::string_view kToleratedGroupTables[] = {"ex_op_grp", "diag_grp", "diag_e_as_stn", "diag_mod_char"};

// The comparison flags a copied group never keeps.
constexpr std::string_view kGroupCompareFlags[] = {"f_cmp_str", "f_cmp_rec",  "f_cmp_freq", "f_cmp_emi",
                                                   "f_cmp_eas", "f_cmp_prov", "f_cmp_sas",  "f_cmp_gpub",
                                                   "f_cmp_fdg", "cmp_grp_id"};
// Columns of the grp row that are emptied when findings are not cloned.
constexpr std::string_view kGroupFindings[] = {"fdg_reg", "fdg_plan", "fdg_tex", "fdg_observ", "comment"};

// The comparison is case-sensitive, so the name has to be in lower case, as ClonegrpTable makes
// it.
bool IsTolerated(std::string_view table) {
  return std::find(std::begin(kToleratedGroupTables), std::end(kToleratedGroupTables), table) !=
         std::end(kToleratedGroupTables);
}

}  // namespace

// ---- state kept across a failed call --------------------------------------

// What a copy writes into the object; a failed call puts it back, so the
// object, like the database, is as it was before.
struct cCloning::Memory {
  bool clone_emiss;
  bool split_grp;
  std::string clone_template;
  std::string plan_id;
  int32_t newntc_id;
  int32_t newgrp_id;
  int32_t newrs49ntc_id;
  std::vector<GrpIdPair> grp_id_pairs;
  bool actcode_M;
  bool actcode_S;
  double new_d_rcv;
  std::string new_ntf_rsn;
};

// A field that copying changes must be added to Memory, here and in Restore. One left out of this
// list would be value-initialized without an error, and Restore would then overwrite the live
// value with 0 or empty text. The names must also follow the order of the members in Memory.
cCloning::Memory cCloning::Remember() const {
  return Memory{.clone_emiss = clone_emiss_, .split_grp = split_grp_, .clone_template = clone_template_,
                .plan_id = plan_id_, .newntc_id = newntc_id_, .newgrp_id = newgrp_id_,
                .newrs49ntc_id = newrs49ntc_id_, .grp_id_pairs = grp_id_pairs_, .actcode_M = actcode_M_,
                .actcode_S = actcode_S_, .new_d_rcv = new_d_rcv_, .new_ntf_rsn = new_ntf_rsn_};
}

void cCloning::Restore(Memory m) {
  clone_emiss_ = m.clone_emiss;
  split_grp_ = m.split_grp;
  clone_template_ = std::move(m.clone_template);
  plan_id_ = std::move(m.plan_id);
  newntc_id_ = m.newntc_id;
  newgrp_id_ = m.newgrp_id;
  newrs49ntc_id_ = m.newrs49ntc_id;
  grp_id_pairs_ = std::move(m.grp_id_pairs);
  actcode_M_ = m.actcode_M;
  actcode_S_ = m.actcode_S;
  new_d_rcv_ = m.new_d_rcv;
  new_ntf_rsn_ = std::move(m.new_ntf_rsn);
}

// Runs work as one unit. The fields are saved before it starts, since work changes them as it goes
// (newgrp_id_, clone_emiss_, clone_template_), and the original exception is passed on after they
// are put back. After a success the changed fields stay.
void cCloning::Atomically(const std::function<void()>& work) {
  Connection& cn = SharedConnection("cCloning");
  Memory before = Remember();
  try {
    // In a caller's transaction (a splitter's) this copy is one step of it.
    WholeOrNothing(cn, "clone_call", work);
  } catch (...) {
    Restore(std::move(before));
    throw;
  }
}

// ---- module lookups --------------------------------------------------------

std::string GetNtcType(int32_t ntc_id) {
  Connection& cn = SharedConnection("GetNtcType");
  const SourceRows rows = ReadRows(cn, "SELECT ntc_type FROM com_el WHERE ntc_id = ?", {Value(ntc_id)});
  // A missing row raises, so that it cannot be taken for a notice with an empty type.
  if (rows.empty()) Raise(err::kNoCurrentRecord, "GetNtcType");
  return CloneText(rows.rows[0][0]);
}

// True when the group's stored direction is not emi_rcp. A missing group raises; otherwise it
// would look like a change of direction.
bool GrpEmiRcpDiffers(int32_t grp_id, std::string_view emi_rcp) {
  Connection& cn = SharedConnection("GrpEmiRcpDiffers");
  const SourceRows rows = ReadRows(cn, "SELECT emi_rcp FROM grp WHERE grp_id = ?", {Value(grp_id)});
  if (rows.empty()) Raise(err::kNoCurrentRecord, "GrpEmiRcpDiffers");
  return CloneText(rows.rows[0][0]) != emi_rcp;
}

// Finds the antenna pattern of the wanted direction whose description equals that of pattern_id.
// The answer is 0 when pattern_id is unknown or has no counterpart. Of several matches the lowest
// id is wanted, hence the ordering: if 40 and 57 both fit, 40 is returned.
int16_t GetMatchingPatternId(const Value& pattern_id, std::string_view emi_rcp) {
  Connection& cn = SharedConnection("GetMatchingPatternId");
  const SourceRows pattern = ReadRows(cn, "SELECT * FROM ant_type WHERE pattern_id = ?", {pattern_id});
  if (pattern.empty()) return 0;
  std::string sql = "SELECT pattern_id FROM ant_type WHERE ";
  std::vector<Value> params;
  const Value name = pattern.Get(0, "pattern");
  // In SQL "= NULL" matches nothing, so a null column has to be asked for with IS NULL, here and
  // in the loop below.
  if (name.IsNull()) {
    sql += "pattern IS NULL";
  } else {
    sql += "pattern = ?";
    params.push_back(basic::Trim(name));
  }
  sql += " AND emi_rcp = ?";
  params.emplace_back(std::string(emi_rcp));
  // The same description in every column that tells two patterns apart.
  for (std::string_view column :
       {"f_ant_type", "f_sub_type", "coefa", "coefb", "coefc", "coefd", "phi1", "f_ant_new", "apl_name"}) {
    const Value v = pattern.Get(0, column);
    if (v.IsNull()) {
      sql += " AND " + std::string(column) + " IS NULL";
    } else {
      sql += " AND " + std::string(column) + " = ?";
      params.push_back(v);
    }
  }
  sql += " ORDER BY pattern_id";
  const Value id = cn.Scalar(sql, params);
  return id.IsNull() ? 0 : basic::CInt(id);
}

// ---- groups ------------------------------------------------------------------

void cCloning::CloneGroup(int32_t clonentcid, int32_t newntcid, int32_t clonegrpid, const std::string& newbeamname,
                          const std::string& newemircp) {
  // Makes a new group in newntcid as a copy of clonegrpid, with the given beam name and direction.
  // The id is allocated inside the transaction and kept in newgrp_id_, which goes back to its old
  // value if a later step fails.
  Atomically([&] {
    try {
      cExport allocator;
      const int32_t newgrpid = allocator.GetNewgrpId(SharedConnection("cCloning:CloneGroup"), newntcid);
      newgrp_id_ = newgrpid;
      ClonegrpLevel(clonentcid, newntcid, clonegrpid, newgrpid, newbeamname, newemircp, true);
      // Plan rows refer to groups through columns of their own, so ClonegrpLevel does not cover
      // them. The two reference tables also need the findings switch.
      if (clone_plan_) {
        ClonePLStrapRows(newntcid, clonegrpid, newgrpid, newemircp);
        if (clone_findings_) {
          Cloneap30b_ref_agg(newntcid, clonegrpid, newgrpid, newemircp);
          Cloneap30b_ref_se(newntcid, clonegrpid, newgrpid, newemircp);
        }
      }
      // A split also marks the notice that receives the new group.
      if (split_grp_) SetNoticeModR(newntcid);
    } catch (const Error& e) {
      // Engine failures are raised again under this method's name; other errors pass unchanged.
      if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cCloning:CloneGroup");
      throw;
    }
  });
}

// Copies what hangs below clonegrpid into a group that already exists. Notice, beam name and
// direction come from the target's own row, so the copied rows are adapted to the group they land
// in.
void cCloning::CloneGroupChildren(int32_t clonegrpid, int32_t newgrpid) {
  Atomically([&] {
    Connection& cn = SharedConnection("cCloning:CloneGroupChildren");
    const Value source_ntc = cn.Scalar("SELECT ntc_id FROM grp WHERE grp_id = ?", {Value(clonegrpid)});
    const SourceRows target =
        ReadRows(cn, "SELECT ntc_id, emi_rcp, beam_name FROM grp WHERE grp_id = ?", {Value(newgrpid)});
    // Both groups must exist; this is checked before a row is written.
    if (source_ntc.IsNull() || target.empty()) Raise(err::kNoCurrentRecord, "cCloning:CloneGroupChildren");
    const int32_t target_ntc = basic::CLng(target.Get(0, "ntc_id"));
    // The notice type matters here only when associated stations are to be copied, so it is not
    // looked up otherwise.
    if (clone_e_as_stn_ || clone_s_as_stn_) {
      const std::string type = GetNtcType(target_ntc);
      if (type == "S" || type == "T") {
        throw Error(kCloneRefusal, "cCloning:ClonegrpLevel",
                    "Invalid Clone.  Cannot clone e_as_stn or s_as_stn into an earth station.");
      }
    }
    // The target group exists: its own row stays, only what hangs below it
    // is copied (copying the row onto its id would only meet the key).
    ClonegrpLevel(basic::CLng(source_ntc), target_ntc, clonegrpid, newgrpid,
                  basic::Trim(CloneText(target.Get(0, "beam_name"))), CloneText(target.Get(0, "emi_rcp")), false);
  });
}

// Copies the group table by table as the switches allow. With clone_grp_common_ off, neither the
// grp row nor the tables tied to it are touched and clone_emiss_ stands as the caller set it.
// write_grp_row is false when the target row already exists.
void cCloning::ClonegrpLevel(int32_t clonentcid, int32_t newntcid, int32_t clonegrpid, int32_t newgrpid,
                             const std::string& newbeamname, const std::string& newemircp, bool write_grp_row) {
  auto table = [&](std::string_view name) {
    ClonegrpTable(clonentcid, name, clonegrpid, newgrpid, newemircp, newntcid);
  };
  if (clone_grp_common_) {
    // Has to run before the emission tables: it may switch clone_emiss_ off, which is tested right
    // after this block.
    ClonegrpCommon(newntcid, clonegrpid, newgrpid, newbeamname, newemircp, write_grp_row);
    for (std::string_view name : {"srv_area", "diag_grp", "cmr_grp_lnk"}) table(name);
    if (clone_links_) table("grp_lnk");
    if (clone_srv_cls_) table("srv_cls");
    table("ex_op_grp");
  }
  if (clone_emiss_) {
    for (std::string_view name : {"emiss", "pwr_ctrl", "mod_char", "diag_mod_char"}) table(name);
  }
  if (clone_assgn_) table("assgn");
  if (clone_ssns_QX_) {
    CloneFilteredGroupRows("gpub", "ssn_type = 'B'", clonegrpid, newgrpid, "cCloning:CloneQXSSN");
  }
  if (clone_ssns_) {
    CloneFilteredGroupRows("gpub", "ssn_type = 'N'", clonegrpid, newgrpid, "cCloning:CloneNotifiedSSN");
  }
  if (clone_e_as_stn_) {
    for (std::string_view name : {"e_as_stn", "e_srvcls", "diag_e_as_stn"}) table(name);
  }
  if (clone_s_as_stn_) table("s_as_stn");
  // The two provn filters do not overlap, so with both switches on no row is copied twice. A row
  // whose agree_st is null passes neither of them.
  if (clone_provn_QX_) {
    CloneFilteredGroupRows("provn", "agree_st <> 'R' AND agree_st <> 'O'", clonegrpid, newgrpid,
                           "cCloning:CloneQXprovn");
  }
  if (clone_provn_) {
    CloneFilteredGroupRows("provn", "(agree_st = 'O' OR agree_st = 'R')", clonegrpid, newgrpid,
                           "cCloning:CloneNotifiedprovn");
  }
  if (clone_findings_) table("fdg_ref");
  if (clone_plan_ && clone_findings_) {
    table("link_epm");
    table("ovrl_epm");
  }
  // The mask links are copied whatever the switches say.
  table("mask_lnk1");
  table("mask_lnk2");
  // Last, so that the frequencies are built for a group whose rows are already in place.
  ReBuildFreq(newgrpid, newntcid);
}

// Decides whether emissions may follow the group, then writes the adapted grp row. The row starts
// as a full copy of the source, so a column not named below carries over unchanged. A later step
// may set again what an earlier one emptied, so the order of the steps matters.
void cCloning::ClonegrpCommon(int32_t newntcid, int32_t clonegrpid, int32_t newgrpid, const std::string& newbeamname,
                              const std::string& newemircp, bool write_row) {
  Connection& cn = SharedConnection("cCloning:ClonegrpCommon");
  try {
    const SourceRows rows = ReadRows(cn, "SELECT * FROM grp WHERE grp_id = ?", {Value(clonegrpid)});
    if (rows.empty()) return;
    const bool turned = newemircp != CloneText(rows.Get(0, "emi_rcp"));
    if (turned && clone_emiss_) {
      // Emissions follow the group to the other direction only where neither
      // side describes a space-research type.
      const std::string target_sr = GetBeamSrType(newntcid, newbeamname, newemircp);
      clone_emiss_ = CloneText(rows.Get(0, "sr_type")).empty() && target_sr.empty();
    }
    // Left until here because the decision on emissions also applies when the target row already
    // exists.
    if (!write_row) return;
    ClonedRow row(rows, 0);
    row.Set("ntc_id", Value(newntcid));
    row.Set("grp_id", Value(newgrpid));
    row.Set("emi_rcp", Value(newemircp));
    row.Set("beam_name", Value(newbeamname));
    // A split group keeps the source's target group, findings flag and action code; any other copy
    // starts without them.
    if (!split_grp_) {
      row.Set("tgt_grp_id", Value::Null());
      row.Set("f_fdg_reqd", Value::Null());
    }
    for (std::string_view c : kGroupCompareFlags) row.Set(c, Value::Null());
    if (!split_grp_) {
      // Sets again the tgt_grp_id emptied above, so the copy points at its source. Under the RS49
      // template the pointer is written but the action code stays empty.
      if (actcode_M_) {
        row.Set("act_code", clone_template_ == "RS49" ? Value::Null() : Value("M"));
        row.Set("tgt_grp_id", Value(clonegrpid));
      } else {
        row.Set("act_code", Value::Null());
      }
    }
    // These attachment columns survive only in a notice of type N.
    if (GetNtcType(newntcid) != "N") {
      for (std::string_view c : {"attch_mux", "diag_spect", "attch_reg"}) row.Set(c, Value::Null());
    }
    // Values that belonged to the old direction are not carried into the new one.
    if (turned) {
      for (std::string_view c : {"pwr_max", "noise_t", "bdwdth_aggr", "f_trp_band"}) row.Set(c, Value::Null());
    }
    if (!clone_findings_) {
      for (std::string_view c : kGroupFindings) row.Set(c, Value::Null());
      // Without findings the protection date goes too, except for the two uses tested here. The
      // step for a new receipt date below can fill it again.
      if (!cloneforTRUVWiz_ && clone_template_ != "RS49") row.Set("d_prot_eff", Value::Null());
    }
    if (!clone_ssns_QX_) {
      for (std::string_view c : {"wic_no", "wic_part", "d_wic"}) row.Set(c, Value::Null());
    }
    // Records which group this one was split from; Fix30BSplGrpId can later map it to a copied
    // group.
    if (split_grp_) row.Set("spl_grp_id", Value(clonegrpid));
    // 0 means no new receipt date. This has to follow the findings step: a plan copy without
    // findings has d_prot_eff emptied there and then set to the new date here.
    if (new_d_rcv_ != 0) {
      row.Set("d_rcv", Value::Date(new_d_rcv_));
      if (clone_plan_) row.Set("d_prot_eff", Value::Date(new_d_rcv_));
    }
    if (cloneAPItoNotif_) row.Set("prov", Value::Null());
    // A plan notice whose new reason is "N" drops the plan status and category of its source.
    if (new_ntf_rsn_ == "N" && !plan_id_.empty()) {
      row.Set("plan_status", Value::Null());
      row.Set("plan_categ", Value::Null());
    }
    TableRowWriter writer(cn, "grp", "cCloning:ClonegrpCommon");
    row.InsertInto(writer);
  } catch (const Error& e) {
    if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cCloning:ClonegrpCommon");
    throw;
  }
}

// Copies one table's rows of the group and adapts them by table. The inner try lets an engine
// failure in a tolerated table end that table alone; the outer one turns other engine failures
// into an error naming the table.
void cCloning::ClonegrpTable(int32_t clonentcid, std::string_view table, int32_t clonegrpid, int32_t newgrpid,
                             const std::string& newemircp, int32_t newntcid) {
  Connection& cn = SharedConnection("cCloning:ClonegrpCommon");
  const std::string name = LowerAscii(table);
  const bool tolerated = IsTolerated(name);
  try {
    // Undone when the guard goes out of scope without Release, so a table that fails halfway
    // leaves no partial rows behind.
    SavepointGuard step(cn, "clone_table");
    try {
      const SourceRows rows = ReadRows(
          cn, "SELECT * FROM " + NoticeTableIdent(name, "cCloning:ClonegrpCommon") + " WHERE grp_id = ?",
          {Value(clonegrpid)});
      if (!rows.empty()) {
        // The type and direction questions are asked once per table, and only
        // of the tables whose rows depend on them.
        std::string source_type;
        if (name == "emiss") source_type = GetNtcType(clonentcid);
        // The direction is compared with the source group's, because a pattern needs replacing
        // only when the copy faces the other way.
        const bool turned = name == "e_as_stn" && GrpEmiRcpDiffers(clonegrpid, newemircp);
        TableRowWriter writer(cn, name, "cCloning:ClonegrpCommon");
        for (size_t r = 0; r < rows.rows.size(); ++r) {
          ClonedRow row(rows, r);
          if (row.Has("f_cmp_rec")) row.Set("f_cmp_rec", Value::Null());
          row.Set("grp_id", Value(newgrpid));
          // Emissions from a notice of type S or T keep just the columns for the copy's direction:
          // c_to_n is emptied unless the copy receives, the power columns when it does.
          if (name == "emiss" && (source_type == "S" || source_type == "T")) {
            if (newemircp != "R") {
              row.Set("c_to_n", Value::Null());
            } else {
              for (std::string_view c : {"pep_max", "pwr_ds_max", "pep_min", "pwr_ds_min"}) row.Set(c, Value::Null());
            }
          }
          if (name == "e_as_stn") {
            if (newemircp == "R") row.Set("noise_t", Value::Null());
            const Value pattern = row.Get("pattern_id");
            if (!pattern.IsNull() && turned) {
              const int16_t matching = GetMatchingPatternId(pattern, newemircp);
              // An antenna pattern belongs to one direction. A turned copy takes the matching
              // pattern, or null when there is none, so the 0 that stands for no match is not
              // stored.
              row.Set("pattern_id", matching == 0 ? Value::Null() : Value(matching));
            }
          }
          // Rows that name their notice name the copy's: the links, and the
          // mask links, which the notice's removal finds by ntc_id.
          if ((name == "grp_lnk" || name == "cmr_grp_lnk" || name == "mask_lnk1" || name == "mask_lnk2") &&
              row.Has("ntc_id")) {
            row.Set("ntc_id", Value(newntcid));
          }
          row.InsertInto(writer);
        }
      }
      step.Release();
    } catch (const Error& e) {
      if (tolerated && IsOdbcFailure(e)) return;  // the guard undoes this table alone
      throw;
    }
  } catch (const Error& e) {
    // Without engine errors there is no description to quote, so the failure passes as it is.
    // Otherwise the text becomes, for instance, "cloning emiss " plus the engine's first
    // description, and a first error without a number gets the general one.
    if (!IsOdbcFailure(e) || e.EngineErrors().empty()) throw;
    const EngineError& first = e.EngineErrors().front();
    throw Error(first.number != 0 ? first.number : err::kOdbcCallFailed, "cCloning:ClonegrpCommon",
                "cloning " + name + " " + first.description, e.EngineErrors());
  }
}

// Like ClonegrpTable, but for part of a table and without tolerance: a failure here ends the whole
// copy. The source rows are all read before the first insert, as the copies go into the same
// table. filter becomes part of the SQL text, so it must stay a fixed string.
void cCloning::CloneFilteredGroupRows(std::string_view table, std::string_view filter, int32_t clonegrpid,
                                      int32_t newgrpid, const char* source) {
  Connection& cn = SharedConnection(source);
  try {
    // The filters are fixed text of this file; only the group is a value.
    const SourceRows rows = ReadRows(cn,
                                     "SELECT * FROM " + NoticeTableIdent(table, source) + " WHERE grp_id = ? AND " +
                                         std::string(filter),
                                     {Value(clonegrpid)});
    if (rows.empty()) return;
    TableRowWriter writer(cn, table, source);
    for (size_t r = 0; r < rows.rows.size(); ++r) {
      ClonedRow row(rows, r);
      if (row.Has("f_cmp_rec")) row.Set("f_cmp_rec", Value::Null());
      row.Set("grp_id", Value(newgrpid));
      row.InsertInto(writer);
    }
  } catch (const Error& e) {
    if (IsOdbcFailure(e)) RaiseWithEngineError(e, source);
    throw;
  }
}

// An empty template is filled from the new notice's category and then kept for later copies by
// this object. ADVP groups have their frequencies built by a separate routine.
void cCloning::ReBuildFreq(int32_t newgrpid, int32_t newntcid) {
  try {
    if (clone_template_.empty()) clone_template_ = CloneText(GetNoticeCategory(newntcid));
    cFREQset freq;
    if (clone_template_ == "ADVP") {
      freq.BuildAPIfreqforGrp(newgrpid);
    } else {
      freq.BuildFreq(newgrpid);
    }
  } catch (const Error& e) {
    if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cCloning:ReBuildFreq");
    throw;
  }
}

void cCloning::BuildFreq(int32_t) {}

// Rebuilds the overlaps of a whole notice as one unit.
void cCloning::BuildOverLap(int32_t thentc_id) {
  Atomically([&] {
    try {
      cFREQset freq;
      freq.BuildOverLap(thentc_id);
    } catch (const Error& e) {
      if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cCloning:BuildOverLap");
      throw;
    }
  });
}

// ---- plan data -----------------------------------------------------------------

void cCloning::ClonePLStrap(int32_t newntc_id, int32_t clonegrpid, int32_t newgrpid, const std::string& newemircp) {
  Atomically([&] { ClonePLStrapRows(newntc_id, clonegrpid, newgrpid, newemircp); });
}

// The part without a transaction of its own, so that CloneGroup can call it inside the one it has
// open.
void cCloning::ClonePLStrapRows(int32_t newntc_id, int32_t clonegrpid, int32_t newgrpid, const std::string& newemircp) {
  // An emitting group is the down-link side of its straps, any other the up-link side.
  const char* key = newemircp == "E" ? "grp_id_dn" : "grp_id_up";
  // Just the copied group's side is changed; the other side keeps the group it had. Cloning
  // emitting group 5 to 9 turns a strap with up 4 and down 5 into a further one with up 4 and down
  // 9.
  CopyClonedRows("pl_strap", std::string(key) + " = ?", {Value(clonegrpid)}, "cCloning:ClonePLStrap",
                 [&](ClonedRow& row) {
                   row.Set(key, Value(newgrpid));
                   row.Set("ntc_id", Value(newntc_id));
                 });
}

void cCloning::Cloneap30b_ref_agg(int32_t, int32_t clonegrpid, int32_t newgrpid, const std::string& newemircp) {
  // These rows are found by their down-link group, so a group of another direction has none to
  // copy.
  if (newemircp != "E") return;
  CopyClonedRows("ap30b_ref_agg", "grp_id_dn = ?", {Value(clonegrpid)}, "cCloning:ClonePLStrap",
                 [&](ClonedRow& row) { row.Set("grp_id_dn", Value(newgrpid)); });
}

void cCloning::Cloneap30b_ref_se(int32_t, int32_t clonegrpid, int32_t newgrpid, const std::string&) {
  // Two passes, since the group may stand on either side of a row or on both. Cloning 5 to 9 with
  // a row (i 5, a 5), the first pass adds (9, 5); the second finds both rows and adds (5, 9) and
  // (9, 9). Swapping or merging the passes could change which pairs result.
  CopyClonedRows("ap30b_ref_se", "grp_id_i = ?", {Value(clonegrpid)}, "cCloning:Cloneap30b_ref_se",
                 [&](ClonedRow& row) { row.Set("grp_id_i", Value(newgrpid)); });
  // The second pass also meets the rows the first has just written.
  CopyClonedRows("ap30b_ref_se", "grp_id_a = ?", {Value(clonegrpid)}, "cCloning:Cloneap30b_ref_se",
                 [&](ClonedRow& row) { row.Set("grp_id_a", Value(newgrpid)); });
}

// Gives the new id recorded for a copied group, or 0 when the group was not copied. Callers use
// that 0 as "no group".
int32_t cCloning::GetClonedGrpId(int32_t old_grp_id) const {
  for (const GrpIdPair& pair : grp_id_pairs_) {
    if (pair.old_id == old_grp_id) return pair.new_id;
  }
  return 0;
}

// Copies all straps of notice old_id to new_id with both ends mapped to the copied groups, so the
// groups must be cloned and their pairs recorded first. An end whose group was not copied gets
// group 0 and frequency 0: with the single pair 11 to 21, a strap of up 11 and down 12 becomes up
// 21 and down 0, with freq_dn 0.
void cCloning::BuildPLStrap(int32_t old_id, int32_t new_id) {
  try {
    CopyClonedRows("pl_strap", "ntc_id = ?", {Value(old_id)}, "cCloning:BuildPLStrap", [&](ClonedRow& row) {
      row.Set("ntc_id", Value(new_id));
      const int32_t up = GetClonedGrpId(basic::CLng(CloneNumber(row.Get("grp_id_up"))));
      row.Set("grp_id_up", Value(up));
      if (up == 0) row.Set("freq_up", Value(0));
      const int32_t dn = GetClonedGrpId(basic::CLng(CloneNumber(row.Get("grp_id_dn"))));
      row.Set("grp_id_dn", Value(dn));
      if (dn == 0) row.Set("freq_dn", Value(0));
    });
  } catch (const Error& e) {
    // This one engine error ends the strap copy without failing the caller; every other error is
    // passed on.
    if (!e.EngineErrors().empty() && e.EngineErrors().front().number == -1605) return;
    throw;
  }
}

// Points the split references of copied groups at the copies instead of the source notice's
// groups. The array's length alone matters; its values are not read.
void cCloning::Fix30BSplGrpId(std::span<const Value> arrgrp_id_up) {
  Atomically([&] {
    Connection& cn = SharedConnection("cCloning:Fix30BSplGrpId");
    // One pair per element of the caller's array, but never past the pairs
    // this object recorded: an array longer than the list has no group to fix.
    const size_t count = std::min(arrgrp_id_up.size(), grp_id_pairs_.size());
    for (size_t i = 0; i < count; ++i) {
      const int32_t g = grp_id_pairs_[i].new_id;
      // The copy still carries the split reference of its source. With pairs 11 to 21 and 12 to
      // 22, group 22 referring to 11 is changed to refer to 21. If the referred group was not
      // copied, the reference becomes 0; groups without one are left alone.
      const int32_t s = GetSplGrpId(g);
      if (s > 0) cn.Execute("UPDATE grp SET spl_grp_id = ? WHERE grp_id = ?", {Value(GetClonedGrpId(s)), Value(g)});
    }
  });
}

}  // namespace nimbrel
