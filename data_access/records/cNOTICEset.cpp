/*
 * Edits notice rows and keeps the matching com_el summary row in step. A selection must be opened
 * by Init, InitRS49 or AddNew before Save, which works on the current row and its record and runs
 * UpdateComel before UpdateRec. Loading, searching and column writing come from the shared record
 * set, steered by kDef and the column flags of the record. Remove takes its id from the open row,
 * while the other deleting and whole-notice methods pass the id they are given to free functions
 * and do not look at the selection.
 */
#include "cNOTICEset.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "IdAllocation.h"
#include "NoticeMaintenance.h"
#include "NoticeRemoval.h"
#include "RegionalSettings.h"
#include "TamblinState.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}};

constexpr RecordSetDef kDef{
    .class_name = "cNOTICEset",
    .source = "cNOTICEset",
    .table = "notice",
    .new_record = &NewRecord<cNOTICE>,
    .keys = kKeys,
    .family = SetFamily::Own,
    .reposition_column = "ntc_id",
    .reposition_key = RepositionKey::Long,
    .skip_missing_on_load = true,
    .skip_missing_on_write = true,
    .load_failure = LoadFailure::EndSilently,
    .reposition_keeps_record = true,
};

// The notice's columns in the summary row, with the summary's own write
// rules (st_cur writes "" as Null here, but as held into the notice row).
constexpr ColumnDef kSummaryColumns[] = {
    {"adm", ColumnKind::Text},         {"adm_ref_id", ColumnKind::Text},
    {"act_code", ColumnKind::Text},    {"ntc_type", ColumnKind::Text},
    {"d_rcv", ColumnKind::Date},       {"ntc_id", ColumnKind::Variant},
    {"tgt_ntc_id", ColumnKind::Variant, col::kZeroAsNull},
    {"ntwk_org", ColumnKind::Text},    {"ntf_rsn", ColumnKind::Text},
    {"wic_no", ColumnKind::Variant},   {"wic_part", ColumnKind::Variant},
    {"plan_id", ColumnKind::Text},     {"prov", ColumnKind::Text},
    {"st_cur", ColumnKind::Text},
};

const ClassRegistration kSetClass{"2EE34BEA-321F-471A-8174-F504CF47BDE5", "cNOTICEset", &CreateObject<cNOTICEset>};
// The null creator means that the record class is registered without a function to make one;
// records come from new_record in kDef.
const ClassRegistration kRecordClass{"28E9870A-6211-4192-8CB1-CEE1EB9AE2A3", "cNOTICE", nullptr};

}  // namespace

cNOTICEset::cNOTICEset() : RecordSet(kDef) {}

void cNOTICEset::Init(const Value& ntc_id) { InitKeys({ntc_id}); }

void cNOTICEset::InitforTest(const Value& ntc_id) {
  try {
    // Only eight columns are selected, so load is false: there is no full row here to fill a
    // record from.
    OpenSelection(
        "SELECT ntc_id, ntc_type, ntf_rsn, adm_ref_id, adm, d_rcv, act_code, tgt_ntc_id FROM notice WHERE ntc_id = ?",
        {KeyValue(ntc_id, KeyBind::Long)}, /*load=*/false);
  } catch (...) {
    RaiseAs(Source("Init"));
  }
}

void cNOTICEset::InitRS49(int32_t ntwk_id) {
  try {
    OpenSelection("SELECT * FROM notice WHERE spl_ntc_id = ?", {Value(ntwk_id)}, /*load=*/true, /*snapshot=*/true);
  } catch (...) {
    RaiseAs(Source("InitRS49"));
  }
}

void cNOTICEset::Reposition_RS49(std::string& Dir) { RepositionAs(Dir, "RepositionRS49"); }

