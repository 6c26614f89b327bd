/*
 * Checks how the viewer's start arguments turn into a database and a notice id, or into an error
 * text. Each case is parsed afresh: accepted lines must leave the error empty, refused ones must
 * give a message with a known start.
 */
#include "ViewerArguments.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(ViewerArgumentsTest, ReadsTheLineTheReportButtonBuilds) {
  struct Case {
    std::vector<std::string> args;
    std::string database;
    int32_t ntc_id;
  };
  // The id 012345678 is read as decimal despite its leading zero. The last case spreads the keys
  // over separate arguments, in lower case and without GO.
  const Case cases[] = {
      {{" DB=/data/ntc.db3,ID=012345678,QQ=12,GO=Yes"}, "/data/ntc.db3", 12345678},
      {{" DB=NTC-ING,ID=126500001,QQ=12,GO=Yes"}, "NTC-ING", 126500001},
      // A comma inside the file's path stays in the path.
      {{" DB=/data/a,b.db3,ID=1,QQ=12,GO=Yes"}, "/data/a,b.db3", 1},
      {{"DB=/data/with blank.db3", "id=7", "qq=12"}, "/data/with blank.db3", 7},
  };
  for (const Case& c : cases) {
    const ViewerArguments parsed = ViewerArguments::Parse(c.args);
    EXPECT_EQ(parsed.Error(), "") << c.args[0];
    EXPECT_EQ(parsed.Database(), c.database);
    EXPECT_EQ(parsed.NtcId(), c.ntc_id);
  }
}

TEST(ViewerArgumentsTest, RefusesALineItCannotUse) {
  // 1234567890 would fit an int32_t but is refused all the same.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "No database was given (DB=)."},
      {{" ID=1,QQ=12,GO=Yes"}, "No database was given (DB=)."},
      {{" DB=/d/n.db3,QQ=12,GO=Yes"}, "The notice id '' is not a notice id"},
      {{" DB=/d/n.db3,ID=12a,QQ=12,GO=Yes"}, "The notice id '12a' is not a notice id"},
      {{" DB=/d/n.db3,ID=1234567890,QQ=12"}, "The notice id '1234567890' is not a notice id"},
      {{" DB=/d/n.db3,ID=1,QQ=7,GO=Yes"}, "Query QQ=7 is not known here"},
      {{"/d/n.db3"}, "The viewer is started as:"},
  };
  for (const auto& [args, start] : cases) {
    const ViewerArguments parsed = ViewerArguments::Parse(args);
    // Prints the error rather than args[0], since the first case has no arguments.
    EXPECT_TRUE(parsed.Error().starts_with(start)) << parsed.Error();
  }
}

}  // namespace
}  // namespace nimbrel
