#pragma once
// ReportViewerLauncher: the Report button. It starts the query program
// Tessaly on the notice database and the notice id of the last run, after
// writing the error level it is to show into the query program's own
// settings file ([Queries] ValidationMessages).
//
// Settings read afresh on each press from [Tessaly6.0] of QX_SOFT.ini:
// EXEFile (absolute path; empty: not installed), ININame (a name without a
// folder lies beside QX_SOFT.ini) and WorkDir (the viewer's folder; ours is
// never changed). The viewer gets one argument, " DB=...,ID=...,QQ=12,GO=Yes",
// in an argument vector: no shell reads it. While the viewer this launcher
// started is still running, a press starts no second one: the viewer gets
// the same argument as a request on its channel (ViewerSettings::kChannel,
// ended by ViewerSettings::kRequestEnd), shows that report afresh and comes
// to the front.
//
// Messages go through the Notifier. Never raises.

#include <string>

#include "DetachedProcess.h"
#include "ViewerSettings.h"

namespace nimbrel {

class IniFile;

class ReportViewerLauncher {
 public:
  static constexpr const char* kSection = ViewerSettings::kSection;

  struct Request {
    std::string db_type;       // "Ingres" (exactly) a server database; anything else a file
    std::string db_name;       // the database file
    std::string dsn_name;      // the data source of a server database
    std::string ntc_id_text;   // the notice id of the last run
    std::string err_level;     // "F" fatal messages only
  };

  // " DB=" + database + ",ID=" + id + ",QQ=12,GO=Yes"
  static std::string Arguments(const Request& request);
  // The press of the Report button. True when a viewer was started or the
  // running one was told to show the report.
  bool ViewReport(const IniFile& settings, const Request& request);

 private:
  DetachedProcess viewer_;
};

}  // namespace nimbrel
