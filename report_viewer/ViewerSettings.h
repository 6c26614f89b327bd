#pragma once
// ViewerSettings: the report viewer's own settings file. QX_SOFT.ini names
// it in [Tessaly6.0] ININame; a name without a folder lies beside QX_SOFT.ini.
// The Report button writes [Queries] ValidationMessages into it before it
// starts the viewer ("Error": fatal findings only; "All": every finding), and
// the viewer reads it back. Both find the file here, so they agree on it.
// Reads never fail: a missing file or entry means every finding.
//
// The Report button keeps a channel to the viewer it started: the
// environment variable kChannel names the viewer's end (a file descriptor),
// on which each request is the Report button's argument for the report to
// show next, ended by kRequestEnd. A NUL ends it because no path or data
// source name can hold one: a database path with a line break in it
// arrives whole.

#include <string>

#include "ValidationReport.h"

namespace nimbrel {

class IniFile;

class ViewerSettings {
 public:
  static constexpr char kSection[] = "Tessaly6.0";
  static constexpr char kQueries[] = "Queries";
  static constexpr char kMessages[] = "ValidationMessages";
  static constexpr char kChannel[] = "NIMBREL_VIEWER_CHANNEL";
  static constexpr char kRequestEnd = '\0';

  // The viewer's settings file named by `settings` (QX_SOFT.ini); "" when
  // ININame is empty.
  static std::string Path(const IniFile& settings);
  // "Error" for fatal findings only, else "All".
  static const char* LevelText(bool fatal_only) { return fatal_only ? "Error" : "All"; }
  // ValidationMessages of the viewer's settings file: "Error" (any case) the
  // fatal findings, anything else every finding.
  static ValidationReport::Level Level(const IniFile& viewer_settings);
};

}  // namespace nimbrel
