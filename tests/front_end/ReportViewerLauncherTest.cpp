#include "ReportViewerLauncher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "FrontEndTestFiles.h"
#include "IniFile.h"
#include "RecordingNotifier.h"

namespace nimbrel {
namespace {

TEST(ReportViewerArgumentsTest, NameTheDatabaseByItsKind) {
  const std::pair<ReportViewerLauncher::Request, std::string> cases[] = {
      {{"Access", "c:\\data\\ntc.mdb", "VELMADSN", "012345678", "A"}, " DB=c:\\data\\ntc.mdb,ID=012345678,QQ=12,GO=Yes"},
      {{"Ingres", "Ingres: NTC-ING", "NTC-ING", "126500001", "A"}, " DB=NTC-ING,ID=126500001,QQ=12,GO=Yes"},
      {{"ingres", "/d/n.db3", "VELMADSN", "1", "F"}, " DB=/d/n.db3,ID=1,QQ=12,GO=Yes"},
  };
  for (const auto& [request, expected] : cases) EXPECT_EQ(ReportViewerLauncher::Arguments(request), expected);
}

class ReportViewerLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UsePrivateFiles(dir_);
    previous_ = Notifier::SetCurrent(notifier_);
    mkdir(dir_.File("work").c_str(), 0700);
    // The viewer double records its arguments and its folder, then the
    // first line its channel brings (the next report asked for).
    test::WriteFile(dir_.File("viewer"), "#!/bin/sh\n{ printf '%s\\n' \"$@\"; pwd; } > '" + Record() +
                                             ".tmp'\nmv '" + Record() + ".tmp' '" + Record() +
                                             "'\nIFS= read -r line <&3 && printf '%s\\n' \"$line\" > '" + Record() +
                                             ".again'\n");
    chmod(dir_.File("viewer").c_str(), 0700);
  }
  void TearDown() override { Notifier::SetCurrent(previous_); }

  std::string Record() const { return dir_.File("viewer.txt"); }
  void Settings(const std::string& exe) {
    test::WriteFile(dir_.File("QX_SOFT.ini"), "[Tessaly6.0]\nEXEFile=" + exe + "\nININame=tessaly.ini\nWorkDir=" +
                                                  dir_.File("work") + "\n");
  }
  std::string WaitForRecord() {
    for (int i = 0; i < 100 && access(Record().c_str(), F_OK) != 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return test::ReadFile(Record());
  }

  TempDir dir_;
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
  ReportViewerLauncher launcher_;
};

TEST_F(ReportViewerLauncherTest, RefusesWithItsMessage) {
  const ReportViewerLauncher::Request ready{"Access", "/d/n.db3", "VELMADSN", "126500001", "A"};
  struct Case {
    std::string exe;
    ReportViewerLauncher::Request request;
    std::string message;
  };
  const Case cases[] = {
      {dir_.File("viewer"), {"Access", "", "VELMADSN", "126500001", "A"}, "Please run Validation first"},
      {dir_.File("viewer"), {"Access", "/d/n.db3", "VELMADSN", "", "A"}, "Please run Validation first"},
      {dir_.File("viewer"), {"Ingres", "", "N-ING", "", "A"}, "Please run Validation first"},
      {"", ready, "TESSALY not installed.  Please install it and try again."},
      {"viewer", ready, "Tessaly is not started: EXEFile must be an absolute path (viewer)."},
      {dir_.File("no-such-viewer"), ready, "Unable to launch Tessaly; Error = 2"},
  };
  for (const Case& c : cases) {
    notifier_->Clear();
    Settings(c.exe);
    EXPECT_FALSE(launcher_.ViewReport(IniFile::Settings(), c.request)) << c.message;
    EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{c.message});
  }
}

TEST_F(ReportViewerLauncherTest, StartsTheViewerWithOneArgumentInItsFolder) {
  Settings(dir_.File("viewer"));
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  // Shell characters in the path stay part of the one argument.
  const std::string db = dir_.File("a b;touch pwned.db3");
  ASSERT_TRUE(launcher_.ViewReport(IniFile::Settings(), {"Access", db, "VELMADSN", "126500001", "F"}));
  EXPECT_EQ(WaitForRecord(), " DB=" + db + ",ID=126500001,QQ=12,GO=Yes\n" + dir_.File("work") + "\n");
  EXPECT_NE(access(dir_.File("work/pwned.db3").c_str(), F_OK), 0);
  EXPECT_EQ(IniFile(dir_.File("tessaly.ini")).GetString("Queries", "ValidationMessages", ""), "Error");
  char after[4096];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(before, after);

  // While it runs a second press starts none: the running viewer is asked
  // for the report, at the level now chosen.
  EXPECT_TRUE(launcher_.ViewReport(IniFile::Settings(), {"Access", db, "VELMADSN", "126500003", "A"}));
  EXPECT_TRUE(notifier_->Texts().empty()) << notifier_->Texts()[0];
  for (int i = 0; i < 100 && access((Record() + ".again").c_str(), F_OK) != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(test::ReadFile(Record() + ".again"), " DB=" + db + ",ID=126500003,QQ=12,GO=Yes\n");
  EXPECT_EQ(IniFile(dir_.File("tessaly.ini")).GetString("Queries", "ValidationMessages", ""), "All");
  EXPECT_EQ(test::ReadFile(Record()), " DB=" + db + ",ID=126500001,QQ=12,GO=Yes\n" + dir_.File("work") + "\n")
      << "no second viewer";
}

}  // namespace
}  // namespace nimbrel
