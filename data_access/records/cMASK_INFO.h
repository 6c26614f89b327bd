#pragma once
// cMASK_INFO: one row of mask_info, a mask's id, frequency range and flag
// (freq_min and freq_max convert to doubles on every let). mask_type only
// selects masks and is no property here. A value holder (Record.h); other
// programs get it only from cMASK_INFOset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CMASK_INFO_COLUMNS(X) \
  X(mask_id, Variant, col::kNone)     \
  X(freq_min, Double, col::kNone)     \
  X(freq_max, Double, col::kNone)     \
  X(f_mask, Variant, col::kNone)

class cMASK_INFO : public Record {
  NIMBREL_RECORD_MEMBERS(cMASK_INFO, NIMBREL_CMASK_INFO_COLUMNS)
};

}  // namespace nimbrel
