// The orbit validator on the demo non-geostationary notices, as delivered
// and with deliberate errors: the exact findings of its tables (orbit and
// phase) and the error raised, on both backends; then its hard-coded checks
// one by one on the values that decide them.
#include "cValOrbit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "ErrorTriple.h"
#include "ValidatorDemoFixture.h"
#include "cValNotice.h"

namespace nimbrel {

// The tests' window on the checks: they run on the members as the driver
// leaves them, with the run's context of the demo notice.
class ValOrbitChecks {
 public:
  // What one check did, reduced to what the tests compare. Status and rules are independent: an
  // apogee below the perigee gives rule 4 while the status stays " ".
  struct Answer {
    std::string status;  // the check's "F", else " "
    // Rule ids in the order the check added them; empty when it found nothing or was skipped.
    std::vector<std::string> rules;
    int32_t err_nbr = 0;
  };

  // Keeps a reference, so the validator must outlive this object. Its members persist from one Run
  // to the next, which lets a test set the kept heights once and then run a check that reads them.
  explicit ValOrbitChecks(cValOrbit& orbit) : orbit_(orbit) {}

  // Each height is a mantissa and a power of ten: 70 with exponent 2 is 7000. Only the inputs are
  // set; the kept apogee and perigee stay as they were until ApoPeri runs or Kept is called.
  void Elements(const Value& apog, const Value& apog_exp, const Value& perig, const Value& perig_exp) {
    orbit_.apog_ = apog;
    orbit_.apog_exp_ = apog_exp;
    orbit_.perig_ = perig;
    orbit_.perig_exp_ = perig_exp;
  }
  void Height(const Value& op_ht, const Value& op_ht_exp) {
    orbit_.op_ht_ = op_ht;
    orbit_.op_ht_exp_ = op_ht_exp;
  }
  // Sets directly what ApoPeri would have left, so that PerigArg and OpHtExp can be tested on
  // their own. A height of 0 means none is known.
  void Kept(double apogee, double perigee) {
    orbit_.kept_apogee_ = apogee;
    orbit_.kept_perigee_ = perigee;
  }
  // The station-keeping flag and the four parts of the repeat period, all read together by
  // RptPrdSs. A part may be null, an empty string or a number, and the check has to tell 0 from a
  // part not given.
  void RepeatPeriod(const Value& f_stn_keep, const Value& dd, const Value& hh, const Value& mm, const Value& ss) {
    orbit_.f_stn_keep_ = f_stn_keep;
    orbit_.rpt_prd_dd_ = dd;
    orbit_.rpt_prd_hh_ = hh;
    orbit_.rpt_prd_mm_ = mm;
    orbit_.rpt_prd_ss_ = ss;
  }

  // Runs check `name` as its field validator does, CurValNo set to the field's.
  Answer Run(const char* name, int16_t val_no, Value value = Value::Null()) {
    // The column name is arbitrary, because Answer reports rule ids and no table or field.
    static constexpr FieldRule kRule{.table = "orbit", .field = "check"};
    CurNtc().CurValNo = val_no;
    RuleResults results;
    int32_t nbr = 0;
    std::string src, dscr, status = " ";
    // The row key is fixed at 1: these tests never look at which plane a finding belongs to.
    const RowKeys keys{CurNtc().CurNtcId, " ", " ", 0, Value(int16_t{1})};
    CheckCall call{kRule, keys, value, results, nbr, src, dscr, status};
    // Copied into a string so that the comparisons below compare text and not pointers.
    const std::string check = name;
    try {
      // A name that matches none of these five runs nothing and returns an empty answer with
      // status " ", which looks the same as a check without findings. A new check needs its own
      // line here.
      if (check == "ApoPeri") orbit_.XtendValidationOfApoPeri(call);
      if (check == "PerigArg") orbit_.PerigArgCheck(call);
      if (check == "OpHt") orbit_.XtendValidationOfOpHt(call);
      if (check == "OpHtExp") orbit_.XtendValidationOfOpHtExp(call);
      if (check == "RptPrdSs") orbit_.XtendValidationOfRptPrdSs(call);
    } catch (const std::exception& e) {
      // As the check's handler in the class does.
      FillErrorTriple(e, "", nbr, src, dscr);
      // An exception becomes an answer instead of ending the test, with the error number in nbr.
      // The overflow cases rely on this to see status "F" and number 6.
      status = "F";
    }
    Answer answer{status, {}, nbr};
    // Results are numbered from 1, so the loop includes nMsg itself.
    for (int k = 1; k <= results.nMsg; ++k) answer.rules.push_back(results[k].RulId);
    return answer;
  }

 private:
  cValOrbit& orbit_;
};

}  // namespace nimbrel

