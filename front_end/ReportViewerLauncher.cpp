/*
 * Answers a press of the Report button in two stages: a viewer still running is sent the request
 * on its channel, and if there is none, or the send fails, a new one is started and kept in
 * viewer_ for the next press. On both paths the error level is written to the viewer's settings
 * file first, provided that file's path is known, so that it is in place before the viewer gets
 * the request.
 */
#include "ReportViewerLauncher.h"

#include "IniFile.h"
#include "Notifier.h"
#include "ViewerSettings.h"

namespace nimbrel {
namespace {

constexpr char kTitle[] = "Nimbrel_V6";

bool IsServer(const std::string& db_type) { return db_type == "Ingres"; }

}  // namespace

std::string ReportViewerLauncher::Arguments(const Request& request) {
  const std::string& db = IsServer(request.db_type) ? request.dsn_name : request.db_name;
  return " DB=" + db + ",ID=" + request.ntc_id_text + ",QQ=12,GO=Yes";
}

bool ReportViewerLauncher::ViewReport(const IniFile& settings, const Request& request) {
  // The database name counts for a file only; a server request is ready once it has a notice id.
  const bool ready = IsServer(request.db_type) ? !request.ntc_id_text.empty()
                                               : !request.db_name.empty() && !request.ntc_id_text.empty();
  if (!ready) {
    ShowMessage("Please run Validation first", kTitle);
    return false;
  }
  const std::string level = ViewerSettings::LevelText(request.err_level == "F");
  if (viewer_.Running()) {
    // The viewer open shows the notice's report as it is now, and comes to
    // the front; a viewer that no longer listens is replaced below.
    if (const std::string ini = ViewerSettings::Path(settings); !ini.empty()) {
      IniFile(ini).WriteString(ViewerSettings::kQueries, ViewerSettings::kMessages, level);
    }
    if (viewer_.Send(Arguments(request) + ViewerSettings::kRequestEnd)) return true;
  }
  const std::string exe = settings.GetString(kSection, "EXEFile", "");
  if (exe.empty()) {
    ShowMessage("TESSALY not installed.  Please install it and try again.", kTitle);
    return false;
  }
  // Calling front() relies on the empty path having been turned away above.
  if (exe.front() != '/') {
    ShowMessage("Tessaly is not started: EXEFile must be an absolute path (" + exe + ").", kTitle);
    return false;
  }
  if (const std::string ini = ViewerSettings::Path(settings); !ini.empty()) {
    IniFile(ini).WriteString(ViewerSettings::kQueries, ViewerSettings::kMessages, level);
  }
  const std::string work_dir = settings.GetString(kSection, "WorkDir", "");
  // The braces make the whole text one argument, its leading blank and commas included. The
  // assignment replaces the earlier process object, so the next press asks Running() of this
  // viewer.
  viewer_ = DetachedProcess::Start(exe, {Arguments(request)}, work_dir, ViewerSettings::kChannel);
  if (viewer_.Error() != 0) {
    ShowMessage("Unable to launch Tessaly; Error = " + std::to_string(viewer_.Error()), kTitle);
    return false;
  }
  return true;
}

}  // namespace nimbrel
