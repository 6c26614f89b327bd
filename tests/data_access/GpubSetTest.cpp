// The publication-reference record set: the type filter, adding, removing,
// renumbering and copying type "N" references to other groups, on both
// backends.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "BasicRuntime.h"
#include "InjectedFailure.h"
#include "RecordSetTestFixture.h"
#include "TamblinState.h"
#include "cGPUBset.h"

namespace nimbrel {
namespace {

// Four groups sit in notice 100 and one in notice 200. Groups 2, 3 and 4 each differ from group 1
// in one point, so a selection by beam and emi_rcp can be told apart group by group.
class GpubSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    // A skip raised in the base SetUp only ends that function; without this check the inserts
    // below would still run.
    if (IsSkipped()) return;
    Exec("INSERT INTO notice (ntc_id, ntc_type) VALUES (100, 'G')");
    Exec("INSERT INTO notice (ntc_id, ntc_type) VALUES (200, 'G')");
    const struct {
      int32_t grp, ntc;
      const char* beam;
      const char* emi;
    } groups[] = {{1, 100, "B1", "E"}, {2, 100, "B1 ", "E"}, {3, 100, "B2", "E"}, {4, 100, "B1", "R"}, {5, 200, "B1", "E"}};
    for (const auto& g : groups) {
      Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (?, ?, ?, ?)",
           {Value(g.grp), Value(g.ntc), Value(g.beam), Value(g.emi)});
      // Group 1 is the usual copy source and gets its own three rows below, with a type "A" row
      // between two of type "N".
      if (g.grp == 1) continue;
      Gpub(g.grp, 1, "N", "OLD");
      Gpub(g.grp, 2, "A", "KEEP");
    }
    Gpub(1, 1, "N", "P1");
    Gpub(1, 2, "A", "P2");
    Gpub(1, 3, "N", "P3");
  }
  void Gpub(int32_t g, int16_t seq, const char* type, const char* ref) {
    Exec("INSERT INTO gpub (grp_id, seq_no, ssn_type, pub_ref, pub_no) VALUES (?, ?, ?, ?, 12)",
         {Value(g), Value(seq), Value(type), Value(ref)});
  }
  // "seq:ref" of each row of the set, from where it stands.
  std::string Walk(cGPUBset& set) {
    // The walk uses up the set: it begins at the current row and leaves the set at Eof, so a
    // second walk needs a new Init.
    std::string out;
    while (set.Eof() == 0) {
      out += basic::CStr(set.CurrentObject()->seq_no()) + ":" + basic::ToText(set.CurrentObject()->pub_ref()) + " ";
      set.Reposition("NEXT");
    }
    return out;
  }
  // Reads the group through a new set with no inittype, so rows of both types show and the result
  // is what the table holds, not what the tested set remembers.
  std::string Group(int32_t g) {
    cGPUBset set;
    set.Init(Value(g), Value::Null());
    return Walk(set);
  }
};

TEST_P(GpubSetTest, InitTypeNarrowsTheGroupSelectionOnly) {
  struct Case {
    Value type, seq;
    const char* rows;
  };
  // With a seq_no given the type no longer counts: type "N" with number 2 still finds P2, a type
  // "A" row. A type holding quotes is compared as plain text and matches nothing.
  const Case cases[] = {
      {Value::Null(), Value::Null(), "1:P1 2:P2 3:P3 "},
      {Value("N"), Value::Null(), "1:P1 3:P3 "},
      {Value("N"), Value(2), "2:P2 "},
      {Value("N' OR '1'='1"), Value::Null(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    cGPUBset set;
    set.inittype(c.type);
    set.Init(Value(1), c.seq);
    EXPECT_EQ(Walk(set), c.rows);
  }
}

TEST_P(GpubSetTest, AddNewWritesTheRowAtOnceWithTheTypeAndTheGroupsNextNumber) {
  cGPUBset set;
  set.inittype(Value("N"));
  set.AddNew(1);  // never opened: the set holds the new row only
  EXPECT_EQ(set.count(), 1);
  // Group 1 holds numbers 1 to 3, so the new row gets 4. The number comes from the table, since
  // this set was never opened.
  EXPECT_EQ(basic::CLng(set.CurrentObject()->seq_no()), 4);
  EXPECT_EQ(Text(set.CurrentObject()->ssn_type()), "N");
  set.CurrentObject()->pub_ref(Value("NEW"));
  set.CurrentObject()->ssn_rev_no(Value(2));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM gpub WHERE grp_id = 1 AND seq_no = 4 AND ssn_type = 'N' AND pub_ref = 'NEW' "
                  "AND ssn_rev_no = 2"),
            1);

  // This set has no inittype, so the added row's type stays Null. It opens on four rows, the one
  // saved above included, and the fifth gets number 5.
  cGPUBset opened;
  opened.Init(Value(1), Value::Null());
  opened.AddNew(1);
  EXPECT_EQ(opened.count(), 5);
  EXPECT_EQ(basic::CLng(opened.CurrentObject()->seq_no()), 5);
  EXPECT_TRUE(opened.CurrentObject()->ssn_type().IsNull());
}

