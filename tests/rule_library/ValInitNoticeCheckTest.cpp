// Reading and classifying the notice at the start of a run: the notice
// look-up once per backend, and the provision and category tables.
#include "NoticeClassification.h"

#include <gtest/gtest.h>

#include <string>

#include "DdlScript.h"
#include "NoticeContext.h"
#include "ReportTables.h"
#include "SchemaScripts.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

// Each backend starts from a database with the notice table alone and one row, id 100, so the
// look-up has one known hit and every other id is a miss.
class ValInitNoticeCheckTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    ResetNoticeContext();
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    RunDdl(*cn_, TableDdl(NoticeSchemaDdl(), "notice"));
    // The blanks around prov and the NULL in f_aa_type are deliberate: they show that the
    // provision comes back untrimmed and that a null comes back as one blank.
    cn_->Execute(
        "INSERT INTO notice (ntc_id, act_code, ntc_type, prov, ntf_rsn, st_cur, f_aa_type, plan_id)"
        " VALUES (100, 'A', 'G', ' 9.11A ', 'N', '07', NULL, 'P1')");
    // CheckNtcId takes no connection argument, so the database has to be registered here before a
    // test calls it.
    SetDbConnections(cn_, nullptr, nullptr);
  }
  void TearDown() override { ResetNoticeContext(); }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

TEST_P(ValInitNoticeCheckTest, CheckNtcIdReadsTheNoticeOrTellsItIsMissing) {
  // The start values differ from everything the row holds, so each match below proves that the
  // call wrote that variable.
  std::string type = "-", act = "-", prov = "-", st = "-", aa = "-", rsn = "-", plan = "-", flag = "X";
  EXPECT_TRUE(CheckNtcId(100, type, act, prov, st, aa, rsn, plan, flag));
  EXPECT_EQ(flag, " ");
  EXPECT_EQ(type, "G");
  EXPECT_EQ(act, "A");
  EXPECT_EQ(prov, " 9.11A ");  // not trimmed
  EXPECT_EQ(st, "07");
  EXPECT_EQ(aa, " ");  // null
  EXPECT_EQ(rsn, "N");
  EXPECT_EQ(plan, "P1");

  // Only type is put back to "-"; it shows that a miss leaves the caller's value alone. A missing
  // notice returns false with a blank flag, because the query itself worked.
  type = '-';
  EXPECT_FALSE(CheckNtcId(4711, type, act, prov, st, aa, rsn, plan, flag));
  EXPECT_EQ(flag, " ");
  EXPECT_EQ(type, "-");

  // Without the table the query itself fails. The result is false as for a missing notice, so only
  // the flag "E" tells the two apart.
  cn_->Execute("DROP TABLE notice");
  EXPECT_FALSE(CheckNtcId(100, type, act, prov, st, aa, rsn, plan, flag));
  EXPECT_EQ(flag, "E");
  EXPECT_EQ(type, "-");
}

INSTANTIATE_TEST_SUITE_P(Backends, ValInitNoticeCheckTest, AllBackends(), BackendParamName());

TEST(NoticeClassificationTest, PlanListProvisions) {
  for (const char* prov : {"6.2", "  6.2  ", "4.1.26", "8.2"}) EXPECT_TRUE(IsPlanListProv(prov)) << prov;
  // The whole code must match: "6.20" and "6.2A" begin with the listed "6.2" and are still
  // refused.
  for (const char* prov : {"6.20", "6.2A", "", "9.11A"}) EXPECT_FALSE(IsPlanListProv(prov)) << prov;
}

TEST(NoticeClassificationTest, NgR46Provisions) {
  struct Case {
    const char* prov;
    Value aa_type;
    bool expected;
  };
  // Three codes qualify whatever the second argument is, while "11.2" needs exactly "R". Blanks
  // are ignored around the provision but not in the type, so " 9.11A " passes and " R" does not;
  // case counts in both.
  const Case cases[] = {
      {" 9.11A ", Value::Null(), true}, {"RS46", Value("N"), true}, {"S9.11A", Value(), true},
      {"11.2", Value("R"), true},       {"11.2", Value("r"), false}, {"11.2", Value::Null(), false},
      {"11.2", Value(" R"), false},     {"9.11a", Value(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNgR46Prov(c.prov, c.aa_type), c.expected) << c.prov << " " << c.aa_type.Debug();
  }
}

TEST(NoticeClassificationTest, ValidationCategories) {
  struct Case {
    Value reason;
    const char* prov;
    int16_t category;
  };
  // Reason and provision decide together, and 0 means no category. Nothing is trimmed or
  // case-folded here: "4.1.3 " with a trailing blank and reason "b" both give 0.
  const Case cases[] = {
      {Value("B"), "RES42", 1},      {Value("B"), "A30-30A", 3},     {Value("B"), "5.1.2", 0},
      {Value("N"), "5.1.2/5.1.6", 2}, {Value("N"), "11.2", 4},        {Value("N"), "A30B#8.1", 6},
      {Value("P"), "A30B#6.1T", 5},  {Value("P"), "8.1", 6},         {Value("P"), "A30B#7.2", 7},
      {Value("A"), "4.1.3", 0},      {Value("b"), "4.1.3", 0},       {Value::Null(), "4.1.3", 0},
      {Value("B"), "4.1.3 ", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetValCat(c.reason, Value(c.prov)), c.category) << c.reason.Debug() << " " << c.prov;
  }
  // A null provision stands outside the table because the prov field there is a C string.
  EXPECT_EQ(GetValCat(Value("B"), Value::Null()), 0);
}

}  // namespace
}  // namespace nimbrel
