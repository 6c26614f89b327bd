// nimbrel: without batch keys the main window; with them, one validation
// run without any window (no display needed, Qt never loaded: the window
// lives in a module opened only for it, see WindowModule.h).
#include <cstdio>
#include <string>
#include <vector>

#include "BatchCommandLine.h"
#include "BatchStart.h"
#ifdef NIMBREL_WITH_WINDOW
#include "WindowModule.h"
#endif

namespace {

void PrintUsage() {
  std::puts(
      "usage: nimbrel                     (the main window)\n"
      "       nimbrel [--print-report] ntc_id=ID,dbtype=Access|Ingres,dsn=[NAME],dbname=FILE,\n"
      "               [halvexdbname=FILE,]kadrixfix=0|1,strapopt=Y|N,partmrg=0|1,skipapi=0|1,\n"
      "               [qxuser=Y|N,]frqovlopt=Y|N\n"
      "       nimbrel --version\n"
      "Items may also be given as separate arguments. A value holding a comma goes in double\n"
      "quotes, quoted again for the shell: 'dbname=\"/data/a,b/notices.db3\"'.\n"
      "Settings: QX_SOFT.ini at $NIMBREL_INI, else $XDG_CONFIG_HOME/nimbrel/, else ~/.config/nimbrel/.\n"
      "Exit status: 0 run completed, 1 run ended abnormally, 2 run could not start.");
}

}  // namespace

int main(int argc, char** argv) {
  bool print_report = false;
  std::vector<std::string> items;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--version") {
      std::printf("nimbrel %s\n", NIMBREL_VERSION);
      return 0;
    }
    if (arg == "--help") {
      PrintUsage();
      return 0;
    }
    if (arg == "--print-report") {
      print_report = true;
      continue;
    }
    items.push_back(arg);
  }
#ifdef NIMBREL_WITH_WINDOW
  const auto kind = nimbrel::BatchCommandLine::Parse(items).Kind();
  if (kind != nimbrel::BatchCommandLine::Start::Batch && !print_report) {
    return nimbrel::WindowModule::Run(argc, argv, kind == nimbrel::BatchCommandLine::Start::Launcher);
  }
#endif
  return nimbrel::BatchStart::Run(items, print_report);
}
