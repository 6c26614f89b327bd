/*
 * Selects, adds and deletes masks in mask_info, working through the connection held in mask_cn_.
 * Init chooses one of three queries and opens the selection. AddNew inserts a bare row, reopens
 * the set on it through Init and then fills the current record. RemoveALL drives Remove row by
 * row, so each mask's own all-or-nothing unit runs inside one that spans the whole run.
 */
#include "cMASK_INFOset.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "IdAllocation.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"mask_id", KeyBind::Long}};

constexpr RecordSetDef kDef{
    .class_name = "cMASK_INFOset",
    .source = "cMASK_INFOset",
    .table = "mask_info",
    .new_record = &NewRecord<cMASK_INFO>,
    .keys = kKeys,
    .family = SetFamily::C2,
    .reposition_column = "freq_min",
    .reposition_key = RepositionKey::ValDouble,
    .members = {.remove_all = "RemoveAll"},
};

const ClassRegistration kSetClass{"3EF1C2AF-8F8A-4FF8-91B0-2E2221B35AE5", "cMASK_INFOset",
                                  &CreateObject<cMASK_INFOset>};
const ClassRegistration kRecordClass{"A4650913-7574-49AF-A523-0A98B5D7DF5B", "cMASK_INFO", nullptr};

}  // namespace

cMASK_INFOset::cMASK_INFOset() : MaskRecordSet(kDef) {}

void cMASK_INFOset::Init(const Value& mask_id) {
  try {
    OnMaskConnection([&] {
      if (!mask_id.IsNull()) {
        OpenSelection("SELECT * FROM mask_info WHERE mask_id = ?", {Value(basic::CLng(mask_id))});
      } else if (!mask_type_.IsNull()) {
        OpenSelection("SELECT * FROM mask_info WHERE mask_type = ?", {Value(basic::CStr(mask_type_))});
      } else {
        OpenSelection("SELECT * FROM mask_info", {});
      }
    });
  } catch (...) {
    RaiseAs(Source("Init"));
  }
}

void cMASK_INFOset::AddNew(Value& mask_id, const Value& freq_min, const Value& freq_max) {
  try {
    CheckMerge("AddNew", "AddNew not allowed for merge");
    if (!mask_cn_) Raise(err::kObjectNotSet, Source("AddNew"));
    // The drawn id goes into the caller's variable before the INSERT, so it stays there even when
    // the INSERT fails.
    if (mask_id.IsNull()) mask_id = Value(GetNewMaskId(mask_cn_));
    mask_cn_->Execute("INSERT INTO mask_info (mask_id) VALUES (?)", {Value(basic::CLng(mask_id))});
    // A non-Null id makes Init pass over mask_type_, so the selection is the new row alone and
    // CurrentObject below is its record.
    Init(mask_id);
    CurrentObject()->freq_max(freq_max);
    CurrentObject()->freq_min(freq_min);
  } catch (...) {
    RaiseAs(Source("AddNew"));
  }
}

void cMASK_INFOset::Remove() {
  try {
    CheckMerge("REMOVE", "REMOVE not allowed for merge");
    Recordset& rs = Rs();
    if (rs.Eof()) return;
    if (!mask_cn_) Raise(err::kObjectNotSet, Source("Remove"));
    // Taken before the unit opens, so an id that fails to convert ends the call with nothing
    // deleted.
    const Value id(basic::CLng(rs.Field("mask_id")));
    // The mask with its links and values, or nothing: a mask id is handed
    // out again.
    WholeOrNothing(*mask_cn_, "mask_remove", [&] {
      for (const char* sql : {"DELETE FROM mask_lnk1 WHERE mask_id = ?", "DELETE FROM mask_lnk2 WHERE mask_id = ?",
                              "DELETE FROM mask_eirp WHERE mask_id = ?", "DELETE FROM mask_pfd WHERE mask_id = ?"}) {
        mask_cn_->Execute(sql, {id});
      }
      rs.Delete();
    });
  } catch (...) {
    RaiseAs(Source("Remove"));
  }
}

void cMASK_INFOset::RemoveALL() {
  try {
    Recordset& rs = Rs();
    if (rs.Eof()) return;
    if (!mask_cn_) Raise(err::kObjectNotSet, Source("RemoveAll"));
    WholeOrNothing(*mask_cn_, "mask_remove_all", [&] {
      // Remove makes no move of its own, so MoveNext is what brings the loop to its end. With
      // masks 3, 7 and 9 selected and the cursor on 7, masks 7 and 9 go and 3 stays.
      while (!rs.Eof()) {
        Remove();
        rs.MoveNext();
      }
    });
  } catch (...) {
    RaiseAs(Source("RemoveAll"));
  }
}

}  // namespace nimbrel
