#pragma once
// The classic Basic run-time functions the rules and validators assume, over
// Value. Every function that the old run time raised from raises nimbrel::Error
// with the same number: 5 invalid call, 6 overflow, 13 type mismatch, 94
// invalid use of Null. Null propagates where Basic propagated it (Trim(Null)
// is Null, Null + 1 is Null); conversions of Null to a fixed type raise 94.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Value.h"

namespace nimbrel::basic {

// ---- conversions -------------------------------------------------------
// Numeric text is read like Basic's CDbl: leading/trailing spaces allowed,
// decimal point ".", optional sign and exponent, "&H" hex; anything else is 13.
// Empty converts to 0 (or "" for CStr); Boolean true is -1.
int16_t CInt(const Value& v);   // round half to even; 6 outside -32768..32767
int32_t CLng(const Value& v);   // round half to even; 6 outside the 32-bit range
float CSng(const Value& v);     // binary32; 6 when finite but out of range
double CDbl(const Value& v);
bool CBool(const Value& v);     // numbers: nonzero is true; "True"/"False" text; else 13
double CDate(const Value& v);   // serial date; text "YYYY-MM-DD[ HH:MM:SS]", "DD/MM/YYYY"; 13 otherwise
// CStr: Integer/Long in decimal; Single with at most 7 significant digits and
// Double with at most 15, no trailing zeros, exponent form "1.5E+20" beyond the
// Basic limits; Boolean "True"/"False"; Date as "YYYY-MM-DD" (plus " HH:MM:SS"
// when it has a time); Empty ""; Null raises 94.
std::string CStr(const Value& v);
// Like CStr but Null and Empty give "" (the "& """ idiom).
std::string ToText(const Value& v);
// The digits CStr writes after the decimal point for a Single or Double (0
// for a whole number), without writing the text; nullopt for the exponent
// form, a number that is not finite, and every other type.
std::optional<int> WrittenDecimals(const Value& v);

// Val: the leading number of a text (spaces ignored inside it, stops at the
// first character that cannot continue a number); 0 when there is none.
double Val(std::string_view text);
double Val(const Value& v);     // Null raises 94
inline double Val(const std::string& text) { return Val(std::string_view(text)); }
inline double Val(const char* text) { return Val(std::string_view(text)); }

bool IsNumeric(const Value& v); // numbers, and text that CDbl accepts; Empty is numeric, Null is not
// The number of a text that IsNumeric accepts, as CDbl reads it; nullopt
// where IsNumeric says no. One reading instead of IsNumeric, then CDbl.
std::optional<double> NumericText(std::string_view text);
bool IsDate(const Value& v);

// ---- text --------------------------------------------------------------
// Null in, Null out; other values go through ToText first.
Value Trim(const Value& v);     // spaces only, not tabs or newlines
Value LTrim(const Value& v);
Value RTrim(const Value& v);
Value UCase(const Value& v);
Value LCase(const Value& v);
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
// A std::string or a literal converts equally well to Value and to
// string_view; these exact matches keep Trim(text) unambiguous.
inline std::string Trim(const std::string& s) { return Trim(std::string_view(s)); }
inline std::string LTrim(const std::string& s) { return LTrim(std::string_view(s)); }
inline std::string RTrim(const std::string& s) { return RTrim(std::string_view(s)); }
inline std::string UCase(const std::string& s) { return UCase(std::string_view(s)); }
inline std::string LCase(const std::string& s) { return LCase(std::string_view(s)); }
inline std::string Trim(const char* s) { return Trim(std::string_view(s)); }
inline std::string LTrim(const char* s) { return LTrim(std::string_view(s)); }
inline std::string RTrim(const char* s) { return RTrim(std::string_view(s)); }
inline std::string UCase(const char* s) { return UCase(std::string_view(s)); }
inline std::string LCase(const char* s) { return LCase(std::string_view(s)); }
std::string Left(std::string_view s, int64_t n);          // n < 0 raises 5
std::string Right(std::string_view s, int64_t n);
std::string Mid(std::string_view s, int64_t start, int64_t n = -1);  // start is 1-based; start < 1 raises 5
int64_t Len(std::string_view s);
// 1-based position of what in s from start, 0 when absent; text compare when
// ignore_case.
int64_t InStr(std::string_view s, std::string_view what, int64_t start = 1, bool ignore_case = false);
std::string Replace(std::string_view s, std::string_view find, std::string_view with);
std::string Space(int64_t n);

// Basic's Like: ? one char, * any run, # one digit, [abc] [a-z] [!abc];
// case-sensitive (Option Compare Binary) unless ignore_case.
// An unclosed '[' or a descending range raises 93 (invalid pattern string).
bool Like(std::string_view text, std::string_view pattern, bool ignore_case = false);

// ---- formatting --------------------------------------------------------
// Format(number, mask) for the numeric masks the system uses: "#", "0", ".",
// "," grouping; rounds half away from zero at the mask's decimals;
// "#####.#####" of 12.3456789 is "12.34568" and of 5 is "5." (Basic keeps the
// point). Text and dates: "yyyy-mm-dd", "dd/mm/yyyy", "hh:nn:ss" and their
// mixes. Null and Empty give "".
std::string Format(const Value& v, std::string_view mask);

// ---- dates -------------------------------------------------------------
double DateSerial(int year, int month, int day);    // months and days may overflow, as in Basic
double TimeSerial(int hour, int minute, int second);
// DateAdd(interval, number, date) for the calendar intervals: "m" months,
// "q" quarters, "yyyy" years (all counted in months), "d" days, in either
// case. A month step
// keeps the day where the target month has it and clamps it to the month's
// last day where it does not (2000-01-31 + 1 "m" is 2000-02-29); the time of
// day stays. The result must lie in 100-01-01 .. 9999-12-31, as must the
// date given; otherwise, and for another interval, error 5.
double DateAdd(std::string_view interval, int32_t number, double date);
int Year(double serial);
int Month(double serial);
int Day(double serial);
int Hour(double serial);
int Minute(double serial);
int Second(double serial);
int Weekday(double serial);   // 1 = Sunday
double Now();                 // local time
double Today();
// Whether a serial date lies in 100-01-01 .. 9999-12-31, the range a Basic
// date holds (CDate raises 6 for a number outside it).
bool IsDateSerial(double serial);
// Parses "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS]" (also with 'T'), in years
// 100 to 9999; nullopt otherwise.
std::optional<double> ParseIsoDate(std::string_view text);
std::string IsoDate(double serial, bool with_time);   // "YYYY-MM-DD[ HH:MM:SS]"

// ---- comparison and arithmetic ------------------------------------------
// Basic's relational operators on variants. nullopt when either side is Null
// (no comparison with Null is ever true). Number vs number compares
// numerically; text vs text compares binary (or ignoring case); number vs
// numeric text compares numerically; number vs other text: the number is
// less (as Basic's variant comparison orders them). Empty is 0 or "".
std::optional<int> Compare(const Value& a, const Value& b, bool ignore_case = false);
bool Equal(const Value& a, const Value& b, bool ignore_case = false);  // false with Null

// Arithmetic with Basic's type promotion (Integer op Integer stays Integer,
// overflowing into Long; Single op Long gives Double, ...). Null propagates.
Value Add(const Value& a, const Value& b);   // two texts concatenate
Value Sub(const Value& a, const Value& b);
Value Mul(const Value& a, const Value& b);
// Div: Double, or Single when Single meets Single or Integer; x/0 raises 11
// and 0/0 raises 6, as Basic did.
Value Div(const Value& a, const Value& b);
// "&": one Null acts as ""; Null & Null is Null.
Value Concat(const Value& a, const Value& b);

// Rounds half to even to the given decimals (Basic's Round).
double Round(double x, int decimals = 0);
// Int (floor) and Fix (toward zero).
double Int(double x);
double Fix(double x);

}  // namespace nimbrel::basic
