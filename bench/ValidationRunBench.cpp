// Validates generated notices through the run core (ValidationRun, on a
// database file, with the demo rules and reference databases) at 1x, 4x,
// 16x and 64x size, and reads every row of the same notices bare
// (sqlite3_step over each table the notices have rows in, every column
// once) on the same file system, the file opened as the run opens its
// connections (no mutex per connection). Per size, medians of several
// rounds: the run against the bare read, the notice rows the run read
// (counted by the platform layer, RowsRead), the syncs of a run and their
// time (counted by a VFS over the default one), the time per notice row and
// the peak memory of the process; then the first round, and whole
// processes as a user starts them: the batch program validating each
// notice (one run per process, its first round included) against a
// process that reads the notice bare. Each size runs in a child process of
// its own, so that its peak memory is its own.
//
// Then the time per finding of a notice past 32,767 findings (the demo
// Article-7 notice with 5,500 generated associated earth stations, each
// with every co-ordinate out of range: 33,002 findings) against the time
// per finding of the 1x notices, measured in the same run.
//
// At 1x the notices are a geostationary notice of 8 beams and a
// non-geostationary one of 2 beams with 3 orbital planes, 10 groups per
// beam; a larger size has that many times the beams.
//
// Usage: ValidationRunBench [largest factor, 64 by default]
//        ValidationRunBench --bare-read FILE NTC_ID NON_GEO   (the bare reader process)
#include <sqlite3.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "BenchFiles.h"
#include "Connection.h"
#include "DdlScript.h"
#include "RowsRead.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "Statement.h"
#include "SyncTimingVfs.h"
#include "SyntheticNotice.h"
#include "ValidationRun.h"

extern char** environ;

// Writes the branch and call counts of a build that gathers them for the
// profile-guided build (libgcov); absent from every other build. Asked for
// in every build alike, so that the code of both stages of the
// profile-guided build is the same.
extern "C" void __gcov_dump(void) __attribute__((weak));

namespace {

using nimbrel::bench::Clock;
using nimbrel::bench::Median;
using nimbrel::bench::Notice;
using nimbrel::bench::Seconds;
using nimbrel::bench::TimeProcess;

// The file opened for the bare read as the run opens its connections: a
// connection used by one thread at a time takes no mutex of its own.
sqlite3* OpenBare(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  return db;
}

// Every column of every row of the notices through bare sqlite3_step, the
// rows counted by table.
std::map<std::string, int64_t> BareRead(sqlite3* db, const std::vector<Notice>& notices) {
  std::map<std::string, int64_t> rows;
  for (const Notice& n : notices) {
    for (const auto& table : nimbrel::SyntheticNotice::Tables(n.size.non_geo)) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, nimbrel::bench::BareSelect(table).c_str(), -1, &st, nullptr);
      sqlite3_bind_int(st, 1, n.id);
      int64_t count = 0;
      while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
          if (sqlite3_column_type(st, i) == SQLITE_TEXT) (void)sqlite3_column_text(st, i);
          else (void)sqlite3_column_double(st, i);
        }
        ++count;
      }
      sqlite3_finalize(st);
      rows[table.table] += count;
    }
  }
  return rows;
}

// What a child reports to the parent about its size.
struct Figures {
  double per_row = 0;      // seconds of the run per notice row
  double per_finding = 0;  // seconds of the run per finding it wrote
  int ok = 0;
};

int64_t Sum(const std::map<std::string, int64_t>& m) {
  int64_t n = 0;
  for (const auto& [k, v] : m) n += v;
  return n;
}

// Whole processes per notice, as a user starts them: the batch program
// validating it against a process that reads it bare; medians of a few
// rounds of both notices. False when a process failed.
bool MeasureProcesses(const std::string& self, const std::string& file, const std::vector<Notice>& notices,
                      double& batch, double& bare) {
  std::vector<double> batch_times, bare_times;
  for (int round = 0; round < 3; ++round) {
    double b = 0, r = 0;
    for (const Notice& n : notices) {
      const double one_bare =
          TimeProcess({self, "--bare-read", file, std::to_string(n.id), n.size.non_geo ? "1" : "0"});
      const double one_batch = TimeProcess(
          {NIMBREL_PROGRAM, "ntc_id=" + std::to_string(n.id) + ",dbtype=Access,dsn=,dbname=" + file +
                                ",kadrixfix=0,strapopt=N,partmrg=0,skipapi=0,frqovlopt=N"});
      if (one_bare < 0 || one_batch < 0) return false;
      r += one_bare;
      b += one_batch;
    }
    bare_times.push_back(r);
    batch_times.push_back(b);
  }
  batch = Median(batch_times);
  bare = Median(bare_times);
  return true;
}

