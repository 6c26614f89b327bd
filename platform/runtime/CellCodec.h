#pragma once
// Packs rows of values into one byte buffer and reads them back. A buffered
// recordset keeps its selection this way: appending a row copies bytes, with
// no heap allocation per field, and only the current row is unpacked into
// Values. Layout per cell: one type byte, then the payload (fixed width for
// numbers and dates, a 32-bit length and the bytes for text).

#include <cstring>
#include <string>
#include <string_view>

#include "Value.h"

namespace nimbrel::cells {

inline void PutTag(std::string& out, VType t) { out.push_back(static_cast<char>(t)); }

// Appends a tag and a fixed-width payload with one resize.
template <typename T>
inline void PutTagged(std::string& out, VType t, T v) {
  const size_t at = out.size();
  out.resize(at + 1 + sizeof(T));
  out[at] = static_cast<char>(t);
  std::memcpy(&out[at + 1], &v, sizeof(T));
}

inline void PutText(std::string& out, std::string_view text) {
  const auto n = static_cast<uint32_t>(text.size());
  const size_t at = out.size();
  out.resize(at + 1 + sizeof(n) + n);
  out[at] = static_cast<char>(VType::String);
  std::memcpy(&out[at + 1], &n, sizeof(n));
  if (n != 0) std::memcpy(&out[at + 1 + sizeof(n)], text.data(), n);
}

inline void PutNumber(std::string& out, VType t, double d, int64_t i) {
  switch (t) {
    case VType::Integer: PutTagged(out, t, static_cast<int16_t>(i)); break;
    case VType::Long: PutTagged(out, t, static_cast<int32_t>(i)); break;
    case VType::Single: PutTagged(out, t, static_cast<float>(d)); break;
    case VType::Double:
    case VType::Date: PutTagged(out, t, d); break;
    case VType::Boolean: PutTagged(out, t, static_cast<char>(i != 0 ? 1 : 0)); break;
    default: PutTag(out, t); break;
  }
}

inline void Put(std::string& out, const Value& v) {
  switch (v.Type()) {
    case VType::String: PutText(out, v.RawString()); break;
    case VType::Integer: PutNumber(out, VType::Integer, 0, v.RawInteger()); break;
    case VType::Long: PutNumber(out, VType::Long, 0, v.RawLong()); break;
    case VType::Single: PutNumber(out, VType::Single, v.RawSingle(), 0); break;
    case VType::Double: PutNumber(out, VType::Double, v.RawDouble(), 0); break;
    case VType::Date: PutNumber(out, VType::Date, v.RawDouble(), 0); break;
    case VType::Boolean: PutNumber(out, VType::Boolean, 0, v.RawBoolean() ? 1 : 0); break;
    default: PutTag(out, v.Type()); break;
  }
}

template <typename T>
inline T GetRaw(const char*& p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  p += sizeof(T);
  return v;
}

// Reads one cell at p into v (reusing v's text storage) and moves p past it.
inline void Get(const char*& p, Value& v) {
  const auto t = static_cast<VType>(*p++);
  switch (t) {
    case VType::String: {
      const auto n = GetRaw<uint32_t>(p);
      v.AssignString(std::string_view(p, n));
      p += n;
      break;
    }
    case VType::Integer: v = Value(GetRaw<int16_t>(p)); break;
    case VType::Long: v = Value(GetRaw<int32_t>(p)); break;
    case VType::Single: v = Value(GetRaw<float>(p)); break;
    case VType::Double: v = Value(GetRaw<double>(p)); break;
    case VType::Date: v = Value::Date(GetRaw<double>(p)); break;
    case VType::Boolean: v = Value(GetRaw<char>(p) != 0); break;
    case VType::Null: v = Value::Null(); break;
    default: v = Value(); break;
  }
}

}  // namespace nimbrel::cells
