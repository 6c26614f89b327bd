/*
 * Checks the notice of a newer build, from the version file to the sound played with it. The
 * version file is read through IniFile and compared with the running build, which gives the
 * outcome's flags, message, title and sound name. That name is then looked up in the program's
 * folder and handed to the player set in the settings file. Each test writes its own files in
 * temporary folders, so none depends on another.
 */
#include "UpdateCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>


#include "FrontEndTestFiles.h"
#include "IniFile.h"

namespace nimbrel {
namespace {

// The running build: 600001 in a version file is the same build and gives no notice, 600002 is the
// smallest that does.
constexpr int32_t kMySeq = 600001;

TEST(UpdateCheckTest, TellsOfANewerBuildOnly) {
  struct Case {
    std::string file;  // version file text; "-" for no file
    bool newer;
    bool required;
  };
  // The section name matches whatever its letter case, and 600002x still counts as newer while abc
  // does not. An update is required only when the whole value is yes: YES is enough, yes please is
  // not.
  const Case cases[] = {
      {"-", false, false},
      {"[Nimbrel_V6]\nVersionSeqNo=\n", false, false},
      {"[Nimbrel_V6]\nVersionSeqNo=600001\nVersionNoLit=6.2.1\n", false, false},
      {"[Nimbrel_V6]\nVersionSeqNo=abc\n", false, false},
      {"[Other]\nVersionSeqNo=700000\n", false, false},
      {"[nimbrel_v6]\nVersionSeqNo=600002\nUpdateRequired=no\n", true, false},
      {"[Nimbrel_V6]\nVersionSeqNo=600002x\nUpdateRequired=YES\n", true, true},
      {"[Nimbrel_V6]\nVersionSeqNo=600002\nUpdateRequired=yes please\n", true, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.file != "-") test::WriteFile(dir.File("update.inf"), c.file);
    const auto outcome = UpdateCheck::Check4NewerVersion(IniFile(dir.File("update.inf")), kMySeq, "6.2.1");
    EXPECT_EQ(outcome.newer, c.newer) << c.file;
    EXPECT_EQ(outcome.required, c.required) << c.file;
    if (!c.newer) {
      EXPECT_EQ(outcome.text, "") << c.file;
    }
  }
}

TEST(UpdateCheckTest, MessageNamesBothBuildsAndEndsWithTheComments) {
  TempDir dir;
  test::WriteFile(dir.File("update.inf"),
                  "[Nimbrel_V6]\nVersionSeqNo=600002\nVersionNoLit=6.2.2\nUpdateComments=Fixes the beam check.\n"
                  "UpdateNotifySound=tada.wav\n");
  const auto outcome = UpdateCheck::Check4NewerVersion(IniFile(dir.File("update.inf")), kMySeq, "6.2.1");
  EXPECT_EQ(outcome.text,
            "NB!  There is a newer version of Nimbrel available!  You are currently using version 6.2.1 (build  "
            "600001).\n\nTo update your Nimbrel software to version 6.2.2 (build  600002), please run the Nimbrel "
            "setup from the m:drive.\n\nFixes the beam check.");
  EXPECT_EQ(outcome.title, "QX Nimbrel Version Control  ( 600001 )");
  EXPECT_EQ(outcome.sound, "tada.wav");
}

// The version file comes from a share anyone may write to: its sound name
// must never lead the player out of the program's folder.
TEST(UpdateCheckTest, SoundIsOnlyTakenFromTheProgramFolder) {
  TempDir program;
  TempDir elsewhere;
  test::WriteFile(program.File("tada.wav"), "RIFF");
  test::WriteFile(elsewhere.File("evil.wav"), "RIFF");
  mkdir(program.File("sub").c_str(), 0700);
  const std::string dir = program.Path() + "/";
  // Only the part after the last slash or backslash counts. evil.wav exists, but not in the
  // program's folder, and sub is there but is a directory, so neither gives a file.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"tada.wav", program.File("tada.wav")},
      {"m:\\qx_soft\\sounds\\tada.wav", program.File("tada.wav")},
      {"../../somewhere/tada.wav", program.File("tada.wav")},
      {elsewhere.File("evil.wav"), std::nullopt},
      {"missing.wav", std::nullopt},
      {"sub", std::nullopt},
      {"..", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [sound, expected] : cases) EXPECT_EQ(UpdateCheck::SoundFile(dir, sound), expected) << sound;
}

TEST(UpdateCheckTest, SoundPlaysThroughTheConfiguredPlayerWithoutTouchingOurFolder) {
  TempDir dir;
  test::WriteFile(dir.File("tada.wav"), "RIFF");
  const std::string record = dir.File("played.txt");
  // The script writes its arguments one per line and renames the finished record into place, so
  // the wait below cannot read a half-written one.
  test::WriteFile(dir.File("player"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + ".tmp'\nmv '" + record +
                                          ".tmp' '" + record + "'\n");
  chmod(dir.File("player").c_str(), 0700);
  test::WriteFile(dir.File("QX_SOFT.ini"), "[Nimbrel_V6]\nSoundPlayer=" + dir.File("player") + "\n");
  const IniFile settings(dir.File("QX_SOFT.ini"));
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);

  // Neither call plays: the first names a sound that is not there, the second has no player set.
  EXPECT_FALSE(UpdateCheck::PlaySound(settings, dir.Path() + "/", "none.wav"));
  EXPECT_FALSE(UpdateCheck::PlaySound(IniFile(dir.File("missing.ini")), dir.Path() + "/", "tada.wav"));
  ASSERT_TRUE(UpdateCheck::PlaySound(settings, dir.Path() + "/", "C:\\windows\\media\\tada.wav"));
  EXPECT_EQ(test::WaitForFile(record), dir.File("tada.wav") + "\n");
  char after[4096];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(before, after);
}

}  // namespace
}  // namespace nimbrel
