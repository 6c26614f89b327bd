#include "BatchStart.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string_view>

#include "AbnormalEnd.h"
#include "BasicRuntime.h"
#include "BatchCommandLine.h"
#include "DatabaseWaits.h"
#include "Error.h"
#include "IniFile.h"
#include "Notifier.h"
#include "OdbcWatchdog.h"
#include "ProgramVersion.h"
#include "RegionalSettings.h"
#include "ReportPrinter.h"
#include "RunTransaction.h"
#include "SettingsFileCheck.h"
#include "ShownText.h"
#include "UserAccount.h"
#include "UserRole.h"
#include "ValidationRun.h"

namespace nimbrel {
namespace {

int Fail(int status, const std::string& reason) {
  fmt::print(stderr, "nimbrel: {}\n", reason);
  return status;
}

// The batch program's notifier. The run core tells the window's user in
// the window's words, and the batch program says the same failure itself,
// in a terminal's words, from the run's outcome: those message boxes are
// left out, so that each error is said once. What else a library shows
// goes to standard error, escaped (it may quote notice data).
class BatchNotifier : public Notifier {
 public:
  int Show(const std::string& text, const std::string& title, int, int default_answer) override {
    static constexpr std::string_view kSaidByTheProgram[] = {"Nimbrel_V6", "Run-Time or Critical Error", "Tamblindb",
                                                             "Validation"};
    if (std::find(std::begin(kSaidByTheProgram), std::end(kSaidByTheProgram), title) ==
        std::end(kSaidByTheProgram)) {
      fmt::print(stderr, "nimbrel: {}\n", ShownText::Escaped(basic::Trim(text)));
    }
    return default_answer;
  }
};

// Installs the batch notifier for as long as it lives.
class BatchMessages {
 public:
  BatchMessages() : previous_(Notifier::SetCurrent(std::make_shared<BatchNotifier>())) {}
  ~BatchMessages() { Notifier::SetCurrent(previous_); }
  BatchMessages(const BatchMessages&) = delete;
  BatchMessages& operator=(const BatchMessages&) = delete;

 private:
  std::shared_ptr<Notifier> previous_;
};

// Why the settings file cannot serve a run, naming it; "" when it can.
std::string SettingsProblem(const IniFile& settings) {
  if (std::string problem = SettingsFileCheck::Problem(settings); !problem.empty()) return problem;
  if (settings.GetString("GLOBAL", "Pellidordb", "").empty()) {
    return SettingsFileCheck::NoEntry(settings, "reference database", "Pellidordb");
  }
  // Every database opens with the settings' waits: refused ones are
  // refused here, before any database is opened.
  return ShownText::Escaped(DatabaseWaits::Problem(settings));
}

// Ends the program when a data source stops answering, for as long as it
// lives. The call would hold the program for as long as the server stays
// stopped, and neither the driver nor the run can end it: the program says
// why and exits at once, from the watching thread, without the exit
// handlers (the blocked call holds the driver's locks). That is safe: the
// server rolls the run's open transaction back when the connection goes,
// and a database file's journal is rolled back at its next opening.
class OverdueExit {
 public:
  // Running: nothing of the run is committed yet; Committed: its commit
  // has succeeded.
  enum class Stage { Opening, Running, Committed, Ended };

  OverdueExit() {
    OdbcWatchdog::SetHandler([this](const OdbcWatchdog::Overdue& overdue) {
      const std::string why = RunTransaction::Overdue(overdue);
      switch (stage_.load()) {
        case Stage::Opening:
          Exit(BatchStart::kNotStarted, "the run did not start: " + why + ". Nothing was changed.");
        case Stage::Running:
          // A commit sent and not answered may have been carried out: the
          // server that resumes finishes it before it finds the program gone.
          if (overdue.call == "commit") {
            Exit(BatchStart::kAbnormal,
                 "the run ended abnormally: " + why + ". " + AbnormalEnd::kOutcomeUnknown + ".");
          }
          Exit(BatchStart::kAbnormal, "the run ended abnormally: " + why + ". Nothing of the run was kept.");
        case Stage::Committed:
          Exit(BatchStart::kAbnormal, "after the run had committed its report: " + why + ".");
        case Stage::Ended:
          Exit(BatchStart::kAbnormal, "after the run had ended: " + why + ".");
      }
    });
  }
  ~OverdueExit() { OdbcWatchdog::SetHandler({}); }
  OverdueExit(const OverdueExit&) = delete;
  OverdueExit& operator=(const OverdueExit&) = delete;

