#pragma once
// The settings file, the user name and the settings the library reads:
// - GetSettingsIni(section, key, default): an entry of the shared settings
//   file QX_SOFT.ini (IniFile::Settings()), the default when it is absent,
//   cut to 199 characters. The library reads [GLOBAL] Pellidordb (default
//   "c:\qx_soft\refdata\Pellidordb.mdb"), FreqRules
//   ("c:\qx_soft\refdata\Splitrules.mdb") and EmptyDBV6 ("").
// - GetIniString(file, section, key): an entry of the named settings file,
//   "" when absent; a file named without a folder is looked for beside
//   QX_SOFT.ini.
// - GetNetUserName(): the account the process runs as, upper-cased;
//   "NONAME" when the system knows no name for it.
// None of them raises.

#include <string>
#include <string_view>

#include "Value.h"

namespace nimbrel {

std::string GetNetUserName();
Value GetSettingsIni(std::string_view section, std::string_view key, std::string_view default_value);
std::string GetIniString(std::string_view file, std::string_view section, std::string_view key);

}  // namespace nimbrel
