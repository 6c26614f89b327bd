// The beam and antenna record sets (cS_BEAMset, cE_ANTset) on both backends:
// selection, key search, the write that never saves a half-set row, deletes
// that take the groups with them, and renaming a beam.
#include <gtest/gtest.h>

#include <string>

#include "RecordSetTestFixture.h"
#include "cE_ANTset.h"
#include "cS_AS_STNset.h"
#include "cS_BEAMset.h"

namespace nimbrel {
namespace {

// Notice 123 has the same four keys in s_beam and e_ant, told apart by gain (1.5 and 2.5). The one
// beam of notice 124 is a bystander that no selection or removal on 123 may touch. The keys are
// put in out of order, so a sorted walk cannot come about by insertion order alone, and O'Brien
// tries the quoting of names.
class BeamSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    // Only the first pair names its type; the others are converted to it.
    for (auto [code, name] : {std::pair{"R", "B1"}, {"E", "B1"}, {"E", "O'Brien"}, {"R", "A2"}}) {
      Exec("INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, gain) VALUES (123, ?, ?, 1.5)", {Value(code), Value(name)});
      Exec("INSERT INTO e_ant (ntc_id, emi_rcp, beam_name, gain) VALUES (123, ?, ?, 2.5)", {Value(code), Value(name)});
    }
    Exec("INSERT INTO s_beam (ntc_id, emi_rcp, beam_name) VALUES (124, 'E', 'B1')");
  }

  // Beam, its group 9001 with a frequency row, a beam_tr and an orbit_lnk row.
  void AddDependants(const std::string& name, const std::string& code) {
    // The group's power and noise values are there for the rename test, which looks at whether
    // they are cleared. The group id is fixed, so a second call needs the earlier rows deleted
    // first.
    Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, pwr_max, noise_t) VALUES (9001, 123, ?, ?, 3, 400)",
         {Value(name), Value(code)});
    Exec("INSERT INTO freq (grp_id, seq_no, ntc_id, beam_name, emi_rcp) VALUES (9001, 1, 123, ?, ?)",
         {Value(name), Value(code)});
    Exec("INSERT INTO beam_tr (ntc_id, beam_name, emi_rcp) VALUES (123, ?, ?)", {Value(name), Value(code)});
    Exec("INSERT INTO orbit_lnk (ntc_id, emi_rcp, beam_name, orb_id, orb_sat_id) VALUES (123, ?, ?, 1, 1)",
         {Value(code), Value(name)});
  }
  // The table name is joined into the text because a name cannot be a bound parameter; the beam's
  // name and code are bound, so an apostrophe needs no doubling.
  int64_t Rows(const std::string& table, const std::string& name, const std::string& code) {
    return Count("SELECT COUNT(*) FROM " + table + " WHERE ntc_id = 123 AND beam_name = ? AND emi_rcp = ?",
                 {Value(name), Value(code)});
  }

  // Gives code and name of each row from the current one on, as in "RA2 RB1 ". The set is left at
  // its end, so it can be walked once per Init.
  template <class Set>
  static std::string Walk(Set& set) {
    std::string out;
    while (!set.Eof()) {
      out += Text(set.CurrentObject()->emi_rcp()) + Text(set.CurrentObject()->beam_name()) + " ";
      set.Reposition("NEXT");
    }
    return out;
  }
};

