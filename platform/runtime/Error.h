#pragma once
// The one exception type of the system: a number, a source and a description,
// as the classic Basic run time reported them. Engine failures carry the
// engine's own errors (native number, text, SQLSTATE) in EngineErrors(), first
// error first, so that callers can re-raise "with the engine's first error".

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace nimbrel {

// Run-time error numbers keep their classic values: stored rules, callers and
// report texts compare against them.
namespace err {
constexpr int32_t kInvalidCall = 5;
constexpr int32_t kOverflow = 6;
constexpr int32_t kSubscript = 9;
constexpr int32_t kDivisionByZero = 11;
constexpr int32_t kTypeMismatch = 13;
constexpr int32_t kObjectNotSet = 91;
constexpr int32_t kInvalidUseOfNull = 94;
constexpr int32_t kUpdateWithoutEdit = 3020;
constexpr int32_t kNoCurrentRecord = 3021;
constexpr int32_t kDuplicateKey = 3022;
constexpr int32_t kReadOnly = 3027;
constexpr int32_t kFileNotFound = 3024;
constexpr int32_t kOdbcCallFailed = 3146;
constexpr int32_t kRecordDeleted = 3167;
constexpr int32_t kDataChanged = 3197;
constexpr int32_t kNotSupported = 3251;
constexpr int32_t kInvalidBookmark = 3159;
constexpr int32_t kObjectInvalid = 3420;
constexpr int32_t kConversion = 3421;
constexpr int32_t kItemNotFound = 3265;
// Base of the object errors of the component libraries (0x80040000).
constexpr int32_t kObjectErrorBase = -2147221504;
}  // namespace err

struct EngineError {
  int32_t number = 0;        // the engine's native error number
  std::string description;   // the engine's text
  std::string sqlstate;      // five-character SQLSTATE, "" when unknown
};

class Error : public std::runtime_error {
 public:
  Error(int32_t number, std::string source, std::string description,
        std::vector<EngineError> engine_errors = {});

  int32_t Number() const noexcept { return number_; }
  const std::string& Source() const noexcept { return source_; }
  const std::string& Description() const noexcept { return description_; }
  const std::vector<EngineError>& EngineErrors() const noexcept { return engine_errors_; }
  // The description followed by the engine's first text when the
  // description does not hold it already ("ODBC--call failed." alone says
  // nothing of the reason).
  std::string DescriptionWithEngineText() const;

  // True for an engine failure whose SQLSTATE is an integrity violation
  // (class 23: duplicate key, not-null, check).
  bool IsConstraintViolation() const noexcept;

  // The classic text of a run-time error number ("Overflow", "No current record.").
  static std::string StandardText(int32_t number);

 private:
  int32_t number_;
  std::string source_;
  std::string description_;
  std::vector<EngineError> engine_errors_;
};

// Raises a run-time error with its classic text.
[[noreturn]] void Raise(int32_t number, std::string source = {});

}  // namespace nimbrel
