/*
 * Rewrites the rows of one notice in place: moves them to another id, clears comparison results,
 * hands group data on to target groups, links groups by frequency overlap, numbers pages and
 * derives frequency ranges. The steps are separate statements on the shared connection, so their
 * order carries the meaning: rows are copied before their dependants move, and target rows are
 * deleted before their replacements arrive. The two carry-over routines share a reader that lists
 * group and target pairs and a helper that swaps the rows of one table. Clearing the flags wipes
 * those same pairs, so a carry-over has to run before it.
 */
#include "NoticeMaintenance.h"

#include <string_view>
#include <utility>
#include <vector>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Lookups.h"
#include "NoticeUpdates.h"
#include "Notifier.h"
#include "RecordSetBase.h"
#include "Recordset.h"
#include "RegionalSettings.h"
#include "Renumbering.h"
#include "TamblinState.h"
#include "cGEOset.h"
#include "cNON_GEOset.h"
#include "cNOTICEset.h"

namespace nimbrel {
namespace {

// A CRD notice has the id of its base notice plus this offset: 200000123 belongs to notice 123.
constexpr int32_t kCrdOffset = 200000000;
constexpr int kCriticalIcon = 16;

Connection& Cn(const std::string& source) { return SharedConnection(source); }

// Null and Empty both become "", so a missing code simply matches none of the letters it is
// compared with.
std::string TextOf(const Value& v) { return v.IsNullOrEmpty() ? std::string() : basic::CStr(v); }

// Copies each row of the old id in table to a new row under the new id.
void CopyRow(Connection& cn, std::string_view table, int32_t new_id, int32_t old_id) {
  // The column list comes from the database, so the copy takes in whatever columns the table has.
  // Both lists grow in the same pass, which keeps each value under its own column.
  std::string columns;
  std::string values;
  for (const std::string& column : cn.TableColumns(table)) {
    if (!columns.empty()) {
      columns += ", ";
      values += ", ";
    }
    columns += QuoteIdent(column);
    // Only ntc_id is replaced, by a bound value: for columns ntc_id and x the select list is the
    // cast parameter, then x. The cast gives the parameter a type, which its place in a select
    // list does not.
    values += column == "ntc_id" ? "CAST(? AS INTEGER)" : QuoteIdent(column);
  }
  const std::string ident = QuoteIdent(table);
  // The new id is bound first because the select list stands before the WHERE clause in the text.
  cn.Execute("INSERT INTO " + ident + " (" + columns + ") SELECT " + values + " FROM " + ident + " WHERE ntc_id = ?",
             {Value(new_id), Value(old_id)});
}

// The notice's groups under modification (act_code "M") with their targets.
std::vector<std::pair<int32_t, int32_t>> ModifiedGroups(Connection& cn, int32_t ntc_id) {
  // The pairs are gathered and the recordset closed before returning, so callers change group
  // tables with no reader of grp still open.
  std::vector<std::pair<int32_t, int32_t>> groups;
  auto rs =
      cn.OpenRecordset("SELECT grp_id, tgt_grp_id FROM grp WHERE ntc_id = ? AND act_code = ?", RecordsetType::Snapshot,
                       LockType::ReadOnly, std::vector<Value>{Value(ntc_id), Value(std::string("M"))});
  while (!rs->Eof()) {
    groups.emplace_back(basic::CLng(rs->Field("grp_id")), basic::CLng(rs->Field("tgt_grp_id")));
    rs->MoveNext();
  }
  rs->Close();
  return groups;
}

// The target group's rows of table are replaced by those of the group.
void ReplaceTargetRows(Connection& cn, std::string_view table, int32_t grp_id, int32_t tgt_grp_id) {
  // The delete is unconditional and comes first: moving the rows in beforehand would delete them
  // along with the old ones. A group without rows in this table therefore leaves its target with
  // none.
  cn.Execute("DELETE FROM " + QuoteIdent(table) + " WHERE grp_id = ?", {Value(tgt_grp_id)});
  RenumGrpIdInTable(table, grp_id, tgt_grp_id);
}

void SetTargetRcvDate(int32_t tgt_ntc_id, const Value& d_rcv) {
  cNOTICEset target;
  target.Init(Value(tgt_ntc_id));
  auto rec = target.CurrentObject();
  // A target that does not exist is passed over in silence, and an unchanged date causes no write.
  if (!rec || basic::Equal(rec->d_rcv(), d_rcv)) return;
  rec->d_rcv(d_rcv);
  target.Save();
}

// An internal modification of reason "A" carries its receipt date and its
// satellite's name and position over to its target notice.
void UpdateTargetFromComel(Connection& cn, int32_t ntc_id) {
  auto rs = cn.OpenRecordset("SELECT d_rcv, ntc_type, sat_name, long_nom, tgt_ntc_id FROM com_el WHERE ntc_id = ?",
                             RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(ntc_id)});
  // Without a com_el row or a target notice there is nothing to carry over, and this is no error.
  if (rs->Eof() || rs->Field("tgt_ntc_id").IsNull()) return;
  const int32_t target = basic::CLng(rs->Field("tgt_ntc_id"));
  const Value d_rcv = rs->Field("d_rcv");
  if (basic::IsDate(d_rcv)) SetTargetRcvDate(target, d_rcv);
  const std::string ntc_type = basic::CStr(rs->Field("ntc_type"));
  // The remaining values are copied out here because the snapshot is closed before the target's
  // own set is opened.
  const Value sat_name = basic::Trim(rs->Field("sat_name"));
  const float long_nom = rs->Field("long_nom").IsNull() ? 0.0f : basic::CSng(rs->Field("long_nom"));
  rs->Close();
  if (ntc_type == "G") {
    cGEOset geo;
    geo.Init(Value(target));
    auto rec = geo.CurrentObject();
    // Unlike a missing target notice, a missing position row is an error. The receipt date may
    // already have been saved by then.
    if (!rec) Raise(err::kObjectNotSet, "cGEOset");
    rec->sat_name(sat_name);
    // Null was read as 0 above, so 0 means "no position given" and the target keeps its own
    // long_nom.
    if (long_nom != 0.0f) rec->long_nom(Value(long_nom));
    geo.Save();
  } else {
    // Every type other than "G" comes here, and only the name is carried over.
    cNON_GEOset non_geo;
    non_geo.Init(Value(target));
    auto rec = non_geo.CurrentObject();
    if (!rec) Raise(err::kObjectNotSet, "cNON_GEOset");
    rec->sat_name(sat_name);
    non_geo.Save();
  }
}

}  // namespace

