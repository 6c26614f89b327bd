#pragma once
// cmask_eirp: one point of mask_eirp, an e.i.r.p. per angle theta of a mask
// (theta and eirp convert to singles). mask_id is never written back: a point
// keeps the mask AddNew gave it. A value holder (Record.h); other programs get
// it only from cMASK_EIRPset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CMASK_EIRP_COLUMNS(X) \
  X(mask_id, Variant, col::kNoWrite)  \
  X(theta, Single, col::kNone)        \
  X(eirp, Single, col::kNone)

class cmask_eirp : public Record {
  NIMBREL_RECORD_MEMBERS(cmask_eirp, NIMBREL_CMASK_EIRP_COLUMNS)
};

}  // namespace nimbrel
