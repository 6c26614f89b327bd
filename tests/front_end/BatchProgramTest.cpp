// The program run as a process on copies of the demo databases, as another
// program would start it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <vector>

#include "BasicRuntime.h"
#include "FrontEndTestFiles.h"
#include "SqliteConnection.h"

extern char** environ;

namespace nimbrel {
namespace {

struct ProgramRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

class BatchProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    notices_ = test::CopyDemo(dir_, "demo_notices.db3");
    test::CopyDemo(dir_, "demo_rules.db3");
    test::CopyDemo(dir_, "demo_plan_rules.db3");
    test::CopyDemo(dir_, "demo_reference.db3");
    WriteSettings(dir_.File("demo_rules.db3"));
  }

  void WriteSettings(const std::string& rules) {
    test::WriteFile(dir_.File("QX_SOFT.ini"), test::DemoSettings(dir_, rules));
  }

  std::string Line(const std::string& ntc_id) const {
    return "ntc_id=" + ntc_id + ",dbtype=Access,dsn=,dbname=" + notices_ +
           ",kadrixfix=0,strapopt=N,partmrg=0,skipapi=1,frqovlopt=N";
  }

  ProgramRun Start(std::vector<std::string> args) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view v(*e);
      if (!v.starts_with("NIMBREL_INI=") && !v.starts_with("ODBCINI=") && !v.starts_with("ODBCSYSINI=")) {
        env_text.emplace_back(v);
      }
    }
    env_text.push_back("NIMBREL_INI=" + dir_.File("QX_SOFT.ini"));
    env_text.push_back("ODBCINI=" + dir_.File("odbc.ini"));
    env_text.push_back("ODBCSYSINI=" + dir_.Path());
    std::vector<char*> envp;
    for (std::string& s : env_text) envp.push_back(s.data());
    envp.push_back(nullptr);

    args.insert(args.begin(), NIMBREL_PROGRAM);
    std::vector<char*> argv;
    for (std::string& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);

    const std::string out = dir_.File("stdout.txt");
    const std::string err = dir_.File("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ProgramRun run;
    const int rc = posix_spawn(&pid, NIMBREL_PROGRAM, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = test::ReadFile(out);
    run.err = test::ReadFile(err);
    return run;
  }

  Value Scalar(const std::string& sql) {
    auto cn = SqliteConnection::Open(notices_, false, true);
    return cn->Scalar(sql);
  }

  TempDir dir_;
  std::string notices_;
};

TEST_F(BatchProgramTest, ValidatesADemoNoticeAndWritesReportAndHistory) {
  const ProgramRun run = Start({"--print-report", Line("126500001")});

  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("ValNotice: skipped, validator not built yet"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("Validation completed"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Not validated (validator not built yet): ValNotice, ValGeo, ValSBeam"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Report of notice 126500001"), std::string::npos) << run.out;

  EXPECT_EQ(basic::CLng(Scalar("SELECT count(*) FROM vr_rep_com WHERE ntc_id = 126500001")), 1);
  const std::string summary = basic::CStr(Scalar(
      "SELECT msg_txt FROM vr_rep_det WHERE ntc_id = 126500001 AND (msg_txt LIKE '%NO ERRORS FOUND%' "
      "OR msg_txt LIKE '%ERRORS F/W%')"));
  EXPECT_FALSE(summary.empty());
  EXPECT_NE(run.out.find(summary), std::string::npos) << "the printed report holds the summary";

  EXPECT_EQ(basic::CLng(Scalar("SELECT count(*) FROM history WHERE ntc_id = 126500001")), 1);
  EXPECT_EQ(basic::CStr(Scalar("SELECT st_cur FROM history WHERE ntc_id = 126500001")), "07");
  const std::string text = basic::CStr(Scalar("SELECT hist_text FROM history WHERE ntc_id = 126500001"));
  EXPECT_TRUE(text.starts_with("NIMBREL ver. ")) << text;
}

TEST_F(BatchProgramTest, RefusalsEndWithAReasonAndLeaveTheNoticeDatabaseAsItWas) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string rules;   // empty: the demo rules
    std::string message;
  };
  const std::string missing = dir_.File("missing.db3");
  std::string missing_db_line = Line("126500001");
  missing_db_line.replace(missing_db_line.find(notices_), notices_.size(), missing);
  std::string bad_key_line = Line("126500001");
  bad_key_line.replace(bad_key_line.find("dbname="), 7, "dbnam=");
  const Case cases[] = {
      {"missing database", {missing_db_line}, "", "the notice database cannot be opened"},
      {"unknown notice id", {Line("4711")}, "", "The notice ID <4711> was not found"},
      {"notice id of ten digits", {Line("1234567890")}, "", "Invalid notice id (upto 9 characters allowed)"},
      {"missing rules database", {Line("126500001")}, dir_.File("missing_rules.db3"),
       "Requested Val database doesn't exist"},
      {"bad key", {bad_key_line}, "", "unknown key: dbnam"},
  };
  const std::string before = test::ReadFile(notices_);
  for (const Case& c : cases) {
    WriteSettings(c.rules.empty() ? dir_.File("demo_rules.db3") : c.rules);
    const ProgramRun run = Start(c.args);
    EXPECT_EQ(run.exit_code, 2) << c.name << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << "\n" << run.err;
    EXPECT_TRUE(run.err.ends_with("\n")) << c.name;
    EXPECT_TRUE(test::ReadFile(notices_) == before) << c.name << ": the notice database changed";
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("missing_rules.db3")));
}

TEST_F(BatchProgramTest, RunThatFailsEndsAbnormallyWithExitOne) {
  // A rules database without rule tables: the validation context cannot start.
  WriteSettings(dir_.File("demo_reference.db3"));
  const ProgramRun run = Start({Line("126500001")});
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_NE(run.out.find("Abnormal termination - run-time or critical error; check validation report"),
            std::string::npos) << run.out;
  EXPECT_NE(run.err.find("Error no:7000; Problems initializing Validation (cValInit): "), std::string::npos)
      << run.err;
  EXPECT_EQ(basic::CLng(Scalar("SELECT count(*) FROM history WHERE ntc_id = 126500001")), 0)
      << "no history row after an abnormal end";
}

TEST_F(BatchProgramTest, MissingReferenceDatabaseStopsTheStart) {
  test::WriteFile(dir_.File("QX_SOFT.ini"), "[GLOBAL]\nPellidordb=" + dir_.File("nothing.db3") + "\n");
  const ProgramRun run = Start({Line("126500001")});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("Ref database doesn't exist"), std::string::npos) << run.err;
}

TEST_F(BatchProgramTest, NoArgumentsIsNoBatchRun) {
  const ProgramRun run = Start({});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("batch keys"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace nimbrel
