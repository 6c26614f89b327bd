// nimbrel: without batch keys the main window; with them, one validation
// run without any window (no display needed, Qt never loaded: the window
// lives in a module opened only for it, see WindowModule.h).
#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BatchCommandLine.h"
#include "BatchStart.h"
#include "ShownText.h"
#ifdef NIMBREL_WITH_WINDOW
#include "WindowModule.h"
#endif

namespace {

// The text is a fmt format string: its single {} takes kSwitchValues, so the accepted switch
// values come from BatchCommandLine. A literal brace added to the text would have to be doubled.
void PrintUsage() {
  fmt::print(
      "usage: nimbrel                     (the main window)\n"
      "       nimbrel [--print-report] KEY=VALUE,KEY=VALUE,...   (one validation run, no window)\n"
      "       nimbrel --version | --help | -h\n"
      "\n"
      "Validates one notice of a notice database and writes its report (vr_rep_com, vr_rep_det) into it.\n"
      "  --print-report  print the notice's report after the run\n"
      "Keys (in any order; blanks around keys and values are ignored):\n"
      "  ntc_id=ID           the notice to validate: 1 to 9 digits\n"
      "  dbtype=Access|Ingres  Access: dbname is a database file (SQLite); Ingres: dsn names an ODBC data source\n"
      "  dsn=NAME            the ODBC data source (dbtype=Ingres); empty for a file\n"
      "  dbname=FILE         the notice database file (dbtype=Access)\n"
      "  halvexdbname=FILE   optional: antenna-diagram database to cross-check the notice's diagrams against\n"
      "  kadrixfix=0|1       1: run the station-database fix tool ([KadrixFIXV6] EXEName) first; usually 0\n"
      "  strapopt=Y|N        Y: validate the notice's straps and NGMA rows too; usually N\n"
      "  partmrg=0|1         1: partial merge: skip the beams and groups whose act_code and f_fdg_reqd are both\n"
      "                      null; usually 0\n"
      "  skipapi=0|1         1: satellite names are not looked up in the production database; usually 1\n"
      "                      (kadrixfix, partmrg and skipapi take {}: 0 is off,\n"
      "                      any other on)\n"
      "  qxuser=Y|N          optional: N the outside users' rules; Y the bureau's too (needs the bureau group)\n"
      "  frqovlopt=Y|N       Y: run the frequency-overlap checks too; usually N\n"
      "Items are separated by commas or given as separate arguments. A value holding a comma goes in\n"
      "double quotes, quoted again for the shell: 'dbname=\"/data/a,b/notices.db3\"'.\n"
      "Example:\n"
      "  nimbrel --print-report ntc_id=126500001,dbtype=Access,dsn=,dbname=/data/notices.db3,"
      "kadrixfix=0,strapopt=N,partmrg=0,skipapi=1,frqovlopt=N\n"
      "Settings: QX_SOFT.ini at $NIMBREL_INI, else $XDG_CONFIG_HOME/nimbrel/, else ~/.config/nimbrel/.\n"
      "Exit status: 0 run completed, 1 run ended abnormally, 2 run could not start.\n",
      nimbrel::BatchCommandLine::kSwitchValues);
}

}  // namespace

// Handles the options itself and leaves the other arguments as raw items, which then decide
// between the window and a batch run. The return value is the exit status.
int main(int argc, char** argv) {
  bool print_report = false;
  std::vector<std::string> items;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Arguments are taken from left to right and the first one that ends the program wins: "--help
    // --foo" prints the usage, while "--foo --help" reports --foo as unknown.
    if (arg == "--version") {
      std::printf("nimbrel %s\n", NIMBREL_VERSION);
      return 0;
    }
    if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return 0;
    }
    // May stand before, between or after the items. It has to be tested before the general '-'
    // check below, which would refuse it as unknown.
    if (arg == "--print-report") {
      print_report = true;
      continue;
    }
    if (arg.starts_with('-')) {
      // No key of the batch line starts with '-': a mistyped option, which
      // read as an item would be refused for its missing '='.
      fmt::print(stderr, "nimbrel: unknown option '{}'; the options are --print-report, --version, --help and -h (see "
                         "nimbrel --help)\n",
                 nimbrel::ShownText::Escaped(arg));
      return nimbrel::BatchStart::kNotStarted;
    }
    // Stored whole, without splitting at commas: "ntc_id=1,dbtype=Access" is one item here.
    items.push_back(arg);
  }
#ifdef NIMBREL_WITH_WINDOW
  // Parsed here only to learn the kind of start; BatchStart::Run below receives the raw items, not
  // this result.
  const auto kind = nimbrel::BatchCommandLine::Parse(items).Kind();
  // --print-report rules out the window, so "nimbrel --print-report" without keys goes to
  // BatchStart::Run with an empty list.
  if (kind != nimbrel::BatchCommandLine::Start::Batch && !print_report) {
    // argc and argv are passed on as the program received them, since the loop above only read
    // them; the Qt application object is built from them.
    return nimbrel::WindowModule::Run(argc, argv, kind == nimbrel::BatchCommandLine::Start::Launcher);
  }
#endif
  // Reached by batch starts and by starts with --print-report. In a build without
  // NIMBREL_WITH_WINDOW each start that got past the options comes here, even one without
  // arguments.
  return nimbrel::BatchStart::Run(items, print_report);
}
