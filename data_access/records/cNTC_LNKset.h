#pragma once
// cNTC_LNKset: the links of a notice to other notices (table ntc_lnk), family
// A of the record-set shape. Init(ntc_id, Null) selects the notice's links
// ordered by orderby or lnk_ntc_id; Init(ntc_id, lnk_ntc_id) the one link.
// Reposition searches lnk_ntc_id with the text read as a 32-bit id (13 for a
// text that is no number). AddNew opens the notice's links when nothing is
// open; the new row is written by Save.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cNTC_LNKset:<member>"; merge refusals
// ":AddNew", ":REMOVE", ":REMOVEALL".

#include <cstdint>

#include "RecordSet.h"
#include "cNTC_LNK.h"

namespace nimbrel {

class cNTC_LNKset : public RecordSet<cNTC_LNK, SetFamily::A> {
 public:
  cNTC_LNKset();
  void Init(const Value& ntc_id, const Value& lnk_ntc_id);
  void AddNew(int32_t ntc_id, int32_t lnk_ntc_id);
};

}  // namespace nimbrel
