// The program run as a process on a notice of the central server database
// (the PostgreSQL data source, whose name ends in "ING"), as the launcher
// starts it: what the run commits, the notice's new status, the history rows,
// and that a run that fails, is refused, or is killed leaves the earlier
// report, status and history as they were; runs started together; the
// user's ODBC file; a server that stops answering mid-run. The rules and
// reference databases stay files. Every
// check reads the server after the program has ended, so only committed
// work is seen.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "ProgramRunner.h"
#include "OdbcConnection.h"
#include "OdbcIni.h"
#include "Recordset.h"
#include "RefusedStatementCases.h"
#include "RefusedWaitCases.h"
#include "SchemaScripts.h"
#include "ServerGrants.h"
#include "ServerStatementLog.h"
#include "SqliteConnection.h"
#include "StoppedRunCases.h"
#include "UserAccount.h"

namespace nimbrel {
namespace {

constexpr int32_t kDemoNotice = 126500001;
// A notice of this id and above is the CRD notice of the one this much below.
constexpr int32_t kFirstPairedId = 200000000;

using test::ProgramRun;
using namespace std::string_literals;

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

class BatchProgramPostgresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(TestBackend::Postgres);
    cn_ = OpenFreshDatabase(TestBackend::Postgres, dir_);
    RunDdl(*cn_, NoticeSchemaDdl());
    cn_->ExecuteScript(test::ReadFile(std::string(NIMBREL_SOURCE_DIR) + "/examples/demo_notices.sql"));

    test::CopyDemo(dir_, "demo_rules.db3");
    test::CopyDemo(dir_, "demo_plan_rules.db3");
    test::CopyDemo(dir_, "demo_reference.db3");
    WriteSettings(dir_.File("demo_rules.db3"));
    // The program gets copies of the ODBC files, which it must leave as they are.
    const std::string sys_dir = EnvOr("ODBCSYSINI", "");
    const std::string ini = EnvOr("ODBCINI", sys_dir + "/odbc.ini");
    std::filesystem::copy_file(ini, dir_.File("odbc.ini"));
    std::filesystem::copy_file(sys_dir + "/odbcinst.ini", dir_.File("odbcinst.ini"));
  }

  // The settings log the program on as the data source's own user (the
  // test server trusts loopback connections), run the rules database's
  // statements under the test server's reader role (or the one `reader`
  // names; none when it is empty), and name a fix tool that leaves a mark
  // when it runs: it must never run on a server database.
  void WriteSettings(const std::string& rules, const std::string& more = "",
                     const std::string& reader = "nimbrel_reader", std::string login = "") {
    if (login.empty()) login = OdbcIni::GetAttribute(PostgresDsn(), "Username");
    test::WriteFile(dir_.File("fix.sh"), "#!/bin/sh\ntouch '" + dir_.File("fix-ran") + "'\n");
    std::filesystem::permissions(dir_.File("fix.sh"), std::filesystem::perms::owner_all);
    test::WriteFile(dir_.File("QX_SOFT.ini"),
                    test::DemoSettings(dir_, rules) + "[ServerLogin]\nServiceUser=" + UserAccount::Name() +
                        "\nServiceLogin=" + login + "\nSharedUser=" + login +
                        (reader.empty() ? "" : "\nStructureReader=" + reader) + "\n[KadrixFIXV6]\nEXEName=" +
                        dir_.File("fix.sh") + "\n" + more);
  }

  static std::string Line(int32_t ntc_id, const std::string& skipapi = "1") {
    return "ntc_id=" + std::to_string(ntc_id) + ",dbtype=Ingres,dsn=" + PostgresDsn() +
           ",dbname=,kadrixfix=1,strapopt=N,partmrg=0,skipapi=" + skipapi + ",frqovlopt=N";
  }

  ProgramRun Start(std::vector<std::string> args) { return test::RunProgram(dir_, std::move(args)); }

  int32_t Count(const std::string& sql, int32_t ntc_id) {
    return basic::CLng(cn_->Scalar(sql, {Value(ntc_id)}));
  }
  std::string Text(const std::string& sql, int32_t ntc_id) {
    return basic::CStr(cn_->Scalar(sql, {Value(ntc_id)}));
  }

  // A copy of the demo notice's notice and com_el rows under another id.
  void CopyNotice(int32_t to, const std::string& st_cur) {
    // A geostationary notice carries its position (geo) row.
    for (const char* table : {"notice", "com_el", "geo"}) {
      cn_->Execute(std::string("CREATE TEMP TABLE copied AS SELECT * FROM ") + table + " WHERE ntc_id = ?",
                   {Value(kDemoNotice)});
      cn_->Execute("UPDATE copied SET ntc_id = ?", {Value(to)});
      if (std::string(table) != "geo") cn_->Execute("UPDATE copied SET st_cur = ?", {Value(st_cur)});
      cn_->Execute(std::string("INSERT INTO ") + table + " SELECT * FROM copied");
      cn_->Execute("DROP TABLE copied");
    }
  }

