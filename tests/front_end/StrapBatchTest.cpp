// The program run on the demo plan notice with the straps option on and off:
// the planned-strap, strap, NGMA and strap-consistency validators run (none
// is named as not built) and their findings reach the report; the notice
// database gets nothing but the report.
#include <gtest/gtest.h>

#include "BasicRuntime.h"
#include "ProgramRunner.h"
#include "SqliteConnection.h"

namespace nimbrel {
namespace {

class StrapBatchTest : public ::testing::Test {
 protected:
  void SetUp() override { notices_ = test::CopyDemoSet(dir_); }

  std::string Line(const char* strapopt) const { return test::BatchLine(notices_, "126500005", strapopt); }

  int32_t Count(const std::string& sql) {
    auto cn = SqliteConnection::Open(notices_, false, true);
    return basic::CLng(cn->Scalar(sql));
  }

  TempDir dir_;
  std::string notices_;
};

TEST_F(StrapBatchTest, TheStrapValidatorsRunWhenTheStrapsOptionIsOn) {
  for (const char* strapopt : {"Y", "N"}) {
    SCOPED_TRACE(strapopt);
    const int32_t objects = Count("SELECT count(*) FROM sqlite_master");
    const test::ProgramRun run = test::RunProgram(dir_, {Line(strapopt)});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (const char* name : {"ValPlStrap", "ValStrap", "ValNgma", "ValStrapXtend"}) {
      EXPECT_EQ(run.err.find(std::string(name) + ": skipped"), std::string::npos) << name << "\n" << run.err;
    }
    const bool on = std::string(strapopt) == "Y";
    EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 126500005 AND table_name = 'pl_strap'") > 0,
              true);
    EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 126500005 AND table_name = 'strap'") > 0, on);
    EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 126500005 AND table_name = 'ngma'") > 0, on);
    EXPECT_EQ(Count("SELECT count(*) FROM sqlite_master"), objects) << "no stored query left behind";
  }
}

}  // namespace
}  // namespace nimbrel
