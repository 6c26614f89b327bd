// Which shared libraries the program maps: a batch run none of the window's
// (no Qt, not the window module), a start without batch keys the window
// module and Qt. The dynamic loader's own record of every file it maps
// (LD_DEBUG=files) is the witness, so a Qt library pulled in by any route,
// linked or opened later, shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "DisplaySockets.h"
#include "ProgramRunner.h"

namespace nimbrel {
namespace {

class ProgramLibrariesTest : public ::testing::Test {
 protected:
  // Runs the program with the loader's record going to files in dir_ and
  // gives that record, every process's file joined.
  test::ProgramRun Run(std::vector<std::string> args, std::vector<std::string> env, std::string& loaded) {
    env.push_back("LD_DEBUG=files");
    env.push_back("LD_DEBUG_OUTPUT=" + dir_.File("loader"));
    const test::ProgramRun run = test::WaitProgram(test::StartProgram(dir_, std::move(args), "std", env));
    loaded.clear();
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
      if (entry.path().filename().string().starts_with("loader.")) {
        loaded += test::ReadFile(entry.path().string());
        std::filesystem::remove(entry.path());  // the next run's record is its own
      }
    }
    return run;
  }

  TempDir dir_;
};

TEST_F(ProgramLibrariesTest, ABatchRunMapsNoLibraryOfTheWindow) {
  const std::string notices = test::CopyDemoSet(dir_);
  std::string loaded;
  const test::ProgramRun run =
      Run({"--print-report", test::BatchLine(notices, "126500001")},
          {}, loaded);

  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("126500001"), std::string::npos) << "the report was printed";
  ASSERT_NE(loaded.find("libsqlite3"), std::string::npos) << "the loader's record is read:\n" << loaded;
  EXPECT_EQ(loaded.find("libQt"), std::string::npos) << loaded;
  EXPECT_EQ(loaded.find("nimbrel-window"), std::string::npos) << loaded;
}

#ifdef NIMBREL_WITH_WINDOW
// The other side, which also shows that the record above would name Qt: the
// window path opens the module beside the program, and the module Qt. With
// no display to show on, or only displays where nothing answers or an X
// server lacks the screen named (where the toolkit would abort), the window
// says which and the program ends (2).
TEST_F(ProgramLibrariesTest, AStartWithoutBatchKeysOpensTheWindowModuleAndQt) {
  test::WriteFile(dir_.File("QX_SOFT.ini"), "");
  const std::string silent = test::UnansweredX11Display();
  const test::AnsweringX11Display x11;  // of one screen
  ASSERT_FALSE(x11.Name().empty());
  const std::string window = "nimbrel: the main window ";
  const std::string batch = "; give the batch keys for a run without a window (see --help)\n";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"QT_QPA_PLATFORM=offscreen"}, window + "needs a display and there is none" + batch},
      {{"QT_QPA_PLATFORM=", "WAYLAND_DISPLAY=", "DISPLAY=" + silent},
       window + "cannot reach its display: nothing answers at DISPLAY=" + silent + batch},
      {{"QT_QPA_PLATFORM=", "WAYLAND_DISPLAY=", "DISPLAY=" + x11.Name() + ".5"},
       window + "cannot reach its display: the X server at DISPLAY=" + x11.Name() + ".5 has no screen 5" + batch},
      {{"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY=wayland-bogus", "XDG_RUNTIME_DIR=" + dir_.Path()},
       window + "cannot reach its display: nothing answers at WAYLAND_DISPLAY=wayland-bogus" + batch},
  };
  const std::string module =
      std::filesystem::path(NIMBREL_PROGRAM).parent_path().string() + "/nimbrel-window.so";
  for (const auto& [env, message] : cases) {
    SCOPED_TRACE(env.back());
    std::string loaded;
    const test::ProgramRun run = Run({}, env, loaded);

    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_EQ(run.err, message);
    EXPECT_NE(loaded.find("file=" + module), std::string::npos) << loaded;
    EXPECT_NE(loaded.find("libQt6Widgets"), std::string::npos) << loaded;
  }
}
#endif

}  // namespace
}  // namespace nimbrel