  void Enter(Stage stage) noexcept { stage_.store(stage); }

 private:
  [[noreturn]] static void Exit(int status, const std::string& reason) {
    std::fflush(stdout);
    Fail(status, reason);
    std::_Exit(status);
  }

  std::atomic<Stage> stage_{Stage::Opening};
};

}  // namespace

int BatchStart::Run(const std::vector<std::string>& args, bool print_report) {
  const BatchCommandLine line = BatchCommandLine::Parse(args);
  if (line.Kind() != BatchCommandLine::Start::Batch) {
    if (print_report) {
      return Fail(kNotStarted, "--print-report needs the batch keys " + BatchCommandLine::KeyList(true) +
                                   " (see nimbrel --help)");
    }
    return Fail(kNotStarted, "this build has no main window; give the batch keys (see nimbrel --help)");
  }
  if (!line.Valid()) return Fail(kNotStarted, "invalid batch line: " + line.Error() + " (see nimbrel --help)");
  const BatchRequest& request = line.Request();
  if (std::string problem; ValidationRun::ParseNoticeId(request.ntc_id, problem) == 0 || !problem.empty()) {
    return Fail(kNotStarted, "invalid batch line: ntc_id must be a notice id of 1 to 9 digits: '" +
                                 ShownText::Escaped(request.ntc_id) + "' (see nimbrel --help)");
  }

  const BatchMessages messages;
  OverdueExit overdue_exit;
  const IniFile settings = IniFile::Settings();
  if (std::string problem = SettingsProblem(settings); !problem.empty()) return Fail(kNotStarted, problem);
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
  if (!run.OpenReferenceDatabase(settings)) return Fail(kNotStarted, run.Problem());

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

  if (!run.OpenNoticeDatabase(options, request.dbname)) return Fail(kNotStarted, run.Problem());
  overdue_exit.Enter(OverdueExit::Stage::Running);
  run.OnCommitted([&overdue_exit] { overdue_exit.Enter(OverdueExit::Stage::Committed); });
  const RunResult result = run.Run(options, request.ntc_id);
  overdue_exit.Enter(OverdueExit::Stage::Ended);
  if (result.end == RunEnd::Completed && run.Status().find("press Report") != std::string::npos) {
    // The window's status points at its Report button.
    fmt::print("Validation completed with findings: they are in the notice's report\n");
  } else if (result.end != RunEnd::NotStarted) {
    fmt::print("{}\n", run.Status());
  }
  // A run rolled back left the earlier report: printing it would pass it
  // off as this run's. A run that stopped by its own error handling kept
  // its report so far, whose header says that it did not end.
  const bool report_of_run = result.end == RunEnd::Completed || result.report_kept;
  if (print_report && report_of_run && run.NoticeConnection()) {
    try {
      // The report holds nothing that says where the run stopped: the run does.
      ReportPrinter::Print(*run.NoticeConnection(), result.ntc_id, stdout, result.report_kept ? result.stopped_at : "");
    } catch (const Error& e) {
      log("report: " + e.Description());
    }
  }
  // A step that could not run is never passed off as done: said last, so the
  // final lines of the output are what a reader sees.
  if (result.end != RunEnd::NotStarted && !result.skipped.empty()) {
    fmt::print("Not validated (validator not built yet): {}\n", fmt::join(result.skipped, ", "));
  }
  switch (result.end) {
    case RunEnd::Completed:
      return kCompleted;
    case RunEnd::Abnormal:
      if (!result.report_kept) return Fail(kAbnormal, "the run ended abnormally: " + result.reason);
      Fail(kAbnormal, "the run ended abnormally: " + result.reason);
      if (!result.stopped_at.empty()) Fail(kAbnormal, "it stopped " + result.stopped_at);
      return Fail(kAbnormal, "the findings written before it stopped are kept in the notice's report, which says "
                             "that the run ended abnormally (no summary, status or history row)");
    case RunEnd::NotStarted:
      break;
  }
  return Fail(kNotStarted, result.reason);
}

}  // namespace nimbrel
