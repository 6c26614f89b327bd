// DatabaseWaits: the settings' lock wait and statement timeout are whole
// seconds from 1 to the longest wait both engines take (2^31 - 1 ms); any
// other value is refused with a text naming the entry, its range and the
// settings file, and no database opens with it, on a file as on a server.
#include "DatabaseWaits.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Error.h"
#include "IniFile.h"
#include "TamblinTestSupport.h"
#include "cDb.h"

namespace nimbrel {
namespace {

using namespace testing_support;

class DatabaseWaitsTest : public ::testing::Test {
 protected:
  void Write(const std::string& text) { std::ofstream(settings_.Path()) << text; }

  TempDir dir_;
  ScopedSettingsFile settings_{dir_};
};

TEST_F(DatabaseWaitsTest, TakesWholeSecondsFromOneToTheLongestWaitBothEnginesTake) {
  struct Case {
    const char* value;
    int seconds;  // 0: refused
  };
  const Case cases[] = {
      {"1", 1},
      {"2147483", 2147483},  // 2147483000 ms: still a signed 32-bit count
      {"+60", 60},
      {"0060", 60},
      {" 45 ", 45},
      {"\"90\"", 90},
      {"2147484", 0},  // a server refuses its milliseconds
      {"99999999999999999999", 0},
      {"0", 0},
      {"-5", 0},
      {"+", 0},
      {"1.5", 0},
      {"30s", 0},
      {"abc", 0},
  };
  for (const char* key : {"LockWaitSeconds", "StatementTimeoutSeconds"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(key) + "=" + c.value);
      Write(std::string("[Database]\n") + key + "=" + c.value + "\n");
      const IniFile settings(settings_.Path());
      const std::string problem = DatabaseWaits::Problem(settings);
      if (c.seconds == 0) {
        EXPECT_EQ(problem, "The settings file " + settings_.Path() + " holds [Database] " + key + "=" +
                               c.value + ": it must be a whole number of seconds from 1 to 2147483 " +
                               "(without the entry it is " +
                               (std::string(key) == "LockWaitSeconds" ? "60" : "300") + " s).");
        const Error e = CaughtError([&] { DatabaseWaits::FromSettings(settings); });
        EXPECT_EQ(e.Number(), err::kInvalidCall);
        EXPECT_EQ(e.Source(), "DatabaseWaits");
        EXPECT_EQ(e.Description(), problem);
        // What a message about a wait quotes: the default.
        const DatabaseWaits told = DatabaseWaits::CurrentForMessage();
        EXPECT_EQ(told.lock_wait.count(), 60);
        EXPECT_EQ(told.statement_timeout.count(), 300);
        continue;
      }
      EXPECT_EQ(problem, "");
      const DatabaseWaits waits = DatabaseWaits::FromSettings(settings);
      const bool lock = std::string(key) == "LockWaitSeconds";
      EXPECT_EQ(waits.lock_wait.count(), lock ? c.seconds : 60);
      EXPECT_EQ(waits.statement_timeout.count(), lock ? 300 : c.seconds);
    }
  }
}

// An entry without a value is none, as the settings file's writer has it;
// neither it nor an absent one is refused.
TEST_F(DatabaseWaitsTest, AnAbsentOrEmptyEntryKeepsItsDefault) {
  for (const char* text : {"", "[GLOBAL]\nPellidordb=x\n", "[Database]\nLockWaitSeconds=\nStatementTimeoutSeconds=\n"}) {
    SCOPED_TRACE(text);
    Write(text);
    const DatabaseWaits waits = DatabaseWaits::Current();
    EXPECT_EQ(waits.lock_wait.count(), 60);
    EXPECT_EQ(waits.statement_timeout.count(), 300);
    EXPECT_EQ(DatabaseWaits::Problem(IniFile(settings_.Path())), "");
  }
}

// Every opening reads the waits first: a refused one opens nothing, on a
// file as on a server, and says why under its own source.
class OpeningWithRefusedWaitsTest : public TamblinFixture {};

TEST_P(OpeningWithRefusedWaitsTest, OpensNothing) {
  auto db = OpenNoticeDb(GetParam(), dir_);
  ASSERT_TRUE(db->Cn());
  std::ofstream(settings_.Path()) << "[Database]\nStatementTimeoutSeconds=2147484\n";
  auto again = std::make_shared<cDb>();
  again->DsName(db->DsName());
  if (GetParam() == TestBackend::Sqlite) again->DBName(db->Cn()->Name());
  again->NTUserid(Value(GetParam() == TestBackend::Sqlite ? "NONAME" : "POSTGRES"));
  const Error e = CaughtError([&] { again->InitConnection(); });
  EXPECT_EQ(e.Number(), err::kInvalidCall);
  EXPECT_EQ(e.Source(), "DatabaseWaits");
  EXPECT_NE(e.Description().find("[Database] StatementTimeoutSeconds=2147484: it must be a whole number of seconds "
                                 "from 1 to 2147483"),
            std::string::npos)
      << e.Description();
  EXPECT_FALSE(again->Cn());
}

INSTANTIATE_TEST_SUITE_P(Backends, OpeningWithRefusedWaitsTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
