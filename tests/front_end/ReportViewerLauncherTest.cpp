#include "ReportViewerLauncher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "DdlScript.h"
#include "FrontEndTestFiles.h"
#include "IniFile.h"
#include "RecordingNotifier.h"
#include "SchemaScripts.h"
#include "ShownText.h"
#include "SqliteConnection.h"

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
    // first request its channel brings (the next report asked for).
    test::WriteFile(dir_.File("viewer"), "#!/bin/bash\n{ printf '%s\\n' \"$@\"; pwd; } > '" + Record() +
                                             ".tmp'\nmv '" + Record() + ".tmp' '" + Record() +
                                             "'\nIFS= read -r -d '' line <&3 && printf '%s\\n' \"$line\" > '" +
                                             Record() + ".again'\n");
    chmod(dir_.File("viewer").c_str(), 0700);
  }
  void TearDown() override { Notifier::SetCurrent(previous_); }

  std::string Record() const { return dir_.File("viewer.txt"); }
  void Settings(const std::string& exe) {
    test::WriteFile(dir_.File("QX_SOFT.ini"), "[Tessaly6.0]\nEXEFile=" + exe + "\nININame=tessaly.ini\nWorkDir=" +
                                                  dir_.File("work") + "\n");
  }
  std::string WaitForRecord() { return test::WaitForFile(Record()); }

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
  EXPECT_EQ(test::WaitForFile(Record() + ".again"), " DB=" + db + ",ID=126500003,QQ=12,GO=Yes\n");
  EXPECT_EQ(IniFile(dir_.File("tessaly.ini")).GetString("Queries", "ValidationMessages", ""), "All");
  EXPECT_EQ(test::ReadFile(Record()), " DB=" + db + ",ID=126500001,QQ=12,GO=Yes\n" + dir_.File("work") + "\n")
      << "no second viewer";
}

#ifdef NIMBREL_WITH_WINDOW
// The Report button and the viewer it started, over their channel, on each
// backend: the viewer comes up on the notice database (the file, or the data
// source); presses for files whose paths hold a line break or other odd
// bytes reach the open viewer whole, and it shows their reports; a press for
// the first database after them is understood as ever. The viewer runs
// offscreen and tells what its window shows through its window log.
class ReportViewerChannelTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    previous_ = Notifier::SetCurrent(notifier_);
    setenv("NIMBREL_INI", dir_.File("QX_SOFT.ini").c_str(), 1);
    setenv("NIMBREL_VIEWER_WINDOW_LOG", Log().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    test::WriteFile(dir_.File("QX_SOFT.ini"),
                    std::string("[Tessaly6.0]\nEXEFile=") + NIMBREL_VIEWER_PROGRAM + "\nININame=Tessaly.ini\n");
    auto cn = OpenFreshDatabase(GetParam(), dir_);
    WriteReport(*cn, kNotice);
    using Request = ReportViewerLauncher::Request;
    first_ = GetParam() == TestBackend::Sqlite ? Request{"Access", cn->Name(), "", "126500001", "A"}
                                               : Request{"Ingres", "", PostgresDsn(), "126500001", "A"};
  }
  void TearDown() override {
    if (viewer_pid_ > 0) kill(viewer_pid_, SIGTERM);
    unsetenv("NIMBREL_VIEWER_WINDOW_LOG");
    unsetenv("QT_QPA_PLATFORM");
    if (previous_) Notifier::SetCurrent(previous_);
  }

  static constexpr int32_t kNotice = 126500001;
  static void WriteReport(Connection& cn, int32_t ntc_id) {
    RunDdl(cn, NoticeSchemaDdl());
    cn.Execute("INSERT INTO vr_rep_com (ntc_id, oper_id, d_start, d_end) "
               "VALUES (?, 'TESTER', '2026-12-14 10:00:01', '2026-12-14 10:00:05')",
               {Value(ntc_id)});
    cn.Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt, table_name, field_name, "
               "value_val) VALUES (?, 1, 'N01', 1, 'F', 'Administration is not in the reference list', 'notice', "
               "'adm', 'XYZ')",
               {Value(ntc_id)});
  }
  std::string Log() const { return dir_.File("viewer-window.txt"); }
  // Presses Report and gives what the viewer's window shows afterwards.
  std::string Press(const ReportViewerLauncher::Request& request) {
    std::filesystem::remove(Log());
    EXPECT_TRUE(launcher_.ViewReport(IniFile::Settings(), request));
    return test::WaitForFile(Log(), 200);
  }

  TempDir dir_;
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
  ReportViewerLauncher launcher_;
  ReportViewerLauncher::Request first_;
  pid_t viewer_pid_ = 0;
};

TEST_P(ReportViewerChannelTest, AnOpenViewerGetsEveryPathWhole) {
  const std::string started = Press(first_);
  ASSERT_TRUE(started.starts_with("pid\t")) << started;
  viewer_pid_ = std::stoi(started.substr(4));
  const std::string pid_line = started.substr(0, started.find('\n') + 1);
  EXPECT_NE(started.find("\nheader\tReport of notice 126500001\t"), std::string::npos) << started;

  const std::pair<std::string, int32_t> files[] = {
      {"two\nlines.db3", 126500003},
      {"odd \t\x01\xE9, \\ 'q' \"dq\" ;$(x)\r.db3", 126500004},
  };
  for (const auto& [name, ntc_id] : files) {
    const std::string path = dir_.File(name);
    WriteReport(*SqliteConnection::Open(path, /*create=*/true, /*read_only=*/false), ntc_id);
    const std::string shown = Press({"Access", path, "", std::to_string(ntc_id), "A"});
    EXPECT_TRUE(shown.starts_with(pid_line)) << "the open viewer shows it, no second one\n" << shown;
    EXPECT_NE(shown.find("\nheader\tReport of notice " + std::to_string(ntc_id) + "\t"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\tDatabase: " + ShownText::Escaped(path) + "\n"), std::string::npos) << shown;
  }
  const std::string again = Press(first_);
  EXPECT_TRUE(again.starts_with(pid_line)) << again;
  EXPECT_NE(again.find("\nheader\tReport of notice 126500001\t"), std::string::npos) << again;
  EXPECT_TRUE(notifier_->Texts().empty()) << notifier_->Texts()[0];
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportViewerChannelTest, AllBackends(), BackendParamName());
#endif

}  // namespace
}  // namespace nimbrel
