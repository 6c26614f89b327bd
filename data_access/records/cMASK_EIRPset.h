#pragma once
// cMASK_EIRPset: the e.i.r.p. points of a mask (table mask_eirp) on the
// caller's MaskCN (MaskRecordSet.h). Init(mask_id, Null) selects the mask's
// points ordered by orderby or theta; Init(mask_id, theta) the one point.
// AddNew adds a point of the mask, written by Save (which never changes a
// point's mask_id). Reposition searches theta for the leading number of its
// text; RemoveALL removes from the current row to the end.
//
// Errors: as RecordSetBase.h, sources "cMASK_EIRPset:<member>" (":RemoveAll",
// ":UpdateRecord"); merge refusals ":AddNew", ":REMOVE".

#include <cstdint>

#include "MaskRecordSet.h"
#include "cmask_eirp.h"

namespace nimbrel {

class cMASK_EIRPset : public MaskRecordSet<cmask_eirp> {
 public:
  cMASK_EIRPset();
  void Init(const Value& mask_id, const Value& theta);
  void AddNew(int32_t mask_id);
  void Remove() {
    OnMaskConnection([&] { RecordSet::Remove(); });
  }
  void RemoveALL() {
    OnMaskConnection([&] { RecordSet::RemoveALL(); });
  }

 protected:
  std::string OrderByList() override { return OrderOr("theta"); }
};

}  // namespace nimbrel
