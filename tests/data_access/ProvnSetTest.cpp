// The provision record set: selection by any of its keys, numbering within
// a provision and status, renumbering and copying to other groups, on both
// backends.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "TamblinState.h"
#include "cPROVNset.h"

namespace nimbrel {
namespace {

// Exercises the provision set on five groups: 1 to 4 belong to notice 100 and 5 to notice 200.
// Group 1 has four varied rows and is the usual source; the others hold one 'OLD' row each, so a
// row wrongly changed or removed shows up. Tests select with Init, or let a method make its own
// selection, then check the result through Walk, Others or a COUNT query. Merge mode is shared
// state in Tamblin(), switched on only after the set has its rows.
class ProvnSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    Exec("INSERT INTO notice (ntc_id, ntc_type) VALUES (100, 'G')");
    Exec("INSERT INTO notice (ntc_id, ntc_type) VALUES (200, 'G')");
    // Groups 1 and 2 share beam and emi_rcp, 3 differs in the beam, 4 in emi_rcp and 5 in the
    // notice, so each copy filter has a group to leave out.
    const struct {
      int32_t grp, ntc;
      const char* beam;
      const char* emi;
    } groups[] = {{1, 100, "B1", "E"}, {2, 100, "B1", "E"}, {3, 100, "B2", "E"}, {4, 100, "B1", "R"}, {5, 200, "B1", "E"}};
    for (const auto& g : groups) {
      Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (?, ?, ?, ?)",
           {Value(g.grp), Value(g.ntc), Value(g.beam), Value(g.emi)});
      if (g.grp != 1) Exec("INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st) VALUES (?, 1, 'OLD', 'A')", {Value(g.grp)});
    }
    // The first two rows share provision and status but have adm in the reverse order of seq_no,
    // which tells the two sort orders apart. The blanks around 9.21 test the key comparison and
    // the copy.
    Provn(1, 1, "9.7", "A", "X");
    Provn(1, 2, "9.7", "A", "W");
    Provn(1, 3, "9.11", "B", "Z");
    Provn(1, 4, " 9.21 ", "A", "V");
  }
  void Provn(int32_t g, int16_t seq, const char* prov, const char* agree, const char* adm) {
    Exec("INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st, adm, ctry) VALUES (?, ?, ?, ?, ?, 'F')",
         {Value(g), Value(seq), Value(prov), Value(agree), adm ? Value(adm) : Value::Null()});
  }
  // "seq:adm" of each row of the set, from where it stands.
  std::string Walk(cPROVNset& set) {
    // Moves the caller's set to its end, so a second walk needs a new Init.
    std::string out;
    while (set.Eof() == 0) {
      out += basic::CStr(set.CurrentObject()->seq_no()) + ":" + basic::ToText(set.CurrentObject()->adm()) + " ";
      set.Reposition("NEXT");
    }
    return out;
  }
  // "grp/seq/prov" of every provision row of the notice's groups but group 1.
  std::string Others() {
    std::string out;
    auto rs = cn_->OpenRecordset("SELECT grp_id, seq_no, coord_prov FROM provn WHERE grp_id <> 1 ORDER BY grp_id, seq_no",
                                 RecordsetType::Snapshot, LockType::ReadOnly, {});
    for (; !rs->Eof(); rs->MoveNext()) {
      out += basic::CStr(rs->Field(0)) + "/" + basic::CStr(rs->Field(1)) + "/" + basic::ToText(rs->Field(2)) + " ";
    }
    return out;
  }
};

