#include "BatchStart.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "BasicRuntime.h"
#include "BatchCommandLine.h"
#include "Error.h"
#include "IniFile.h"
#include "ProgramVersion.h"
#include "RegionalSettings.h"
#include "ReportPrinter.h"
#include "UserAccount.h"
#include "UserRole.h"
#include "ValidationRun.h"

namespace nimbrel {
namespace {

int Fail(int status, const std::string& reason) {
  fmt::print(stderr, "nimbrel: {}\n", reason);
  return status;
}

}  // namespace

int BatchStart::Run(const std::vector<std::string>& args, bool print_report) {
  const BatchCommandLine line = BatchCommandLine::Parse(args);
  if (line.Kind() != BatchCommandLine::Start::Batch) {
    return Fail(kNotStarted, "this program has no main window yet; give the batch keys (see --help)");
  }
  if (!line.Valid()) return Fail(kNotStarted, "invalid batch line: " + line.Error());
  const BatchRequest& request = line.Request();

  const IniFile settings = IniFile::Settings();
  if (std::error_code ec; !std::filesystem::is_regular_file(settings.Path(), ec)) {
    return Fail(kNotStarted, "the settings file is missing: " + settings.Path() +
                                 " (looked for at $NIMBREL_INI, else $XDG_CONFIG_HOME/nimbrel/QX_SOFT.ini, else "
                                 "~/.config/nimbrel/QX_SOFT.ini)");
  }
  ReadRegionalSettings();
  RunOptions options;
  options.version_lit = kVersionLit;
  options.rule_lib_file = kRuleLibFile;
  const std::string work_dir = settings.GetString("Nimbrel_V6", "WorkDir", "");
  options.rule_lib_date = RuleLibraryDate(work_dir);
  options.oper_id = UserRole::OperId(UserAccount::Name());
  const std::string found_role = UserRole::FoundRole(settings);

  auto log = [](const std::string& text) { fmt::print(stderr, "nimbrel: {}\n", text); };
  ValidationRun run(ValidatorEntries::Built(), log);
  if (!run.OpenReferenceDatabase(settings.GetString("GLOBAL", "Pellidordb", ""))) {
    return Fail(kNotStarted, "the reference database ([GLOBAL] Pellidordb of " + settings.Path() +
                                 ") cannot be opened");
  }

  options.db_type = request.dbtype;
  options.dsn = request.dsn;
  options.halvex_db_file = request.halvexdbname;
  options.fix_things = request.kadrixfix != 0;
  options.strap_opt = request.strapopt;
  options.partial_merge = request.partmrg != 0;
  options.api_skip = request.skipapi != 0;
  options.frq_ovl_opt = request.frqovlopt;
  bool refused = false;
  options.qx_user = UserRole::Effective(found_role, request.qxuser, refused);
  if (refused) log("qxuser=Y refused: this account is not in the bureau group; the outside role is used");

  if (!run.OpenNoticeDatabase(options, request.dbname)) {
    return Fail(kNotStarted, "the notice database cannot be opened: " +
                                 (options.db_type == "Ingres" ? request.dsn : request.dbname));
  }
  const RunResult result = run.Run(options, request.ntc_id);
  if (result.end != RunEnd::NotStarted) {
    fmt::print("{}\n", run.Status());
    // A step that could not run is never passed off as done.
    if (!result.skipped.empty()) {
      fmt::print("Not validated (validator not built yet): {}\n", fmt::join(result.skipped, ", "));
    }
  }
  // A run that ended abnormally left the earlier report: printing it would
  // pass it off as this run's.
  if (print_report && result.end == RunEnd::Completed && run.NoticeConnection()) {
    try {
      ReportPrinter::Print(*run.NoticeConnection(), result.ntc_id, stdout);
    } catch (const Error& e) {
      log("report: " + e.Description());
    }
  }
  switch (result.end) {
    case RunEnd::Completed:
      return kCompleted;
    case RunEnd::Abnormal:
      return Fail(kAbnormal, "the run ended abnormally: " + result.reason);
    case RunEnd::NotStarted:
      break;
  }
  return Fail(kNotStarted, "the run did not start: " + result.reason);
}

}  // namespace nimbrel
