// The run core on a notice of the central server database (the PostgreSQL
// data source, whose name ends in "ING"), with validators that stand in for
// the rule library's: the run commits once, at its end; a validator's own
// failure keeps the findings so far and nothing of the end steps, a
// failure of the server keeps nothing of the run. The checks read the server through a connection of their
// own, so they see only what the run committed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "Error.h"
#include "FrontEndTestFiles.h"
#include "NoticeContext.h"
#include "OdbcIni.h"
#include "RecordingNotifier.h"
#include "SavedEnv.h"
#include "SchemaScripts.h"
#include "TamblinState.h"
#include "UserAccount.h"
#include "cErrMsg.h"
#include "ValidationRun.h"

namespace nimbrel {
namespace {

constexpr int32_t kNotice = 126500001;  // geostationary: notice, then position validator

class ValidationRunPostgresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(TestBackend::Postgres);
    cn_ = OpenFreshDatabase(TestBackend::Postgres, dir_);
    RunDdl(*cn_, NoticeSchemaDdl());
    cn_->ExecuteScript(test::ReadFile(std::string(NIMBREL_SOURCE_DIR) + "/examples/demo_notices.sql"));

    // The run gets private copies of the ODBC files, and the login of the
    // data source's own user.
    const std::string login = OdbcIni::GetAttribute(PostgresDsn(), "Username");
    const std::string sys_dir = std::getenv("ODBCSYSINI");
    std::filesystem::copy_file(EnvOr("ODBCINI", sys_dir + "/odbc.ini"), dir_.File("odbc.ini"));
    std::filesystem::copy_file(sys_dir + "/odbcinst.ini", dir_.File("odbcinst.ini"));
    test::CopyDemo(dir_, "demo_rules.db3");
    test::CopyDemo(dir_, "demo_plan_rules.db3");
    test::CopyDemo(dir_, "demo_reference.db3");
    test::WriteFile(dir_.File("QX_SOFT.ini"), test::DemoSettings(dir_, dir_.File("demo_rules.db3")) +
                                                  "[ServerLogin]\nServiceUser=" + UserAccount::Name() +
                                                  "\nServiceLogin=" + login + "\nSharedUser=" + login +
                                                  "\nStructureReader=" + kReaderRole + "\n");
    test::UsePrivateFiles(dir_);
    ResetNoticeContext();
    ResetTamblinState();
    previous_ = Notifier::SetCurrent(notifier_);

    options_.db_type = "Ingres";
    options_.dsn = PostgresDsn();
    options_.fix_things = false;
    options_.api_skip = false;
    options_.oper_id = "TESTER";
    options_.version_lit = "6.0.0";
  }

  void TearDown() override {
    if (previous_) Notifier::SetCurrent(previous_);
    ResetNoticeContext();
    ResetTamblinState();
  }

  static std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::string(v) : fallback;
  }

  // Runs the notice with the given entries through a run core of its own.
  RunResult RunWith(const ValidatorEntries& entries) {
    ValidationRun run(entries, [this](const std::string& t) { log_.push_back(t); });
    if (!run.OpenReferenceDatabase(dir_.File("demo_reference.db3"))) return {};
    if (!run.OpenNoticeDatabase(options_, "")) return {};
    return run.Run(options_, std::to_string(kNotice));
  }

  // The report of an earlier run, by operator EARLIER, with one finding.
  void AddEarlierReport() {
    cn_->Execute("INSERT INTO vr_rep_com (ntc_id, oper_id) VALUES (?, 'EARLIER')", {Value(kNotice)});
    cn_->Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt) "
                 "VALUES (?, 1, '1', 1, 'F', 'an earlier finding')", {Value(kNotice)});
  }

  // A finding written on the run's connection, as a validator writes it.
  static void AddFinding(int16_t val_no, const std::string& sever_code, const std::string& text) {
    Tamblin().gCn->Execute(
        "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt) VALUES (?, ?, '1', 1, ?, ?)",
        {Value(kNotice), Value(val_no), Value(sever_code), Value(text)});
  }

  int32_t Count(const std::string& sql) { return basic::CLng(cn_->Scalar(sql, {Value(kNotice)})); }
  std::string Text(const std::string& sql) { return basic::CStr(cn_->Scalar(sql, {Value(kNotice)})); }

  test::SavedEnv ini_{"NIMBREL_INI"};
  test::SavedEnv odbc_ini_{"ODBCINI"};
  test::SavedEnv odbc_sys_ini_{"ODBCSYSINI"};
  TempDir dir_;
  std::shared_ptr<Connection> cn_;
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
  std::vector<std::string> log_;
  RunOptions options_;
};

