/*
 * Selects, numbers, renumbers and copies the provn rows of a group. Selection composes the
 * statement for both Init and ReadAll, so a walk and a plain read ask for the same rows in the
 * same order. The two adding methods work out a seq_no first, open a selection if the set has
 * none, then load the pending row as the current record for the caller to complete and save.
 * ReNumberSeq and CopyProvntoGroups go to the connection directly instead.
 */
#include "cPROVNset.h"

#include <vector>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "IdAllocation.h"
#include "TamblinState.h"

namespace nimbrel {
namespace {

constexpr RecordSetDef kDef{
    .class_name = "cPROVNset",
    .source = "cprovnset",
    .table = "provn",
    .new_record = &NewRecord<cPROVN>,
    .default_order = "coord_prov, agree_st, seq_no, adm",
    .family = SetFamily::B,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValLong,
    // Older layouts lack ctry.
    .skip_missing_on_load = true,
    .skip_missing_on_write = true,
    .load_failure = LoadFailure::EndSilently,
};

const ClassRegistration kSetClass{"F5D00561-EF2C-49E2-8DD3-8A3663207AD7", "cPROVNset", &CreateObject<cPROVNset>};
const ClassRegistration kRecordClass{"933F16B3-5AEF-4AED-97A4-6E4ABA3345B3", "cPROVN", nullptr};

// The other groups of a notice, or of one beam and emi_rcp of it: the WHERE
// of a grp selection and its values.
std::string OtherGroups(int32_t srcgrp_id, int32_t ntc_id, const std::string& beam_name, const std::string& emi_rcp,
                        std::vector<Value>& params) {
  // Values are pushed in the order their placeholders appear: with a beam there are four (ntc_id,
  // beam_name, emi_rcp, srcgrp_id), without one there are two. An empty beam_name drops emi_rcp
  // from the test as well.
  std::string where = "ntc_id = ?";
  params.push_back(Value(ntc_id));
  if (!beam_name.empty()) {
    where += " AND beam_name = ? AND emi_rcp = ?";
    params.push_back(Value(beam_name));
    params.push_back(Value(emi_rcp));
  }
  where += " AND grp_id <> ?";
  // Leaving out the source group keeps its rows alive: CopyProvntoGroups deletes by this condition
  // before it reads the rows to copy.
  params.push_back(Value(srcgrp_id));
  return where;
}

}  // namespace

cPROVNset::cPROVNset() : RecordSet(kDef) {}

void cPROVNset::Selection(const Value& grp_id, const Value& coord_prov, const Value& agree_st, const Value& seq_no,
                          std::string& sql, std::vector<Value>& params) {
  // Each key given adds its condition and its value together, so placeholders and values stay in
  // step: agree_st and seq_no without a coord_prov give grp_id = ? AND agree_st = ? AND seq_no = ?
  // with three values in that order.
  sql = "SELECT * FROM provn WHERE grp_id = ?";
  params = {Value(basic::CLng(grp_id))};
  if (!agree_st.IsNull()) {
    sql += " AND agree_st = ?";
    params.push_back(Value(basic::CStr(agree_st)));
  }
  if (!coord_prov.IsNull()) {
    // Stored codes may carry blanks; both sides are compared trimmed.
    sql += " AND TRIM(coord_prov) = ?";
    params.push_back(Value(basic::Trim(basic::CStr(coord_prov))));
  }
  if (!seq_no.IsNull()) {
    sql += " AND seq_no = ?";
    params.push_back(Value(basic::CInt(seq_no)));
  }
  sql += " ORDER BY " + OrderByList();
}

void cPROVNset::Init(const Value& grp_id, const Value& coord_prov, const Value& agree_st, const Value& seq_no) {
  try {
    std::string sql;
    std::vector<Value> params;
    Selection(grp_id, coord_prov, agree_st, seq_no, sql, params);
    OpenSelection(std::move(sql), std::move(params));
  } catch (...) {
    RaiseAs(Source("Init"));
  }
}

bool cPROVNset::ReadAll(const Value& grp_id, const Value& coord_prov, const Value& agree_st, const Value& seq_no,
                        std::vector<std::shared_ptr<cPROVN>>& rows) {
  std::vector<std::shared_ptr<Record>> plain;
  const bool read = ReadComposedPlain(
      [&](std::string& sql, std::vector<Value>& params) { Selection(grp_id, coord_prov, agree_st, seq_no, sql, params); }, plain);
  return TypedRows(read, plain, rows);
}

void cPROVNset::AddNew(int32_t thegrp_id) {
  try {
    if (Tamblin().gMergeOption) throw Error(kMergeRefused, "cprovNset:AddNew", std::string(kMergeAddNewText));
    const int16_t seq = GetNewSeqNo(thegrp_id, "provn");
    // A set with no selection yet opens one on the new number, to have a recordset to add to; an
    // open selection is kept, even if it was made for another group.
    if (!rs_) Init(Value(thegrp_id), Value::Null(), Value::Null(), Value(seq));
    Recordset& rs = Rs();
    rs.AddNew();
    rs.SetField("grp_id", Value(thegrp_id));
    rs.SetField("seq_no", Value(seq));
    LoadRecord();
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
}

void cPROVNset::RefuseRemoveUnderMerge() const {
  if (Tamblin().gMergeOption) throw Error(kMergeRefused, "cprovNset:REMOVE", std::string(kMergeRemoveText));
}

void cPROVNset::Remove() {
  RefuseRemoveUnderMerge();
  RemoveRow();
}

void cPROVNset::RemoveALL() {
  // An empty selection returns before Remove could refuse.
  if (Eof() == 0) RefuseRemoveUnderMerge();
  RemoveAllRows();
}

void cPROVNset::AddNewProvn(int32_t thegrp_id, const std::string& coord_prov, const std::string& agree_st) {
  const char* source = "provnset:AddNew";
  try {
    if (Tamblin().gMergeOption) throw Error(kMergeRefused, source, std::string(kMergeAddNewText));
    const Value max = Cn().Scalar("SELECT MAX(seq_no) FROM provn WHERE grp_id = ? AND coord_prov = ? AND agree_st = ?",
                                  {Value(thegrp_id), Value(coord_prov), Value(agree_st)});
    // With no stored row of this provision and status MAX gives Null and numbering starts at 1; a
    // highest number of 4 gives 5. Two provisions of one group can therefore both hold a 1.
    const int16_t seq = max.IsNullOrEmpty() ? int16_t{1} : basic::CInt(Value(basic::CDbl(max) + 1));
    if (!rs_) Init(Value(thegrp_id), Value(coord_prov), Value(agree_st), Value(seq));
    Recordset& rs = Rs();
    rs.AddNew();
    rs.SetField("grp_id", Value(thegrp_id));
    rs.SetField("coord_prov", Value(coord_prov));
    rs.SetField("agree_st", Value(agree_st));
    rs.SetField("seq_no", Value(seq));
    LoadRecord();
  } catch (...) {
    RaiseAs(source);
  }
}

void cPROVNset::ReNumberSeq(int32_t grp_id) {
  // Every failing step is passed over: a row that could not be numbered
  // keeps its number, and the others are numbered all the same.
  try {
    // The order keeps rows of one provision and status next to each other, which the run test
    // below relies on; adm and ntwk_org settle the numbers inside a run.
    auto rs = Cn().OpenRecordset(
        "SELECT * FROM provn WHERE grp_id = ? ORDER BY coord_prov, agree_st, adm, ntwk_org", RecordsetType::Dynamic,
        LockType::Optimistic, std::vector<Value>{Value(grp_id)});
    std::string run_prov;
    std::string run_agree;
    // Two runs of three and two rows are first numbered 1001, 1002, 1003 and 1001, 1002; the
    // closing UPDATE takes off 1000 and leaves 1, 2, 3 and 1, 2.
    int16_t next = 1001;
    bool first = true;
    for (; !rs->Eof(); rs->MoveNext()) {
      try {
        const std::string prov = basic::ToText(rs->Field("coord_prov"));
        const std::string agree = basic::ToText(rs->Field("agree_st"));
        // Numbers above 1000 first, so that no row takes a number another row still holds.
        if (first || prov != run_prov || agree != run_agree) next = 1001;
        first = false;
        run_prov = prov;
        run_agree = agree;
        rs->Edit();
        rs->SetField("seq_no", Value(next++));
        rs->Update();
      } catch (const std::exception&) {
        try {
          rs->CancelUpdate();
        } catch (const std::exception&) {
        }
      }
    }
  } catch (const std::exception&) {
  }
  try {
    Cn().Execute("UPDATE provn SET seq_no = seq_no - 1000 WHERE grp_id = ?", {Value(grp_id)});
  } catch (const std::exception&) {
  }
}

void cPROVNset::CopyProvntoGroups(int32_t srcgrp_id, int32_t ntc_id, const std::string& beam_name,
                                  const std::string& emi_rcp) {
  // The copy deletes and adds rows: refused before anything changes.
  CheckMergeRemove("CopyProvntoGroups");
  Connection& cn = Cn();
  std::vector<Value> params;
  const std::string others = OtherGroups(srcgrp_id, ntc_id, beam_name, emi_rcp, params);
  // The old rows must go before the inserts, or the copies would stand beside them. They go even
  // when the source group has no provisions, and the other groups then end with none.
  cn.Execute("DELETE FROM provn WHERE grp_id IN (SELECT grp_id FROM grp WHERE " + others + ")", params);

  // The target list is held in memory because it is run through again for every source row; the
  // inner block lets go of its recordset before the inserts start.
  std::vector<Value> targets;
  {
    auto rs = cn.OpenRecordset("SELECT grp_id FROM grp WHERE " + others + " ORDER BY grp_id", RecordsetType::Snapshot,
                               LockType::ReadOnly, params);
    for (; !rs->Eof(); rs->MoveNext()) targets.push_back(rs->Field(0));
  }
  // The fields are read by position below, so this column list and the one of the INSERT must keep
  // the same order.
  auto src = cn.OpenRecordset("SELECT adm, agree_st, coord_prov, ntwk_org, seq_no FROM provn WHERE grp_id = ?",
                              RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(srcgrp_id)});
  // Two source rows and three target groups make six inserts, each copy keeping the seq_no of its
  // source row.
  for (; !src->Eof(); src->MoveNext()) {
    for (const Value& target : targets) {
      cn.Execute("INSERT INTO provn (adm, agree_st, coord_prov, ntwk_org, seq_no, grp_id) VALUES (?, ?, ?, ?, ?, ?)",
                 {src->Field(0), src->Field(1), src->Field(2), src->Field(3), src->Field(4), target});
    }
  }
}

}  // namespace nimbrel
