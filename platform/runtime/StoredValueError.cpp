/*
 * Adds the place of a bad stored value to a conversion error as it travels outwards. ConvertStored
 * wraps the plain Error with table, field and value, then ConvertAt adds group and row; InTable
 * and InRow work on copies and fill only what is still blank, so the innermost information wins.
 */
#include "StoredValueError.h"

#include "BasicRuntime.h"

namespace nimbrel {

StoredValueError::StoredValueError(const Error& conversion, std::string table, std::string field, Value stored)
    : Error(conversion.Number(), conversion.Source(), conversion.Description(), conversion.EngineErrors()),
      table_(std::move(table)),
      field_(std::move(field)),
      stored_(std::move(stored)) {}

StoredValueError StoredValueError::InTable(std::string_view table) const {
  StoredValueError named = *this;
  if (named.table_.empty()) named.table_ = table;
  return named;
}

StoredValueError StoredValueError::InRow(int32_t grp_id, const Value& row) const {
  StoredValueError named = *this;
  // Group and row are filled independently: an error with group 12 but no row keeps 12 and still
  // takes the row given here.
  if (named.grp_id_ == 0) named.grp_id_ = grp_id;
  if (named.row_.IsNullOrEmpty()) named.row_ = row;
  return named;
}

namespace {

template <class Convert>
auto ConvertAt(std::string_view table, std::string_view field, const Value& stored, int32_t grp_id, const Value& row,
               Convert&& convert) -> decltype(convert(stored)) {
  try {
    return ConvertStored(table, field, stored, std::forward<Convert>(convert));
  } catch (const StoredValueError& e) {
    // Throws the completed copy as a new exception; a bare rethrow would lose the group and row.
    throw e.InRow(grp_id, row);
  }
}

}  // namespace

int16_t StoredInteger(std::string_view table, std::string_view field, const Value& stored, int32_t grp_id,
                      const Value& row) {
  return ConvertAt(table, field, stored, grp_id, row, [](const Value& v) { return basic::CInt(v); });
}

double StoredDouble(std::string_view table, std::string_view field, const Value& stored, int32_t grp_id,
                    const Value& row) {
  return ConvertAt(table, field, stored, grp_id, row, [](const Value& v) { return basic::CDbl(v); });
}

}  // namespace nimbrel
