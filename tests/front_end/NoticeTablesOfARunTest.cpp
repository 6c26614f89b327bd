// The notice tables a run checks for before it starts, on both engines: a
// notice database without a table that only some notices' runs read serves
// the others, and refuses those.
#include <gtest/gtest.h>

#include "DemoRunFixture.h"

namespace nimbrel {
namespace {

class NoticeTablesOfARunTest : public test::DemoRunFixture {};

// Planned straps are read by the runs of plan notices only: an earth
// station runs on a database without them, a plan notice is refused before
// anything of it is touched.
TEST_P(NoticeTablesOfARunTest, ATableOnlyPlanRunsReadStopsOnlyThem) {
  if (GetParam() == TestBackend::Postgres) {
    cn_->Execute("DROP TABLE pl_strap");
  } else {
    SqliteConnection::Open(dir_.File("pristine_demo_notices.db3"), false, false)->Execute("DROP TABLE pl_strap");
  }
  const RunResult earth = Run("126500003");
  EXPECT_EQ(earth.end, RunEnd::Completed) << earth.reason;

  const auto plan_report = [&] {
    return basic::CLng(Notices()->Scalar("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 126500005"));
  };
  const int32_t before = plan_report();
  const RunResult plan = Run("126500005");
  EXPECT_EQ(plan.end, RunEnd::NotStarted);
  EXPECT_NE(plan.reason.find("lacks the table(s) pl_strap."), std::string::npos) << plan.reason;
  EXPECT_EQ(plan_report(), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, NoticeTablesOfARunTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