TEST_P(GpubSetTest, RemoveAllDeletesTheWholeSelectionAndRenumberingCloses) {
  cGPUBset set;
  // Only row 2 is selected, so Remove leaves 1 and 3; the renumbering then turns 3 into 2.
  set.Init(Value(1), Value(2));
  set.Remove();
  set.Renumseq_no(1);
  EXPECT_EQ(Group(1), "1:P1 2:P3 ");
  set.Init(Value(1), Value::Null());
  // Standing on the last row shows that RemoveALL also deletes the rows before the current one.
  set.Reposition("LAST");
  set.RemoveALL();
  EXPECT_EQ(Group(1), "");
  EXPECT_EQ(Group(2), "1:OLD 2:KEEP ");
}

TEST_P(GpubSetTest, CopySSNstoGroupsReplacesTheTargetsTypeNRows) {
  struct Case {
    int32_t src;
    const char* beam;
    const char* emi;
    const char* g2;
    const char* g3;
  };
  // Empty beam and emi take in the notice's other groups. For a target holding 1:OLD and 2:KEEP,
  // the type "N" row goes, P1 and P3 are added after KEEP, and renumbering gives 1:KEEP 2:P1 3:P3.
  // With beam "B1" group 3 is no target, as it is on "B2".
  const Case cases[] = {
      {1, "", "", "1:KEEP 2:P1 3:P3 ", "1:KEEP 2:P1 3:P3 "},
      // Group 2 is stored as "B1 ": a target for the delete and the copies alike.
      {1, "B1", "E", "1:KEEP 2:P1 3:P3 ", "1:OLD 2:KEEP "},
      {1, "B1' OR '1'='1", "E", "1:OLD 2:KEEP ", "1:OLD 2:KEEP "},
      // A source without type N rows leaves the targets without, not renumbered.
      {3, "", "", "2:KEEP ", "1:OLD 2:KEEP "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beam);
    // The cases change the targets, so their rows are rebuilt for each one; group 1, which no case
    // changes, is kept.
    Exec("DELETE FROM gpub WHERE grp_id <> 1");
    for (int32_t g : {2, 3, 4, 5}) {
      Gpub(g, 1, "N", "OLD");
      Gpub(g, 2, "A", "KEEP");
    }
    if (c.src == 3) Exec("DELETE FROM gpub WHERE grp_id = 3 AND ssn_type = 'N'");
    cGPUBset set;
    set.CopySSNstoGroups(c.src, 100, c.beam, c.emi);
    EXPECT_EQ(Group(2), c.g2);
    // In the last case group 3 is the source itself, so the expectation for it as a target does
    // not apply.
    if (c.src != 3) {
      EXPECT_EQ(Group(3), c.g3);
    }
    // Group 5 has the same beam and emi_rcp as group 1 but belongs to notice 200, which the copy
    // must not reach.
    EXPECT_EQ(Group(5), "1:OLD 2:KEEP ");
  }
}

// A statement of the copy's own that fails is raised under the copy's
// source, one of a target's renumbering under the renumbering's, each with
// the engine's first error number and text.
TEST_P(GpubSetTest, CopySSNstoGroupsRaisesItsOwnFailuresUnderItsSource) {
  struct Case {
    const char* failing;  // the gpub statement the engine refuses
    const char* source;
  };
  // These are the copy's three kinds of write: clearing the targets, inserting the source's rows,
  // and closing the numbers afterwards, which runs in Renumseq_no and so reports that source.
  const Case cases[] = {{"DELETE", "cGPUBset:CopySSNstoGroups"},
                        {"INSERT", "cGPUBset:CopySSNstoGroups"},
                        {"UPDATE", "cGPUBset:Renumseq_no"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    InjectFailure(*cn_, GetParam(), "gpub", c.failing);
    const std::optional<Error> e = Caught([] { cGPUBset().CopySSNstoGroups(1, 100, "", ""); });
    // Lifted before the ASSERTs, because a failing ASSERT leaves the test at once and would keep
    // the refusal in the database.
    RemoveInjectedFailure(*cn_, GetParam(), "gpub");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Source(), c.source);
    ASSERT_FALSE(e->EngineErrors().empty());
    EXPECT_EQ(e->Number(), e->EngineErrors().front().number);
    EXPECT_NE(e->Description().find("injected failure"), std::string::npos) << e->Description();
  }
}

TEST_P(GpubSetTest, MergeOptionRefusesAddsAndRemovesAndChangesNothing) {
  cGPUBset set;
  set.Init(Value(1), Value::Null());
  // Switched on after Init, so the set already stands on real rows that Remove and RemoveALL could
  // delete.
  Tamblin().gMergeOption = true;
  struct Case {
    const char* source;
    std::function<void()> call;
  };
  // CopySSNstoGroups must refuse under its own source, not that of the renumbering it would reach
  // later, so the refusal has to come before its work starts.
  const Case cases[] = {
      {"cGPUBset:AddNew", [&] { set.AddNew(1); }},
      {"cGPUBset:REMOVE", [&] { set.Remove(); }},
      {"cGPUBset:REMOVEALL", [&] { set.RemoveALL(); }},
      {"cGPUBset:Renumseq_no", [&] { set.Renumseq_no(1); }},
      {"cGPUBset:CopySSNstoGroups", [&] { set.CopySSNstoGroups(1, 100, "", ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto e = Caught(c.call);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), kMergeRefused);
    EXPECT_EQ(e->Source(), c.source);
  }
  // The flag lives outside the set, so it is cleared before the groups are read back from the
  // tables.
  Tamblin().gMergeOption = false;
  EXPECT_EQ(Group(1), "1:P1 2:P2 3:P3 ");
  EXPECT_EQ(Group(2), "1:OLD 2:KEEP ");
}

INSTANTIATE_TEST_SUITE_P(Backends, GpubSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
