// The program run as a process on copies of the demo databases, as another
// program would start it.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "BasicRuntime.h"
#include "ProgramRunner.h"
#include "cValInit.h"
#include "SqliteConnection.h"

namespace nimbrel {
namespace {

using test::ProgramRun;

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

  ProgramRun Start(std::vector<std::string> args) { return test::RunProgram(dir_, std::move(args)); }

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
  EXPECT_NE(run.out.find("Validation completed"), std::string::npos) << run.out;
  // Every validator the status names as not run was logged as skipped.
  const std::string kNotRun = "Not validated (validator not built yet): ";
  if (const size_t at = run.out.find(kNotRun); at != std::string::npos) {
    const size_t from = at + kNotRun.size();
    std::string names = run.out.substr(from, run.out.find('\n', from) - from);
    for (size_t p = 0; p < names.size();) {
      const size_t comma = names.find(", ", p);
      const std::string name = names.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
      EXPECT_NE(run.err.find(name + ": skipped, validator not built yet"), std::string::npos) << name;
      p = comma == std::string::npos ? names.size() : comma + 2;
    }
  }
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
  // One version, the build's, in the history and the summary; the rule
  // library's date is a real day even when its file is not found.
  EXPECT_TRUE(text.starts_with(std::string("NIMBREL ver. ") + cValInit::kVersion + " , ")) << text;
  EXPECT_NE(summary.find(std::string("v") + cValInit::kVersion + ";"), std::string::npos) << summary;
  EXPECT_EQ(text.find("1899"), std::string::npos) << text;
  EXPECT_EQ(text.find("12/30/"), std::string::npos) << text;
  EXPECT_EQ(text.find("30/12/"), std::string::npos) << text;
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
      {"notice id with a fraction", {Line("126500001.6")}, "", "Invalid notice id (only the digits"},
      {"notice id with an exponent", {Line("1265e5")}, "", "Invalid notice id (only the digits"},
      {"notice id in hex", {Line("&H78A4A81")}, "", "Invalid notice id (only the digits"},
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

TEST_F(BatchProgramTest, MissingSettingsFileIsNamedWithWhereItWasLookedFor) {
  std::filesystem::remove(dir_.File("QX_SOFT.ini"));
  const std::string before = test::ReadFile(notices_);
  const ProgramRun run = Start({Line("126500001")});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("the settings file is missing: " + dir_.File("QX_SOFT.ini")), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("$NIMBREL_INI"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Database name is missing"), std::string::npos) << run.err;
  EXPECT_TRUE(test::ReadFile(notices_) == before);
}

// A file path holding a comma, given quoted.
TEST_F(BatchProgramTest, QuotedDatabasePathMayHoldAComma) {
  const std::string folder = dir_.File("a,b");
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(notices_, folder + "/notices.db3");
  std::string line = Line("126500001");
  line.replace(line.find(notices_), notices_.size(), "\"" + folder + "/notices.db3\"");
  const ProgramRun run = Start({line});
  EXPECT_NE(run.exit_code, 2) << run.err;
  auto cn = SqliteConnection::Open(folder + "/notices.db3", false, true);
  EXPECT_EQ(basic::CLng(cn->Scalar("SELECT count(*) FROM vr_rep_com WHERE ntc_id = 126500001")), 1);
}

TEST_F(BatchProgramTest, NoArgumentsIsNoBatchRun) {
  const ProgramRun run = Start({});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("batch keys"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace nimbrel
