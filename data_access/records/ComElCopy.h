#pragma once
// The copy of a station's or satellite's name and position into the
// notice's com_el row, which the earth-station and position sets make on
// Save so that both tables hold the same values. A missing com_el row is
// never added.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "Value.h"

namespace nimbrel {

struct ComElValue {
  std::string_view column;  // a com_el column, from the caller's fixed list
  Value value;
};

// Sets the columns of the notice's com_el row on the shared connection;
// returns the number of rows changed (0 when the notice has none).
// Engine failures reach the caller.
int64_t UpdateComEl(int32_t ntc_id, std::initializer_list<ComElValue> values);

}  // namespace nimbrel
