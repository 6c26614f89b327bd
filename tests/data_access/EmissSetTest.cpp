// The emission record set: emissions with their power-control rows, removal
// with the rows below an emission, moving, renumbering and designation
// changes, on both backends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BasicRuntime.h"
#include "OrphanWalk.h"
#include "RecordSetTestFixture.h"
#include "RecordingNotifier.h"
#include "TamblinState.h"
#include "cEMISSset.h"

namespace nimbrel {
namespace {

// Each test starts from the same seed: groups 4, 5 and 6 hold emissions 1 and 2, and only emission
// 2 of group 4 has rows below it. The tests drive a cEMISSset and then read the tables back with
// plain SQL, so a changed seed row shifts the counts they expect.
class EmissSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    // A skip in the base class's SetUp only returns from that method, so this one must stop by
    // itself before it touches the database.
    if (IsSkipped()) return;
    previous_ = Notifier::SetCurrent(notifier_);
    // The three groups share beam B1 and differ in one respect at a time: 4 and 5 in emi_rcp under
    // one notice, 4 and 6 in the notice. ChangeDesignEmi's filters can therefore be told apart by
    // which groups change.
    Exec("INSERT INTO notice (ntc_id, ntc_type) VALUES (100, 'G')");
    Exec("INSERT INTO notice (ntc_id, ntc_type) VALUES (200, 'G')");
    Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (4, 100, 'B1', 'E')");
    Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (5, 100, 'B1', 'R')");
    Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (6, 200, 'B1', 'E')");
    for (int32_t g : {4, 5, 6}) {
      for (int16_t s : {1, 2}) {
        Exec("INSERT INTO emiss (grp_id, seq_no, design_emi, pep_max) VALUES (?, ?, '3K00G7W', 10.5)", {Value(g), Value(s)});
      }
    }
    // Emission 1 of group 4 gets no rows below it on purpose: it is the counterpart for loading
    // and saving without power control.
    Exec("INSERT INTO pwr_ctrl (grp_id, seq_emiss, seq_assgn, pwr_ctrl) VALUES (4, 2, 7, 3.5)");
    Exec("INSERT INTO mod_char (grp_id, seq_emiss, bit_rate) VALUES (4, 2, 64)");
    Exec("INSERT INTO diag_mod_char (grp_id, seq_emiss, diag_type) VALUES (4, 2, 'D')");
  }
  void TearDown() override {
    if (previous_ || notifier_) Notifier::SetCurrent(previous_);
    NoticeDatabaseTest::TearDown();
  }
  // Counts the rows one emission has in a table. The emission's number is seq_no in emiss but
  // seq_emiss in the tables below it, where a seq_no, as in carrier_fr, numbers something else.
  // Names cannot be bound as parameters, so they are joined into the text; the two ids are bound.
  int64_t Rows(const std::string& table, int32_t g, int32_t s) {
    const std::string key = table == "emiss" ? "seq_no" : "seq_emiss";
    return Count("SELECT COUNT(*) FROM " + table + " WHERE grp_id = ? AND " + key + " = ?", {Value(g), Value(s)});
  }

  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
};

TEST_P(EmissSetTest, LoadsPowerControlOfTheEmissionOnly) {
  cEMISSset set;
  // A Null number loads all emissions of the group and leaves the set on the first one.
  set.Init(Value(4), Value::Null());
  EXPECT_EQ(set.count(), 2);
  auto first = set.CurrentObject();
  // With no pwr_ctrl row the three fields stay Empty rather than Null; Save relies on that to tell
  // that there is nothing to write.
  EXPECT_TRUE(first->pwr_ctrl().IsEmpty());
  EXPECT_TRUE(first->seq_assgn().IsEmpty());
  EXPECT_TRUE(first->seq_emiss().IsEmpty());
  EXPECT_EQ(Text(first->design_emi()), "3K00G7W");
  EXPECT_FLOAT_EQ(basic::CSng(first->pep_max()), 10.5f);
  set.Reposition("NEXT");
  auto second = set.CurrentObject();
  EXPECT_FLOAT_EQ(basic::CSng(second->pwr_ctrl()), 3.5f);
  EXPECT_EQ(basic::CLng(second->seq_assgn()), 7);
  EXPECT_EQ(basic::CLng(second->seq_emiss()), 2);
}

