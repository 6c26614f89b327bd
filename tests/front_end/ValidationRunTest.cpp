#include "ValidationRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <tuple>
#include <utility>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "Error.h"
#include "FrontEndTestFiles.h"
#include "Recordset.h"
#include "SqliteConnection.h"
#include "RecordingNotifier.h"
#include "ReportRows.h"
#include "SchemaScripts.h"
#include "TamblinState.h"

namespace nimbrel {
namespace {

TEST(NoticeIdTest, IsOneToNineDecimalDigits) {
  constexpr char kNone[] = "Enter a notice id or choose one from the list";
  constexpr char kTooLong[] = "Invalid notice id (upto 9 characters allowed)";
  constexpr char kNotDigits[] = "Invalid notice id (only the digits 0 to 9 are allowed)";
  struct Case {
    std::string text;
    int32_t id;
    std::string problem;
  };
  const Case cases[] = {
      {"", 0, kNone},
      {"   ", 0, kNone},
      {"0", 0, kNone},
      {"000000005", 5, ""},
      {" 126500001 ", 126500001, ""},
      {"999999999", 999999999, ""},
      {"1234567890", 0, kTooLong},
      {"abc", 0, kNotDigits},
      {" 12a", 0, kNotDigits},
      {"126500001.6", 0, kNotDigits},
      {"12.6", 0, kNotDigits},
      {"1e5", 0, kNotDigits},
      {"1e12", 0, kNotDigits},
      {"&H1F", 0, kNotDigits},
      {"-5", 0, kNotDigits},
      {"+5", 0, kNotDigits},
      {"4711 or 1=1", 0, kNotDigits},
  };
  for (const Case& c : cases) {
    std::string problem = "before";
    EXPECT_EQ(ValidationRun::ParseNoticeId(c.text, problem), c.id) << "'" << c.text << "'";
    EXPECT_EQ(problem, c.problem) << "'" << c.text << "'";
  }
}

class ValidationRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UsePrivateFiles(dir_);
    ResetTamblinState();
    previous_ = Notifier::SetCurrent(notifier_);
  }
  void TearDown() override {
    Notifier::SetCurrent(previous_);
    ResetTamblinState();
  }

  TempDir dir_;
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
  std::vector<std::string> log_;
  ValidationRun run_{ValidatorEntries(), [this](const std::string& t) { log_.push_back(t); }};
  RunOptions options_;
};

// An opening that fails, at any of its checks, leaves the database that was
// open: its connection, the library's shared connection and its runs.
TEST_F(ValidationRunTest, FailedReopeningKeepsTheEarlierDatabase) {
  const std::string notices = test::CopyDemo(dir_, "demo_notices.db3");
  ASSERT_TRUE(run_.OpenNoticeDatabase(options_, notices));
  const std::shared_ptr<Connection> earlier = run_.NoticeConnection();
  ASSERT_NE(earlier, nullptr);
  EXPECT_EQ(Tamblin().gCn, earlier);

  const std::string other = dir_.File("other.db3");
  const std::string old_version = dir_.File("old.db3");
  for (const std::string& copy : {other, old_version}) std::filesystem::copy_file(notices, copy);
  SqliteConnection::Open(old_version, false, false)->Execute("UPDATE kadrix_ooak SET version_no = 5");
  const auto refuse = [](Connection&) { return false; };
  struct Case {
    std::string file;
    std::function<bool(Connection&)> accept;
  };
  const Case cases[] = {{dir_.File("missing.db3"), {}}, {"", {}}, {old_version, {}}, {other, refuse}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_FALSE(run_.OpenNoticeDatabase(options_, c.file, c.accept));
    EXPECT_TRUE(run_.DbOpened());
    EXPECT_EQ(run_.NoticeConnection(), earlier);
    EXPECT_EQ(Tamblin().gCn, earlier) << "the shared connection stays on the open database";
  }
  // Runs go on on it, and name it.
  EXPECT_EQ(run_.Run(options_, "4711").reason, "Notice 4711 was not found in the notice database " + notices + ".");
}

// A file that is no notice database is refused with what it is, not the
// bare "ODBC--call failed."; the window and the terminal each get it once.
// One made from the schema without its version row is told to add it.
TEST_F(ValidationRunTest, FileOfAnotherSchemaIsRefusedWithWhatItIs) {
  const std::string empty = dir_.File("empty.db3");
  test::WriteFile(empty, "");
  const std::string rules = test::CopyDemo(dir_, "demo_rules.db3");
  const std::string no_version = dir_.File("no_version.db3");
  RunDdl(*SqliteConnection::Open(no_version, true, false), NoticeSchemaDdl());
  const std::string add = "add it: INSERT INTO kadrix_ooak (version_no, version_no_sub) VALUES (6, 2)";
  struct Case {
    std::string file;
    std::string problem;
    std::string window = "";  // "": the window is told the problem
  };
  const Case cases[] = {
      {empty, "The notice database " + empty + " is empty (0 bytes): it is not a database."},
      {rules, "The notice database " + rules + " is not a notice database: it lacks the table kadrix_ooak.",
       "The notice database " + rules + " cannot be opened: no table kadrix_ooak."},
      {no_version,
       "The notice database " + no_version + " has no version row: its table kadrix_ooak is empty. After making a "
       "notice database from schema/notice.sql, " + add + " (see the README).",
       "Access Database should be V6 or later (version is V0). Its table kadrix_ooak holds no row; " + add + "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    notifier_->Clear();
    EXPECT_FALSE(run_.OpenNoticeDatabase(options_, c.file));
    EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{c.window.empty() ? c.problem : c.window});
    EXPECT_EQ(run_.Problem(), c.problem);
  }
  EXPECT_EQ(std::filesystem::file_size(empty), 0u) << "the empty file is left as it was";
}

