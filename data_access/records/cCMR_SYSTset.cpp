/*
 * Keeps the cmr_syst rows of a notice, numbered within it. AddNew writes a row holding only its
 * keys and loads it as the current record, so a later Save fills a row that already exists. Save
 * derives the decimal coordinates before the base class writes, and renumbering is left to a
 * shared routine that works on the table by notice.
 */
#include "cCMR_SYSTset.h"

#include "ClassFactory.h"
#include "IdAllocation.h"
#include "NetworkSystemCoords.h"
#include "SequenceRenumbering.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}, {"seq_no", KeyBind::Integer}};

constexpr RecordSetDef kDef{
    .class_name = "cCMR_SYSTset",
    .source = "cCMR_SYSTset",
    .table = "cmr_syst",
    .new_record = &NewRecord<cCMR_SYST>,
    .keys = kKeys,
    .default_order = "seq_no",
    .family = SetFamily::D,
    .reposition_column = "seq_no",
    .reposition_key = RepositionKey::ValLong,
};

const ClassRegistration kSetClass{"445A2A3D-E475-41CF-AECB-482BBBF0CEFB", "cCMR_SYSTset", &CreateObject<cCMR_SYSTset>};
const ClassRegistration kRecordClass{"F3CB5F06-0B55-4E86-9291-EF8D19127578", "cCMR_SYST", &CreateObject<cCMR_SYST>};

}  // namespace

cCMR_SYSTset::cCMR_SYSTset() : RecordSet(kDef) {}

void cCMR_SYSTset::Init(const Value& ntc_id, const Value& seq_no) { InitKeys({ntc_id, seq_no}); }

void cCMR_SYSTset::AddNew(int32_t thentc_id) {
  try {
    CheckMerge("AddNew", "AddNew not allowed for merge");
    const int16_t seq_no = GetNewNtcSeqNo("cmr_syst", thentc_id);
    // The number is fetched before this, because a set with nothing open is opened on exactly that
    // key.
    if (!IsOpen()) Init(Value(thentc_id), Value(seq_no));
    Recordset& rs = Rs();
    rs.AddNew();
    rs.SetField("ntc_id", Value(thentc_id));
    rs.SetField("seq_no", Value(seq_no));
    rs.Update();
    // Moves to the row just written; without this LoadRecord could read the row the set stood on
    // before.
    rs.SetBookmark(rs.LastModified());
    LoadRecord();
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
}

void cCMR_SYSTset::Save() {
  try {
    // Comes before the base Save so that the row gets coordinates matching the record; if it
    // fails, nothing is written.
    ConvertgeoCoords();
  } catch (...) {
    RaiseAs(Source("Save"));
  }
  RecordSet::Save();
}

void cCMR_SYSTset::ConvertgeoCoords() {
  if (!current_) Raise(err::kObjectNotSet, "cCMR_SYSTset");
  ConvertGeoCoords(*current_);
}

void cCMR_SYSTset::Renumseq_no(int32_t ntc_id) {
  RenumberSeqNoInOrder("cmr_syst", "ntc_id", ntc_id, "cCMR_SYSTset:Renumseq_no");
}

}  // namespace nimbrel
