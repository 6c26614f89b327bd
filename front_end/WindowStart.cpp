/*
 * Brings up the interactive program step by step: display test, application object, notifier,
 * settings, update check, then the main window and its event loop. The display test has to come
 * first, because Qt ends the process itself when QApplication finds no usable display. The
 * application, notifier and window are locals of Run, so they last until the event loop returns.
 */
#include "WindowStart.h"

#include <fmt/format.h>

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>

#include "IniFile.h"
#include "MainWindow.h"
#include "ProgramVersion.h"
#include "QtNotifier.h"
#include "RegionalSettings.h"
#include "ShownText.h"
#include "UpdateCheck.h"
#include "UserAccount.h"
#include "UserRole.h"
#include "WindowDisplay.h"

namespace nimbrel {
namespace {

constexpr char kDebugTitle[] = "Nimbrel Debug";

// Puts the previous notifier back however the window path ends.
class NotifierScope {
 public:
  // SetCurrent hands back the notifier it replaces, and previous_ holds it for the destructor.
  // Copying is barred because a second copy would restore it twice.
  explicit NotifierScope(std::shared_ptr<Notifier> notifier) : previous_(Notifier::SetCurrent(std::move(notifier))) {}
  ~NotifierScope() { Notifier::SetCurrent(previous_); }
  NotifierScope(const NotifierScope&) = delete;
  NotifierScope& operator=(const NotifierScope&) = delete;

 private:
  std::shared_ptr<Notifier> previous_;
};

}  // namespace

int WindowStart::Run(int& argc, char** argv, bool launcher_start) {
  if (const std::string lacks = WindowDisplay::Problem(WindowDisplay::Find()); !lacks.empty()) {
    std::fprintf(stderr, "nimbrel: the main window %s; give the batch keys for a run without a window (see --help)\n",
                 ShownText::Escaped(lacks).c_str());
    return 2;
  }
  QApplication app(argc, argv);
  // Declared after app and therefore destroyed before it, so the Qt notifier stops being current
  // while the application object still exists.
  NotifierScope notifier(std::make_shared<QtNotifier>());
  const IniFile settings = IniFile::Settings();
  ReadRegionalSettings();

  if (settings.GetInt("Nimbrel_V6", "Debug", 0) != 0) {
    ShowMessage("Nimbrel is running with debug set on!", kDebugTitle);
    ShowMessage(fmt::format("Current Nimbrel version is {} ( {})", kVersionLit, kVersionSeq), kDebugTitle);
  }

  const std::string program_dir = QCoreApplication::applicationDirPath().toStdString() + "/";
  const std::string version_file = settings.GetString("Nimbrel_V6", "UpdateInfoFile", "");
  // Without an UpdateInfoFile entry the check is skipped silently.
  if (!version_file.empty()) {
    const UpdateCheck::Outcome outcome = UpdateCheck::Check4NewerVersion(IniFile(version_file), kVersionSeq, kVersionLit);
    if (outcome.newer) {
      UpdateCheck::PlaySound(settings, program_dir, outcome.sound);
      ShowMessage(outcome.text, outcome.title);
      // A required update ends the start here with status 0, before any MainWindow is built; other
      // updates are only announced.
      if (outcome.required) return 0;
    }
  }

  MainWindow::Config config;
  config.found_role = UserRole::FoundRole(settings);
  config.launcher_start = launcher_start;
  config.program_dir = program_dir;
  config.oper_id = UserRole::OperId(UserAccount::Name());
  MainWindow window(config);
  window.Load();
  window.show();
  return app.exec();
}

}  // namespace nimbrel