// Only R and E, in either case, narrow the selection; ALL, Null and X select both codes. Without
// an order from the caller, R comes before E and names ascend within a code. A code together with
// a name picks one beam, so no ORDER BY is written even though the last case asks for one.
TEST_P(BeamSetTest, InitNarrowsByCodeOnlyForROrEAndOrdersUnlessOneBeam) {
  struct Case {
    Value code;
    Value name;
    const char* orderby;
    const char* walk;
    bool ordered;
  };
  const Case cases[] = {
      {Value("ALL"), Value::Null(), "", "RA2 RB1 EB1 EO'Brien ", true},
      {Value::Null(), Value::Null(), "", "RA2 RB1 EB1 EO'Brien ", true},
      {Value("X"), Value::Null(), "", "RA2 RB1 EB1 EO'Brien ", true},
      {Value("r"), Value::Null(), "", "RA2 RB1 ", true},
      {Value::Null(), Value("B1"), "", "RB1 EB1 ", true},
      {Value::Null(), Value("B1"), "emi_rcp", "EB1 RB1 ", true},
      {Value("E"), Value("O'Brien"), "beam_name", "EO'Brien ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.code) + "/" + Text(c.name) + "/" + c.orderby);
    cS_BEAMset beams;
    // The order is set before Init because Init builds the query from it.
    beams.orderby(c.orderby);
    beams.Init(Value(123), c.code, c.name);
    EXPECT_EQ(beams.Sql().find("ORDER BY") != std::string::npos, c.ordered) << beams.Sql();
    EXPECT_EQ(Walk(beams), c.walk);
    cE_ANTset ants;
    ants.orderby(c.orderby);
    ants.Init(Value(123), c.code, c.name);
    EXPECT_EQ(Walk(ants), c.walk);
  }
}

// A name is a value as it stands, apostrophes at its ends included.
TEST_P(BeamSetTest, NameThatBeginsAndEndsWithAnApostropheIsSelected) {
  for (const char* name : {"'Q'", "Q"}) {
    Exec("INSERT INTO s_as_stn (grp_id, sat_name, beam_name) VALUES (77, ?, ?)", {Value(name), Value(name)});
  }
  // Were the apostrophes stripped, 'Q' would select the row named Q and the count would still be
  // 1, so the stored names are compared as well.
  for (const char* name : {"'Q'", "Q"}) {
    SCOPED_TRACE(name);
    cS_AS_STNset stations;
    stations.Init(Value(77), Value(name), Value(name));
    ASSERT_EQ(stations.count(), 1);
    EXPECT_EQ(basic::CStr(stations.CurrentObject()->beam_name()), name);
    EXPECT_EQ(basic::CStr(stations.CurrentObject()->sat_name()), name);
  }
}

TEST_P(BeamSetTest, BeamInitRefusesANoticeIdNotAboveZeroButAntennaInitDoesNot) {
  // Zero, a negative number, Null, an empty Value and text that is no number are refused alike,
  // before a record set is opened.
  for (const Value& id : {Value(0), Value(-5), Value::Null(), Value(), Value("abc")}) {
    SCOPED_TRACE(Text(id));
    cS_BEAMset beams;
    auto e = Caught([&] { beams.Init(id, Value::Null(), Value::Null()); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), kInvalidIndexValue);
    EXPECT_EQ(e->Source(), "cs_beamset:Init");
    EXPECT_EQ(e->Description(), "Invalid Notice Id.");
    EXPECT_FALSE(beams.IsOpen());
  }
  // The antenna set opens on id 0 and is merely empty; Eof answers -1 for true.
  cE_ANTset ants;
  ants.Init(Value(0), Value::Null(), Value::Null());
  EXPECT_EQ(ants.Eof(), -1);
}

// The text searched for is upper-cased but the stored name is not, so only names stored in upper
// case can be found. Trailing blanks in the stored name are dropped before the code is added: 'A2
// ' with R matches A2R, while 'low  ' with E gives lowE, which is not LOWE.
TEST_P(BeamSetTest, KeySearchIsNamePlusCodeUpperCasedAndRightTrimmed) {
  Exec("INSERT INTO s_beam (ntc_id, emi_rcp, beam_name) VALUES (123, 'E', 'low  ')");
  Exec("UPDATE s_beam SET beam_name = 'A2   ' WHERE ntc_id = 123 AND beam_name = 'A2'");
  struct Case {
    std::string dir;
    std::string upper;
    int16_t no_match;
    const char* found;  // emi_rcp + trimmed name, "" when not found
  };
  const Case cases[] = {
      {"b1e", "B1E", 0, "EB1"},
      {"A2R", "A2R", 0, "RA2"},
      {"o'brienE", "O'BRIENE", -1, ""},  // stored in mixed case: never found by key
      {"lowE", "LOWE", -1, ""},
      {"B1X", "B1X", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    cS_BEAMset beams;
    beams.Init(Value(123), Value::Null(), Value::Null());
    std::string dir = c.dir;
    // Reposition writes the upper-cased text back into its argument, hence a named string that can
    // be looked at afterwards.
    beams.Reposition(dir);
    EXPECT_EQ(dir, c.upper);
    EXPECT_EQ(beams.NoMatch(), c.no_match);
    if (c.no_match == 0) {
      EXPECT_EQ(Text(beams.CurrentObject()->emi_rcp()) + basic::RTrim(Text(beams.CurrentObject()->beam_name())),
                c.found);
    } else {
      // A failed search leaves the set at its end with a cleared current object, not on the row it
      // stood on before.
      EXPECT_EQ(beams.Eof(), -1);
      EXPECT_TRUE(beams.CurrentObject()->beam_name().IsEmpty());
    }
  }
  cS_BEAMset beams;
  beams.Init(Value(123), Value::Null(), Value::Null());
  // An empty text is neither a move nor a key and raises an error.
  EXPECT_EQ(ErrorNumber([&] { beams.Reposition(""); }), 5);
}

// A Null act_code is loaded as empty text on a beam but stays Null on an antenna. Saving the beam
// must turn that empty text back into Null, or a save that only changed the gain would alter
// act_code too. The gain is given as text and has to be stored as the number 4.25.
TEST_P(BeamSetTest, TextColumnsLoadAsTextOnBeamsButAsValuesOnAntennas) {
  cS_BEAMset beams;
  beams.Init(Value(123), Value("E"), Value("B1"));
  auto beam = beams.CurrentObject();
  EXPECT_TRUE(beam->act_code().IsString() && beam->act_code().RawString().empty());
  EXPECT_TRUE(beam->cmp_ntc_id().IsNull());
  EXPECT_TRUE(beam->diag_gain_x().IsEmpty());
  beam->gain(Value("4.25"));
  beams.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM s_beam WHERE ntc_id = 123 AND beam_name = 'B1' AND emi_rcp = 'E' "
                  "AND act_code IS NULL AND gain = 4.25"),
            1);

  cE_ANTset ants;
  ants.Init(Value(123), Value("E"), Value("B1"));
  auto ant = ants.CurrentObject();
  EXPECT_TRUE(ant->act_code().IsNull());
  EXPECT_TRUE(ant->coefc().IsEmpty());
  ant->coefc(Value(1.5));
  EXPECT_EQ(ant->coefc().NumberAsDouble(), 1.5);
}