TEST_P(ProvnSetTest, InitLeavesOutEachNullKeyAndAlwaysOrders) {
  struct Case {
    Value prov, agree, seq;
    const char* orderby;
    const char* rows;
  };
  // The default order goes by provision as text, then status and number: " 9.21 " sorts first for
  // its leading blank, and "9.11" comes before "9.7" because '1' is less than '7'. The key "9.21
  // " still finds " 9.21 ", so blanks at both ends are ignored. A key with quotes in it is
  // compared as plain text and matches no row.
  const Case cases[] = {
      {Value::Null(), Value::Null(), Value::Null(), "", "4:V 3:Z 1:X 2:W "},
      {Value::Null(), Value::Null(), Value::Null(), "adm", "4:V 2:W 1:X 3:Z "},
      {Value("9.7"), Value::Null(), Value::Null(), "", "1:X 2:W "},
      {Value::Null(), Value("A"), Value::Null(), "", "4:V 1:X 2:W "},
      {Value("9.7"), Value("A"), Value(2), "", "2:W "},
      {Value("9.21  "), Value::Null(), Value::Null(), "", "4:V "},
      {Value("9.7' OR '1'='1"), Value::Null(), Value::Null(), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    cPROVNset set;
    set.orderby(c.orderby);
    set.Init(Value(1), c.prov, c.agree, c.seq);
    EXPECT_EQ(Walk(set), c.rows);
  }
  cPROVNset set;
  set.orderby("adm; DELETE FROM provn");
  // The order text must fail as a whole: the error is raised and the 4 rows of group 1 plus the 4
  // 'OLD' rows are still there.
  EXPECT_NE(ErrorNumber([&] { set.Init(Value(1), Value::Null(), Value::Null(), Value::Null()); }), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM provn"), 8);
}

TEST_P(ProvnSetTest, NewNumbersCountWithinTheGroupOrWithinProvisionAndStatus) {
  cPROVNset set;
  set.AddNewProvn(1, "9.11", "A");  // the group has 9.11 only with status B
  EXPECT_EQ(basic::CLng(set.CurrentObject()->seq_no()), 1);
  set.CurrentObject()->adm(Value("USA"));
  set.Save();
  cPROVNset again;
  // 9.7 with status A already has numbers 1 and 2, so the next is 3.
  again.AddNewProvn(1, "9.7", "A");
  EXPECT_EQ(basic::CLng(again.CurrentObject()->seq_no()), 3);

  cPROVNset whole;
  whole.Init(Value(1), Value::Null(), Value::Null(), Value::Null());
  // The group now holds five rows, numbered 1, 2, 3, 4 and 1. AddNew gives 5, one above the
  // highest number in the group, not one above the row count.
  whole.AddNew(1);
  EXPECT_EQ(basic::CLng(whole.CurrentObject()->seq_no()), 5);
  whole.CurrentObject()->coord_prov(Value("9.7"));
  // Status Z sorts after A within 9.7, which puts the new row last in the default order.
  whole.CurrentObject()->agree_st(Value("Z"));
  whole.Save();
  // Requeried and on its last row, which in the default order is the new one.
  EXPECT_EQ(whole.count(), 6);
  EXPECT_EQ(basic::ToText(whole.CurrentObject()->agree_st()), "Z");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM provn WHERE grp_id = 1 AND seq_no = 1 AND coord_prov = '9.11' AND adm = 'USA'"), 1);
}

TEST_P(ProvnSetTest, ReNumberSeqNumbersEachProvisionAndStatusFromOne) {
  Exec("DELETE FROM provn WHERE grp_id = 1");
  Provn(1, 3, "9.7", "A", "X");
  Provn(1, 7, "9.7", "A", "B");
  Provn(1, 2, "9.7", "C", "A");
  Provn(2, 9, "9.7", "A", "X");
  cPROVNset set;
  set.ReNumberSeq(1);
  cPROVNset check;
  check.Init(Value(1), Value::Null(), Value::Null(), Value::Null());
  // Within a provision and status the new numbers follow adm, not the old numbers: B had 7 and X
  // had 3, yet B becomes 1 and X becomes 2. Status C starts again from 1.
  EXPECT_EQ(Walk(check), "1:B 2:X 1:A ");
  // Count returns the first field of the query, here the number itself; group 2 must keep its 9.
  EXPECT_EQ(Count("SELECT seq_no FROM provn WHERE grp_id = 2 AND adm = 'X'"), 9);
}

TEST_P(ProvnSetTest, CopyProvntoGroupsReplacesTheTargetsRows) {
  struct Case {
    int32_t src;
    const char* beam;
    const char* emi;
    const char* others;
  };
  // An empty beam and emi_rcp select every other group of notice 100, so 2, 3 and 4 receive the
  // four rows with their numbers and blanks unchanged. "B1" with "E" leaves only group 2. Group 5
  // keeps 'OLD' throughout because it belongs to another notice.
  const Case cases[] = {
      {1, "", "", "2/1/9.7 2/2/9.7 2/3/9.11 2/4/ 9.21  3/1/9.7 3/2/9.7 3/3/9.11 3/4/ 9.21  "
                      "4/1/9.7 4/2/9.7 4/3/9.11 4/4/ 9.21  5/1/OLD "},
      {1, "B1", "E", "2/1/9.7 2/2/9.7 2/3/9.11 2/4/ 9.21  3/1/OLD 4/1/OLD 5/1/OLD "},
      {1, "B1' OR '1'='1", "E", "2/1/OLD 3/1/OLD 4/1/OLD 5/1/OLD "},
      {6, "", "", "5/1/OLD "},  // a source without rows leaves the targets without rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beam);
    // Each case overwrites the targets, so they go back to one 'OLD' row before the next copy.
    Exec("DELETE FROM provn WHERE grp_id <> 1");
    for (int32_t g : {2, 3, 4, 5}) Provn(g, 1, "OLD", "A", nullptr);
    cPROVNset set;
    set.CopyProvntoGroups(c.src, 100, c.beam, c.emi);
    EXPECT_EQ(Others(), c.others);
  }
}

TEST_P(ProvnSetTest, OlderTableWithoutCountryWorks) {
  Exec("DROP TABLE provn");
  Exec("CREATE TABLE provn (grp_id INTEGER, seq_no SMALLINT, coord_prov VARCHAR(12), agree_st VARCHAR(4), "
       "adm VARCHAR(3), ntwk_org VARCHAR(20), coord_st VARCHAR(4))");
  Exec("INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st, adm) VALUES (1, 1, '9.7', 'A', 'X')");
  cPROVNset set;
  set.Init(Value(1), Value::Null(), Value::Null(), Value::Null());
  // A column the table lacks stays Empty in the record instead of failing the load.
  EXPECT_TRUE(set.CurrentObject()->ctry().IsEmpty());
  set.CurrentObject()->adm(Value("Y"));
  set.Save();
  set.AddNewProvn(1, "9.7", "A");
  // A value given to the absent column must not stop the insert; the row is saved without it.
  set.CurrentObject()->ctry(Value("F"));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM provn WHERE grp_id = 1 AND coord_prov = '9.7' AND seq_no IN (1, 2)"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM provn WHERE adm = 'Y'"), 1);
}

