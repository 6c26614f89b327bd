// The station record sets on both backends: associated space and earth
// stations, the earth station with its com_el copy, horizon and antenna
// elevations; and the conversion of decimal degrees to degrees, minutes and
// seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "Dms.h"
#include "Notifier.h"
#include "OrphanWalk.h"
#include "RecordingNotifier.h"
#include "RecordSetTestFixture.h"
#include "cE_ANT_ELEVset.h"
#include "cE_AS_STNset.h"
#include "cE_STNset.h"
#include "cHOR_ELEVset.h"
#include "cS_AS_STNset.h"

namespace nimbrel {
namespace {

// Null and empty values go through Text and everything else through basic::ToText, so a stored
// number compares as bare digits such as "10".
std::string Str(const Value& v) { return v.IsNullOrEmpty() ? Text(v) : basic::ToText(v); }

// Calls the conversion directly with no database, so these cases run once and not per backend.
TEST(DmsTest, ConvertsAtFullPrecisionWithCarry) {
  struct Case {
    double value;
    bool latitude;
    const char* dms;
  };
  // Seconds are rounded last and carried upwards: 12.3456 gives 0.3456 * 60 = 20.736 minutes, then
  // 0.736 * 60 = 44.16, so 44 seconds. For 12.99999 the seconds come to 59.964, which rounds to 60
  // and must carry through the minutes to 13 0 0. The hemisphere follows the sign even when every
  // part rounds to zero, hence "W 0 0 0" for -0.0001.
  const Case cases[] = {
      {12.3456f, true, "N 12 20 44"},    {12.999f, true, "N 12 59 56"},  {12.99999, false, "E 13 0 0"},
      {-12.34f, true, "S 12 20 24"},     {5.5, false, "E 5 30 0"},       {-0.0001, false, "W 0 0 0"},
      {-179.9999f, false, "W 180 0 0"},  {0, true, "N 0 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const Dms d = DecimalToDms(c.value, c.latitude);
    EXPECT_EQ(d.hemisphere + " " + std::to_string(d.degrees) + " " + std::to_string(d.minutes) + " " +
                  std::to_string(d.seconds),
              c.dms);
  }
  // A magnitude this large must raise error 6 instead of returning parts.
  EXPECT_EQ(ErrorNumber([] { DecimalToDms(1e9, true); }), 6);
}

TEST(DmsTest, DecimalFromDmsIsNullWithoutHemisphere) {
  struct Case {
    Value hemisphere;
    Value deg, min, sec;
    const char* dec;
  };
  // Null seconds count as zero: 10 + 30/60 = 10.5, negated for W. An empty hemisphere still gives
  // a positive number; only a Null one makes the result Null. 12 + 20/60 + 44/3600 = 12.34556
  // comes back as 12.3456.
  const Case cases[] = {
      {Value("W"), Value(10), Value(30), Value::Null(), "-10.5"},
      {Value(""), Value(10), Value(30), Value(0), "10.5"},
      {Value("N"), Value(12), Value(20), Value(44), "12.3456"},
      {Value::Null(), Value(12), Value(20), Value(44), "Null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dec);
    const Value v = DecimalFromDms(c.hemisphere, c.deg, c.min, c.sec);
    EXPECT_EQ(v.IsNull() ? "Null" : basic::ToText(v), c.dec);
  }
}

// Every test starts from the same rows: three space stations in group 5001, four earth stations in
// group 7001 with one service class each, and a com_el row for notice 300. The expected counts and
// numbers below depend on them.
class StationSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the inserts
    // would still run on a backend that was skipped.
    if (IsSkipped()) return;
    Notifier::SetCurrent(messages_);
    // The rows go in out of name order, with padded beam names and with quotes in a satellite and
    // a beam name, so that sorting, trimming and quoting each have something to act on.
    for (auto [sat, beam] : {std::pair{"SAT-B", "B1   "}, {"SAT-A", "B1"}, {"O'SAT", "B'2"}}) {
      Exec("INSERT INTO s_as_stn (grp_id, sat_name, beam_name, beam_old, stn_type) VALUES (5001, ?, ?, 'X  ', 'T')",
           {Value(sat), Value(beam)});
    }
    // The numbers are unsorted and leave gaps, and kind U lies outside the default selection. The
    // highest number, 9, decides what the next new station gets.
    for (auto [seq, type] : {std::pair{2, "S"}, {5, "T"}, {9, "S"}, {4, "U"}}) {
      Exec("INSERT INTO e_as_stn (grp_id, seq_no, stn_type, stn_name) VALUES (7001, ?, ?, ?)",
           {Value(seq), Value(type), Value("STN" + std::to_string(seq))});
      Exec("INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls) VALUES (7001, ?, 1, 'TC')", {Value(seq)});
    }
    Exec("INSERT INTO com_el (ntc_id, sat_name) VALUES (300, 'OLD')");
  }
  void TearDown() override {
    // The current notifier is set through a static call and would outlast this test, so it is
    // cleared before the fixture goes away.
    Notifier::SetCurrent(nullptr);
    NoticeDatabaseTest::TearDown();
  }
  // Walks forward and leaves the set at its end, so a caller must Init or search again before
  // using the current record. An empty selection gives "".
  std::string StationSeqs(cE_AS_STNset& set) {
    std::string out;
    while (!set.Eof()) {
      out += Str(set.CurrentObject()->seq_no()) + " ";
      set.Reposition("NEXT");
    }
    return out;
  }
  // GoogleTest builds a new fixture object for each test, so the recorded messages start out
  // empty.
  std::shared_ptr<RecordingNotifier> messages_ = std::make_shared<RecordingNotifier>();
};

TEST_P(StationSetTest, SpaceStationsBySatelliteNameWithTrimmedBeamNames) {
  cS_AS_STNset set;
  // Null for satellite and beam leaves those two open and selects the whole group; the later call
  // with both given narrows it to one row.
  set.Init(Value(5001), Value::Null(), Value::Null());
  EXPECT_EQ(set.count(), 3);
  // Name order puts "O'SAT" ahead of the SAT names although it was inserted last.
  EXPECT_EQ(Str(set.CurrentObject()->sat_name()), "O'SAT");
  // Reposition takes a string variable by reference and upper-cases it in place, which is also how
  // the lower-case key finds "SAT-B".
  std::string key = "sat-b";
  set.Reposition(key);
  EXPECT_EQ(key, "SAT-B");
  EXPECT_EQ(set.NoMatch(), 0);
  EXPECT_EQ(Str(set.CurrentObject()->beam_name()), "B1");
  EXPECT_EQ(Str(set.CurrentObject()->beam_old()), "X");
  // A failed search does not stay on the previous row: it sets NoMatch to -1 and leaves a record
  // whose fields are empty.
  set.Reposition("NOPE");
  EXPECT_EQ(set.NoMatch(), -1);
  EXPECT_TRUE(set.CurrentObject()->sat_name().IsEmpty());

  set.Init(Value(5001), Value("O'SAT"), Value("B'2"));
  ASSERT_EQ(set.count(), 1);
  // Empty text in a field is written as NULL, not as ''.
  set.CurrentObject()->stn_type(Value(""));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM s_as_stn WHERE sat_name = 'O''SAT' AND stn_type IS NULL"), 1);

  // Under the merge option adds are refused but SplitRow still moves the station.
  Tamblin().gMergeOption = true;
  EXPECT_EQ(ErrorNumber([&] { set.AddNew(5001); }), kMergeRefused);
  set.SplitRow(6002);
  Tamblin().gMergeOption = false;
  EXPECT_EQ(Count("SELECT COUNT(*) FROM s_as_stn WHERE grp_id = 6002 AND sat_name = 'O''SAT'"), 1);

  set.Init(Value(5001), Value::Null(), Value::Null());
  while (!set.Eof()) set.Reposition("NEXT");
  set.RemoveALL();  // walked to its end: nothing
  // Two rows are left, not three, because SplitRow moved the O'SAT station to group 6002.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM s_as_stn WHERE grp_id = 5001"), 2);
  set.Init(Value(5001), Value::Null(), Value::Null());
  // Called from the first row, the same method deletes the whole selection.
  set.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM s_as_stn WHERE grp_id = 5001"), 0);
}

TEST_P(StationSetTest, EarthStationsByKindAndQuietSearch) {
  struct Case {
    Value stn_type;
    const char* seqs;
  };
  // Null and empty text both mean the default selection, kinds S and T, so station 4 of kind U
  // appears only when asked for. An unknown kind selects nothing and raises no error.
  const Case cases[] = {{Value::Null(), "2 5 9 "}, {Value(""), "2 5 9 "}, {Value("U"), "4 "}, {Value("Z"), ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.stn_type));
    cE_AS_STNset set;
    // The kind has to be set before Init, which uses it to choose the rows.
    set.stn_type(c.stn_type);
    set.Init(Value(7001), Value::Null());
    EXPECT_EQ(StationSeqs(set), c.seqs);
  }
  cE_AS_STNset set;
  set.Init(Value(7001), Value::Null());
  std::string key = "5";
  set.Reposition(key);
  EXPECT_EQ(Str(set.CurrentObject()->stn_name()), "STN5");
  set.Reposition("abc");  // seq_no 0
  EXPECT_EQ(set.NoMatch(), -1);
  set.Reposition("NEXT");  // at the end: passed over
  set.Reposition("NEXT");
  EXPECT_TRUE(set.CurrentObject()->stn_name().IsEmpty());