  std::vector<std::string> HistoryStatuses(int32_t ntc_id) {
    std::vector<std::string> out;
    auto rs = cn_->OpenRecordset("SELECT st_cur FROM history WHERE ntc_id = ? ORDER BY seq_no",
                                 RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(ntc_id)});
    for (; !rs->Eof(); rs->MoveNext()) out.push_back(basic::CStr(rs->Field(0)));
    return out;
  }

  // The committed end of a completed run on a notice in status "07": the
  // report with its summary, the notice's outcome and one history row, all
  // following the findings. Gives the number of fatal findings.
  int32_t ExpectCommittedEnd(int32_t ntc_id, const std::string& printed) {
    SCOPED_TRACE(ntc_id);
    EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_com WHERE ntc_id = ?", ntc_id), 1);
    const int32_t fatal = Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND sever_code = 'F'", ntc_id);
    const int32_t warning = Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND sever_code = 'W'", ntc_id);
    const bool clean = fatal == 0 && warning == 0;
    const std::string summary = Text(
        "SELECT msg_txt FROM vr_rep_det WHERE ntc_id = ? AND (msg_txt LIKE '%NO ERRORS FOUND%' "
        "OR msg_txt LIKE '%ERRORS F/W%')", ntc_id);
    EXPECT_FALSE(summary.empty()) << "the summary is committed";
    EXPECT_NE(printed.find(summary), std::string::npos) << "the printed report holds the summary";

    // The notice and its com_el row take the outcome.
    const std::string outcome = clean ? "08" : "31";
    EXPECT_EQ(Text("SELECT st_cur FROM notice WHERE ntc_id = ?", ntc_id), outcome);
    EXPECT_EQ(Text("SELECT st_prv FROM notice WHERE ntc_id = ?", ntc_id), "07");
    EXPECT_EQ(Text("SELECT f_val FROM notice WHERE ntc_id = ?", ntc_id), clean ? "C" : (fatal > 0 ? "F" : "W"));
    EXPECT_EQ(Text("SELECT st_cur FROM com_el WHERE ntc_id = ?", ntc_id), outcome);

    // On the server the history's status comes from the counts, not the
    // notice; a notice of 200000000 and above has a second row, "06" where
    // the first has "08".
    std::vector<std::string> history{outcome};
    if (ntc_id >= kFirstPairedId) history.push_back(clean ? "06" : outcome);
    EXPECT_EQ(HistoryStatuses(ntc_id), history);
    const std::string text = Text("SELECT hist_text FROM history WHERE ntc_id = ?", ntc_id);
    EXPECT_TRUE(text.starts_with("NIMBREL ver. ")) << text;
    EXPECT_TRUE(text.ends_with("; Errors F/W: " + std::to_string(fatal) + "/" + std::to_string(warning))) << text;
    EXPECT_EQ(Count("SELECT count(DISTINCT hist_text) FROM history WHERE ntc_id = ?", ntc_id), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM history WHERE ntc_id = ? AND d_hist = CAST(d_hist AS date)", ntc_id),
              static_cast<int32_t>(history.size()))
        << "d_hist has no time of day";
    return fatal;
  }

  // What a run may change for a notice, as text: its report, status and history.
  std::string Kept(int32_t ntc_id) {
    std::string out;
    const char* queries[] = {
        "SELECT ntc_id, oper_id, d_end FROM vr_rep_com WHERE ntc_id = ?",
        "SELECT val_no, rul_id, seq_no, sever_code, msg_txt FROM vr_rep_det WHERE ntc_id = ? "
        "ORDER BY val_no, rul_id, seq_no",
        "SELECT st_cur, st_prv, f_val, d_upd FROM notice WHERE ntc_id = ?",
        "SELECT st_cur FROM com_el WHERE ntc_id = ?",
        "SELECT seq_no, st_cur, hist_text FROM history WHERE ntc_id = ? ORDER BY seq_no"};
    for (const char* sql : queries) {
      auto rs = cn_->OpenRecordset(sql, RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(ntc_id)});
      for (; !rs->Eof(); rs->MoveNext()) {
        for (int i = 0; i < rs->FieldCount(); ++i) out += basic::ToText(rs->Field(i)) + "|";
        out += "\n";
      }
      out += "--\n";
    }
    return out;
  }

  // A second connection to the server, as another program holds one.
  static std::shared_ptr<Connection> Other() { return OdbcConnection::Open(PostgresDsn(), "", "", false); }

  // Waits until some connection waits for a lock on the table, and gives
  // the process id of its server backend; 0 when the program ended first
  // (or after a minute, which no run here takes).
  int32_t AwaitLockWait(const std::string& table, pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
      const Value waiter = cn_->Scalar(
          "SELECT min(pid) FROM pg_locks WHERE NOT granted AND relation = CAST(? AS regclass) "
          "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())",
          {Value(table)});
      if (!waiter.IsNull()) return basic::CLng(waiter);
      siginfo_t info{};
      if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0) {
        return 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

  // Waits for the program up to `limit`; past it the program is killed
  // (exit_code -1).
  static ProgramRun WaitAtMost(const test::StartedProgram& started, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      siginfo_t info{};
      const bool ended =
          waitid(P_PID, static_cast<id_t>(started.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
      if (ended) break;
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(started.pid, SIGKILL);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return test::WaitProgram(started);
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

TEST_F(BatchProgramPostgresTest, CompletedRunsCommitReportStatusAndOneHistoryRow) {
  // A finding of an earlier run, which a full run (skipapi=0) clears.
  cn_->Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt) "
               "VALUES (?, 1, '1', 1, 'F', 'an earlier finding')",
               {Value(kDemoNotice)});

  const ProgramRun run = Start({"--print-report", Line(kDemoNotice, "0")});

  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("Validation completed"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(dir_.File("fix-ran"))) << "no fix tool on a server database";
  EXPECT_NE(run.out.find("Report of notice 126500001"), std::string::npos) << run.out;
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND msg_txt = 'an earlier finding'",
                  kDemoNotice), 0);
  ExpectCommittedEnd(kDemoNotice, run.out);

  // The other kinds of notice: non-geostationary (a notifying administration
  // not in the reference list), earth station, and the Article-7 plan notice
  // (plan rules; a station at 95 degrees north).
  struct Case {
    int32_t ntc_id;
    bool has_fatal;
  };
  for (const Case c : {Case{126500002, true}, Case{126500003, false}, Case{126500004, true}}) {
    const ProgramRun other = Start({"--print-report", Line(c.ntc_id)});
    ASSERT_EQ(other.exit_code, 0) << c.ntc_id << "\n" << other.err;
    const int32_t fatal = ExpectCommittedEnd(c.ntc_id, other.out);
    if (c.has_fatal) { EXPECT_GT(fatal, 0) << c.ntc_id; }
  }
}

// The statements of the rules database run under the reader role the
// settings name. Without one they would run under the run's own login,
// which on the test server is a superuser: the run is refused before it
// starts, naming the setting, as is a reader role that cannot log in.
TEST_F(BatchProgramPostgresTest, WithoutAUsableReaderRoleTheRunIsRefusedNamingTheSetting) {
  const ProgramRun with_reader = Start({Line(kDemoNotice)});
  ASSERT_EQ(with_reader.exit_code, 0) << with_reader.err;
  const std::string before = Kept(kDemoNotice);

  WriteSettings(dir_.File("demo_rules.db3"), "", "nimbrel_no_such_reader");
  const ProgramRun no_login = Start({Line(kDemoNotice)});
  EXPECT_EQ(no_login.exit_code, 2) << no_login.err;
  EXPECT_NE(no_login.err.find("The role that [ServerLogin] StructureReader names cannot log in to the notice "
                              "database Ingres: " + PostgresDsn()),
            std::string::npos)
      << no_login.err;
  EXPECT_EQ(Kept(kDemoNotice), before);

  WriteSettings(dir_.File("demo_rules.db3"), "", "");
  const ProgramRun without = Start({Line(kDemoNotice)});
  EXPECT_EQ(without.exit_code, 2) << without.err;
  EXPECT_NE(without.err.find("The statements of the rules database are not run on the data source '" +
                             PostgresDsn() + "' under the login 'postgres', which is a superuser"),
            std::string::npos)
      << without.err;
  EXPECT_NE(without.err.find("name in [ServerLogin] StructureReader a role that may only read the notice tables "
                             "(see docs/server.md)"),
            std::string::npos)
      << without.err;
  EXPECT_EQ(Kept(kDemoNotice), before);
}

// A login the server does not know (the role [ServerLogin] ServiceLogin
// names for this account) refuses the run before anything is read or
// written, and the refusal names that setting after the server's words.
TEST_F(BatchProgramPostgresTest, ALoginTheServerDoesNotKnowIsRefusedNamingItsSetting) {
  ASSERT_EQ(Start({Line(kDemoNotice)}).exit_code, 0);
  const std::string before = Kept(kDemoNotice);
  WriteSettings(dir_.File("demo_rules.db3"), "", "nimbrel_reader", "nimbrel_absent_login");

  const ProgramRun run = Start({Line(kDemoNotice)});

  EXPECT_EQ(run.exit_code, 2) << run.err;
  EXPECT_NE(run.err.find("role \"nimbrel_absent_login\" does not exist. The server has no login "
                         "nimbrel_absent_login, which [ServerLogin] ServiceLogin of " + dir_.File("QX_SOFT.ini") +
                         " names: name there a login the server has for the account " +
                         basic::LCase(UserAccount::Name()) + " (see docs/server.md, \"Logins\")."),
            std::string::npos)
      << run.err;
  EXPECT_EQ(Kept(kDemoNotice), before);
}

TEST_F(BatchProgramPostgresTest, HistoryRowsAndStatusFollowTheNoticeIdAndItsStatus) {
  // 326500001 pairs with the demo notice; 199999999 is the highest id with
  // a single history row; a notice not in status "07" keeps its status.
  constexpr int32_t kPairedId = 326500001;
  constexpr int32_t kHighestSingle = 199999999;
  CopyNotice(kPairedId, "07");
  CopyNotice(kHighestSingle, "05");

  for (int32_t id : {kPairedId, kHighestSingle}) {
    const ProgramRun run = Start({Line(id)});
    ASSERT_EQ(run.exit_code, 0) << id << "\n" << run.err;
  }

  const bool clean =
      Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND sever_code IN ('F', 'W')", kPairedId) == 0;
  EXPECT_EQ(HistoryStatuses(kPairedId), (clean ? std::vector<std::string>{"08", "06"}
                                               : std::vector<std::string>{"31", "31"}));
  EXPECT_EQ(Count("SELECT count(DISTINCT hist_text) FROM history WHERE ntc_id = ?", kPairedId), 1);
  EXPECT_EQ(Text("SELECT st_cur FROM notice WHERE ntc_id = ?", kPairedId), clean ? "08" : "31");
  EXPECT_EQ(Text("SELECT st_cur FROM notice WHERE ntc_id = ?", kDemoNotice), clean ? "06" : "31")
      << "the paired notice takes the outcome too";
  EXPECT_EQ(Count("SELECT count(*) FROM history WHERE ntc_id = ?", kDemoNotice), 0);

  EXPECT_EQ(HistoryStatuses(kHighestSingle).size(), 1u);
  EXPECT_EQ(Text("SELECT st_cur FROM notice WHERE ntc_id = ?", kHighestSingle), "05");
  EXPECT_EQ(Text("SELECT st_prv FROM notice WHERE ntc_id = ?", kHighestSingle), "05");
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_com WHERE ntc_id = ?", kHighestSingle), 1);
}

