#pragma once
// cNTC_MEMOset: the remarks of a notice (table ntc_memo), a class of its own
// shape: no Reposition, orderby, Dirty or NoMatch.
//
//   Init(ntc_id)       the notice's rows, no order (13/94 for an id that is no number)
//   AddNew(ntc_id)     stores a row holding only ntc_id at once, then opens the
//                      notice's rows again with the first one current
//   Save()             edits the current row and writes the record into it
//   Remove()           deletes the current row; nothing at the end of the rows
//   RemoveALL()        the same as Remove: the current row only
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cntc_memoset:Init", ":AddNew",
// ":Save", ":Remove"; merge refusals ":AddNew" and ":REMOVE".

#include <cstdint>

#include "RecordSet.h"
#include "cNTC_MEMO.h"

namespace nimbrel {

class cNTC_MEMOset : public RecordSet<cNTC_MEMO, SetFamily::Own> {
 public:
  cNTC_MEMOset();
  void Init(const Value& ntc_id);
  void AddNew(int32_t thentc_id);
  void Save();
  void Remove();
  void RemoveALL() { Remove(); }
};

}  // namespace nimbrel
