/*
 * Measures a number's text against a digit pattern by the place of the decimal sign, and hands
 * sign replacement and settings reading to shared routines.
 */
#include "TextRoutines.h"

#include "BasicRuntime.h"
#include "EngineText.h"
#include "LoaderRowReader.h"
#include "NoticeContext.h"
#include "SettingsFile.h"

namespace nimbrel {

bool RevInStr(const std::string& Pattern, const nimbrel::Value& Value) {
  if (Value.IsNull()) return false;
  const std::string_view sign = engine::RegionalDecimal();
  const int64_t pattern_len = basic::Len(Pattern);
  int64_t p = basic::InStr(Pattern, sign);
  // A pattern without the sign is all digits before it.
  if (p == 0) p = pattern_len + 1;
  const std::string text = engine::RegionalText(Value);
  const int64_t q = basic::InStr(text, sign);
  // With "," as the sign, "12,5" (q = 3) has two digits before and one after, within the five each
  // of "99999,99999" (p = 6). A Pattern without the sign makes pattern_len - p -1, which no Value
  // passes.
  if (q != 0) return basic::Len(text) - q <= pattern_len - p && q - 1 <= p - 1;
  return basic::Len(text) <= p - 1;
}

std::string ToRegionalDecimal(const std::string& Text) { return WithDecimalSign(Text, CurNtc().RegDecimal); }

std::string ReadIniString(const std::string& FileName, const std::string& Section, const std::string& Key) {
  return GetIniString(FileName, Section, Key);
}

}  // namespace nimbrel
