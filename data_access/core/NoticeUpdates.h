#pragma once
// Small notice-level updates on the shared connection (91, object not set,
// before one is set); engine failures reach the caller unchanged (3146).

#include <cstdint>
#include <string_view>

#include "Value.h"

namespace nimbrel {

// Clears act_code and f_cmp_rec of the notice's rows of table (the notice
// record set clears its "STRAP" and "NGMA" rows with it); 5 (invalid call)
// for a table off the notice database's list.
void ClearTableActCode(std::string_view table, int32_t ntc_id);

// Sets d_upd to today's date in the notice's groups that need a finding
// (f_fdg_reqd not Null). The id converts as a 32-bit integer (94 for Null,
// 13 for text that is no number).
void SetFdgGroupsUpdateDate(const Value& ntc_id);

}  // namespace nimbrel
