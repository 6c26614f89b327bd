// nimbrel-viewer: shows the validation report of one notice, started by the
// main window's Report button with " DB=<database>,ID=<notice id>,QQ=12,GO=Yes".
// Which findings it shows comes from its own settings file ([Queries]
// ValidationMessages, see ViewerSettings).
//
// When NIMBREL_VIEWER_WINDOW_LOG names a file, the viewer writes into it,
// once its window is shown, what the window shows (its process id, title,
// header and rows, tab-separated): a program that started it can tell that
// its window came up without a display to look at.
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "IniFile.h"
#include "ReportViewerWindow.h"
#include "ViewerSettings.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // takes the toolkit's own options out of argv
  const std::vector<std::string> args(argv + 1, argv + argc);

  const std::string own_settings = nimbrel::ViewerSettings::Path(nimbrel::IniFile::Settings());
  const auto level = own_settings.empty() ? nimbrel::ValidationReport::Level::All
                                          : nimbrel::ViewerSettings::Level(nimbrel::IniFile(own_settings));
  nimbrel::ReportViewerWindow window;
  if (!window.Load(args, level)) std::fprintf(stderr, "nimbrel-viewer: %s\n", window.Problem().c_str());
  window.showMaximized();

  if (const char* log = std::getenv("NIMBREL_VIEWER_WINDOW_LOG"); log != nullptr && *log != '\0') {
    const std::string path = log;
    QTimer::singleShot(0, &window, [&window, path] { WriteWindowLog(path, window); });
  }
  return app.exec();
}