void RenumberNoticeId(int32_t old_ntc_id, int32_t new_ntc_id) {
  const std::string source = "cNOTICEset:RenumNtc";
  try {
    Connection& cn = Cn(source);
    // The notice row is copied first, so the rows that follow never stand under an id that has no
    // notice.
    for (std::string_view table : {"notice", "geo", "non_geo", "e_stn", "s_beam", "e_ant"}) {
      CopyRow(cn, table, new_ntc_id, old_ntc_id);
    }
    // Dependent rows move only now, when their parents exist under both ids.
    RenumNoticeLevelNtcId(old_ntc_id, new_ntc_id);
    for (std::string_view table : {"sat_oper", "overlap", "vrs_ntwk", "mask_lnk1", "mask_lnk2"}) {
      RenumTableNtcId(table, old_ntc_id, new_ntc_id);
    }
    // The old rows go last, with the notice itself at the very end, once their dependants have
    // moved to the new id.
    for (std::string_view table : {"e_ant", "e_stn", "s_beam", "geo", "non_geo", "notice"}) {
      cn.Execute("DELETE FROM " + QuoteIdent(table) + " WHERE ntc_id = ?", {Value(old_ntc_id)});
    }
  } catch (...) {
    RaiseAs(source);
  }
}

void ClearNoticeFlags(int32_t ntc_id) {
  const std::string source = "cNOTICEset:ClearFlags";
  try {
    Connection& cn = Cn(source);
    auto rs = cn.OpenRecordset("SELECT ntc_id, ntc_type FROM notice WHERE ntc_id = ?", RecordsetType::Snapshot,
                               LockType::ReadOnly, std::vector<Value>{Value(ntc_id)});
    // An unknown notice ends the work here, before any group or beam is touched.
    if (rs->Eof()) return;
    const std::string ntc_type = TextOf(rs->Field("ntc_type"));
    rs->Close();
    std::string beam_table;
    if (ntc_type == "G" || ntc_type == "N")
      beam_table = "s_beam";
    else if (ntc_type == "S" || ntc_type == "T" || ntc_type == "R")
      beam_table = "e_ant";
    if (ntc_type == "G") {
      ClearTableActCode("STRAP", ntc_id);
      ClearTableActCode("NGMA", ntc_id);
    }
    if (!beam_table.empty()) {
      cn.Execute("UPDATE " + QuoteIdent(beam_table) +
                     " SET act_code = NULL, beam_old = NULL, f_fdg_reqd = NULL, f_cmp_rec = NULL, f_cmp_str = NULL,"
                     " cmp_ntc_id = NULL, cmp_beam = NULL WHERE ntc_id = ?",
                 {Value(ntc_id)});
    }
    SetFdgGroupsUpdateDate(Value(ntc_id));  // reads f_fdg_reqd, so before it is cleared
    // Clearing act_code and tgt_grp_id together means ModifiedGroups finds no groups for this
    // notice afterwards, so data meant for the target groups must be carried over earlier.
    cn.Execute(
        "UPDATE grp SET act_code = NULL, tgt_grp_id = NULL, f_fdg_reqd = NULL, f_cmp_rec = NULL, f_cmp_str = NULL,"
        " cmp_grp_id = NULL, f_cmp_eas = NULL, f_cmp_emi = NULL, f_cmp_fdg = NULL, f_cmp_freq = NULL,"
        " f_cmp_gpub = NULL, f_cmp_prov = NULL, f_cmp_sas = NULL, f_cost_rec = NULL WHERE ntc_id = ?",
        {Value(ntc_id)});
  } catch (...) {
    RaiseAs(source);
  }
}

