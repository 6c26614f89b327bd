// IniFile: the classic profile-string semantics and writes that keep the
// rest of the file and never leave it half-written.
#include "IniFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "TestDatabases.h"

namespace nimbrel {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class IniFileTest : public ::testing::Test {
 protected:
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

  TempDir dir_;
  std::string path_ = dir_.File("QX_SOFT.ini");
  IniFile ini_{path_};
};

TEST_F(IniFileTest, ReadsLikeTheProfileCalls) {
  Write(
      "; settings\n"
      "[Global]\n"
      "Pellidordb = /data/ref.db3  \n"
      "Quoted=\"  padded  \"\n"
      "Empty=\n"
      "Twice=first\n"
      "Twice=second\n"
      "[intl]\r\n"
      "sDate=/\r\n"
      "[GLOBAL]\n"
      "Later=ignored\n");
  struct Case {
    const char* section;
    const char* key;
    const char* default_value;
    size_t buffer;
    const char* expected;
  };
  const Case cases[] = {
      {"GLOBAL", "pellidordb", "x", 200, "/data/ref.db3"},  // any case; blanks around the value go
      {"global", "Quoted", "x", 200, "  padded  "},         // quotes keep what they hold
      {"Global", "Empty", "x", 200, ""},                    // present and empty is not absent
      {"Global", "Twice", "x", 200, "first"},               // the first wins
      {"Global", "Later", "dflt", 200, "dflt"},             // only the first section counts
      {"Global", "Missing", "dflt  ", 200, "dflt"},         // the default loses its trailing blanks
      {"Nowhere", "Key", "", 200, ""},
      {"intl", "sDate", "", 200, "/"},                      // CRLF lines
      {"Global", "Pellidordb", "", 6, "/data"},             // cut to the buffer less one
      {"Global", "Missing", "abcdef", 4, "abc"},
      {"Global", "Pellidordb", "", 0, ""},
      {"Global", "; settings", "d", 200, "d"},              // comments are no entries
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ini_.GetString(c.section, c.key, c.default_value, c.buffer), c.expected) << c.section << "/" << c.key;
    const IniFile::Wanted one[] = {{c.key, c.default_value}};
    EXPECT_EQ(ini_.GetStrings(c.section, one, c.buffer), std::vector<std::string>{c.expected})
        << c.section << "/" << c.key;
  }
  EXPECT_EQ(IniFile(dir_.File("absent.ini")).GetString("Global", "Key", "dflt"), "dflt");

  // Several keys of a section at once, each as it alone would read.
  const IniFile::Wanted several[] = {{"Twice", "x"}, {"Missing", "dflt  "}, {"Empty", "x"}, {"pellidordb", ""}};
  EXPECT_EQ(ini_.GetStrings("Global", several, 8),
            (std::vector<std::string>{"first", "dflt", "", "/data/r"}));
  EXPECT_EQ(IniFile(dir_.File("absent.ini")).GetStrings("Global", several),
            (std::vector<std::string>{"x", "dflt", "x", ""}));
}

// The file's lines as the classic calls split them: a last line without a
// line end counts, blank lines and a file of no lines are no entries; a
// path under a plain file (no such file) gives the defaults, and a folder
// where the file should be cannot be read or written.
TEST_F(IniFileTest, ReadsEveryLineAndTellsAMissingFileFromAnUnreadableOne) {
  Write("[s]\n\na=1\r\nb=2");
  EXPECT_EQ(ini_.GetString("s", "a", "x"), "1");
  EXPECT_EQ(ini_.GetString("s", "b", "x"), "2");
  Write("");
  EXPECT_EQ(ini_.GetString("s", "a", "x"), "x");
  std::ofstream(dir_.File("plain")) << "x";
  EXPECT_EQ(IniFile(dir_.File("plain/QX_SOFT.ini")).GetString("s", "a", "x"), "x");
  const IniFile folder(dir_.File(""));
  EXPECT_EQ(folder.GetString("s", "a", "x"), "x");
  EXPECT_FALSE(folder.WriteString("s", "a", "1"));
}

