// A run whose transaction the database ends under it, at each step that
// writes, on both engines: a file's trigger that rolls the transaction back
// (RAISE(ROLLBACK)), a file whose pages run out, a server session that ends
// or a commit the server refuses. The run ends abnormally saying that
// nothing of it was kept, and the earlier report, status and history are
// as they were: the file byte for byte, the server's rows unchanged.
// Then a notice past 32,767 findings, which a run completes with exact
// counts.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "DemoRunFixture.h"
#include "ReportPrinter.h"

namespace nimbrel {
namespace {

constexpr char kNotice[] = "126500004";  // one fatal finding; status "07" before its first run

// The notice's report, status and history as text, on the server (a file is
// compared byte for byte).
std::string ServerState(Connection& cn, const std::string& ntc_id = kNotice) {
  std::string state;
  for (const char* sql : {
           "SELECT ntc_id, oper_id, d_start, d_end FROM vr_rep_com WHERE ntc_id = {}",
           "SELECT val_no, rul_id, seq_no, sever_code, msg_txt, seq_no_rec FROM vr_rep_det WHERE ntc_id = {} "
           "ORDER BY val_no, rul_id, seq_no",
           "SELECT st_cur, st_prv, f_val, d_st_cur, d_upd FROM notice WHERE ntc_id = {}",
           "SELECT st_cur FROM com_el WHERE ntc_id = {}",
           "SELECT seq_no, st_cur, hist_text FROM history WHERE ntc_id = {} ORDER BY seq_no",
       }) {
    auto rs = cn.OpenRecordset(fmt::format(fmt::runtime(sql), ntc_id), RecordsetType::Snapshot, LockType::ReadOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
      for (int i = 0; i < rs->FieldCount(); ++i) state += basic::ToText(rs->Field(i)) + "|";
      state += "\n";
    }
    state += "--\n";
  }
  return state;
}

// A step of the run that writes, and what makes the database end the run's
// transaction there. Empty: the engine has no such case.
struct WriteStep {
  const char* name;
  std::vector<const char*> file;    // statements on the file before the run
  std::vector<const char*> server;  // statements on the server before the run
};

// On the server the session ends under the run (its transaction is lost),
// but at the commit, where the server refuses it and rolls it back.
constexpr char kEndSession[] =
    "CREATE FUNCTION injected_end() RETURNS trigger LANGUAGE plpgsql AS "
    "'BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END'";
constexpr char kRefuse[] =
    "CREATE FUNCTION injected_refusal() RETURNS trigger LANGUAGE plpgsql AS "
    "'BEGIN RAISE EXCEPTION ''injected refusal'' USING ERRCODE = ''40001''; END'";

const WriteStep kSteps[] = {
    {"Clearing",
     {"CREATE TRIGGER injected BEFORE DELETE ON vr_rep_det BEGIN SELECT RAISE(ROLLBACK, 'injected rollback'); END"},
     {kEndSession, "CREATE TRIGGER injected BEFORE DELETE ON vr_rep_det FOR EACH ROW EXECUTE FUNCTION injected_end()"}},
    {"Finding",
     {"CREATE TRIGGER injected BEFORE INSERT ON vr_rep_det WHEN NEW.sever_code = 'F' "
      "BEGIN SELECT RAISE(ROLLBACK, 'injected rollback'); END"},
     {kEndSession, "CREATE TRIGGER injected BEFORE INSERT ON vr_rep_det FOR EACH ROW WHEN (NEW.sever_code = 'F') "
                   "EXECUTE FUNCTION injected_end()"}},
    {"Summary",
     {"CREATE TRIGGER injected BEFORE INSERT ON vr_rep_det WHEN NEW.msg_txt LIKE '%ERRORS F/W%' "
      "BEGIN SELECT RAISE(ROLLBACK, 'injected rollback'); END"},
     {kEndSession, "CREATE TRIGGER injected BEFORE INSERT ON vr_rep_det FOR EACH ROW "
                   "WHEN (NEW.msg_txt LIKE '%ERRORS F/W%') EXECUTE FUNCTION injected_end()"}},
    {"EndTime",
     {"CREATE TRIGGER injected BEFORE UPDATE ON vr_rep_com BEGIN SELECT RAISE(ROLLBACK, 'injected rollback'); END"},
     {kEndSession, "CREATE TRIGGER injected BEFORE UPDATE ON vr_rep_com FOR EACH ROW EXECUTE FUNCTION injected_end()"}},
    // A file's run writes no status; a server's, of a notice in status "07".
    {"Status", {}, {kEndSession, "UPDATE notice SET st_cur = '07' WHERE ntc_id = 126500004", "CREATE TRIGGER injected BEFORE UPDATE ON notice FOR EACH ROW "
                                 "EXECUTE FUNCTION injected_end()"}},
    {"History",
     {"CREATE TRIGGER injected BEFORE INSERT ON history BEGIN SELECT RAISE(ROLLBACK, 'injected rollback'); END"},
     {kEndSession, "CREATE TRIGGER injected BEFORE INSERT ON history FOR EACH ROW EXECUTE FUNCTION injected_end()"}},
    // A file refuses the commit on a deferred key the history row breaks
    // (keys are checked on the run's connection, below).
    {"Commit",
     {"CREATE TABLE injected_parent (k INTEGER PRIMARY KEY)",
      "CREATE TABLE injected_child (k INTEGER REFERENCES injected_parent (k) DEFERRABLE INITIALLY DEFERRED)",
      "CREATE TRIGGER injected AFTER INSERT ON history BEGIN INSERT INTO injected_child VALUES (1); END"},
     {kRefuse, "CREATE CONSTRAINT TRIGGER injected AFTER INSERT ON history DEFERRABLE INITIALLY DEFERRED "
               "FOR EACH ROW EXECUTE FUNCTION injected_refusal()"}},
    // The pages of the file run out: no page beyond the file's own, on the
    // run's own connection, for a run that writes more than the earlier one.
    {"FullFile", {"PAGES"}, {}},
};

// The generated stations of group 126500401 (the notice's only group): each
// at latitude 95 75' 75" N and longitude 200 75' 75" E, seq_no from 3 on.
std::string BadStations(int count) {
  return fmt::format(
      "WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < {}) "
      "INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type, act_code, ctry, lat_deg, lat_ns, lat_min, lat_sec, "
      "long_deg, long_ew, long_min, long_sec, lat_dec, long_dec, ant_diam, gain, noise_t, pattern_id) "
      "SELECT 126500401, i, 'GEN-' || i, 'P', 'A', 'F', 95, 'N', 75, 75, 200, 'E', 75, 75, 4.9167, -52.3, 7, 48, 90, 1 "
      "FROM n",
      count + 2);
}

class RunEndedByTheDatabaseTest : public test::DemoRunFixture {
 protected:
  bool Server() const { return GetParam() == TestBackend::Postgres; }
  std::string Pristine() { return dir_.File("pristine_demo_notices.db3"); }
  // Statements on the notice database the next run starts from.
  void Prepare(const std::vector<std::string>& statements) {
    std::shared_ptr<Connection> cn = Server() ? cn_ : SqliteConnection::Open(Pristine(), false, false);
    for (const std::string& sql : statements) cn->Execute(sql);
  }
  // What the run must leave as it was.
  std::string State(const std::string& ntc_id = kNotice) {
    return Server() ? ServerState(*cn_, ntc_id) : test::ReadFile(notices_);
  }
};

TEST_P(RunEndedByTheDatabaseTest, AtEachStepThatWritesTheEarlierReportStays) {
  ASSERT_EQ(Run(kNotice).end, RunEnd::Completed);
  const std::string earlier = dir_.File("earlier.db3");
  if (!Server()) std::filesystem::copy_file(notices_, earlier);
  for (const WriteStep& step : kSteps) {
    const std::vector<const char*>& statements = Server() ? step.server : step.file;
    if (statements.empty()) continue;
    SCOPED_TRACE(step.name);
    const bool pages = std::string(statements.front()) == "PAGES";
    if (!Server()) std::filesystem::copy_file(earlier, Pristine(), std::filesystem::copy_options::overwrite_existing);
    if (pages) {
      Prepare({BadStations(300), "VACUUM"});
    } else {
      Prepare(std::vector<std::string>(statements.begin(), statements.end()));
    }
    before_run_ = [&](Connection& cn) {
      if (pages) cn.Execute("PRAGMA max_page_count = " + basic::CStr(cn.Scalar("PRAGMA page_count")));
      if (!Server() && std::string(step.name) == "Commit") cn.Execute("PRAGMA foreign_keys = ON");
    };
    // The file is copied from the prepared one when the run starts.
    const std::string before = Server() ? State() : test::ReadFile(Pristine());
    const RunResult result = Run(kNotice);
    before_run_ = nullptr;
    EXPECT_EQ(result.end, RunEnd::Abnormal);
    EXPECT_FALSE(result.report_kept);
    EXPECT_NE(result.reason.find("Nothing of the run was kept: the earlier report is unchanged"), std::string::npos)
        << result.reason;
    // What ended it, said once.
    const std::string cause = Server() ? (std::string(step.name) == "Commit" ? "injected refusal" : "terminating connection")
                              : pages                                  ? "database or disk is full"
                              : std::string(step.name) == "Commit"     ? "FOREIGN KEY constraint failed"
                                                                       : "injected rollback";
    const size_t at = result.reason.find(cause);
    EXPECT_NE(at, std::string::npos) << result.reason;
    EXPECT_EQ(result.reason.find(cause, at + 1), std::string::npos) << result.reason;
    EXPECT_EQ(status_, "Abnormal termination - run-time or critical error; the earlier report is unchanged");
    EXPECT_TRUE(State() == before) << (Server() ? State() + "\nbefore:\n" + before : "the file changed");
    if (Server()) {
      cn_->Execute("DROP TRIGGER injected ON " +
                   std::string(std::string(step.name) == "Status"    ? "notice"
                               : std::string(step.name) == "EndTime" ? "vr_rep_com"
                               : std::string(step.name) == "History" || std::string(step.name) == "Commit"
                                   ? "history"
                                   : "vr_rep_det"));
      cn_->Execute(std::string(step.name) == "Commit" ? "DROP FUNCTION injected_refusal()" : "DROP FUNCTION injected_end()");
    }
  }
}

// A trigger that skips a write of the report without an error (SQLite's
// RAISE(IGNORE), a server's BEFORE trigger that returns no row) leaves the
// write looking done: the earlier report counted with the new one, no
// header, a blank end time, a finding, summary, status or history row
// missing. Each ends the run as a failure of the database, which keeps
// nothing of it and says which table.
struct SkippedWrite {
  const char* name;
  const char* event;     // BEFORE <event> ON <table>
  const char* table;
  const char* when;      // the trigger's condition, "" for every row
  bool server_only;      // a file's run writes no status
  const char* reason;    // in the run's reason
};

constexpr char kPassedOver[] = "rows were written to table {}: the database passed the others over";

const SkippedWrite kSkippedWrites[] = {
    {"clearing the findings", "DELETE", "vr_rep_det", "", false,
     "The notice's earlier report could not be cleared from table vr_rep_det: its rows were still there after they "
     "were deleted"},
    {"clearing the header", "DELETE", "vr_rep_com", "", false,
     "The notice's earlier report could not be cleared from table vr_rep_com: its rows were still there after they "
     "were deleted"},
    {"the header", "INSERT", "vr_rep_com", "", false,
     "The first line in the table vr_rep_com was not created: Only 0 of 1"},
    {"a finding", "INSERT", "vr_rep_det", "NEW.sever_code = 'F'", false, "finding could not be stored"},
    {"the summary", "INSERT", "vr_rep_det", "NEW.msg_txt LIKE '%ERRORS F/W%'", false, "End of the run: Only 0 of 1"},
    {"the end time", "UPDATE", "vr_rep_com", "", false, "End of the run: Only 0 of 1"},
    {"the notice's status", "UPDATE", "notice", "", true, "Notice save error for 126500004 ! Only 0 of 1"},
    {"com_el's status", "UPDATE", "com_el", "", true, "Notice save error for 126500004 ! Only 0 of 1"},
    {"the history row", "INSERT", "history", "", false, "History save error for 126500004 ! Only 0 of 1"},
};

TEST_P(RunEndedByTheDatabaseTest, AWriteOfTheReportThatATriggerSkipsEndsTheRun) {
  ASSERT_EQ(Run(kNotice).end, RunEnd::Completed);
  const std::string earlier = dir_.File("earlier.db3");
  if (Server()) {
    cn_->Execute("CREATE FUNCTION kept_rows() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NULL; END'");
  } else {
    std::filesystem::copy_file(notices_, earlier);
  }
  for (const SkippedWrite& write : kSkippedWrites) {
    if (write.server_only && !Server()) continue;
    SCOPED_TRACE(write.name);
    if (!Server()) std::filesystem::copy_file(earlier, Pristine(), std::filesystem::copy_options::overwrite_existing);
    const std::string when = *write.when == '\0' ? "" : fmt::format(" WHEN ({})", write.when);
    // The notice waits for its outcome, so that a server's run writes its status.
    Prepare({"UPDATE notice SET st_cur = '07' WHERE ntc_id = 126500004",
             "UPDATE com_el SET st_cur = '07' WHERE ntc_id = 126500004",
             Server() ? fmt::format("CREATE TRIGGER kept BEFORE {} ON {} FOR EACH ROW{} EXECUTE FUNCTION kept_rows()",
                                    write.event, write.table, when)
                      : fmt::format("CREATE TRIGGER kept BEFORE {} ON {}{} BEGIN SELECT RAISE(IGNORE); END",
                                    write.event, write.table, when)});
    const std::string before = Server() ? State() : test::ReadFile(Pristine());
    const RunResult result = Run(kNotice);
    EXPECT_EQ(result.end, RunEnd::Abnormal);
    EXPECT_FALSE(result.report_kept);
    EXPECT_NE(result.reason.find(write.reason), std::string::npos) << result.reason;
    if (std::string(write.event) != "DELETE") {
      EXPECT_NE(result.reason.find(fmt::format(kPassedOver, write.table)), std::string::npos) << result.reason;
    }
    EXPECT_NE(result.reason.find("Nothing of the run was kept: the earlier report is unchanged"), std::string::npos)
        << result.reason;
    EXPECT_EQ(status_, "Abnormal termination - run-time or critical error; the earlier report is unchanged");
    EXPECT_TRUE(State() == before) << (Server() ? State() + "\nbefore:\n" + before : "the file changed");
    if (Server()) cn_->Execute(std::string("DROP TRIGGER kept ON ") + write.table);
  }
}

// A statement of the rules database that does not end in any time a run
// may take (the assignments joined to themselves seven times: 35 rows give
// some 6e10, counted, or searched for one that is never found) is ended at
// [Database] StatementTimeoutSeconds, on a file as on a server: the run
// ends as a failure of the database, keeps nothing, and names the setting.
TEST_P(RunEndedByTheDatabaseTest, AHangingRulesStatementEndsAtTheStatementLimit) {
  constexpr char kChecked[] = "126500001";  // its notice, beams and groups have structure rules
  ASSERT_EQ(Run(kChecked).end, RunEnd::Completed);
  // The file is copied from the prepared one when the run starts.
  if (!Server()) std::filesystem::copy_file(notices_, Pristine(), std::filesystem::copy_options::overwrite_existing);
  const std::string before = State(kChecked);
  test::WriteFile(dir_.File("QX_SOFT.ini"),
                  test::ReadFile(dir_.File("QX_SOFT.ini")) + "[Database]\nStatementTimeoutSeconds=1\n");
  constexpr char kJoined[] = "from assgn a, assgn b, assgn c, assgn d, assgn e, assgn f, assgn g";
  for (const std::string& endless :
       {fmt::format("select count(*) as n {} where &1 > 0", kJoined),
        fmt::format("select a.seq_no as n {} where a.seq_no + b.seq_no + c.seq_no + d.seq_no + e.seq_no + f.seq_no "
                    "+ g.seq_no < 0 and &1 > 0",
                    kJoined)}) {
    SCOPED_TRACE(endless);
    const RunResult result = Run(kChecked, {.rules = {fmt::format("UPDATE vr_ntc_str SET sql_stmt = '{}'", endless)}});
    EXPECT_EQ(result.end, RunEnd::Abnormal);
    EXPECT_FALSE(result.report_kept);
    EXPECT_NE(result.reason.find("canceling statement due to statement timeout"), std::string::npos)
        << result.reason;
    EXPECT_NE(result.reason.find("(a statement ran longer than [Database] StatementTimeoutSeconds, 1 s). Nothing "
                                 "of the run was kept: the earlier report is unchanged"),
              std::string::npos)
        << result.reason;
    EXPECT_EQ(result.stopped_at, "in ValNotice(126500001)");
    EXPECT_EQ(status_, "Abnormal termination - run-time or critical error; the earlier report is unchanged");
    EXPECT_TRUE(State(kChecked) == before) << (Server() ? State(kChecked) + "\nbefore:\n" + before : "the file changed");
  }
}

// 5,500 stations of one group, each with every co-ordinate out of range:
// six findings a station (degrees, minutes, seconds of latitude and of
// longitude), 33,002 in all, past what 16 bits count, while each rule's own
// numbering stays far below 32,767.
TEST_P(RunEndedByTheDatabaseTest, ANoticePast32767FindingsCompletesWithExactCounts) {
  constexpr int kStations = 5500;
  if (!Server()) Prepare({BadStations(kStations)});
  const RunResult result = Run(kNotice, Server() ? test::DemoChanges{.notices = {BadStations(kStations)}}
                                                 : test::DemoChanges{});
  ASSERT_EQ(result.end, RunEnd::Completed) << result.reason << " " << result.stopped_at;
  std::shared_ptr<Connection> cn = Notices();
  const auto count = [&](const std::string& where) {
    return basic::CLng(cn->Scalar("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 126500004 AND " + where));
  };
  // Fatal: latitude degrees of station 2 and of each generated station
  // (689, range 0 to 90), latitude minutes (691, 0 to 59), longitude
  // degrees (685, 0 to 180) and minutes (687, 0 to 59), and the group's
  // count of type-P stations, above 20 (9999). Warning: the seconds of
  // latitude (692) and of longitude (688), 0 to 60.
  for (const auto& [val_no, severity, n] : {std::tuple{689, "F", kStations + 1}, std::tuple{691, "F", kStations},
                                            std::tuple{685, "F", kStations}, std::tuple{687, "F", kStations},
                                            std::tuple{9999, "F", 1}, std::tuple{692, "W", kStations},
                                            std::tuple{688, "W", kStations}}) {
    EXPECT_EQ(count(fmt::format("val_no = {} AND sever_code = '{}'", val_no, severity)), n) << val_no;
  }
  constexpr int32_t kFatal = 4 * kStations + 2;
  constexpr int32_t kWarning = 2 * kStations;
  static_assert(kFatal + kWarning > 32767);
  EXPECT_EQ(count("sever_code = 'F'"), kFatal);
  EXPECT_EQ(count("sever_code = 'W'"), kWarning);
  EXPECT_EQ(basic::CStr(cn->Scalar("SELECT msg_txt FROM vr_rep_det WHERE ntc_id = 126500004 AND val_no = 0 "
                                   "AND rul_id = ' '")),
            fmt::format("Validation ended: v{}; ERRORS F/W: {}/{}", NIMBREL_VERSION, kFatal, kWarning));
  const std::string history = basic::CStr(cn->Scalar("SELECT hist_text FROM history WHERE ntc_id = 126500004"));
  EXPECT_NE(history.find(fmt::format("; Errors F/W: {}/{}", kFatal, kWarning)), std::string::npos) << history;
  if (Server()) {
    EXPECT_EQ(basic::CStr(cn->Scalar("SELECT st_cur FROM notice WHERE ntc_id = 126500004")), "31");
  }

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
  ReportPrinter::Print(*cn, 126500004, out.get());
  std::rewind(out.get());
  std::string printed;
  for (int c; (c = std::fgetc(out.get())) != EOF;) printed += static_cast<char>(c);
  EXPECT_NE(printed.find(fmt::format("Findings: {} fatal, {} warning, 0 other\n", kFatal, kWarning)),
            std::string::npos)
      << printed.substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(Backends, RunEndedByTheDatabaseTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
