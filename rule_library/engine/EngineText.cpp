/*
 * Turns values and texts into each other under the current run's settings, read from CurNtc() at
 * each call and not cached here. Going out, RegionalText swaps the "." of a floating-point value
 * for the regional sign; coming in, RegionalNumber swaps it back before parsing, and NumberOfValue
 * sends texts through it. FormatDecimals and CompareIgnoreCase depend on their arguments alone.
 */
#include "EngineText.h"

#include <cctype>

#include "BasicRuntime.h"
#include "Error.h"
#include "NoticeContext.h"

namespace nimbrel::engine {

std::string_view RegionalDecimal() {
  // The view returned may point into the context's own string, so it must not be held across a
  // change of RegDecimal.
  const std::string& sign = CurNtc().RegDecimal;
  return sign.empty() ? std::string_view(".") : std::string_view(sign);
}

std::string RegionalText(const Value& v) {
  std::string text = basic::ToText(v);
  // A string value such as "1.5" keeps its point even when the sign is ",", since only Single and
  // Double are rewritten.
  if ((v.Type() == VType::Single || v.Type() == VType::Double) && RegionalDecimal() != ".") {
    text = basic::Replace(text, ".", RegionalDecimal());
  }
  return text;
}

std::optional<double> RegionalNumber(std::string_view text) {
  text = TrimView(text);
  if (text.empty()) return std::nullopt;
  const std::string_view sign = RegionalDecimal();
  if (sign != "." && text.find(sign) != std::string_view::npos) {
    return basic::NumericText(basic::Replace(text, sign, "."));
  }
  return basic::NumericText(text);
}

double NumberOfValue(const Value& v) {
  if (v.IsNull()) Raise(err::kInvalidUseOfNull, "NumberOfValue");
  if (v.IsNumber() || v.IsEmpty()) return basic::CDbl(v);
  std::string text = basic::CStr(v);
  auto number = RegionalNumber(text);
  if (!number) Raise(err::kTypeMismatch, "NumberOfValue");
  return *number;
}

int FormatDecimals(std::string_view format, int fallback) {
  const size_t point = format.find('.');
  if (point == std::string_view::npos) return fallback;
  const size_t paren = format.find('(', point);
  if (paren != std::string_view::npos) {
    return static_cast<int>(basic::Val(format.substr(paren + 1, 1)));
  }
  // Position of the "." counted from 1, against the trimmed length.
  return static_cast<int>(TrimView(format).size()) - static_cast<int>(point + 1);
}

int CompareIgnoreCase(std::string_view a, std::string_view b) noexcept {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so that bytes above 127 sort after ASCII also where char is signed.
    const int ca = static_cast<unsigned char>(FoldAscii(a[i]));
    const int cb = static_cast<unsigned char>(FoldAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string RangeSeparator() {
  const std::string& sep = CurNtc().RangeSep;
  return sep.empty() ? std::string("-") : sep;
}

std::string PatternSeparator() {
  const Value& sep = CurNtc().ListSep;
  return sep.IsNullOrEmpty() ? std::string(";") : basic::ToText(sep);
}

}  // namespace nimbrel::engine