// An older power-control table without seq_assgn: an emission with a row
// there fails to load (3265, as a field the table lacks), one without loads.
TEST_P(EmissSetTest, PowerControlWithoutAColumnFailsOnlyTheEmissionThatHasARow) {
  Exec("DROP TABLE pwr_ctrl");
  Exec("CREATE TABLE pwr_ctrl (grp_id INTEGER, seq_emiss SMALLINT, pwr_ctrl REAL)");
  // The row goes under emission 1 because Init on the whole group loads that emission first, so
  // the error comes out of Init itself.
  Exec("INSERT INTO pwr_ctrl (grp_id, seq_emiss, pwr_ctrl) VALUES (4, 1, 3.5)");
  cEMISSset failing;
  try {
    failing.Init(Value(4), Value::Null());
    // Reached only if Init does not throw; without it the test would pass when no error is raised
    // at all.
    ADD_FAILURE() << "the first emission's power control cannot load";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), err::kItemNotFound);
  }
  cEMISSset loading;
  loading.Init(Value(4), Value(2));
  ASSERT_TRUE(loading.CurrentObject());
  EXPECT_TRUE(loading.CurrentObject()->pwr_ctrl().IsEmpty());
}

TEST_P(EmissSetTest, SaveWritesPowerControlOnlyWhenTheRecordHoldsOne) {
  cEMISSset set;
  set.Init(Value(4), Value(1));
  set.Save();  // pwr_ctrl still Empty: no row
  EXPECT_EQ(Rows("pwr_ctrl", 4, 1), 0);

  // The values written here, 2.25 and 4.5, are exact in binary, so the SQL comparison with a REAL
  // column holds on equality.
  set.CurrentObject()->pwr_ctrl(Value(2.25));
  set.CurrentObject()->seq_assgn(Value(3));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM pwr_ctrl WHERE grp_id = 4 AND seq_emiss = 1 AND seq_assgn = 3 AND pwr_ctrl = 2.25"), 1);

  // An existing row: only a changed value is written, its assignment stays.
  set.Init(Value(4), Value(2));
  // The assignment alone is changed, from 7 to 9, while pwr_ctrl stays 3.5, so this Save leaves
  // the row alone.
  set.CurrentObject()->seq_assgn(Value(9));
  set.Save();
  // Count serves here to read a single number: the query returns the stored seq_assgn, not a
  // number of rows.
  EXPECT_EQ(Count("SELECT seq_assgn FROM pwr_ctrl WHERE grp_id = 4 AND seq_emiss = 2"), 7);
  // Now the power value differs and the row is updated, yet it keeps assignment 7 although the
  // record still holds 9.
  set.CurrentObject()->pwr_ctrl(Value(4.5));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM pwr_ctrl WHERE grp_id = 4 AND seq_emiss = 2 AND seq_assgn = 7 AND pwr_ctrl = 4.5"), 1);
}

TEST_P(EmissSetTest, SaveStoresBlankDesignationAndEmptyFlagsAsNull) {
  struct Case {
    Value design;
    const char* stored;
  };
  // A blank and a Null designation both end up as one space, whereas the flags set to an empty
  // string below end up as Null.
  const Case cases[] = {{Value(""), " "}, {Value::Null(), " "}, {Value("1M00G7D"), "1M00G7D"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    cEMISSset set;
    set.Init(Value(5), Value(1));
    set.CurrentObject()->design_emi(c.design);
    set.CurrentObject()->f_cmp_rec(Value(""));
    set.CurrentObject()->f_emi_type(Value(""));
    set.Save();
    EXPECT_EQ(Text(cn_->Scalar("SELECT design_emi FROM emiss WHERE grp_id = 5 AND seq_no = 1")), c.stored);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM emiss WHERE grp_id = 5 AND seq_no = 1 AND f_cmp_rec IS NULL AND "
                    "f_emi_type IS NULL"),
              1);
  }
}

