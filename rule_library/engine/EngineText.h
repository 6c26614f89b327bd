#pragma once
// Text and number helpers shared by the rule evaluators: trimming without
// copying, the emptiness test of the rules ("null or blanks only"), numbers
// written with the run's regional decimal sign, and the decimals that a
// field's number format allows. Internal to the rule library.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "Value.h"

namespace nimbrel::engine {

// Spaces only, as Basic's Trim. In line: every stored value and key is
// trimmed, most of them without a blank to take off.
inline std::string_view TrimView(std::string_view s) noexcept {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

// The status or flag text is exactly the one letter: "E" == text as the
// evaluators test their answers, without a call to compare texts.
inline bool IsLetter(const std::string& text, char letter) noexcept {
  return text.size() == 1 && text[0] == letter;
}

// Some bytes of a text as one word, for hashing names: its first 8, or its
// first and last 4, or its first, middle and last byte. Loaded straight from
// the text, without a copy; a table keyed by it still compares the texts.
inline uint64_t HeadBytes(std::string_view s) noexcept {
  uint64_t w = 0;
  if (s.size() >= 8) {
    std::memcpy(&w, s.data(), 8);
  } else if (s.size() >= 4) {
    uint32_t a = 0, b = 0;
    std::memcpy(&a, s.data(), 4);
    std::memcpy(&b, s.data() + s.size() - 4, 4);
    w = a | static_cast<uint64_t>(b) << 32;
  } else if (!s.empty()) {
    w = static_cast<uint8_t>(s[0]) | static_cast<uint64_t>(static_cast<uint8_t>(s[s.size() / 2])) << 8 |
        static_cast<uint64_t>(static_cast<uint8_t>(s[s.size() - 1])) << 16;
  }
  return w;
}

// Equal texts, compared in words up to 16 bytes: keys of fields and tables are
// short, and a call to memcmp costs more than comparing them. The words
// overlap rather than reach past either text's end.
inline bool SameText(std::string_view a, std::string_view b) noexcept {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n > 16) return a == b;
  const auto word = [](const char* p) {
    uint64_t w;
    __builtin_memcpy(&w, p, 8);
    return w;
  };
  const auto half = [](const char* p) {
    uint32_t w;
    __builtin_memcpy(&w, p, 4);
    return w;
  };
  if (n >= 8) return word(a.data()) == word(b.data()) && word(a.data() + n - 8) == word(b.data() + n - 8);
  if (n >= 4) return half(a.data()) == half(b.data()) && half(a.data() + n - 4) == half(b.data() + n - 4);
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Sets `to` to `from`, writing only when they differ. The rule evaluation
// hands the same short codes (a rule's ntc_code and emi_rcp, a one-letter
// status) to the same strings field after field; comparing them in line
// costs less than the call an assignment makes.
inline void SetText(std::string& to, std::string_view from) {
  if (!SameText(to, from)) to.assign(from);
}

// Sets a status or flag text to the one letter, writing only when it is not
// that already. Small enough to stay in line where SetText is called out of
// line, as the evaluators reset their flags before every step.
inline void SetLetter(std::string& to, char letter) {
  if (!IsLetter(to, letter)) to.assign(1, letter);
}

// Null, Empty, or a text of blanks only. Numbers and dates are never blank.
inline bool IsBlank(const Value& v) {
  if (v.IsNullOrEmpty()) return true;
  if (v.IsString()) return TrimView(v.RawString()).empty();
  return false;
}

// The run's decimal sign (NoticeContext::RegDecimal), "." when none is set.
std::string_view RegionalDecimal();

// A value as the run writes it: numbers with the regional decimal sign (as
// the rules' symbols and bounds are written), other values as ToText.
std::string RegionalText(const Value& v);

// The number a text writes, with the regional decimal sign or "." (the
// rules and the reference data are written with "."); surrounding blanks
// allowed. nullopt when the text is not a number.
std::optional<double> RegionalNumber(std::string_view text);
// A Value's number: numbers as they are, texts through RegionalNumber;
// raises 13 (type mismatch) when it is none, 94 for Null.
double NumberOfValue(const Value& v);

// The decimals a field's format allows: none without "."; the digit after a
// "(" at or after the "." (9(3).9(2) gives 2); else the characters after the
// "." (999.99 gives 2). fallback when the format has no ".".
int FormatDecimals(std::string_view format, int fallback);

// ASCII lower case of one character; every other byte as it is.
constexpr char FoldAscii(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Case-insensitive (ASCII) order of two texts: <0, 0, >0.
int CompareIgnoreCase(std::string_view a, std::string_view b) noexcept;

// The kind's separator settings, with the defaults a run's Init gives them.
std::string RangeSeparator();
std::string PatternSeparator();

}  // namespace nimbrel::engine
