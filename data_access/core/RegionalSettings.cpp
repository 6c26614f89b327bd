#include "RegionalSettings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BasicRuntime.h"
#include "Error.h"
#include "IniFile.h"
#include "TamblinState.h"

namespace nimbrel {
namespace {

constexpr size_t kBuffer = 10;
constexpr char kSource[] = "RegionalDate";

struct LocaleDates {
  std::string date_sep = "/";
  std::string decimal_sep = ".";
  std::string short_date = "MM/dd/yy";
};

// The strftime date format of the locale as a short-date pattern.
void FromStrftime(std::string_view fmt, LocaleDates& out) {
  std::string pattern;
  std::string sep;
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') {
      pattern += fmt[i];
      if (sep.empty() && fmt[i] != ' ') sep = std::string(1, fmt[i]);
      continue;
    }
    ++i;
    while (i < fmt.size() && (fmt[i] == '-' || fmt[i] == '_' || fmt[i] == '0' || fmt[i] == 'E' || fmt[i] == 'O')) ++i;
    if (i >= fmt.size()) break;
    switch (fmt[i]) {
      case 'd': pattern += "dd"; break;
      case 'e': pattern += "d"; break;
      case 'm': pattern += "MM"; break;
      case 'Y': pattern += "yyyy"; break;
      case 'y': pattern += "yy"; break;
      case 'D': pattern += "MM/dd/yy"; if (sep.empty()) sep = '/'; break;
      case 'F': pattern += "yyyy-MM-dd"; if (sep.empty()) sep = '-'; break;
      default: break;
    }
  }
  if (pattern.find('d') == std::string::npos || pattern.find('M') == std::string::npos) return;
  out.short_date = pattern;
  if (!sep.empty()) out.date_sep = sep;
}

LocaleDates ReadLocale() {
  LocaleDates out;
  locale_t loc = newlocale(LC_TIME_MASK | LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return out;
  if (const char* fmt = nl_langinfo_l(D_FMT, loc); fmt != nullptr) FromStrftime(fmt, out);
  if (const char* radix = nl_langinfo_l(RADIXCHAR, loc); radix != nullptr && *radix != '\0') out.decimal_sep = radix;
  freelocale(loc);
  return out;
}

// The environment's variables that choose the locale newlocale(..., "") loads.
std::string LocaleEnvironment() {
  std::string key;
  for (const char* name : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LANG", "LOCPATH"}) {
    const char* v = std::getenv(name);
    key += v != nullptr ? v : "";
    key += '\0';
  }
  return key;
}

// Loading and unloading a locale costs more than the rest of a small run's
// start and end together, and every regional date reads the settings again:
// the locale's answer is kept while the variables that choose it stay as
// they were.
LocaleDates FromLocale() {
  static std::mutex guard;
  static std::optional<std::pair<std::string, LocaleDates>> kept;
  std::string env = LocaleEnvironment();
  const std::lock_guard<std::mutex> lock(guard);
  if (!kept || kept->first != env) kept.emplace(std::move(env), ReadLocale());
  return kept->second;
}

// The three numbers of text split at sep; none when it does not split so.
std::vector<int> Split(const std::string& text, const std::string& sep) {
  std::vector<int> parts;
  if (sep.empty()) return parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(sep, start);
    const std::string number = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 5) return {};
    parts.push_back(std::stoi(number));
    if (end == std::string::npos) break;
    start = end + sep.size();
  }
  return parts.size() == 3 ? parts : std::vector<int>{};
}

}  // namespace

void ReadRegionalSettings() {
  const LocaleDates locale = FromLocale();
  // Read at every run and every regional date: the file once for the three.
  const IniFile::Wanted wanted[] = {
      {"sDate", locale.date_sep}, {"sDecimal", locale.decimal_sep}, {"sShortDate", locale.short_date}};
  std::vector<std::string> values = IniFile::Settings().GetStrings("intl", wanted, kBuffer);
  TamblinState& state = Tamblin();
  state.gDateSep = std::move(values[0]);
  state.gDecimalSep = std::move(values[1]);
  state.gShortDateFmt = std::move(values[2]);
}

Value RegionalDate(const Value& date) {
  ReadRegionalSettings();
  const double serial = basic::CDate(date);
  const int d = basic::Day(serial);
  const int m = basic::Month(serial);
  const int y = basic::Year(serial);
  const TamblinState& state = Tamblin();
  const std::string& fmt = state.gShortDateFmt;
  const std::string& sep = state.gDateSep;
  // 1-based first positions, 0 when absent.
  auto at = [&](char c) { const size_t p = fmt.find(c); return p == std::string::npos ? size_t{0} : p + 1; };
  const size_t pd = at('d');
  const size_t pm = at('M');
  const size_t py = at('y');
  enum class Order { None, Dmy, Mdy, Ymd } order = Order::None;
  if (pd < pm && pm < py) order = Order::Dmy;
  else if (pm < pd && pd < py) order = Order::Mdy;
  else if (py < pm && pm < pd) order = Order::Ymd;

  auto join = [&](int a, int b, int c) {
    return std::to_string(a) + sep + std::to_string(b) + sep + std::to_string(c);
  };
  std::string text;
  switch (order) {
    case Order::Dmy: text = join(d, m, y); break;
    case Order::Mdy: text = join(m, d, y); break;
    case Order::Ymd: text = join(y, m, d); break;
    case Order::None: break;
  }
  // Read the text back in the order it was written.
  const std::vector<int> parts = Split(text, sep);
  if (parts.empty()) {
    throw Error(err::kTypeMismatch, kSource,
                "The regional short-date pattern '" + fmt + "' with separator '" + sep + "' gives no date.");
  }
  switch (order) {
    case Order::Dmy: return Value::Date(basic::DateSerial(parts[2], parts[1], parts[0]));
    case Order::Mdy: return Value::Date(basic::DateSerial(parts[2], parts[0], parts[1]));
    default: return Value::Date(basic::DateSerial(parts[0], parts[1], parts[2]));
  }
}

}  // namespace nimbrel