TEST_P(EmissSetTest, InitOrdersByNumberAndRepositionReadsTheLeadingNumber) {
  cEMISSset set;
  set.Init(Value(4), Value::Null());
  // The expected text is exactly 15 characters long, so this also shows that nothing, such as a
  // descending order, follows it.
  EXPECT_EQ(basic::Right(set.ssql(), 15), "ORDER BY seq_no");
  struct Case {
    const char* dir;
    int16_t eof;
    int32_t seq;
  };
  // Eof follows the Basic convention, -1 for true. "2.0" finds emission 2 by its leading number;
  // "x" has no number and "9" matches no emission, so both end past the end and their seq is not
  // looked at. "1" after "2" shows that the search is not limited to the records ahead.
  const Case cases[] = {{"2", 0, 2}, {"2.0", 0, 2}, {"1", 0, 1}, {"x", -1, 0}, {"9", -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    set.Reposition(c.dir);
    EXPECT_EQ(set.Eof(), c.eof);
    if (c.eof == 0) {
      EXPECT_EQ(basic::CLng(set.CurrentObject()->seq_no()), c.seq);
    }
  }
  // The last case left the set past the end, so there is no record to move to. The argument is
  // still put into upper case in the caller's own string.
  std::string past = "next";  // past the end: passed over
  set.Reposition(past);
  EXPECT_EQ(past, "NEXT");
}

TEST_P(EmissSetTest, AddNewTakesTheNextNumberAndRenumberingCarriesTheRowsBelow) {
  cEMISSset set;
  // The group holds 1 and 2, so the new emission gets 3.
  set.AddNew(4);
  EXPECT_EQ(basic::CLng(set.CurrentObject()->seq_no()), 3);
  set.CurrentObject()->design_emi(Value("6M00G7W"));
  set.CurrentObject()->pwr_ctrl(Value(1.0));
  set.Save();
  EXPECT_EQ(Rows("emiss", 4, 3), 1);
  EXPECT_EQ(Rows("pwr_ctrl", 4, 3), 1);

  // Deleting with SQL, not through the set, leaves the gap that Renumseq_no has to close: 2
  // becomes 1 and 3 becomes 2. The added designation is then found under 2, the seeded mod_char
  // row under 1, and the two pwr_ctrl rows under 1 and 2.
  Exec("DELETE FROM emiss WHERE grp_id = 4 AND seq_no = 1");
  set.Renumseq_no(4);
  EXPECT_EQ(Text(cn_->Scalar("SELECT design_emi FROM emiss WHERE grp_id = 4 AND seq_no = 2")), "6M00G7W");
  EXPECT_EQ(Count("SELECT bit_rate FROM mod_char WHERE grp_id = 4 AND seq_emiss = 1"), 64);
  EXPECT_EQ(Rows("pwr_ctrl", 4, 1), 1);
  EXPECT_EQ(Rows("pwr_ctrl", 4, 2), 1);
}

TEST_P(EmissSetTest, RemoveDeletesTheRowsBelowAndGoesOnWhenOneTableFails) {
  struct Case {
    const char* dropped;  // a table the database lacks
    const char* message;  // what the user is told, "" for nothing
  };
  // The cases build on each other, since a dropped table is not created again: the last one runs
  // without diag_mod_char as well as mod_char. It still expects a single message, because a
  // missing diag_mod_char is passed over silently.
  const Case cases[] = {
      {"", ""},
      {"diag_mod_char", ""},
      {"mod_char", "remove kids from mod_char for grp_id 4 seq_no 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dropped);
    notifier_->Clear();
    // A bystander with a gap before it: it must still be number 9 after the removal, which shows
    // that Remove does not renumber.
    Exec("INSERT INTO emiss (grp_id, seq_no) VALUES (4, 9)");
    if (*c.dropped != '\0') Exec(std::string("DROP TABLE ") + c.dropped);
    cEMISSset set;
    set.Init(Value(4), Value(2));
    set.Remove();
    EXPECT_EQ(Rows("emiss", 4, 2), 0);
    EXPECT_EQ(Rows("pwr_ctrl", 4, 2), 0);
    EXPECT_EQ(Rows("emiss", 4, 9), 1);
    if (*c.message != '\0') {
      ASSERT_EQ(notifier_->Texts().size(), 1u);
      EXPECT_EQ(notifier_->Texts()[0], c.message);
    } else {
      EXPECT_TRUE(notifier_->Texts().empty());
      EXPECT_EQ(Rows("mod_char", 4, 2), 0);
    }
    // Put the removed rows back for the next case.
    Exec("DELETE FROM emiss WHERE grp_id = 4 AND seq_no = 9");
    Exec("INSERT INTO emiss (grp_id, seq_no) VALUES (4, 2)");
    Exec("INSERT INTO pwr_ctrl (grp_id, seq_emiss, pwr_ctrl) VALUES (4, 2, 1)");
    // After the last case mod_char no longer exists, so there is nowhere to put the row back.
    if (std::string(c.dropped) != "mod_char") Exec("INSERT INTO mod_char (grp_id, seq_emiss) VALUES (4, 2)");
  }
}

TEST_P(EmissSetTest, RemoveAllDeletesEveryEmissionOfTheGroup) {
  cEMISSset set;
  set.Init(Value(4), Value::Null());
  // Starting from the last record shows that RemoveALL does not just delete from the current
  // position onwards.
  set.Reposition("LAST");
  set.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM emiss WHERE grp_id = 4"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mod_char WHERE grp_id = 4"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM diag_mod_char WHERE grp_id = 4"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM emiss WHERE grp_id = 5"), 2);
}

