#pragma once
// SettingsFileCheck: why the settings file cannot name what a run needs, in
// a terminal's words that name the file (escaped, ShownText), so that the
// batch line and the window say it alike: a file that is missing (with the
// places it was looked for), a folder, unreadable or no settings file, and
// a database entry that is empty or names a file that cannot serve.
//
// Reads the file only; never raises.

#include <string>
#include <string_view>

namespace nimbrel {

class IniFile;

class SettingsFileCheck {
 public:
  // "" when the file is a settings file, else why not. A read of a file
  // that is not one never fails (IniFile): it would show as settings that
  // are missing.
  static std::string Problem(const IniFile& settings);

  // "The settings file X names no <what>: [GLOBAL] <key> is missing or empty."
  static std::string NoEntry(const IniFile& settings, std::string_view what, std::string_view key);

  // A problem of the file that [GLOBAL] `key` names, one sentence ending in
  // ".", with the entry and the settings file added: "The rules database R
  // does not exist (named by [GLOBAL] VALDBV6 of X)."
  static std::string NamedBy(std::string_view problem, std::string_view key, const IniFile& settings);
};

}  // namespace nimbrel
