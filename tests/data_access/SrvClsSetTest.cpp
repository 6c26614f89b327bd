// The station-class and service-area record sets, and a group carried
// through every group-level record set from adding to removal, on both
// backends.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "TamblinState.h"
#include "cASSGNset.h"
#include "cEMISSset.h"
#include "cGPUBset.h"
#include "cGRPset.h"
#include "cMOD_CHARset.h"
#include "cPROVNset.h"
#include "cSRV_AREAset.h"
#include "cSRV_CLSset.h"

namespace nimbrel {
namespace {

// Checks adding, finding, splitting, renumbering and removing the rows that belong to a group.
// SetUp stores notice 100 with groups 1 and 2; group 1 holds most of the rows, and group 2 shows
// that work on one group leaves the other alone. Tests change rows through one record set and then
// call Classes or Areas, which open a new set and so compare what the database holds, not what the
// changed set remembers. The last test takes a new group through all the group-level sets and
// removes it again.
class SrvClsSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    Exec("INSERT INTO notice (ntc_id, ntc_type) VALUES (100, 'G')");
    Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (1, 100, 'B1', 'E')");
    Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (2, 100, 'B1', 'R')");
    int16_t seq = 1;
    // Gives TC, EC and ER the sequence numbers 1, 2 and 3, which the split and renumbering test
    // counts on.
    for (const char* cls : {"TC", "EC", "ER"}) {
      Exec("INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES (1, ?, ?, 'CO')", {Value(seq++), Value(cls)});
    }
    // Stored out of alphabetical order, so that reading D, F, USA shows the set's own sorting.
    for (const char* ctry : {"USA", "F", "D"}) Exec("INSERT INTO srv_area (grp_id, ctry) VALUES (1, ?)", {Value(ctry)});
    Exec("INSERT INTO srv_area (grp_id, ctry) VALUES (2, 'G')");
  }
  template <class Set, class Get>
  std::string Walk(Set& set, Get get) {
    // Starts at the current row and ends at Eof, so the set has to be repositioned or initialised
    // before its records are used again.
    std::string out;
    while (set.Eof() == 0) {
      out += basic::ToText(get(*set.CurrentObject())) + " ";
      set.Reposition("NEXT");
    }
    return out;
  }
  std::string Classes(int32_t g) {
    cSRV_CLSset set;
    set.Init(Value(g), Value::Null());
    return Walk(set, [](const cSRV_CLS& r) { return Value(basic::CStr(r.seq_no()) + ":" + basic::ToText(r.stn_cls())); });
  }
  std::string Areas(int32_t g) {
    cSRV_AREAset set;
    set.Init(Value(g), Value::Null());
    return Walk(set, [](const cSRV_AREA& r) { return r.ctry(); });
  }
};

TEST_P(SrvClsSetTest, StationClassesBySequenceAddedSplitAndRenumbered) {
  cSRV_CLSset one;
  one.Init(Value(1), Value(2));
  EXPECT_EQ(one.count(), 1);
  EXPECT_EQ(Text(one.CurrentObject()->stn_cls()), "EC");

  cSRV_CLSset set;
  set.Init(Value(1), Value::Null());
  // The new record already has its sequence number before Save: group 1 uses 1 to 3, so it gets 4.
  set.AddNew(1);
  EXPECT_EQ(basic::CLng(set.CurrentObject()->seq_no()), 4);
  set.CurrentObject()->stn_cls(Value("TB"));
  set.CurrentObject()->nat_srv(Value("CV"));
  set.Save();
  // Requeried and on the last row: the new one.
  EXPECT_EQ(set.count(), 4);
  EXPECT_EQ(Text(set.CurrentObject()->stn_cls()), "TB");
  EXPECT_EQ(Classes(1), "1:TC 2:EC 3:ER 4:TB ");

  // Narrowed to sequence 2 so that the EC row is the current one when it is split off. SplitRow
  // moves it to group 2 under number 7 and leaves a gap in group 1.
  set.Init(Value(1), Value(2));
  set.SplitRow(2, 7);
  EXPECT_EQ(basic::CLng(set.CurrentObject()->grp_id()), 1);  // the record keeps the old keys
  EXPECT_EQ(Classes(1), "1:TC 3:ER 4:TB ");
  EXPECT_EQ(Classes(2), "7:EC ");
  // Closes the gap while keeping the order: 1, 3, 4 become 1, 2, 3, so ER moves to 2 and TB to 3.
  set.Renumseq_no(1);
  EXPECT_EQ(Classes(1), "1:TC 2:ER 3:TB ");
}