  cE_AS_STNset empty;
  empty.Init(Value(999), Value::Null());
  empty.Reposition("5");
  // On an empty selection a search leaves NoMatch at 0, so 0 alone does not prove that a record
  // was found.
  EXPECT_EQ(empty.NoMatch(), 0);
  // A new number is the highest in the group plus one: 1 for a group without stations, and 9 + 1 =
  // 10 for group 7001. Gaps such as 1 and 3 are not filled.
  EXPECT_EQ(empty.GetNewSeq(999), 1);
  EXPECT_EQ(set.GetNewSeq(7001), 10);
}

TEST_P(StationSetTest, EarthStationSaveDerivesDegreesAtFullPrecision) {
  struct Case {
    Value lat_dec, long_dec, lat_deg;
    const char* lat;
    const char* lon;
  };
  // The cases run in order on one row, so each starts from what the one before it saved. Degrees
  // are derived when lat_deg is either Empty or Null, and a Null longitude clears all four of its
  // parts. The sign is kept only in the hemisphere: -0.5 becomes W 0 30 0.
  const Case cases[] = {
      {Value(-12.34), Value(5.5), Value(), "S 12 20 24", "E 5 30 0"},
      {Value(12.999), Value(12.3456), Value::Null(), "N 12 59 56", "E 12 20 44"},
      {Value(12.99999), Value(-0.5), Value::Null(), "N 13 0 0", "W 0 30 0"},
      {Value(1.5), Value::Null(), Value::Null(), "N 1 30 0", "Null Null Null Null"},
      // lat_deg set: nothing is derived; the row keeps the earlier case's parts.
      {Value(1.5), Value(2.5), Value(0), "N 0 30 0", "Null Null Null Null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lat);
    cE_AS_STNset set;
    set.Init(Value(7001), Value(2));
    auto stn = set.CurrentObject();
    stn->lat_dec(c.lat_dec);
    stn->long_dec(c.long_dec);
    stn->lat_deg(c.lat_deg);
    set.Save();
    // Reads the columns straight from the table, so the check covers what Save wrote and not what
    // the record object holds.
    auto parts = [&](const char* a, const char* b, const char* d, const char* e) {
      std::string out;
      for (const char* col : {a, b, d, e}) {
        const Value v = cn_->Scalar(std::string("SELECT ") + col + " FROM e_as_stn WHERE grp_id = 7001 AND seq_no = 2");
        out.append(out.empty() ? "" : " ").append(v.IsNull() ? std::string("Null") : basic::ToText(v));
      }
      return out;
    };
    EXPECT_EQ(parts("lat_ns", "lat_deg", "lat_min", "lat_sec"), c.lat);
    EXPECT_EQ(parts("long_ew", "long_deg", "long_min", "long_sec"), c.lon);
  }
}

TEST_P(StationSetTest, EarthStationAddRemoveSplitAndRenumber) {
  cE_AS_STNset set;
  // AddNew works on a set that was never given an Init, and the first station of a group gets
  // number 1.
  set.AddNew(7002);
  EXPECT_EQ(set.count(), 1);
  EXPECT_EQ(Str(set.CurrentObject()->seq_no()), "1");

  cE_AS_STNset group;
  group.Init(Value(7001), Value::Null());
  // The kind set here, after Init, goes into the new row but does not change the selection already
  // made.
  group.stn_type(Value::Null());
  group.AddNew(7001);  // kind Null: outside the selection
  // The row is written as number 10, yet the set cannot find it in its own selection, which
  // NoMatch reports.
  EXPECT_EQ(group.NoMatch(), -1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM e_as_stn WHERE grp_id = 7001 AND seq_no = 10 AND stn_type IS NULL"), 1);

  group.Init(Value(7001), Value::Null());
  group.Reposition("5");
  // Removing a station must also remove its service class; otherwise that row would name a station
  // that no longer exists.
  group.Remove();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM e_as_stn WHERE grp_id = 7001 AND seq_no = 5"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM e_srvcls WHERE grp_id = 7001 AND seq_e_as = 5"), 0);
  EXPECT_TRUE(messages_->Messages().empty());

  // A split station takes its classes, diagrams and mask links along.
  Exec("INSERT INTO diag_e_as_stn (grp_id, seq_e_as, diag_type, diag_no) VALUES (7001, 9, 'T', 1)");
  Exec("INSERT INTO mask_lnk2 (grp_id, seq_e_as, seq_no, ntc_id, mask_id) VALUES (7001, 9, 1, 300, 7)");
  group.Reposition("9");
  // The arguments are the target group and the number the station takes there, so 9 in group 7001
  // becomes 4 in group 7003.
  group.SplitRow(7003, 4);
  for (const char* table : {"e_as_stn", "e_srvcls", "diag_e_as_stn", "mask_lnk2"}) {
    SCOPED_TRACE(table);
    // The station table holds the number in seq_no, while its dependent tables refer to it through
    // seq_e_as.
    const std::string key = std::string(table) == "e_as_stn" ? "seq_no" : "seq_e_as";
    EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE grp_id = 7003 AND " + key + " = 4"), 1);
    EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE grp_id = 7001 AND " + key + " = 9"), 0);
  }

  group.Renumseq_no(7001);  // 2, 4, 10 -> 1, 2, 3
  EXPECT_EQ(Count("SELECT COUNT(*) FROM e_as_stn WHERE grp_id = 7001 AND seq_no IN (1, 2, 3)"), 3);
  // Station 2's class moved to 1 and station 4's to 2, so exactly one class row carries 2. A class
  // left behind, or two merged under one number, would change this count.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM e_srvcls WHERE grp_id = 7001 AND seq_e_as = 2"), 1);

  Tamblin().gMergeOption = true;
  group.Init(Value(7001), Value::Null());
  // The refused call deletes nothing and leaves the set usable: the same RemoveALL goes through
  // once the option is off.
  auto e = Caught([&] { group.RemoveALL(); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Source(), "ce_as_stnset:REMOVE");
  Tamblin().gMergeOption = false;
  group.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM e_as_stn WHERE grp_id = 7001 AND stn_type IN ('S', 'T')"), 0);
}

// A station's link values (link_epm, and ovrl_epm on its down-link side)
// tie it to an assignment and an emission that stay in its group: moved to
// another group it leaves none of them naming it, and the next station
// added under its old number finds none.
TEST_P(StationSetTest, SplitRowLeavesNoLinkValueForTheNextStation) {
  Exec("INSERT INTO e_as_stn (grp_id, seq_no, stn_type, stn_name) VALUES (7010, 1, 'S', 'STN1')");
  Exec("INSERT INTO emiss (grp_id, seq_no) VALUES (7010, 1)");
  Exec("INSERT INTO link_epm (grp_id, seq_e_as, seq_assgn, seq_emiss, epm) VALUES (7010, 1, 1, 1, 1.5)");
  Exec("INSERT INTO ovrl_epm (grp_id, grp_id_up, seq_e_as_dn, seq_asn_dn, seq_emi_dn, oepm) "
       "VALUES (7010, 7002, 1, 1, 1, 0.5)");
  cE_AS_STNset set;
  set.Init(Value(7010), Value::Null());
  set.SplitRow(7003, 1);
  // The walk covers the whole database, so an orphan in either the old or the new group would show
  // up here.
  EXPECT_EQ(FindNumberOrphans(*cn_), std::vector<std::string>{});
  cE_AS_STNset next;
  // The group is empty again, so number 1 is given out a second time. Any link row still holding 1
  // would silently attach itself to this new station.
  next.AddNew(7010);
  EXPECT_EQ(Str(next.CurrentObject()->seq_no()), "1");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM link_epm WHERE grp_id = 7010 AND seq_e_as = 1"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ovrl_epm WHERE grp_id = 7010 AND seq_e_as_dn = 1"), 0);
}

