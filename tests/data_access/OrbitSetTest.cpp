// The orbit, orbit-link and phase record sets on both backends: selections,
// deletes that take the plane's or satellite's rows with them, and writes
// that pass over only a missing column.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "cORBIT_LNKset.h"
#include "cORBITset.h"
#include "cPHASEset.h"

namespace nimbrel {
namespace {

// Null and Empty go through Text and other values through ToText, so the checks can compare a key
// as text whatever its type.
std::string Str(const Value& v) { return v.IsNullOrEmpty() ? Text(v) : basic::ToText(v); }

// Builds notice 123 with three planes of three satellites: 3 orbit rows, 9 phase rows and 10
// links, nine for the E beam and one for the R beam. The counts in the tests start from these
// numbers.
class OrbitSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    for (int plane : {1, 2, 3}) {
      Exec("INSERT INTO orbit (ntc_id, orb_id, right_asc) VALUES (123, ?, 10)", {Value(plane)});
      for (int sat : {1, 2, 3}) {
        Exec("INSERT INTO phase (ntc_id, orb_id, orb_sat_id, phase_ang) VALUES (123, ?, ?, 5)",
             {Value(plane), Value(sat)});
        // The doubled quote stores the beam name B'1, so selections by beam name have to cope with
        // a quote inside the value.
        Exec("INSERT INTO orbit_lnk (ntc_id, emi_rcp, beam_name, orb_id, orb_sat_id) VALUES (123, 'E', 'B''1', ?, ?)",
             {Value(plane), Value(sat)});
      }
    }
    // A second link for plane 1, satellite 2 makes that pair occur twice, which the order check
    // and the key search both meet.
    Exec("INSERT INTO orbit_lnk (ntc_id, emi_rcp, beam_name, orb_id, orb_sat_id) VALUES (123, 'R', 'B2', 1, 2)");
  }
  int64_t Rows(const std::string& table) { return Count("SELECT COUNT(*) FROM " + table + " WHERE ntc_id = 123"); }
};

TEST_P(OrbitSetTest, RemovingAPlaneTakesItsPhasesAndLinks) {
  cORBITset orbits;
  orbits.Init(Value(123), Value::Null());
  std::string key = "2";
  orbits.Reposition(key);
  ASSERT_EQ(orbits.NoMatch(), 0);
  orbits.Remove();
  // The row is gone, but the record object still holds the removed plane.
  EXPECT_EQ(Str(orbits.CurrentObject()->orb_id()), "2");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM orbit WHERE orb_id = 2"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM phase WHERE orb_id = 2"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM orbit_lnk WHERE orb_id = 2"), 0);
  // Nine phases less the three of plane 2.
  EXPECT_EQ(Rows("phase"), 6);

  orbits.Init(Value(123), Value::Null());
  // Planes 1 and 3 are left. LAST stands on 3, so RemoveALL deletes that one and plane 1 survives;
  // called on the first row it would have taken both.
  orbits.Reposition("LAST");
  orbits.RemoveALL();  // from the current row: only the last plane
  EXPECT_EQ(Rows("orbit"), 1);
  orbits.RemoveALL();  // at the end: nothing
  EXPECT_EQ(Rows("orbit"), 1);
}

TEST_P(OrbitSetTest, RemovingAPhaseTakesOnlyThatSatellitesLinks) {
  cPHASEset phases;
  phases.Init(Value(123), Value(2), Value(3));
  phases.Remove();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM orbit_lnk WHERE orb_id = 2 AND orb_sat_id = 3"), 0);
  // One of the ten links belongs to plane 2, satellite 3. Satellite 3 of the other planes keeps
  // its links.
  EXPECT_EQ(Rows("orbit_lnk"), 9);
  EXPECT_EQ(Rows("phase"), 8);
}

TEST_P(OrbitSetTest, MergeOptionRefusesEveryChange) {
  // The option is set before the sets are opened: selecting still works, only changes are refused.
  Tamblin().gMergeOption = true;
  cORBITset orbits;
  orbits.Init(Value(123), Value::Null());
  cPHASEset phases;
  phases.Init(Value(123), Value::Null(), Value::Null());
  cORBIT_LNKset links;
  links.Init(Value(123), "", "", Value::Null(), Value::Null());
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* source;
  };
  // Remove and RemoveALL report the same source, and the spelling of the class part differs
  // between the sets, so these strings are compared exactly as written.
  const Case cases[] = {
      {"orbit AddNew", [&] { orbits.AddNew(123); }, "cORBITset:AddNew"},
      {"orbit Remove", [&] { orbits.Remove(); }, "cORBITset:REMOVE"},
      {"orbit RemoveALL", [&] { orbits.RemoveALL(); }, "cORBITset:REMOVE"},
      {"phase AddNew", [&] { phases.AddNew(123, 1); }, "cphaseset:AddNew"},
      {"phase RemoveALL", [&] { phases.RemoveALL(); }, "cphaseset:REMOVE"},
      {"link AddNew", [&] { links.AddNew(123, "E", "B9", 1, 1); }, "corbit_lnkset:AddNew"},
      {"link RemoveALL", [&] { links.RemoveALL(); }, "corbit_lnkset:REMOVE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = Caught(c.call);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), kMergeRefused);
    EXPECT_EQ(e->Source(), c.source);
  }
  EXPECT_EQ(Rows("orbit") + Rows("phase") + Rows("orbit_lnk"), 3 + 9 + 10);
}

