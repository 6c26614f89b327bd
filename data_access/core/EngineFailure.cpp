/*
 * Classifies ODBC failures by their number and first engine error, and raises them again in the
 * form callers test. The first engine error decides; the rest travel along.
 */
#include "EngineFailure.h"

#include "StoredValueError.h"

namespace nimbrel {

bool IsOdbcFailure(const Error& e) noexcept { return e.Number() == err::kOdbcCallFailed; }

bool IsEmptyEngineError(const Error& e) noexcept {
  if (!IsOdbcFailure(e) || e.EngineErrors().empty()) return false;
  const EngineError& first = e.EngineErrors().front();
  if (first.number != 0) return false;
  // rfind from position 0 tests the prefix alone: "01000" counts as empty, "42000" does not.
  return first.sqlstate.empty() || first.sqlstate.rfind("00", 0) == 0 || first.sqlstate.rfind("01", 0) == 0;
}

void RaiseWithEngineError(const Error& e, const std::string& source) {
  if (!IsOdbcFailure(e)) {
    // Raised as what it is: a value's error keeps the value's place.
    if (const auto* stored = dynamic_cast<const StoredValueError*>(&e)) throw *stored;
    throw e;
  }
  // Without engine errors there is no number to take over, so only the source changes.
  if (e.EngineErrors().empty()) throw Error(e.Number(), source, e.Description());
  const EngineError& first = e.EngineErrors().front();
  const int32_t number = first.number != 0 ? first.number : err::kOdbcCallFailed;
  const std::string& text = first.description.empty() ? e.Description() : first.description;
  throw Error(number, source, text, e.EngineErrors());
}

}  // namespace nimbrel