// The conversion acts on the current record in memory; nothing is saved here.
TEST_P(StationSetTest, ConvertgeoCoordsComputesDecimalsOnTheRecord) {
  cE_AS_STNset set;
  set.Init(Value(7001), Value(2));
  auto stn = set.CurrentObject();
  stn->long_ew(Value("W"));
  stn->long_deg(Value(10));
  stn->long_min(Value(30));
  stn->long_sec(Value(0));
  // Without a hemisphere the latitude stays Null even though its degrees are set.
  stn->lat_ns(Value::Null());
  stn->lat_deg(Value(40));
  set.ConvertgeoCoords();
  EXPECT_EQ(stn->long_dec().NumberAsDouble(), -10.5);
  EXPECT_TRUE(stn->lat_dec().IsNull());
}

TEST_P(StationSetTest, EarthStationSaveWritesDecimalsAndTheComElRow) {
  cE_STNset set;
  set.Init(Value(300));
  EXPECT_EQ(set.count(), 0);
  // With no row for the notice there is no record object at all, so callers must check for null
  // before setting fields.
  EXPECT_EQ(set.CurrentObject(), nullptr);
  set.AddNew(300);
  auto stn = set.CurrentObject();
  ASSERT_NE(stn, nullptr);
  stn->long_ew(Value("W"));
  stn->long_deg(Value(10));
  // The seconds are left unset and count as zero, giving 10 + 30/60 = 10.5, negative for W.
  stn->long_min(Value(30));
  stn->lat_ns(Value::Null());
  stn->lat_deg(Value(5));
  stn->stn_name(Value(""));
  stn->sat_name(Value("O'SAT"));
  stn->ctry(Value("F"));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM e_stn WHERE ntc_id = 300 AND long_dec = -10.5 AND lat_dec IS NULL "
                  "AND stn_name IS NULL"),
            1);
  // The same Save also updates the notice's com_el row, replacing the satellite name "OLD" that
  // the fixture put there.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM com_el WHERE ntc_id = 300 AND long_dec = -10.5 AND lat_dec IS NULL "
                  "AND stn_name IS NULL AND sat_name = 'O''SAT' AND ctry = 'F'"),
            1);

  set.AddNew(300);  // the notice has its row: nothing changes
  EXPECT_EQ(set.CurrentObject(), stn);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM e_stn"), 1);

  // Without a com_el row the station is still written.
  cE_STNset other;
  other.AddNew(301);
  other.CurrentObject()->stn_name(Value("S1"));
  other.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM e_stn WHERE ntc_id = 301 AND stn_name = 'S1'"), 1);

  cE_STNset fresh;
  // A notice that is not a number raises nothing in Init; the set just reads as at its end, and
  // the error comes only with Save.
  fresh.Init(Value("abc"));
  EXPECT_EQ(fresh.Eof(), -1);
  EXPECT_EQ(ErrorNumber([&] { fresh.Save(); }), 91);
}

