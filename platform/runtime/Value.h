#pragma once
// Value: the tagged value that every column, field and rule operand travels in.
// It follows the classic Basic variant: Empty (never assigned), Null (no data),
// Integer (16-bit), Long (32-bit), Single (binary32), Double, String, Date
// (days since 1899-12-30 with the time as fraction) and Boolean (-1 / 0).
// Conversions that can fail raise nimbrel::Error with the classic numbers
// (6 overflow, 13 type mismatch, 94 invalid use of Null); they live in
// BasicRuntime.h.

#include <cstdint>
#include <string>
#include <string_view>

namespace nimbrel {

enum class VType : uint8_t { Empty, Null, Integer, Long, Single, Double, String, Date, Boolean };

class Value {
 public:
  Value() noexcept = default;  // Empty
  Value(int16_t v) noexcept : type_(VType::Integer) { num_.i = v; }
  Value(int32_t v) noexcept : type_(VType::Long) { num_.l = v; }
  Value(float v) noexcept : type_(VType::Single) { num_.f = v; }
  Value(double v) noexcept : type_(VType::Double) { num_.d = v; }
  Value(bool v) noexcept : type_(VType::Boolean) { num_.b = v; }
  Value(std::string v) noexcept : type_(VType::String), str_(std::move(v)) {}
  Value(std::string_view v) : type_(VType::String), str_(v) {}
  Value(const char* v) : type_(VType::String), str_(v) {}

  static Value Null() noexcept { Value v; v.type_ = VType::Null; return v; }
  static Value Empty() noexcept { return Value(); }
  // A date as days since 1899-12-30 (the zero date); the fraction is the time of day.
  static Value Date(double serial) noexcept { Value v; v.type_ = VType::Date; v.num_.d = serial; return v; }

  VType Type() const noexcept { return type_; }
  bool IsEmpty() const noexcept { return type_ == VType::Empty; }
  bool IsNull() const noexcept { return type_ == VType::Null; }
  bool IsNullOrEmpty() const noexcept { return type_ == VType::Null || type_ == VType::Empty; }
  bool IsString() const noexcept { return type_ == VType::String; }
  bool IsDate() const noexcept { return type_ == VType::Date; }
  // Integer, Long, Single, Double and Boolean hold a number.
  bool IsNumber() const noexcept {
    return type_ == VType::Integer || type_ == VType::Long || type_ == VType::Single ||
           type_ == VType::Double || type_ == VType::Boolean;
  }

  // Raw accessors; the caller has checked Type(). Strings and dates have no
  // raw numeric view: use the conversions of BasicRuntime.h.
  int16_t RawInteger() const noexcept { return num_.i; }
  int32_t RawLong() const noexcept { return num_.l; }
  float RawSingle() const noexcept { return num_.f; }
  double RawDouble() const noexcept { return num_.d; }  // Double and Date
  bool RawBoolean() const noexcept { return num_.b; }
  const std::string& RawString() const noexcept { return str_; }

  // Makes this a String holding text, reusing the storage it already has:
  // readers that refill one value per row then allocate only when a text
  // outgrows the last.
  void AssignString(std::string_view text) {
    type_ = VType::String;
    str_.assign(text.data(), text.size());
  }
  // The same for the other types: the value becomes what the constructor of
  // that type (or Null()/Date()) makes, in place, with its text storage kept
  // empty for a later AssignString. A reader that fills a value where it
  // lives then builds no temporary and moves nothing.
  void AssignNull() noexcept { AssignKind(VType::Null); }
  void AssignInteger(int16_t v) noexcept { AssignKind(VType::Integer); num_.i = v; }
  void AssignLong(int32_t v) noexcept { AssignKind(VType::Long); num_.l = v; }
  void AssignSingle(float v) noexcept { AssignKind(VType::Single); num_.f = v; }
  void AssignDouble(double v) noexcept { AssignKind(VType::Double); num_.d = v; }
  void AssignBoolean(bool v) noexcept { AssignKind(VType::Boolean); num_.b = v; }
  void AssignDate(double serial) noexcept { AssignKind(VType::Date); num_.d = serial; }

  // The number held by a numeric or date value as a double (Boolean true is -1).
  // Precondition: IsNumber() || IsDate().
  double NumberAsDouble() const noexcept;

  // Same type and same content (Null equals Null here; this is identity, not
  // the Basic "=" operator, which is BasicRuntime's Compare).
  bool SameAs(const Value& other) const noexcept;

  // Short description for diagnostics: "Integer 5", "String \"ab\"", "Null".
  std::string Debug() const;

 private:
  void AssignKind(VType t) noexcept {
    type_ = t;
    num_ = {};
    str_.clear();
  }

  VType type_ = VType::Empty;
  union {
    int16_t i;
    int32_t l;
    float f;
    double d;
    bool b;
  } num_{};
  std::string str_;
};

const char* TypeName(VType t) noexcept;

}  // namespace nimbrel
