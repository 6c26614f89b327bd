// cCloning's notice-level copies: notices, beams, networks and network
// systems, and associated earth stations (the group copy is in cCloning.cpp).
#include <algorithm>

#include "BasicRuntime.h"
#include "ClonedRows.h"
#include "EngineFailure.h"
#include "Error.h"
#include "IdAllocation.h"
#include "NoticeTables.h"
#include "Notifier.h"
#include "RegionalSettings.h"
#include "TableRows.h"
#include "TamblinState.h"
#include "Transaction.h"
#include "cCloning.h"
#include "cExport.h"
#include "cHISTORY.h"
#include "cHISTORYset.h"

namespace nimbrel {
namespace {

// Notice-level tables a database may lack (or whose rows an older database
// refuses): a failure undoes that table's copy alone and the copy goes on.
constexpr std::string_view kToleratedNoticeTables[] = {"ostrel_a30b_results", "tr_aff_ntw", "c2i_se",  "c2i_aggr",
                                                       "tr_provn",            "ntc_lnk",    "adm_assoc",
                                                       "e_ant_elev"};

// Set to Null in the notice row that CloneNoticeRows writes, so the copy does not carry the
// source's values in them. The com_el row is not treated with this list.
constexpr std::string_view kNoticeCompareFlags[] = {"f_cfex",    "f_basic",   "f_val",      "f_mod",
                                                    "f_mod_type", "f_spl",    "f_cmp_str",  "f_cmp_rec",
                                                    "f_cmp_orb", "f_cmp_strp", "f_cmp_ngma", "f_cmp_hori",
                                                    "cmp_ntc_id"};

// The provision of a notification copy, by the source's plan.
struct PlanProvision {
  // Compared for equality with the source notice's plan_id; the empty string matches a source
  // without a plan.
  std::string_view plan_id;
  std::string_view prov;
};
// Used when the caller passes ntf_rsn "N". A source with plan 00DN gets prov 5.1.2 and one without
// a plan gets 11.2; a plan that is not listed keeps the prov of the source row.
constexpr PlanProvision kNotificationProvisions[] = {
    {.plan_id = "", .prov = "11.2"},
    {.plan_id = "00DN", .prov = "5.1.2"},
    {.plan_id = "00UP", .prov = "5.1.6"},
    {.plan_id = "30_2", .prov = "5.1.2/5.1.6"},
    {.plan_id = "A30B", .prov = "A30B#8.1"},
};

// The name is lowered first because the list is in lower case, so a caller may pass the table name
// in any case.
bool Tolerated(std::string_view table) {
  const std::string name = LowerAscii(table);
  return std::find(std::begin(kToleratedNoticeTables), std::end(kToleratedNoticeTables), name) !=
         std::end(kToleratedNoticeTables);
}

// Chooses the beam table from the type in the notice's com_el row: N and G use s_beam, any other
// type, an empty one included, uses e_ant. Raises 3021 when the notice has no com_el row.
std::string BeamTable(int32_t ntc_id) {
  const std::string type = GetNtcType(ntc_id);
  return type == "N" || type == "G" ? "s_beam" : "e_ant";
}

}  // namespace

// ---- notices ---------------------------------------------------------------------

void cCloning::CloneNotice(int32_t clonentc_id, const Value& pntc_id, const Value& pact_code, const Value& pntf_rsn,
                           const Value& pd_rcv, const Value& pst_cur) {
  // The error is translated inside the transaction body, so Atomically still sees an exception and
  // undoes the copy. Errors that are not engine failures pass through unchanged.
  Atomically([&] {
    try {
      CloneNoticeRows(clonentc_id, pntc_id, pact_code, pntf_rsn, pd_rcv, pst_cur);
    } catch (const Error& e) {
      if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cCloning:CloneNotice");
      throw;
    }
  });
}

// Writes the notice and com_el rows first, then the tables keyed by ntc_id, then beams with their
// groups, then the plan remaps, which need the group pairs the beam step records. The links and
// the history row come last. Runs inside the transaction that CloneNotice opens.
void cCloning::CloneNoticeRows(int32_t clonentc_id, const Value& pntc_id, const Value& pact_code,
                               const Value& pntf_rsn, const Value& pd_rcv, const Value& pst_cur) {
  Connection& cn = SharedConnection("cCloning:CloneNotice");
  int32_t new_id = 0;
  // An allocated id is published in newntc_id_. An id given by the caller is used as it is and
  // leaves newntc_id_ untouched, so that output must not be read after such a call.
  if (pntc_id.IsNullOrEmpty()) {
    new_id = GetNewNtcId(Tamblin().gCn);
    newntc_id_ = new_id;
  } else {
    new_id = basic::CLng(pntc_id);
  }
  const SourceRows source = ReadRows(cn, "SELECT * FROM notice WHERE ntc_id = ?", {Value(clonentc_id)});
  if (source.empty()) Raise(err::kNoCurrentRecord, "cCloning:CloneNotice");

  Value st_cur = source.Get(0, "st_cur");
  Value d_st_cur = source.Get(0, "d_st_cur");
  // The status date moves with the status: a given st_cur is stamped with the current date, while
  // a Null one keeps both the status and its date from the source.
  if (!pst_cur.IsNull()) {
    st_cur = pst_cur;
    d_st_cur = RegionalDate(Value::Date(basic::Now()));
  }
  // The two flags follow the action code the caller passes, not the one stored in the source: a
  // source with act_code M copied with Null sets neither. They are set here and not cleared, so
  // they also apply to later copies by the same object.
  const std::string given_act = CloneText(pact_code);
  if (given_act == "M") actcode_M_ = true;
  if (given_act == "S") actcode_S_ = true;
  const Value act_code = pact_code.IsNull() ? source.Get(0, "act_code") : pact_code;
  // A source without a reception date gives a copy without one: a made-up
  // date would read as a real reception.
  Value d_rcv = source.Get(0, "d_rcv");
  // Reset first so that 0 keeps meaning that the caller gave no date. A date taken over from the
  // source goes into the rows but is not recorded here.
  new_d_rcv_ = 0;
  if (!pd_rcv.IsNull()) {
    d_rcv = pd_rcv;
    new_d_rcv_ = basic::CDate(pd_rcv);
  }
  new_ntf_rsn_ = pntf_rsn.IsNull() ? CloneText(source.Get(0, "ntf_rsn")) : CloneText(pntf_rsn);
  const std::string prov = CloneText(source.Get(0, "prov"));
  plan_id_ = CloneText(source.Get(0, "plan_id"));
  // Looks at the argument alone. A source that already has ntf_rsn N, copied with Null, keeps N in
  // its rows but does not go through the notification rules below.
  const bool notification = CloneText(pntf_rsn) == "N";
  // When true, tgt_ntc_id of the notice and com_el rows is set to the source notice. Otherwise the
  // copy keeps whatever tgt_ntc_id the source had.
  const bool points_back = actcode_M_ || actcode_S_ || clone_f_int_ext_ == "W" || clone_f_int_ext_ == "Z";

  // The provision rules shared by the notice and its com_el row.
  auto set_prov = [&](ClonedRow& row) {
    // A notification takes its provision from the table, or keeps the source's when the plan is
    // not listed. For other reasons an A30B copy loses its provision unless keep30B_prov is set,
    // and other plans keep theirs.
    if (notification) {
      Value new_prov = row.Get("prov");
      for (const PlanProvision& p : kNotificationProvisions) {
        if (p.plan_id == plan_id_) new_prov = Value(std::string(p.prov));
      }
      row.Set("prov", new_prov);
    } else if (plan_id_ == "A30B" && !keep30B_prov_) {
      row.Set("prov", Value::Null());
    }
  };

  {
    ClonedRow row(source, 0);
    row.Set("ntc_id", Value(new_id));
    row.Set("st_cur", st_cur);
    row.Set("d_st_cur", d_st_cur);
    row.Set("d_rcv", d_rcv);
    row.Set("act_code", act_code);
    row.Set("st_prv", Value::Null());
    for (std::string_view c : kNoticeCompareFlags) row.Set(c, Value::Null());
    // Without clone_ssns_QX the publication columns are emptied, which matches the pub_ssn rows
    // being left out further down.
    if (!clone_ssns_QX_) {
      for (std::string_view c : {"wic_no", "d_wic", "wic_part"}) row.Set(c, Value::Null());
    }
    if (points_back) row.Set("tgt_ntc_id", Value(clonentc_id));
    // Without a value from the caller the copy is marked "E"; the source's own f_int_ext is never
    // taken over.
    row.Set("f_int_ext", Value(clone_f_int_ext_.empty() ? std::string("E") : clone_f_int_ext_));
    row.Set("ntf_rsn", Value(new_ntf_rsn_));
    if (!prov.empty() && plan_id_.empty()) row.Set("f_aa_type", Value::Null());
    if (notification && basic::Trim(prov) == "A30-30A") row.Set("ntf_occurs", Value::Null());
    set_prov(row);
    // Comes after the A30-30A rule above and so wins over it: a notification of such a plan copied
    // with clone_plan but without findings ends with ntf_occurs "A", not Null.
    if (clone_plan_ && !clone_findings_ && plan_id_ != "A30B" && !plan_id_.empty()) {
      row.Set("ntf_occurs", Value("A"));
    }
    // CloneSystemNotices finds the members of a network system through spl_ntc_id, so a value kept
    // here would make the copy a member of the source's system.
    row.Set("spl_ntc_id", Value::Null());
    TableRowWriter writer(cn, "notice", "cCloning:CloneNotice");
    row.InsertInto(writer);
  }

  // These columns must agree with the notice row just written, so they take the same computed
  // values. A change to a shared rule has to be made in both places, except for the provision,
  // which set_prov handles for both.
  CopyClonedRows("com_el", "ntc_id = ?", {Value(clonentc_id)}, "cCloning:CloneNotice", [&](ClonedRow& row) {
    row.Set("ntc_id", Value(new_id));
    row.Set("st_cur", st_cur);
    row.Set("d_rcv", d_rcv);
    row.Set("act_code", act_code);
    if (!clone_ssns_QX_) {
      row.Set("wic_no", Value::Null());
      row.Set("wic_part", Value::Null());
    }
    if (points_back) row.Set("tgt_ntc_id", Value(clonentc_id));
    row.Set("ntf_rsn", Value(new_ntf_rsn_));
    set_prov(row);
  });

  for (std::string_view t : {"geo", "non_geo", "e_stn"}) CloneNetworkLevel(t, clonentc_id, new_id);
  // A copy with action code S stops at the rows above: no straps, attachments, orbits, beams or
  // groups are taken. The notification link and the history row below are still written.
  if (!actcode_S_) {
    if (clone_straps_) CloneNetworkLevel("strap", clonentc_id, new_id);
    if (clone_ngmas_) CloneNetworkLevel("ngma", clonentc_id, new_id);
    if (clone_plan_ && clone_findings_) {
      for (std::string_view t : {"tr_provn", "ostrel_results", "tr_aff_ntw", "ap30b_tr_res"}) {
        CloneNetworkLevel(t, clonentc_id, new_id);
      }
    }
    for (std::string_view t : {"attch", "ntc_memo", "orbit", "phase", "hor_elev", "e_ant_elev"}) {
      CloneNetworkLevel(t, clonentc_id, new_id);
    }
    if (clone_links_) CloneNetworkLevel("ntc_lnk", clonentc_id, new_id);
    for (std::string_view t : {"c_pfd", "sat_oper", "adm_assoc", "cmr_syst"}) CloneNetworkLevel(t, clonentc_id, new_id);
    if (clone_ssns_QX_) CloneNetworkLevel("pub_ssn", clonentc_id, new_id);
    // True arrives as -1 from 16-bit Booleans and as 1 from a C++ bool.
    if (clone_beams_ == -1 || clone_beams_ == 1 || clone_beams_ == 2 || clone_beams_ == 3) {
      CloneNoticeBeams(clonentc_id, new_id);
    }
    // Must follow the beams: CloneBeamGroups fills grp_id_pairs_ while it copies groups, and the
    // remaps turn references to old group ids into the new ones. Run earlier, they would lack the
    // pairs of this copy.
    if (clone_plan_) {
      BuildPLStrap(clonentc_id, new_id);
      if (!grp_id_pairs_.empty()) {
        RemapOvrlEpmGrpIdUp(Tamblin().gCn, grp_id_pairs_, new_id);
        if (clone_findings_) RemapAp30bRefAggGrpIdUp(Tamblin().gCn, grp_id_pairs_, new_id);
      }
    }
  }
  // Placed after the beams for the same reason as the remaps: it writes a grp_lnk row for each
  // recorded pair.
  if (cloneAPItoNotif_) LinkAPItoNotif(clonentc_id, new_id);
  Writehistory(clonentc_id, new_id, st_cur);
}

void cCloning::CloneStrap(int32_t clonentcid, int32_t newntcid) {
  Atomically([&] { CloneNetworkLevel("strap", clonentcid, newntcid); });
}

void cCloning::CloneNGMA(int32_t clonentcid, int32_t newntcid) {
  Atomically([&] { CloneNetworkLevel("ngma", clonentcid, newntcid); });
}

// Copies a table's rows for one notice under the new ntc_id, inside a savepoint of its own. For
// the tolerated tables a failure ends here and the caller is not told; for the others it is raised
// and ends the whole copy. A table without rows for the notice is not an error.
void cCloning::CloneNetworkLevel(std::string_view table, int32_t old_id, int32_t new_id) {
  Connection& cn = SharedConnection("CloneNetworkLevel");
  const std::string name = LowerAscii(table);
  const bool tolerated = Tolerated(name);
  SavepointGuard step(cn, "clone_table");
  try {
    // Asked for tolerated tables alone; a missing table of any other name makes the read fail and
    // the error is raised.
    if (tolerated && !cn.TableExists(name)) {
      step.Release();
      return;
    }
    const SourceRows rows =
        ReadRows(cn, "SELECT * FROM " + NoticeTableIdent(name, "CloneNetworkLevel") + " WHERE ntc_id = ?",
                 {Value(old_id)});
    if (!rows.empty()) {
      TableRowWriter writer(cn, name, "CloneNetworkLevel");
      for (size_t r = 0; r < rows.rows.size(); ++r) {
        ClonedRow row(rows, r);
        row.Set("ntc_id", Value(new_id));
        // The copied tables differ in their columns, so each one is looked for before it is
        // cleared.
        for (std::string_view c : {"f_cmp_rec", "f_cmp_pha"}) {
          if (row.Has(c)) row.Set(c, Value::Null());
        }
        row.InsertInto(writer);
      }
    }
    // Reached when every row is in. Leaving the function without this call lets the guard roll the
    // step back, so a failure on the third row also removes the first two.
    step.Release();
  } catch (const Error& e) {
    if (tolerated) return;  // the guard undoes this table alone
    if (IsOdbcFailure(e)) RaiseWithEngineError(e, "CloneNetworkLevel");
    throw;
  }
}

// Records the source id and the status the copy was given, so st_cur must be the value computed
// for the new rows rather than the source's. A failure here is raised and therefore undoes the
// whole notice copy.
void cCloning::Writehistory(int32_t old_id, int32_t new_id, const Value& st_cur) {
  try {
    cHISTORYset history;
    history.AddNew(new_id);
    auto row = history.CurrentObject();
    row->hist_text(Value("Cloned from " + std::to_string(old_id)));
    row->st_cur(st_cur);
    row.reset();
    history.Save();
  } catch (const Error& e) {
    if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cCloning:Writehistory");
    throw;
  }
}

// Links the new notice, as N, to its source, as A, and does the same for each copied group. With
// the pair (500, 910), grp_lnk gets grp_id 910 and lnk_grp_id 500. CloneBeamGroups records the
// pairs when cloneAPItoNotif is set, even without clone_plan.
void cCloning::LinkAPItoNotif(int32_t old_id, int32_t new_id) {
  Connection& cn = SharedConnection("cCloning:CloneNotice");
  cn.Execute("INSERT INTO ntc_lnk (ntc_id, lnk_ntc_id, ntf_rsn, lnkntf_rsn) VALUES (?, ?, 'N', 'A')",
             {Value(new_id), Value(old_id)});
  for (const GrpIdPair& pair : grp_id_pairs_) {
    cn.Execute(
        "INSERT INTO grp_lnk (grp_id, lnk_grp_id, ntc_id, lnk_ntc_id, ntf_rsn, lnk_ntf_rsn) "
        "VALUES (?, ?, ?, ?, 'N', 'A')",
        {Value(pair.new_id), Value(pair.old_id), Value(new_id), Value(old_id)});
  }
}

// ---- beams -----------------------------------------------------------------------

void cCloning::CloneBeam(int32_t clonentcid, int32_t newntcid, const std::string& clonebeamname,
                         const std::string& cloneemircp, const std::string& newbeamname, const std::string& newemircp) {
  Atomically([&] {
    try {
      // The beam row goes in before the rows that carry its key. The clone_groups switch is not
      // consulted on this path: the beam's groups are always copied.
      CloneBeamRow(clonentcid, newntcid, clonebeamname, cloneemircp, newbeamname, newemircp);
      // Set before the groups are copied so that the group copy runs in split mode. The switch
      // stays on after the call.
      if (keep_processing_data_) split_grp_ = true;
      CloneBeamKids("orbit_lnk", clonentcid, newntcid, clonebeamname, cloneemircp, newbeamname, newemircp);
      CloneBeamGroups(clonentcid, newntcid, clonebeamname, cloneemircp, newbeamname, newemircp);
    } catch (const Error& e) {
      if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cCloning:CloneBeam");
      throw;
    }
  });
}

void cCloning::CloneBeamInfo(int32_t clonentcid, int32_t newntcid, const std::string& clonebeamname,
                             const std::string& cloneemircp, const std::string& newbeamname,
                             const std::string& newemircp) {
  Atomically([&] { CloneBeamRow(clonentcid, newntcid, clonebeamname, cloneemircp, newbeamname, newemircp); });
}

void cCloning::CloneBeamRow(int32_t clonentcid, int32_t newntcid, const std::string& clonebeamname,
                            const std::string& cloneemircp, const std::string& newbeamname,
                            const std::string& newemircp) {
  // The table comes from the type of the source notice and is also the one written to, so the
  // target notice should be of a kind that uses the same beam table.
  const std::string table = BeamTable(clonentcid);
  const bool space = table == "s_beam";
  Connection& cn = SharedConnection("cCloning:CloneBeamInfo");
  try {
    const SourceRows rows = ReadRows(
        cn, "SELECT * FROM " + table + " WHERE beam_name = ? AND emi_rcp = ? AND ntc_id = ?",
        {Value(clonebeamname), Value(cloneemircp), Value(clonentcid)});
    // A beam that is not found is not an error: nothing is inserted and the caller carries on with
    // its next step.
    if (rows.empty()) return;
    ClonedRow row(rows, 0);
    row.Set("ntc_id", Value(newntcid));
    row.Set("emi_rcp", Value(newemircp));
    row.Set("beam_name", Value(newbeamname));
    const Value pattern = row.Get("pattern_id");
    // A pattern belongs to one direction. When the beam changes from E to R, the same pattern has
    // to be found again for R; if there is none the column becomes Null instead of pointing at a
    // pattern for the wrong direction.
    if (newemircp != cloneemircp && !pattern.IsNull()) {
      const int16_t matching = GetMatchingPatternId(pattern, newemircp);
      row.Set("pattern_id", matching == 0 ? Value::Null() : Value(matching));
    }
    // With action code M the copy is marked M, and its diagram columns are emptied unless
    // clone_f_int_ext is R or I. Otherwise the beam's act_code is cleared, unless keepact_code
    // asks to keep it.
    if (actcode_M_) {
      row.Set("act_code", Value("M"));
      if (clone_f_int_ext_ != "R" && clone_f_int_ext_ != "I") {
        row.Set("diag_e", Value::Null());
        // The extra diagram columns are cleared for s_beam rows alone; e_ant rows lose just
        // diag_e.
        if (space) {
          for (std::string_view c : {"diag_elev", "diag_gain", "diag_orb_e", "diag_e_x", "loss_attch", "diag_gainx"}) {
            row.Set(c, Value::Null());
          }
        }
      }
    } else if (!keepact_code_) {
      row.Set("act_code", Value::Null());
    }
    for (std::string_view c : {"cmp_ntc_id", "cmp_beam", "f_cmp_str", "f_cmp_rec"}) row.Set(c, Value::Null());
    if (!keep_processing_data_) row.Set("f_fdg_reqd", Value::Null());
    TableRowWriter writer(cn, table, "cCloning:CloneBeamInfo");
    row.InsertInto(writer);
  } catch (const Error& e) {
    if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cCloning:CloneBeamInfo");
    throw;
  }
}

// Copies each chosen beam of the notice under its own name and direction, with its orbit links
// and, when clone_groups is set, its groups. Values of clone_beams other than 2 and 3 add no
// filter here; whether beams are wanted at all is for the caller to decide.
void cCloning::CloneNoticeBeams(int32_t old_id, int32_t new_id) {
  const std::string table = BeamTable(old_id);
  Connection& cn = SharedConnection("cCloning:CloneNoticeBeams");
  std::string sql = "SELECT beam_name, emi_rcp FROM " + table + " WHERE ntc_id = ?";
  if (clone_beams_ == 2) sql += " AND emi_rcp = 'E'";
  if (clone_beams_ == 3) sql += " AND emi_rcp = 'R'";
  sql += " ORDER BY emi_rcp, beam_name";
  const SourceRows beams = ReadRows(cn, sql, {Value(old_id)});
  for (size_t b = 0; b < beams.rows.size(); ++b) {
    // The key as stored: the trimmed name would miss a padded one.
    const std::string stored = CloneText(beams.Get(b, "beam_name"));
    const std::string emi_rcp = CloneText(beams.Get(b, "emi_rcp"));
    // The name is trimmed for this comparison alone. A skipped beam also leaves out its orbit
    // links and groups, so no group pair is recorded for it.
    if (cloneAPItoNotif_ && basic::Trim(stored) == "ADVP") continue;
    CloneBeamRow(old_id, new_id, stored, emi_rcp, stored, emi_rcp);
    CloneBeamKids("orbit_lnk", old_id, new_id, stored, emi_rcp, stored, emi_rcp);
    if (clone_groups_) CloneBeamGroups(old_id, new_id, stored, emi_rcp, stored, emi_rcp);
  }
}

void cCloning::CloneBeamGroups(int32_t old_id, int32_t new_id, const std::string& beam_name,
                               const std::string& emi_rcp, const std::string& new_beam_name,
                               const std::string& new_emi_rcp) {
  Connection& cn = SharedConnection("cCloning:CloneBeamGroups");
  // The list of groups is read in full before the first insert, so a copy into the same notice
  // does not meet its own new groups. Ordering by grp_id makes the new ids follow the order of the
  // old ones.
  const SourceRows groups =
      ReadRows(cn, "SELECT grp_id FROM grp WHERE beam_name = ? AND emi_rcp = ? AND ntc_id = ? ORDER BY grp_id",
               {Value(beam_name), Value(emi_rcp), Value(old_id)});
  if (groups.empty()) return;
  cExport allocator;
  for (size_t g = 0; g < groups.rows.size(); ++g) {
    const int32_t old_grp = basic::CLng(groups.rows[g][0]);
    const int32_t new_grp = allocator.GetNewgrpId(cn, new_id);
    // Overwritten for each group, so after a beam or notice copy newgrp_id holds the last group
    // made. The full list is in grp_id_pairs_, when it is recorded.
    newgrp_id_ = new_grp;
    if (clone_plan_ || cloneAPItoNotif_) grp_id_pairs_.push_back(GrpIdPair{.old_id = old_grp, .new_id = new_grp});
    ClonegrpLevel(old_id, new_id, old_grp, new_grp, new_beam_name, new_emi_rcp, true);
    // Reference rows are tied to findings as well as to plan data, so both switches must be set.
    if (clone_plan_ && clone_findings_) {
      Cloneap30b_ref_agg(new_id, old_grp, new_grp, new_emi_rcp);
      Cloneap30b_ref_se(new_id, old_grp, new_grp, new_emi_rcp);
    }
  }
}

// Copies the rows of a table keyed by beam name, direction and notice, replacing all three key
// parts. The table name is put into the error source so that a failure shows which table it came
// from.
void cCloning::CloneBeamKids(std::string_view table, int32_t old_id, int32_t new_id, const std::string& beam_name,
                             const std::string& emi_rcp, const std::string& new_beam_name,
                             const std::string& new_emi_rcp) {
  CopyClonedRows(table, "beam_name = ? AND emi_rcp = ? AND ntc_id = ?",
                 {Value(beam_name), Value(emi_rcp), Value(old_id)},
                 "cCloning:CloneBeamKids for " + std::string(table), [&](ClonedRow& row) {
                   row.Set("ntc_id", Value(new_id));
                   row.Set("emi_rcp", Value(new_emi_rcp));
                   row.Set("beam_name", Value(new_beam_name));
                 });
}

// ---- networks ----------------------------------------------------------------------

void cCloning::CloneNetwork(int32_t clonentc_id) {
  // A plain duplicate: apart from ntc_id the notice row is copied unchanged, so status, dates and
  // provision stay as they were. The strap and ngma switches are not consulted, and no history row
  // is written.
  Atomically([&] {
    try {
      Connection& cn = SharedConnection("cCloning:CloneNetwork");
      const SourceRows source = ReadRows(cn, "SELECT * FROM notice WHERE ntc_id = ?", {Value(clonentc_id)});
      if (source.empty()) Raise(err::kNoCurrentRecord, "cCloning:CloneNetwork");
      const int32_t new_id = GetNewNtcId(Tamblin().gCn);
      newntc_id_ = new_id;
      ClonedRow row(source, 0);
      row.Set("ntc_id", Value(new_id));
      TableRowWriter writer(cn, "notice", "cCloning:CloneNetwork");
      row.InsertInto(writer);
      for (std::string_view t : {"com_el", "attch", "geo", "strap", "ngma", "non_geo", "e_stn", "ntc_memo", "orbit",
                                 "phase", "hor_elev", "pub_ssn", "overlap"}) {
        CloneNetworkLevel(t, clonentc_id, new_id);
      }
      // Every beam, whatever clone_beams says, but for the one-direction choices.
      const int16_t chosen = clone_beams_;
      // The setting is changed for the length of the beam copy and put back on both ways out,
      // because switches persist between calls and the caller's choice must survive.
      if (chosen != 2 && chosen != 3) clone_beams_ = -1;
      try {
        CloneNoticeBeams(clonentc_id, new_id);
      } catch (...) {
        clone_beams_ = chosen;
        throw;
      }
      clone_beams_ = chosen;
    } catch (const Error& e) {
      if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cCloning:CloneNetwork");
      throw;
    }
  });
}

// Copies a network system under a new number, published in newrs49ntc_id, together with its
// manufacturers, providers, memos and member notices. A missing ntwk_syst row is passed over and
// the other rows are still copied.
void cCloning::CloneNetworkSystem(int32_t clonentc_id) {
  Atomically([&] {
    try {
      Connection& cn = SharedConnection("cCloning:CloneNTWKSYST");
      const int32_t new_no = GetNextrs49No();
      newrs49ntc_id_ = new_no;
      const SourceRows system = ReadRows(cn, "SELECT * FROM ntwk_syst WHERE rs49ntc_id = ?", {Value(clonentc_id)});
      if (!system.empty()) {
        ClonedRow row(system, 0);
        row.Set("rs49ntc_id", Value(new_no));
        TableRowWriter writer(cn, "ntwk_syst", "cCloning:CloneNTWKSYST");
        row.InsertInto(writer);
      }
      CloneRs49Rows("manufact", clonentc_id, new_no);
      CloneRs49Rows("provider", clonentc_id, new_no);
      // Memos of a system are stored with the system number in ntc_id, which is why the
      // notice-level copy serves here with system numbers.
      CloneNetworkLevel("ntc_memo", clonentc_id, new_no);
      CloneSystemNotices(clonentc_id, new_no);
    } catch (const Error& e) {
      if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cCloning:CloneNTWKSYST");
      throw;
    }
  });
}

void cCloning::CloneSystemNotices(int32_t old_no, int32_t new_no) {
  Connection& cn = SharedConnection("cCloning:CloneNTWKSYST");
  // Members are the notices whose spl_ntc_id is the old system number. The list is read before any
  // copy is made, and the copies carry the new number.
  const SourceRows members =
      ReadRows(cn, "SELECT ntc_id FROM notice WHERE spl_ntc_id = ? ORDER BY ntc_id", {Value(old_no)});
  for (size_t m = 0; m < members.rows.size(); ++m) CloneSystemNotice(new_no, basic::CLng(members.rows[m][0]));
}

void cCloning::CloneSystemNotice(int32_t new_no, int32_t member) {
  Connection& cn = SharedConnection("cCloning:CloneNTWKSYST");
  const int32_t new_id = GetNewNtcId(Tamblin().gCn);
  // Each member overwrites this output, so after a system copy newntc_id is the id of the last
  // member copied.
  newntc_id_ = new_id;
  const SourceRows source = ReadRows(cn, "SELECT * FROM notice WHERE ntc_id = ?", {Value(member)});
  if (!source.empty()) {
    ClonedRow row(source, 0);
    row.Set("ntc_id", Value(new_id));
    // Makes the copy a member of the new system; with the old number left in place it would count
    // as one more member of the source system.
    row.Set("spl_ntc_id", Value(new_no));
    TableRowWriter writer(cn, "notice", "cCloning:CloneNTWKSYST");
    row.InsertInto(writer);
  }
  CloneSystemComEl(member, new_id, new_no);
  for (std::string_view t : {"geo", "non_geo", "ntc_memo", "pub_ssn", "overlap"}) {
    CloneNetworkLevel(t, member, new_id);
  }
  // clone_beams is not reset here as CloneNetwork does, but the effect is the same: 2 and 3 limit
  // the copy to one direction and any other value takes all beams.
  CloneNoticeBeams(member, new_id);
}

// Copies the rows of a table keyed by rs49ntc_id. A row that cannot be inserted is reported in a
// message and is not raised, so the system copy can complete without it; a failure to read the
// source rows is still raised.
void cCloning::CloneRs49Rows(std::string_view table, int32_t old_no, int32_t new_no) {
  Connection& cn = SharedConnection("cCloning:CloneRs49Rows");
  const std::string upper = UpperAscii(table);
  const SourceRows rows = ReadRows(
      cn, "SELECT * FROM " + NoticeTableIdent(table, "cCloning:CloneRs49Rows") + " WHERE rs49ntc_id = ?",
      {Value(old_no)});
  if (rows.empty()) return;
  TableRowWriter writer(cn, table, "cCloning:CloneRs49Rows");
  for (size_t r = 0; r < rows.rows.size(); ++r) {
    // A refused row is told and passed over; the rows around it stay.
    SavepointGuard one_row(cn, "clone_row");
    try {
      ClonedRow row(rows, r);
      row.Set("rs49ntc_id", Value(new_no));
      row.InsertInto(writer);
      one_row.Release();
    } catch (const Error& e) {
      if (e.IsConstraintViolation()) {
        ShowMessage(upper + " already exists for ntc id " + std::to_string(new_no) + ". " + upper + " data not cloned!",
                    "cCloning");
      } else {
        ShowMessage(e.Description() + std::to_string(e.Number()), "cCloning");
      }
    }
  }
}

// The component row needs both keys changed: ntc_id to the member's copy and rs49ntc_id to the new
// system.
void cCloning::CloneSystemComEl(int32_t member, int32_t new_id, int32_t new_no) {
  CopyClonedRows("com_el", "ntc_id = ?", {Value(member)}, "cCloning:CloneNTWKSYST", [&](ClonedRow& row) {
    row.Set("ntc_id", Value(new_id));
    row.Set("rs49ntc_id", Value(new_no));
  });
}

// ---- associated earth stations ----------------------------------------------------------

void cCloning::CloneE_as_stn(int32_t newgrpid, int32_t clonegrpid, int16_t cloneseq_no) {
  Atomically([&] {
    try {
      // The station takes a new sequence number in the target group, as its old one may be in use
      // there. If that number is 5 and the source's was 3, the child rows read with seq_e_as 3 are
      // written with seq_e_as 5.
      const int16_t new_no = GetNewSeqNo(newgrpid, "e_as_stn");
      CopyClonedRows("e_as_stn", "grp_id = ? AND seq_no = ?", {Value(clonegrpid), Value(cloneseq_no)},
                     "cCloning:Clonee_as_stn", [&](ClonedRow& row) {
                       row.Set("grp_id", Value(newgrpid));
                       row.Set("seq_no", Value(new_no));
                     });
      CloneEasstn_kids(newgrpid, clonegrpid, new_no, cloneseq_no, "e_srvcls");
      CloneEasstn_kids(newgrpid, clonegrpid, new_no, cloneseq_no, "diag_e_as_stn");
    } catch (const Error& e) {
      if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cCloning:Clonee_as_stn");
      throw;
    }
  });
}

// Copies the child rows of one station, moving both parts of their link to it. Service class rows
// must succeed, while a failure on diag_e_as_stn leaves the station without its diagrams and goes
// on.
void cCloning::CloneEasstn_kids(int32_t new_grp, int32_t old_grp, int16_t new_no, int16_t old_no,
                                std::string_view table) {
  Connection& cn = SharedConnection("cCloning:CloneEasstn_kids");
  const bool tolerated = table == "diag_e_as_stn";
  SavepointGuard step(cn, "clone_table");
  try {
    CopyClonedRows(table, "grp_id = ? AND seq_e_as = ?", {Value(old_grp), Value(old_no)},
                   "cCloning:CloneEasstn_kids", [&](ClonedRow& row) {
                     row.Set("grp_id", Value(new_grp));
                     row.Set("seq_e_as", Value(new_no));
                   });
    step.Release();
  } catch (const Error&) {
    if (tolerated) return;  // the guard undoes the diagram rows alone
    throw;
  }
}

// Copies all e_as_stn rows of a group with their sequence numbers unchanged and without child
// rows. CloneE_as_stn instead takes one station, renumbers it and brings its child rows along.
void cCloning::CloneTestpnts(int32_t newgrpid, int32_t clonegrpid) {
  Atomically([&] {
    try {
      CopyClonedRows("e_as_stn", "grp_id = ?", {Value(clonegrpid)}, "cCloning:Clonee_as_stn",
                     [&](ClonedRow& row) { row.Set("grp_id", Value(newgrpid)); });
    } catch (const Error& e) {
      if (IsOdbcFailure(e)) RaiseWithEngineError(e, "cCloning:Clonee_as_stn");
      throw;
    }
  });
}

}  // namespace nimbrel
