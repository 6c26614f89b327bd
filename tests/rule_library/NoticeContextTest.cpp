// The current-notice context: one per thread, clean after a reset, and the
// connections of a run replaced as a whole.
#include "NoticeContext.h"

#include <gtest/gtest.h>

#include <thread>

#include "SqliteConnection.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

class NoticeContextTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetNoticeContext(); }
  void TearDown() override { ResetNoticeContext(); }
};

TEST_F(NoticeContextTest, EachThreadHasItsOwnContext) {
  CurNtc().CurNtcId = 4711;
  CurNtc().SpaEarth = 'S';
  int32_t seen_id = -1;
  std::string seen_kind = "?";
  std::thread other([&] {
    seen_id = CurNtc().CurNtcId;
    seen_kind = CurNtc().SpaEarth;
    CurNtc().CurNtcId = 42;
  });
  other.join();
  EXPECT_EQ(seen_id, 0);
  EXPECT_EQ(seen_kind, "");
  EXPECT_EQ(CurNtc().CurNtcId, 4711);
}

TEST_F(NoticeContextTest, ResetForgetsTheRunAndItsConnections) {
  TempDir dir;
  std::shared_ptr<Connection> notice = OpenFreshDatabase(TestBackend::Sqlite, dir);
  std::shared_ptr<Connection> rules = OpenFreshDatabase(TestBackend::Sqlite, dir);
  SetDbConnections(notice, rules, nullptr);
  EXPECT_EQ(CurNtc().NtcDbCn, notice);
  EXPECT_EQ(CurNtc().ValDbCn, rules);
  EXPECT_EQ(notice.use_count(), 2);  // borrowed: the context only shares it

  SetDbConnections(rules, rules, rules);  // a second run lets the first one's go
  EXPECT_EQ(notice.use_count(), 1);
  EXPECT_EQ(CurNtc().RefDbCn, rules);

  NoticeContext& ctx = CurNtc();
  ctx.PlanMode = true;
  ctx.FreqOverlapVal = Value(true);
  ctx.AdmMsgKey.rul_id = 'R';
  ctx.CurErrDscr = "left over";
  ResetNoticeContext();
  EXPECT_FALSE(ctx.PlanMode);
  EXPECT_TRUE(ctx.FreqOverlapVal.IsEmpty());
  EXPECT_EQ(ctx.AdmMsgKey.rul_id, "");
  EXPECT_EQ(ctx.CurErrDscr, "");
  EXPECT_EQ(ctx.ValDbCn, nullptr);
  EXPECT_EQ(rules.use_count(), 1);
}

}  // namespace
}  // namespace nimbrel