// The beam set leaves the property of a dropped column empty and can still save the others. The
// antenna set raises as soon as Init loads the row.
TEST_P(BeamSetTest, MissingColumnIsPassedOverByTheBeamSetButFailsTheAntennaSet) {
  Exec("ALTER TABLE s_beam DROP COLUMN sr_type");
  Exec("ALTER TABLE e_ant DROP COLUMN diag_crdn");
  cS_BEAMset beams;
  beams.Init(Value(123), Value("E"), Value("B1"));
  EXPECT_TRUE(beams.CurrentObject()->sr_type().IsEmpty());
  EXPECT_EQ(beams.CurrentObject()->gain().NumberAsDouble(), 1.5);
  beams.CurrentObject()->gain(Value(7));
  beams.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM s_beam WHERE beam_name = 'B1' AND emi_rcp = 'E' AND gain = 7"), 1);

  cE_ANTset ants;
  EXPECT_EQ(ErrorNumber([&] { ants.Init(Value(123), Value("E"), Value("B1")); }), 3265);
}

TEST_P(BeamSetTest, AWriteThatFailsRaisesAndLeavesTheRowAsItWas) {
  cS_BEAMset beams;
  beams.Init(Value(123), Value("E"), Value("B1"));
  // Outside edit mode the columns cannot be set: reported, not passed over.
  EXPECT_EQ(ErrorNumber([&] { beams.UpdateRecord(); }), 3020);

  // The first value is valid and the second is not. If the columns were saved one by one, the M
  // would stay behind, so the check below looks for act_code still Null.
  beams.CurrentObject()->act_code(Value("M"));
  beams.CurrentObject()->diag_e(Value("not a number"));
  EXPECT_NE(ErrorNumber([&] { beams.Save(); }), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM s_beam WHERE ntc_id = 123 AND beam_name = 'B1' AND emi_rcp = 'E' "
                  "AND act_code IS NULL"),
            1);
}

TEST_P(BeamSetTest, AddNewWritesANewBeamAndMovesToIt) {
  cS_BEAMset beams;
  beams.AddNew(125);
  auto beam = beams.CurrentObject();
  // AddNew fills in the notice id itself; name and code are for the caller to set before Save.
  EXPECT_EQ(beam->ntc_id().NumberAsDouble(), 125);
  beam->beam_name(Value("N'1"));
  beam->emi_rcp(Value("E"));
  beams.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM s_beam WHERE ntc_id = 125 AND beam_name = 'N''1'"), 1);

  EXPECT_EQ(ErrorNumber([] {
              cS_BEAMset fresh;
              fresh.AddNew(0);
            }),
            kInvalidIndexValue);

  cE_ANTset ants;
  ants.AddNew(125);
  // The new antenna is not counted while it is unsaved.
  EXPECT_EQ(ants.count(), 0);
  ants.CurrentObject()->beam_name(Value("A"));
  ants.CurrentObject()->emi_rcp(Value("R"));
  ants.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM e_ant WHERE ntc_id = 125 AND beam_name = 'A'"), 1);
}

TEST_P(BeamSetTest, RemoveTakesTheBeamsDependantsAndGroups) {
  AddDependants("O'Brien", "E");
  cS_BEAMset beams;
  beams.Init(Value(123), Value("E"), Value("O'Brien"));
  beams.Remove();
  for (const char* table : {"s_beam", "beam_tr", "orbit_lnk", "grp", "freq"}) {
    EXPECT_EQ(Rows(table, "O'Brien", "E"), 0) << table;
  }
  // The antenna with the same name and code is a row of its own and outlives the beam, as does the
  // other beam of the notice.
  EXPECT_EQ(Rows("e_ant", "O'Brien", "E"), 1);
  EXPECT_EQ(Rows("s_beam", "B1", "E"), 1);
}

