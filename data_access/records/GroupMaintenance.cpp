/*
 * Renumbers groups, moves them between notices and recomputes stored frequency ranges, by SQL on
 * the shared connection. Renumbering and moving write through Atomically, which joins a caller's
 * transaction or commits its own. Columns in the two fixed lists are looked up first, so a
 * database that lacks one is passed over. A move changes the freq rows before it refreshes the
 * beams, because the ranges are computed from freq by notice, beam name and emi_rcp.
 */
#include "GroupMaintenance.h"

#include <memory>
#include <optional>
#include <vector>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Error.h"
#include "RecordSetBase.h"
#include "Recordset.h"
#include "Renumbering.h"
#include "TamblinState.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

Connection& Cn(std::string_view source) { return SharedConnection(std::string(source)); }

// Columns that name a group beyond the child tables' grp_id that
// RenumGrpIdInChildTables carries.
struct GroupReference {
  std::string_view table;
  std::string_view column;
};
// A table with several group columns has one entry for each, and each entry becomes its own
// UPDATE. The grp entries also reach the row CopyGroupRow has just added, so a group that names
// itself ends up naming its new id. Names must be lower case here, because HasColumn folds only
// the database's side.
constexpr GroupReference kGroupReferences[] = {
    {"carrier_fr", "grp_id"},     {"mask_lnk1", "grp_id"},      {"mask_lnk2", "grp_id"},
    {"beam_tr", "grp_id"},        {"cost_recov", "grp_id"},     {"vr_rep_det", "grp_id"},
    {"grp_lnk", "lnk_grp_id"},    {"ovrl_epm", "grp_id_up"},    {"ex_op_grp", "beamgrp_id"},
    {"c2i_aggr", "grp_id_up"},    {"c2i_aggr", "grp_id_dn"},    {"c2i_se", "grp_id_aup"},
    {"c2i_se", "grp_id_adn"},     {"c2i_se", "grp_id_iup"},     {"c2i_se", "grp_id_idn"},
    {"ap30b_ref_agg", "grp_id_up"}, {"ap30b_ref_agg", "grp_id_dn"}, {"ap30b_ref_se", "grp_id_a"},
    {"ap30b_ref_se", "grp_id_i"}, {"pl_strap", "grp_id_up"},    {"pl_strap", "grp_id_dn"},
    {"grp", "cmp_grp_id"},        {"grp", "spl_grp_id"},        {"grp", "tgt_grp_id"},
};

// Group-keyed tables that also carry the group's notice id.
constexpr std::string_view kNoticeCarriers[] = {"grp_lnk", "cmr_grp_lnk", "mask_lnk1", "mask_lnk2", "beam_tr"};

// The default is a read-only snapshot; for_update gives the updatable recordset that CopyGroupRow
// needs for AddNew.
std::unique_ptr<Recordset> Open(Connection& cn, const std::string& sql, std::vector<Value> params,
                                bool for_update = false) {
  return cn.OpenRecordset(sql, for_update ? RecordsetType::Dynamic : RecordsetType::Snapshot,
                          for_update ? LockType::Optimistic : LockType::ReadOnly, params);
}

// column must be given in lower case: only the names read from the table are folded before
// comparing. A missing table gives false before its columns are asked for.
bool HasColumn(Connection& cn, std::string_view table, std::string_view column) {
  if (!cn.TableExists(table)) return false;
  for (const std::string& c : cn.TableColumns(table)) {
    if (basic::LCase(c) == column) return true;
  }
  return false;
}

// Runs body inside a transaction unless the caller already holds one.
template <class F>
void Atomically(Connection& cn, F&& body) {
  // With a transaction already open, nothing is committed here: the caller's commit covers the
  // work, and an exception from body passes straight to the caller.
  if (cn.InTransaction()) {
    body();
    return;
  }
  Transaction tx(cn);
  body();
  tx.Commit();
}

// Copies by field name, so the new row carries whatever columns grp has in this database. grp_id
// is set after the loop, since the loop also copies the old id.
void CopyGroupRow(Connection& cn, int32_t old_grp_id, int32_t new_grp_id) {
  try {
    auto from = Open(cn, "SELECT * FROM grp WHERE grp_id = ?", {Value(old_grp_id)});
    if (from->Eof()) return;
    // Selecting the old row only supplies an updatable recordset with grp's columns; AddNew starts
    // a new row and the selected one is not edited.
    auto to = Open(cn, "SELECT * FROM grp WHERE grp_id = ?", {Value(old_grp_id)}, true);
    to->AddNew();
    for (int i = 0; i < from->FieldCount(); ++i) to->SetField(from->FieldName(i), from->Field(i));
    to->SetField("grp_id", Value(new_grp_id));
    to->Update();
  } catch (...) {
    RaiseAs("cgrpset:copygrpcommon");
  }
}