Figures MeasureFactor(int factor, const std::string& self) {
  Figures figures;
  const std::vector<Notice> notices = nimbrel::bench::NoticesOfFactor(factor);
  nimbrel::bench::WorkDir dir;
  nimbrel::bench::UseDemoSettings(NIMBREL_DEMO_DIR, dir);

  const std::string file = dir.File("notices.db3");
  int64_t generated = 0;
  {
    auto cn = nimbrel::SqliteConnection::Open(file, true, false);
    nimbrel::RunDdl(*cn, nimbrel::NoticeSchemaDdl());
    cn->Execute("INSERT INTO kadrix_ooak (version_no, version_no_sub) VALUES (6, 2)");
    for (const Notice& n : notices) {
      nimbrel::SyntheticNotice::Write(*cn, n.id, n.size);
      generated += nimbrel::SyntheticNotice::RowCount(n.size);
    }
  }

  std::vector<std::string> log;
  nimbrel::ValidationRun run(nimbrel::ValidatorEntries::Built(), [&log](const std::string& line) { log.push_back(line); });
  nimbrel::RunOptions options;
  options.db_type = "Access";
  options.fix_things = false;
  options.api_skip = false;  // a full run: each round clears the report of the one before
  options.oper_id = "BENCH";
  options.version_lit = "bench";
  if (!run.OpenReferenceDatabase(dir.File("demo_reference.db3")) || !run.OpenNoticeDatabase(options, file)) {
    std::fprintf(stderr, "cannot open the demo reference or the generated notice database\n");
    return figures;
  }

  sqlite3* bare_db = OpenBare(file);
  // More rounds where a round is short: a small notice's round takes a few
  // milliseconds, where a busy machine's pauses swing single rounds most.
  const int rounds = factor <= 4 ? 11 : factor <= 16 ? 7 : 5;
  std::vector<double> bare_times, run_times, sync_times, syncs;
  std::map<std::string, int64_t> table_rows, run_rows;
  std::vector<std::string> skipped;
  for (int round = 0; round < rounds; ++round) {
    auto t0 = Clock::now();
    table_rows = BareRead(bare_db, notices);
    bare_times.push_back(Seconds(t0, Clock::now()));

    nimbrel::RowsRead::Reset();
    nimbrel::SyncTimingVfs::Reset();
    t0 = Clock::now();
    for (const Notice& n : notices) {
      const nimbrel::RunResult result = run.Run(options, std::to_string(n.id));
      if (result.end != nimbrel::RunEnd::Completed) {
        std::fprintf(stderr, "the run of %d did not complete: %s\n", n.id, result.reason.c_str());
        for (const std::string& line : log) std::fprintf(stderr, "  %s\n", line.c_str());
        return figures;
      }
      for (const std::string& s : result.skipped) {
        if (std::find(skipped.begin(), skipped.end(), s) == skipped.end()) skipped.push_back(s);
      }
    }
    run_times.push_back(Seconds(t0, Clock::now()));
    sync_times.push_back(nimbrel::SyncTimingVfs::SyncSeconds());
    syncs.push_back(static_cast<double>(nimbrel::SyncTimingVfs::Syncs()));
    run_rows = nimbrel::RowsRead::ByTable();
  }
  int64_t findings = 0;
  {
    sqlite3_stmt* st = nullptr;
    // The runs' summary rows are no findings.
    sqlite3_prepare_v2(bare_db, "SELECT count(*) FROM vr_rep_det WHERE NOT (val_no = 0 AND rul_id = ' ')", -1, &st,
                       nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) findings = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(bare_db);

  const int64_t rows = Sum(table_rows);
  if (rows != generated) {
    std::fprintf(stderr, "the bare read found %lld rows, the generator wrote %lld\n", static_cast<long long>(rows),
                 static_cast<long long>(generated));
    return figures;
  }
  // The notice rows the run read: per table, as many as the table holds at
  // most; a table read short is named with what the run read of it. The
  // summary row (com_el) is one no check reads: the run only writes the
  // notice's new status into it.
  int64_t read = 0;
  std::string short_tables;
  for (const auto& [table, n] : table_rows) {
    const auto it = run_rows.find(table);
    const int64_t got = it == run_rows.end() ? 0 : it->second;
    read += std::min(got, n);
    if (got >= n) continue;
    short_tables += " " + table + " " + std::to_string(got) + "/" + std::to_string(n);
    if (table == "com_el") short_tables += " (summary rows, written only)";
  }

  const double bare = Median(bare_times);
  const double validated = Median(run_times);
  const double sync = Median(sync_times);
  figures.per_row = validated / static_cast<double>(rows);
  figures.per_finding = findings > 0 ? validated / static_cast<double>(findings) : 0;
  figures.ok = 1;
  if (factor == 1) {
    std::string names;
    for (const std::string& name : skipped) names += (names.empty() ? "" : ", ") + name;
    std::printf("validators skipped (not built yet): %s\n", names.empty() ? "none" : names.c_str());
  }
  std::printf("%3dx %8lld rows  bare %8.4f s  run %8.3f s  ratio %6.1f  read %8lld of %lld%s%s  "
              "syncs %3.0f in %6.4f s (ratio without %6.1f)  %5.2f us/row  %lld findings\n",
              factor, static_cast<long long>(rows), bare, validated, validated / bare, static_cast<long long>(read),
              static_cast<long long>(rows), short_tables.empty() ? "" : ", short:", short_tables.c_str(),
              Median(syncs), sync, (validated - sync) / bare, figures.per_row * 1e6, static_cast<long long>(findings));
  // The first round is near what a batch command pays (one run per
  // process): its first run loads the rules and lists, which later runs on
  // unchanged files copy, and prepares every statement anew.
  std::printf("     first round: run %8.3f s  ratio %6.1f\n", run_times.front(), run_times.front() / bare_times.front());
  // Whole processes: what a user waits for, the programs' start and end
  // and the first run's loading of the rules and lists included.
  double batch = 0, bare_process = 0;
  if (MeasureProcesses(self, file, notices, batch, bare_process)) {
    std::printf("     whole processes: batch program %8.3f s  bare reader %8.4f s  ratio %6.1f\n", batch,
                bare_process, batch / bare_process);
  } else {
    std::printf("     whole processes: a process failed\n");
    figures.ok = 0;
  }
  std::fflush(stdout);
  return figures;
}

// The demo Article-7 notice with `stations` generated associated earth
// stations out of range, run as the window runs it (medians of a few
// rounds); seconds per finding written.
Figures MeasureManyFindings(int stations) {
  Figures figures;
  nimbrel::bench::WorkDir dir;
  nimbrel::bench::UseDemoSettings(NIMBREL_DEMO_DIR, dir);
  const std::string file = nimbrel::bench::CopyDemo(NIMBREL_DEMO_DIR, dir, "demo_notices.db3");
  constexpr int32_t kNotice = 126500004;
  {
    auto cn = nimbrel::SqliteConnection::Open(file, false, false);
    cn->Execute("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type, act_code, ctry, lat_deg, lat_ns, lat_min, "
                "lat_sec, long_deg, long_ew, long_min, long_sec, lat_dec, long_dec, ant_diam, gain, noise_t, "
                "pattern_id) SELECT 126500401, i, 'GEN-' || i, 'P', 'A', 'F', 95, 'N', 75, 75, 200, 'E', 75, 75, 4.9167, "
                "-52.3, 7, 48, 90, 1 FROM n",
                {nimbrel::Value(stations + 2)});
  }
  nimbrel::ValidationRun run(nimbrel::ValidatorEntries::Built(), [](const std::string&) {});
  nimbrel::RunOptions options;
  options.fix_things = false;
  options.api_skip = false;
  options.oper_id = "BENCH";
  options.version_lit = "bench";
  if (!run.OpenReferenceDatabase(dir.File("demo_reference.db3")) || !run.OpenNoticeDatabase(options, file)) {
    std::fprintf(stderr, "cannot open the demo databases\n");
    return figures;
  }
  std::vector<double> times;
  for (int round = 0; round < 3; ++round) {
    const auto t0 = Clock::now();
    const nimbrel::RunResult result = run.Run(options, std::to_string(kNotice));
    times.push_back(Seconds(t0, Clock::now()));
    if (result.end != nimbrel::RunEnd::Completed) {
      std::fprintf(stderr, "the run of %d did not complete: %s\n", kNotice, result.reason.c_str());
      return figures;
    }
  }
  const int64_t findings = nimbrel::basic::CLng(nimbrel::SqliteConnection::Open(file, false, true)->Scalar(
      "SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND NOT (val_no = 0 AND rul_id = ' ')",
      {nimbrel::Value(kNotice)}));
  const double validated = Median(times);
  figures.per_finding = validated / static_cast<double>(findings);
  figures.ok = 1;
  std::printf("notice of %lld findings (%d stations out of range)  run %8.3f s  %6.2f us/finding\n",
              static_cast<long long>(findings), stations, validated, figures.per_finding * 1e6);
  std::fflush(stdout);
  return figures;
}

// Runs `measure` in a child process of its own (its peak memory its own);
// false when it failed. `kb` gets its peak memory.
template <typename Measure>
bool InChild(Measure measure, Figures& f, long& kb) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    Figures mine = measure();
    const bool sent = write(fds[1], &mine, sizeof mine) == static_cast<ssize_t>(sizeof mine);
    // The child leaves without running the exit handlers it inherited
    // from the parent; a counting build writes its counts first, which
    // those handlers would have done.
    if (__gcov_dump != nullptr) __gcov_dump();
    _exit(!sent ? 2 : mine.ok != 0 ? 0 : 1);
  }
  close(fds[1]);
  const bool got = read(fds[0], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  kb = usage.ru_maxrss;
  return got && f.ok != 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// The bare reader process: reads one notice of a file bare and ends.
int BareReadProcess(const std::string& file, int32_t ntc_id, bool non_geo) {
  sqlite3* db = OpenBare(file);
  nimbrel::SyntheticNoticeSize size;
  size.non_geo = non_geo;
  const int64_t rows = Sum(BareRead(db, {{ntc_id, size}}));
  sqlite3_close_v2(db);
  return rows > 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--bare-read") == 0) {
    return BareReadProcess(argv[2], atoi(argv[3]), std::strcmp(argv[4], "1") == 0);
  }
  if (!nimbrel::SyncTimingVfs::Install()) {
    std::fprintf(stderr, "cannot install the sync-timing VFS\n");
    return 1;
  }
  const int largest = argc > 1 ? std::max(1, atoi(argv[1])) : 64;
  // Started again as the bare reader process: by its own file, whatever
  // folder the caller is in.
  char self_path[4096];
  const ssize_t self_length = readlink("/proc/self/exe", self_path, sizeof self_path - 1);
  const std::string self = self_length > 0 ? std::string(self_path, static_cast<size_t>(self_length)) : argv[0];
  std::printf("a whole validation run against a bare read of the same notice rows (medians; 11 rounds up to 4x, 7 at 16x, 5 at 64x)\n");
  std::fflush(stdout);
  std::map<int, double> per_row;
  long base_kb = 0;
  int failed = 0;
  double per_finding_1x = 0;
  for (int factor = 1; factor <= largest; factor *= 4) {
    Figures f;
    long kb = 0;
    if (!InChild([&] { return MeasureFactor(factor, self); }, f, kb)) {
      ++failed;
      continue;
    }
    per_row[factor] = f.per_row;
    if (factor == 1) per_finding_1x = f.per_finding;
    if (base_kb == 0) base_kb = kb;
    std::printf("     peak memory %ld MiB (%.1fx the 1x figure)\n", kb / 1024,
                static_cast<double>(kb) / static_cast<double>(base_kb));
    std::fflush(stdout);
  }
  {
    Figures f;
    long kb = 0;
    if (!InChild([] { return MeasureManyFindings(5500); }, f, kb)) {
      ++failed;
    } else if (per_finding_1x > 0) {
      std::printf("time per finding, notice past 32,767 findings / 1x notices: %.2f\n",
                  f.per_finding / per_finding_1x);
    }
  }
  if (per_row.count(4) != 0 && per_row.count(64) != 0) {
    std::printf("time per row at 64x / at 4x: %.2f\n", per_row[64] / per_row[4]);
  }
  return failed == 0 ? 0 : 1;
}
