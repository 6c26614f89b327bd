#include "RunNeeds.h"

#include <gtest/gtest.h>

#include "FrontEndTestFiles.h"
#include "SqliteConnection.h"

namespace nimbrel {
namespace {

class RunNeedsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"demo_notices.db3", "demo_rules.db3", "demo_reference.db3"}) test::CopyDemo(dir_, name);
  }
  std::shared_ptr<Connection> Open(const char* name, bool read_only = false) {
    return SqliteConnection::Open(dir_.File(name), false, read_only);
  }
  std::string Missing(bool notice_read_only = false) {
    return RunNeeds::Missing(*Open("demo_notices.db3", notice_read_only), "notices.db3", *Open("demo_rules.db3"),
                             "rules.db3", *Open("demo_reference.db3"));
  }

  TempDir dir_;
};

TEST_F(RunNeedsTest, EachMissingPieceIsNamed) {
  EXPECT_EQ(Missing(), "");
  EXPECT_EQ(Missing(/*notice_read_only=*/true),
            "The notice database notices.db3 is read only: this account may not write it.");
  struct Case {
    const char* database;
    const char* drop;
    std::string message;
  };
  const Case cases[] = {
      {"demo_rules.db3", "DROP TABLE vr_dpnd", "The rules database rules.db3 lacks the table(s) vr_dpnd."},
      {"demo_rules.db3", "DELETE FROM vr_val_msg",
       "The rules database rules.db3 holds no message texts (its table vr_val_msg is empty)"},
      {"demo_reference.db3", "DROP TABLE rf_morvik", "lacks the table(s) rf_morvik."},
      {"demo_notices.db3", "DROP TABLE com_el", "The notice database notices.db3 lacks the table(s) com_el."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    const std::string kept = test::ReadFile(dir_.File(c.database));
    Open(c.database)->Execute(c.drop);
    const std::string missing = Missing();
    EXPECT_NE(missing.find(c.message), std::string::npos) << missing;
    test::WriteFile(dir_.File(c.database), kept);
  }
}

}  // namespace
}  // namespace nimbrel
