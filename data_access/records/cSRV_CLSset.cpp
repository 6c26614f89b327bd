/*
 * Adds srv_cls rows to a group and keeps them numbered: AddNew takes the next seq_no for a new
 * row, SplitRow gives the row the set stands on another group and number, and Renumseq_no hands
 * the renumbering to a shared routine.
 */
#include "cSRV_CLSset.h"

#include "ClassFactory.h"
#include "IdAllocation.h"
#include "Renumbering.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"grp_id", KeyBind::Long}, {"seq_no", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cSRV_CLSset",
    .source = "csrv_clsset",
    .table = "srv_cls",
    .new_record = &NewRecord<cSRV_CLS>,
    .keys = kKeys,
    .default_order = "seq_no",
    .family = SetFamily::B,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValLong,
};

const ClassRegistration kSetClass{"A0ECC9DA-EA75-4E7B-A580-7A3CBC17349E", "cSRV_CLSset", &CreateObject<cSRV_CLSset>};
const ClassRegistration kRecordClass{"DA2DF781-93B7-4027-BDF0-5364C06EE573", "cSRV_CLS", &CreateObject<cSRV_CLS>};

}  // namespace

cSRV_CLSset::cSRV_CLSset() : RecordSet(kDef) {}

void cSRV_CLSset::Init(const Value& grp_id, const Value& seq_no) { InitKeys({grp_id, seq_no}); }

void cSRV_CLSset::AddNew(int32_t thegrp_id) {
  try {
    CheckMergeAddNew("AddNew");
    const int16_t seq = GetNewSeqNo(thegrp_id, "srv_cls");
    // The number is already known here, so a set with no selection opens one on exactly that key;
    // an open selection is kept and takes the new row.
    if (!rs_) Init(Value(thegrp_id), Value(seq));
    AddNewKeys({Value(thegrp_id), Value(seq)});
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
}

void cSRV_CLSset::SplitRow(int32_t newgrp_id, int16_t newseq_no) {
  try {
    Recordset& rs = Rs();
    // A row still being added is already open for writing, so Edit is called just for a row in
    // another state. The fields are set on the recordset itself; the loaded record object is not
    // refreshed here.
    if (rs.GetEditMode() != EditMode::Add) rs.Edit();
    rs.SetField("grp_id", Value(newgrp_id));
    rs.SetField("seq_no", Value(newseq_no));
    rs.Update();
  } catch (...) {
    RaiseAs(Source("SplitRow"));
  }
}

void cSRV_CLSset::Renumseq_no(int32_t grp_id) {
  try {
    RenumGrpChildSeqNo("srv_cls", grp_id);
  } catch (...) {
    RaiseAs(Source("RenumSeq"));
  }
}

}  // namespace nimbrel