void cNOTICEset::AddNew(const Value& ntc_id) {
  try {
    CheckMergeAddNew("AddNew");
    // A Null key asks for a new id; any other value must convert, so a text that is no number
    // raises before the insert.
    const int32_t id = ntc_id.IsNull() ? GetNewNtcId(Tamblin().gCn) : basic::CLng(ntc_id);
    // The insert goes through the connection and not the selection, so AddNew needs no earlier
    // Init; the Init after it makes the new row current.
    Cn().Execute("INSERT INTO notice (ntc_id) VALUES (?)", {Value(id)});
    Init(Value(id));
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
}

void cNOTICEset::Save() {
  try {
    Recordset& rs = Rs();
    // UpdateComel writes through the connection and UpdateRec through the selection, so both must
    // accept changes. Testing them here keeps the summary from changing when the notice row cannot
    // follow.
    if (!Cn().Updatable() || !rs.Updatable()) {
      throw Error(kNotUpdatable, Source("Save"), "Database or Recordset not updatable.");
    }
    // Both helpers dereference the current record, so a selection without one has to stop here,
    // before the summary is touched.
    if (!current_) Raise(err::kObjectNotSet, Source("Save"));
    UpdateComel();
    UpdateRec();
  } catch (...) {
    RaiseAs(Source("Save"));
  }
}

void cNOTICEset::UpdateComel() {
  try {
    const cNOTICE& rec = *CurrentObject();
    // Each step of the summary write passes over an engine failure without
    // an engine error of its own.
    const std::string source = Source("UpdateComel");
    // Declared outside the lambda because a passed-over failure of the open returns normally and
    // leaves this pointer null, which the test below turns into an error.
    std::unique_ptr<Recordset> rs;
    PassingEmptyEngineErrors(source, [&] {
      rs = Cn().OpenRecordset("SELECT * FROM com_el WHERE ntc_id = ?", RecordsetType::Dynamic,
                              LockType::Optimistic, std::vector<Value>{rec.ntc_id()});
    });
    if (!rs) Raise(err::kObjectNotSet, Source("UpdateComel"));
    // Bof and Eof together mean that no summary row exists. A row added here gets its key from the
    // column loop, since ntc_id is one of the summary columns.
    PassingEmptyEngineErrors(source, [&] {
      if (rs->Bof() && rs->Eof()) rs->AddNew();
      else rs->Edit();
    });
    // Each column has its own wrapper, so a passed-over failure loses that column alone and the
    // later ones are still written. The flags apply per column: a tgt_ntc_id of 0 goes out as
    // Null, while a wic_no of 0 stays 0.
    for (const ColumnDef& c : kSummaryColumns) {
      PassingEmptyEngineErrors(source,
                               [&] { rs->SetField(c.name, WriteValueFor(rec.Get(c.name), c.kind, c.flags)); });
    }
    PassingEmptyEngineErrors(source, [&] { rs->Update(); });
    rs->Close();
  } catch (...) {
    RaiseAs(Source("UpdateComel"));
  }
}

// Sets d_upd on the record before the columns are written, so the date reaches the row with the
// rest and the caller's record shows it after Save as well.
void cNOTICEset::UpdateRec() {
  try {
    // The row records the day of the save, whatever the caller put there.
    CurrentObject()->d_upd(RegionalDate(Value::Date(basic::Now())));
    Recordset& rs = Rs();
    rs.Edit();
    WriteColumns();
    rs.Update();
  } catch (...) {
    RaiseAs(Source("UpdateRec"));
  }
}

// ---- deleting (NoticeRemoval.h) ----------------------------------------------

void cNOTICEset::Remove() {
  try {
    // The id is read from the row and not from the record, so a caller's change to the record's
    // ntc_id cannot redirect the deletion. An id of 0 deletes nothing.
    const int32_t ntc_id = basic::CLng(Rs().Field("ntc_id"));
    if (ntc_id != 0) RemoveWholeNotice(ntc_id);
  } catch (...) {
    RaiseAs(Source("Remove"));
  }
}

void cNOTICEset::RemoveMygrpsKids(int32_t ntc_id) { RemoveNoticeGroupKids(ntc_id); }
void cNOTICEset::RemoveMygrps(int32_t ntc_id) { RemoveNoticeGroups(ntc_id); }
// The namespace qualifier is needed: without it the name would find this member first and the call
// would recurse without end.
void cNOTICEset::RemoveNoticeLevelRows(int32_t thentc_id) { nimbrel::RemoveNoticeLevelRows(thentc_id); }
void cNOTICEset::Remove30BRefSit(int32_t thentc_id) { RemoveNotice30BRefSit(thentc_id); }
void cNOTICEset::RemovePlanNtwkPack(int32_t ntc_id) { RemoveNoticePlanNtwkPack(ntc_id); }
void cNOTICEset::RemoveRS49_IDates(int32_t thentc_id) { RemoveNoticeRS49IDates(thentc_id); }
void cNOTICEset::RemoveMyNtcLinks(int32_t thentc_id) { RemoveNoticeOwnLinks(thentc_id); }

// ---- changing a whole notice (NoticeMaintenance.h) -----------------------------

void cNOTICEset::Renumntc_id(int32_t oldntcid, int32_t newntcid) {
  // Stays outside the try so that a failure of the renumbering keeps its own source; only a
  // failure to reopen is raised under RenumNtc.
  RenumberNoticeId(oldntcid, newntcid);
  try {
    Init(Value(newntcid));
  } catch (...) {
    RaiseAs(Source("RenumNtc"));
  }
}

void cNOTICEset::ClearFlags(int32_t ntc_id) { ClearNoticeFlags(ntc_id); }
void cNOTICEset::CRD_Update(int32_t crd_ntc_id) { CarryCrdOver(crd_ntc_id); }
void cNOTICEset::InternalMod_Update(int32_t intmod_ntc_id) { CarryInternalModOver(intmod_ntc_id); }
void cNOTICEset::SetDateUpdateNow(int32_t ntc_id) { StampNoticeUpdateDate(ntc_id); }
void cNOTICEset::CreateGrpLinks(int32_t NID, const std::string& CurCat, int16_t& resFlag) {
  CreateNoticeGroupLinks(NID, CurCat, resFlag);
}
void cNOTICEset::PaginateMyGroups(int32_t ntc_id) { PaginateNoticeGroups(ntc_id); }
void cNOTICEset::UpdateMyGroupsFreqStuff(int32_t ntc_id) { UpdateNoticeGroupsFreqRange(ntc_id); }
void cNOTICEset::UpdatemyBeamsFreqStuff(int32_t ntc_id) { UpdateNoticeBeamsFreqRange(ntc_id); }

}  // namespace nimbrel