TEST_P(ProvnSetTest, MergeOptionRefusesAddsAndRemoves) {
  cPROVNset set;
  // Rows are selected before the merge option goes on, so Remove has a current row and its refusal
  // comes from the option alone.
  set.Init(Value(1), Value::Null(), Value::Null(), Value::Null());
  Tamblin().gMergeOption = true;
  struct Case {
    const char* source;
    std::function<void()> call;
  };
  // The source texts differ in letter case from method to method and are compared exactly.
  // RemoveALL reports the same source as Remove.
  const Case cases[] = {
      {"cprovNset:AddNew", [&] { set.AddNew(1); }},
      {"provnset:AddNew", [&] { set.AddNewProvn(1, "9.7", "A"); }},
      {"cprovNset:REMOVE", [&] { set.Remove(); }},
      {"cprovNset:REMOVE", [&] { set.RemoveALL(); }},
      {"cprovnset:CopyProvntoGroups", [&] { set.CopyProvntoGroups(1, 100, "", ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto e = Caught(c.call);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), kMergeRefused);
    EXPECT_EQ(e->Source(), c.source);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM provn WHERE grp_id = 1"), 4);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM provn WHERE coord_prov = 'OLD'"), 4);
  Tamblin().gMergeOption = false;
  // The refusals leave the set usable: with the option off, the same selection deletes all four
  // rows.
  set.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM provn WHERE grp_id = 1"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProvnSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
