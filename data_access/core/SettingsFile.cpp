/*
 * Lookups over IniFile and UserAccount, with a fallback where an entry or name is absent.
 */
#include "SettingsFile.h"

#include "IniFile.h"
#include "NoticeTables.h"
#include "UserAccount.h"

namespace nimbrel {

std::string GetNetUserName() {
  std::string name = UserAccount::Name();
  // Without a NUL, find gives npos and substr keeps the whole name.
  name = name.substr(0, name.find('\0'));
  return name.empty() ? std::string("NONAME") : UpperAscii(name);
}

Value GetSettingsIni(std::string_view section, std::string_view key, std::string_view default_value) {
  return Value(IniFile::Settings().GetString(section, key, default_value));
}

std::string GetIniString(std::string_view file, std::string_view section, std::string_view key) {
  std::string path(file);
  // A bare "a.ini" gets the settings folder; "./a.ini" holds a slash and is opened as given.
  if (path.find('/') == std::string::npos) path = IniFile::SettingsFolder() + "/" + path;
  return IniFile(path).GetString(section, key, "");
}

}  // namespace nimbrel