// Whatever hangs on the emission goes with it: none of it is left under the
// old group and number for the next emission added there.
TEST_P(EmissSetTest, SplitRowMovesEveryRowOfTheEmission) {
  Exec("INSERT INTO carrier_fr (grp_id, seq_emiss, seq_no, freq_carr) VALUES (4, 2, 1, 11700.5)");
  cEMISSset set;
  set.Init(Value(4), Value(2));
  set.SplitRow(9, 3);
  EXPECT_EQ(Rows("emiss", 9, 3), 1);
  EXPECT_EQ(Rows("emiss", 4, 2), 0);
  for (const char* table : {"pwr_ctrl", "mod_char", "diag_mod_char", "carrier_fr"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Rows(table, 9, 3), 1);
    EXPECT_EQ(Rows(table, 4, 2), 0);
  }
}

// A link value ties an emission to a station and an assignment of its group
// (link_epm; ovrl_epm on the down-link side, and on the up-link side for an
// emission of the up-link group): moved to another group, which holds
// neither, the emission leaves none of them naming it, and the next emission
// added under its old number finds none. Moved within its group, it keeps
// them under its new number.
TEST_P(EmissSetTest, SplitRowLeavesNoLinkValueForTheNextEmission) {
  Exec("INSERT INTO e_as_stn (grp_id, seq_no) VALUES (4, 1)");
  Exec("INSERT INTO assgn (grp_id, seq_no) VALUES (4, 1), (5, 1)");
  Exec("INSERT INTO link_epm (grp_id, seq_e_as, seq_assgn, seq_emiss, epm) VALUES (4, 1, 1, 1, 1.5), (4, 1, 1, 2, 2.5)");
  // The first row names emission 2 on the down-link side, the second names it on the up-link side
  // and the third on neither. Moving 4/2 away must take the first and moving 5/2 the second, so
  // one row is left.
  Exec("INSERT INTO ovrl_epm (grp_id, grp_id_up, seq_e_as_dn, seq_asn_dn, seq_emi_dn, seq_asn_up, seq_emi_up, oepm) "
       "VALUES (4, 5, 1, 1, 2, 1, 1, 0.5), (4, 5, 1, 1, 1, 1, 2, 0.7), (4, 5, 1, 1, 1, 1, 1, 0.9)");
  cEMISSset down;
  down.Init(Value(4), Value(2));
  down.SplitRow(9, 3);
  cEMISSset up;
  up.Init(Value(5), Value(2));
  up.SplitRow(9, 4);
  EXPECT_EQ(FindNumberOrphans(*cn_), std::vector<std::string>{});
  // With emission 2 gone, each group holds only number 1, so AddNew hands out 2 again, the number
  // that would pick up any link value left behind.
  for (int32_t g : {4, 5}) {
    cEMISSset next;
    next.AddNew(g);
    next.Save();
    EXPECT_EQ(basic::CLng(next.CurrentObject()->seq_no()), 2);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM link_epm WHERE grp_id = 4 AND seq_emiss = 2"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ovrl_epm WHERE (grp_id = 4 AND seq_emi_dn = 2) OR (grp_id_up = 5 AND seq_emi_up = 2)"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM link_epm"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ovrl_epm"), 1);

  // Emission 1 of group 4 becomes 7, and both remaining link rows follow it. The up-link number in
  // ovrl_epm stays 1, because it belongs to group 5.
  cEMISSset within;
  within.Init(Value(4), Value(1));
  within.SplitRow(4, 7);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM link_epm WHERE grp_id = 4 AND seq_emiss = 7"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ovrl_epm WHERE grp_id = 4 AND seq_emi_dn = 7 AND seq_emi_up = 1"), 1);
}

