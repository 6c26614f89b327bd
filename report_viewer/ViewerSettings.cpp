/*
 * Finds the viewer's settings file through the main settings and reads from it which findings to
 * show.
 */
#include "ViewerSettings.h"

#include <strings.h>

#include "IniFile.h"

namespace nimbrel {

std::string ViewerSettings::Path(const IniFile& settings) {
  std::string ini = settings.GetString(kSection, "ININame", "");
  // A name with a slash anywhere is used as it stands, so a relative path is not tied to the
  // settings folder.
  if (!ini.empty() && ini.find('/') == std::string::npos) ini = IniFile::SettingsFolder() + "/" + ini;
  return ini;
}

ValidationReport::Level ViewerSettings::Level(const IniFile& viewer_settings) {
  const std::string level = viewer_settings.GetString(kQueries, kMessages, "All");
  return strcasecmp(level.c_str(), "Error") == 0 ? ValidationReport::Level::Error : ValidationReport::Level::All;
}

}  // namespace nimbrel