TEST_F(ValidationRunTest, ChecksBeforeTheRunStartsRefuseWithTheirMessage) {
  const std::string notices = test::CopyDemo(dir_, "demo_notices.db3");
  ASSERT_TRUE(run_.OpenNoticeDatabase(options_, notices));
  // The window's message, and the reason in a terminal's words.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"", "Enter a notice id or choose one from the list", "The notice id must be 1 to 9 digits, not 0: ''."},
      {"abc", "Invalid notice id (only the digits 0 to 9 are allowed)",
       "The notice id must be 1 to 9 digits, not 0: 'abc'."},
      {"1234567890", "Invalid notice id (upto 9 characters allowed)",
       "The notice id must be 1 to 9 digits, not 0: '1234567890'."},
      {"126500001.6", "Invalid notice id (only the digits 0 to 9 are allowed)",
       "The notice id must be 1 to 9 digits, not 0: '126500001.6'."},
      {"4711", "Notice 4711 was not found in " + notices,
       "Notice 4711 was not found in the notice database " + notices + "."},
      {"4711 or 1=1", "Invalid notice id (only the digits 0 to 9 are allowed)",
       "The notice id must be 1 to 9 digits, not 0: '4711 or 1=1'."},
  };
  for (const auto& [text, message, reason] : cases) {
    notifier_->Clear();
    const RunResult result = run_.Run(options_, text);
    EXPECT_EQ(result.end, RunEnd::NotStarted) << text;
    EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{message}) << text;
    EXPECT_EQ(result.reason, reason) << text;
  }
  RunOptions server = options_;
  server.db_type = "Ingres";
  EXPECT_EQ(run_.Run(server, "126500001").reason, "No data source given: dsn= is empty.");
}

// The run core with validators that stand in for the rule library's, on a
// copy of the demo file: an entry that fails by its own error handling
// leaves the findings so far; one that met a failure of the database
// leaves the file as it was.
TEST_F(ValidationRunTest, AnEntrysOwnFailureKeepsTheFindingsAndAFailureOfTheDatabaseKeepsNothing) {
  constexpr int32_t kNotice = 126500001;
  const std::string notices = test::CopyDemoSet(dir_);
  const auto add_finding = [] {
    Tamblin().gCn->Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt) "
                           "VALUES (?, 11, '1', 1, 'F', 'from the position validator')", {Value(kNotice)});
  };
  ValidatorEntries failing;
  failing.ValGeo = [&](int32_t) {
    add_finding();
    throw Error(7500, "cValGeo", "position validator failed");
  };
  ValidatorEntries meeting_a_lock = failing;
  meeting_a_lock.ValGeo = [&](int32_t) {
    add_finding();
    try {
      // Another writer of the file, as a lock that a read of the run meets.
      auto other = SqliteConnection::Open(notices, false, false);
      other->SetWaits(std::chrono::milliseconds(1), std::chrono::milliseconds(0));
      other->BeginTrans();
    } catch (const Error&) {
      throw Error(7500, "cValGeo", "position data could not be read");
    }
  };
  const auto run = [&](const ValidatorEntries& entries) {
    ValidationRun core(entries, [](const std::string&) {});
    EXPECT_TRUE(core.OpenReferenceDatabase(dir_.File("demo_reference.db3")));
    EXPECT_TRUE(core.OpenNoticeDatabase(options_, notices));
    const RunResult result = core.Run(options_, std::to_string(kNotice));
    EXPECT_EQ(result.end, RunEnd::Abnormal);
    return std::make_pair(result, core.Status());
  };
  const auto scalar = [&](const std::string& sql) {
    return SqliteConnection::Open(notices, false, true)->Scalar(sql, {Value(kNotice)});
  };

  const auto [kept, kept_status] = run(failing);
  EXPECT_TRUE(kept.report_kept);
  EXPECT_EQ(kept.reason, "Error no:7500; position validator failed");
  EXPECT_EQ(kept_status, "Abnormal termination - run-time or critical error; check validation report");
  EXPECT_EQ(basic::CStr(scalar("SELECT msg_txt FROM vr_rep_det WHERE ntc_id = ?")), "from the position validator");
  EXPECT_TRUE(scalar("SELECT d_end FROM vr_rep_com WHERE ntc_id = ?").IsNull());
  EXPECT_EQ(basic::CLng(scalar("SELECT count(*) FROM history WHERE ntc_id = ?")), 0);

  options_.oper_id = "SECOND";
  const std::string before = test::ReadFile(notices);
  const auto [rolled_back, rolled_back_status] = run(meeting_a_lock);
  EXPECT_FALSE(rolled_back.report_kept);
  EXPECT_NE(rolled_back.reason.find("database is locked"), std::string::npos) << rolled_back.reason;
  EXPECT_NE(rolled_back.reason.find("Nothing of the run was kept: the earlier report is unchanged"),
            std::string::npos) << rolled_back.reason;
  EXPECT_EQ(rolled_back_status, "Abnormal termination - run-time or critical error; the earlier report is unchanged");
  EXPECT_TRUE(test::ReadFile(notices) == before) << "the notice database changed";
}

