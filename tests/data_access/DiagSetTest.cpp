// The diagram tables of groups, emissions and associated earth stations:
// the key chain of Init, trimmed types, numbering, inserts and removal by
// key, on both backends.
#include <gtest/gtest.h>

#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "cDiag_Grpset.h"
#include "cDiag_Mod_charset.h"
#include "cDiag_e_as_stnset.h"

namespace nimbrel {
namespace {

// Each test starts from the rows SetUp stores, drives one of the three sets through Init, AddNew,
// Save or RemoveALL, and then checks the set's own position as well as the table, which Count
// queries directly. The stored rows carry the edge cases: a type with trailing blanks, a gap in
// the numbers, and neighbours under another group or station that must survive a removal.
class DiagSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the inserts
    // would still run for a skipped test.
    if (IsSkipped()) return;
    // The rows go in unsorted, so the expected A1 A2 B1 shows the set's own order. The group 6 row
    // is there to outlive the removal of group 5.
    Exec("INSERT INTO diag_grp (grp_id, diag_type, diag_no) VALUES (5, 'B', 1), (5, 'A  ', 2), (5, 'A', 1), "
         "(6, 'A', 1)");
    Exec("INSERT INTO diag_mod_char (grp_id, seq_emiss, diag_type, diag_no) VALUES (5, 1, 'X', 1), (5, 2, 'Y', 1)");
    // Station 2 has numbers 1, 2 and 4, so the next one tells the rules apart: highest plus one
    // gives 5, a row count plus one would give 4, and filling the gap would give 3.
    Exec("INSERT INTO diag_e_as_stn (grp_id, seq_e_as, diag_type, diag_no) VALUES (5, 2, 'S', 1), (5, 2, 'S', 2), "
         "(5, 2, 'S', 4), (5, 3, 'S', 9)");
  }

  // Moves the set: it rewinds first, so the earlier position does not matter, and leaves the set
  // at its end.
  template <class Set>
  static std::string Rows(Set& set) {
    std::string out;
    if (set.Eof() != 0) return out;
    set.Reposition("FIRST");
    for (; set.Eof() == 0; set.Reposition("NEXT")) {
      out += basic::Trim(basic::CStr(set.CurrentObject()->diag_type())) + basic::CStr(set.CurrentObject()->diag_no());
      out += " ";
    }
    return out;
  }
};

// A null key ends the chain and the keys after it are ignored. With a null type the number 3 is
// not applied, so all three rows come back though none has that number. The type is compared
// without its blanks: " A " with 2 finds the row stored as 'A  '. The last type holds quotes and
// would select every row if it were read as SQL.
TEST_P(DiagSetTest, InitKeyChainStopsAtTheFirstMissingKey) {
  struct Case {
    Value type, no;
    const char* rows;
  };
  const Case cases[] = {
      {Value::Null(), Value(3), "A1 A2 B1 "},
      {Value("A"), Value::Null(), "A1 A2 "},
      {Value(" A "), Value(2), "A2 "},
      {Value("A' OR 'x'='x"), Value::Null(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    cDiag_Grpset set;
    set.Init(Value(5), c.type, c.no);
    EXPECT_EQ(Rows(set), c.rows);
  }
  cDiag_Mod_charset mod;
  // The null emission number ends the chain before "Y" is reached, so both rows are selected
  // instead of one.
  mod.Init(Value(5), Value::Null(), Value("Y"), Value::Null());
  EXPECT_EQ(mod.count(), 2);
}

TEST_P(DiagSetTest, UnopenedSetReadsEofAndInitNeedsAGroup) {
  cDiag_Grpset set;
  EXPECT_EQ(set.Eof(), -1);
  EXPECT_EQ(set.bof(), -1);
  const auto e = Caught([&] { set.Init(Value::Null(), Value::Null(), Value::Null()); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Number(), kNotUpdatable);
  EXPECT_EQ(e->Source(), "cDiag_Grpset:Init");
  // A database without the table selects nothing and raises nothing.
  Exec("DROP TABLE diag_grp");
  set.Init(Value(5), Value::Null(), Value::Null());
  EXPECT_EQ(set.Eof(), -1);
  EXPECT_FALSE(set.IsOpen());
}

// Numbers run per group, station and type. Station 3's 9 does not affect station 2, and station 7,
// which has no rows yet, starts at 1. The count of 6 is the four stored rows plus these two.
TEST_P(DiagSetTest, StationAddNewTakesTheNextNumberOfTheType) {
  cDiag_e_as_stnset set;
  set.AddNew(5, 2, "S");
  EXPECT_EQ(basic::CLng(set.diag_no()), 5);
  EXPECT_EQ(basic::CLng(set.CurrentObject()->diag_no()), 5);
  set.AddNew(5, 7, "S");
  EXPECT_EQ(basic::CLng(set.diag_no()), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM diag_e_as_stn WHERE grp_id = 5"), 6);
  // An apostrophe in a type is stored, not read as SQL.
  set.AddNew_new(5, 2, "O'K", 3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM diag_e_as_stn WHERE diag_type = 'O''K'"), 1);
}

TEST_P(DiagSetTest, AddNewStandsOnTheFirstRowWithTheNumberAndIgnoresMerge) {
  Tamblin().gMergeOption = true;
  cDiag_Grpset set;
  set.Init(Value(5), Value::Null(), Value::Null());
  set.AddNew(5, "C", 1);
  // The new C row has number 1, but so does A1, which sorts first, so the set stands on A1 and not
  // on the row just added.
  EXPECT_EQ(Text(set.CurrentObject()->diag_type()), "A");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM diag_grp WHERE diag_type = 'C'"), 1);
  // No row has number 7: NoMatch is set and the current record stays where it was.
  set.Reposition("7");
  EXPECT_EQ(set.NoMatch(), -1);
  EXPECT_EQ(Text(set.CurrentObject()->diag_type()), "A");
  set.Reposition("FIRST");
  const auto e = Caught([&] { set.RemoveALL(); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Number(), kMergeRefused);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM diag_grp WHERE grp_id = 5"), 4);
}

TEST_P(DiagSetTest, RemoveAllDeletesRowsStoredWithBlanksToo) {
  cDiag_Grpset set;
  set.Init(Value(5), Value::Null(), Value::Null());
  set.RemoveALL();
  EXPECT_EQ(set.Eof(), -1);
  // The row left is group 6's; the one stored as 'A  ' has to go with the rest of group 5.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM diag_grp"), 1);
  cDiag_e_as_stnset stn;
  stn.Init(Value(5), Value(2), Value::Null(), Value::Null());
  stn.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM diag_e_as_stn"), 1);
}

TEST_P(DiagSetTest, SaveWritesTheKeysSoTheRowMoves) {
  cDiag_Mod_charset set;
  set.Init(Value(5), Value(1), Value::Null(), Value::Null());
  set.CurrentObject()->seq_emiss(Value(3));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM diag_mod_char WHERE seq_emiss = 3 AND diag_type = 'X'"), 1);
}

// Without this instantiation the TEST_P bodies above would run on no backend.
INSTANTIATE_TEST_SUITE_P(Backends, DiagSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
