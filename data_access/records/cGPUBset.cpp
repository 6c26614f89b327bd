/*
 * Keeps the publication references of a group as a numbered list: selects them, adds one at the
 * next number, renumbers them, and copies the rows of one type to other groups of a notice. Init
 * and ReadAll both build their statement in Selection, so they ask for the same rows in the same
 * order. AddNew inserts with direct SQL and then requeries the open set to land on the new row.
 * The copy works on the tables and does not requery the set.
 */
#include "cGPUBset.h"

#include <vector>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "IdAllocation.h"
#include "Renumbering.h"

namespace nimbrel {
namespace {

constexpr RecordSetDef kDef{
    .class_name = "cGPUBset",
    .source = "cGPUBset",
    .table = "gpub",
    .new_record = &NewRecord<cGPUB>,
    .default_order = "seq_no",
    .family = SetFamily::A,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValLong,
};

const ClassRegistration kSetClass{"D9625340-4BBA-403F-B123-B125D67C30CC", "cGPUBset", &CreateObject<cGPUBset>};
const ClassRegistration kRecordClass{"B48DAA49-BBD8-434A-9053-77979679717A", "cGPUB", nullptr};

constexpr const char* kCopiedType = "N";

}  // namespace

cGPUBset::cGPUBset() : RecordSet(kDef) {}

void cGPUBset::Selection(const Value& grp_id, const Value& seq_no, std::string& sql, std::vector<Value>& params) {
  sql = "SELECT * FROM gpub WHERE grp_id = ?";
  params = {Value(basic::CLng(grp_id))};
  // A Null seq_no asks for the list and a given one for a single row, so the type filter and the
  // ordering apply to the list alone. With grp_id 7 and inittype_ "N" the statement ends in
  // "grp_id = ? AND ssn_type = ? ORDER BY ...", bound to 7 and "N".
  if (seq_no.IsNull()) {
    if (!inittype_.IsNull()) {
      sql += " AND ssn_type = ?";
      params.push_back(Value(basic::CStr(inittype_)));
    }
    sql += " ORDER BY " + OrderByList();
  } else {
    sql += " AND seq_no = ?";
    params.push_back(Value(basic::CInt(seq_no)));
  }
}

void cGPUBset::Init(const Value& grp_id, const Value& seq_no) {
  try {
    std::string sql;
    std::vector<Value> params;
    Selection(grp_id, seq_no, sql, params);
    OpenSelection(std::move(sql), std::move(params));
  } catch (...) {
    RaiseAs(Source("Init"));
  }
}

bool cGPUBset::ReadAll(const Value& grp_id, const Value& seq_no, std::vector<std::shared_ptr<cGPUB>>& rows) {
  std::vector<std::shared_ptr<Record>> plain;
  const bool read = ReadComposedPlain(
      [&](std::string& sql, std::vector<Value>& params) { Selection(grp_id, seq_no, sql, params); }, plain) && plain.size() <= 32767;
  return TypedRows(read, plain, rows);
}

void cGPUBset::AddNew(int32_t thegrp_id) {
  try {
    CheckMergeAddNew("AddNew");
    // The number is fetched before Init because a set that is not open yet is opened on exactly
    // this row. For group 7 and number 4 that selection is still empty; the insert creates the row
    // and the Requery below brings it into view.
    const int16_t seq = GetNewSeqNo(thegrp_id, "gpub");
    if (!rs_) Init(Value(thegrp_id), Value(seq));
    if (inittype_.IsNull()) {
      Cn().Execute("INSERT INTO gpub (grp_id, seq_no) VALUES (?, ?)", {Value(thegrp_id), Value(seq)});
    } else {
      Cn().Execute("INSERT INTO gpub (grp_id, seq_no, ssn_type) VALUES (?, ?, ?)",
                   {Value(thegrp_id), Value(seq), Value(basic::CStr(inittype_))});
    }
    Rs().Requery();
    // An empty selection (an owner without rows) has no row to search.
    if (!Rs().Eof()) Reposition(std::to_string(seq));
    // A selection of another group shows no such row (or that group's row of
    // the number): the set turns to the group it adds for.
    if (!CurrentRowHolds("grp_id", Value(thegrp_id))) {
      // Reopened with a Null seq_no, the set lists the group's rows of inittype_, and the new row
      // is among them because it was stamped with that same type.
      Init(Value(thegrp_id), Value::Null());
      Reposition(std::to_string(seq));
    }
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
}

void cGPUBset::Renumseq_no(int32_t grp_id) {
  try {
    CheckMergeRemove("Renumseq_no");
    RenumGrpChildSeqNo("gpub", grp_id);
  } catch (...) {
    RaiseAs(Source("Renumseq_no"));
  }
}

void cGPUBset::CopySSNstoGroups(int32_t srcgrp_id, int32_t ntc_id, const std::string& beam_name,
                                const std::string& emi_rcp) {
  // The copy deletes and adds rows: refused before anything changes.
  CheckMergeRemove("CopySSNstoGroups");
  std::vector<int32_t> targets;
  try {
    targets = ReplaceCopiedRows(srcgrp_id, ntc_id, beam_name, emi_rcp);
  } catch (...) {
    RaiseAs(Source("CopySSNstoGroups"));
  }
  // Runs outside the try block, so a failure here keeps the source that Renumseq_no gives it.
  // Targets are renumbered one after another, and those before a failing one stay renumbered.
  for (const int32_t target : targets) Renumseq_no(target);
}

std::vector<int32_t> cGPUBset::ReplaceCopiedRows(int32_t srcgrp_id, int32_t ntc_id, const std::string& beam_name,
                                                 const std::string& emi_rcp) {
  Connection& cn = Cn();
  // One selection of the targets for the delete and the copies, so that every
  // group that loses its rows receives the copies.
  std::string others = "ntc_id = ?";
  std::vector<Value> params{Value(ntc_id)};
  if (!beam_name.empty()) {
    others += " AND TRIM(beam_name) = ? AND emi_rcp = ?";
    params.push_back(Value(basic::Trim(beam_name)));
    params.push_back(Value(emi_rcp));
  }
  others += " AND grp_id <> ?";
  params.push_back(Value(srcgrp_id));

  // The type comes first because its placeholder stands ahead of the group conditions in the
  // DELETE; the shared parameters follow in the order in which others was built.
  std::vector<Value> delete_params{Value(kCopiedType)};
  delete_params.insert(delete_params.end(), params.begin(), params.end());
  cn.Execute("DELETE FROM gpub WHERE ssn_type = ? AND grp_id IN (SELECT grp_id FROM grp WHERE " + others + ")",
             delete_params);

  // The ids are collected into a vector and the recordset is closed at the end of the block, since
  // the list is walked once for each source row below.
  std::vector<int32_t> targets;
  {
    auto rs = cn.OpenRecordset("SELECT grp_id FROM grp WHERE " + others + " ORDER BY grp_id", RecordsetType::Snapshot,
                               LockType::ReadOnly, params);
    for (; !rs->Eof(); rs->MoveNext()) targets.push_back(basic::CLng(rs->Field(0)));
  }
  auto src = cn.OpenRecordset(
      "SELECT pub_no, pub_ref, ssn_rev, ssn_rev_no, ssn_type FROM gpub WHERE grp_id = ? AND ssn_type = ? "
      "ORDER BY seq_no",
      RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(srcgrp_id), Value(kCopiedType)});
  // Without rows to copy the targets keep what the delete left, unnumbered.
  if (src->Eof()) return {};
  // The field positions 0 to 4 rely on the column order of this SELECT matching the first five
  // columns of the INSERT.
  for (; !src->Eof(); src->MoveNext()) {
    for (const int32_t target : targets) {
      // The number is asked for again before each insert, so that it takes the copy just added
      // into account. A target left with rows 1 and 2 gets its first copy at 3 and the next at 4,
      // which keeps the source's order.
      const int16_t seq = GetNewSeqNo(target, "gpub");
      cn.Execute(
          "INSERT INTO gpub (pub_no, pub_ref, ssn_rev, ssn_rev_no, ssn_type, seq_no, grp_id) "
          "VALUES (?, ?, ?, ?, ?, ?, ?)",
          {src->Field(0), src->Field(1), src->Field(2), src->Field(3), src->Field(4), Value(seq), Value(target)});
    }
  }
  return targets;
}

}  // namespace nimbrel