TEST_P(SrvClsSetTest, ServiceAreasFoundByTheirFirstThreeCharacters) {
  cSRV_AREAset set;
  set.Init(Value(1), Value::Null());
  EXPECT_EQ(Walk(set, [](const cSRV_AREA& r) { return r.ctry(); }), "D F USA ");
  struct Case {
    const char* dir;
    const char* found;  // "" when the set ends at Eof
  };
  // Only three characters are compared, so "usa-east" finds USA. "first" is taken as a direction
  // before any search and goes to D, the first row; it also brings the set back from the Eof that
  // "x" left.
  const Case cases[] = {{"usa-east", "USA"}, {"f", "F"}, {"x", ""}, {"first", "D"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    std::string dir = c.dir;
    // Reposition changes its argument to upper case in place, which is why dir is a separate
    // string and is checked afterwards.
    set.Reposition(dir);
    EXPECT_EQ(dir, basic::UCase(c.dir));
    if (*c.found == '\0') {
      EXPECT_EQ(set.Eof(), -1);
    } else {
      EXPECT_EQ(Text(set.CurrentObject()->ctry()), c.found);
    }
  }
  // The country is compared as one value, quotes included, so this selects nothing, while the
  // plain "F" below selects its one row.
  set.Init(Value(1), Value("F' OR '1'='1"));
  EXPECT_EQ(set.count(), 0);
  set.Init(Value(1), Value("F"));
  EXPECT_EQ(set.count(), 1);
}

TEST_P(SrvClsSetTest, ServiceAreasAddedAndRemovedFromWhereTheSetStands) {
  cSRV_AREAset set;
  // A set can add a row without an Init before it; the group comes from the argument.
  set.AddNew(1);
  set.CurrentObject()->ctry(Value("I"));
  set.Save();
  EXPECT_EQ(Areas(1), "D F I USA ");

  set.Init(Value(1), Value::Null());
  set.Reposition("LAST");
  // RemoveALL deletes from the current row to the end. Standing on the last row it takes only USA;
  // after the fresh Init below it starts at D and empties the group.
  set.RemoveALL();
  EXPECT_EQ(Areas(1), "D F I ");
  set.Init(Value(1), Value::Null());
  set.RemoveALL();
  EXPECT_EQ(Areas(1), "");
  EXPECT_EQ(Areas(2), "G ");
}

TEST_P(SrvClsSetTest, MergeOptionRefusesAddsAndRemoves) {
  cSRV_CLSset cls;
  cls.Init(Value(1), Value::Null());
  cSRV_AREAset area;
  area.Init(Value(1), Value::Null());
  // The flag belongs to the shared program state, not to a set, so it governs both sets at once.
  // They are filled beforehand, so the removals are refused with a row to remove.
  Tamblin().gMergeOption = true;
  struct Case {
    const char* source;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"csrv_clsset:AddNew", [&] { cls.AddNew(1); }},
      {"csrv_clsset:REMOVE", [&] { cls.Remove(); }},
      {"csrv_clsset:REMOVE", [&] { cls.RemoveALL(); }},
      {"csrv_areaset:AddNew", [&] { area.AddNew(1); }},
      {"csrv_areaset:REMOVE", [&] { area.Remove(); }},
      {"csrv_areaset:REMOVE", [&] { area.RemoveALL(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto e = Caught(c.call);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), kMergeRefused);
    EXPECT_EQ(e->Source(), c.source);
  }
  Tamblin().gMergeOption = false;
  // A refusal has to come before any change to the database, so both lists still read as SetUp
  // stored them.
  EXPECT_EQ(Classes(1), "1:TC 2:EC 3:ER ");
  EXPECT_EQ(Areas(1), "D F USA ");
}

// A group with a row in each of its tables, written through the record sets,
// read back by notice, beam and group, changed, and removed with all of them.
TEST_P(SrvClsSetTest, GroupWithItsRowsFromAddingToRemoval) {
  cGRPset grp;
  grp.AddNew("B9", "E", 100);
  // AddNew has already assigned the group id, so it can be read before Save; every row added below
  // is tied to the group through it.
  const int32_t id = basic::CLng(grp.CurrentObject()->grp_id());
  grp.CurrentObject()->stn_cls(Value("EC"));
  grp.Save();

  cSRV_CLSset cls;
  cls.AddNew(id);
  cls.CurrentObject()->stn_cls(Value("TC"));
  cls.CurrentObject()->nat_srv(Value("CO"));
  cls.Save();
  cASSGNset assgn;
  assgn.AddNew(id);
  assgn.CurrentObject()->freq_assgn(Value(11.7));
  assgn.CurrentObject()->freq_sym(Value("G"));
  assgn.Save();
  cEMISSset emiss;
  emiss.AddNew(id);
  emiss.CurrentObject()->design_emi(Value("36M0G7W"));
  emiss.CurrentObject()->pwr_ctrl(Value(2.0));
  emiss.Save();
  cMOD_CHARset mod;
  mod.AddNew(id, 1);
  mod.CurrentObject()->bit_rate(Value(2048));
  mod.Save();
  cPROVNset provn;
  provn.AddNewProvn(id, "9.7", "A");
  provn.CurrentObject()->adm(Value("F"));
  provn.Save();
  cGPUBset gpub;
  gpub.AddNew(id);
  gpub.CurrentObject()->pub_ref(Value("SPS/1"));
  gpub.Save();
  cSRV_AREAset area;
  area.AddNew(id);
  area.CurrentObject()->ctry(Value("F"));
  area.Save();

  struct Case {
    Value beam, emi, ntc, grp;
  };
  // The same group is sought by notice, by beam with emission direction and notice, and by its own
  // id. The notice alone also selects groups 1 and 2 from SetUp.
  const Case cases[] = {{Value::Null(), Value::Null(), Value(100), Value::Null()},
                        {Value("B9"), Value("E"), Value(100), Value::Null()},
                        {Value::Null(), Value::Null(), Value::Null(), Value(id)}};
  for (const Case& c : cases) {
    cGRPset read;
    read.Init(c.beam, c.emi, c.ntc, c.grp);
    std::string dir = std::to_string(id);
    // Moves to the new group by its id, since the first row of the wider selection may be another
    // group; Eof of 0 confirms that it was found.
    read.Reposition(dir);
    ASSERT_EQ(read.Eof(), 0);
    EXPECT_EQ(Text(read.CurrentObject()->beam_name()), "B9");
  }
  emiss.Init(Value(id), Value::Null());
  // Compared as single precision, so rounding in the stored value does not fail the test.
  EXPECT_FLOAT_EQ(basic::CSng(emiss.CurrentObject()->pwr_ctrl()), 2.0f);
  // Changes a row that was read back, so this Save has to update it; the COUNT below looks for the
  // new designation directly in the table.
  emiss.CurrentObject()->design_emi(Value("27M0G7W"));
  emiss.Save();
  mod.Init(Value(id), Value(1));
  EXPECT_EQ(basic::CLng(mod.CurrentObject()->bit_rate()), 2048);
  provn.Init(Value(id), Value("9.7"), Value::Null(), Value::Null());
  EXPECT_EQ(Text(provn.CurrentObject()->adm()), "F");
  gpub.Init(Value(id), Value::Null());
  EXPECT_EQ(Text(gpub.CurrentObject()->pub_ref()), "SPS/1");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM emiss WHERE grp_id = ? AND design_emi = '27M0G7W'", {Value(id)}), 1);

  // Selects by group id alone, so the current row for Remove is the new group and not another one
  // of notice 100.
  grp.Init(Value::Null(), Value::Null(), Value::Null(), Value(id));
  grp.Remove();
  // Removing the group has to clear its dependent rows too. The list also names freq and pwr_ctrl,
  // which have no record set of their own in this test.
  for (const char* t : {"grp", "srv_cls", "assgn", "freq", "emiss", "pwr_ctrl", "mod_char", "provn", "gpub", "srv_area"}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + t + " WHERE grp_id = ?", {Value(id)}), 0);
  }
}

// Runs each test once for every backend, with the backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, SrvClsSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