TEST_P(StationSetTest, ElevationsByAzimuthRemoveFromTheCurrentRow) {
  // Elevation is 40 minus azimuth, so sorting by elevation reverses the azimuth order and azimuth
  // 30, with elevation 10, comes first.
  for (double azm : {10.0, 12.5, 20.0, 30.0}) {
    Exec("INSERT INTO hor_elev (ntc_id, azm, elev_ang) VALUES (400, ?, ?)", {Value(azm), Value(40 - azm)});
    Exec("INSERT INTO e_ant_elev (ntc_id, azm, elev_ang) VALUES (400, ?, ?)", {Value(azm), Value(40 - azm)});
  }
  cHOR_ELEVset hor;
  hor.orderby("elev_ang");
  hor.Init(Value(400), Value::Null());
  EXPECT_EQ(hor.CurrentObject()->azm().NumberAsDouble(), 30);
  // Clearing the order brings back azimuth order, which the search and the step to 20 below rely
  // on.
  hor.orderby("");
  hor.Init(Value(400), Value::Null());
  hor.Reposition("12.5");
  EXPECT_EQ(hor.NoMatch(), 0);
  hor.Reposition("NEXT");
  hor.RemoveALL();  // 20 and 30 go
  EXPECT_EQ(Count("SELECT COUNT(*) FROM hor_elev WHERE ntc_id = 400"), 2);
  // The first call left the set at its end, so a second one deletes nothing.
  hor.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM hor_elev WHERE ntc_id = 400"), 2);
  Tamblin().gMergeOption = true;
  hor.Init(Value(400), Value::Null());
  auto e = Caught([&] { hor.RemoveALL(); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Source(), "chor_elevset:REMOVE");
  Tamblin().gMergeOption = false;

  cE_ANT_ELEVset ant;
  ant.AddNew(401);
  ant.CurrentObject()->azm(Value("12.5"));
  ant.CurrentObject()->f_cmp_rec(Value(""));
  ant.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM e_ant_elev WHERE ntc_id = 401 AND azm = 12.5 AND f_cmp_rec IS NULL"), 1);
  // Text that is no number is refused by the field itself with error 13, before any Save.
  EXPECT_EQ(ErrorNumber([&] { ant.CurrentObject()->azm(Value("north")); }), 13);

  // The two sets differ when a column is missing: the horizon set skips it and writes the rest,
  // while the antenna set raises error 3265.
  Exec("ALTER TABLE hor_elev DROP COLUMN hor_dist");
  Exec("ALTER TABLE e_ant_elev DROP COLUMN f_cmp_rec");
  // Azimuth 10 is still there because RemoveALL started from 20.
  hor.Init(Value(400), Value(10));
  hor.CurrentObject()->elev_ang(Value(1));
  hor.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM hor_elev WHERE azm = 10 AND elev_ang = 1"), 1);
  ant.Init(Value(400), Value(10));
  EXPECT_EQ(ErrorNumber([&] { ant.Save(); }), 3265);
}

// Runs each TEST_P above once per backend; the plain DmsTest cases are not affected.
INSTANTIATE_TEST_SUITE_P(Backends, StationSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