// A CRD notice whose base notice is not in the database: the run completes
// as on a file, with its own outcome and both history rows, and says the
// base notice's status was not updated.
TEST_F(BatchProgramPostgresTest, ANoticeWhosePairedNoticeHasNoRowCompletesAndSaysSo) {
  constexpr int32_t kCrdNotice = 310000001;  // of notice 110000001, which does not exist
  CopyNotice(kCrdNotice, "07");

  const ProgramRun run = Start({"--print-report", Line(kCrdNotice)});

  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("Validation completed"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("nimbrel: Notice save error for 110000001 ! Notice 110000001, paired with notice 310000001 "
                         "(a notice of id 200000000 and above shares its outcome with the notice 200000000 below "
                         "it), has no row: its status was not updated.\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("abnormally"), std::string::npos) << run.err;
  ExpectCommittedEnd(kCrdNotice, run.out);
  for (const char* table : {"notice", "com_el", "history"}) {
    EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table + " WHERE ntc_id = ?", kCrdNotice - kFirstPairedId),
              0)
        << table;
  }
}

// The statements of the rules database read the notice tables under the
// reader role: a role that may log in but not read one of the tables the
// statements for this kind of notice name (any table of the notice
// database, one no step of the run reads itself too) is refused before the
// run starts, naming the role, the setting and the guide; tables it reads
// under the run's own login need no grant to the reader, and a name of a
// table the database does not hold asks for none.
TEST_F(BatchProgramPostgresTest, AReaderRoleThatMayNotReadTheNoticeTablesIsRefusedBeforeTheRun) {
  ASSERT_EQ(Start({Line(kDemoNotice)}).exit_code, 0);
  const std::string before = Kept(kDemoNotice);
  constexpr char kRole[] = "nimbrel_ungranted_reader";
  if (cn_->Scalar("SELECT 1 FROM pg_roles WHERE rolname = ?", {Value(kRole)}).IsNull()) {
    cn_->Execute(std::string("CREATE ROLE ") + kRole + " LOGIN");
  }
  // The tables the demo's statements for a space notice name: in the order
  // the list of the tables the run of the geostationary demo notice reads
  // without its straps gives them, then a non-geostationary notice's.
  const std::string statements_read = "grp, assgn, emiss, provn, gpub, s_beam, mod_char, s_as_stn, e_as_stn, geo, "
                                      "strap, ngma, non_geo, orbit, phase";
  struct Case {
    const char* name;
    std::vector<std::string> grants;
    const char* unreadable;  // nullptr: the run completes
    std::string grp_statement;  // the group's statement in place of the demo's
  };
  const std::string demo_grp = "select count(*) as n from grp where ntc_id = &1 and beam_name = &2 and emi_rcp = &3";
  const Case cases[] = {
      {"the docs' database without its grants", {}, statements_read.c_str(), {}},
      {"every table but geo",
       {"GRANT SELECT ON ALL TABLES IN SCHEMA public TO nimbrel_ungranted_reader",
        "REVOKE SELECT ON geo FROM nimbrel_ungranted_reader"},
       "geo",
       {}},
      {"every table, no use of their schema",
       {"GRANT SELECT ON ALL TABLES IN SCHEMA public TO nimbrel_ungranted_reader",
        "REVOKE USAGE ON SCHEMA public FROM PUBLIC"},
       statements_read.c_str(),
       {}},
      {"every table but one the run reads only through a statement",
       {"GRANT SELECT ON ALL TABLES IN SCHEMA public TO nimbrel_ungranted_reader",
        "REVOKE SELECT ON carrier_fr FROM nimbrel_ungranted_reader"},
       "carrier_fr",
       demo_grp + " and not exists (select 1 from carrier_fr c where c.grp_id = grp.grp_id)"},
      {"every table but those no statement reads",
       {"GRANT SELECT ON ALL TABLES IN SCHEMA public TO nimbrel_ungranted_reader",
        "REVOKE SELECT ON freq, c_pfd, srv_area, history, notice FROM nimbrel_ungranted_reader"},
       nullptr,
       {}},
      {"a table the database lacks, named by a statement",
       {"GRANT SELECT ON ALL TABLES IN SCHEMA public TO nimbrel_ungranted_reader", "DROP TABLE ex_op_grp"},
       nullptr,
       "select count(*) as n, 0 as ex_op_grp" + demo_grp.substr(demo_grp.find(" from"))},
  };
  const std::string rules = dir_.File("demo_rules.db3");
  const std::string all_rules = test::ReadFile(rules);
  WriteSettings(rules, "", kRole);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cn_->Execute("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM nimbrel_ungranted_reader");
    cn_->Execute("GRANT USAGE ON SCHEMA public TO PUBLIC");
    for (const std::string& sql : c.grants) cn_->Execute(sql);
    test::WriteFile(rules, all_rules);
    if (!c.grp_statement.empty()) {
      SqliteConnection::Open(rules, false, false)
          ->Execute("UPDATE vr_ntc_str SET sql_stmt = ? WHERE val_table = 'grp'", {Value(c.grp_statement)});
    }

    const ProgramRun run = Start({Line(kDemoNotice)});

    if (c.unreadable == nullptr) {
      EXPECT_EQ(run.exit_code, 0) << run.err;
      continue;
    }
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(run.err.find("The role nimbrel_ungranted_reader that [ServerLogin] StructureReader names may not read "
                           "the table(s) " + std::string(c.unreadable) + " of the notice database Ingres: " +
                           PostgresDsn() + ", which the statements of the rules database read under it: grant it "
                           "SELECT on the notice tables and USAGE on their schema, as docs/server.md shows."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Kept(kDemoNotice), before);
  }
}

// A rules statement runs in a read-only transaction rolled back after it,
// but a few functions act past that rollback (a message into the server's
// write-ahead log, a signal to another session of the role). A reader role
// that may execute one, through PUBLIC as on a default server, through a
// grant of its own besides, or through a role it is a member of without
// inheriting its rights (a statement may take that role on before the
// call), is refused before the run, nothing changed, naming the functions
// and the REVOKEs that take every grant it draws on; after them the same
// role validates.
TEST_F(BatchProgramPostgresTest, AReaderRoleThatMayActPastTheRollbackIsRefusedUntilTheRevoke) {
  ASSERT_EQ(Start({Line(kDemoNotice)}).exit_code, 0);
  constexpr char kRole[] = "nimbrel_signalling_reader";
  constexpr char kGroup[] = "nimbrel_signallers";
  if (cn_->Scalar("SELECT 1 FROM pg_roles WHERE rolname = ?", {Value(kRole)}).IsNull()) {
    cn_->Execute(std::string("CREATE ROLE ") + kRole + " LOGIN NOINHERIT");
  }
  if (cn_->Scalar("SELECT 1 FROM pg_roles WHERE rolname = ?", {Value(kGroup)}).IsNull()) {
    cn_->Execute(std::string("CREATE ROLE ") + kGroup);
  }
  cn_->Execute(std::string("GRANT SELECT ON ALL TABLES IN SCHEMA public TO ") + kRole);
  WriteSettings(dir_.File("demo_rules.db3"), "", kRole);

  const std::string emit_text = "pg_catalog.pg_logical_emit_message(boolean, text, text)";
  const std::string emit_bytea = "pg_catalog.pg_logical_emit_message(boolean, text, bytea)";
  const std::string cancel = "pg_catalog.pg_cancel_backend(integer)";
  const std::string terminate = "pg_catalog.pg_terminate_backend(integer, bigint)";
  const auto execute = [](const std::string& function, const std::string& to) {
    return std::pair("GRANT EXECUTE ON FUNCTION " + function + " TO " + to,
                     "REVOKE EXECUTE ON FUNCTION " + function + " FROM " + to);
  };
  const auto revoke = [](const std::string& function, const std::string& from) {
    return "REVOKE EXECUTE ON FUNCTION " + function + " FROM " + from + ";";
  };
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> grants;  // made, and taken back at the end
    std::vector<const char*> named;  // the functions the refusal names, in its order
    std::string revokes;  // the REVOKEs it gives
  };
  const Case cases[] = {
      {"a default server",
       {execute(emit_text, "PUBLIC"), execute(emit_bytea, "PUBLIC"), execute(cancel, "PUBLIC"),
        execute(terminate, "PUBLIC")},
       {"pg_logical_emit_message", "pg_cancel_backend", "pg_terminate_backend"},
       revoke(emit_bytea, "PUBLIC") + " " + revoke(emit_text, "PUBLIC") + " " + revoke(cancel, "PUBLIC") + " " +
           revoke(terminate, "PUBLIC")},
      {"a grant of the role's own besides PUBLIC's",
       {execute(terminate, "PUBLIC"), execute(terminate, kRole)},
       {"pg_terminate_backend"},
       revoke(terminate, std::string("PUBLIC, ") + kRole)},
      {"a grant of a role it is a member of, not inheriting",
       {execute(emit_bytea, kGroup),
        {std::string("GRANT ") + kGroup + " TO " + kRole, std::string("REVOKE ") + kGroup + " FROM " + kRole}},
       {"pg_logical_emit_message"},
       revoke(emit_bytea, kGroup)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ServerGrants grants(cn_);
    for (const auto& [grant, taken_back] : c.grants) grants.Make(grant, taken_back);
    const std::string before = Kept(kDemoNotice);

    const ProgramRun refused = Start({Line(kDemoNotice)});

    EXPECT_EQ(refused.exit_code, 2) << refused.err;
    EXPECT_NE(refused.err.find("nimbrel: The role nimbrel_signalling_reader that [ServerLogin] StructureReader names "
                               "may execute, on the notice database Ingres: " + PostgresDsn() +
                               ", functions whose effect the rollback of a rules statement does not take back: " +
                               c.named.front() + " ("),
              std::string::npos)
        << refused.err;
    size_t at = 0;
    for (const char* function : {"pg_logical_emit_message", "pg_cancel_backend", "pg_terminate_backend"}) {
      const bool named = std::find(c.named.begin(), c.named.end(), std::string_view(function)) != c.named.end();
      const size_t found = refused.err.find(std::string(function) + " (");
      EXPECT_EQ(found != std::string::npos, named) << function << "\n" << refused.err;
      if (named && found != std::string::npos) {
        EXPECT_GT(found, at) << function << " in the list's order";
        at = found;
      }
    }
    EXPECT_NE(refused.err.find("as docs/server.md shows: " + c.revokes + "\n"), std::string::npos) << refused.err;
    EXPECT_EQ(Kept(kDemoNotice), before);

    // The REVOKEs the refusal gives, as a site's superuser would run them.
    for (size_t from = 0; from < c.revokes.size();) {
      const size_t end = c.revokes.find(';', from);
      cn_->Execute(c.revokes.substr(from, end - from));
      from = end + 2;
    }
    const ProgramRun accepted = Start({Line(kDemoNotice)});
    EXPECT_EQ(accepted.exit_code, 0) << accepted.err;
  }
}