TEST_P(EmissSetTest, ChangeDesignEmiChangesItsScopeOnly) {
  struct Case {
    Value ntc, beam, emi, old_design;
    const char* changed;  // groups whose emissions carry the new designation
  };
  // A Null filter does not restrict the change, so each further filter narrows it: all groups,
  // then notice 100, then its receiving group. In the last two cases the quotes must be compared
  // as part of the value, so no emission matches. The digits in changed are the group ids in
  // ascending order.
  const Case cases[] = {
      {Value::Null(), Value::Null(), Value::Null(), Value("3K00G7W"), "456"},
      {Value(100), Value::Null(), Value::Null(), Value("3K00G7W"), "45"},
      {Value(100), Value("B1"), Value("R"), Value("3K00G7W"), "5"},
      {Value(100), Value("B1' OR '1'='1"), Value("R"), Value("3K00G7W"), ""},
      {Value::Null(), Value::Null(), Value::Null(), Value("x' OR '1'='1"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changed);
    Exec("UPDATE emiss SET design_emi = '3K00G7W'");
    cEMISSset set;
    set.ChangeDesignEmi(c.ntc, c.beam, c.emi, c.old_design, Value("NEW"));
    std::string changed;
    auto rs = cn_->OpenRecordset("SELECT DISTINCT grp_id FROM emiss WHERE design_emi = 'NEW' ORDER BY grp_id",
                                 RecordsetType::Snapshot, LockType::ReadOnly, {});
    for (; !rs->Eof(); rs->MoveNext()) changed += basic::CStr(rs->Field(0));
    EXPECT_EQ(changed, c.changed);
  }
  cEMISSset set;
  // A Null old or new designation is refused with an error.
  for (const auto& [old_d, new_d] : {std::pair{Value::Null(), Value("NEW")}, std::pair{Value("3K00G7W"), Value::Null()}}) {
    auto e = Caught([&] { set.ChangeDesignEmi(Value::Null(), Value::Null(), Value::Null(), old_d, new_d); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), kInvalidDesignEmi);
    EXPECT_EQ(e->Source(), "cEMISSset:ChangeDesignEmi");
  }
  // The last case above reset all six emissions and changed none, so six here means that the
  // refused calls wrote nothing.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM emiss WHERE design_emi = '3K00G7W'"), 6);
}

TEST_P(EmissSetTest, MergeOptionRefusesAddsAndRemovesAndChangesNothing) {
  cEMISSset set;
  set.Init(Value(4), Value::Null());
  // Set after Init, so that the removals are refused with a record loaded and not for want of one.
  Tamblin().gMergeOption = true;
  struct Case {
    const char* source;
    std::function<void()> call;
  };
  // The sources are compared exactly, case included. RemoveALL reports the same source as Remove.
  const Case cases[] = {
      {"cemissset:AddNew", [&] { set.AddNew(4); }},
      {"cemissset:REMOVE", [&] { set.Remove(); }},
      {"cemissset:REMOVE", [&] { set.RemoveALL(); }},
      {"cemissset:Renumseq_no", [&] { set.Renumseq_no(4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto e = Caught(c.call);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), kMergeRefused);
    EXPECT_EQ(e->Source(), c.source);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM emiss WHERE grp_id = 4"), 2);
  EXPECT_EQ(Rows("pwr_ctrl", 4, 2), 1);
  EXPECT_EQ(Rows("mod_char", 4, 2), 1);
}

// Runs each test above once per backend, which is why the SQL in them has to be accepted by all of
// them.
INSTANTIATE_TEST_SUITE_P(Backends, EmissSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
