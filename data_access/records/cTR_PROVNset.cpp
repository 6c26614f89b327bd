/*
 * Numbers the provisions of a notice, both for new rows and for a whole notice at once.
 * AddNewProvn takes its number from the table, not from the open selection, and leaves a pending
 * row in the set for Save. ReNumberSeq writes to the table directly through a recordset of its
 * own.
 */
#include "cTR_PROVNset.h"

#include <optional>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "TamblinState.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long},
                            {"coord_prov", KeyBind::Text},
                            {"agree_st", KeyBind::Text},
                            {"wic_no", KeyBind::Integer},
                            {"seq_no", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cTR_PROVNset",
    .source = "ctr_provnset",
    .table = "tr_provn",
    .new_record = &NewRecord<cTR_PROVN>,
    .keys = kKeys,
    .default_order = "coord_prov, agree_st, wic_no, seq_no, adm",
    .family = SetFamily::B,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValLong,
};

const ClassRegistration kSetClass{"50DA7CBF-C965-4FA2-9797-299671B7E733", "cTR_PROVNset", &CreateObject<cTR_PROVNset>};
const ClassRegistration kRecordClass{"9692545F-8CBA-40A0-97B4-402522EA7503", "cTR_PROVN", nullptr};

// Numbers are first raised past any in use, so that no two rows share one
// while the run is renumbered, then lowered together.
constexpr int16_t kRaised = 1000;

}  // namespace

cTR_PROVNset::cTR_PROVNset() : CoordinationRecordSet(kDef) {}

void cTR_PROVNset::Init(const Value& ntc_id, const Value& coord_prov, const Value& agree_st, const Value& wic_no,
                        const Value& seq_no) {
  const Value keys[] = {ntc_id, coord_prov, agree_st, wic_no, seq_no};
  InitTerms(keys);
}

void cTR_PROVNset::AddNew(int32_t thentc_id) { AddNewNumbered(thentc_id); }

void cTR_PROVNset::AddNewProvn(int32_t thentc_id, int16_t wic_no, const std::string& coord_prov,
                               const std::string& agree_st) {
  const std::string source = "trprovnset:AddNew";
  try {
    if (Tamblin().gMergeOption) throw Error(kMergeRefused, source, "AddNew not allowed for merge");
    // With rows 1, 2 and 5 in the run the new number is 6: gaps are not filled. A run without rows
    // gives a Null maximum, and counting starts at 1.
    const Value last = Cn().Scalar(
        "SELECT MAX(seq_no) FROM tr_provn WHERE ntc_id = ? AND wic_no = ? AND coord_prov = ? AND agree_st = ?",
        {Value(thentc_id), Value(wic_no), Value(coord_prov), Value(agree_st)});
    const int16_t seq_no = last.IsNull() ? int16_t{1} : basic::CInt(Value(basic::CLng(last) + 1));
    // No row of the run has this number yet, so this Init selects none and only opens the set. A
    // selection already open is kept.
    if (!IsOpen()) Init(Value(thentc_id), Value(coord_prov), Value(agree_st), Value(wic_no), Value(seq_no));
    Recordset& rs = Rs();
    rs.AddNew();
    rs.SetField("ntc_id", Value(thentc_id));
    rs.SetField("wic_no", Value(wic_no));
    rs.SetField("coord_prov", Value(coord_prov));
    rs.SetField("agree_st", Value(agree_st));
    rs.SetField("seq_no", Value(seq_no));
    // Brings the keys just set into the current record; without an Update the row is not yet in
    // the table.
    LoadRecord();
  } catch (...) {
    RaiseAs(source);
  }
}

void cTR_PROVNset::ReNumberSeq(int32_t ntc_id) {
  Connection& cn = Cn();
  std::optional<Transaction> all_or_nothing;
  // Inside a caller's transaction nothing is committed here; the caller decides whether the new
  // numbers stay.
  if (!cn.InTransaction()) all_or_nothing.emplace(cn);
  auto rs =
      cn.OpenRecordset("SELECT * FROM tr_provn WHERE ntc_id = ? ORDER BY wic_no, coord_prov, agree_st, adm, ntwk_org",
                       RecordsetType::Dynamic, LockType::Optimistic, std::vector<Value>{Value(ntc_id)});
  std::optional<double> wic_no;
  std::string coord_prov;
  std::string agree_st;
  int32_t seq_no = 0;
  while (!rs->Eof()) {
    const double row_wic = basic::CDbl(rs->Field("wic_no"));
    const std::string row_prov = basic::CStr(rs->Field("coord_prov"));
    const std::string row_st = basic::CStr(rs->Field("agree_st"));
    // wic_no is empty before the first row, so that row starts a run even if its texts equal the
    // initial empty strings.
    if (!wic_no || *wic_no != row_wic || coord_prov != row_prov || agree_st != row_st) {
      wic_no = row_wic;
      coord_prov = row_prov;
      agree_st = row_st;
      seq_no = kRaised;
    }
    // A run of three rows gets 1001, 1002 and 1003, which the closing UPDATE turns into 1, 2 and
    // 3. The query does not order by seq_no, so writing it does not change a row's place in the
    // walk.
    ++seq_no;
    rs->Edit();
    rs->SetField("seq_no", Value(basic::CInt(Value(seq_no))));
    rs->Update();
    rs->MoveNext();
  }
  rs->Close();
  cn.Execute("UPDATE tr_provn SET seq_no = seq_no - ? WHERE ntc_id = ?", {Value(kRaised), Value(ntc_id)});
  if (all_or_nothing) all_or_nothing->Commit();
}

}  // namespace nimbrel
