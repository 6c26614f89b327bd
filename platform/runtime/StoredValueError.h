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
// columns, its record set its table): InTable completes it.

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

  // The same error naming `table` where it named none.
  StoredValueError InTable(std::string_view table) const;

 private:
  std::string table_;
  std::string field_;
  Value stored_;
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

}  // namespace nimbrel