TEST_P(OrbitSetTest, LinkSelectionNarrowsByEachGivenKeyInPlaneOrder) {
  struct Case {
    const char* code;
    const char* beam;
    Value plane;
    Value sat;
    int count;
  };
  // An empty text or a Null key leaves that column out of the selection. Beam B'1 in plane 1 gives
  // its three satellites; adding both plane 3 and satellite 2 leaves a single row.
  const Case cases[] = {
      {"", "", Value::Null(), Value::Null(), 10},
      {"", "B'1", Value(1), Value::Null(), 3},
      {"R", "", Value::Null(), Value::Null(), 1},
      {"E", "B'1", Value(3), Value(2), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + "/" + c.beam);
    cORBIT_LNKset links;
    links.orderby("beam_name desc");  // kept, never used
    links.Init(Value(123), c.code, c.beam, c.plane, c.sat);
    EXPECT_EQ(links.count(), c.count);
    std::string last;
    while (!links.Eof()) {
      std::string key = Str(links.CurrentObject()->orb_id()) + "/" + Str(links.CurrentObject()->orb_sat_id());
      // Comparing the keys as text works because the ids here have one digit. Equal neighbours are
      // allowed since 1/2 occurs for both beams.
      EXPECT_LE(last, key);
      last = key;
      links.Reposition("NEXT");
    }
  }
  // A key search finds the first row of that satellite, whatever its plane.
  cORBIT_LNKset links;
  links.Init(Value(123), "", "", Value::Null(), Value::Null());
  links.Reposition("2");
  EXPECT_EQ(Str(links.CurrentObject()->orb_id()) + "/" + Str(links.CurrentObject()->orb_sat_id()), "1/2");
}

TEST_P(OrbitSetTest, LinkAddNewTrimsTheBeamNameAndRemoveAtTheEndFails) {
  cORBIT_LNKset links;
  // The blanks around the name are cut off but the quote inside is kept, so the row is found under
  // B'3.
  links.AddNew(123, "R", "  B'3  ", 4, 1);
  links.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM orbit_lnk WHERE beam_name = 'B''3' AND orb_id = 4"), 1);

  links.Init(Value(123), "R", "", Value::Null(), Value::Null());
  while (!links.Eof()) links.Reposition("NEXT");
  // Error 3021 means there is no current record. Unlike RemoveALL on orbits, a single Remove at
  // the end is not passed over quietly.
  EXPECT_EQ(ErrorNumber([&] { links.Remove(); }), 3021);
  // Ten links from SetUp plus the one added; the failed Remove took none.
  EXPECT_EQ(Rows("orbit_lnk"), 11);
}

TEST_P(OrbitSetTest, PhaseOrderAndDates) {
  cPHASEset phases;
  // The order leaves out what the selection already fixes: a given plane needs just the satellite,
  // no key needs both columns, and with both keys given there is no ORDER BY at all.
  phases.Init(Value(123), Value(2), Value::Null());
  EXPECT_TRUE(phases.Sql().ends_with("ORDER BY orb_sat_id")) << phases.Sql();
  phases.Init(Value(123), Value::Null(), Value::Null());
  EXPECT_TRUE(phases.Sql().ends_with("ORDER BY orb_id, orb_sat_id")) << phases.Sql();
  phases.Init(Value(123), Value(2), Value(1));
  EXPECT_EQ(phases.Sql().find("ORDER BY"), std::string::npos);

  auto phase = phases.CurrentObject();
  EXPECT_TRUE(phase->d_ref().IsDate());
  // A Null d_ref loads as a date holding 0, and the save below has to write it back as Null and
  // not as day 0.
  EXPECT_EQ(phase->d_ref().RawDouble(), 0);
  phase->phase_ang(Value("12.5"));
  phases.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM phase WHERE orb_id = 2 AND orb_sat_id = 1 AND d_ref IS NULL "
                  "AND phase_ang = 12.5"),
            1);
  phase->d_ref(Value::Date(basic::CDate(Value("2000-01-01"))));
  phases.Save();
  // The set is opened again so that the date compared comes from the table and not from the record
  // just changed.
  phases.Init(Value(123), Value(2), Value(1));
  EXPECT_EQ(basic::CDate(phases.CurrentObject()->d_ref()), basic::CDate(Value("2000-01-01")));
}

// A write that meets a column the table lacks passes over it and still
// updates the row.
TEST_P(OrbitSetTest, SaveOverAMissingColumnStillUpdatesTheRow) {
  Exec("ALTER TABLE phase DROP COLUMN f_cmp_rec");
  Exec("ALTER TABLE orbit DROP COLUMN f_cmp_pha");
  cPHASEset phases;
  phases.Init(Value(123), Value(1), Value(1));
  // The dropped f_cmp_rec is among the columns the save goes through; the new angle must still
  // arrive.
  phases.CurrentObject()->phase_ang(Value(33));
  phases.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM phase WHERE orb_id = 1 AND orb_sat_id = 1 AND phase_ang = 33"), 1);

  cORBITset orbits;
  orbits.Init(Value(123), Value(1));
  // Empty shows that the column was never loaded, as opposed to a Null one.
  EXPECT_TRUE(orbits.CurrentObject()->f_cmp_pha().IsEmpty());
  orbits.CurrentObject()->right_asc(Value("12.5"));
  // This column still exists in orbit, so "" is written to it and arrives as Null while f_cmp_pha
  // is passed over.
  orbits.CurrentObject()->f_cmp_rec(Value(""));
  orbits.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM orbit WHERE orb_id = 1 AND right_asc = 12.5 AND f_cmp_rec IS NULL"), 1);

  cORBIT_LNKset links;
  links.AddNew(123, "E", "B5", 7, 7);
  links.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM orbit_lnk WHERE orb_id = 7"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, OrbitSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
