#pragma once
// cNTC_MEMO: one row of ntc_memo, the two remark texts of a notice; both load
// Null as "" and write "" as Null. A value holder (Record.h); other programs
// get it only from cNTC_MEMOset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CNTC_MEMO_COLUMNS(X) \
  X(adm_remark, Text, col::kNone)    \
  X(qx_comment, Text, col::kNone)    \
  X(ntc_id, Variant, col::kNone)

class cNTC_MEMO : public Record {
  NIMBREL_RECORD_MEMBERS(cNTC_MEMO, NIMBREL_CNTC_MEMO_COLUMNS)
};

}  // namespace nimbrel
