/*
 * Reads the tagged value by its type: as a double, for an identity test and as diagnostic text.
 * Each switch on type_ picks the one union member that the type has set, so a new VType needs a
 * case in all of them and in TypeName.
 */
#include "Value.h"

#include <fmt/format.h>

namespace nimbrel {

double Value::NumberAsDouble() const noexcept {
  switch (type_) {
    case VType::Integer: return num_.i;
    case VType::Long: return num_.l;
    case VType::Single: return num_.f;
    case VType::Double:
    case VType::Date: return num_.d;
    case VType::Boolean: return num_.b ? -1.0 : 0.0;
    // Empty, Null and String end here as 0.0, indistinguishable from a real zero, hence the
    // precondition.
    default: return 0.0;
  }
}

bool Value::SameAs(const Value& other) const noexcept {
  // Types are compared before content, so Integer 5 and Long 5 are not the same.
  if (type_ != other.type_) return false;
  switch (type_) {
    case VType::Empty:
    case VType::Null: return true;
    case VType::Integer: return num_.i == other.num_.i;
    case VType::Long: return num_.l == other.num_.l;
    case VType::Single: return num_.f == other.num_.f;
    case VType::Double:
    // Floating-point equality applies: a NaN is not the same as itself, while 0.0 and -0.0 are.
    case VType::Date: return num_.d == other.num_.d;
    case VType::Boolean: return num_.b == other.num_.b;
    case VType::String: return str_ == other.str_;
  }
  return false;
}

std::string Value::Debug() const {
  switch (type_) {
    case VType::Empty:
    case VType::Null: return TypeName(type_);
    case VType::String: return fmt::format("String \"{}\"", str_);
    case VType::Boolean: return num_.b ? "Boolean True" : "Boolean False";
    case VType::Integer: return fmt::format("Integer {}", num_.i);
    case VType::Long: return fmt::format("Long {}", num_.l);
    // Shortest round-trip forms, so that two values that differ print differently.
    case VType::Single: return fmt::format("Single {}", num_.f);
    case VType::Double: return fmt::format("Double {}", num_.d);
    // Prints the raw serial, not a calendar date: noon on 1899-12-31 shows as "Date 1.5".
    case VType::Date: return fmt::format("Date {}", num_.d);
  }
  return "?";
}

const char* TypeName(VType t) noexcept {
  switch (t) {
    case VType::Empty: return "Empty";
    case VType::Null: return "Null";
    case VType::Integer: return "Integer";
    case VType::Long: return "Long";
    case VType::Single: return "Single";
    case VType::Double: return "Double";
    case VType::String: return "String";
    case VType::Date: return "Date";
    case VType::Boolean: return "Boolean";
  }
  // Reached only by a tag outside the enumeration, such as one cast from an arbitrary byte.
  return "?";
}

}  // namespace nimbrel