void CarryCrdOver(int32_t crd_ntc_id) {
  const std::string source = "CRD_Update";
  try {
    Connection& cn = Cn(source);
    const std::string kind = GetCrdLetter(crd_ntc_id);
    const int32_t base_ntc_id = crd_ntc_id - kCrdOffset;
    const bool carries_provisions = kind == "D" || kind == "E";
    for (const auto& [grp_id, tgt_grp_id] : ModifiedGroups(cn, crd_ntc_id)) {
      // The target keeps its provisions unless the CRD brings new ones.
      if (carries_provisions) ReplaceTargetRows(cn, "provn", grp_id, tgt_grp_id);
      // The gpub rows are replaced for every kind of CRD, unlike the provisions above.
      ReplaceTargetRows(cn, "gpub", grp_id, tgt_grp_id);
    }
    if (kind == "A") {
      // All tr_provn rows of the base notice make way for those of the CRD; left in place, they
      // would mix with the new ones.
      cn.Execute("DELETE FROM tr_provn WHERE ntc_id = ?", {Value(base_ntc_id)});
      RenumTableNtcId("tr_provn", crd_ntc_id, base_ntc_id);
    } else if (kind == "E") {
      // Only the base notice's rows under 9.41 are dropped, and those under other provisions stay.
      // TRIM lets a value padded with blanks match as well.
      cn.Execute("DELETE FROM tr_aff_ntw WHERE ntc_id = ? AND TRIM(coord_prov) = ?",
                 {Value(base_ntc_id), Value(std::string("9.41"))});
      RenumTableNtcId("tr_aff_ntw", crd_ntc_id, base_ntc_id);
    }
  } catch (...) {
    RaiseAs(source);
  }
}

void CarryInternalModOver(int32_t intmod_ntc_id) {
  const std::string source = "CRD_Update";
  try {
    Connection& cn = Cn(source);
    const std::string ntf_rsn =
        TextOf(cn.Scalar("SELECT ntf_rsn FROM notice WHERE ntc_id = ?", {Value(intmod_ntc_id)}));
    // Reason "A" works on the notice as a whole through com_el and leaves the groups alone; any
    // other reason goes group by group.
    if (ntf_rsn == "A") {
      UpdateTargetFromComel(cn, intmod_ntc_id);
      return;
    }
    for (const auto& [grp_id, tgt_grp_id] : ModifiedGroups(cn, intmod_ntc_id)) {
      ReplaceTargetRows(cn, "fdg_ref", grp_id, tgt_grp_id);
      ReplaceTargetRows(cn, "gpub", grp_id, tgt_grp_id);
    }
  } catch (...) {
    RaiseAs(source);
  }
}

