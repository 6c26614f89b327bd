#pragma once
// StoredValueError: a value read from a notice table that its reader could
// not convert to the type it takes it as (a text in a number column of a
// database file, a number past 16 bits, a date before the year 100). It is
// the conversion's own Error, number, source and text unchanged, so every
// caller that tests the number or shows the text sees what it always saw,
// and it also says where the value is: its table, its column and the value
// as stored. Whoever reports the failure names that place, not the place
// it happened to be reading from (a group, a list of stations).
//
// ConvertStored is the one way a stored value is converted with that
// knowledge: the record loads (Record) and the run's own lists use it. The
// table may be unknown where the conversion happens (a record knows its
// columns, its record set its table): InTable completes it. Where the
// reader knows it, the error also names the row: the group that holds the
// value and the row's number within it (seq_no), InRow.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "Error.h"
#include "Value.h"

namespace nimbrel {

class StoredValueError : public Error {
 public:
  StoredValueError(const Error& conversion, std::string table, std::string field, Value stored);

  const std::string& Table() const noexcept { return table_; }
  const std::string& Field() const noexcept { return field_; }
  const Value& Stored() const noexcept { return stored_; }
  // The group that holds the value, 0 when not known.
  int32_t GrpId() const noexcept { return grp_id_; }
  // The number of the value's row within its group as stored, Null when
  // not known or the table numbers no rows.
  const Value& Row() const noexcept { return row_; }

  // The same error naming `table` where it named none.
  StoredValueError InTable(std::string_view table) const;
  // The same error naming the group (when not 0) and the row's number
  // (when not Null) where it named none.
  StoredValueError InRow(int32_t grp_id, const Value& row) const;

 private:
  std::string table_;
  std::string field_;
  Value stored_;
  int32_t grp_id_ = 0;
  Value row_ = Value::Null();
};

// convert(stored); an Error of the conversion comes out as a
// StoredValueError naming table, field and the stored value.
template <class Convert>
auto ConvertStored(std::string_view table, std::string_view field, const Value& stored, Convert&& convert)
    -> decltype(convert(stored)) {
  try {
    return std::forward<Convert>(convert)(stored);
  } catch (const StoredValueError&) {
    throw;
  } catch (const Error& e) {
    throw StoredValueError(e, std::string(table), std::string(field), stored);
  }
}

// A stored value as CInt and CDbl take it, for a reader that converts a
// value it read as it was stored (a row number, a frequency): a failure
// raises a StoredValueError naming table, field, the value and, where not
// 0 or Null, the group and the row's number.
int16_t StoredInteger(std::string_view table, std::string_view field, const Value& stored, int32_t grp_id = 0,
                      const Value& row = Value::Null());
double StoredDouble(std::string_view table, std::string_view field, const Value& stored, int32_t grp_id = 0,
                    const Value& row = Value::Null());

}  // namespace nimbrel
