#pragma once
// What the strap, planned-strap and NGMA sets share for their notice-wide
// RemoveALL: the notice whose rows go, read from the set's own selection.

#include "BasicRuntime.h"
#include "Recordset.h"
#include "Value.h"

namespace nimbrel {

inline constexpr char kMergeRemoveText[] = "REMOVE not allowed for merge";

// The ntc_id of the set's first row (from_first_row) or of the row where the
// cursor stands; Null when the selection is empty. Where the cursor stands
// at the end of rows, 3021 (no current record) is raised.
inline Value NoticeOfSet(Recordset& rs, bool from_first_row) {
  if (rs.Bof() && rs.Eof()) return Value::Null();
  if (from_first_row) rs.MoveFirst();
  return rs.Field("ntc_id");
}

}  // namespace nimbrel