void StampNoticeUpdateDate(int32_t ntc_id) noexcept {
  try {
    // The connection is fetched inside the try, so a failure to get one is swallowed like a failed
    // update.
    Cn("cNOTICEset")
        .Execute("UPDATE notice SET d_upd = ? WHERE ntc_id = ?",
                 {RegionalDate(Value::Date(basic::Today())), Value(ntc_id)});
  } catch (...) {  // a stamp that cannot be written is not worth a failure
  }
}

// Existing links are not looked for, so a caller that repeats the insert must delete the old rows
// first. Two ranges overlap when each starts below the end of the other: 100-200 and 150-300 link,
// since 100 < 300 and 200 > 150, while 100-200 and 200-300 do not, since 200 > 200 fails. A NaN
// end is read as Null, which makes the comparison unknown, so a group without a full range gets no
// link.
void InsertOverlappingGroupLinks(Connection& cn, int32_t nid, const std::string& ntf_rsn, const std::string& lnk_rsn) {
  // The values are bound in the order of the question marks; lnk_rsn appears twice, once as stored
  // text and once as the filter on ntc_lnk.
  cn.Execute(
      "INSERT INTO grp_lnk (grp_id, lnk_grp_id, ntc_id, lnk_ntc_id, ntf_rsn, lnk_ntf_rsn)"
      " SELECT g1.grp_id, g2.grp_id, g1.ntc_id, g2.ntc_id, CAST(? AS VARCHAR(12)), CAST(? AS VARCHAR(1))"
      " FROM grp g1, grp g2 WHERE g1.ntc_id = ?"
      " AND g2.ntc_id IN (SELECT lnk_ntc_id FROM ntc_lnk WHERE ntc_id = ? AND lnkntf_rsn = ?)"
      " AND " + cn.SqlDialect().NanAsNull("g1.freq_min") + " < " + cn.SqlDialect().NanAsNull("g2.freq_max") +
          " AND " + cn.SqlDialect().NanAsNull("g1.freq_max") + " > " + cn.SqlDialect().NanAsNull("g2.freq_min"),
      {Value(ntf_rsn), Value(lnk_rsn), Value(nid), Value(nid), Value(lnk_rsn)});
}

void CreateNoticeGroupLinks(int32_t nid, const std::string& cur_cat, int16_t& res_flag) noexcept {
  try {
    Connection& cn = Cn("cNOTICEset");
    auto links = cn.OpenRecordset("SELECT lnk_ntc_id, lnkntf_rsn FROM ntc_lnk WHERE ntc_id = ?",
                                  RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(nid)});
    while (!links->Eof()) {
      const int32_t lnk_ntc_id = basic::CLng(links->Field("lnk_ntc_id"));
      const std::string lnk_rsn = TextOf(links->Field("lnkntf_rsn"));
      // Only linked notices found in com_el trigger a rebuild.
      if (GetComElNtcId(Tamblin().gCn, lnk_ntc_id) == lnk_ntc_id) {
        // Delete and insert both cover the whole reason, not just this linked notice. If two
        // linked notices share a reason, the second pass deletes what the first stored and builds
        // the same set again, so no duplicates arise.
        cn.Execute("DELETE FROM grp_lnk WHERE ntc_id = ? AND lnk_ntf_rsn = ?", {Value(nid), Value(lnk_rsn)});
        // Set before the insert so that a failure there leaves the caller with 0: old links gone,
        // new ones not stored.
        res_flag = 0;
        InsertOverlappingGroupLinks(cn, nid, cur_cat, lnk_rsn);
        res_flag = -1;
      }
      links->MoveNext();
    }
    links->Close();
  } catch (const std::exception& e) {
    // The library's own errors show their description; other exceptions fall back to their general
    // text.
    const auto* error = dynamic_cast<const Error*>(&e);
    ShowMessage("Error storing grp_lnk for notice: " + std::to_string(nid) + "\r" +
                    (error ? error->Description() : std::string(e.what())),
                "", msgbox::kOkOnly | kCriticalIcon);
  }
}

