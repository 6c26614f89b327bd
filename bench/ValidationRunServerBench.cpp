// Validates generated notices through the run core on a PostgreSQL server
// (a throwaway cluster of its own, started on loopback as the tests start
// theirs, reached through the data source and its Unicode driver), with the
// demo rules and reference databases, at 1x, 4x, 16x and 64x size, and
// reads every row of the same notices bare through the same driver (one
// SELECT per table and notice, every column once, raw ODBC calls). The
// database holds other notices besides (as a server's does), and its
// statistics are gathered after each load (as the server's own vacuuming
// gathers them soon after), so that the server plans the run's reads as it
// plans them for a database in use (one held in memory: random_page_cost
// 1.1). Per size, medians of several rounds: the run against the bare read,
// the statements of a run (counted by the platform layer, StatementsRun: what
// the run sent, not what the driver adds of its own) in all and per group,
// the time per notice row; and whether the run's findings are the same as
// a run's on a database file holding the same notices. Each size runs in a
// child process of its own.
//
// Then sixteen runs at once: sixteen geostationary notices of `groups`
// groups each (1,000 by default) on the server, each validated first alone
// and then all at once, each in a process of its own (the run's time only,
// from a cold start of the run core, as a batch program makes it): each
// run's time at once against its time alone, and the processor time the
// machine was busy for per run either way. Beside them, as the machine's
// own bound, sixteen processes that only compute, each as long as a run
// alone, alone and at once.
//
// The notices are those of ValidationRunBench (BenchFiles.h).
//
// Usage: ValidationRunServerBench [largest factor, 64 by default] [groups per notice run at once, 1000 by
//        default; 0 skips them]
// The server listens on NIMBREL_BENCH_PG_PORT (the build's test port plus one by default).
#include <fcntl.h>
#include <spawn.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "BenchFiles.h"
#include "Connection.h"
#include "DdlScript.h"
#include "OdbcConnection.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "StatementsRun.h"
#include "SyntheticNotice.h"
#include "UserAccount.h"
#include "ValidationRun.h"

extern char** environ;