// The window validates one notice after another in one process: a notice
// gets the same report whichever notice came before it (the plan notice
// once looked its links up under the beam the other notice ended at).
TEST_F(ValidationRunTest, ANoticeGetsTheSameReportWhateverWasValidatedBefore) {
  const std::string notices = test::CopyDemoSet(dir_);
  options_.fix_things = false;
  options_.strap_opt = "Y";
  ValidationRun core(ValidatorEntries::Built(), [](const std::string&) {});
  ASSERT_TRUE(core.OpenReferenceDatabase(dir_.File("demo_reference.db3")));
  ASSERT_TRUE(core.OpenNoticeDatabase(options_, notices));
  const auto report = [&](const char* ntc_id) {
    const RunResult result = core.Run(options_, ntc_id);
    EXPECT_EQ(result.end, RunEnd::Completed) << ntc_id << ": " << result.reason << " " << result.stopped_at;
    std::string rows;
    auto rs = core.NoticeConnection()->OpenRecordset(
        "SELECT val_no, rul_id, seq_no, sever_code, msg_txt, beam_name, grp_id FROM vr_rep_det WHERE ntc_id = ? "
        "AND val_no <> 0 ORDER BY val_no, rul_id, seq_no",
        RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(basic::CLng(Value(ntc_id)))});
    for (; !rs->Eof(); rs->MoveNext()) {
      for (int i = 0; i < rs->FieldCount(); ++i) rows += basic::ToText(rs->Field(i)) + "|";
      rows += "\n";
    }
    return rows;
  };
  const std::string plan_first = report("126500005");
  for (const char* before : {"126500001", "126500002", "126500007"}) {
    report(before);
    EXPECT_EQ(report("126500005"), plan_first) << "after " << before;
  }
}

// A rules database whose vr_ooak states no kind (no row, a Null or a blank
// f_plan) serves the notices of the setting that names it: the plan notice
// gets the report of its stated plan rules, and a notice of the other kind
// validated after it in the same window gets its own rules, not those left
// open.
TEST_F(ValidationRunTest, RulesThatStateNoKindServeTheNoticesOfTheirSetting) {
  const std::string notices = test::CopyDemoSet(dir_);
  options_.fix_things = false;
  options_.strap_opt = "Y";
  for (const char* rules : {"demo_rules.db3", "demo_plan_rules.db3"}) {
    std::filesystem::copy_file(dir_.File(rules), dir_.File(std::string("stated_") + rules));
  }
  const auto reports = [&] {
    ValidationRun core(ValidatorEntries::Built(), [](const std::string&) {});
    EXPECT_TRUE(core.OpenReferenceDatabase(dir_.File("demo_reference.db3")));
    EXPECT_TRUE(core.OpenNoticeDatabase(options_, notices));
    std::vector<std::string> rows;
    for (const char* ntc_id : {"126500005", "126500001", "126500005"}) {
      const RunResult result = core.Run(options_, ntc_id);
      EXPECT_EQ(result.end, RunEnd::Completed) << ntc_id << ": " << result.reason;
      const std::vector<std::string> report = test::ReportRows(*core.NoticeConnection(), ntc_id, ntc_id);
      rows.insert(rows.end(), report.begin(), report.end());
    }
    return rows;
  };
  const std::vector<std::string> stated = reports();
  for (const char* unstated : {"DELETE FROM vr_ooak", "UPDATE vr_ooak SET f_plan = NULL",
                               "UPDATE vr_ooak SET f_plan = ' '"}) {
    SCOPED_TRACE(unstated);
    for (const char* rules : {"demo_rules.db3", "demo_plan_rules.db3"}) {
      std::filesystem::copy_file(dir_.File(std::string("stated_") + rules), dir_.File(rules),
                                 std::filesystem::copy_options::overwrite_existing);
      SqliteConnection::Open(dir_.File(rules), false, false)->Execute(unstated);
    }
    notifier_->Clear();
    EXPECT_EQ(reports(), stated);
    EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace nimbrel
