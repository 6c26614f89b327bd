#include "StoredValueError.h"

namespace nimbrel {

StoredValueError::StoredValueError(const Error& conversion, std::string table, std::string field, Value stored)
    : Error(conversion.Number(), conversion.Source(), conversion.Description(), conversion.EngineErrors()),
      table_(std::move(table)),
      field_(std::move(field)),
      stored_(std::move(stored)) {}

StoredValueError StoredValueError::InTable(std::string_view table) const {
  if (!table_.empty()) return *this;
  return StoredValueError(*this, std::string(table), field_, stored_);
}

}  // namespace nimbrel