namespace {

using nimbrel::bench::Clock;
using nimbrel::bench::Median;
using nimbrel::bench::Notice;
using nimbrel::bench::Seconds;
using nimbrel::bench::WorkDir;

constexpr char kDsn[] = "NimbrelBench-ING";

// Runs a program to its end, its errors shown; true when it ended well.
bool RunProgram(const std::vector<std::string>& args) { return nimbrel::bench::TimeProcess(args, true) >= 0; }

// The throwaway server: started fresh in the work folder (which then holds
// the ODBC files naming the data source), stopped when the object goes.
class Server {
 public:
  Server(const WorkDir& dir, int port) : dir_(dir.Path()), port_(std::to_string(port)) {
    started_ = RunProgram({Script(), "start", dir_, port_, kDsn});
  }
  ~Server() {
    if (started_) RunProgram({Script(), "stop", dir_, port_, kDsn});
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  bool Started() const { return started_; }

 private:
  static std::string Script() { return std::string(NIMBREL_SOURCE_DIR) + "/scripts/pg-test-server"; }
  std::string dir_;
  std::string port_;
  bool started_ = false;
};

// The bare reader: its own environment and connection, raw driver calls.
class BareOdbc {
 public:
  BareOdbc() {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    const std::string in = std::string("DSN=") + kDsn + ";";
    std::vector<SQLWCHAR> wide(in.begin(), in.end());
    wide.push_back(0);
    const SQLRETURN rc =
        SQLDriverConnectW(dbc_, nullptr, wide.data(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) throw std::runtime_error("the bare reader cannot connect");
  }
  ~BareOdbc() {
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  BareOdbc(const BareOdbc&) = delete;
  BareOdbc& operator=(const BareOdbc&) = delete;

  // Every column of every row of the notices, the rows counted by table:
  // numbers as doubles, everything else as the driver's wide text.
  std::map<std::string, int64_t> Read(const std::vector<Notice>& notices) {
    std::map<std::string, int64_t> rows;
    std::vector<SQLWCHAR> text(4096);
    for (const Notice& n : notices) {
      for (const auto& table : nimbrel::SyntheticNotice::Tables(n.size.non_geo)) {
        SQLHSTMT st = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st);
        SQLINTEGER id = n.id;
        SQLBindParameter(st, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &id, 0, nullptr);
        const std::string sql = nimbrel::bench::BareSelect(table);
        std::vector<SQLWCHAR> wide(sql.begin(), sql.end());
        wide.push_back(0);
        if (!SQL_SUCCEEDED(SQLExecDirectW(st, wide.data(), SQL_NTS))) {
          SQLFreeHandle(SQL_HANDLE_STMT, st);
          throw std::runtime_error("the bare read of " + table.table + " failed");
        }
        SQLSMALLINT columns = 0;
        SQLNumResultCols(st, &columns);
        std::vector<bool> numeric(static_cast<size_t>(columns));
        for (SQLUSMALLINT c = 1; c <= columns; ++c) {
          SQLSMALLINT type = 0;
          SQLDescribeColW(st, c, nullptr, 0, nullptr, &type, nullptr, nullptr, nullptr);
          numeric[c - 1] = type == SQL_SMALLINT || type == SQL_INTEGER || type == SQL_BIGINT || type == SQL_REAL ||
                           type == SQL_FLOAT || type == SQL_DOUBLE || type == SQL_NUMERIC || type == SQL_DECIMAL;
        }
        int64_t count = 0;
        while (SQL_SUCCEEDED(SQLFetch(st))) {
          for (SQLUSMALLINT c = 1; c <= columns; ++c) {
            SQLLEN indicator = 0;
            if (numeric[c - 1]) {
              SQLDOUBLE v = 0;
              SQLGetData(st, c, SQL_C_DOUBLE, &v, sizeof v, &indicator);
            } else {
              SQLGetData(st, c, SQL_C_WCHAR, text.data(), static_cast<SQLLEN>(text.size() * sizeof(SQLWCHAR)),
                         &indicator);
            }
          }
          ++count;
        }
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        rows[table.table] += count;
      }
    }
    return rows;
  }

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
};

int64_t Sum(const std::map<std::string, int64_t>& m) {
  int64_t n = 0;
  for (const auto& [k, v] : m) n += v;
  return n;
}

// The server's tables brought to what its planner knows of a database in
// use: their statistics gathered and dead rows gone, as the server's own
// vacuuming does within a minute of a load. A run on tables without
// statistics is planned from guesses, and the statistics arriving halfway
// through a measurement would change its plans.
void Settle(nimbrel::Connection& cn) { cn.Execute("VACUUM ANALYZE"); }

// The server's notice schema made afresh, with the notices written into it.
void LoadServer(const std::vector<Notice>& notices) {
  auto cn = nimbrel::OdbcConnection::Open(kDsn, "", "", false);
  cn->Execute("DROP SCHEMA IF EXISTS public CASCADE");
  cn->Execute("CREATE SCHEMA public");
  cn->Execute("GRANT USAGE ON SCHEMA public TO PUBLIC");
  cn->Execute("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public");
  // Planned as for a database the server holds in memory, as it holds
  // these: there a page read out of order costs about what one read in
  // order does. With the default cost (4, for spinning disks) the server
  // reads each of the bare side's tables whole, every notice's rows, rather
  // than look up the one notice's.
  cn->Execute("ALTER SYSTEM SET random_page_cost = 1.1");
  cn->Execute("SELECT pg_reload_conf()");
  nimbrel::RunDdl(*cn, nimbrel::NoticeSchemaDdl());
  cn->Execute("INSERT INTO kadrix_ooak (version_no, version_no_sub) VALUES (6, 2)");
  for (const Notice& n : notices) nimbrel::SyntheticNotice::Write(*cn, n.id, n.size);
  Settle(*cn);
}

// The other notices a server's database holds beside the ones measured:
// thirty of the 1x size's two kinds (some 88,000 rows), so that the planner
// weighs the run's reads against tables of a database in use, not against
// tables that hold the measured notices alone (where it scans a small
// table whole for each group rather than look its rows up).
std::vector<Notice> OtherNotices() {
  std::vector<Notice> others;
  int32_t first_grp_id = 600000001;
  for (int i = 0; i < 15; ++i) {
    for (Notice n : nimbrel::bench::NoticesOfFactor(1)) {
      n.id = 127700001 + static_cast<int32_t>(others.size());
      n.size.first_grp_id = first_grp_id;
      first_grp_id += n.size.beams * n.size.groups;
      others.push_back(n);
    }
  }
  return others;
}

// The measured notices written in place of those of the size before, beside
// the other notices.
void ReplaceMeasuredNotices(const std::vector<Notice>& notices) {
  auto cn = nimbrel::OdbcConnection::Open(kDsn, "", "", false);
  for (const Notice& n : notices) {
    const std::vector<nimbrel::Value> id{nimbrel::Value(n.id)};
    for (const std::string report : {"vr_rep_det", "vr_rep_com", "history"}) {
      cn->Execute("DELETE FROM " + report + " WHERE ntc_id = ?", id);
    }
    // The group's rows before the groups that name the notice.
    auto tables = nimbrel::SyntheticNotice::Tables(n.size.non_geo);
    std::stable_partition(tables.begin(), tables.end(), [](const auto& t) { return t.key == "grp_id"; });
    for (const auto& table : tables) cn->Execute("DELETE " + nimbrel::bench::NoticeRowsOf(table), id);
  }
  for (const Notice& n : notices) nimbrel::SyntheticNotice::Write(*cn, n.id, n.size);
  Settle(*cn);
}

void LoadFile(const std::string& file, const std::vector<Notice>& notices) {
  auto cn = nimbrel::SqliteConnection::Open(file, true, false);
  nimbrel::RunDdl(*cn, nimbrel::NoticeSchemaDdl());
  cn->Execute("INSERT INTO kadrix_ooak (version_no, version_no_sub) VALUES (6, 2)");
  for (const Notice& n : notices) nimbrel::SyntheticNotice::Write(*cn, n.id, n.size);
}

nimbrel::RunOptions ServerOptions() {
  nimbrel::RunOptions options;
  options.db_type = "Ingres";
  options.dsn = kDsn;
  options.fix_things = false;
  options.api_skip = false;  // a full run: each round clears the report of the one before
  options.oper_id = "BENCH";
  options.version_lit = "bench";
  return options;
}

// The findings of every notice of a database, one text per row.
std::vector<std::string> Findings(nimbrel::Connection& cn) {
  std::vector<std::string> rows;
  auto st = cn.Prepare(
      "SELECT ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt, beam_name, emi_rcp, grp_id, table_name, "
      "field_name, value_val, seq_no_rec FROM vr_rep_det ORDER BY ntc_id, val_no, rul_id, seq_no");
  st->Bind({});
  while (st->Step()) {
    std::string row;
    for (int i = 0; i < st->ColumnCount(); ++i) {
      const nimbrel::Value v = st->Get(i);
      row += (v.IsNull() ? std::string("<null>") : nimbrel::basic::CStr(v)) + "|";
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Runs the notices once; false (after saying why) when a run did not complete.
bool RunAll(nimbrel::ValidationRun& run, const nimbrel::RunOptions& options, const std::vector<Notice>& notices,
            const std::vector<std::string>& log) {
  for (const Notice& n : notices) {
    const nimbrel::RunResult result = run.Run(options, std::to_string(n.id));
    if (result.end != nimbrel::RunEnd::Completed) {
      std::fprintf(stderr, "the run of %d did not complete: %s\n", n.id, result.reason.c_str());
      for (const std::string& line : log) std::fprintf(stderr, "  %s\n", line.c_str());
      return false;
    }
  }
  return true;
}

struct Figures {
  double per_row = 0;
  int ok = 0;
};

Figures MeasureFactor(int factor, const WorkDir& dir) {
  Figures figures;
  const std::vector<Notice> notices = nimbrel::bench::NoticesOfFactor(factor);
  const int64_t generated = nimbrel::bench::RowsOf(notices);
  ReplaceMeasuredNotices(notices);
  const std::string file = dir.File("notices-" + std::to_string(factor) + ".db3");
  LoadFile(file, notices);

  std::vector<std::string> log;
  nimbrel::ValidationRun run(nimbrel::ValidatorEntries::Built(), [&log](const std::string& line) { log.push_back(line); });
  const nimbrel::RunOptions options = ServerOptions();
  if (!run.OpenReferenceDatabase(dir.File("demo_reference.db3")) || !run.OpenNoticeDatabase(options, "")) {
    std::fprintf(stderr, "cannot open the demo reference or the server's notice database\n");
    for (const std::string& line : log) std::fprintf(stderr, "  %s\n", line.c_str());
    return figures;
  }
  BareOdbc bare;
  const int rounds = factor <= 4 ? 5 : 3;
  std::vector<double> bare_times, run_times;
  std::map<std::string, int64_t> table_rows;
  nimbrel::StatementsRun::Counts statements;
  for (int round = 0; round < rounds; ++round) {
    auto t0 = Clock::now();
    table_rows = bare.Read(notices);
    bare_times.push_back(Seconds(t0, Clock::now()));

    nimbrel::StatementsRun::Reset();
    t0 = Clock::now();
    if (!RunAll(run, options, notices, log)) return figures;
    run_times.push_back(Seconds(t0, Clock::now()));
    statements = nimbrel::StatementsRun::Of(nimbrel::Backend::Odbc);
  }
  const int64_t rows = Sum(table_rows);
  if (rows != generated) {
    std::fprintf(stderr, "the bare read found %lld rows, the generator wrote %lld\n", static_cast<long long>(rows),
                 static_cast<long long>(generated));
    return figures;
  }

  // The same notices validated on a database file: the same findings.
  nimbrel::RunOptions file_options = options;
  file_options.db_type = "Access";
  file_options.dsn.clear();
  nimbrel::ValidationRun file_run(nimbrel::ValidatorEntries::Built(), [&log](const std::string& line) { log.push_back(line); });
  if (!file_run.OpenReferenceDatabase(dir.File("demo_reference.db3")) ||
      !file_run.OpenNoticeDatabase(file_options, file) || !RunAll(file_run, file_options, notices, log)) {
    std::fprintf(stderr, "the run on the file failed\n");
    return figures;
  }
  const std::vector<std::string> on_server = Findings(*run.NoticeConnection());
  const std::vector<std::string> on_file = Findings(*file_run.NoticeConnection());
  size_t differ = 0;
  for (size_t i = 0; i < std::max(on_server.size(), on_file.size()); ++i) {
    const bool same = i < on_server.size() && i < on_file.size() && on_server[i] == on_file[i];
    if (same) continue;
    if (++differ <= 3) {
      std::fprintf(stderr, "  finding %zu: server %s\n              file   %s\n", i,
                   i < on_server.size() ? on_server[i].c_str() : "-", i < on_file.size() ? on_file[i].c_str() : "-");
    }
  }

  const double bare_s = Median(bare_times);
  const double run_s = Median(run_times);
  const int64_t groups = nimbrel::bench::GroupsOf(notices);
  figures.per_row = run_s / static_cast<double>(rows);
  figures.ok = differ == 0 ? 1 : 0;
  std::printf("%3dx %8lld rows  bare %8.4f s  run %8.3f s  ratio %6.1f  %7.2f us/row  statements %lld "
              "(%lld executed, %lld catalog, %lld ends) = %.2f per group, %lld groups %lld beams  "
              "%zu findings, %s\n",
              factor, static_cast<long long>(rows), bare_s, run_s, run_s / bare_s, figures.per_row * 1e6,
              static_cast<long long>(statements.Total()), static_cast<long long>(statements.executes),
              static_cast<long long>(statements.catalog), static_cast<long long>(statements.transaction_ends),
              static_cast<double>(statements.Total()) / static_cast<double>(groups), static_cast<long long>(groups),
              static_cast<long long>(nimbrel::bench::BeamsOf(notices)), on_server.size(),
              differ == 0 ? "the same as on the file" : "NOT the same as on the file");
  std::printf("     first round: run %8.3f s  ratio %6.1f\n", run_times.front(), run_times.front() / bare_times.front());
  std::fflush(stdout);
  return figures;
}

// What a child reports of a timed job: its wall time, and the processor time
// the whole machine was busy for meanwhile (every processor, the server's
// processes too). A negative time is a failure.
struct Timed {
  double seconds = -1;
  double busy = 0;
};

bool Failed(double value) { return value < 0; }
bool Failed(const Timed& value) { return value.seconds < 0; }

// The processor time the machine has been busy for since it started, in
// seconds (0 where the system does not tell).
double MachineBusySeconds() {
  std::ifstream stat("/proc/stat");
  std::string cpu;
  unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
  if (!(stat >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal) || cpu != "cpu") return 0;
  return static_cast<double>(user + nice + system + irq + softirq + steal) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Runs a function in a child process; its result (a double or a Timed)
// through a pipe. `ready` (a pipe's read end, or -1) is read once before the
// function runs, as a start signal.
template <class F>
pid_t StartChild(F&& f, int& result_fd, int ready = -1) {
  using Result = decltype(f(ready));
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    Result value{};
    bool ok = false;
    try {
      value = f(ready);
      ok = !Failed(value);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
    }
    const bool sent = write(fds[1], &value, sizeof value) == static_cast<ssize_t>(sizeof value);
    _exit(sent && ok ? 0 : 1);
  }
  close(fds[1]);
  result_fd = fds[0];
  return child;
}

// The child's result; nothing when it failed.
template <class Result>
std::optional<Result> ChildResult(pid_t child, int fd) {
  Result value{};
  const bool got = read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
  close(fd);
  int status = 0;
  waitpid(child, &status, 0);
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return value;
}

// Once the start signal has come on `ready` (at once when it is -1), runs
// `work` (true when it went well) and times it, with the machine's busy
// processor time meanwhile; a failure when the signal or the work failed.
template <class Work>
Timed TimedOnSignal(int ready, Work work) {
  if (ready >= 0) {
    char go = 0;
    if (read(ready, &go, 1) != 1) return {};
  }
  const double busy = MachineBusySeconds();
  const auto t0 = Clock::now();
  if (!work()) return {};
  return {Seconds(t0, Clock::now()), MachineBusySeconds() - busy};
}

// One run of a notice from a cold run core, as a batch program's: its time.
Timed TimedRun(const WorkDir& dir, int32_t ntc_id, int ready) {
  std::vector<std::string> log;
  nimbrel::ValidationRun run(nimbrel::ValidatorEntries::Built(), [&log](const std::string& line) { log.push_back(line); });
  const nimbrel::RunOptions options = ServerOptions();
  if (!run.OpenReferenceDatabase(dir.File("demo_reference.db3")) || !run.OpenNoticeDatabase(options, "")) return {};
  return TimedOnSignal(ready, [&] {
    nimbrel::SyntheticNoticeSize size;
    return RunAll(run, options, {{ntc_id, size}}, log);
  });
}

// Work for a processor alone, none for memory, the kernel or the server:
// `steps` rounds of a generator the compiler cannot fold. Its time.
Timed ProcessorWork(uint64_t steps, int ready) {
  return TimedOnSignal(ready, [steps] {
    uint64_t x = 1;
    for (uint64_t i = 0; i < steps; ++i) {
      x = x * 6364136223846793005ULL + 1442695040888963407ULL;
      asm volatile("" : "+r"(x));
    }
    return true;
  });
}

// Jobs run first alone, one after another, then all at once, each in a
// child process of its own (job(i, ready) prepares, then waits for the
// start signal on `ready` when it is not -1): each one's time alone and at
// once, and the machine's busy processor time per job either way.
struct AloneAndAtOnce {
  std::vector<double> alone, together;
  double busy_alone = 0;
  double busy_together = 0;
};

template <class Job>
std::optional<AloneAndAtOnce> RunAloneAndAtOnce(int jobs, Job job) {
  AloneAndAtOnce out;
  for (int i = 0; i < jobs; ++i) {
    int fd = -1;
    const pid_t child = StartChild([&](int ready) { return job(i, ready); }, fd);
    const std::optional<Timed> t = ChildResult<Timed>(child, fd);
    if (!t) return std::nullopt;
    out.alone.push_back(t->seconds);
    out.busy_alone += t->busy / jobs;
  }
  int go[2];
  if (pipe(go) != 0) return std::nullopt;
  std::vector<pid_t> children(jobs);
  std::vector<int> fds(jobs);
  for (int i = 0; i < jobs; ++i) children[i] = StartChild([&](int ready) { return job(i, ready); }, fds[i], go[0]);
  // Every child has prepared (opened its databases) before they start.
  sleep(2);
  const std::string signal(jobs, 'g');
  const bool signalled = write(go[1], signal.data(), signal.size()) == static_cast<ssize_t>(signal.size());
  close(go[0]);
  close(go[1]);
  const double busy = MachineBusySeconds();
  bool ok = signalled;
  for (int i = 0; i < jobs; ++i) {
    const std::optional<Timed> t = ChildResult<Timed>(children[i], fds[i]);
    ok = ok && t.has_value();
    if (t) out.together.push_back(t->seconds);
  }
  out.busy_together = (MachineBusySeconds() - busy) / jobs;
  if (!ok) return std::nullopt;
  return out;
}

void PrintRatios(const AloneAndAtOnce& m) {
  std::vector<double> ratios;
  for (size_t i = 0; i < m.alone.size(); ++i) ratios.push_back(m.together[i] / m.alone[i]);
  std::printf("alone %.3f s (median), at once %.3f s (median); at once / alone: min %.2f, median %.2f, max %.2f\n",
              Median(m.alone), Median(m.together), *std::min_element(ratios.begin(), ratios.end()), Median(ratios),
              *std::max_element(ratios.begin(), ratios.end()));
}

// Sixteen runs alone and at once; then, as the machine's own bound, sixteen
// processes of processor work alone, each as long as a run alone, alone and
// at once: work that waits for nothing cannot do better at once than that.
void MeasureConcurrent(const WorkDir& dir, int groups) {
  constexpr int kRuns = 16;
  std::vector<Notice> notices;
  for (int i = 0; i < kRuns; ++i) {
    nimbrel::SyntheticNoticeSize size;
    size.groups = 10;
    size.beams = std::max(1, groups / size.groups);
    size.assignments = 20;
    size.emissions = 4;
    size.stations = 3;
    size.first_grp_id = 500000001 + i * size.beams * size.groups;
    notices.push_back({126700001 + i, size});
  }
  int fd = -1;
  pid_t loader = StartChild(
      [&](int) {
        LoadServer(notices);
        return 0.0;
      },
      fd);
  if (!ChildResult<double>(loader, fd)) {
    std::printf("runs at once: the notices could not be loaded\n");
    return;
  }
  const std::optional<AloneAndAtOnce> runs =
      RunAloneAndAtOnce(kRuns, [&](int i, int ready) { return TimedRun(dir, notices[i].id, ready); });
  if (!runs) {
    std::printf("runs at once: a run failed\n");
    return;
  }
  std::printf("%d runs at once of %d groups each: ", kRuns, notices[0].size.beams * notices[0].size.groups);
  PrintRatios(*runs);
  std::printf("  the machine's processors busy per run: alone %.2f s, at once %.2f s (%ld processors)\n",
              runs->busy_alone, runs->busy_together, sysconf(_SC_NPROCESSORS_ONLN));

  // As many steps as take a run's time alone, from the rate of a short probe.
  constexpr uint64_t kProbe = 20'000'000;
  const Timed probe = ProcessorWork(kProbe, -1);
  const auto steps = static_cast<uint64_t>(static_cast<double>(kProbe) * Median(runs->alone) / probe.seconds);
  const std::optional<AloneAndAtOnce> work =
      RunAloneAndAtOnce(kRuns, [&](int, int ready) { return ProcessorWork(steps, ready); });
  if (!work) return;
  std::printf("  the machine's bound, %d processes of processor work alone at once: ", kRuns);
  PrintRatios(*work);
}

}  // namespace

int main(int argc, char** argv) {
  const int largest = argc > 1 ? std::max(1, atoi(argv[1])) : 64;
  const int concurrent_groups = argc > 2 ? std::max(0, atoi(argv[2])) : 1000;
  const char* port_text = getenv("NIMBREL_BENCH_PG_PORT");
  const int port = port_text != nullptr && *port_text != '\0' ? atoi(port_text) : NIMBREL_BENCH_PG_PORT;
  WorkDir dir;
  nimbrel::bench::UseDemoSettings(NIMBREL_DEMO_DIR, dir,
                                  "[ServerLogin]\nServiceUser=" + nimbrel::UserAccount::Name() +
                                      "\nServiceLogin=postgres\nSharedUser=postgres\nStructureReader=nimbrel_reader\n");
  Server server(dir, port);
  if (!server.Started()) {
    std::fprintf(stderr, "the server did not start on port %d\n", port);
    return 1;
  }
  // Written by a child, as every connection of the benchmark is made in one.
  const std::vector<Notice> others = OtherNotices();
  int fd = -1;
  const pid_t loader = StartChild(
      [&others](int) {
        LoadServer(others);
        return 0.0;
      },
      fd);
  if (!ChildResult<double>(loader, fd)) {
    std::fprintf(stderr, "the other notices could not be written\n");
    return 1;
  }
  std::printf("a whole validation run on a server against a bare read of the same notice rows through the same "
              "driver (medians; 5 rounds up to 4x, 3 from 16x), the database holding %zu other notices (%lld rows) "
              "and its statistics gathered, planned as held in memory\n",
              others.size(), static_cast<long long>(nimbrel::bench::RowsOf(others)));
  std::fflush(stdout);
  std::map<int, double> per_row;
  int failed = 0;
  for (int factor = 1; factor <= largest; factor *= 4) {
    int fd = -1;
    Figures f;
    const pid_t child = StartChild(
        [&](int) {
          f = MeasureFactor(factor, dir);
          return f.ok != 0 ? f.per_row : -1.0;
        },
        fd);
    const std::optional<double> result = ChildResult<double>(child, fd);
    if (!result) {
      ++failed;
      continue;
    }
    per_row[factor] = *result;
  }
  if (per_row.count(4) != 0 && per_row.count(64) != 0) {
    std::printf("time per row at 64x / at 4x: %.2f\n", per_row[64] / per_row[4]);
  }
  if (concurrent_groups > 0) MeasureConcurrent(dir, concurrent_groups);
  return failed == 0 ? 0 : 1;
}
