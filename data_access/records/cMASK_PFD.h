#pragma once
// cMASK_PFD: one point of mask_pfd, a power-flux density per latitude lat_dec
// and angles theta and phi of a mask (every column but mask_id converts to a
// single). A value holder (Record.h); other programs get it only from
// cMASK_PFDset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CMASK_PFD_COLUMNS(X) \
  X(mask_id, Variant, col::kNone)    \
  X(theta, Single, col::kNone)       \
  X(phi, Single, col::kNone)         \
  X(lat_dec, Single, col::kNone)     \
  X(pfd, Single, col::kNone)

class cMASK_PFD : public Record {
  NIMBREL_RECORD_MEMBERS(cMASK_PFD, NIMBREL_CMASK_PFD_COLUMNS)
};

}  // namespace nimbrel