// Gives the lowest freq_min and highest freq_max of the selected freq rows: 100 to 110 and 105 to
// 120 give 100 and 120. NaN is turned to null so that the aggregates skip it. where goes into the
// SQL as text, so its values belong in params.
std::optional<std::pair<Value, Value>> FreqRange(Connection& cn, const std::string& where,
                                                 std::vector<Value> params) {
  const Dialect& sql = cn.SqlDialect();
  auto rs = Open(cn,
                 "SELECT MIN(" + sql.NanAsNull("freq_min") + ") AS freqmin, MAX(" + sql.NanAsNull("freq_max") +
                     ") AS freqmax FROM freq WHERE " + where,
                 std::move(params));
  if (rs->Eof()) return std::nullopt;
  Value low = rs->Field(0);
  Value high = rs->Field(1);
  // MIN and MAX without grouping return a row even when nothing matches, so an empty selection
  // shows up here as nulls. Callers then leave the stored range alone.
  if (low.IsNull() || high.IsNull()) return std::nullopt;
  return std::make_pair(low, high);
}

}  // namespace

// The order of steps matters: the copy comes first so that the new id exists before other rows
// point at it, and the old row is deleted last, once the references have moved.
void RenumberGroup(int32_t old_grp_id, int32_t new_grp_id) {
  constexpr std::string_view kSource = "cgrpset:Renumgrp_id";
  try {
    Connection& cn = Cn(kSource);
    // With equal ids the closing DELETE would remove the group itself.
    if (old_grp_id == new_grp_id) return;
    const Value exists = cn.Scalar("SELECT COUNT(*) FROM grp WHERE grp_id = ?", {Value(old_grp_id)});
    // CopyGroupRow returns quietly when there is no row, so without this test the references would
    // still be moved to an id with no group.
    if (basic::CLng(exists) == 0) return;
    Atomically(cn, [&] {
      CopyGroupRow(cn, old_grp_id, new_grp_id);
      RenumGrpIdInChildTables(old_grp_id, new_grp_id);
      for (const GroupReference& r : kGroupReferences) {
        if (!HasColumn(cn, r.table, r.column)) continue;
        const std::string column = QuoteIdent(r.column);
        cn.Execute("UPDATE " + QuoteIdent(r.table) + " SET " + column + " = ? WHERE " + column + " = ?",
                   {Value(new_grp_id), Value(old_grp_id)});
      }
      try {
        cn.Execute("DELETE FROM grp WHERE grp_id = ?", {Value(old_grp_id)});
      } catch (...) {
        RaiseAs("cgrpset:deleteoldgrp");
      }
    });
  } catch (const Error& e) {
    // The steps' own sources stay; anything else is the member's.
    if (e.Source().rfind("cgrpset:", 0) == 0) throw;
    RaiseAs(kSource);
  }
}

void MoveGroupToNotice(int32_t grp_id, int32_t new_ntc_id) {
  constexpr std::string_view kSource = "cgrpset:MoveGroup";
  try {
    Connection& cn = Cn(kSource);
    auto rs = Open(cn, "SELECT ntc_id, beam_name, emi_rcp FROM grp WHERE grp_id = ?", {Value(grp_id)});
    if (rs->Eof()) return;
    // Kept from before the updates, which overwrite ntc_id; the old notice is needed later to find
    // the beam the group left.
    const Value old_ntc_id = rs->Field(0);
    const Value beam_name = rs->Field(1);
    const Value emi_rcp = rs->Field(2);
    rs.reset();
    Atomically(cn, [&] {
      cn.Execute("UPDATE grp SET ntc_id = ? WHERE grp_id = ?", {Value(new_ntc_id), Value(grp_id)});
      cn.Execute("UPDATE freq SET ntc_id = ? WHERE grp_id = ?", {Value(new_ntc_id), Value(grp_id)});
      for (std::string_view table : kNoticeCarriers) {
        if (!HasColumn(cn, table, "ntc_id")) continue;
        cn.Execute("UPDATE " + QuoteIdent(table) + " SET ntc_id = ? WHERE grp_id = ?",
                   {Value(new_ntc_id), Value(grp_id)});
      }
      // This reaches links that point at the moved group from the other side; the loop above
      // matched grp_lnk rows by their own grp_id.
      if (HasColumn(cn, "grp_lnk", "lnk_ntc_id")) {
        cn.Execute("UPDATE grp_lnk SET lnk_ntc_id = ? WHERE lnk_grp_id = ?", {Value(new_ntc_id), Value(grp_id)});
      }
    });
    // The beam the group left and the one it joined follow their freq rows.
    if (!old_ntc_id.IsNull() && !beam_name.IsNull() && !emi_rcp.IsNull()) {
      const std::string beam = basic::CStr(beam_name);
      const std::string code = basic::CStr(emi_rcp);
      // The old beam is named by the saved values, while the next call reads grp again and so
      // finds the new notice. An old beam left without freq rows keeps its range.
      UpdateBeamFreqRange(basic::CLng(old_ntc_id), beam, code, "s_beam");
      UpdateGroupsBeamFreqRange(grp_id);
    }
  } catch (...) {
    RaiseAs(kSource);
  }
}

