/*
 * Builds the text and the lookups of the run time's exception type. Raise pairs a number with its
 * StandardText and throws without engine errors; code that has engine errors passes them to the
 * constructor. The message, the constraint test and the extended description are all worked out
 * from those stored parts, and an empty engine list is a normal case for each.
 */
#include "Error.h"

#include <fmt/format.h>

namespace nimbrel {

// The base class is initialised before the members, so what() is formatted while the parameters
// are still intact; the moves come after. Number 6 with description "Overflow" and source "CInt"
// reads "Overflow (6): CInt", and the first engine text, if there is one, follows after another
// colon.
Error::Error(int32_t number, std::string source, std::string description,
             std::vector<EngineError> engine_errors)
    : std::runtime_error(engine_errors.empty()
                             ? fmt::format("{} ({}): {}", description, number, source)
                             : fmt::format("{} ({}): {}: {}", description, number, source,
                                           engine_errors.front().description)),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)),
      engine_errors_(std::move(engine_errors)) {}

// Looks at each engine error, not just the first, since the violation may come later in the list.
// "23505" matches on its first two characters; the size test keeps an empty SQLSTATE from being
// indexed.
bool Error::IsConstraintViolation() const noexcept {
  for (const auto& e : engine_errors_) {
    if (e.sqlstate.size() >= 2 && e.sqlstate[0] == '2' && e.sqlstate[1] == '3') return true;
  }
  return false;
}

std::string Error::StandardText(int32_t number) {
  switch (number) {
    case err::kInvalidCall: return "Invalid procedure call or argument";
    case err::kOverflow: return "Overflow";
    case err::kSubscript: return "Subscript out of range";
    case err::kDivisionByZero: return "Division by zero";
    case err::kTypeMismatch: return "Type mismatch";
    case err::kObjectNotSet: return "Object variable or With block variable not set";
    case err::kInvalidUseOfNull: return "Invalid use of Null";
    case err::kUpdateWithoutEdit: return "Update or CancelUpdate without AddNew or Edit.";
    case err::kNoCurrentRecord: return "No current record.";
    case err::kDuplicateKey: return "The changes you requested to the table were not successful because they would create duplicate values in the index, primary key, or relationship.";
    case err::kFileNotFound: return "Could not find file.";
    case err::kReadOnly: return "Cannot update. Database or object is read-only.";
    case err::kOdbcCallFailed: return "ODBC--call failed.";
    case err::kRecordDeleted: return "Record is deleted.";
    case err::kDataChanged: return "Data has changed; operation stopped.";
    case err::kNotSupported: return "Operation is not supported for this type of object.";
    case err::kInvalidBookmark: return "Not a valid bookmark.";
    case err::kObjectInvalid: return "Object invalid or no longer set.";
    case err::kConversion: return "Data type conversion error.";
    case err::kItemNotFound: return "Item not found in this collection.";
    // A number without a text of its own still gets a message: 1000 gives "Application-defined or
    // object-defined error 1000".
    default: return fmt::format("Application-defined or object-defined error {}", number);
  }
}

void Raise(int32_t number, std::string source) {
  throw Error(number, std::move(source), Error::StandardText(number));
}

std::string Error::DescriptionWithEngineText() const {
  if (engine_errors_.empty()) return description_;
  const std::string& engine = engine_errors_.front().description;
  // An engine text that is empty or already contained in the description is not appended, so
  // nothing is repeated and no trailing blank appears.
  if (engine.empty() || description_.find(engine) != std::string::npos) return description_;
  return description_ + " " + engine;
}

}  // namespace nimbrel
