#pragma once
// cNTC_LNK: one row of ntc_lnk, a link from a notice to another notice
// (lnk_ntc_id) with the notification reasons of both. A value holder
// (Record.h); other programs get it only from cNTC_LNKset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CNTC_LNK_COLUMNS(X)  \
  X(ntc_id, Variant, col::kNone)     \
  X(lnk_ntc_id, Variant, col::kNone) \
  X(ntf_rsn, Variant, col::kNone)    \
  X(lnkntf_rsn, Variant, col::kNone)

class cNTC_LNK : public Record {
  NIMBREL_RECORD_MEMBERS(cNTC_LNK, NIMBREL_CNTC_LNK_COLUMNS)
};

}  // namespace nimbrel
