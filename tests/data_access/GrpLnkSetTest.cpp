// The links of a group to other groups: the record carries the non-key
// columns only, on both backends.
#include <gtest/gtest.h>

#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "cGRP_LNKset.h"

namespace nimbrel {
namespace {

// Group 1 starts with two links, stored with linked group 30 ahead of 20, so a selection left in
// insertion order would show. The tests select with Init or start a row with AddNew, change the
// record from CurrentObject, and compare the table through direct SQL after Save.
class GrpLnkSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    // A skip in the base SetUp returns from that function only, so without this check the inserts
    // would still run.
    if (IsSkipped()) return;
    Exec("INSERT INTO grp_lnk (grp_id, lnk_grp_id, ntc_id, lnk_ntc_id, ntf_rsn, lnk_ntf_rsn) VALUES "
         "(1, 30, 100, 300, 'N', 'C'), (1, 20, 100, 200, 'N', 'A')");
  }
};

TEST_P(GrpLnkSetTest, InitOrdersByLinkedGroupAndLoadsNoKeys) {
  cGRP_LNKset set;
  set.Init(Value(1), Value::Null());
  EXPECT_EQ(basic::CLng(set.CurrentObject()->lnk_ntc_id()), 200);
  set.Reposition("30");
  auto rec = set.CurrentObject();
  EXPECT_EQ(basic::CLng(rec->lnk_ntc_id()), 300);
  EXPECT_EQ(Text(rec->lnk_ntf_rsn()), "C");
  // Loading leaves the record's keys at their starting values: the row's grp_id is 1, yet the
  // record reads 0.
  EXPECT_EQ(rec->grp_id().RawLong(), 0);
  EXPECT_TRUE(rec->lnk_grp_id().IsEmpty());
  EXPECT_EQ(ErrorNumber([&] { set.Reposition("x"); }), err::kTypeMismatch);
}

TEST_P(GrpLnkSetTest, AddNewStoresAllColumnsAndSaveNeverMovesTheKeys) {
  cGRP_LNKset set;
  set.AddNew(2, 40);
  auto rec = set.CurrentObject();
  rec->ntc_id(Value(100));
  rec->lnk_ntc_id(Value(400));
  rec->ntf_rsn(Value("N"));
  rec->lnk_ntf_rsn(Value("B"));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grp_lnk WHERE grp_id = 2 AND lnk_grp_id = 40 AND ntc_id = 100 AND "
                  "lnk_ntc_id = 400 AND ntf_rsn = 'N' AND lnk_ntf_rsn = 'B'"),
            1);
  set.Init(Value(1), Value(20));
  // The keys set here reach the record but not the table: Save still finds row (1, 20), which does
  // not become (5, 99).
  set.CurrentObject()->lnk_grp_id(Value(99));
  set.CurrentObject()->grp_id(Value(5));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grp_lnk WHERE grp_id = 1 AND lnk_grp_id = 20"), 1);
  EXPECT_EQ(ErrorNumber([&] { set.CurrentObject()->grp_id(Value("x")); }), err::kTypeMismatch);
}

TEST_P(GrpLnkSetTest, MergeOptionRefusesAddRemoveAndRemoveAll) {
  cGRP_LNKset set;
  set.Init(Value(1), Value::Null());
  Tamblin().gMergeOption = true;
  EXPECT_EQ(Caught([&] { set.AddNew(1, 50); })->Source(), "cgrp_lnkset:AddNew");
  EXPECT_EQ(Caught([&] { set.Remove(); })->Source(), "cgrp_lnkset:REMOVE");
  EXPECT_EQ(Caught([&] { set.RemoveALL(); })->Source(), "cgrp_lnkset:REMOVEALL");
  Tamblin().gMergeOption = false;
  // The refused calls left the selection on its first row, so this one call takes both links.
  set.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grp_lnk"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, GrpLnkSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
