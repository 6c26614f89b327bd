#pragma once
// cMASK_INFOset: the masks (table mask_info) on the caller's MaskCN
// (MaskRecordSet.h). Init(mask_id) selects the mask; Init(Null) the masks
// of mask_type (Empty, as on a new set, selects those whose type is "";
// Null selects every mask). AddNew stores a row holding only the id at once
// (a Null id takes the next free one and hands it back), opens it and sets
// the record's range for Save. Remove takes the mask's links (mask_lnk1,
// mask_lnk2) and points (mask_eirp, mask_pfd) with it, all or nothing (a
// mask id is handed out again); RemoveALL removes from the current row to
// the end, all of them or none. Reposition searches freq_min for the
// leading number of its text.
//
// Errors: as RecordSetBase.h, sources "cMASK_INFOset:<member>" (":RemoveAll",
// ":UpdateRecord"); merge refusals ":AddNew", ":REMOVE". A failure in the
// middle of Remove leaves the mask as it was.

#include "MaskRecordSet.h"
#include "cMASK_INFO.h"

namespace nimbrel {

class cMASK_INFOset : public MaskRecordSet<cMASK_INFO> {
 public:
  cMASK_INFOset();
  void Init(const Value& mask_id);
  void AddNew(Value& mask_id, const Value& freq_min, const Value& freq_max);
  void Remove();
  void RemoveALL();

  const Value& mask_type() const noexcept { return mask_type_; }
  void mask_type(Value v) { mask_type_ = std::move(v); }

 private:
  Value mask_type_;
};

}  // namespace nimbrel
