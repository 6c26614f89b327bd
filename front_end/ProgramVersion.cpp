/*
 * Both dates are whole days made by DateSerial, one from the compiler's date text and one from a
 * file's modification time in local time.
 */
#include "ProgramVersion.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "BasicRuntime.h"

namespace nimbrel {

double BuildDate() {
  // __DATE__ reads "Mmm dd yyyy".
  static constexpr char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const char* text = __DATE__;
  char month[4] = {};
  int day = 1;
  int year = 2000;
  if (std::sscanf(text, "%3s %d %d", month, &day, &year) != 3) return basic::DateSerial(year, 1, 1);
  const char* found = std::strstr(kMonths, month);
  // The offset in the packed names gives the month: "Mar" is found at 6, and 6 / 3 + 1 = 3.
  const int month_no = found == nullptr ? 1 : static_cast<int>(found - kMonths) / 3 + 1;
  return basic::DateSerial(year, month_no, day);
}

double RuleLibraryDate(const std::string& work_dir) {
  struct stat st {};
  // With an empty folder the path would become the library's name at the file system's root, so
  // that case is settled before stat.
  if (work_dir.empty() || stat((work_dir + "/" + kRuleLibFile).c_str(), &st) != 0) return BuildDate();
  std::tm local{};
  localtime_r(&st.st_mtime, &local);
  return basic::DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace nimbrel