TEST_P(BeamSetTest, AntennaRemoveTakesItsGroupsButNotBeamRows) {
  AddDependants("B1", "R");
  cE_ANTset ants;
  ants.Init(Value(123), Value("R"), Value("B1"));
  ants.Remove();
  EXPECT_EQ(Rows("e_ant", "B1", "R"), 0);
  EXPECT_EQ(Rows("grp", "B1", "R"), 0);
  EXPECT_EQ(Rows("freq", "B1", "R"), 0);
  // Groups and their frequencies go with the antenna, but beam_tr and orbit_lnk rows with the same
  // key stay.
  EXPECT_EQ(Rows("beam_tr", "B1", "R"), 1);
  EXPECT_EQ(Rows("orbit_lnk", "B1", "R"), 1);
}

TEST_P(BeamSetTest, RemoveAllDeletesTheSelectionUnlessMergeRefuses) {
  {
    // With the merge option on, a set can still be opened and read; the calls that remove or add
    // are refused. The option is global, so it is switched off again before the removal that has
    // to succeed.
    Tamblin().gMergeOption = true;
    cS_BEAMset beams;
    beams.Init(Value(123), Value("ALL"), Value::Null());
    auto e = Caught([&] { beams.RemoveALL(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), kMergeRefused);
    EXPECT_EQ(e->Source(), "cs_beamset:REMOVE");
    cE_ANTset ants;
    ants.Init(Value(123), Value("ALL"), Value::Null());
    e = Caught([&] { ants.RemoveALL(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Source(), "cE_ANTset:Remove");
    e = Caught([&] { ants.AddNew(123); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Source(), "cE_ANTset:AddNew");
    Tamblin().gMergeOption = false;
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM s_beam WHERE ntc_id = 123"), 4);
  cS_BEAMset beams;
  beams.Init(Value(123), Value("ALL"), Value::Null());
  beams.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM s_beam WHERE ntc_id = 123"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM s_beam WHERE ntc_id = 124"), 1);
}

TEST_P(BeamSetTest, RenameBeamRekeysEveryTableAndClearsGroupValuesOnANewCode) {
  // The old key is O'Brien with R. Moving to E changes the code, so pwr_max and noise_t are
  // cleared; keeping R changes only the name, and the values stay.
  struct Case {
    const char* new_name;
    const char* new_code;
    bool cleared;
  };
  for (const Case& c : {Case{"B'2", "E", true}, Case{"B'2", "R", false}}) {
    SCOPED_TRACE(c.new_code);
    // Both passes use group 9001 and the name B'2, so the rows left by the first pass would clash
    // with the second.
    Exec("DELETE FROM grp");
    Exec("DELETE FROM freq");
    Exec("DELETE FROM beam_tr");
    Exec("DELETE FROM orbit_lnk");
    Exec("DELETE FROM s_beam WHERE beam_name = 'B''2'");
    Exec("DELETE FROM e_ant WHERE beam_name = 'B''2'");
    // The fixture has O'Brien only with code E, so the R beam is added here. Its gain of 9 shows
    // afterwards that the row itself was carried over to the new name.
    Exec("INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, gain) VALUES (123, 'R', 'O''Brien', 9)");
    Exec("INSERT INTO e_ant (ntc_id, emi_rcp, beam_name) VALUES (123, 'R', 'O''Brien')");
    AddDependants("O'Brien", "R");
    cS_BEAMset beams;
    beams.RenameBeam(123, "O'Brien", "R", c.new_name, c.new_code);
    for (const char* table : {"s_beam", "e_ant", "beam_tr", "grp", "freq"}) {
      EXPECT_EQ(Rows(table, "O'Brien", "R"), 0) << table;
      EXPECT_EQ(Rows(table, c.new_name, c.new_code), 1) << table;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM s_beam WHERE beam_name = 'B''2' AND gain = 9"), 1);
    // AddDependants made the only group, so the count is 1 when its values were cleared and 0 when
    // they were kept.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM grp WHERE pwr_max IS NULL AND noise_t IS NULL"), c.cleared ? 1 : 0);
  }
}

TEST_P(BeamSetTest, RenameBeamToAKeyInUseChangesNothing) {
  // The first target is the beam's own key and the second that of another beam; both are in use
  // and both are refused.
  for (auto [name, code] : {std::pair{"B1", "R"}, {"B1", "E"}}) {
    cS_BEAMset beams;
    auto e = Caught([&] { beams.RenameBeam(123, "B1", "R", name, code); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Source(), "cs_beamset:RenameBeam");
    EXPECT_EQ(Rows("s_beam", "B1", "R"), 1);
    EXPECT_EQ(Rows("s_beam", "B1", "E"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, BeamSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