namespace nimbrel {
namespace {

using validator_test::kConstellationNotice;
using validator_test::kGeoNotice;
using validator_test::kNonGeoNotice;

// One finding of the orbit and phase columns as the test reads it:
// val_no|rul_id|sever|text|grp|table|field|value|row.
std::string Finding(const char* head, const char* table, const char* field, const char* value, const char* row,
                    const char* grp = "~") {
  // The head already holds the first four columns, so the result has the nine columns that
  // OrbitFindings selects, in the same order. The group defaults to "~", the mark for null.
  return std::string(head) + "|" + grp + "|" + table + "|" + field + "|" + value + "|" + row;
}
std::string Ngr46(const char* val_no, const char* table, const char* field, const char* value, const char* row) {
  // The joined head is a temporary, and its c_str() stays valid until the call ends; Finding
  // copies it into a new string before that.
  return Finding((std::string(val_no) + "|0|W|Value given in a column that does not apply to this notice (ngr46)")
                     .c_str(),
                 table, field, value, row);
}
// The gate findings of a plane's right ascension and argument of perigee (0).
std::vector<std::string> NodeGates(const char* right_asc, const char* row) {
  // NodeGates("60", "2") gives 232 with value 60 and 241 with value 0, both on row 2. These
  // warnings disappear in the case that sets NgR46Ntc.
  return {Ngr46("232", "orbit", "right_asc", right_asc, row), Ngr46("241", "orbit", "perig_arg", "0", row)};
}
// The gate findings of a plane's two satellites, given their phase angles.
std::vector<std::string> SatelliteGates(const char* first, const char* second) {
  // The satellite number is also the row number, so only the two phase angles differ from plane to
  // plane.
  return {Ngr46("260", "phase", "orb_sat_id", "1", "1"), Ngr46("261", "phase", "phase_ang", first, "1"),
          Ngr46("260", "phase", "orb_sat_id", "2", "2"), Ngr46("261", "phase", "phase_ang", second, "2")};
}
// Findings listed in the order the validator writes them, put in the
// report's order (val_no, rul_id, then as written).
std::vector<std::string> InReportOrder(std::vector<std::string> lines) {
  // The validation number is compared as a number and the rule id as text, like the ORDER BY in
  // OrbitFindings. As text "31" comes before "4", so the exponent warning 240|31 of plane 2
  // precedes 240|4 of plane 3.
  const auto key = [](const std::string& line) {
    const size_t bar = line.find('|');
    // For "240|4|F|..." the first bar is at 3 and the next at 5, so one character is taken from
    // position 4: "4".
    return std::make_pair(std::stoi(line.substr(0, bar)), line.substr(bar + 1, line.find('|', bar + 1) - bar - 1));
  };
  // Has to be stable: the three 232 findings of the three planes have equal keys and must stay in
  // the order written, which the query gets from seq_no.
  std::stable_sort(lines.begin(), lines.end(),
                   [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
  return lines;
}
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Reported on perig_exp, the last of the four elements, because the comparison needs all of them.
// The value 3 is that exponent and the final 3 the plane.
const std::string kApogeeBelowPlane3 =
    Finding("240|4|F|Apogee (apog x 10^apog_exp) below the perigee (perig x 10^perig_exp)", "orbit", "perig_exp",
            "3", "3");
const std::string kPartialPeriodPlane3 = Finding(
    "248|4|F|Repeat period given in part: days, hours, minutes and seconds go together", "orbit", "rpt_prd_ss", " ",
    "3");
// Despite the wording "700 to 36000" the upper limit is excluded: a height that comes to exactly
// 36000 gets this finding.
const std::string kHeightRange1 =
    "242|2|F|orbit.op_ht (operating height): mantissa outside 0 to 999999, or height op_ht x 10^op_ht_exp outside "
    "700 to 36000 km";
// Like the text above, only the head of a finding. Value and row are added where it is used, so it
// also serves a case on plane 2.
const std::string kHeightBetween1 =
    "243|5|F|Operating height not between the perigee and the apogee of the plane";

// POLARIS-LEO as delivered, plane by plane, with extra findings of plane 1.
std::vector<std::string> Polaris(std::vector<std::string> plane1_checks = {}) {
  // Listed as written: the columns of a plane, then its satellites, then the next plane.
  // InReportOrder sorts the list before the comparison, so the place of the extra findings matters
  // only among equal validation numbers and rules.
  return Join({plane1_checks,
               NodeGates("0", "1"),
               SatelliteGates("0", "180"),
               NodeGates("60", "2"),
               SatelliteGates("60", "240"),
               {kApogeeBelowPlane3},
               NodeGates("120", "3"),
               {kPartialPeriodPlane3},
               SatelliteGates("120", "300")});
}

class ValOrbitGoldenTest : public validator_test::ValidatorDemoFixture {
 protected:
  // The findings of the orbit and phase columns in the report's order (the
  // structure findings of the non-geostationary validator name no column).
  std::vector<std::string> OrbitFindings(int32_t ntc_id) {
    std::vector<std::string> out;
    // The ordering must match InReportOrder, or correct findings would compare as different. A
    // null field name is left out too, since in SQL null <> ' ' is not true.
    auto st = notices_->Prepare(
        "SELECT val_no, rul_id, sever_code, msg_txt, grp_id, table_name, field_name, value_val, seq_no_rec "
        "FROM vr_rep_det WHERE ntc_id = ? AND table_name IN ('orbit', 'phase') AND field_name <> ' ' "
        "ORDER BY val_no, rul_id, seq_no");
    st->Bind(std::vector<Value>{Value(ntc_id)});
    while (st->Step()) {
      std::string line;
      // Nine is the number of columns selected above; a column added there must be added here and
      // in Finding.
      for (int i = 0; i < 9; ++i) {
        if (i) line += "|";
        const Value v = st->Get(i);
        // Null is shown as "~" so that it differs from a stored blank, which the expected lines
        // use for a column that was not filled in.
        line += v.IsNull() ? "~" : basic::ToText(v);
      }
      out.push_back(line);
    }
    return out;
  }

  // The notice validator sets the notice's flags the orbit validator reads;
  // `context` changes them before the orbit validator runs. The error
  // raised as number|source|description, "" for none.
  std::string Validate(int32_t ntc_id, void (*context)() = nullptr) {
    // Only Error is turned into text; another kind of exception leaves the function and fails the
    // test. An error raised by the notice validator would be returned in the same way.
    try {
      cValNotice().ValNotice(ntc_id);
      // Runs between the two validators, because the notice validator would otherwise set the
      // flags again after the change.
      if (context != nullptr) context();
      cValOrbit().ValOrbit(ntc_id);
    } catch (const Error& e) {
      return std::to_string(e.Number()) + "|" + e.Source() + "|" + e.Description();
    }
    return "";
  }
};

// One variation of a demo notice with its expected outcome. Error and findings are both checked,
// since findings written before a run stops stay in the report.
struct Case {
  const char* name;
  int32_t ntc_id;
  std::vector<const char*> changes;       // on the notice database
  std::vector<const char*> rule_changes;  // on the rules database
  // A plain function pointer is enough: the lambdas capture nothing and reach the run's context
  // through CurNtc().
  void (*context)();                      // after the notice validator
  std::string raised;                     // number|source|description, "" for none
  // In the order the validator writes them; the test sorts them into the report's order.
  std::vector<std::string> findings;
};

TEST_P(ValOrbitGoldenTest, FindingsOfTheDemoNonGeostationaryNotices) {
  // Where a run stops shows the sequence of the work. A missing rule for precession ends it after
  // the node columns of plane 1 and before its satellites, while the overflow on plane 2 leaves
  // all findings of plane 1 in place. The case with plane 2's height shows that the kept heights
  // carry over: 2.5 x 10^3 = 2500 lies above the 2000 kept from plane 1.
  const Case cases[] = {
      {"POLARIS-LEO as delivered", kConstellationNotice, {}, {}, nullptr, "", Polaris()},
      {"ALTAIR-NG as delivered: station keeping without a repeat period", kNonGeoNotice, {}, {}, nullptr, "",
       Join({NodeGates("0", "1"),
             {Finding("248|3|F|Repeat period missing for a plane that keeps its station (f_stn_keep Y)", "orbit",
                      "rpt_prd_ss", " ", "1")},
             SatelliteGates("0", "180"),
             NodeGates("180", "2"),
             {Finding("248|3|F|Repeat period missing for a plane that keeps its station (f_stn_keep Y)", "orbit",
                      "rpt_prd_ss", " ", "2")},
             SatelliteGates("90", "270")})},
      {"plane 2 gives the apogee exponent alone: the pair's rule fires on perig_exp of that plane only",
       kConstellationNotice, {"UPDATE orbit SET perig_exp = NULL WHERE ntc_id = 126500006 AND orb_id = 2"}, {},
       nullptr, "",
       Join({Polaris(), {Finding("240|31|W|Give both exponents, of the apogee and of the perigee, or neither", "orbit",
                                 "perig_exp", " ", "2")}})},
      {"height 3.5999999e4: 36000 in single precision", kConstellationNotice,
       {"UPDATE orbit SET op_ht = 3.5999999, op_ht_exp = 4 WHERE ntc_id = 126500006 AND orb_id = 1"}, {}, nullptr,
       "",
       Polaris({Finding(kHeightRange1.c_str(), "orbit", "op_ht", "3.6", "1"),
                Finding(kHeightBetween1.c_str(), "orbit", "op_ht_exp", "4", "1")})},
      {"height 3.59999e4: below 36000", kConstellationNotice,
       {"UPDATE orbit SET op_ht = 3.59999, op_ht_exp = 4 WHERE ntc_id = 126500006 AND orb_id = 1"}, {}, nullptr, "",
       Polaris({Finding(kHeightBetween1.c_str(), "orbit", "op_ht_exp", "4", "1")})},
      {"height 7e2 written as the perigee 7e2 of an orbit up to 2e3", kConstellationNotice,
       {"UPDATE orbit SET apog = 2, apog_exp = 3, perig = 7, perig_exp = 2, op_ht = 7, op_ht_exp = 2 "
        "WHERE ntc_id = 126500006 AND orb_id = 1"},
       {}, nullptr, "", Polaris()},
      {"height 2.001e3 above the apogee 2e3", kConstellationNotice,
       {"UPDATE orbit SET apog = 2, apog_exp = 3, perig = 7, perig_exp = 2, op_ht = 2.001, op_ht_exp = 3 "
        "WHERE ntc_id = 126500006 AND orb_id = 1"},
       {}, nullptr, "", Polaris({Finding(kHeightBetween1.c_str(), "orbit", "op_ht_exp", "3", "1")})},
      {"apogee 70e2 equal to the perigee 7e3", kConstellationNotice,
       {"UPDATE orbit SET apog = 70, apog_exp = 2, perig = 7, perig_exp = 3, op_ht = 7, op_ht_exp = 3 "
        "WHERE ntc_id = 126500006 AND orb_id = 1"},
       {}, nullptr, "", Polaris()},
      {"plane 2 without the apogee check: its height 2.5e3 is held against plane 1's apogee 2e3",
       kConstellationNotice,
       {"UPDATE orbit SET apog = 2, apog_exp = 3, perig = 7, perig_exp = 2 WHERE ntc_id = 126500006 AND orb_id = 1",
        "UPDATE orbit SET perig_exp = 12, op_ht = 2.5, op_ht_exp = 3 WHERE ntc_id = 126500006 AND orb_id = 2"},
       {}, nullptr, "",
       Join({Polaris(), {Finding("240|2|W|orbit.perig_exp (perigee exponent): value must be a number from 0 to 9",
                                 "orbit", "perig_exp", "12", "2"),
                         Finding(kHeightBetween1.c_str(), "orbit", "op_ht_exp", "3", "2")}})},
      {"a fatal apogee finding on plane 1 switches the apogee check off for every plane", kConstellationNotice,
       {"UPDATE orbit SET apog = -5 WHERE ntc_id = 126500006 AND orb_id = 1"}, {}, nullptr, "",
       Join({{Finding("237|2|F|orbit.apog (apogee): value must be a number from 0 to 999999", "orbit", "apog", "-5",
                      "1"),
              },
             NodeGates("0", "1"),
             SatelliteGates("0", "180"),
             NodeGates("60", "2"),
             SatelliteGates("60", "240"),
             NodeGates("120", "3"),
             {kPartialPeriodPlane3},
             SatelliteGates("120", "300")})},
      {"Resolution 46: the rules of the node and phase columns, an elliptical plane without argument of perigee",
       kConstellationNotice,
       {"UPDATE orbit SET perig_arg = NULL WHERE ntc_id = 126500006 AND orb_id = 3",
        "UPDATE phase SET phase_ang = 400, d_ref = '1980-01-01 00:00:00' "
        "WHERE ntc_id = 126500006 AND orb_id = 3 AND orb_sat_id = 2"},
       {}, [] { CurNtc().NgR46Ntc = true; }, "",
       {kApogeeBelowPlane3,
        Finding("241|3|F|Argument of the perigee missing: the apogee and perigee of the plane differ", "orbit",
                "perig_arg", " ", "3"),
        kPartialPeriodPlane3,
        Finding("261|2|F|phase.phase_ang (initial phase angle): value must be a number from 0 to 360", "phase",
                "phase_ang", "400", "2", "3"),
        Finding("262|2|W|phase.d_ref (reference date of the phase): not a date, or date outside the allowed period",
                "phase", "d_ref", "1980-01-01", "2")}},
      {"advance publication: the orbital elements only", kConstellationNotice, {}, {},
       [] { CurNtc().IsApiNtc = true; }, "", {kApogeeBelowPlane3}},
      {"advance publication under 9.1/IB: nothing", kConstellationNotice, {}, {}, [] { CurNtc().IsApiIb = true; },
       "", {}},
      // The height 1 x 10^39 is past a single's range by its exponent: the
      // stop names the exponent's value and plane, and in the words of the
      // message of the field whose check computed the height, the
      // exponent's field.
      {"a height beyond single precision ends the run at plane 2", kConstellationNotice,
       {"UPDATE orbit SET op_ht = 1, op_ht_exp = 39 WHERE ntc_id = 126500006 AND orb_id = 2"}, {}, nullptr,
       "6||Overflow",
       Join({             NodeGates("0", "1"),
             SatelliteGates("0", "180"),
             NodeGates("60", "2"),
             {"0|A|F|Validation of the notice data stopped: fatal error in orbit.op_ht_exp|~|orbit|op_ht_exp|39|2"}})},
      {"precession without a rule", kConstellationNotice, {},
       {"DELETE FROM vr_db_str WHERE spa_earth = 'S' AND val_no = 250"}, nullptr,
       "7200|Error in GetValNo routine|Error when getting data in orbit class",
       Join({             NodeGates("0", "1"),
             {"0|A|F|Validation of the notice data stopped: fatal error in orbit.precession|~|orbit|precession| |~"}})},
      {"keeping range without a rule", kConstellationNotice, {},
       {"DELETE FROM vr_db_str WHERE spa_earth = 'S' AND val_no = 252"}, nullptr,
       "7200|Error in GetValNo routine|Error when getting data in geo class",
       Join({             NodeGates("0", "1"),
             {"0|A|F|Validation of the notice data stopped: fatal error in orbit.keep_rnge|~|orbit|keep_rnge| |~"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case fresh databases, because the framework sets the fixture up only once per
    // test and an UPDATE or DELETE would otherwise reach the next case.
    TearDown();
    SetUp();
    for (const char* sql : c.changes) notices_->Execute(sql);
    // The rules database is chosen by the notice, so the id must be that of the case.
    for (const char* sql : c.rule_changes) RulesFor(c.ntc_id)->Execute(sql);
    Init(c.ntc_id);
    EXPECT_EQ(Validate(c.ntc_id, c.context), c.raised);
    // Checked even when an error was raised, to pin down which findings were written before the
    // stop.
    EXPECT_EQ(OrbitFindings(c.ntc_id), InReportOrder(c.findings));
  }
}

TEST_P(ValOrbitGoldenTest, GuardsOfTheEntry) {
  Init(kConstellationNotice);
  // The run belongs to the constellation notice, so the other id is refused. The finding is still
  // filed under the id that was passed in.
  const Error other = Raised([] { cValOrbit().ValOrbit(kNonGeoNotice); });
  EXPECT_EQ(other.Number(), 7200);
  EXPECT_EQ(other.Source(), "Orbit Class");
  EXPECT_EQ(other.Description(), "Invalid NtcId - as parameter - in orbit class ");
  EXPECT_EQ(Findings(kNonGeoNotice),
            std::vector<std::string>{"0|A|F|Notice id given to the orbit validator is not the notice of the "
                                     "run|~|~|~|notice|ntc_id|126500002|~"});

  TearDown();
  SetUp();
  // The run is opened for the geostationary notice itself, so the id check passes and the check of
  // the notice type is reached.
  Init(kGeoNotice);
  const Error type = Raised([] { cValOrbit().ValOrbit(kGeoNotice); });
  EXPECT_EQ(type.Number(), 7200);
  EXPECT_EQ(type.Source(), "Orbit Class");
  EXPECT_EQ(type.Description(), "Invalid NtcType in orbit class ");
  EXPECT_EQ(Findings(kGeoNotice), std::vector<std::string>{"0|A|F|Notice is geostationary: orbit data cannot be "
                                                           "validated|~|~|~|notice|ntc_type|126500001|~"});

  // An advance publication under 9.1/IB is passed over before any guard.
  TearDown();
  SetUp();
  Init(kConstellationNotice);
  CurNtc().IsApiIb = true;
  // Differs from the 7200 that the orbit validator's errors carry. Finding it unchanged shows that
  // the validator returned early, even though the id passed below is not the run's and would
  // otherwise be refused.
  CurNtc().ErrBase = 7400;
  cValOrbit().ValOrbit(kNonGeoNotice);
  EXPECT_EQ(CurNtc().ErrBase, 7400);
  EXPECT_TRUE(Findings(kNonGeoNotice).empty());
}

// Rows that cannot be read end the run with the load's own message.
TEST_P(ValOrbitGoldenTest, LoadFailures) {
  // Phase rows are read plane by plane, after the columns of the plane. The finding on right_asc
  // of plane 1 is therefore already in the report when the load fails.
  notices_->Execute("DROP TABLE phase");
  Init(kConstellationNotice);
  EXPECT_EQ(Validate(kConstellationNotice), "7200|Orbit Class|Error when getting phase data ");
  const std::vector<std::string> phase = OrbitFindings(kConstellationNotice);
  const auto has = [](const std::vector<std::string>& lines, const std::string& line) {
    // Exactly one match is required, so a finding written twice fails the test as well as a
    // missing one.
    return std::count(lines.begin(), lines.end(), line) == 1;
  };
  // The plane's fields ran; the message names its last field.
  EXPECT_TRUE(has(phase, Ngr46("232", "orbit", "right_asc", "0", "1")));
  EXPECT_TRUE(has(phase, "0|A|F|Validation of the phase rows stopped on a fatal error|~|phase|keep_rnge| |~"));

  TearDown();
  SetUp();
  notices_->Execute("DROP TABLE orbit");
  Init(kConstellationNotice);
  EXPECT_EQ(Validate(kConstellationNotice),
            "7200|Notice in orbit class|orbit data couldn't be taken; Routine name GetOrbitData in orbit class ");
  // Under the val_no and rule id the run was at (the notice validator's last field).
  const std::vector<std::string> orbit = OrbitFindings(kConstellationNotice);
  // Stops the test here if nothing was found, because front() on an empty vector is undefined.
  ASSERT_FALSE(orbit.empty());
  EXPECT_NE(orbit.front().find("|F|Data of the validator could not be read|~|orbit|orb_id| |~"), std::string::npos)
      << orbit.front();
}

// Mode "O": the notice's earlier orbit and phase findings go, and each
// plane says again whether the notice has fixed-satellite data; the last
// plane's answer stays.
TEST_P(ValOrbitGoldenTest, ModeOSetsTheFixedSatelliteFlagPerPlane) {
  // Empties the height, station-keeping, repeat period, precession and longitude columns of plane
  // 3, so that this plane answers differently from the first two. With the period gone completely,
  // its partial-period finding also drops out of the expected list.
  notices_->Execute(
      "UPDATE orbit SET op_ht = NULL, op_ht_exp = NULL, f_stn_keep = NULL, rpt_prd_dd = NULL, rpt_prd_hh = NULL, "
      "rpt_prd_mm = NULL, rpt_prd_ss = NULL, f_precess = NULL, precession = NULL, long_asc = NULL, "
      "keep_rnge = NULL WHERE ntc_id = 126500006 AND orb_id = 3");
  Init(kConstellationNotice, false, "O");
  // Inserted after Init and before the validator, and absent from the expected list: the test
  // fails if the earlier finding survives.
  notices_->Execute(
      "INSERT INTO vr_rep_det (ntc_id, seq_no, val_no, rul_id, sever_code, msg_txt, table_name, field_name, "
      "value_val) VALUES (126500006, 1, 261, '9', 'F', 'earlier', 'phase', 'phase_ang', 'x')");
  // Starting from false shows that the flag is set per plane. Planes 1 and 2 must turn it on, or
  // their d_ref values would get the ngfss warning too, and plane 3 must turn it off again.
  CurNtc().NgFssData = false;
  cValOrbit().ValOrbit(kConstellationNotice);
  EXPECT_FALSE(CurNtc().NgFssData);
  const auto ngfss = [](const char* value, const char* row) {
    return Finding("262|0|W|Value given in a column that does not apply to this notice (ngfss)", "phase", "d_ref",
                   value, row);
  };
  // Each satellite's three findings stand together, as written; sorting later groups them by
  // validation number.
  const std::vector<std::string> plane3_satellites = {
      Ngr46("260", "phase", "orb_sat_id", "1", "1"), Ngr46("261", "phase", "phase_ang", "120", "1"),
      ngfss("2026-01-01", "1"),
      Ngr46("260", "phase", "orb_sat_id", "2", "2"), Ngr46("261", "phase", "phase_ang", "300", "2"),
      ngfss("2026-01-01", "2")};
  EXPECT_EQ(OrbitFindings(kConstellationNotice),
            InReportOrder(Join({                                NodeGates("0", "1"),
                                SatelliteGates("0", "180"),
                                NodeGates("60", "2"),
                                SatelliteGates("60", "240"),
                                {kApogeeBelowPlane3},
                                NodeGates("120", "3"),
                                plane3_satellites})));
}

// The checks on the values that decide them, with the run's context of the
// demo notice (no fatal finding yet).
TEST_P(ValOrbitGoldenTest, HardCodedChecks) {
  // Opens the run without validating anything, so there is no fatal finding yet that could switch
  // a check off.
  Init(kConstellationNotice);
  cValOrbit orbit;
  ValOrbitChecks checks(orbit);
  using Rules = std::vector<std::string>;

  // Inputs of the apogee check, the rules expected and the two heights it should leave behind for
  // later checks.
  struct Elements {
    Value apog, apog_exp, perig, perig_exp;
    Rules rules;
    double kept_apogee, kept_perigee;
  };
  // 6.5 x 10^3 = 6500 against 7 x 10^3 = 7000 gives rule 4, yet both heights are kept. Equal
  // heights, 70 x 10^2 and 7 x 10^3, pass. A null or empty exponent leaves nothing to compare, so
  // no rule fires and both kept heights become 0.
  for (const Elements& e : {
           Elements{7, int16_t{3}, 6.5, int16_t{3}, {}, 7000, 6500},
           Elements{6.5, int16_t{3}, 7, int16_t{3}, {"4"}, 6500, 7000},
           Elements{70, int16_t{2}, 7, int16_t{3}, {}, 7000, 7000},
           Elements{7, Value::Null(), 7, int16_t{3}, {}, 0, 0},
           Elements{7, "", 7, int16_t{3}, {}, 0, 0},
       }) {
    checks.Elements(e.apog, e.apog_exp, e.perig, e.perig_exp);
    const auto answer = checks.Run("ApoPeri", 240);
    EXPECT_EQ(answer.status, " ");
    EXPECT_EQ(answer.rules, e.rules);
    EXPECT_EQ(orbit.KeptApogee(), e.kept_apogee);
    EXPECT_EQ(orbit.KeptPerigee(), e.kept_perigee);
  }
  // Known heights are put in first, so that the 0 found afterwards proves the check clears the old
  // apogee before it computes. 7 x 10^400 is beyond the range of a double, about 1.8 x 10^308, and
  // ends in error 6.
  checks.Kept(7000, 6500);
  checks.Elements(7, int16_t{400}, 7, int16_t{3});
  const auto overflow = checks.Run("ApoPeri", 240);
  EXPECT_EQ(overflow.status, "F");
  EXPECT_EQ(overflow.err_nbr, 6);
  EXPECT_EQ(orbit.KeptApogee(), 0);

  struct PerigArg {
    double kept_apogee, kept_perigee;
    Value value;
    const char* mode;
    Rules rules;
  };
  // Rule 3 needs a null argument, two known heights that differ, and a mode other than "O". A kept
  // perigee of 0 counts as unknown, an argument of 0 is a given value, and a blank string is not
  // null.
  for (const PerigArg& p : {
           PerigArg{7000, 6500, Value::Null(), "B", {"3"}},
           PerigArg{7000, 7000, Value::Null(), "B", {}},
           PerigArg{7000, 0, Value::Null(), "B", {}},
           PerigArg{7000, 6500, 0.0F, "B", {}},
           PerigArg{7000, 6500, " ", "B", {}},
           PerigArg{7000, 6500, Value::Null(), "O", {}},
       }) {
    CurNtc().ValMode = p.mode;
    checks.Kept(p.kept_apogee, p.kept_perigee);
    EXPECT_EQ(checks.Run("PerigArg", 241, p.value).rules, p.rules);
  }
  // The last case left mode "O"; the sections below need the full mode back.
  CurNtc().ValMode = "B";

  // The height in single precision: 700 <= h < 36000.
  struct Height {
    Value op_ht, op_ht_exp;
    Rules rules;
  };
  // Near 36000 neighbouring singles are about 0.004 apart, so 3.5999999 x 10^4 = 35999.999 rounds
  // to 36000 and is refused, while 35999.9 stays below. At the lower end 700 is accepted and 699.9
  // is not. A missing mantissa skips the check.
  for (const Height& h : {
           Height{7, int16_t{2}, {}},
           Height{6.999, int16_t{2}, {"2"}},
           Height{3.6, int16_t{4}, {"2"}},
           Height{3.59999, int16_t{4}, {}},
           Height{3.5999999, int16_t{4}, {"2"}},
           Height{3.5999999F, int16_t{4}, {"2"}},
           Height{Value::Null(), int16_t{4}, {}},
       }) {
    checks.Height(h.op_ht, h.op_ht_exp);
    EXPECT_EQ(checks.Run("OpHt", 242).rules, h.rules) << basic::ToText(h.op_ht);
  }
  // 10^39 fits a double but not a single, whose largest value is about 3.4 x 10^38, so the
  // conversion overflows.
  checks.Height(1, int16_t{39});
  const auto beyond = checks.Run("OpHt", 242);
  EXPECT_EQ(beyond.status, "F");
  EXPECT_EQ(beyond.err_nbr, 6);

  // Strictly between the kept perigee and apogee, a height written as a
  // bound (7 digits against 15) counting as inside.
  struct Between {
    double kept_apogee, kept_perigee;
    Value op_ht, op_ht_exp;
    Rules rules;
  };
  // Heights of 700 and 2000 count as inside when they equal a bound, but 699 and 2001 do not.
  // Against a perigee of 700.00001 the height 700 is refused, although both would be the same
  // number in single precision, so the bound must not be rounded first. With a perigee of 0
  // nothing is compared.
  for (const Between& b : {
           Between{2000, 700, 7, int16_t{2}, {}},
           Between{2000, 700, 6.99, int16_t{2}, {"5"}},
           Between{2000, 700, 2, int16_t{3}, {}},
           Between{2000, 700, 2.001, int16_t{3}, {"5"}},
           Between{2000, 700.00001, 7, int16_t{2}, {"5"}},
           Between{2000, 0, 1, int16_t{4}, {}},
       }) {
    checks.Kept(b.kept_apogee, b.kept_perigee);
    checks.Height(b.op_ht, b.op_ht_exp);
    EXPECT_EQ(checks.Run("OpHtExp", 243).rules, b.rules) << basic::ToText(b.op_ht);
  }

  struct Period {
    Value f_stn_keep, dd, hh, mm, ss;
    Rules rules;
  };
  const Value none = Value::Null();
  // Rule 3 applies when no part is given and the flag is exactly "Y"; a small "y" does not count.
  // Rule 4 applies when only some parts are given, whatever the flag. Zeros are given values, so 1
  // day with 0 hours, minutes and seconds is complete.
  for (const Period& p : {
           Period{"Y", none, none, none, none, {"3"}},
           Period{"y", none, none, none, none, {}},
           Period{"N", none, int16_t{12}, none, none, {"4"}},
           Period{"Y", "", int16_t{12}, none, none, {"4"}},
           Period{"Y", int16_t{1}, int16_t{0}, int16_t{0}, int16_t{0}, {}},
           Period{none, int16_t{1}, int16_t{0}, int16_t{0}, int16_t{0}, {}},
       }) {
    checks.RepeatPeriod(p.f_stn_keep, p.dd, p.hh, p.mm, p.ss);
    EXPECT_EQ(checks.Run("RptPrdSs", 248).rules, p.rules);
  }
}

// A fatal finding of the fields a check relies on switches it off.
TEST_P(ValOrbitGoldenTest, ChecksSkipAfterAFatalFinding) {
  Init(kConstellationNotice);
  cValOrbit orbit;
  ValOrbitChecks checks(orbit);
  // Leaves exactly one fatal finding in the report, under the given validation number. The old
  // ones are deleted first, so each expectation depends on that number alone.
  auto fatal = [&](int16_t val_no) {
    notices_->Execute("DELETE FROM vr_rep_det WHERE ntc_id = 126500006");
    auto st = notices_->Prepare(
        "INSERT INTO vr_rep_det (ntc_id, seq_no, val_no, rul_id, sever_code, msg_txt, table_name, field_name, "
        "value_val) VALUES (126500006, 1, ?, '2', 'F', 'x', 'orbit', 'x', 'x')");
    st->Bind(std::vector<Value>{Value(val_no)});
    st->Step();
  };
  // The apogee 6500 lies below the perigee 7000, so rule 4 would fire. A fatal finding under 237
  // suppresses it and one under 236 does not, which shows that the skip depends on the number and
  // not on just any fatal finding.
  checks.Elements(6.5, int16_t{3}, 7, int16_t{3});
  fatal(237);
  EXPECT_TRUE(checks.Run("ApoPeri", 240).rules.empty());
  fatal(236);
  EXPECT_EQ(checks.Run("ApoPeri", 240).rules, std::vector<std::string>{"4"});
  // 1 x 10^2 = 100 is below 700 and would give rule 2, but a fatal finding under the height's own
  // number 242 switches the check off.
  checks.Height(1, int16_t{2});
  fatal(242);
  EXPECT_TRUE(checks.Run("OpHt", 242).rules.empty());
  checks.RepeatPeriod("Y", Value::Null(), Value::Null(), Value::Null(), Value::Null());
  fatal(244);
  EXPECT_TRUE(checks.Run("RptPrdSs", 248).rules.empty());
  // Unlike the height check, this one is not switched off by a fatal finding under its own number
  // 248; one under 244 does it.
  fatal(248);
  EXPECT_EQ(checks.Run("RptPrdSs", 248).rules, std::vector<std::string>{"3"});
}

// The TEST_P bodies above run only through this instantiation, once per backend, with
// BackendParamName() supplying the name shown for each.
INSTANTIATE_TEST_SUITE_P(Backends, ValOrbitGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