void UpdateGroupFreqRange(int32_t grp_id) {
  constexpr std::string_view kSource = "cfreqset:UpdateFreq";
  try {
    Connection& cn = Cn(kSource);
    const auto range = FreqRange(cn, "grp_id = ?", {Value(grp_id)});
    if (!range) return;
    cn.Execute("UPDATE grp SET freq_min = ?, freq_max = ? WHERE grp_id = ?",
               {range->first, range->second, Value(grp_id)});
  } catch (...) {
    RaiseAs(kSource);
  }
}

// Finds the beam through the group's row and changes nothing when the group, its notice type, beam
// name or emi_rcp is absent. The type is trimmed and upper-cased first, so "g " counts as G.
void UpdateGroupsBeamFreqRange(int32_t grp_id) {
  Connection& cn = Cn("cgrpset:UpdateGrpsBeamFreqMinMax");
  auto grp = Open(cn, "SELECT ntc_id, beam_name, emi_rcp FROM grp WHERE grp_id = ?", {Value(grp_id)});
  if (grp->Eof() || grp->Field(0).IsNull()) return;
  const int32_t ntc_id = basic::CLng(grp->Field(0));
  const Value type = cn.Scalar("SELECT ntc_type FROM notice WHERE ntc_id = ?", {Value(ntc_id)});
  if (type.IsNull()) return;
  const std::string ntc_type = basic::UCase(basic::Trim(basic::CStr(type)));
  if (ntc_type != "G" && ntc_type != "N") return;
  if (grp->Field(1).IsNull() || grp->Field(2).IsNull()) return;
  UpdateBeamFreqRange(ntc_id, basic::CStr(grp->Field(1)), basic::CStr(grp->Field(2)), "s_beam");
}

// The range spans the freq rows of all groups that share the notice, beam name and emi_rcp, not
// those of one group.
void UpdateBeamFreqRange(int32_t ntc_id, std::string_view beam_name, std::string_view emi_rcp,
                         std::string_view beam_table) {
  constexpr std::string_view kSource = "cfreqset:UpdateFreq";
  // Only the space-station beam table carries a frequency range.
  if (basic::LCase(beam_table) != "s_beam") {
    // Thrown outside the try block, so it leaves with this code and text and does not pass through
    // RaiseAs.
    throw Error(err::kInvalidCall, std::string(kSource), "No beam table " + std::string(beam_table));
  }
  try {
    Connection& cn = Cn(kSource);
    const auto range = FreqRange(cn, "ntc_id = ? AND beam_name = ? AND emi_rcp = ?",
                                 {Value(ntc_id), Value(std::string(beam_name)), Value(std::string(emi_rcp))});
    if (!range) return;
    cn.Execute("UPDATE s_beam SET freq_min = ?, freq_max = ? WHERE ntc_id = ? AND emi_rcp = ? AND beam_name = ?",
               {range->first, range->second, Value(ntc_id), Value(std::string(emi_rcp)),
                Value(std::string(beam_name))});
  } catch (...) {
    RaiseAs(kSource);
  }
}

std::string GroupSensorType(int32_t grp_id) {
  Connection& cn = Cn("cgrpset:GetGroupSensor_type");
  const Value v = cn.Scalar("SELECT sr_type FROM grp WHERE grp_id = ?", {Value(grp_id)});
  return v.IsNullOrEmpty() ? std::string() : basic::CStr(v);
}

}  // namespace nimbrel
