// nimbrel-viewer: shows the validation report of one notice, started by the
// main window's Report button with " DB=<database>,ID=<notice id>,QQ=12,GO=Yes".
// Which findings it shows comes from its own settings file ([Queries]
// ValidationMessages, see ViewerSettings), read again for every report.
//
// Started with a channel (ViewerSettings::kChannel), each request that comes
// on it (ended by ViewerSettings::kRequestEnd) is the argument of the report
// to show next: the Report button pressed again while the viewer is open.
// The viewer then shows that report afresh and comes to the front; when the
// channel closes it goes on as it is, and a request not ended by then is
// not whole and is dropped.
//
// When NIMBREL_VIEWER_WINDOW_LOG names a file, the viewer writes into it,
// once its window shows a report, what the window shows (its process id,
// title, header and rows, tab-separated): a program that started it can tell
// that its window came up without a display to look at. Without that file,
// a window no person can see (WindowDisplay) would wait for ever: the viewer
// says that it needs a display and ends with 2; so it does, file or none,
// when the displays named do not answer (which the toolkit would end in an
// abort). --help needs none.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "IniFile.h"
#include "ReportViewerWindow.h"
#include "ShownText.h"
#include "ViewerSettings.h"
#include "WindowDisplay.h"

namespace {

void PrintUsage() {
  std::puts(
      "usage: nimbrel-viewer \" DB=DATABASE,ID=NOTICE_ID,QQ=12,GO=Yes\"\n"
      "       nimbrel-viewer --help | -h\n"
      "\n"
      "Shows the validation report of one notice in a window, as the main window's Report button does\n"
      "(it starts the viewer with this argument).\n"
      "  DB=DATABASE   the notice database: a database file, or the ODBC data source of a server database\n"
      "  ID=NOTICE_ID  the notice whose report to show\n"
      "  QQ=12         the validation report; GO=Yes shows it at once\n"
      "Which findings it shows: [Queries] ValidationMessages of the file that [Tessaly6.0] ININame of\n"
      "QX_SOFT.ini names (Error: the fatal ones; All, or none set: every finding).\n"
      "Settings: QX_SOFT.ini at $NIMBREL_INI, else $XDG_CONFIG_HOME/nimbrel/, else ~/.config/nimbrel/.\n"
      "The viewer needs a display; without one, nimbrel --print-report prints a run's report.\n"
      "Exit status: 0 the window was closed, 2 no display, or none that answers.");
}

const char* WindowLogPath() {
  const char* log = std::getenv("NIMBREL_VIEWER_WINDOW_LOG");
  return log != nullptr && *log != '\0' ? log : nullptr;
}

void WriteWindowLog(const std::string& path, const nimbrel::ReportViewerWindow& window) {
  const std::string part = path + ".tmp";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << "pid\t" << getpid() << "\ntitle\t" << window.windowTitle().toStdString() << "\nheader\t";
    for (char c : window.HeaderText()) out << (c == '\n' ? '\t' : c);
    out << "\n";
    for (const auto& row : window.ShownRows()) {
      out << "row";
      for (const std::string& cell : row) out << "\t" << cell;
      out << "\n";
    }
  }
  std::rename(part.c_str(), path.c_str());
}

nimbrel::ValidationReport::Level LevelOfSettings() {
  const std::string own_settings = nimbrel::ViewerSettings::Path(nimbrel::IniFile::Settings());
  return own_settings.empty() ? nimbrel::ValidationReport::Level::All
                              : nimbrel::ViewerSettings::Level(nimbrel::IniFile(own_settings));
}

// Shows the report that `args` name, then tells the window log.
void ShowReport(nimbrel::ReportViewerWindow& window, const std::vector<std::string>& args) {
  if (!window.Load(args, LevelOfSettings())) std::fprintf(stderr, "nimbrel-viewer: %s\n", window.Problem().c_str());
  if (const char* log = WindowLogPath()) WriteWindowLog(log, window);
}

// The channel's end this viewer was given, else -1 (no variable, or the
// descriptor is no socket).
int ChannelFd() {
  const char* value = std::getenv(nimbrel::ViewerSettings::kChannel);
  if (value == nullptr || *value == '\0') return -1;
  const int fd = std::atoi(value);
  unsetenv(nimbrel::ViewerSettings::kChannel);  // not for the programs it may start
  struct stat st {};
  return fd > 2 && fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode) ? fd : -1;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      PrintUsage();
      return 0;
    }
  }
  // A window log tells a program what an unseen window shows; a display
  // named where nothing answers would end the toolkit all the same.
  const nimbrel::WindowDisplay::Finding display = nimbrel::WindowDisplay::Find();
  const bool logged = WindowLogPath() != nullptr && display.kind != nimbrel::WindowDisplay::Kind::Unreachable;
  if (const std::string lacks = nimbrel::WindowDisplay::Problem(display); !lacks.empty() && !logged) {
    std::fprintf(stderr,
                 "nimbrel-viewer: the report viewer %s; nimbrel --print-report prints a run's report without one (see "
                 "nimbrel-viewer --help)\n",
                 nimbrel::ShownText::Escaped(lacks).c_str());
    return 2;
  }
  QApplication app(argc, argv);  // takes the toolkit's own options out of argv
  const std::vector<std::string> args(argv + 1, argv + argc);

  nimbrel::ReportViewerWindow window;
  window.showMaximized();
  // Shown first, so that a large report's loading can be seen.
  QTimer::singleShot(0, &window, [&window, args] { ShowReport(window, args); });

  std::string pending;
  if (const int fd = ChannelFd(); fd >= 0) {
    auto* channel = new QSocketNotifier(fd, QSocketNotifier::Read, &window);
    QObject::connect(channel, &QSocketNotifier::activated, &window, [&window, &pending, channel, fd] {
      char buffer[4096];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) return;
      if (n <= 0) {
        // The program that started the viewer has gone: nothing more comes.
        channel->setEnabled(false);
        close(fd);
        return;
      }
      pending.append(buffer, static_cast<size_t>(n));
      // Loading lets the window draw; the next request waits until it is done.
      channel->setEnabled(false);
      constexpr char kEnd = nimbrel::ViewerSettings::kRequestEnd;
      for (size_t end = pending.find(kEnd); end != std::string::npos; end = pending.find(kEnd)) {
        const std::string request = pending.substr(0, end);
        pending.erase(0, end + 1);
        window.showMaximized();
        window.raise();
        window.activateWindow();
        ShowReport(window, {request});
      }
      channel->setEnabled(true);
    });
  }
  return app.exec();
}