TEST_F(ValidationRunPostgresTest, TheRunCommitsOnceAtItsEndAndTheEndStepsFollowTheFindings) {
  int32_t seen_by_others = -1;
  ValidatorEntries entries;
  entries.ValNotice = [](int32_t) { AddFinding(10, "W", "from the notice validator"); };
  entries.ValGeo = [this, &seen_by_others](int32_t) {
    seen_by_others = Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND val_no = 10");
    AddFinding(11, "F", "from the position validator");
  };

  const RunResult result = RunWith(entries);

  ASSERT_EQ(result.end, RunEnd::Completed) << result.reason;
  EXPECT_EQ(seen_by_others, 0) << "nothing of the run is seen before it commits";
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND val_no IN (10, 11)"), 2);
  EXPECT_NE(Text("SELECT msg_txt FROM vr_rep_det WHERE ntc_id = ? AND msg_txt LIKE '%ERRORS F/W: 1/1%'"), "")
      << "the summary counts both findings";
  EXPECT_EQ(Text("SELECT st_cur FROM notice WHERE ntc_id = ?"), "31");
  EXPECT_EQ(Text("SELECT st_prv FROM notice WHERE ntc_id = ?"), "07");
  EXPECT_EQ(Text("SELECT f_val FROM notice WHERE ntc_id = ?"), "F");
  EXPECT_EQ(Text("SELECT st_cur FROM com_el WHERE ntc_id = ?"), "31");
  EXPECT_EQ(Count("SELECT count(*) FROM history WHERE ntc_id = ?"), 1);
  EXPECT_EQ(Text("SELECT st_cur FROM history WHERE ntc_id = ?"), "31");
  EXPECT_EQ(Text("SELECT hist_text FROM history WHERE ntc_id = ?").substr(0, 19), "NIMBREL ver. 6.0.0 ");
  EXPECT_TRUE(Text("SELECT hist_text FROM history WHERE ntc_id = ?").ends_with("; Errors F/W: 1/1"));
  EXPECT_EQ(Text("SELECT oper_id FROM history WHERE ntc_id = ?"), "TESTER");
  EXPECT_FALSE(Tamblin().gCn && Tamblin().gCn->InTransaction()) << "the run leaves no transaction open";
}

TEST_F(ValidationRunPostgresTest, AFailedValidatorCommitsTheFindingsSoFarAndNoEndStep) {
  AddEarlierReport();
  ValidatorEntries entries;
  entries.ValNotice = [](int32_t) { AddFinding(10, "W", "from the notice validator"); };
  entries.ValGeo = [](int32_t) {
    AddFinding(11, "F", "from the position validator");
    throw Error(7500, "cValGeo", "position validator failed");
  };

  const RunResult result = RunWith(entries);

  ASSERT_EQ(result.end, RunEnd::Abnormal) << result.reason;
  EXPECT_TRUE(result.report_kept);
  EXPECT_EQ(result.reason, "Error no:7500; position validator failed");
  EXPECT_EQ(result.stopped_at, "in ValGeo(126500001)") << "no finding says where, so the entry does";
  // This run's report so far: its header without an end, both findings, no summary.
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ?"), 2);
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND val_no IN (10, 11)"), 2);
  EXPECT_EQ(Text("SELECT oper_id FROM vr_rep_com WHERE ntc_id = ?"), "TESTER");
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_com WHERE ntc_id = ? AND d_end IS NULL"), 1);
  // No status and no history.
  EXPECT_EQ(Text("SELECT st_cur FROM notice WHERE ntc_id = ?"), "07");
  EXPECT_EQ(Text("SELECT st_cur FROM com_el WHERE ntc_id = ?"), "07");
  EXPECT_EQ(Count("SELECT count(*) FROM history WHERE ntc_id = ?"), 0);
  EXPECT_FALSE(Tamblin().gCn && Tamblin().gCn->InTransaction()) << "the run leaves no transaction open";
}

