#pragma once
// Text routines that depend on the run's regional decimal sign
// (NoticeContext::RegDecimal), and the reading of one entry of a settings
// file. The regional settings themselves are read by GetRegionalSettings
// (RegionalSettingsOfRun.h). None of these routines catches anything.

#include <string>

#include "Value.h"

namespace nimbrel {

// Whether Value fits Pattern: the digits before and after the regional
// decimal sign in Pattern ("99999,99999") are the most that Value may have
// before and after its own sign. A pattern without the sign allows its
// length before the sign and no sign in Value. A number is written with the
// regional sign first; Null fits no pattern.
bool RevInStr(const std::string& Pattern, const Value& Value);

// Text with every "." replaced by the regional decimal sign, as numeric rule
// values are stored for comparison with notice values. Before the regional
// settings are read (no sign) the text stays as it is.
std::string ToRegionalDecimal(const std::string& Text);

// Key of Section in the settings file FileName (a name without a folder is
// looked for beside QX_SOFT.ini); "" when the file, section or key is
// absent; at most 199 characters. The same reading as GetIniString
// (SettingsFile.h), which it calls.
std::string ReadIniString(const std::string& FileName, const std::string& Section, const std::string& Key);

}  // namespace nimbrel