// A rules statement under a role with REPLICATION, or under one that may
// take such a role on (a member, inheriting its rights or not: the
// statement takes the role on with set_config('role') first), can make a
// replication slot in its read-only transaction, and the slot outlives the
// rollback, keeping the server's write-ahead log from then on. Such a
// reader role, with the attribute itself, as a member of a role that may
// not log in but has it, or through a chain of memberships, is refused
// before the run, nothing changed, naming the role, what it reaches and
// the commands that take it away; after the first of them the same role
// validates.
TEST_F(BatchProgramPostgresTest, AReaderRoleThatMayMakeAReplicationSlotIsRefusedUntilItsRemedy) {
  ASSERT_EQ(Start({Line(kDemoNotice)}).exit_code, 0);
  constexpr char kRole[] = "nimbrel_replicating_reader";
  constexpr char kGroup[] = "nimbrel_replicators";
  constexpr char kPath[] = "nimbrel_replication_path";
  for (const std::string& role : {std::string(kRole) + " LOGIN NOINHERIT", std::string(kGroup) + " NOLOGIN",
                                  std::string(kPath) + " NOLOGIN"}) {
    const std::string name = role.substr(0, role.find(' '));
    if (cn_->Scalar("SELECT 1 FROM pg_roles WHERE rolname = ?", {Value(name)}).IsNull()) {
      cn_->Execute("CREATE ROLE " + role);
    }
  }
  cn_->Execute(std::string("ALTER ROLE ") + kGroup + " REPLICATION");
  cn_->Execute(std::string("GRANT SELECT ON ALL TABLES IN SCHEMA public TO ") + kRole);
  WriteSettings(dir_.File("demo_rules.db3"), "", kRole);

  const auto grant = [](const std::string& role, const std::string& to) {
    return std::pair("GRANT " + role + " TO " + to, "REVOKE " + role + " FROM " + to);
  };
  const std::string group = kGroup, path = kPath, role = kRole;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> grants;  // made, and taken back at the end
    std::string reaches;   // what the refusal says the role has
    std::string commands;  // what it gives to take it away; the first one is run
  };
  const Case cases[] = {
      {"REPLICATION of its own",
       {{"ALTER ROLE " + role + " REPLICATION", "ALTER ROLE " + role + " NOREPLICATION"}},
       "has REPLICATION",
       "ALTER ROLE " + role + " NOREPLICATION;"},
      {"a member of a role that has it, not inheriting",
       {grant(group, role)},
       "may take on the role " + group + ", which has REPLICATION",
       "REVOKE " + group + " FROM " + role + "; (or, in place of the REVOKE, ALTER ROLE " + group + " NOREPLICATION;)"},
      {"a member of a member of a role that has it",
       {grant(group, path), grant(path, role)},
       "may take on the role " + group + ", which has REPLICATION",
       "REVOKE " + path + " FROM " + role + "; (or, in place of the REVOKE, ALTER ROLE " + group + " NOREPLICATION;)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ServerGrants grants(cn_);
    for (const auto& [made, taken_back] : c.grants) grants.Make(made, taken_back);
    const std::string before = Kept(kDemoNotice);

    const ProgramRun refused = Start({Line(kDemoNotice)});

    EXPECT_EQ(refused.exit_code, 2) << refused.err;
    EXPECT_NE(refused.err.find("nimbrel: The role " + role + " that [ServerLogin] StructureReader names " + c.reaches +
                               ", on the notice database Ingres: " + PostgresDsn() +
                               ": a rules statement under it can make a replication slot "
                               "(pg_create_physical_replication_slot), which the rollback of the statement does not "
                               "take back and which keeps every later segment of the server's write-ahead log until it "
                               "is dropped. Take that from it as a superuser, as docs/server.md shows: " +
                               c.commands + "\n"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(Kept(kDemoNotice), before);

    cn_->Execute(c.commands.substr(0, c.commands.find(';')));
    const ProgramRun accepted = Start({Line(kDemoNotice)});
    EXPECT_EQ(accepted.exit_code, 0) << accepted.err;
  }
  cn_->Execute(std::string("ALTER ROLE ") + kGroup + " NOREPLICATION");
}

// Without a reader role the statements run under the run's own login in a
// read-only session, which the run says stops writes to tables but not
// what the functions that act past a rollback do, nor a replication slot,
// naming them and the remedy: a reader role without REPLICATION, and those
// functions taken from PUBLIC.
TEST_F(BatchProgramPostgresTest, UnderTheRunsOwnLoginTheRunSaysWhatTheReadOnlySessionLeavesOpen) {
  constexpr char kLogin[] = "nimbrel_writing_login";
  if (cn_->Scalar("SELECT 1 FROM pg_roles WHERE rolname = ?", {Value(kLogin)}).IsNull()) {
    cn_->Execute(std::string("CREATE ROLE ") + kLogin + " LOGIN");
  }
  cn_->Execute(std::string("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO ") + kLogin);
  WriteSettings(dir_.File("demo_rules.db3"), "", "", kLogin);

  const ProgramRun run = Start({Line(kDemoNotice)});

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("nimbrel: the statements of the rules database (notice-structure rules) run on " +
                         PostgresDsn() + " under the run's own login, confined to a read-only session whose settings "
                         "each statement finds as they were, which stops their writes to tables but not what "
                         "pg_logical_emit_message, pg_cancel_backend and pg_terminate_backend do past a statement's "
                         "rollback (a message written into the server's write-ahead log, the end of this login's "
                         "other sessions), nor a replication slot that pg_create_physical_replication_slot makes "
                         "under a login that has REPLICATION or may take on a role that has it (the slot keeps every "
                         "later segment of the write-ahead log until it is dropped): [ServerLogin] StructureReader "
                         "names no role that may only read the notice tables; name one, without REPLICATION, and take "
                         "those functions from PUBLIC (REVOKE EXECUTE ON FUNCTION ... FROM PUBLIC, see "
                         "docs/server.md)\n"),
            std::string::npos)
      << run.err;
}

// Rules statements that the ODBC driver would read otherwise than the
// server and the check do, most carrying writes, through the real driver
// to the real server: under the run's own login (no reader role; a login
// that may write the notice tables and create tables, as a site's may) and
// under the reader role. Each run is refused at its start, at the first
// rules statement it would take, naming the character the driver acts on;
// none of them reaches the server (the server's log of both logins holds
// none), and nothing changes: every notice table, the tables there are, the
// settings of logins and databases. The first text passes the check of the
// bound text alone: the driver takes its ";" for code and pastes the notice
// id, in quotes, where the server reads a quoted text, whose backslash then
// keeps the pasted quote from ending it; the server ran the statements
// after it (other notices' groups deleted, committed, the run "completed").
// The lower-case e'' texts had the driver take the value marks after them
// for parts of quoted texts: one went with no value as a script, one with
// two values for three, the beam's name compared with emi_rcp, and both
// runs "completed". At a NUL the driver ended what it sent.
TEST_F(BatchProgramPostgresTest, RulesStatementsTheDriverReadsOtherwiseAreRefusedAndChangeNothing) {
  constexpr char kLogin[] = "nimbrel_writing_login";
  if (cn_->Scalar("SELECT 1 FROM pg_roles WHERE rolname = ?", {Value(kLogin)}).IsNull()) {
    cn_->Execute(std::string("CREATE ROLE ") + kLogin + " LOGIN");
  }
  for (const char* grant :
       {"SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public", "CREATE ON SCHEMA public"}) {
    cn_->Execute(std::string("GRANT ") + grant + " TO " + kLogin);
  }
  // Every notice table, row by row; the tables there are; the settings of
  // logins and databases.
  const auto state = [&] {
    std::string out;
    auto tables = cn_->OpenRecordset(
        "SELECT n.nspname, c.relname, c.relkind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast') AND c.relkind <> 'i' ORDER BY 1, 2",
        RecordsetType::Snapshot, LockType::ReadOnly);
    for (; !tables->Eof(); tables->MoveNext()) {
      const std::string name = basic::CStr(tables->Field(1));
      out += basic::CStr(tables->Field(0)) + "." + name + " " + basic::CStr(tables->Field(2)) + ": ";
      if (basic::CStr(tables->Field(2)) == "r") {
        out += basic::ToText(cn_->Scalar("SELECT md5(coalesce(string_agg(CAST(t AS text), '|' ORDER BY CAST(t AS "
                                         "text)), '')) FROM " + QuoteIdent(name) + " t"));
      }
      out += "\n";
    }
    out += basic::ToText(cn_->Scalar(
        "SELECT coalesce(string_agg(CAST(setrole AS text) || ' ' || CAST(setconfig AS text), '|'), '') "
        "FROM pg_db_role_setting"));
    return out;
  };
  struct Case {
    const char* name;
    std::string sql;
    std::string refused;  // how the refusal names the character
  };
  const std::string write =
      ") nimbrel_q; commit; begin read write; delete from grp where ntc_id <> 126500001; create table nimbrel_planted "
      "(x integer); commit; select * from (select 1 as n";
  const Case cases[] = {
      {"a lower-case e'' text with a backslash before its quote",
       "select count(*) as n from s_beam where beam_name <> e'\\' [ \\?" + write +
           " from s_beam where beam_name <> ' and ntc_id = &1 -- '",
       "it holds a \"\\\" at character 55"},
      {"a lower-case e'' text hiding the value mark after it",
       "select count(*) as n from s_beam where e'\\'' <> '' and jsonb_build_object('a', 1) @&1 '$.a'",
       "it holds a \"\\\" at character 42"},
      {"lower-case e'' texts hiding one value mark of three",
       "select count(*) as n from s_beam where ntc_id = &1 and e'\\'' <> '' and jsonb_build_object('a', 1) @&2 "
       "'$.a' and e'\\'' <> '' and emi_rcp = &3",
       "it holds a \"\\\" at character 58"},
      {"a NUL in a comment, code behind it",
       "select count(*) as n from s_beam where ntc_id = &1 -- \0\n and 1 = 0"s,
       "it holds the control character 0x00 at character 55"},
      {"a dollar quote", "select count(*) as n from s_beam where ntc_id = &1 and beam_name <> $$a$$",
       "it holds a \"$\" at character 69"},
      {"a comment ended by a lone carriage return", "select count(*) as n from s_beam where ntc_id = &1 -- \r" + write,
       "it holds a \";\" at character 67"},
      {"a nested comment followed by a back-quote",
       "select count(*) as n from s_beam where ntc_id = &1 /* /* */ `" + write + " */",
       "it holds a \";\" at character 73"},
      {"an fn escape",
       "select count(*) as n from s_beam where ntc_id = &1 and {fn lcase('commit')} <> 'x'" + write + ") q",
       "it holds a \"{\" at character 56"},
      {"a call escape",
       "select count(*) as n from s_beam where ntc_id = &1 and 0 < (select count(*) from "
       "{call set_config('default_transaction_read_only', 'off', false)})",
       "it holds a \"{\" at character 82"},
      {"a value's mark inside a quoted text",
       "select count(*) as n from s_beam where ntc_id = &1 and beam_name <> 'which?" + write + "'",
       "it holds a \"?\" at character 75"},
  };
  const std::string rules = dir_.File("demo_rules.db3");
  const std::string all_rules = test::ReadFile(rules);
  // Both logins' statements go to the server's log while the test runs.
  const auto log_statements = [&](const char* setting) {
    for (const char* role : {kLogin, "nimbrel_reader"}) {
      cn_->Execute(std::string("ALTER ROLE ").append(role).append(setting));
    }
  };
  log_statements(" SET log_statement = 'all'");
  struct Login {
    const char* name;
    const char* reader;
    const char* login;  // "" for the data source's own
  };
  for (const Login& login :
       {Login{"the run's own login", "", kLogin}, Login{"the reader role", "nimbrel_reader", ""}}) {
    SCOPED_TRACE(login.name);
    WriteSettings(rules, "", login.reader, login.login);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      test::WriteFile(rules, all_rules);
      SqliteConnection::Open(rules, false, false)
          ->Execute("UPDATE vr_ntc_str SET sql_stmt = ? WHERE spa_earth = 'S'", {Value(c.sql)});
      const std::string before = state();
      test::ServerStatementLog log(*cn_);

      const ProgramRun run = Start({"--print-report", Line(kDemoNotice)});

      EXPECT_EQ(run.exit_code, 2) << run.err;
      const std::string refusal = "in the row of vr_ntc_str for table geo (spa_earth S, seq_no 1): " + c.refused + ", ";
      EXPECT_NE(run.err.find(refusal), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(state(), before);
      // Every text above reads "count(*) as n from s_beam", which no
      // statement of the program's own does.
      for (const auto& e : log.Since()) {
        EXPECT_EQ(e.message.find("count(*) as n from s_beam"), std::string::npos) << "sent: " << e.message;
      }
    }
  }
  log_statements(" RESET log_statement");
  test::WriteFile(rules, all_rules);
}

// A statement that is no count of the notice's rows as the run's own
// reading has it, each of the table shared with the file's test, ends the
// run at its start (exit 2) with the refusal a file gives, under the
// reader role: the reader's sessions send no rules statement (the server's
// log of the role holds none, nor any part of the text), and the notice's
// report, status and history and the server's replication slots stay as
// they were. Several of these texts once wrote past a statement's rollback
// (large objects, a log line per value, a slot that keeps every later
// write-ahead log segment) with the run "completed", or reached the server
// otherwise than checked.
TEST_F(BatchProgramPostgresTest, StatementsOfNoCountsShapeAreRefusedAtTheStartAndNothingReachesTheServer) {
  ASSERT_EQ(Start({Line(kDemoNotice)}).exit_code, 0);
  const std::string before = Kept(kDemoNotice);
  const auto slots = [&] {
    return basic::ToText(cn_->Scalar("SELECT coalesce(string_agg(slot_name, ',' ORDER BY slot_name), '') "
                                     "FROM pg_replication_slots"));
  };
  const std::string slots_before = slots();
  const std::string rules = dir_.File("demo_rules.db3");
  const std::string all_rules = test::ReadFile(rules);
  cn_->Execute("ALTER ROLE nimbrel_reader SET log_statement = 'all'");
  for (const test::RefusedStatement& c : test::kRefusedStatements) {
    SCOPED_TRACE(c.what);
    test::PutInRules(rules, all_rules, c);
    test::ServerStatementLog log(*cn_);

    const ProgramRun run = Start({"--print-report", Line(kDemoNotice)});

    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(run.err.find("in the row of vr_ntc_str for table " + std::string(c.table) + " (spa_earth S, seq_no 1): " +
                           c.reason + ". Nothing was validated or changed"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Kept(kDemoNotice), before);
    EXPECT_EQ(slots(), slots_before);
    for (const auto& e : log.Since()) {
      EXPECT_EQ(e.message.find("nimbrel_q"), std::string::npos) << "sent: " << e.message;
      EXPECT_EQ(e.message.find(c.marker), std::string::npos) << "sent: " << e.message;
    }
  }
  cn_->Execute("ALTER ROLE nimbrel_reader RESET log_statement");
  test::WriteFile(rules, all_rules);
}

TEST_F(BatchProgramPostgresTest, ARunThatCannotUseItsRulesIsRefusedBeforeTouchingTheReport) {
  ASSERT_EQ(Start({Line(kDemoNotice)}).exit_code, 0);
  const std::string before = Kept(kDemoNotice);
  // A rules database that lost one rule table, and the plan notices' rules
  // named for the other notices.
  const std::string broken = dir_.File("broken_rules.db3");
  std::filesystem::copy_file(dir_.File("demo_rules.db3"), broken);
  SqliteConnection::Open(broken, false, false)->Execute("DROP TABLE vr_basic");
  const std::pair<std::string, std::string> cases[] = {
      {broken, "lacks the table(s) vr_basic"},
      {dir_.File("demo_plan_rules.db3"), "(named by [GLOBAL] VALDBV6 of " + dir_.File("QX_SOFT.ini") +
                                             ") is one of plan notices"}};
  for (const auto& [rules, reason] : cases) {
    WriteSettings(rules);

    const ProgramRun run = Start({Line(kDemoNotice, "0")});

    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    EXPECT_EQ(Kept(kDemoNotice), before);
  }
}

TEST_F(BatchProgramPostgresTest, AWriteThatFailsEndsTheRunAbnormallyAndKeepsTheEarlierReport) {
  // Notice 126500002 has fatal findings; its earlier report is a complete run's.
  constexpr int32_t kNotice = 126500002;
  ASSERT_EQ(Start({Line(kNotice)}).exit_code, 0);
  cn_->Execute("CREATE FUNCTION injected_failure() RETURNS trigger LANGUAGE plpgsql AS "
               "'BEGIN RAISE EXCEPTION ''injected failure''; END'");
  struct Case {
    const char* step;
    const char* trigger;
    const char* reason = "injected failure";
  };
  const Case cases[] = {
      // The start of the run names the step that failed.
      {"the report header", "BEFORE INSERT ON vr_rep_com FOR EACH ROW",
       "The first line in the table vr_rep_com was not created"},
      {"a fatal finding", "BEFORE INSERT ON vr_rep_det FOR EACH ROW WHEN (NEW.sever_code = 'F')"},
      {"the summary", "BEFORE INSERT ON vr_rep_det FOR EACH ROW WHEN (NEW.msg_txt LIKE 'v%ERRORS F/W%')"},
      {"the end time", "BEFORE UPDATE ON vr_rep_com FOR EACH ROW"},
      {"the notice's status", "BEFORE UPDATE ON notice FOR EACH ROW"},
      {"the history row", "BEFORE INSERT ON history FOR EACH ROW"},
  };
  // The notice waits for its outcome again, so that the run writes its status.
  for (const char* table : {"notice", "com_el"}) {
    cn_->Execute(std::string("UPDATE ") + table + " SET st_cur = '07' WHERE ntc_id = ?", {Value(kNotice)});
  }
  const std::string before = Kept(kNotice);
  for (const Case& c : cases) {
    for (const char* table : {"vr_rep_com", "vr_rep_det", "notice", "history"}) {
      cn_->Execute(std::string("DROP TRIGGER IF EXISTS injected ON ") + table);
    }
    cn_->Execute(std::string("CREATE TRIGGER injected ") + c.trigger + " EXECUTE FUNCTION injected_failure()");
    const ProgramRun run = Start({"--print-report", Line(kNotice)});
    EXPECT_EQ(run.exit_code, 1) << c.step << "\n" << run.err;
    EXPECT_EQ(run.out.find("Validation completed"), std::string::npos) << c.step << "\n" << run.out;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.step << "\n" << run.err;
    EXPECT_EQ(Kept(kNotice), before) << c.step;
  }
}

// A validator that ends the run by its own error handling, at each stage:
// the findings so far and the stop are committed, the notice's status and
// history stay as they were, and the next run is whole.
TEST_F(BatchProgramPostgresTest, AStoppedRunKeepsTheFindingsBeforeItAndNothingOfTheEndSteps) {
  const std::string rules = dir_.File("demo_rules.db3");
  const std::string all_rules = test::ReadFile(rules);
  for (const test::StoppedRunCase& c : test::kStoppedRunCases) {
    SCOPED_TRACE(c.stage);
    const int32_t id = c.ntc_id;
    const auto count = [&](const std::string& where) {
      return Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND " + where, id);
    };
    // The notice waits for its outcome, so that a run that ended would write its status.
    for (const char* table : {"notice", "com_el"}) {
      cn_->Execute(std::string("UPDATE ") + table + " SET st_cur = '07' WHERE ntc_id = ?", {Value(id)});
    }
    cn_->Execute("DELETE FROM history WHERE ntc_id = ?", {Value(id)});
    const std::string status = Text("SELECT st_cur || '/' || coalesce(st_prv, '-') FROM notice WHERE ntc_id = ?", id);
    test::DropFieldRow(rules, c);
    const ProgramRun run = Start({"--print-report", Line(id)});
    test::WriteFile(rules, all_rules);

    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_NE(run.err.find(fmt::format("it stopped at table {}, field {}", c.table, c.field)), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(fmt::format("The rules database {} has no rule for table {}, field {}", rules, c.table,
                                       c.field)), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(fmt::format("ENDED ABNORMALLY: no end time, no summary; the findings are those written "
                                       "before it stopped\nStopped at table {}, field {}", c.table, c.field)),
              std::string::npos) << "the printed header names where it stopped\n" << run.out;
    EXPECT_NE(run.out.find(fmt::format(": the rules database {} has no rule for this field\nFindings: ", rules)),
              std::string::npos) << "and why\n" << run.out;
    EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_com WHERE d_end IS NULL AND ntc_id = ?", id), 1);
    EXPECT_EQ(count("rul_id = 'A' AND table_name = '" + std::string(c.table) + "' AND field_name = '" + c.field +
                    "'"), 1) << "the administrative finding of the stop";
    EXPECT_EQ(count("table_name = '" + std::string(c.table) + "' AND field_name = '" + c.field + "'"), 1)
        << "no finding of the field but the administrative one";
    EXPECT_EQ(count("(rul_id = 'RDB' OR value_val = 'demo_rules.db3')"), 0) << "no finding of the run's own";
    EXPECT_GE(count("table_name = '" + std::string(c.earlier_table) + "' AND field_name = '" + c.earlier_field +
                    "'"), 1) << "the earlier finding";
    EXPECT_EQ(count("(msg_txt LIKE '%NO ERRORS FOUND%' OR msg_txt LIKE '%ERRORS F/W%')"), 0) << "no summary";
    EXPECT_EQ(Text("SELECT st_cur || '/' || coalesce(st_prv, '-') FROM notice WHERE ntc_id = ?", id), status);
    EXPECT_EQ(Text("SELECT st_cur FROM com_el WHERE ntc_id = ?", id), "07");
    EXPECT_EQ(Count("SELECT count(*) FROM history WHERE ntc_id = ?", id), 0);

    const ProgramRun next = Start({"--print-report", Line(id)});
    ASSERT_EQ(next.exit_code, 0) << next.err;
    ExpectCommittedEnd(id, next.out);
  }
}

// Database waits out of the range both engines take are refused before the
// data source is opened (the server itself would refuse 2147484 s, but
// only after the connection), naming the entry, its range and the settings
// file, with the notice's report, status and history as they were; the top
// of the range is the server's as a file's.
TEST_F(BatchProgramPostgresTest, DatabaseWaitsOutOfRangeAreRefusedAtStart) {
  ASSERT_EQ(Start({Line(kDemoNotice)}).exit_code, 0);
  const std::string before = Kept(kDemoNotice);
  for (const test::RefusedWait& c : test::kRefusedWaits) {
    SCOPED_TRACE(test::RefusedWaitSection(c));
    WriteSettings(dir_.File("demo_rules.db3"), test::RefusedWaitSection(c));
    const ProgramRun run = Start({Line(kDemoNotice)});
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(run.err.find(test::RefusedWaitText(dir_.File("QX_SOFT.ini"), c)), std::string::npos) << run.err;
    EXPECT_EQ(Kept(kDemoNotice), before);
  }
  const int32_t runs = Count("SELECT count(*) FROM history WHERE ntc_id = ?", kDemoNotice);
  WriteSettings(dir_.File("demo_rules.db3"), test::kLongestWaits);
  const ProgramRun longest = Start({Line(kDemoNotice)});
  EXPECT_EQ(longest.exit_code, 0) << longest.err;
  EXPECT_EQ(Count("SELECT count(*) FROM history WHERE ntc_id = ?", kDemoNotice), runs + 1);
}

TEST_F(BatchProgramPostgresTest, ABusyNoticeIsRefusedAndAHungStatementEndsTheRun) {
  ASSERT_EQ(Start({Line(kDemoNotice)}).exit_code, 0);
  const std::string before = Kept(kDemoNotice);
  auto other = Other();

  // Another run holds the notice: this one waits, then refuses.
  WriteSettings(dir_.File("demo_rules.db3"), "[Database]\nLockWaitSeconds=1\n");
  other->BeginTrans();
  other->Scalar("SELECT ntc_id FROM notice WHERE ntc_id = ? FOR UPDATE", {Value(kDemoNotice)});
  const ProgramRun refused = Start({Line(kDemoNotice)});
  other->Rollback();
  EXPECT_EQ(refused.exit_code, 2) << refused.err;
  EXPECT_NE(refused.err.find("Notice 126500001 is being validated by another run, which did not end within 1 s"),
            std::string::npos) << refused.err;
  EXPECT_EQ(Kept(kDemoNotice), before);

  // Another program holds the notice table whole when the run looks the
  // notice up: busy, not a missing notice.
  other->BeginTrans();
  other->Execute("LOCK TABLE notice IN ACCESS EXCLUSIVE MODE");
  const ProgramRun table_locked = Start({Line(kDemoNotice)});
  other->Rollback();
  EXPECT_EQ(table_locked.exit_code, 2) << table_locked.err;
  EXPECT_NE(table_locked.err.find(" is busy: another run or program kept its notices locked for 1 s"),
            std::string::npos) << table_locked.err;
  EXPECT_EQ(Kept(kDemoNotice), before);

  // A statement that hangs on the server: the statement timeout ends the run.
  WriteSettings(dir_.File("demo_rules.db3"), "[Database]\nLockWaitSeconds=60\nStatementTimeoutSeconds=1\n");
  other->BeginTrans();
  other->Execute("LOCK TABLE history IN ACCESS EXCLUSIVE MODE");
  const ProgramRun hung = Start({Line(kDemoNotice)});
  other->Rollback();
  EXPECT_EQ(hung.exit_code, 1) << hung.err;
  EXPECT_NE(hung.err.find("StatementTimeoutSeconds, 1 s"), std::string::npos) << hung.err;
  EXPECT_EQ(Kept(kDemoNotice), before);

  // A statement of a validator that hangs: the validator reports the failed
  // read as its own error, and still nothing of the run is kept.
  other->BeginTrans();
  other->Execute("LOCK TABLE grp IN ACCESS EXCLUSIVE MODE");
  const ProgramRun in_validator = Start({Line(kDemoNotice)});
  other->Rollback();
  EXPECT_EQ(in_validator.exit_code, 1) << in_validator.err;
  EXPECT_NE(in_validator.err.find("statement timeout"), std::string::npos) << in_validator.err;
  EXPECT_NE(in_validator.err.find("the earlier report is unchanged"), std::string::npos) << in_validator.err;
  EXPECT_EQ(Kept(kDemoNotice), before);

  // The clearing of the earlier report waits for a row another session
  // holds: the lock wait ends it, and the message names the setting, says
  // what failed, and gives the server's text once.
  WriteSettings(dir_.File("demo_rules.db3"), "[Database]\nLockWaitSeconds=1\nStatementTimeoutSeconds=60\n");
  other->BeginTrans();
  other->Execute("SELECT ntc_id FROM vr_rep_det WHERE ntc_id = ? FOR UPDATE", {Value(kDemoNotice)});
  const ProgramRun clearing = Start({Line(kDemoNotice)});
  other->Rollback();
  EXPECT_EQ(clearing.exit_code, 1) << clearing.err;
  EXPECT_NE(clearing.err.find("could not be cleared from table vr_rep_det"), std::string::npos) << clearing.err;
  EXPECT_NE(clearing.err.find("[Database] LockWaitSeconds, 1 s"), std::string::npos) << clearing.err;
  EXPECT_EQ(clearing.err.find("doesn't exist"), std::string::npos) << clearing.err;
  const size_t last = clearing.err.find("the run ended abnormally");
  ASSERT_NE(last, std::string::npos) << clearing.err;
  const std::string told = clearing.err.substr(last);
  const size_t first = told.find("lock timeout");
  ASSERT_NE(first, std::string::npos) << clearing.err;
  EXPECT_EQ(told.find("lock timeout", first + 1), std::string::npos) << "the server's text once\n" << told;
  EXPECT_EQ(Kept(kDemoNotice), before);
}

TEST_F(BatchProgramPostgresTest, AStoppedServerEndsTheRunAndKeepsTheEarlierReport) {
  ASSERT_EQ(Start({Line(kDemoNotice)}).exit_code, 0);
  const std::string before = Kept(kDemoNotice);
  // The run is held at its history, with its report written, and its
  // backend stopped there: the server can no longer end the statement, so
  // the program must, past the statement limit and its grace.
  WriteSettings(dir_.File("demo_rules.db3"), "[Database]\nStatementTimeoutSeconds=5\n");
  auto other = Other();
  other->BeginTrans();
  other->Execute("LOCK TABLE history IN ACCESS EXCLUSIVE MODE");
  const test::StartedProgram started = test::StartProgram(dir_, {Line(kDemoNotice)}, "stopped");
  const int32_t backend = AwaitLockWait("history", started.pid);
  if (backend == 0) {
    other->Rollback();
    FAIL() << "the run never waited at the history\n" << test::WaitProgram(started).err;
  }
  if (kill(backend, SIGSTOP) != 0) {
    kill(started.pid, SIGKILL);
    test::WaitProgram(started);
    other->Rollback();
    GTEST_SKIP() << "the test server's backends cannot be signalled here";
  }
  const ProgramRun run = WaitAtMost(started, std::chrono::minutes(1));
  kill(backend, SIGCONT);
  other->Rollback();

  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_EQ(run.out.find("Validation completed"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("the run ended abnormally: the data source " + PostgresDsn() +
                         " did not answer within 15 s ([Database] StatementTimeoutSeconds, 5 s, and 10 s more; "
                         "the call: execute)"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Nothing of the run was kept."), std::string::npos) << run.err;
  // Resumed, the backend finds its client gone and rolls the run back.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (Count("SELECT count(*) FROM pg_stat_activity WHERE pid = ?", backend) > 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(Count("SELECT count(*) FROM pg_stat_activity WHERE pid = ?", backend), 0) << "the backend lives on";
  EXPECT_EQ(Kept(kDemoNotice), before);
}

// The run's commit waits (a deferred trigger of the history waits for a
// lock the test holds) and its server then ends the session, or stops: the
// program cannot know whether the commit was carried out, and says so. The
// next run of the notice is whole either way.
TEST_F(BatchProgramPostgresTest, ACommitThatIsNotAnsweredHasAnUnknownOutcome) {
  ASSERT_EQ(Start({Line(kDemoNotice)}).exit_code, 0);
  const std::string before = Kept(kDemoNotice);
  WriteSettings(dir_.File("demo_rules.db3"), "[Database]\nStatementTimeoutSeconds=1\n");
  cn_->Execute("CREATE FUNCTION commit_waits() RETURNS trigger LANGUAGE plpgsql AS "
               "'BEGIN PERFORM pg_advisory_xact_lock(4711); RETURN NULL; END'");
  cn_->Execute("CREATE CONSTRAINT TRIGGER commit_waits AFTER INSERT ON history DEFERRABLE INITIALLY DEFERRED "
               "FOR EACH ROW EXECUTE FUNCTION commit_waits()");
  auto other = Other();
  // The backend of a run whose commit waits for the lock; 0 when none came.
  const auto committing = [&](pid_t program) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
      const Value waiter = cn_->Scalar("SELECT min(pid) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted");
      if (!waiter.IsNull()) return basic::CLng(waiter);
      siginfo_t info{};
      if (waitid(P_PID, static_cast<id_t>(program), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0) {
        return 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  };
  const std::string unknown =
      "Whether the commit was carried out is unknown: the run's report may or may not have been kept; run again";
  struct Case {
    const char* name;
    const char* reason;
  };
  for (const Case c : {Case{"the session ended", "terminating connection"},
                       Case{"the server stopped", "did not answer within 11 s ([Database] StatementTimeoutSeconds, "
                                                  "1 s, and 10 s more; the call: commit)"}}) {
    SCOPED_TRACE(c.name);
    const bool stop = std::string(c.name) == "the server stopped";
    other->Scalar("SELECT pg_advisory_lock(4711)");
    const test::StartedProgram started = test::StartProgram(dir_, {Line(kDemoNotice)}, "commit");
    const int32_t backend = committing(started.pid);
    if (backend == 0) {
      other->Scalar("SELECT pg_advisory_unlock(4711)");
      FAIL() << "the run never waited in its commit\n" << test::WaitProgram(started).err;
    }
    if (stop) {
      if (kill(backend, SIGSTOP) != 0) {
        kill(started.pid, SIGKILL);
        test::WaitProgram(started);
        other->Scalar("SELECT pg_advisory_unlock(4711)");
        GTEST_SKIP() << "the test server's backends cannot be signalled here";
      }
    } else {
      other->Scalar("SELECT pg_terminate_backend(?)", {Value(backend)});
    }
    other->Scalar("SELECT pg_advisory_unlock(4711)");
    const ProgramRun run = WaitAtMost(started, std::chrono::minutes(1));
    if (stop) kill(backend, SIGCONT);
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(unknown), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Nothing of the run was kept"), std::string::npos) << run.err;
    // The server is done with the run's session, whichever way it went.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (Count("SELECT count(*) FROM pg_stat_activity WHERE pid = ?", backend) > 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // Either outcome leaves the notice's report one whole run's, or the
  // earlier one; the next run replaces it with its own.
  const std::string after = Kept(kDemoNotice);
  const int32_t histories = Count("SELECT count(*) FROM history WHERE ntc_id = ?", kDemoNotice);
  EXPECT_TRUE(after == before || histories > 1) << after;
  cn_->Execute("DROP TRIGGER commit_waits ON history");
  const ProgramRun next = Start({"--print-report", Line(kDemoNotice)});
  ASSERT_EQ(next.exit_code, 0) << next.err;
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_com WHERE d_end IS NOT NULL AND ntc_id = ?", kDemoNotice), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND msg_txt LIKE '%ERRORS F/W%'", kDemoNotice), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM history WHERE ntc_id = ?", kDemoNotice), histories + 1);
}

// Runs of one notice started together take turns on the notice's row, each
// waiting for the ones before it up to [Database] LockWaitSeconds however
// short the statement limit; one that waits past the lock wait is told the
// notice is busy.
TEST_F(BatchProgramPostgresTest, RunsOfOneNoticeWaitTheLockWaitHoweverShortTheStatementLimit) {
  WriteSettings(dir_.File("demo_rules.db3"), "[Database]\nLockWaitSeconds=60\nStatementTimeoutSeconds=1\n");
  cn_->Execute("DELETE FROM history");
  std::vector<test::StartedProgram> started;
  for (int i = 0; i < 8; ++i) started.push_back(test::StartProgram(dir_, {Line(kDemoNotice)}, "run" + std::to_string(i)));
  for (const test::StartedProgram& s : started) {
    const ProgramRun run = test::WaitProgram(s);
    EXPECT_EQ(run.exit_code, 0) << run.err;
  }
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_com WHERE d_end IS NOT NULL AND ntc_id = ?", kDemoNotice), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND msg_txt LIKE '%ERRORS F/W%'", kDemoNotice), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM history WHERE ntc_id = ?", kDemoNotice), 8);

  WriteSettings(dir_.File("demo_rules.db3"), "[Database]\nLockWaitSeconds=2\nStatementTimeoutSeconds=1\n");
  auto other = Other();
  other->BeginTrans();
  other->Scalar("SELECT ntc_id FROM notice WHERE ntc_id = ? FOR UPDATE", {Value(kDemoNotice)});
  const ProgramRun refused = Start({Line(kDemoNotice)});
  other->Rollback();
  EXPECT_EQ(refused.exit_code, 2) << refused.err;
  EXPECT_NE(refused.err.find("Notice 126500001 is being validated by another run, which did not end within 2 s"),
            std::string::npos)
      << refused.err;
}

TEST_F(BatchProgramPostgresTest, AKilledRunLeavesTheEarlierReport) {
  ASSERT_EQ(Start({Line(kDemoNotice)}).exit_code, 0);
  const std::string before = Kept(kDemoNotice);
  // The run is held at its history, with its report written, and killed there.
  auto other = Other();
  other->BeginTrans();
  other->Execute("LOCK TABLE history IN ACCESS EXCLUSIVE MODE");
  const test::StartedProgram started = test::StartProgram(dir_, {Line(kDemoNotice)}, "killed");
  AwaitLockWait("history", started.pid);
  kill(started.pid, SIGKILL);
  EXPECT_EQ(test::WaitProgram(started).exit_code, -1) << "the run ended before it was killed";
  other->Rollback();
  EXPECT_EQ(Kept(kDemoNotice), before);
}

TEST_F(BatchProgramPostgresTest, RunsStartedTogetherEachEndWithOneCompleteReport) {
  struct Case {
    const char* name;
    std::vector<int32_t> notices;
  };
  const Case cases[] = {
      {"four notices", {126500001, 126500002, 126500003, 126500004}},
      {"one notice four times", {126500002, 126500002, 126500002, 126500002}},
  };
  const std::string odbc_ini = test::ReadFile(dir_.File("odbc.ini"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cn_->Execute("DELETE FROM history");
    std::vector<test::StartedProgram> started;
    for (size_t i = 0; i < c.notices.size(); ++i) {
      started.push_back(test::StartProgram(dir_, {Line(c.notices[i])}, "run" + std::to_string(i)));
    }
    std::map<int32_t, int32_t> completed;
    for (size_t i = 0; i < started.size(); ++i) {
      const ProgramRun run = test::WaitProgram(started[i]);
      EXPECT_EQ(run.exit_code, 0) << run.err;
      if (run.exit_code == 0) ++completed[c.notices[i]];
    }
    for (const auto& [ntc_id, runs] : completed) {
      SCOPED_TRACE(ntc_id);
      EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_com WHERE ntc_id = ?", ntc_id), 1);
      EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND (msg_txt LIKE '%NO ERRORS FOUND%' "
                      "OR msg_txt LIKE '%ERRORS F/W%')", ntc_id), 1);
      EXPECT_EQ(Count("SELECT count(*) FROM (SELECT val_no, rul_id, seq_no FROM vr_rep_det WHERE ntc_id = ? "
                      "GROUP BY val_no, rul_id, seq_no HAVING count(*) > 1) AS twice", ntc_id), 0);
      EXPECT_EQ(Count("SELECT count(*) FROM history WHERE ntc_id = ?", ntc_id), runs);
    }
  }
  EXPECT_EQ(test::ReadFile(dir_.File("odbc.ini")), odbc_ini) << "the user's odbc.ini was written";
}

}  // namespace
}  // namespace nimbrel