// A validator that meets a failure of the server reports it as its own
// error, as the validators do; the run still keeps nothing.
TEST_F(ValidationRunPostgresTest, AFailureOfTheServerInAValidatorRollsTheWholeRunBack) {
  AddEarlierReport();
  ValidatorEntries entries;
  entries.ValGeo = [](int32_t) {
    AddFinding(11, "F", "from the position validator");
    try {
      Tamblin().gCn->Execute("SET LOCAL statement_timeout = 20");
      Tamblin().gCn->Scalar("SELECT pg_sleep(2)");
    } catch (const Error&) {
      throw Error(7500, "cValGeo", "position data could not be read");
    }
  };

  const RunResult result = RunWith(entries);

  ASSERT_EQ(result.end, RunEnd::Abnormal) << result.reason;
  EXPECT_FALSE(result.report_kept);
  EXPECT_NE(result.reason.find("statement timeout"), std::string::npos) << result.reason;
  EXPECT_NE(result.reason.find("the earlier report is unchanged"), std::string::npos) << result.reason;
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ?"), 1);
  EXPECT_EQ(Text("SELECT msg_txt FROM vr_rep_det WHERE ntc_id = ?"), "an earlier finding");
  EXPECT_EQ(Text("SELECT oper_id FROM vr_rep_com WHERE ntc_id = ?"), "EARLIER");
  EXPECT_EQ(Text("SELECT st_cur FROM notice WHERE ntc_id = ?"), "07");
  EXPECT_EQ(Count("SELECT count(*) FROM history WHERE ntc_id = ?"), 0);
  EXPECT_FALSE(Tamblin().gCn && Tamblin().gCn->InTransaction()) << "the run leaves no transaction open";
}

// The recorder holds a server run's findings and sends them in batches: a
// reader of the report inside the run sees every finding recorded before
// it, and a batch that cannot be stored, whenever it is sent, ends the run
// as a finding that could not be stored, keeping nothing, whether the run
// went on to its end or stopped by its own error.
TEST_F(ValidationRunPostgresTest, FindingsHeldByTheRunAreReadByItAndStoredOrTheRunKeepsNothing) {
  AddEarlierReport();
  const auto record = [](int16_t val_no) {
    int32_t nbr = 0;
    std::string src, dscr, flag = " ";
    cErrMsg().CreateValMsg(kNotice, val_no, "SN", "1", "E", 2, "B1", "E", 0, "geo", "long_nom", Value("3"), Value(),
                           nbr, src, dscr, flag);
    EXPECT_EQ(flag, " ") << "a held finding fails only when it is sent: " << dscr;
  };
  int32_t seen = -1;
  ValidatorEntries entries;
  entries.ValNotice = [&](int32_t) {
    record(150);
    record(150);
  };
  entries.ValGeo = [&](int32_t) {
    seen = basic::CLng(Tamblin().gCn->Scalar("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND val_no = 150",
                                             {Value(kNotice)}));
    record(151);
  };
  const RunResult kept = RunWith(entries);
  ASSERT_EQ(kept.end, RunEnd::Completed) << kept.reason;
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = ? AND val_no IN (150, 151)"), 3);

  cn_->Execute("CREATE FUNCTION injected_failure() RETURNS trigger LANGUAGE plpgsql AS "
               "'BEGIN RAISE EXCEPTION ''injected failure''; END'");
  cn_->Execute("CREATE TRIGGER injected BEFORE INSERT ON vr_rep_det FOR EACH ROW WHEN (NEW.val_no = 151) "
               "EXECUTE FUNCTION injected_failure()");
  const std::string before = Text("SELECT string_agg(val_no || ':' || seq_no, ',' ORDER BY val_no, seq_no) "
                                  "FROM vr_rep_det WHERE ntc_id = ?");
  for (const bool stops : {false, true}) {
    SCOPED_TRACE(stops ? "the run stops by its own error" : "the run goes on to its end");
    entries.ValGeo = [&](int32_t) {
      record(151);
      if (stops) throw Error(7500, "cValGeo", "position validator failed");
    };
    const RunResult result = RunWith(entries);
    ASSERT_EQ(result.end, RunEnd::Abnormal) << result.reason;
    EXPECT_FALSE(result.report_kept);
    EXPECT_NE(result.reason.find("could not be stored: Error no:3146; Routine WriteRepDetRec in cErrMsg class"),
              std::string::npos) << result.reason;
    EXPECT_NE(result.reason.find("injected failure"), std::string::npos) << result.reason;
    EXPECT_EQ(Text("SELECT string_agg(val_no || ':' || seq_no, ',' ORDER BY val_no, seq_no) FROM vr_rep_det "
                   "WHERE ntc_id = ?"), before) << "the earlier report stays";
    EXPECT_EQ(Count("SELECT count(*) FROM history WHERE ntc_id = ?"), 1) << "only the first run's";
  }
}

