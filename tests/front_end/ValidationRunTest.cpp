#include "ValidationRun.h"

#include <gtest/gtest.h>

#include "FrontEndTestFiles.h"
#include "RecordingNotifier.h"
#include "TamblinState.h"

namespace nimbrel {
namespace {

TEST(NoticeIdTest, IsOneToNineDecimalDigits) {
  constexpr char kNone[] = "Please enter / select notice id";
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

TEST_F(ValidationRunTest, FailedReopeningLeavesNoDatabaseOpen) {
  ASSERT_TRUE(run_.OpenNoticeDatabase(options_, test::CopyDemo(dir_, "demo_notices.db3")));
  ASSERT_NE(run_.NoticeConnection(), nullptr);
  EXPECT_EQ(Tamblin().gCn, run_.NoticeConnection());

  EXPECT_FALSE(run_.OpenNoticeDatabase(options_, dir_.File("missing.db3")));
  EXPECT_FALSE(run_.DbOpened());
  EXPECT_EQ(run_.NoticeConnection(), nullptr);
  EXPECT_EQ(Tamblin().gCn, nullptr) << "the shared connection must not stay on the old database";

  const RunResult result = run_.Run(options_, "126500001");
  EXPECT_EQ(result.end, RunEnd::NotStarted);
  EXPECT_EQ(result.reason, "Database was not selected or opened");
}

// A file that is no notice database is refused with the engine's reason,
// not the bare "ODBC--call failed.".
TEST_F(ValidationRunTest, FileOfAnotherSchemaIsRefusedWithTheEnginesReason) {
  const std::string empty = dir_.File("empty.db3");
  test::WriteFile(empty, "");
  const std::string rules = test::CopyDemo(dir_, "demo_rules.db3");
  for (const std::string& file : {empty, rules}) {
    SCOPED_TRACE(file);
    notifier_->Clear();
    EXPECT_FALSE(run_.OpenNoticeDatabase(options_, file));
    ASSERT_EQ(notifier_->Texts().size(), 1u);
    EXPECT_NE(notifier_->Texts()[0].find("kadrix_ooak"), std::string::npos) << notifier_->Texts()[0];
  }
}

TEST_F(ValidationRunTest, ChecksBeforeTheRunStartsRefuseWithTheirMessage) {
  ASSERT_TRUE(run_.OpenNoticeDatabase(options_, test::CopyDemo(dir_, "demo_notices.db3")));
  const std::pair<std::string, std::string> cases[] = {
      {"", "Please enter / select notice id"},
      {"abc", "Invalid notice id (only the digits 0 to 9 are allowed)"},
      {"1234567890", "Invalid notice id (upto 9 characters allowed)"},
      {"126500001.6", "Invalid notice id (only the digits 0 to 9 are allowed)"},
      {"4711", "The notice ID <4711> was not found in the currently selected database!"},
      {"4711 or 1=1", "Invalid notice id (only the digits 0 to 9 are allowed)"},
  };
  for (const auto& [text, message] : cases) {
    const RunResult result = run_.Run(options_, text);
    EXPECT_EQ(result.end, RunEnd::NotStarted) << text;
    EXPECT_EQ(result.reason, message) << text;
  }
  RunOptions server = options_;
  server.db_type = "Ingres";
  EXPECT_EQ(run_.Run(server, "126500001").reason, "DSN was not selected/entered");
}

}  // namespace
}  // namespace nimbrel
