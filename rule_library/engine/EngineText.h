#pragma once
// Text and number helpers shared by the rule evaluators: trimming without
// copying, the emptiness test of the rules ("null or blanks only"), numbers
// written with the run's regional decimal sign, and the decimals that a
// field's number format allows. Internal to the rule library.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Value.h"

namespace nimbrel::engine {

// Spaces only, as Basic's Trim.
std::string_view TrimView(std::string_view s) noexcept;

// Null, Empty, or a text of blanks only. Numbers and dates are never blank.
bool IsBlank(const Value& v);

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