TEST_F(IniFileTest, CutNeverSplitsACharacter) {
  Write("[s]\nk=\xC3\xA9\xC3\xA9\n");  // two two-byte characters
  EXPECT_EQ(ini_.GetString("s", "k", "", 4), "\xC3\xA9");
  EXPECT_EQ(ini_.GetString("s", "k", "", 5), "\xC3\xA9\xC3\xA9");
}

TEST_F(IniFileTest, IntegersTakeTheLeadingNumber) {
  Write("[s]\na=42\nb= -7x\nc=x7\nd=99999999999\n");
  EXPECT_EQ(ini_.GetInt("s", "a", 1), 42);
  EXPECT_EQ(ini_.GetInt("s", "b", 1), -7);
  EXPECT_EQ(ini_.GetInt("s", "c", 1), 0);
  EXPECT_EQ(ini_.GetInt("s", "d", 1), 2147483647);
  EXPECT_EQ(ini_.GetInt("s", "absent", 5), 5);
}

TEST_F(IniFileTest, WritesKeepTheRestOfTheFile) {
  Write("; keep me\n[Global]\nA=1\n\n[Other]\nB=2\n");
  ASSERT_TRUE(ini_.WriteString("global", "a", "10"));        // replaced in place, spelling kept
  ASSERT_TRUE(ini_.WriteString("Global", "C", "3"));         // added to its section
  ASSERT_TRUE(ini_.WriteString("New", "D", "4"));            // a new section at the end
  ASSERT_TRUE(ini_.WriteString("Other", "B", ""));           // writing nothing removes the key
  ASSERT_TRUE(ini_.WriteString("Other", "Absent", ""));
  EXPECT_EQ(ReadAll(path_), "; keep me\n[Global]\nA=10\nC=3\n\n[Other]\n\n[New]\nD=4\n");
  EXPECT_EQ(ini_.GetString("Other", "B", "gone"), "gone");
}

TEST_F(IniFileTest, RefusedWritesChangeNothing) {
  Write("[s]\nk=v\n");
  for (auto [section, key, value] : {std::tuple{"s", "k", "two\nlines"}, {"s", "k=x", "v"}, {"s]x", "k", "v"},
                                     {"s", "", "v"}, {"s", "[k", "v"}, {"", "k", "v"}}) {
    EXPECT_FALSE(ini_.WriteString(section, key, value)) << section << "/" << key;
  }
  EXPECT_EQ(ReadAll(path_), "[s]\nk=v\n");
  // A folder that cannot be made: nothing is written anywhere.
  std::ofstream(dir_.File("plain")) << "x";
  EXPECT_FALSE(IniFile(dir_.File("plain/sub/QX_SOFT.ini")).WriteString("s", "k", "v"));
}

TEST_F(IniFileTest, NewFilesAreTheOwnersOnly) {
  const std::string path = dir_.File("new/QX_SOFT.ini");
  ASSERT_TRUE(IniFile(path).WriteString("ServerLogin", "SharedPassword", "secret"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // An existing file keeps its mode.
  Write("[s]\n");
  ::chmod(path_.c_str(), 0644);
  ASSERT_TRUE(ini_.WriteString("s", "k", "v"));
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(IniFileLocationTest, SettingsPathFollowsTheEnvironment) {
  auto save = [](const char* name) {
    const char* v = std::getenv(name);
    return v == nullptr ? std::optional<std::string>() : std::optional<std::string>(v);
  };
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) setenv(name, v->c_str(), 1);
    else unsetenv(name);
  };
  const auto ini = save("NIMBREL_INI");
  const auto xdg = save("XDG_CONFIG_HOME");
  const auto home = save("HOME");
  setenv("NIMBREL_INI", "/etc/x/QX_SOFT.ini", 1);
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(IniFile::SettingsPath(), "/etc/x/QX_SOFT.ini");
  EXPECT_EQ(IniFile::SettingsFolder(), "/etc/x");
  unsetenv("NIMBREL_INI");
  EXPECT_EQ(IniFile::SettingsPath(), "/cfg/nimbrel/QX_SOFT.ini");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(IniFile::SettingsPath(), "/home/u/.config/nimbrel/QX_SOFT.ini");
  restore("NIMBREL_INI", ini);
  restore("XDG_CONFIG_HOME", xdg);
  restore("HOME", home);
}

}  // namespace
}  // namespace nimbrel
