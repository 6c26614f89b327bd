/*
 * Runs the fix tool launcher against small programs and checks what it leaves in the settings
 * file, what the tool receives and what the user is told. Each test sets EXEName in a private
 * settings file, then calls the launcher, which reads it from there. A recording notifier stands
 * in for the current one during a test, so messages can be compared as text.
 */
#include "FixToolLauncher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>

#include "FrontEndTestFiles.h"
#include "IniFile.h"
#include "RecordingNotifier.h"

namespace nimbrel {
namespace {

class FixToolLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = Notifier::SetCurrent(notifier_); }
  void TearDown() override { Notifier::SetCurrent(previous_); }

  // A tool that writes its arguments, one a line, beside itself.
  std::string MakeTool(const std::string& folder) {
    std::filesystem::create_directories(folder);
    const std::string tool = folder + "/f x";
    test::WriteFile(tool, "#!/bin/sh\nfor a in \"$0\" \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
    // The launcher starts the script directly, which needs the execute permission that a newly
    // written file lacks.
    chmod(tool.c_str(), 0700);
    return tool;
  }

  TempDir dir_;
  // Built from dir_, so it must stay declared after it.
  IniFile settings_{dir_.File("QX_SOFT.ini")};
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
};

TEST_F(FixToolLauncherTest, StartsTheToolWithoutAShellAndWaitsForIt) {
  // Blanks and shell characters stay part of the path (EXEName keeps 50 characters).
  const std::string folder = dir_.File("a b;c$(x)");
  const std::string tool = MakeTool(folder);
  // A longer path would be cut at 50 characters and name no file, so a long temporary folder fails
  // here with a clear cause.
  ASSERT_LE(tool.size(), 50u) << tool;
  ASSERT_TRUE(settings_.WriteString("KadrixFIXV6", "EXEName", tool));

  const auto status = FixToolLauncher::RunFixThings(settings_, "SQLITEDSN", "/data/notices.db3", 126500001);

  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status));
  // The first line is the script's own path ($0), the second its single argument. Reading the file
  // straight after the call relies on the launcher having waited.
  EXPECT_EQ(test::ReadFile(folder + "/args.txt"), tool + "\nFeldane_V6\n");
  EXPECT_EQ(settings_.GetString("KadrixFIXV6", "CurDatabase", ""), "/data/notices.db3");
  EXPECT_EQ(settings_.GetString("KadrixFIXV6", "Ntc_id", ""), "126500001");
  EXPECT_TRUE(notifier_->Texts().empty());
}

TEST_F(FixToolLauncherTest, ServerDataSourceIsTheDatabaseTheToolGets) {
  ASSERT_TRUE(settings_.WriteString("KadrixFIXV6", "EXEName", "/bin/true"));
  FixToolLauncher::RunFixThings(settings_, "CENTRAL-ING", "Ingres: CENTRAL-ING", 7);
  // The data source name is stored here, not the display text "Ingres: CENTRAL-ING"; with
  // SQLITEDSN above it was the file path.
  EXPECT_EQ(settings_.GetString("KadrixFIXV6", "CurDatabase", ""), "CENTRAL-ING");
  EXPECT_EQ(settings_.GetString("KadrixFIXV6", "Ntc_id", ""), "7");
}

TEST_F(FixToolLauncherTest, ToolThatIsNotThereOrNotAbsoluteIsNotStarted) {
  struct Case {
    std::string exe_name;
    std::string message;
  };
  const Case cases[] = {
      {"", "KADRIXFIXDB not installed.  Please install it and try again."},
      {"true", "KadrixFixDB is not started: EXEName must be an absolute path (true)."},
  };
  for (const Case& c : cases) {
    notifier_->Clear();
    settings_.WriteString("KadrixFIXV6", "EXEName", c.exe_name);
    EXPECT_FALSE(FixToolLauncher::RunFixThings(settings_, "", "/n.db3", 5).has_value()) << c.exe_name;
    EXPECT_EQ(notifier_->Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(settings_.GetString("KadrixFIXV6", "Ntc_id", ""), "") << "nothing written when not started";
  }
  EXPECT_FALSE(FixToolLauncher::ExecuteAndWait(dir_.File("missing"), "Feldane_V6").has_value());
}

TEST_F(FixToolLauncherTest, ExeNameIsCutToFiftyCharacters) {
  settings_.WriteString("KadrixFIXV6", "EXEName", "/" + std::string(59, 'x'));
  // The name set is 1 + 59 = 60 characters; the slash and 49 of the x make up the 50 kept.
  EXPECT_EQ(FixToolLauncher::GetPrintExeName(settings_, "KadrixFIXV6"), "/" + std::string(49, 'x'));
}

}  // namespace
}  // namespace nimbrel
