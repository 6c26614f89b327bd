// The program run on the demo plan notice and the demo constellation: the
// notice-link and orbit-link validators run (neither is named as not built)
// and their findings reach the report.
#include <gtest/gtest.h>

#include "BasicRuntime.h"
#include "ProgramRunner.h"
#include "SqliteConnection.h"

namespace nimbrel {
namespace {

class LinkBatchTest : public ::testing::Test {
 protected:
  void SetUp() override { notices_ = test::CopyDemoSet(dir_); }

  test::ProgramRun Run(const char* ntc_id) {
    return test::RunProgram(dir_, {test::BatchLine(notices_, ntc_id)});
  }

  int32_t Count(const std::string& sql) {
    auto cn = SqliteConnection::Open(notices_, false, true);
    return basic::CLng(cn->Scalar(sql));
  }

  TempDir dir_;
  std::string notices_;
};

TEST_F(LinkBatchTest, ThePlanNoticesLinksAreValidated) {
  const test::ProgramRun run = Run("126500005");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err.find("ValNtcLnk: skipped"), std::string::npos) << run.err;
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 126500005 AND table_name = 'ntc_lnk' "
                  "AND val_no = 790 AND rul_id = '21'"),
            1);
}

TEST_F(LinkBatchTest, TheConstellationsOrbitLinksAreValidated) {
  const test::ProgramRun run = Run("126500006");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err.find("ValOrbitLnk: skipped"), std::string::npos) << run.err;
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 126500006 AND table_name = 'orbit_lnk'"), 2);
}

}  // namespace
}  // namespace nimbrel
