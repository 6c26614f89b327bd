#pragma once
// cMASK_PFDset: the power-flux-density points of a mask (table mask_pfd) on
// the caller's MaskCN (MaskRecordSet.h). Init(mask_id, Null, Null) selects
// the mask's points ordered by lat_dec, theta; with lat_dec the points of
// that latitude ordered by theta; with theta the points of that angle at
// every latitude (lat_dec then plays no part) ordered by lat_dec. A
// non-empty orderby replaces each of these orders. AddNew adds a point of the
// mask, written by Save. Reposition searches theta for the leading number
// of its text; RemoveALL removes from the current row to the end.
//
// Errors: as RecordSetBase.h, sources "cMASK_PFDset:<member>" (":RemoveAll",
// ":UpdateRecord"); merge refusals ":AddNew", ":REMOVE".

#include <cstdint>

#include "MaskRecordSet.h"
#include "cMASK_PFD.h"

namespace nimbrel {

class cMASK_PFDset : public MaskRecordSet<cMASK_PFD> {
 public:
  cMASK_PFDset();
  void Init(const Value& mask_id, const Value& lat_dec, const Value& theta);
  void AddNew(int32_t mask_id);
  void Remove() {
    OnMaskConnection([&] { RecordSet::Remove(); });
  }
  void RemoveALL() {
    OnMaskConnection([&] { RecordSet::RemoveALL(); });
  }

 protected:
  std::string OrderByList() override { return OrderOr("lat_dec, theta"); }
};

}  // namespace nimbrel