TEST_F(ValidationRunPostgresTest, TheReadOnlyPeerIsKeptFromRunToRunAndReplacedOnceItsSessionEndedOrWasLetGo) {
  std::vector<int32_t> backends;
  ValidatorEntries entries;
  entries.ValNotice = [&](int32_t) {
    const std::shared_ptr<Connection>& peer = CurNtc().NtcDbReadCn;
    backends.push_back(peer ? basic::CLng(peer->Scalar("SELECT pg_backend_pid()")) : 0);
  };
  ValidationRun run(entries, [this](const std::string& t) { log_.push_back(t); });
  ASSERT_TRUE(run.OpenReferenceDatabase(dir_.File("demo_reference.db3")));
  ASSERT_TRUE(run.OpenNoticeDatabase(options_, ""));
  const auto completes = [&] {
    const RunResult result = run.Run(options_, std::to_string(kNotice));
    EXPECT_EQ(result.end, RunEnd::Completed) << result.reason;
  };
  completes();
  completes();
  ASSERT_EQ(backends.size(), 2u);
  EXPECT_NE(backends[0], 0);
  EXPECT_EQ(backends[1], backends[0]) << "a new peer for each run";

  // The server ends the idle peer's session between runs.
  cn_->Scalar("SELECT pg_terminate_backend(?)", {Value(backends[0])});
  for (int wait = 0; wait < 100 && Count("SELECT count(*) FROM pg_stat_activity WHERE pid = " +
                                         std::to_string(backends[0]) + " AND ? > 0") > 0; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  completes();
  ASSERT_EQ(backends.size(), 3u);
  EXPECT_NE(backends[2], 0);
  EXPECT_NE(backends[2], backends[0]);

  // The structure checks let go of the peer during a run (a statement
  // changed its session): the next run does not take it up again.
  entries.ValNotice = [&](int32_t) {
    const std::shared_ptr<Connection>& peer = CurNtc().NtcDbReadCn;
    backends.push_back(peer ? basic::CLng(peer->Scalar("SELECT pg_backend_pid()")) : 0);
    CurNtc().NtcDbReadOf.reset();  // as the checks let go of it
  };
  ValidationRun letting_go(entries, [this](const std::string& t) { log_.push_back(t); });
  ASSERT_TRUE(letting_go.OpenReferenceDatabase(dir_.File("demo_reference.db3")));
  ASSERT_TRUE(letting_go.OpenNoticeDatabase(options_, ""));
  for (int k = 0; k < 2; ++k) {
    const RunResult result = letting_go.Run(options_, std::to_string(kNotice));
    EXPECT_EQ(result.end, RunEnd::Completed) << result.reason;
  }
  ASSERT_EQ(backends.size(), 5u);
  EXPECT_NE(backends[4], 0);
  EXPECT_NE(backends[4], backends[3]) << "the peer let go was taken up again";
}

}  // namespace
}  // namespace nimbrel
