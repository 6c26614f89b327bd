/*
 * Implements Basic's conversions, text functions, Format, Like, dates, comparison and arithmetic
 * on Value and on plain C++ types. One scanner reads numbers for both the strict conversions and
 * Val, and one routine yields the decimal digits that CStr, Format and WrittenDecimals work from.
 * Dates are Doubles counting days from 1899-12-30, and are split into a day and a second before
 * their calendar parts are read. Arithmetic turns its operands into a rank and a double, computes,
 * and lets the rank choose the result type. Nothing is kept between calls, and bad input is
 * reported through Raise or an empty optional.
 */
#include "BasicRuntime.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <ctime>
#include <limits>
#include <utility>
#include <vector>

#include "Error.h"

namespace nimbrel::basic {
namespace {

// ---- small text helpers -------------------------------------------------

char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Folds ASCII letters and leaves other bytes as they are, so the length stays the same and a
// position found in the folded text, as InStr does, is valid in the original.
std::string FoldCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ToLowerAscii(c);
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

// Blanks that the numeric conversions accept around a number.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

int ThreeWay(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Both forms compare byte by byte. With case respected "Z" sorts before "a"; ignoring case folds
// to lower case, so "_" sorts before every letter.
int CompareText(std::string_view a, std::string_view b, bool ignore_case) {
  int c = ignore_case ? FoldCase(a).compare(FoldCase(b)) : a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---- reading numbers ----------------------------------------------------

struct NumberScan {
  // Stays 0 when no digit was read, which is what Val answers for such text.
  double value = 0;
  size_t end = 0;          // one past the last character that belongs to the number
  bool has_digits = false;
};

// Val ignores blanks anywhere in the number ("1 2 3" is 123); CDbl does not.
class NumberReader {
 public:
  // Peek looks at the next character and Take consumes it. Each read starts at pos and leaves in
  // the scan where the number ended, so the caller can tell whether text was left over.
  NumberReader(std::string_view text, size_t pos, bool skip_blanks)
      : text_(text), pos_(pos), skip_blanks_(skip_blanks) {}

  // Sign, digits, one point, then an exponent only when digits follow it.
  NumberScan ReadDecimal() {
    std::string buf;  // the number in the form from_chars reads
    if (Peek() == '+' || Peek() == '-') {
      // A plus sign is consumed but not copied, because from_chars accepts only a minus.
      if (Peek() == '-') buf += '-';
      Take();
    }
    int int_digits = 0;
    bool seen_nonzero = false;
    bool has_digits = false;
    while (IsDigit(Peek())) {
      seen_nonzero |= Peek() != '0';
      // Leading zeros are not counted, so int_digits plus the exponent gives the size of the
      // number: "007e2" has 1 + 2 = 3 integer digits. Convert needs this when the value is out of
      // range.
      if (seen_nonzero) ++int_digits;
      buf += Take();
      has_digits = true;
    }
    if (Peek() == '.') {
      buf += Take();
      while (IsDigit(Peek())) {
        buf += Take();
        has_digits = true;
      }
    }
    int exponent = 0;
    // Without a digit before it an "E" is not an exponent, so "E5" is no number at all.
    if (has_digits) ReadExponent(buf, exponent);
    NumberScan scan;
    scan.end = end_;
    scan.has_digits = has_digits;
    if (has_digits) scan.value = Convert(buf, int_digits + exponent);
    return scan;
  }

  // "&H1F" and "&O17": up to 16 bits read as Integer (so &HFFFF is -1), up to 32 as Long.
  NumberScan ReadRadix() {
    Take();  // '&'
    // A bare "&" is octal too: "&17" gives 15.
    int base = 8;
    char kind = ToUpperAscii(Peek());
    if (kind == 'H' || kind == 'O') {
      base = kind == 'H' ? 16 : 8;
      Take();
    }
    uint64_t value = 0;
    NumberScan scan;
    // The first character that is no digit of the base ends the number. "&O18" reads as 1 and
    // stops at the 8, which Val accepts and the strict conversions reject because text is left
    // over.
    for (int digit = DigitValue(Peek()); digit >= 0 && digit < base; digit = DigitValue(Peek())) {
      Take();
      value = value * base + digit;
      // Testing after every digit keeps value below 2^32 before the next multiplication, so the
      // 64-bit arithmetic cannot wrap however long the text is.
      if (value > 0xFFFFFFFFu) Raise(err::kOverflow, "Val");
      scan.has_digits = true;
    }
    scan.end = end_;
    // The value decides the width, not the number of digits written: &H8000 and &H00008000 both
    // give -32768, while &H18000 gives 98304.
    scan.value = value <= 0xFFFF ? static_cast<int16_t>(value) : static_cast<int32_t>(value);
    return scan;
  }

 private:
  // Skipping blanks moves pos_ itself, so pos_ may run ahead of end_. The '\0' returned at the end
  // of the text fails every test for a sign, digit or letter, which spares the callers a bounds
  // check.
  char Peek() {
    if (skip_blanks_) {
      while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n')) ++pos_;
    }
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  // end_ moves forward only here, so blanks skipped after the last character do not count as part
  // of the number. Call it after Peek has seen a character, since it advances even at the end of
  // the text.
  char Take() {
    char c = Peek();
    end_ = ++pos_;
    return c;
  }

  static int DigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    c = ToUpperAscii(c);
    return (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
  }

  // "E" or "D" (the Double exponent letter) counts only when a digit follows.
  void ReadExponent(std::string& buf, int& exponent) {
    char letter = ToUpperAscii(Peek());
    if (letter != 'E' && letter != 'D') return;
    // Both positions are kept because Take moves both. For "12E+" the letter and the sign are
    // given back: Val then reads 12, and CDbl sees two unread characters and refuses the text.
    size_t saved_pos = pos_, saved_end = end_;
    Take();
    bool negative = false;
    if (Peek() == '+' || Peek() == '-') negative = Take() == '-';
    if (!IsDigit(Peek())) {
      pos_ = saved_pos;
      end_ = saved_end;
      return;
    }
    // Written as "e" for a "D" as well, because from_chars does not know the Double letter.
    buf += negative ? "e-" : "e";
    while (IsDigit(Peek())) {
      char c = Take();
      buf += c;
      // The cap keeps the int from overflowing on a long run of digits. buf still receives every
      // digit, so the value itself is read from the full exponent.
      exponent = std::min(exponent * 10 + (c - '0'), 100000);
    }
    if (negative) exponent = -exponent;
  }

  // `magnitude` (integer digits plus exponent) tells overflow from underflow.
  static double Convert(const std::string& buf, int magnitude) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(buf.data(), buf.data() + buf.size(), value);
    if (ec == std::errc::result_out_of_range) {
      // from_chars reports too large and too small with the same code. "1e400" has magnitude 401
      // and raises; "0.1e-400" has magnitude -400 and becomes 0.
      if (magnitude > 0) Raise(err::kOverflow);
      return 0.0;
    }
    return value;
  }

  std::string_view text_;
  size_t pos_;
  size_t end_ = 0;
  bool skip_blanks_;
};

// Radix form is chosen by the very first character. A sign before the "&" leads to the decimal
// reader, which finds no digits in "-&H10".
NumberScan ScanNumber(std::string_view text, bool skip_blanks) {
  NumberReader reader(text, 0, skip_blanks);
  return !text.empty() && text.front() == '&' ? reader.ReadRadix() : reader.ReadDecimal();
}

// The whole text as a number, as CDbl reads it; nullopt when it is not one.
std::optional<double> ParseNumericText(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty()) return std::nullopt;
  // A number too large for a Double, or a radix number past 32 bits, leaves here as an overflow
  // error and not as nullopt. NumericText turns that error into nullopt for callers that only ask.
  NumberScan scan = ScanNumber(text, false);
  // The scan must reach the end: "12abc" stops at 2 of 5 characters and is refused, where Val
  // would take the 12.
  if (!scan.has_digits || scan.end != text.size()) return std::nullopt;
  return scan.value;
}

// The number a conversion works on; `source` names the caller in the error.
double NumberOf(const Value& v, const char* source) {
  switch (v.Type()) {
    // There is no return after Raise here, so the case relies on Raise throwing; otherwise a Null
    // would fall through and count as 0.
    case VType::Null: Raise(err::kInvalidUseOfNull, source);
    case VType::Empty: return 0.0;
    case VType::String: {
      auto n = ParseNumericText(v.RawString());
      if (!n) Raise(err::kTypeMismatch, source);
      return *n;
    }
    default: return v.NumberAsDouble();
  }
}

// Rounds to the nearest whole number and sends a tie to the even neighbour: 2.5 gives 2, 3.5 gives
// 4, and -2.5 has floor -3, which is odd, so it gives -2. Comparing the fraction avoids floor(x +
// 0.5), whose addition can itself round up.
double RoundHalfEven(double x) {
  double floor = std::floor(x);
  double diff = x - floor;  // exact for every double
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1.0;
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// Halfway between the largest Single and 2^128: from here on the value rounds to infinity.
constexpr double kSingleLimit = 0x1.ffffffp127;

// Infinity and NaN count as fitting because a Single has them too; only finite values at or past
// the limit fail.
bool FitsSingle(double x) { return !std::isfinite(x) || std::fabs(x) < kSingleLimit; }

// ---- writing numbers ----------------------------------------------------

// |x| rounded to `significant` digits: digits d1 d2 ... meaning d1.d2... * 10^exponent.
struct DecimalDigits {
  // Holds neither sign nor point: 1250 is "125" with exponent 3. The callers add the sign from the
  // original value.
  std::string digits;
  int exponent = 0;
};

// Splits to_chars' scientific text ("1.25e+03") into digits and exponent.
DecimalDigits SplitScientific(std::string_view s) {
  const size_t e_pos = s.find('e');
  DecimalDigits d;
  // Text without an exponent ("inf", "nan" or the empty view of a failed to_chars) gives no digits
  // and exponent 0, so callers must allow for an empty string.
  if (e_pos == std::string_view::npos) return d;
  // The plus sign is stepped over because from_chars would refuse it; a minus is left for it to
  // read.
  std::from_chars(s.data() + e_pos + (s[e_pos + 1] == '+' ? 2 : 1), s.data() + s.size(), d.exponent);
  d.digits.reserve(e_pos);
  for (size_t i = 0; i < e_pos; ++i) {
    if (s[i] != '.') d.digits += s[i];
  }
  return d;
}

DecimalDigits ToDecimalDigits(double x, int significant) {
  char buf[64];
  // The shortest digits that read back as x are its correctly rounded digits
  // whenever they are no more than 15 (and x is a normal double): x lies
  // within half an ulp of them (at most 2^-53 of x), well inside half a unit
  // of the 15th digit (at least 5e-16 of x), so rounding x to `significant`
  // digits gives them, padded with zeros. The shortest form is several times
  // cheaper to find than a fixed precision, and most stored numbers have few
  // digits.
  if (significant <= 15 && std::fabs(x) >= std::numeric_limits<double>::min()) {
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
    if (ec == std::errc()) {
      DecimalDigits d = SplitScientific(std::string_view(buf, static_cast<size_t>(end - buf)));
      // 0.1 has the single digit "1" and is padded to the width asked for. 0.1 + 0.2 needs 17
      // digits, so at 15 it goes on to the fixed form, which rounds it to a 3 and fourteen zeros.
      if (!d.digits.empty() && d.digits.size() <= static_cast<size_t>(significant)) {
        d.digits.append(significant - d.digits.size(), '0');
        return d;
      }
    }
  }
  // Correctly rounded like printf's "%.*e", without building a string on the way.
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, significant - 1);
  return SplitScientific(std::string_view(buf, ec == std::errc() ? static_cast<size_t>(end - buf) : 0));
}

// Whole numbers within the digits shown are their own text (the common case
// of codes, counts and frequencies); the general path gives the same.
bool WholeWithinDigits(double x, int significant) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // significant is tested first because it indexes the table. The bound is exclusive: at 7 digits
  // 9999999 is its own text, while 10000000 goes the general way and becomes "1E+07". It also
  // keeps the value well inside long long for NumberText.
  return significant >= 1 && significant <= 15 && std::fabs(x) < kPowers[significant] && x == std::trunc(x);
}

// Basic's number text: `significant` digits at most, no trailing zeros, plain
// digits for decimal exponents -4 .. significant-1, else "1.5E+20" / "1E-05".
std::string NumberText(double x, int significant) {
  if (x == 0.0) return "0";  // also for -0
  if (!std::isfinite(x)) return fmt::format("{}", x);
  if (WholeWithinDigits(x, significant)) return std::to_string(static_cast<long long>(x));
  DecimalDigits d = ToDecimalDigits(x, significant);
  std::string& digits = d.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = x < 0 ? "-" : "";
  // Zeros at the end are gone by now, so 0.00012 has digits "12" and exponent -4 and is written as
  // "0." plus three zeros plus "12". With exponent -5 the same digits become "1.2E-05".
  if (d.exponent < -4 || d.exponent >= significant) {
    out += digits[0];
    if (digits.size() > 1) out += '.' + digits.substr(1);
    out += fmt::format("E{}{:02}", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  } else if (d.exponent < 0) {
    out += "0." + std::string(-d.exponent - 1, '0') + digits;
  } else {
    size_t int_len = d.exponent + 1;
    if (digits.size() <= int_len) {
      // Reached when rounding leaves fewer digits than the integer part has places: 1234999.9 at 7
      // digits is "1235" with exponent 6, and three zeros restore "1235000".
      out += digits + std::string(int_len - digits.size(), '0');
    } else {
      out += digits.substr(0, int_len) + "." + digits.substr(int_len);
    }
  }
  return out;
}

// The digits NumberText writes after the point; nullopt for the exponent
// form and what is no finite number. The same digits, without the text.
std::optional<int> NumberTextDecimals(double x, int significant) {
  if (x == 0.0) return 0;
  if (!std::isfinite(x)) return std::nullopt;
  if (WholeWithinDigits(x, significant)) return 0;
  const DecimalDigits d = ToDecimalDigits(x, significant);
  if (d.digits.empty() || d.exponent < -4 || d.exponent >= significant) return std::nullopt;
  int digits = static_cast<int>(d.digits.size());
  while (digits > 1 && d.digits[static_cast<size_t>(digits - 1)] == '0') --digits;
  // 0.00012 has exponent -4 and two digits: 4 - 1 + 2 = 5 decimals. The tests in this function
  // mirror the branches of NumberText and must change together with them.
  if (d.exponent < 0) return -d.exponent - 1 + digits;  // "0." + zeros + digits
  const int whole = d.exponent + 1;
  return digits <= whole ? 0 : digits - whole;
}

// A Single is shown with fewer digits because its Double value carries conversion noise: 0.1 held
// as a Single would read 0.100000001490116 at 15 digits.
int SignificantDigits(const Value& v) { return v.Type() == VType::Single ? 7 : 15; }

// ---- dates --------------------------------------------------------------

constexpr int64_t kSecondsPerDay = 86400;
// 1899-12-30, the zero date, counted from 1970-01-01.
constexpr int64_t kZeroDateEpochDays = -25569;
// 100-01-01 and 9999-12-31, the range of a Basic date.
constexpr int64_t kFirstDay = -657434;
constexpr int64_t kLastDay = 2958465;

// The epoch offset moves the count to Basic's zero date, so 1970-01-01 is 25569 and 1900-01-01 is
// 2. CivilDate does the reverse.
int64_t SerialDay(int year, int month, int day) {
  using namespace std::chrono;
  auto days_since_epoch = sys_days(std::chrono::year(year) / month / day).time_since_epoch().count();
  return days_since_epoch - kZeroDateEpochDays;
}

std::chrono::year_month_day CivilDate(int64_t serial_day) {
  using namespace std::chrono;
  return year_month_day(sys_days(days(serial_day + kZeroDateEpochDays)));
}

// A serial split into its day and the second of that day. Before the zero date
// the fraction is the time on the absolute value: -1.25 is 1899-12-29 06:00.
struct DateParts {
  // Carries the sign of the serial; second runs from 0 to 86399 and is not negative even for dates
  // before the zero date.
  int64_t day = 0;
  int64_t second = 0;
};

DateParts SplitSerial(double serial) {
  // Infinity and NaN have no day, and rounding them to an integer has no defined result, so they
  // read as midnight of the zero date.
  if (!std::isfinite(serial)) return {};
  // Rounding the whole value to the second carries 23:59:59.9 into the next day.
  auto total = static_cast<int64_t>(std::llround(std::fabs(serial) * kSecondsPerDay));
  DateParts parts{total / kSecondsPerDay, total % kSecondsPerDay};
  // -1.25 is 108000 seconds on the absolute value, thus day 1 and second 21600, and the day then
  // becomes -1. A serial between -1 and 0 keeps day 0, so -0.25 splits exactly as 0.25 does.
  if (serial < 0) parts.day = -parts.day;
  return parts;
}

// The reverse of SplitSerial. The time is subtracted for a negative day, so day -1 with 21600
// seconds is -1.25 and not -0.75. Callers pass a time that is not negative.
double JoinSerial(int64_t day, int64_t second) {
  double time = static_cast<double>(second) / kSecondsPerDay;
  return day >= 0 ? day + time : day - time;
}

bool InDateRange(double serial) {
  // Before the zero date the fraction counts away from zero, so the first day
  // reaches down to kFirstDay - 1 (exclusive) as the last day reaches up to kLastDay + 1.
  return serial > kFirstDay - 1.0 && serial < kLastDay + 1.0;
}

void CheckDateRange(double serial, int32_t error, const char* source) {
  // NaN fails both comparisons in InDateRange and so raises here as well.
  if (!InDateRange(serial)) Raise(error, source);
}

// Reads 1..max_digits digits at pos.
bool ReadInt(std::string_view s, size_t& pos, int min_digits, int max_digits, int& out) {
  // Stops after max_digits and leaves further digits unread, so that the caller's next test
  // refuses them. With the limit of nine that callers keep to, out cannot overflow. pos has moved
  // even when the result is false.
  int count = 0;
  out = 0;
  while (pos < s.size() && IsDigit(s[pos]) && count < max_digits) {
    out = out * 10 + (s[pos++] - '0');
    ++count;
  }
  return count >= min_digits;
}

bool ReadChar(std::string_view s, size_t& pos, char c) {
  if (pos < s.size() && s[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

// "HH:MM[:SS[.fff]]" from pos to the end; the fraction of a second is dropped.
std::optional<int64_t> ReadTime(std::string_view s, size_t& pos) {
  int hour = 0, minute = 0, second = 0;
  if (!ReadInt(s, pos, 1, 2, hour) || !ReadChar(s, pos, ':') || !ReadInt(s, pos, 1, 2, minute)) return std::nullopt;
  if (ReadChar(s, pos, ':')) {
    if (!ReadInt(s, pos, 1, 2, second)) return std::nullopt;
    if (ReadChar(s, pos, '.')) {
      int ignored = 0;
      // Each round takes up to nine digits of the fraction, and the loop ends when ReadInt finds
      // none. A point with nothing after it is accepted too.
      while (ReadInt(s, pos, 1, 9, ignored)) {
      }
    }
  }
  // The time must use up the whole text, so a zone or any other trailing text makes it no time.
  if (pos != s.size() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return hour * 3600 + minute * 60 + second;
}

std::optional<double> MakeDate(int year, int month, int day) {
  using namespace std::chrono;
  // ok() refuses days the calendar lacks, such as 29 February 1900. Years below 100 exist for
  // chrono but lie before the first Basic date.
  if (!year_month_day(std::chrono::year(year) / month / day).ok() || year < 100) return std::nullopt;
  return static_cast<double>(SerialDay(year, month, day));
}

// The date part is done at pos: either the text ends or a time follows after `separator`.
std::optional<double> WithOptionalTime(std::string_view s, size_t pos, double date, bool allow_t) {
  if (pos == s.size()) return date;
  if (!ReadChar(s, pos, ' ') && !(allow_t && ReadChar(s, pos, 'T'))) return std::nullopt;
  auto seconds = ReadTime(s, pos);
  if (!seconds) return std::nullopt;
  return JoinSerial(static_cast<int64_t>(date), *seconds);
}

// "DD/MM/YYYY[ HH:MM[:SS]]"
std::optional<double> ParseDayMonthYear(std::string_view s) {
  size_t pos = 0;
  int day = 0, month = 0, year = 0;
  if (!ReadInt(s, pos, 1, 2, day) || !ReadChar(s, pos, '/') || !ReadInt(s, pos, 1, 2, month) ||
      !ReadChar(s, pos, '/') || !ReadInt(s, pos, 4, 4, year)) {
    return std::nullopt;
  }
  auto date = MakeDate(year, month, day);
  if (!date) return std::nullopt;
  return WithOptionalTime(s, pos, *date, false);
}

// Every date text CDate understands: ISO, day/month/year, or a time alone.
std::optional<double> ParseDateText(std::string_view text) {
  text = TrimBlanks(text);
  if (auto iso = ParseIsoDate(text)) return iso;
  if (auto dmy = ParseDayMonthYear(text)) return dmy;
  size_t pos = 0;
  // A time alone falls on the zero date, so "06:00" is 0.25. The order of the three attempts does
  // not matter: they need '-' after four digits, or '/' or ':' after at most two.
  if (auto seconds = ReadTime(text, pos)) return JoinSerial(0, *seconds);
  return std::nullopt;
}

// ---- Format -------------------------------------------------------------

// One section of a numeric mask such as "#,##0.00" or "#####.#####".
struct NumberMask {
  std::string prefix;     // literal text before the first placeholder
  std::string suffix;     // literal text after the last one
  int min_int = 0;        // integer digits always written ("0" placeholders)
  bool has_point = false;
  int min_dec = 0;        // decimals always written
  int max_dec = 0;        // decimals at most
  bool grouping = false;
  bool percent = false;
};

// Splits a mask on ';' outside quotes: positive; negative; zero.
std::vector<std::string_view> MaskSections(std::string_view mask) {
  std::vector<std::string_view> sections;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == '"') {
      quoted = !quoted;
    } else if (mask[i] == '\\') {
      ++i;
    } else if (mask[i] == ';' && !quoted) {
      sections.push_back(mask.substr(start, i - start));
      start = i + 1;
    }
  }
  // The rest is added even when it is empty, so there is at least one section and FormatNumber may
  // read the first without a check. The views point into mask and live no longer than it does.
  sections.push_back(mask.substr(start));
  return sections;
}

// Walks a mask, handing each character to `on_char` with whether it is literal
// (escaped by '\' or inside quotes).
template <typename F>
void WalkMask(std::string_view mask, F on_char) {
  for (size_t i = 0; i < mask.size(); ++i) {
    // A backslash at the very end has nothing to escape and is handed on as an ordinary character.
    // The quotes themselves are not handed on, and a quote left open makes the rest of the mask
    // literal.
    if (mask[i] == '\\' && i + 1 < mask.size()) {
      on_char(mask[++i], true);
    } else if (mask[i] == '"') {
      while (++i < mask.size() && mask[i] != '"') on_char(mask[i], true);
    } else {
      on_char(mask[i], false);
    }
  }
}

// Decides for Format between a number and a date: a single unquoted '#' or '0' anywhere makes the
// whole mask numeric.
bool IsNumberMask(std::string_view mask) {
  bool found = false;
  WalkMask(mask, [&](char c, bool literal) { found |= !literal && (c == '#' || c == '0'); });
  return found;
}

// Moves through prefix, integer places, decimals and suffix, and does not go back. "#,##0.00"
// gives four integer places of which one is required, grouping, and exactly two decimals.
NumberMask ParseNumberMask(std::string_view section) {
  enum class Part { kPrefix, kInteger, kDecimals, kSuffix };
  NumberMask mask;
  Part part = Part::kPrefix;
  int int_places = 0, first_int_zero = -1, dec_places = 0;
  WalkMask(section, [&](char c, bool literal) {
    bool placeholder = !literal && (c == '#' || c == '0');
    // The sign sets the flag and still goes on into the prefix or suffix, so "0%" writes 0.25 as
    // "25%".
    if (!literal && c == '%') mask.percent = true;
    // The suffix is final: once text has followed the number, a later '#' or '0' is written as it
    // stands.
    if (part == Part::kSuffix) {
      mask.suffix += c;
    } else if (placeholder && part != Part::kDecimals) {
      part = Part::kInteger;
      if (c == '0' && first_int_zero < 0) first_int_zero = int_places;
      ++int_places;
    } else if (placeholder) {
      ++dec_places;
      // The last '0' sets the minimum, so "0.0#" writes one or two decimals and "0.#0" writes two.
      if (c == '0') mask.min_dec = dec_places;
    } else if (!literal && c == '.' && part != Part::kDecimals) {
      part = Part::kDecimals;
      mask.has_point = true;
    } else if (!literal && c == ',' && part == Part::kInteger) {
      // A comma anywhere among the integer places turns grouping on for the whole number; one
      // before the first place is plain text.
      mask.grouping = true;
    } else if (part == Part::kPrefix) {
      mask.prefix += c;
    } else {
      part = Part::kSuffix;
      mask.suffix += c;
    }
  });
  // Every place from the first '0' on is required, whatever stands there: "#0##" has four places
  // with the first zero at index 1, so at least three digits are written.
  mask.min_int = first_int_zero < 0 ? 0 : int_places - first_int_zero;
  mask.max_dec = dec_places;
  return mask;
}

// Integer digits and exactly `decimals` fraction digits of the decimal form,
// rounded half away from zero as Format does.
std::pair<std::string, std::string> FixedDigits(const DecimalDigits& d, int decimals) {
  std::string all = d.digits;
  size_t int_len = 0;
  if (d.exponent >= 0) {
    int_len = d.exponent + 1;
    if (all.size() < int_len) all.resize(int_len, '0');
  } else {
    // Below 1 there are no integer digits, and the zeros after the point become real characters,
    // so that keep counts decimals: 0.05 turns into "05".
    all.insert(0, -d.exponent - 1, '0');
  }
  size_t keep = int_len + decimals;
  // Must be read before the resize below cuts off the digit that decides.
  bool round_up = keep < all.size() && all[keep] >= '5';
  all.resize(keep, '0');
  if (round_up) {
    size_t i = keep;
    while (i > 0 && all[i - 1] == '9') all[--i] = '0';
    if (i > 0) {
      ++all[i - 1];
    } else {
      // Every kept digit was a 9, so the number gains a leading 1 and one more integer place. With
      // no kept digits at all, as for 0.5 without decimals, this gives "1".
      all.insert(0, 1, '1');
      ++int_len;
    }
  }
  return {all.substr(0, int_len), all.substr(int_len)};
}

std::string GroupThousands(const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string FormatWithMask(double x, int significant, const NumberMask& mask, bool write_sign) {
  if (mask.percent) x *= 100.0;
  // Rounding starts from the decimal digits and not from the binary value: 1.005 is slightly less
  // than that in binary, but its digits are 1005, so "0.00" gives "1.01".
  auto [int_digits, fraction] = FixedDigits(ToDecimalDigits(x, significant), mask.max_dec);
  // Drops all leading zeros, since only the mask may ask for them: 0.5 is ".50" with "#.00" and
  // "0.50" with "0.00".
  int_digits.erase(0, std::min(int_digits.find_first_not_of('0'), int_digits.size()));
  if (static_cast<int>(int_digits.size()) < mask.min_int) int_digits.insert(0, mask.min_int - int_digits.size(), '0');
  // Grouping comes after the padding, so the padded zeros are grouped too: 12 with "0,000" is
  // "0,012".
  if (mask.grouping) int_digits = GroupThousands(int_digits);
  while (static_cast<int>(fraction.size()) > mask.min_dec && fraction.back() == '0') fraction.pop_back();
  // The sign follows the value, not the rounded digits: -0.001 with "0.00" is "-0.00".
  std::string out = write_sign && x < 0 ? "-" : "";
  // The sign stands before the literal prefix: -5 with "$0" is "-$5".
  out += mask.prefix + int_digits;
  // The point is written whenever the mask has one, even when no decimals remain, so 5 with "0.##"
  // is "5.".
  if (mask.has_point) out += "." + fraction;
  return out + mask.suffix;
}

std::string FormatNumber(double x, int significant, std::string_view mask) {
  auto sections = MaskSections(mask);
  // A section of its own for negatives replaces the minus sign: -5 with "0;(0)" is "(5)". An empty
  // section falls back to the first one, which writes the sign.
  if (x < 0 && sections.size() > 1 && !sections[1].empty()) {
    return FormatWithMask(-x, significant, ParseNumberMask(sections[1]), false);
  }
  if (x == 0 && sections.size() > 2 && !sections[2].empty()) {
    return FormatWithMask(x, significant, ParseNumberMask(sections[2]), true);
  }
  return FormatWithMask(x, significant, ParseNumberMask(sections[0]), true);
}

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
// Starts with Sunday to match Weekday, which counts Sunday as 1.
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

struct DateToken {
  char letter = 0;  // 'y', 'm', 'd', 'h', 'n', 's'; 0 for literal text
  int width = 0;
  std::string text;
};

// Cuts the mask into runs of one date letter, in either case, and runs of literal text, and then
// settles which "m" mean minutes. Unlike letters start a new token even with nothing between them.
std::vector<DateToken> TokenizeDateMask(std::string_view mask) {
  std::vector<DateToken> tokens;
  WalkMask(mask, [&](char c, bool literal) {
    char letter = ToLowerAscii(c);
    bool date_letter = !literal && std::string_view("ymdhns").find(letter) != std::string_view::npos;
    if (date_letter && !tokens.empty() && tokens.back().letter == letter) {
      ++tokens.back().width;
    } else if (date_letter) {
      tokens.push_back({letter, 1, {}});
    } else if (!tokens.empty() && tokens.back().letter == 0) {
      tokens.back().text += c;
    } else {
      tokens.push_back({0, 0, std::string(1, c)});
    }
  });
  // "m" is the minute right after an hour or right before seconds ("hh:mm", "mm:ss").
  for (size_t i = 0; i < tokens.size(); ++i) {
    // Three or more letters are a month name and stay one. For the others the nearest date letter
    // on either side decides, past any literal text: in "dd/mm/yyyy hh:mm" the first "mm" stands
    // between d and y and is the month, the second follows h and is the minute.
    if (tokens[i].letter != 'm' || tokens[i].width > 2) continue;
    bool after_hour = false, before_second = false;
    for (size_t j = i; j-- > 0;) {
      if (tokens[j].letter != 0) {
        after_hour = tokens[j].letter == 'h';
        break;
      }
    }
    for (size_t j = i + 1; j < tokens.size(); ++j) {
      if (tokens[j].letter != 0) {
        before_second = tokens[j].letter == 's';
        break;
      }
    }
    if (after_hour || before_second) tokens[i].letter = 'n';
  }
  return tokens;
}

std::string FormatDate(double serial, std::string_view mask) {
  // All parts come from one split rounded to the second. Weekday splits the same serial again, so
  // the day name agrees with the date shown.
  DateParts parts = SplitSerial(serial);
  auto ymd = CivilDate(parts.day);
  int year = static_cast<int>(ymd.year());
  unsigned month = static_cast<unsigned>(ymd.month()), day = static_cast<unsigned>(ymd.day());
  int64_t hour = parts.second / 3600, minute = parts.second / 60 % 60, second = parts.second % 60;
  auto two = [](int64_t n, int width) { return width >= 2 ? fmt::format("{:02}", n) : fmt::format("{}", n); };
  std::string out;
  for (const DateToken& t : TokenizeDateMask(mask)) {
    switch (t.letter) {
      // One or two letters give the last two digits of the year, three or more give four.
      case 'y': out += t.width >= 3 ? fmt::format("{:04}", year) : fmt::format("{:02}", year % 100); break;
      case 'm':
        if (t.width >= 4) out += kMonthNames[month - 1];
        else if (t.width == 3) out += std::string_view(kMonthNames[month - 1]).substr(0, 3);
        else out += two(month, t.width);
        break;
      case 'd':
        if (t.width >= 4) out += kDayNames[Weekday(serial) - 1];
        else if (t.width == 3) out += std::string_view(kDayNames[Weekday(serial) - 1]).substr(0, 3);
        else out += two(day, t.width);
        break;
      case 'h': out += two(hour, t.width); break;
      case 'n': out += two(minute, t.width); break;
      case 's': out += two(second, t.width); break;
      default: out += t.text;
    }
  }
  return out;
}

// ---- Like ---------------------------------------------------------------

struct LikeToken {
  enum class Kind { kOne, kRun, kDigit, kSet, kChar } kind = Kind::kChar;
  char ch = 0;
  // Inverts the outcome for a "[!...]" set; ranges holds single characters as ranges of one.
  bool negate = false;
  std::vector<std::pair<char, char>> ranges;
};

[[noreturn]] void InvalidPattern() { throw Error(93, "Like", "Invalid pattern string"); }

// "[...]" starting at pos (just after '['); "[]" matches no character and yields nothing.
std::optional<LikeToken> ParseLikeSet(std::string_view pattern, size_t& pos) {
  LikeToken token;
  token.kind = LikeToken::Kind::kSet;
  if (pos < pattern.size() && pattern[pos] == '!') {
    token.negate = true;
    ++pos;
  }
  // The first ']' closes the set, so a set cannot contain that character. A missing one raises the
  // pattern error.
  size_t close = pattern.find(']', pos);
  if (close == std::string_view::npos) InvalidPattern();
  std::string_view list = pattern.substr(pos, close - pos);
  pos = close + 1;
  // "[!]" excludes nothing and therefore matches any one character, so it must yield a token where
  // "[]" yields none.
  if (list.empty() && !token.negate) return std::nullopt;
  for (size_t i = 0; i < list.size(); ++i) {
    // A dash makes a range only with a character on both sides; in "[a-]" or "[-a]" it stands for
    // itself. The ends are compared as unsigned bytes, so the order does not depend on whether
    // char is signed.
    if (i + 2 < list.size() && list[i + 1] == '-') {
      if (static_cast<unsigned char>(list[i]) > static_cast<unsigned char>(list[i + 2])) InvalidPattern();
      token.ranges.emplace_back(list[i], list[i + 2]);
      i += 2;
    } else {
      token.ranges.emplace_back(list[i], list[i]);
    }
  }
  return token;
}

std::vector<LikeToken> ParseLikePattern(std::string_view pattern) {
  std::vector<LikeToken> tokens;
  for (size_t pos = 0; pos < pattern.size();) {
    char c = pattern[pos++];
    LikeToken token;
    switch (c) {
      case '?': token.kind = LikeToken::Kind::kOne; break;
      case '*': token.kind = LikeToken::Kind::kRun; break;
      case '#': token.kind = LikeToken::Kind::kDigit; break;
      case '[': {
        auto set = ParseLikeSet(pattern, pos);
        // No token is added, so "a[]b" matches "ab".
        if (!set) continue;
        token = std::move(*set);
        break;
      }
      default: token.ch = c;
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

bool InRanges(const LikeToken& token, char c) {
  auto u = static_cast<unsigned char>(c);
  for (auto [lo, hi] : token.ranges) {
    if (u >= static_cast<unsigned char>(lo) && u <= static_cast<unsigned char>(hi)) return true;
  }
  return false;
}

bool MatchesOne(const LikeToken& token, char c, bool ignore_case) {
  switch (token.kind) {
    case LikeToken::Kind::kOne: return true;
    case LikeToken::Kind::kDigit: return IsDigit(c);
    case LikeToken::Kind::kSet: {
      // The character is tried in both cases and the ranges are left alone, because folding the
      // ends of a range such as "[Z-a]" would change what it covers. negate is applied last, so
      // "[!A-C]" also refuses "b" when case is ignored.
      bool in = InRanges(token, c) ||
                (ignore_case && (InRanges(token, ToLowerAscii(c)) || InRanges(token, ToUpperAscii(c))));
      return in != token.negate;
    }
    case LikeToken::Kind::kChar: return ignore_case ? ToLowerAscii(c) == ToLowerAscii(token.ch) : c == token.ch;
    // A run takes any number of characters and is handled by Like itself.
    case LikeToken::Kind::kRun: return false;
  }
  return false;
}

// ---- arithmetic ---------------------------------------------------------

// The operand types of Basic's arithmetic, narrowest first. Empty and Boolean
// act as Integer; text that reads as a number acts as Double.
enum class Rank { kInteger, kLong, kSingle, kDouble, kDate };

struct Operand {
  Rank rank;
  double value;
};

// Doubles hold every Integer and Long exactly, so one value field serves all ranks. Callers deal
// with Null first; one that came this far would raise in NumberOf.
Operand ToOperand(const Value& v, const char* source) {
  switch (v.Type()) {
    case VType::Empty: return {Rank::kInteger, 0.0};
    case VType::Boolean:
    case VType::Integer: return {Rank::kInteger, v.NumberAsDouble()};
    case VType::Long: return {Rank::kLong, v.NumberAsDouble()};
    case VType::Single: return {Rank::kSingle, v.NumberAsDouble()};
    case VType::Date: return {Rank::kDate, v.RawDouble()};
    default: return {Rank::kDouble, NumberOf(v, source)};
  }
}

enum class Op { kAdd, kSub, kMul };

// Single with Long widens to Double, as Basic does: neither holds the other.
Rank ResultRank(Rank a, Rank b, Op op) {
  if (a == Rank::kDate || b == Rank::kDate) {
    // A date less a date is a number of days, and a product with a date is a plain number; every
    // other mix with a date stays a date.
    bool date_minus_date = op == Op::kSub && a == Rank::kDate && b == Rank::kDate;
    return op == Op::kMul || date_minus_date ? Rank::kDouble : Rank::kDate;
  }
  if ((a == Rank::kSingle && b == Rank::kLong) || (a == Rank::kLong && b == Rank::kSingle)) return Rank::kDouble;
  // Relies on the order of Rank, where the larger value is the wider type: Integer with Single
  // gives Single, Long with Double gives Double.
  return std::max(a, b);
}

template <typename T>
T Apply(Op op, T a, T b) {
  switch (op) {
    case Op::kAdd: return a + b;
    case Op::kSub: return a - b;
    case Op::kMul: return a * b;
  }
  return T{};
}

// A whole-number result keeps the narrowest type that holds it: Integer
// overflows into Long and Long into Double.
Value IntegerResult(Rank rank, int64_t r) {
  // An Integer result needs both operands to be of that rank: 200 * 200 = 40000 becomes a Long,
  // but two Longs stay Long however small their result is.
  if (rank == Rank::kInteger && r >= INT16_MIN && r <= INT16_MAX) return Value(static_cast<int16_t>(r));
  if (r >= INT32_MIN && r <= INT32_MAX) return Value(static_cast<int32_t>(r));
  return Value(static_cast<double>(r));
}

Value DoubleResult(double r, const char* source) {
  if (!std::isfinite(r)) Raise(err::kOverflow, source);
  return Value(r);
}

Value SingleResult(double r, const char* source) {
  // A result too large for a Single widens to Double instead of raising: 1E+30 times 1E+30 as
  // Singles gives the Double 1E+60.
  if (!FitsSingle(r)) return DoubleResult(r, source);
  return Value(static_cast<float>(r));
}

Value Arithmetic(const Value& a, const Value& b, Op op, const char* source) {
  if (a.IsNull() || b.IsNull()) return Value::Null();
  Operand x = ToOperand(a, source), y = ToOperand(b, source);
  Rank rank = ResultRank(x.rank, y.rank, op);
  switch (rank) {
    case Rank::kInteger:
    case Rank::kLong:
      // Whole numbers are computed in 64 bits, where nothing can overflow: the largest product of
      // two Longs is 2^62.
      return IntegerResult(rank, Apply<int64_t>(op, static_cast<int64_t>(x.value), static_cast<int64_t>(y.value)));
    case Rank::kSingle: return SingleResult(Apply(op, x.value, y.value), source);
    case Rank::kDouble: return DoubleResult(Apply(op, x.value, y.value), source);
    case Rank::kDate: {
      double r = Apply(op, x.value, y.value);
      // The sum is checked before it becomes a date, so date arithmetic that leaves the years 100
      // to 9999 raises an overflow.
      CheckDateRange(r, err::kOverflow, source);
      return Value::Date(r);
    }
  }
  return Value();
}

}  // namespace

// ---- conversions --------------------------------------------------------

int16_t CInt(const Value& v) {
  // Rounding comes before the range test: 32767.4 fits, while 32767.5 ties to the even 32768 and
  // overflows. The test is written as a negation so that NaN, which fails every comparison, raises
  // too.
  double r = RoundHalfEven(NumberOf(v, "CInt"));
  if (!(r >= INT16_MIN && r <= INT16_MAX)) Raise(err::kOverflow, "CInt");
  return static_cast<int16_t>(r);
}

int32_t CLng(const Value& v) {
  double r = RoundHalfEven(NumberOf(v, "CLng"));
  if (!(r >= INT32_MIN && r <= INT32_MAX)) Raise(err::kOverflow, "CLng");
  return static_cast<int32_t>(r);
}

float CSng(const Value& v) {
  if (v.Type() == VType::Single) return v.RawSingle();
  double d = NumberOf(v, "CSng");
  // Unlike arithmetic, an explicit conversion raises when the value does not fit and does not
  // widen to Double.
  if (!FitsSingle(d)) Raise(err::kOverflow, "CSng");
  return static_cast<float>(d);
}

double CDbl(const Value& v) { return NumberOf(v, "CDbl"); }

bool CBool(const Value& v) {
  if (v.IsString()) {
    std::string_view text = TrimBlanks(v.RawString());
    // The two words are tried before the number. Other text must read as a number, so "0" is
    // False, "2" is True, and "yes" raises a type mismatch.
    if (EqualsIgnoreCase(text, "True")) return true;
    if (EqualsIgnoreCase(text, "False")) return false;
  }
  return NumberOf(v, "CBool") != 0.0;
}

double CDate(const Value& v) {
  if (v.IsNull()) Raise(err::kInvalidUseOfNull, "CDate");
  if (v.IsString()) {
    // Text goes through the date forms only, so "45000" is a type mismatch although the number
    // 45000 converts. No range test is needed, as the forms admit just the years 100 to 9999 or a
    // time on the zero date.
    auto date = ParseDateText(v.RawString());
    if (!date) Raise(err::kTypeMismatch, "CDate");
    return *date;
  }
  double serial = NumberOf(v, "CDate");
  CheckDateRange(serial, err::kOverflow, "CDate");
  return serial;
}

std::string CStr(const Value& v) {
  switch (v.Type()) {
    case VType::Null: Raise(err::kInvalidUseOfNull, "CStr");
    case VType::Empty: return "";
    case VType::String: return v.RawString();
    case VType::Boolean: return v.RawBoolean() ? "True" : "False";
    case VType::Integer: return fmt::format("{}", v.RawInteger());
    case VType::Long: return fmt::format("{}", v.RawLong());
    case VType::Single: return NumberText(v.RawSingle(), 7);
    case VType::Double: return NumberText(v.RawDouble(), 15);
    // The time is written when it is not midnight after rounding to the second, and IsoDate rounds
    // the same way, so "00:00:00" is not shown.
    case VType::Date: return IsoDate(v.RawDouble(), SplitSerial(v.RawDouble()).second != 0);
  }
  return "";
}

// The lenient form of CStr: a Null gives empty text here, where CStr raises.
std::string ToText(const Value& v) { return v.IsNullOrEmpty() ? std::string() : CStr(v); }

std::optional<int> WrittenDecimals(const Value& v) {
  if (v.Type() == VType::Single) return NumberTextDecimals(v.RawSingle(), 7);
  if (v.Type() == VType::Double) return NumberTextDecimals(v.RawDouble(), 15);
  return std::nullopt;
}

double Val(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\n')) ++start;
  // Leading blanks are removed beforehand because ScanNumber looks for "&" in the first position.
  // What follows the number is ignored, so "12abc" is 12 and "abc" is 0.
  return ScanNumber(text.substr(start), true).value;
}

double Val(const Value& v) {
  if (v.IsNull()) Raise(err::kInvalidUseOfNull, "Val");
  if (v.IsString()) return Val(std::string_view(v.RawString()));
  // Other types are read back from their text, so a date on 2024-01-02 gives 2024 and a Boolean
  // gives 0.
  return Val(std::string_view(ToText(v)));
}

bool IsNumeric(const Value& v) {
  if (v.IsEmpty() || v.IsNumber()) return true;
  // Goes through NumericText so that a number too large for a Double answers false and does not
  // raise.
  return v.IsString() && NumericText(v.RawString()).has_value();
}

std::optional<double> NumericText(std::string_view text) {
  try {
    return ParseNumericText(text);
  } catch (const Error&) {
    return std::nullopt;  // too large for a Double
  }
}

bool IsDate(const Value& v) {
  if (v.IsDate()) return true;
  // Numbers answer false even though CDate converts them; apart from dates, just text in a date
  // form counts.
  return v.IsString() && ParseDateText(v.RawString()).has_value();
}

// ---- text ---------------------------------------------------------------

namespace {
// Null stays Null, while Empty goes through as empty text and comes back as a text value.
template <typename F>
Value MapText(const Value& v, F f) {
  if (v.IsNull()) return Value::Null();
  return Value(f(ToText(v)));
}
}  // namespace

Value Trim(const Value& v) { return MapText(v, [](const std::string& s) { return Trim(s); }); }
Value LTrim(const Value& v) { return MapText(v, [](const std::string& s) { return LTrim(s); }); }
Value RTrim(const Value& v) { return MapText(v, [](const std::string& s) { return RTrim(s); }); }
Value UCase(const Value& v) { return MapText(v, [](const std::string& s) { return UCase(s); }); }
Value LCase(const Value& v) { return MapText(v, [](const std::string& s) { return LCase(s); }); }

std::string LTrim(std::string_view s) {
  // Cuts spaces and leaves tabs, unlike TrimBlanks, which serves the conversions.
  size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string RTrim(std::string_view s) {
  size_t last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string UCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ToUpperAscii(c);
  return out;
}

std::string LCase(std::string_view s) { return FoldCase(s); }

std::string Left(std::string_view s, int64_t n) {
  if (n < 0) Raise(err::kInvalidCall, "Left");
  // The clamp is done in 64 bits before the cast, so a count past the end simply gives the whole
  // text.
  return std::string(s.substr(0, static_cast<size_t>(std::min<int64_t>(n, s.size()))));
}

std::string Right(std::string_view s, int64_t n) {
  if (n < 0) Raise(err::kInvalidCall, "Right");
  size_t take = static_cast<size_t>(std::min<int64_t>(n, s.size()));
  return std::string(s.substr(s.size() - take));
}

std::string Mid(std::string_view s, int64_t start, int64_t n) {
  // start counts from 1, and a length of -1 asks for everything up to the end. Mid("abcdef", 3, 2)
  // is "cd", and a start past the end gives empty text instead of an error.
  if (start < 1 || n < -1) Raise(err::kInvalidCall, "Mid");
  if (start > static_cast<int64_t>(s.size())) return {};
  std::string_view rest = s.substr(static_cast<size_t>(start - 1));
  return std::string(n == -1 ? rest : rest.substr(0, static_cast<size_t>(std::min<int64_t>(n, rest.size()))));
}

int64_t Len(std::string_view s) { return static_cast<int64_t>(s.size()); }

int64_t InStr(std::string_view s, std::string_view what, int64_t start, bool ignore_case) {
  if (start < 1) Raise(err::kInvalidCall, "InStr");
  auto size = static_cast<int64_t>(s.size());
  // The order of these tests matters: empty text answers 0 even when nothing is sought, and an
  // empty search otherwise answers start itself, up to one past the end.
  if (size == 0) return 0;
  if (what.empty()) return start <= size + 1 ? start : 0;
  if (start > size) return 0;
  size_t found = ignore_case ? FoldCase(s).find(FoldCase(what), static_cast<size_t>(start - 1))
                             : s.find(what, static_cast<size_t>(start - 1));
  // The position counts from the beginning of s and not from start.
  return found == std::string_view::npos ? 0 : static_cast<int64_t>(found) + 1;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with) {
  // An empty search text would be found at the same place over and over, and the loop would not
  // end.
  if (find.empty()) return std::string(s);
  std::string out;
  size_t pos = 0;
  for (size_t hit = s.find(find); hit != std::string_view::npos; hit = s.find(find, pos)) {
    out.append(s.substr(pos, hit - pos)).append(with);
    // The search goes on after the hit and in the original text, so inserted text is not searched
    // again: replacing "aa" by "a" in "aaa" gives "aa".
    pos = hit + find.size();
  }
  return out.append(s.substr(pos));
}

std::string Space(int64_t n) {
  if (n < 0) Raise(err::kInvalidCall, "Space");
  return std::string(static_cast<size_t>(n), ' ');
}

bool Like(std::string_view text, std::string_view pattern, bool ignore_case) {
  std::vector<LikeToken> tokens = ParseLikePattern(pattern);
  // Greedy match that backs up to the last '*' on a mismatch; every other
  // token takes exactly one character, so this finds a match when one exists.
  size_t t = 0, p = 0, star = std::string_view::npos, star_t = 0;
  while (t < text.size()) {
    if (p < tokens.size() && tokens[p].kind == LikeToken::Kind::kRun) {
      // Remembers the run and first lets it match nothing. A later '*' overwrites the earlier one,
      // whose match need not be tried again.
      star = p++;
      star_t = t;
    } else if (p < tokens.size() && MatchesOne(tokens[p], text[t], ignore_case)) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // Lets the '*' swallow one more character and tries again behind it. "abcbd" against "a*bd"
      // first pairs the "b" at index 1, fails on "c", and succeeds from index 3.
      p = star + 1;
      t = ++star_t;
    } else {
      return false;
    }
  }
  while (p < tokens.size() && tokens[p].kind == LikeToken::Kind::kRun) ++p;
  // The text is used up, so what is left of the pattern may be '*' only; any other token would
  // still need a character.
  return p == tokens.size();
}

// ---- formatting ---------------------------------------------------------

std::string Format(const Value& v, std::string_view mask) {
  if (v.IsNullOrEmpty()) return {};
  if (mask.empty()) return ToText(v);
  if (IsNumberMask(mask)) {
    if (v.IsString()) {
      auto n = ParseNumericText(v.RawString());
      // Text that is no number comes back unchanged, whatever the mask says.
      return n ? FormatNumber(*n, 15, mask) : v.RawString();
    }
    return FormatNumber(v.NumberAsDouble(), SignificantDigits(v), mask);
  }
  if (v.IsString()) {
    auto date = ParseDateText(v.RawString());
    return date ? FormatDate(*date, mask) : v.RawString();
  }
  // With a mask that holds no number places, a number is taken as a date serial.
  return FormatDate(v.NumberAsDouble(), mask);
}

// ---- dates --------------------------------------------------------------

double DateSerial(int year, int month, int day) {
  // Two-digit years follow the classic window: 0-29 is 2000-2029, 30-99 is 1930-1999.
  if (year >= 0 && year <= 99) year += year < 30 ? 2000 : 1900;
  // Counts months from year 0 so that any month number carries into the year: month 13 of 2023 is
  // 2023 * 12 + 12 = 24288, which is month 1 of 2024, and month 0 of 2024 is December 2023.
  int64_t months = static_cast<int64_t>(year) * 12 + (month - 1);
  // Rounds down for negative counts too, where plain division would round towards zero and leave a
  // month below 1.
  int64_t y = months >= 0 ? months / 12 : -((-months + 11) / 12);
  auto m = static_cast<int>(months - y * 12 + 1);
  // Deliberately wider than the date range, because the day may still lead back into it: year
  // 10000, month 1, day 0 is 9999-12-31. The exact limits are tested on the finished serial.
  if (y < 1 || y > 20000) Raise(err::kInvalidCall, "DateSerial");
  // The day is an offset from the first of the month, so day 0 of March 2024 is 29 February.
  double serial = static_cast<double>(SerialDay(static_cast<int>(y), m, 1) + (static_cast<int64_t>(day) - 1));
  CheckDateRange(serial, err::kInvalidCall, "DateSerial");
  return serial;
}

double TimeSerial(int hour, int minute, int second) {
  int64_t total = static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
  // Rounds down so that the remaining seconds are not negative, as JoinSerial needs. One hour
  // before midnight (-3600) is day -1 with 82800 seconds, that is 23:00 on 1899-12-29.
  int64_t day = total >= 0 ? total / kSecondsPerDay : -((-total + kSecondsPerDay - 1) / kSecondsPerDay);
  return JoinSerial(day, total - day * kSecondsPerDay);
}

double DateAdd(std::string_view interval_text, int32_t number, double date) {
  CheckDateRange(date, err::kInvalidCall, "DateAdd");
  std::string interval(interval_text);
  for (char& c : interval) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const DateParts parts = SplitSerial(date);
  int64_t months = 0;
  if (interval == "d") {
    // The day moves and the time is joined again, because adding to the serial would go wrong
    // across the zero date: 0.25 less one day must be -1.25 (06:00 on the day before), while -0.75
    // reads as 18:00 on the zero date.
    const double serial = JoinSerial(parts.day + number, parts.second);
    CheckDateRange(serial, err::kInvalidCall, "DateAdd");
    return serial;
  }
  if (interval == "m") {
    months = number;
  } else if (interval == "q") {
    // Widened before multiplying, since three or twelve times a large number would overflow 32
    // bits.
    months = int64_t{number} * 3;
  } else if (interval == "yyyy") {
    months = int64_t{number} * 12;
  } else {
    Raise(err::kInvalidCall, "DateAdd");
  }
  using namespace std::chrono;
  const year_month_day from = CivilDate(parts.day);
  // The same month count as in DateSerial, from year 0 with January as 0.
  const int64_t index = int64_t{static_cast<int>(from.year())} * 12 + static_cast<unsigned>(from.month()) - 1 + months;
  const int64_t y = index >= 0 ? index / 12 : -((-index + 11) / 12);
  if (y < 100 || y > 9999) Raise(err::kInvalidCall, "DateAdd");
  const auto m = static_cast<unsigned>(index - y * 12 + 1);
  const year_month_day_last last(year(static_cast<int>(y)), month_day_last(month(m)));
  // A day the new month lacks becomes its last day: 31 January 2024 plus one month is 29 February.
  const unsigned d = std::min(static_cast<unsigned>(from.day()), static_cast<unsigned>(last.day()));
  return JoinSerial(SerialDay(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)), parts.second);
}

bool IsDateSerial(double serial) { return InDateRange(serial); }

// The six parts share SplitSerial, so they agree with one another and with FormatDate when a time
// rounds up into the next day.
int Year(double serial) { return static_cast<int>(CivilDate(SplitSerial(serial).day).year()); }
int Month(double serial) { return static_cast<int>(static_cast<unsigned>(CivilDate(SplitSerial(serial).day).month())); }
int Day(double serial) { return static_cast<int>(static_cast<unsigned>(CivilDate(SplitSerial(serial).day).day())); }
int Hour(double serial) { return static_cast<int>(SplitSerial(serial).second / 3600); }
int Minute(double serial) { return static_cast<int>(SplitSerial(serial).second / 60 % 60); }
int Second(double serial) { return static_cast<int>(SplitSerial(serial).second % 60); }

int Weekday(double serial) {
  using namespace std::chrono;
  weekday wd(sys_days(days(SplitSerial(serial).day + kZeroDateEpochDays)));
  // c_encoding counts Sunday as 0, so the result runs from 1 for Sunday to 7 for Saturday. Serial
  // 0 is a Saturday and gives 7.
  return static_cast<int>(wd.c_encoding()) + 1;
}

double Now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // Fills a struct of our own, where localtime would hand out storage shared between threads.
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0.
  int64_t day = SerialDay(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return JoinSerial(day, local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

double Today() { return static_cast<double>(SplitSerial(Now()).day); }

std::optional<double> ParseIsoDate(std::string_view text) {
  size_t pos = 0;
  int year = 0, month = 0, day = 0;
  // The year needs four digits, but month and day may have one. Blanks around the text are not
  // skipped here; ParseDateText trims them first.
  if (!ReadInt(text, pos, 4, 4, year) || !ReadChar(text, pos, '-') || !ReadInt(text, pos, 1, 2, month) ||
      !ReadChar(text, pos, '-') || !ReadInt(text, pos, 1, 2, day)) {
    return std::nullopt;
  }
  auto date = MakeDate(year, month, day);
  if (!date) return std::nullopt;
  return WithOptionalTime(text, pos, *date, true);
}

std::string IsoDate(double serial, bool with_time) {
  DateParts parts = SplitSerial(serial);
  auto ymd = CivilDate(parts.day);
  std::string out = fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                                static_cast<unsigned>(ymd.day()));
  if (with_time) {
    out += fmt::format(" {:02}:{:02}:{:02}", parts.second / 3600, parts.second / 60 % 60, parts.second % 60);
  }
  return out;
}

// ---- comparison and arithmetic -------------------------------------------

namespace {
// A number (or Empty or a date) against a text.
int CompareWithText(const Value& other, std::string_view text, bool ignore_case) {
  // Empty stands for empty text here, so it equals "" and sorts before any other text.
  if (other.IsEmpty()) return CompareText("", text, ignore_case);
  // Text that reads as a number is compared by value: 10 is greater than "9", although "10" sorts
  // before "9" as text. For a date this comes before the date forms, so "45000" is compared with
  // its serial.
  if (auto n = ParseNumericText(text)) return ThreeWay(other.NumberAsDouble(), *n);
  if (other.IsDate()) {
    if (auto d = ParseDateText(text)) return ThreeWay(other.RawDouble(), *d);
  }
  return -1;  // numbers sort before texts
}
}  // namespace

std::optional<int> Compare(const Value& a, const Value& b, bool ignore_case) {
  if (a.IsNull() || b.IsNull()) return std::nullopt;
  if (a.IsString() && b.IsString()) return CompareText(a.RawString(), b.RawString(), ignore_case);
  if (b.IsString()) return CompareWithText(a, b.RawString(), ignore_case);
  // The helper takes the text second, so the sign is turned round: text that is no number comes
  // after a number from either side.
  if (a.IsString()) return -CompareWithText(b, a.RawString(), ignore_case);
  return ThreeWay(a.NumberAsDouble(), b.NumberAsDouble());
}

// An optional without a value does not equal 0, so a comparison with Null is false, even Null with
// Null.
bool Equal(const Value& a, const Value& b, bool ignore_case) { return Compare(a, b, ignore_case) == 0; }

Value Add(const Value& a, const Value& b) {
  if (a.IsNull() || b.IsNull()) return Value::Null();
  // Two texts are joined even when both read as numbers: "1" and "2" give "12". Text with a number
  // goes on to Arithmetic, where "1" plus 2 is the Double 3 and unreadable text raises a type
  // mismatch.
  if (a.IsString() && (b.IsString() || b.IsEmpty())) return Value(a.RawString() + b.RawString());
  if (b.IsString() && a.IsEmpty()) return b;
  return Arithmetic(a, b, Op::kAdd, "Add");
}

Value Sub(const Value& a, const Value& b) { return Arithmetic(a, b, Op::kSub, "Sub"); }

Value Mul(const Value& a, const Value& b) { return Arithmetic(a, b, Op::kMul, "Mul"); }

Value Div(const Value& a, const Value& b) {
  if (a.IsNull() || b.IsNull()) return Value::Null();
  Operand x = ToOperand(a, "Div"), y = ToOperand(b, "Div");
  // Zero divided by zero is reported as an overflow, any other number divided by zero as a
  // division by zero.
  if (y.value == 0.0) Raise(x.value == 0.0 ? err::kOverflow : err::kDivisionByZero, "Div");
  double r = x.value / y.value;
  // Only Single with Single or Integer stays Single; Integer / Integer is Double.
  auto narrow = [](Rank rank) { return rank == Rank::kInteger || rank == Rank::kSingle; };
  // Dates count by their serial here, and a quotient with a date in it is a plain Double.
  bool single = narrow(x.rank) && narrow(y.rank) && (x.rank == Rank::kSingle || y.rank == Rank::kSingle);
  return single ? SingleResult(r, "Div") : DoubleResult(r, "Div");
}

Value Concat(const Value& a, const Value& b) {
  // One Null counts as empty text; the result is Null when both are.
  if (a.IsNull() && b.IsNull()) return Value::Null();
  return Value(ToText(a) + ToText(b));
}

double Round(double x, int decimals) {
  if (decimals < 0) Raise(err::kInvalidCall, "Round");
  // Powers of ten up to 1e22 are exact doubles, the very values pow gives
  // for them; the table spares the rule engine's range test a pow per field.
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double scale = decimals < static_cast<int>(std::size(kPowersOfTen))
                           ? kPowersOfTen[decimals]
                           : std::pow(10.0, decimals);
  double scaled = x * scale;
  // When scaling leaves the range of a Double, the number is returned as it was and does not turn
  // infinite.
  if (!std::isfinite(scaled)) return x;
  // Ties go to the even digit: 0.125 to two decimals is 12.5 scaled, then 12, then 0.12. Format
  // rounds the same tie away from zero and writes 0.13.
  return RoundHalfEven(scaled) / scale;
}

// Rounds down, so -2.5 gives -3, where Fix cuts the fraction off and gives -2.
double Int(double x) { return std::floor(x); }

double Fix(double x) { return std::trunc(x); }

}  // namespace nimbrel::basic
