// nimbrel: validates one notice given by the batch command line.
#include <cstdio>
#include <string>
#include <vector>

#include "BatchStart.h"

namespace {

void PrintUsage() {
  std::puts(
      "usage: nimbrel [--print-report] ntc_id=ID,dbtype=Access|Ingres,dsn=[NAME],dbname=FILE,\n"
      "               [halvexdbname=FILE,]kadrixfix=0|1,strapopt=Y|N,partmrg=0|1,skipapi=0|1,\n"
      "               [qxuser=Y|N,]frqovlopt=Y|N\n"
      "       nimbrel --version\n"
      "Items may also be given as separate arguments. Settings: $NIMBREL_INI (QX_SOFT.ini).\n"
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
  return nimbrel::BatchStart::Run(items, print_report);
}
