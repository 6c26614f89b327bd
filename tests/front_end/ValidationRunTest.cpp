#include "ValidationRun.h"

#include <gtest/gtest.h>

#include "FrontEndTestFiles.h"
#include "RecordingNotifier.h"
#include "TamblinState.h"

namespace nimbrel {
namespace {

TEST(NoticeIdTest, IsTheLeadingNumberOfAtMostNineDigits) {
  struct Case {
    std::string text;
    int32_t id;
    bool too_long;
  };
  const Case cases[] = {
      {"abc", 0, false},       {"0", 0, false},         {"", 0, false},
      {" 12a", 12, false},     {"000000005", 5, false}, {"12.6", 13, false},
      {"-5", 0, false},        {"999999999", 999999999, false},
      {"1234567890", 0, true}, {"1e12", 0, true},
  };
  for (const Case& c : cases) {
    bool too_long = !c.too_long;
    EXPECT_EQ(ValidationRun::ParseNoticeId(c.text, too_long), c.id) << "'" << c.text << "'";
    EXPECT_EQ(too_long, c.too_long) << "'" << c.text << "'";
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

TEST_F(ValidationRunTest, ChecksBeforeTheRunStartsRefuseWithTheirMessage) {
  ASSERT_TRUE(run_.OpenNoticeDatabase(options_, test::CopyDemo(dir_, "demo_notices.db3")));
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "Please enter / select notice id"},
      {"1234567890", "Invalid notice id (upto 9 characters allowed)"},
      {"4711", "The notice ID <4711> was not found in the currently selected database!"},
      {"4711 or 1=1", "The notice ID <4711> was not found in the currently selected database!"},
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
