// The finding references of a group: the caller's where condition, adding
// a row at once, dated writes, renumbering and the merge refusals, on both
// backends.
#include <gtest/gtest.h>

#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "cFDG_REFset.h"

namespace nimbrel {
namespace {

// Seeds four finding reference rows, three in group 1 and one in group 2, and runs a cFDG_REFset
// against them. Tests select with Init or append with AddNew, edit through CurrentObject and store
// with Save, then mostly check the table itself with SQL counts, so a change held just in memory
// would show. Group 2 is there to reveal a statement that reaches past the group it was given.
class FdgRefSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    // A skip raised in the base SetUp returns from that function alone, so without this check the
    // insert would still run.
    if (IsSkipped()) return;
    Exec("INSERT INTO fdg_ref (grp_id, seq_no, d_type) VALUES (1, 1, 'A'), (1, 2, 'B'), (1, 3, 'A'), (2, 1, 'A')");
  }

  // Leaves the set at its end, so a second call without a new Init returns an empty string.
  static std::string SeqNos(cFDG_REFset& set) {
    std::string out;
    while (set.Eof() == 0) {
      out += basic::CStr(set.CurrentObject()->grp_id()) + "/" + basic::CStr(set.CurrentObject()->seq_no()) + " ";
      set.Reposition("NEXT");
    }
    return out;
  }
};

TEST_P(FdgRefSetTest, WhereNarrowsOnlyTheGroupsRows) {
  struct Case {
    const char* where;
    Value seq_no;
    const char* rows;
  };
  // A Null seq_no takes the whole group. Number 2 is a 'B' row, so joined with the 'A' condition
  // it yields nothing.
  const Case cases[] = {
      {"", Value::Null(), "1/1 1/2 1/3 "},
      {"d_type = 'A'", Value::Null(), "1/1 1/3 "},
      {"d_type = 'A'", Value(2), ""},
      {"d_type = 'A'", Value(3), "1/3 "},
      // An OR in the caller's condition stays inside the group.
      {"d_type = 'A' OR grp_id = 2", Value::Null(), "1/1 1/3 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    cFDG_REFset set;
    set.where(c.where);
    set.Init(Value(1), c.seq_no);
    EXPECT_EQ(SeqNos(set), c.rows);
  }
}

TEST_P(FdgRefSetTest, WhereThatIsNoConditionOnTheTableIsRefused) {
  // The last text balances once put between parentheses, as (d_type = 'A') OR (1 = 1), and would
  // then reach past the group.
  for (const char* where : {"1 = 1; DELETE FROM fdg_ref", "no_such_column = 1", "d_type = 'A') OR (1 = 1"}) {
    SCOPED_TRACE(where);
    cFDG_REFset set;
    set.where(where);
    const auto e = Caught([&] { set.Init(Value(1), Value::Null()); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), err::kInvalidCall);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM fdg_ref"), 4);
}

TEST_P(FdgRefSetTest, AddNewStoresTheRowAtOnceAndSaveFillsIt) {
  cFDG_REFset set;
  set.AddNew(7);
  // Counted before Save, so the row must come from AddNew; group 7 was empty, hence number 1.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM fdg_ref WHERE grp_id = 7 AND seq_no = 1"), 1);
  auto rec = set.CurrentObject();
  EXPECT_EQ(basic::CLng(rec->seq_no()), 1);
  EXPECT_EQ(rec->d_fdg_rev().RawDouble(), 0);
  rec->d_type(Value("R"));
  rec->d_fdg_rev(Value::Date(basic::DateSerial(2024, 3, 1)));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM fdg_ref WHERE grp_id = 7"), 1);
  set.Init(Value(7), Value::Null());
  EXPECT_EQ(Text(set.CurrentObject()->d_type()), "R");
  EXPECT_EQ(basic::IsoDate(set.CurrentObject()->d_fdg_rev().RawDouble(), false), "2024-03-01");

  // A date never set writes Null.
  set.AddNew(7);
  set.CurrentObject()->d_type(Value("S"));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM fdg_ref WHERE grp_id = 7 AND seq_no = 2 AND d_fdg_rev IS NULL"), 1);
}

TEST_P(FdgRefSetTest, AddNewForAnotherGroupAddsForThatGroup) {
  cFDG_REFset set;
  set.Init(Value(1), Value::Null());
  set.AddNew(2);
  EXPECT_EQ(basic::CLng(set.CurrentObject()->grp_id()), 2);
  // Group 2 holds one row, so the next number is 2; numbering from the selected group 1 would give
  // 4.
  EXPECT_EQ(basic::CLng(set.CurrentObject()->seq_no()), 2);
  set.CurrentObject()->d_type(Value("R"));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM fdg_ref WHERE grp_id = 2 AND seq_no = 2 AND d_type = 'R'"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM fdg_ref WHERE grp_id = 1 AND d_type = 'R'"), 0) << "group 1 unchanged";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM fdg_ref WHERE grp_id = 1"), 3);
}

TEST_P(FdgRefSetTest, RenumberingNumbersTheGroupFromOne) {
  Exec("DELETE FROM fdg_ref WHERE grp_id = 1 AND seq_no = 2");
  cFDG_REFset set;
  set.Renumseq_no(1);
  EXPECT_EQ(Count("SELECT SUM(seq_no) FROM fdg_ref WHERE grp_id = 1"), 3);
  // Rows 1 and 3 remain and become 1 and 2. The deleted row was a 'B', so an 'A' at number 2 is
  // the former row 3.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM fdg_ref WHERE grp_id = 1 AND seq_no = 2 AND d_type = 'A'"), 1);
}

TEST_P(FdgRefSetTest, MergeOptionRefusesEveryChange) {
  cFDG_REFset set;
  // Selected before the option goes on, so that both removals have rows they could delete.
  set.Init(Value(1), Value::Null());
  Tamblin().gMergeOption = true;
  struct Case {
    std::function<void()> call;
    const char* source;
  };
  const Case cases[] = {
      {[&] { set.AddNew(1); }, "cFDGREFset:AddNew"},
      {[&] { set.Remove(); }, "cfdg_refset:REMOVE"},
      {[&] { set.RemoveALL(); }, "cfdg_refset:REMOVE"},
      {[&] { set.Renumseq_no(1); }, "cfdg_refset:Renumseq_no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const auto e = Caught(c.call);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), kMergeRefused);
    EXPECT_EQ(e->Source(), c.source);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM fdg_ref"), 4);
}

TEST_P(FdgRefSetTest, RemoveAllDeletesTheSelectionAndNothingOnAnEmptyOne) {
  cFDG_REFset set;
  // Group 9 has no rows, so this removal must pass without effect; group 1 then loses its three,
  // leaving 4 - 3 = 1.
  set.Init(Value(9), Value::Null());
  set.RemoveALL();
  set.Init(Value(1), Value::Null());
  set.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM fdg_ref"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, FdgRefSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
