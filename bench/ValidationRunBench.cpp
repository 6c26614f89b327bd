// Validates one generated notice through the run core (ValidationRun, on a
// database file, with the demo rules and reference databases), and reads
// every row of that notice bare (each table the notice has rows in, every
// column once, through the platform layer) in the same run. Prints both
// times and their ratio. The run's figure grows as validators are wired in.
//
// Usage: ValidationRunBench [beams groups assignments emissions stations]
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Connection.h"
#include "DdlScript.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "Statement.h"
#include "SyntheticNotice.h"
#include "ValidationRun.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kNoticeId = 126600001;
constexpr int kRounds = 5;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A folder of its own for the databases, the settings and the ODBC files.
class WorkDir {
 public:
  WorkDir() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/nimbrel-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a work folder");
    path_ = pattern;
  }
  ~WorkDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

std::string CopyDemo(const WorkDir& dir, const std::string& name) {
  const std::string to = dir.File(name);
  std::filesystem::copy_file(std::string(NIMBREL_DEMO_DIR) + "/" + name, to,
                             std::filesystem::copy_options::overwrite_existing);
  return to;
}

// Every column of every row of the notice, read once; gives the row count.
int64_t BareRead(nimbrel::Connection& cn, int32_t ntc_id) {
  int64_t rows = 0;
  const nimbrel::Value id(ntc_id);
  for (const auto& [table, key] : nimbrel::SyntheticNotice::Tables()) {
    const std::string sql = key == "ntc_id"
                                ? "SELECT * FROM " + table + " WHERE ntc_id = ?"
                                : "SELECT * FROM " + table + " WHERE grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = ?)";
    auto st = cn.Prepare(sql);
    st->Bind(std::span<const nimbrel::Value>(&id, 1));
    while (st->Step()) {
      for (int i = 0; i < st->ColumnCount(); ++i) {
        const nimbrel::Value v = st->Get(i);
        (void)v;
      }
      ++rows;
    }
  }
  return rows;
}

int Arg(int argc, char** argv, int i, int fallback) { return argc > i ? std::max(1, atoi(argv[i])) : fallback; }

}  // namespace

int main(int argc, char** argv) {
  nimbrel::SyntheticNoticeSize size;
  size.beams = Arg(argc, argv, 1, 8);
  size.groups = Arg(argc, argv, 2, 10);
  size.assignments = Arg(argc, argv, 3, 20);
  size.emissions = Arg(argc, argv, 4, 4);
  size.stations = Arg(argc, argv, 5, 3);

  WorkDir dir;
  setenv("NIMBREL_INI", dir.File("QX_SOFT.ini").c_str(), 1);
  setenv("ODBCINI", dir.File("odbc.ini").c_str(), 1);
  setenv("ODBCSYSINI", dir.Path().c_str(), 1);
  std::ofstream(dir.File("QX_SOFT.ini")) << "[GLOBAL]\nPellidordb=" << CopyDemo(dir, "demo_reference.db3")
                                         << "\nVALDBV6=" << CopyDemo(dir, "demo_rules.db3")
                                         << "\nVALDBV6PLANS=" << CopyDemo(dir, "demo_plan_rules.db3") << "\n";

  const std::string notices = dir.File("notices.db3");
  {
    auto cn = nimbrel::SqliteConnection::Open(notices, true, false);
    nimbrel::RunDdl(*cn, nimbrel::NoticeSchemaDdl());
    cn->Execute("INSERT INTO kadrix_ooak (version_no, version_no_sub) VALUES (6, 2)");
    const auto t0 = Clock::now();
    nimbrel::SyntheticNotice::Write(*cn, kNoticeId, size);
    std::printf("generated notice %d: %d beams x %d groups x (%d assignments, %d emissions, %d stations), "
                "%lld rows in %.3f s\n",
                kNoticeId, size.beams, size.groups, size.assignments, size.emissions, size.stations,
                static_cast<long long>(nimbrel::SyntheticNotice::RowCount(size)), Seconds(t0, Clock::now()));
  }

  int64_t log_lines = 0;
  nimbrel::ValidationRun run(nimbrel::ValidatorEntries::Built(), [&log_lines](const std::string&) { ++log_lines; });
  nimbrel::RunOptions options;
  options.db_type = "Access";
  options.fix_things = false;
  options.api_skip = false;  // a full run: each round clears the report of the one before
  options.oper_id = "BENCH";
  options.version_lit = "bench";
  if (!run.OpenReferenceDatabase(dir.File("demo_reference.db3")) || !run.OpenNoticeDatabase(options, notices)) {
    std::fprintf(stderr, "cannot open the demo reference or the generated notice database\n");
    return 1;
  }

  auto reader = nimbrel::SqliteConnection::Open(notices, false, true);
  std::vector<double> run_times;
  std::vector<double> read_times;
  int64_t rows = 0;
  std::vector<std::string> skipped;
  for (int round = 0; round < kRounds; ++round) {
    auto t0 = Clock::now();
    rows = BareRead(*reader, kNoticeId);
    read_times.push_back(Seconds(t0, Clock::now()));

    t0 = Clock::now();
    const nimbrel::RunResult result = run.Run(options, std::to_string(kNoticeId));
    run_times.push_back(Seconds(t0, Clock::now()));
    if (result.end != nimbrel::RunEnd::Completed) {
      std::fprintf(stderr, "the run did not complete: %s\n", result.reason.c_str());
      return 1;
    }
    skipped = result.skipped;
  }
  if (rows != nimbrel::SyntheticNotice::RowCount(size)) {
    std::fprintf(stderr, "the bare read found %lld rows, the generator wrote %lld\n", static_cast<long long>(rows),
                 static_cast<long long>(nimbrel::SyntheticNotice::RowCount(size)));
    return 1;
  }

  const double bare = Median(read_times);
  const double validated = Median(run_times);
  std::string names;
  for (const std::string& name : skipped) names += (names.empty() ? "" : ", ") + name;
  std::printf("validators not built yet (skipped): %s\n", names.empty() ? "none" : names.c_str());
  std::printf("bare read of the notice:  %8.4f s (%lld rows, median of %d)\n", bare, static_cast<long long>(rows),
              kRounds);
  std::printf("validation run:           %8.4f s (median of %d)\n", validated, kRounds);
  std::printf("ratio run / bare read:    %8.1f\n", validated / bare);
  return 0;
}