void PaginateNoticeGroups(int32_t ntc_id) {
  // Ending the order with grp_id settles ties between groups of the same beam, so repeated runs
  // number the pages alike. The recordset is an updatable one because each row is edited as it is
  // passed.
  auto rs = Cn("cNOTICEset")
                .OpenRecordset("SELECT * FROM grp WHERE ntc_id = ? ORDER BY emi_rcp DESC, beam_name ASC, grp_id",
                               RecordsetType::Dynamic, LockType::Optimistic, std::vector<Value>{Value(ntc_id)});
  int32_t page_no = 0;
  while (!rs->Eof()) {
    // Checked before the narrowing below, as 32768 does not fit the 16-bit page_no. Pages numbered
    // up to that point stay written.
    if (++page_no > 32767) Raise(err::kOverflow, "cNOTICEset");
    rs->Edit();
    rs->SetField("page_no", Value(static_cast<int16_t>(page_no)));
    rs->Update();
    rs->MoveNext();
  }
  rs->Close();
}

namespace {

// The range of a freq aggregate row, when both ends are present and above 0.
bool UsableRange(const Recordset& rs) {
  const Value& lo = rs.Field("freqmin");
  const Value& hi = rs.Field("freqmax");
  // The Null tests come first so that only real numbers are converted. One row with freq_min 0
  // brings the minimum to 0 and makes the whole range unusable, even if other rows start at 100.
  return !lo.IsNull() && !hi.IsNull() && basic::CDbl(lo) > 0 && basic::CDbl(hi) > 0;
}

}  // namespace

void UpdateNoticeGroupsFreqRange(int32_t ntc_id) {
  Connection& cn = Cn("cNOTICEset");
  // NaN is turned into Null because MIN and MAX skip Nulls, so one bad row does not spoil the
  // range. Groups without freq rows do not appear in the result and keep the range they have.
  auto rs = cn.OpenRecordset(
      "SELECT grp_id, MIN(" + cn.SqlDialect().NanAsNull("freq_min") + ") AS freqmin, MAX(" +
          cn.SqlDialect().NanAsNull("freq_max") + ") AS freqmax FROM freq WHERE ntc_id = ? GROUP BY grp_id ORDER BY grp_id",
      RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(ntc_id)});
  while (!rs->Eof()) {
    // An unusable range is skipped rather than written, so the group's earlier values survive.
    if (UsableRange(*rs)) {
      cn.Execute(
          "UPDATE grp SET freq_min = ?, freq_max = ? WHERE grp_id = ?",
          {Value(basic::CDbl(rs->Field("freqmin"))), Value(basic::CDbl(rs->Field("freqmax"))), rs->Field("grp_id")});
    }
    rs->MoveNext();
  }
  rs->Close();
}

void UpdateNoticeBeamsFreqRange(int32_t ntc_id) {
  Connection& cn = Cn("cNOTICEset");
  // The range of a beam spans all its groups: rows are gathered by emi_rcp and beam_name, the same
  // columns that pick the beam in the update below.
  auto rs = cn.OpenRecordset(
      "SELECT ntc_id, emi_rcp, beam_name, MIN(" + cn.SqlDialect().NanAsNull("freq_min") + ") AS freqmin, MAX(" +
          cn.SqlDialect().NanAsNull("freq_max") +
          ") AS freqmax FROM freq WHERE ntc_id = ? GROUP BY ntc_id, emi_rcp, beam_name ORDER BY ntc_id, emi_rcp, "
          "beam_name",
      RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(ntc_id)});
  while (!rs->Eof()) {
    if (UsableRange(*rs)) {
      // Only space beams: earth-station antennas keep their ranges.
      cn.Execute("UPDATE s_beam SET freq_min = ?, freq_max = ? WHERE ntc_id = ? AND emi_rcp = ? AND beam_name = ?",
                 {Value(basic::CDbl(rs->Field("freqmin"))), Value(basic::CDbl(rs->Field("freqmax"))), Value(ntc_id),
                  Value(TextOf(rs->Field("emi_rcp"))), Value(TextOf(rs->Field("beam_name")))});
    }
    rs->MoveNext();
  }
  rs->Close();
}

}  // namespace nimbrel
