// The geostationary position validator and the aggregate pfd validator on
// the demo geostationary notice, as delivered and with deliberate errors:
// the exact findings of their tables (geo, c_pfd and the tables the
// structure check counts) and the error raised, on both backends.
#include "cValGeo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "IniFile.h"

#include "ValidatorDemoFixture.h"
#include "cValAPfd.h"
#include "cValNotice.h"

namespace nimbrel {
namespace {

using validator_test::kGeoNotice;
using validator_test::kNonGeoNotice;
using validator_test::kPlanNotice;

// Narrows the comparison to the tables of the position and pfd checks, so that findings on other
// tables, which a full run of the notice also writes, do not have to be listed in the cases.
class ValGeoGoldenTest : public validator_test::ValidatorDemoFixture {
 protected:
  // The findings of the position validators' tables.
  std::vector<std::string> PositionFindings(int32_t ntc_id) {
    std::vector<std::string> out;
    // Lines are taken in the order Findings gives them, so the expected lists fix the order as
    // well as the content.
    for (const std::string& line : Findings(ntc_id)) {
      // The bars on both sides make a pattern match a whole column: the text "table (strap)" does
      // not match, the table column "|strap|" does. "|s_beam| |" asks for a blank field as well,
      // which lets through the structure check's line for the table but not a finding on a named
      // s_beam field.
      for (const char* table : {"|geo|", "|c_pfd|", "|strap|", "|ngma|", "|s_beam| |"}) {
        if (line.find(table) != std::string::npos) {
          out.push_back(line);
          // A line is taken once, even if it should match a second pattern.
          break;
        }
      }
    }
    // Empty when nothing matches, which is what the suppression case expects.
    return out;
  }
};

// Filled by position. There is no notice id, since the loop runs kGeoNotice for each case.
struct Case {
  const char* name;
  std::vector<const char*> changes;
  // True in the cases named "bureau". The missing strap and ngma rows are then F instead of W, and
  // the satellite name is looked up among the coordination requests.
  bool qx_adm;
  // Only the case without a geo row expects an error, 91; its findings are compared all the same.
  int32_t raised;  // 0: none
  // Compared with PositionFindings, so a line on a table outside its patterns must not be put
  // here: it would never be matched.
  std::vector<std::string> findings;
};

// Read the cases against the first one. As delivered the notice gives four lines: the off-axis
// flag (109), the downward pfd row (272) and the missing strap and ngma rows (9999). A case that
// deletes the pfd rows loses 272, and one that mends the flag or takes away the EC group behind it
// loses 109.
TEST_P(ValGeoGoldenTest, FindingsOfTheDemoGeostationaryNotice) {
  // Band edges count differently by rule. Off-axis flag: a group at 14500-14600 only touches
  // 13750-14500 and does not count, while 12700-12760 reaches 10 MHz into 12750-13250 and does.
  // Pfd-limit flag: 1215-1300 touches 1164-1215 at one point and counts. Aggregate pfd rows:
  // 42500-43000 touches 42000-42500 and 36000-36100 touches 35500-36000, and both count. A
  // received EH group at 35600 asks for no row, since that rule looks at emissions.
  const Case cases[] = {
      {"HESPERIA-13E as delivered", {}, false, 0, {"109|3|F|Off-axis flag must be Y: EC groups in 12750-13250, 13750-14500 or 29500-30000 MHz|~|x|~|geo|f_off_axis|N|~", "272|21|F|Highest frequency of the pfd row is below its lowest frequency|~|x|~|c_pfd|freq_max|11700|2", "9999|1|W|Missing rows in table (strap)|~|~|~|strap| | |~", "9999|1|W|Missing rows in table (ngma)|~|~|~|ngma| | |~"}},
      {"off-axis flag Y, the EC group touching 14500 MHz", {
           "UPDATE geo SET f_off_axis = 'Y' WHERE ntc_id = 126500001",
           "UPDATE grp SET freq_min = 14500, freq_max = 14600 WHERE grp_id = 126500103"}, false, 0,
       {"109|3|W|Off-axis flag Y without an EC group in 12750-13250, 13750-14500 or 29500-30000 MHz|~|x|~|geo|f_off_axis|Y|~",
        "272|21|F|Highest frequency of the pfd row is below its lowest frequency|~|x|~|c_pfd|freq_max|11700|2", "9999|1|W|Missing rows in table (strap)|~|~|~|strap| | |~", "9999|1|W|Missing rows in table (ngma)|~|~|~|ngma| | |~"}},
      {"off-axis flag Y, the EC group reaching into 12750-13250 MHz", {
           "UPDATE geo SET f_off_axis = 'Y' WHERE ntc_id = 126500001",
           "UPDATE grp SET freq_min = 12700, freq_max = 12760 WHERE grp_id = 126500103"}, false, 0, {"272|21|F|Highest frequency of the pfd row is below its lowest frequency|~|x|~|c_pfd|freq_max|11700|2", "9999|1|W|Missing rows in table (strap)|~|~|~|strap| | |~", "9999|1|W|Missing rows in table (ngma)|~|~|~|ngma| | |~"}},
      {"pfd-limit flag N, an EO group from 1215 MHz", {
           "UPDATE srv_cls SET stn_cls = 'EO' WHERE grp_id = 126500102",
           "UPDATE grp SET freq_min = 1215, freq_max = 1300 WHERE grp_id = 126500102"}, false, 0,
       {"109|3|F|Off-axis flag must be Y: EC groups in 12750-13250, 13750-14500 or 29500-30000 MHz|~|x|~|geo|f_off_axis|N|~",
        "110|3|F|Pfd-limit flag must be Y: EN, EO or EQ groups in 1164-1215 MHz|~|x|~|geo|f_pfd_lim|N|~", "272|21|F|Highest frequency of the pfd row is below its lowest frequency|~|x|~|c_pfd|freq_max|11700|2", "9999|1|W|Missing rows in table (strap)|~|~|~|strap| | |~", "9999|1|W|Missing rows in table (ngma)|~|~|~|ngma| | |~"}},
      {"no pfd rows, an EN group at 5000-5020 MHz", {
           "DELETE FROM c_pfd WHERE ntc_id = 126500001",
           "UPDATE srv_cls SET stn_cls = 'EN' WHERE grp_id = 126500102",
           "UPDATE grp SET freq_min = 5000, freq_max = 5020 WHERE grp_id = 126500102"}, false, 0,
       {"109|3|F|Off-axis flag must be Y: EC groups in 12750-13250, 13750-14500 or 29500-30000 MHz|~|x|~|geo|f_off_axis|N|~",
        "273|5|F|Aggregate pfd row 4990-5000 MHz missing (EN, EO or EQ groups in 5010-5030 MHz)|~|x|~|c_pfd|pfd|0|~",
        "273|6|F|Aggregate pfd row 5030-5150 MHz missing (EN, EO or EQ groups in 5010-5030 MHz)|~|x|~|c_pfd|pfd|0|~", "9999|1|W|Missing rows in table (strap)|~|~|~|strap| | |~", "9999|1|W|Missing rows in table (ngma)|~|~|~|ngma| | |~"}},
      {"no pfd rows, EB in 42500-43000 and EH received at 35600 MHz", {
           "DELETE FROM c_pfd WHERE ntc_id = 126500001",
           "UPDATE srv_cls SET stn_cls = 'EB' WHERE grp_id = 126500102",
           "UPDATE grp SET freq_min = 42500, freq_max = 43000 WHERE grp_id = 126500102",
           "UPDATE srv_cls SET stn_cls = 'EH' WHERE grp_id = 126500103",
           "UPDATE grp SET freq_min = 35600, freq_max = 35600 WHERE grp_id = 126500103"}, false, 0,
       {"273|9|F|Aggregate pfd row 42500-43500 MHz missing (EC, EB or EV groups in 42000-42500 MHz)|~|x|~|c_pfd|pfd|0|~", "9999|1|W|Missing rows in table (strap)|~|~|~|strap| | |~", "9999|1|W|Missing rows in table (ngma)|~|~|~|ngma| | |~"}},
      // "7" is a row of non-geostationary notices only.
      {"no pfd rows, an EC group at 15400-15500 MHz", {
           "DELETE FROM c_pfd WHERE ntc_id = 126500001",
           "UPDATE grp SET freq_min = 15400, freq_max = 15500 WHERE grp_id = 126500101"}, false, 0,
       {"109|3|F|Off-axis flag must be Y: EC groups in 12750-13250, 13750-14500 or 29500-30000 MHz|~|x|~|geo|f_off_axis|N|~", "9999|1|W|Missing rows in table (strap)|~|~|~|strap| | |~", "9999|1|W|Missing rows in table (ngma)|~|~|~|ngma| | |~"}},
      {"no pfd rows, EM emitted at 36000 MHz", {
           "DELETE FROM c_pfd WHERE ntc_id = 126500001",
           "UPDATE srv_cls SET stn_cls = 'EM' WHERE grp_id = 126500102",
           "UPDATE grp SET freq_min = 36000, freq_max = 36100 WHERE grp_id = 126500102"}, false, 0,
       {"109|3|F|Off-axis flag must be Y: EC groups in 12750-13250, 13750-14500 or 29500-30000 MHz|~|x|~|geo|f_off_axis|N|~",
        "273|8|F|Aggregate pfd row 35500-36000 MHz missing (EH, EW or EM emission groups in 35500-36000 MHz)|~|x|~|c_pfd|pfd|0|~", "9999|1|W|Missing rows in table (strap)|~|~|~|strap| | |~", "9999|1|W|Missing rows in table (ngma)|~|~|~|ngma| | |~"}},
      // An advance publication gives its name and position only: no
      // off-axis flag, pfd rows or structure.
      {"advance publication: name and position only", {
           "UPDATE notice SET ntf_rsn = 'A', prov = '9.1' WHERE ntc_id = 126500001",
           "UPDATE geo SET long_nom = 14 WHERE ntc_id = 126500001"}, false, 0,
       {"101|21|W|Nominal longitude and satellite name do not match the satellite list (rf_sat_name)|~|x|~|geo|long_nom|14|~"}},
      {"nominal longitude off the list, action code M", {
           "UPDATE geo SET long_nom = 14 WHERE ntc_id = 126500001",
           "UPDATE notice SET act_code = 'M' WHERE ntc_id = 126500001"}, false, 0,
       {"101|21|W|Nominal longitude and satellite name do not match the satellite list (rf_sat_name)|~|x|~|geo|long_nom|14|~",
        "101|3|F|Nominal longitude differs from that of the satellite in the reference list|~|x|~|geo|long_nom|14|~", "109|3|F|Off-axis flag must be Y: EC groups in 12750-13250, 13750-14500 or 29500-30000 MHz|~|x|~|geo|f_off_axis|N|~", "272|21|F|Highest frequency of the pfd row is below its lowest frequency|~|x|~|c_pfd|freq_max|11700|2", "9999|1|W|Missing rows in table (strap)|~|~|~|strap| | |~", "9999|1|W|Missing rows in table (ngma)|~|~|~|ngma| | |~"}},
      {"nominal longitude off the list, action code A", {
           "UPDATE geo SET long_nom = 14 WHERE ntc_id = 126500001"}, false, 0, {"101|21|W|Nominal longitude and satellite name do not match the satellite list (rf_sat_name)|~|x|~|geo|long_nom|14|~", "109|3|F|Off-axis flag must be Y: EC groups in 12750-13250, 13750-14500 or 29500-30000 MHz|~|x|~|geo|f_off_axis|N|~", "272|21|F|Highest frequency of the pfd row is below its lowest frequency|~|x|~|c_pfd|freq_max|11700|2", "9999|1|W|Missing rows in table (strap)|~|~|~|strap| | |~", "9999|1|W|Missing rows in table (ngma)|~|~|~|ngma| | |~"}},
      {"suppression: name and position only", {
           "UPDATE notice SET act_code = 'S' WHERE ntc_id = 126500001"}, false, 0, {}},
      {"satellite name not in the list", {
           "UPDATE geo SET sat_name = 'NOSUCH-13E' WHERE ntc_id = 126500001"}, false, 0,
       {"100|2|F|geo.sat_name (satellite name): value not found in the reference list rf_sat_name|~|x|~|geo|sat_name|NOSUCH-13E|~",
        "101|21|W|Nominal longitude and satellite name do not match the satellite list (rf_sat_name)|~|x|~|geo|long_nom|13|~", "109|3|F|Off-axis flag must be Y: EC groups in 12750-13250, 13750-14500 or 29500-30000 MHz|~|x|~|geo|f_off_axis|N|~", "272|21|F|Highest frequency of the pfd row is below its lowest frequency|~|x|~|c_pfd|freq_max|11700|2", "9999|1|W|Missing rows in table (strap)|~|~|~|strap| | |~", "9999|1|W|Missing rows in table (ngma)|~|~|~|ngma| | |~"}},
      {"bureau: no coordination request in status 50", {}, true, 0,
       {"100|3|F|No coordination request of this satellite name in status 50 in the production database|~|x|~|geo|sat_name|HESPERIA-13E|~",
        "109|3|F|Off-axis flag must be Y: EC groups in 12750-13250, 13750-14500 or 29500-30000 MHz|~|x|~|geo|f_off_axis|N|~", "272|21|F|Highest frequency of the pfd row is below its lowest frequency|~|x|~|c_pfd|freq_max|11700|2", "9999|1|F|Missing rows in table (strap)|~|~|~|strap| | |~", "9999|1|F|Missing rows in table (ngma)|~|~|~|ngma| | |~"}},
      {"bureau: the coordination request is in status 50", {
           "INSERT INTO com_el (ntc_id, ntc_type, ntf_rsn, st_cur, sat_name) "
           "VALUES (126400001, 'G', 'C', '50', 'HESPERIA-13E')"}, true, 0, {"109|3|F|Off-axis flag must be Y: EC groups in 12750-13250, 13750-14500 or 29500-30000 MHz|~|x|~|geo|f_off_axis|N|~", "272|21|F|Highest frequency of the pfd row is below its lowest frequency|~|x|~|c_pfd|freq_max|11700|2", "9999|1|F|Missing rows in table (strap)|~|~|~|strap| | |~", "9999|1|F|Missing rows in table (ngma)|~|~|~|ngma| | |~"}},
      {"no beams", {"DELETE FROM s_beam WHERE ntc_id = 126500001"}, false, 0,
       {"109|3|F|Off-axis flag must be Y: EC groups in 12750-13250, 13750-14500 or 29500-30000 MHz|~|x|~|geo|f_off_axis|N|~", "272|21|F|Highest frequency of the pfd row is below its lowest frequency|~|x|~|c_pfd|freq_max|11700|2", "9999|1|W|Missing rows in table (strap)|~|~|~|strap| | |~", "9999|1|W|Missing rows in table (ngma)|~|~|~|ngma| | |~", "9999|1|W|Missing rows in table (s_beam)|~|~|~|s_beam| | |~"}},
      {"no geo row", {"DELETE FROM geo WHERE ntc_id = 126500001"}, false, 91,
       {"50||F|Data of the validator could not be read|~|~|~|geo|sat_name| |~",
        "50||F|Error:91;Object variable or With block variable not set|~|~|~|geo|sat_name| |~",
        "9999|1|F|Missing rows in table (geo)|~|~|~|geo| | |~"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first pass undoes the SetUp that GoogleTest made, and the last SetUp is undone by
    // GoogleTest's own TearDown. Without the pair, rows deleted for one case would be missing in
    // the next.
    TearDown();
    SetUp();
    // The order within a case matters where statements build on each other, as strap rows and the
    // ngma rows that name them do further down.
    for (const char* sql : c.changes) notices_->Execute(sql);
    Init(kGeoNotice, c.qx_adm);
    // Set again for each case, so that an error of one case is not carried into the next.
    int32_t raised = 0;
    try {
      cValNotice().ValNotice(kGeoNotice);
      cValGeo().ValGeo(kGeoNotice);
    } catch (const Error& e) {
      // One variable serves both validators: an error from ValNotice would show here too, and
      // ValGeo would then not have run.
      raised = e.Number();
    }
    EXPECT_EQ(raised, c.raised);
    // Compared even after an error: with no geo row the two lines numbered 50 and the missing-rows
    // line must be on record although 91 was raised.
    EXPECT_EQ(PositionFindings(kGeoNotice), c.findings);
  }
}

// Without the straps option strap and ngma rows are findings of their own,
// once per table whatever the count, and an empty table is no finding;
// s_beam is counted as always.
TEST_P(ValGeoGoldenTest, StructureWithoutTheStrapsOption) {
  // Two rows on purpose: the cases expect a single 150 line, which shows that the finding is made
  // per table and not per row.
  const char* kStraps =
      "INSERT INTO strap (ntc_id, strp_id, act_code, beam_up, beam_dn, freq_symup, freq_symdn, freq_up, freq_dn) "
      "VALUES (126500001, 1, 'A', 'HES13E-UL', 'HES13E-DL', 'M', 'G', 14225, 11.175), "
      "(126500001, 2, 'A', 'HES13E-UL', 'HES13E-DL', 'M', 'G', 14225, 10.975)";
  // Goes from strap 1 to strap 2, so in a list of changes it follows kStraps, which inserts them.
  const char* kNgma = "INSERT INTO ngma (ntc_id, ngma_id, act_code, strp_id_fr, strp_id_to, stn_name) "
                      "VALUES (126500001, 1, 'A', 1, 2, 'KERLAN-1')";
  // Field and value are blank because the finding concerns the table as a whole. It is F here,
  // outside administration mode, where missing strap rows are only W.
  const std::string kStrapRows = "150|0|F|Strap rows given without the straps option (strap)|~|~|~|strap| | |~";
  const std::string kNgmaRows = "160|0|F|NGMA rows given without the straps option (ngma)|~|~|~|ngma| | |~";
  // This line and the next constant are the notice's own findings as delivered. They recur in the
  // three cases, because the straps option has no bearing on them.
  const std::string kOffAxis =
      "109|3|F|Off-axis flag must be Y: EC groups in 12750-13250, 13750-14500 or 29500-30000 MHz|~|x|~|geo|f_off_axis|N|~";
  const std::string kDownward =
      "272|21|F|Highest frequency of the pfd row is below its lowest frequency|~|x|~|c_pfd|freq_max|11700|2";
  // Has no member for an error number: none of these cases may raise.
  struct StructureCase {
    const char* name;
    std::vector<const char*> changes;
    std::vector<std::string> findings;
  };
  // "neither" is the counterpart of the delivered case in the test above: the same data, but
  // without the option the two 9999 lines for strap and ngma are gone. The second case deletes the
  // beams to show that the s_beam count does not depend on the option.
  const StructureCase cases[] = {
      {"strap and ngma rows", {kStraps, kNgma}, {kOffAxis, kStrapRows, kNgmaRows, kDownward}},
      {"strap rows only, no beams",
       {kStraps, "DELETE FROM s_beam WHERE ntc_id = 126500001"},
       {kOffAxis, kStrapRows, kDownward, "9999|1|W|Missing rows in table (s_beam)|~|~|~|s_beam| | |~"}},
      {"neither", {}, {kOffAxis, kDownward}},
  };
  for (const StructureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const char* sql : c.changes) notices_->Execute(sql);
    // The third and fourth arguments, which the other tests leave out, are written only to reach
    // the straps argument by position.
    Init(kGeoNotice, false, "B", nullptr, /*straps=*/false);
    try {
      cValNotice().ValNotice(kGeoNotice);
      cValGeo().ValGeo(kGeoNotice);
    } catch (const Error& e) {
      // Records the failure and goes on, so the findings are still compared and show how far the
      // run came.
      ADD_FAILURE() << e.Number() << " " << e.Description();
    }
    EXPECT_EQ(PositionFindings(kGeoNotice), c.findings);
  }
}

// There are two guards in ValGeo, on the id and on the notice type, and one on the id in ValAPfd.
// All of them raise 7200, so source and description are what tell them apart.
TEST_P(ValGeoGoldenTest, GuardsOfTheEntries) {
  Init(kGeoNotice);
  // The run is for 126500001, so the id 126500002 is refused by the id guard before its type can
  // matter.
  const Error other = Raised([] { cValGeo().ValGeo(kNonGeoNotice); });
  EXPECT_EQ(other.Number(), 7200);
  EXPECT_EQ(other.Source(), "geo Class");
  EXPECT_EQ(other.Description(), "Invalid NtcId - as parameter - in geo class ");
  // Called directly, so that its own id guard is met; through ValGeo the call would already have
  // stopped at the guard above.
  const Error pfd = Raised([] { cValAPfd().ValAPfd(kNonGeoNotice); });
  EXPECT_EQ(pfd.Number(), 7200);
  EXPECT_EQ(pfd.Source(), "Pfd Class");
  // Both calls belong to one run, so the two findings stand together, in the order of the calls,
  // under the id that was passed and not under the run's notice.
  EXPECT_EQ(Findings(kNonGeoNotice),
            (std::vector<std::string>{
                "0|A|F|Notice id given to the earth-station validator is not the notice of the "
                "run|~|~|~|notice|ntc_id|126500002|~",
                "0|A|F|Notice id given to the pfd validator is not the notice of the run|~|~|~|notice|ntc_id|126500002|~"}));

  // A new set-up removes the two findings above and lets another notice become that of the run.
  TearDown();
  SetUp();
  // Now the non-geostationary notice is the run's own, so the same call as before passes the id
  // guard and gets as far as the type guard.
  Init(kNonGeoNotice);
  const Error type = Raised([] { cValGeo().ValGeo(kNonGeoNotice); });
  EXPECT_EQ(type.Number(), 7200);
  // The capital G matters: the comparison is exact, and the id guard of the same validator gives
  // "geo Class".
  EXPECT_EQ(type.Source(), "Geo Class");
  EXPECT_EQ(type.Description(), "Invalid NtcType in geo class ");
}

// The bureau's look-up of the satellite name in the production database.
class ValGeoProductionTest : public ValGeoGoldenTest {
 protected:
  // The base is set up first and torn down last, so its resources outlive the changed environment.
  // NIMBREL_INI belongs to the whole process, hence the care to put it back for tests that follow.
  void SetUp() override {
    ValGeoGoldenTest::SetUp();
    // getenv gives null when the variable is not set, and old_ini_ then stays empty. The text is
    // copied, because the pointer may no longer hold the old value after setenv.
    if (const char* old = std::getenv("NIMBREL_INI")) old_ini_ = old;
    // The final 1 overwrites an existing value; with 0 a variable set outside the test would stay
    // in force.
    setenv("NIMBREL_INI", settings_dir_.File("QX_SOFT.ini").c_str(), 1);
  }
  void TearDown() override {
    // Tells "was not set" from "was set to an empty text": the first is undone by unsetenv, the
    // second by writing the empty text back.
    if (old_ini_) {
      setenv("NIMBREL_INI", old_ini_->c_str(), 1);
    } else {
      unsetenv("NIMBREL_INI");
    }
    ValGeoGoldenTest::TearDown();
  }
  // The notice validator, then ValGeo on the production data source of
  // the settings; the error number raised, 0 for none.
  int32_t Validate(bool notice_db_not_default, std::string* description = nullptr) {
    // Administration mode is needed, because the look-up among coordination requests shows in the
    // findings of the bureau cases only.
    Init(kGeoNotice, true);
    try {
      cValNotice().ValNotice(kGeoNotice);
      // Chooses where the look-up goes. With true it uses the notice database, as the second test
      // below shows by the name in the error; with false it uses the data source set as ProdDSN.
      // It is set after Init, on the notice of the run, and before ValGeo, which makes the
      // look-up.
      CurNtc().NtcDbNotDefault = notice_db_not_default;
      cValGeo().ValGeo(kGeoNotice);
    } catch (const Error& e) {
      // The description is optional: a caller that passes no pointer gets only the number.
      if (description != nullptr) *description = e.Description();
      return e.Number();
    }
    // Reached only when neither validator raised, so 0 cannot hide an error.
    return 0;
  }
  // A directory for this test alone, so that settings written by one test are not read by another.
  TempDir settings_dir_;
  // Value of NIMBREL_INI before SetUp; without a value when the variable was not set.
  std::optional<std::string> old_ini_;
};

TEST_P(ValGeoProductionTest, AnUndefinedProductionDataSourceIsPassedOverAndTheRunGoesOn) {
  // ASSERT, because without the setting the rest of the test would exercise a different path and
  // its result would mean nothing.
  ASSERT_TRUE(IniFile::Settings().WriteString("GLOBAL", "ProdDSN", "NimbrelNoProd-ING"));
  // An undefined data source must not reach the caller as an error; it is turned into findings.
  EXPECT_EQ(Validate(false), 0);
  // The two warnings on sat_name replace the F that a look-up without a result gives. The lines
  // after them, 109, 272 and 9999, prove that the later fields and the structure check were still
  // reached.
  EXPECT_EQ(PositionFindings(kGeoNotice),
            (std::vector<std::string>{
                "100|3|W|Production database not defined: its look-up was passed over|~|~|~|geo|sat_name|"
                "HESPERIA-13E|~",
                "100|3|W|Error:3146;Data source NimbrelNoProd-ING is not defined: the production look-up of the "
                "satellite name was passed over|~|~|~|geo|sat_name|HESPERIA-13E|~",
                "109|3|F|Off-axis flag must be Y: EC groups in 12750-13250, 13750-14500 or 29500-30000 "
                "MHz|~|x|~|geo|f_off_axis|N|~",
                "272|21|F|Highest frequency of the pfd row is below its lowest frequency|~|x|~|c_pfd|freq_max|11700|2",
                "9999|1|F|Missing rows in table (strap)|~|~|~|strap| | |~",
                "9999|1|F|Missing rows in table (ngma)|~|~|~|ngma| | |~"}));
}

// The opposite of the test above: a source that is there but cannot answer is fatal to the field
// and ends the validation, where an undefined one is only a warning.
TEST_P(ValGeoProductionTest, AFailedLookUpFailsTheFieldNamingWhereItWent) {
  // com_el is the table that holds the coordination requests, so the query on it must fail. It is
  // dropped before Validate starts the run.
  notices_->Execute("DROP TABLE com_el");
  std::string description;
  // Only the fact of an error is fixed, not its number.
  EXPECT_NE(Validate(true, &description), 0);
  // rfind with position 0 tries no other place, so this is a test for the beginning of the text.
  // What follows the database name is left open, and the whole description is printed on failure.
  EXPECT_EQ(description.rfind("Notice database " + notices_->Name() + ": ", 0), 0u) << description;
  // Nothing after sat_name was validated.
  EXPECT_EQ(PositionFindings(kGeoNotice),
            std::vector<std::string>{"0|A|F|Validation of the notice data stopped: fatal error in "
                                     "geo.sat_name|~|~|~|geo|sat_name|HESPERIA-13E|~"});
}

// None of these cases may raise. The rule number tells which plan was applied: 4.1 to 4.3 belong
// to the 11.7-12.2 GHz plan and 5.1 to the 12.2-12.5 GHz plan.
TEST_P(ValGeoGoldenTest, ThePlanNoticeAgainstItsOrbitalArc) {
  struct PlanCase {
    const char* name;
    std::vector<const char*> changes;
    std::vector<std::string> findings;
  };
  const PlanCase cases[] = {
      {"ALDEBARAN-7W as delivered", {},
       {"100|2|F|geo.sat_name (satellite name): value not found in the reference list rf_sat_name|~|x|~|geo|sat_name|ALDEBARAN-7W|~",
        "101|21|W|Nominal longitude and satellite name do not match the satellite list (rf_sat_name)|~|x|~|geo|long_nom|-7|~",
        "101|3|W|Satellite name not in the reference list: nominal longitude not verified|~|x|~|geo|long_nom|-7|~",
        "101|5.1|F|Nominal longitude outside the orbital arc of the 12.2-12.5 GHz plan (-175.2 to "
        "-44)|~|x|~|geo|long_nom|-7|~"}},
      {"plan 00DN off the plan positions, gain + pep_max 38 + 19", {
           "UPDATE notice SET plan_id = '00DN' WHERE ntc_id = 126500005",
           "UPDATE geo SET long_nom = -25.5 WHERE ntc_id = 126500005",
           "UPDATE assgn SET freq_mhz = 11800 WHERE grp_id = 126500501",
           "UPDATE assgn SET freq_mhz = 12000 WHERE grp_id = 126500502",
           "UPDATE emiss SET pep_max = 19 WHERE grp_id = 126500501"},
       {"100|2|F|geo.sat_name (satellite name): value not found in the reference list rf_sat_name|~|x|~|geo|sat_name|ALDEBARAN-7W|~",
        "101|21|W|Nominal longitude and satellite name do not match the satellite list (rf_sat_name)|~|x|~|geo|long_nom|-25.5|~",
        "101|3|W|Satellite name not in the reference list: nominal longitude not verified|~|x|~|geo|long_nom|-25.5|~",
        "101|4.3|F|Off the plan positions, every transmitting beam must keep gain + peak power at 56 dB or below|~|x|~|geo|long_nom|-25.5|~"}},
      {"plan 00DN at a reserved position", {
           "UPDATE notice SET plan_id = '00DN' WHERE ntc_id = 126500005",
           "UPDATE geo SET long_nom = -4 WHERE ntc_id = 126500005",
           "UPDATE assgn SET freq_mhz = 11800 WHERE grp_id = 126500501",
           "UPDATE assgn SET freq_mhz = 12000 WHERE grp_id = 126500502"},
       {"100|2|F|geo.sat_name (satellite name): value not found in the reference list rf_sat_name|~|x|~|geo|sat_name|ALDEBARAN-7W|~",
        "101|21|W|Nominal longitude and satellite name do not match the satellite list (rf_sat_name)|~|x|~|geo|long_nom|-4|~",
        "101|3|W|Satellite name not in the reference list: nominal longitude not verified|~|x|~|geo|long_nom|-4|~",
        "101|4.2|F|Nominal longitude reserved in the 11.7-12.2 GHz plan|~|x|~|geo|long_nom|-4|~"}},
      {"plan 00DN beyond the arc", {
           "UPDATE notice SET plan_id = '00DN' WHERE ntc_id = 126500005",
           "UPDATE geo SET long_nom = 150 WHERE ntc_id = 126500005",
           "UPDATE assgn SET freq_mhz = 11800 WHERE grp_id = 126500501",
           "UPDATE assgn SET freq_mhz = 12000 WHERE grp_id = 126500502"},
       {"100|2|F|geo.sat_name (satellite name): value not found in the reference list rf_sat_name|~|x|~|geo|sat_name|ALDEBARAN-7W|~",
        "101|21|W|Nominal longitude and satellite name do not match the satellite list (rf_sat_name)|~|x|~|geo|long_nom|150|~",
        "101|3|W|Satellite name not in the reference list: nominal longitude not verified|~|x|~|geo|long_nom|150|~",
        "101|4.1|F|Nominal longitude outside the orbital arc of the 11.7-12.2 GHz plan (-37.2 to 146)|~|x|~|geo|long_nom|150|~"}},
      // 11900 MHz beside 12250 MHz: the emission starts in the lower band and
      // reaches past 12200 MHz; it is held against that band's windows.
      {"plan 00DN across 12.2 GHz, off the plan windows", {
           "UPDATE notice SET plan_id = '00DN' WHERE ntc_id = 126500005",
           "UPDATE geo SET long_nom = -10 WHERE ntc_id = 126500005",
           "UPDATE assgn SET freq_mhz = 11900 WHERE grp_id = 126500501",
           "UPDATE assgn SET freq_mhz = 12250 WHERE grp_id = 126500502"},
       {"100|2|F|geo.sat_name (satellite name): value not found in the reference list rf_sat_name|~|x|~|geo|sat_name|ALDEBARAN-7W|~",
        "101|21|W|Nominal longitude and satellite name do not match the satellite list (rf_sat_name)|~|x|~|geo|long_nom|-10|~",
        "101|3|W|Satellite name not in the reference list: nominal longitude not verified|~|x|~|geo|long_nom|-10|~",
        "101|4.2|F|Nominal longitude outside the windows of the 11.7-12.2 GHz plan|~|x|~|geo|long_nom|-10|~"}},
      // A lower edge of exactly 12200 MHz (12213.5 less 13.5) is the lower
      // band's, whose windows a 30_2 plan does not have: no arc finding.
      {"plan 30_2 with its lower edge at 12200 MHz", {
           "UPDATE assgn SET freq_mhz = 12213.5 WHERE grp_id = 126500501"},
       {"100|2|F|geo.sat_name (satellite name): value not found in the reference list rf_sat_name|~|x|~|geo|sat_name|ALDEBARAN-7W|~",
        "101|21|W|Nominal longitude and satellite name do not match the satellite list (rf_sat_name)|~|x|~|geo|long_nom|-7|~",
        "101|3|W|Satellite name not in the reference list: nominal longitude not verified|~|x|~|geo|long_nom|-7|~"}},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed here above all because the cases move the same two assignments and the same geo row:
    // values left by one case would decide the band of the next.
    TearDown();
    SetUp();
    for (const char* sql : c.changes) notices_->Execute(sql);
    // Without administration mode, so there is no look-up among coordination requests in the
    // findings.
    Init(kPlanNotice);
    try {
      cValNotice().ValNotice(kPlanNotice);
      cValGeo().ValGeo(kPlanNotice);
    } catch (const Error& e) {
      // An error is a failure in itself, but the comparison below still runs and shows what had
      // been found until then.
      ADD_FAILURE() << e.Number() << " " << e.Description();
    }
    EXPECT_EQ(PositionFindings(kPlanNotice), c.findings);
  }
}

TEST_P(ValGeoGoldenTest, AnUnreadablePlanIdentifierIsReportedAndTheRunGoesOn) {
  // Without a field of val_no 15 the plan's windows cannot be chosen: the
  // check reports that after what it had found, and the field passes.
  RulesFor(kPlanNotice)->Execute("DELETE FROM vr_db_str WHERE val_no = 15");
  // Init follows the deletion, so the run works with the shortened rules from the start.
  Init(kPlanNotice);
  // ValGeo is run without the notice validator before it: the plan check is reached without it.
  EXPECT_NO_THROW(cValGeo().ValGeo(kPlanNotice));
  const std::vector<std::string> findings = PositionFindings(kPlanNotice);
  const std::vector<std::string> long_nom(
      std::find_if(findings.begin(), findings.end(), [](const std::string& f) { return f.starts_with("101|3|"); }),
      std::find_if(findings.begin(), findings.end(), [](const std::string& f) { return f.starts_with("109|"); }));
  // The warning written before the failed reading stays first. The 7200 appears only as text in a
  // finding: the check caught the error, which is why the call above throws nothing.
  EXPECT_EQ(long_nom,
            (std::vector<std::string>{
                "101|3|W|Satellite name not in the reference list: nominal longitude not verified|~|x|~|geo|long_nom|-7|~",
                "101|3|F|Value of a related field could not be read|~|~|~|geo|long_nom|-7|~",
                "101|3|F|Error:7200;Requested field not found|~|~|~|geo|long_nom|-7|~"}));
}

// A suite of its own with its own list of backends. Deriving from ValGeoGoldenTest shares the
// helpers but not the tests, so those are not run again with the changed settings.
INSTANTIATE_TEST_SUITE_P(Backends, ValGeoProductionTest, AllBackends(), BackendParamName());
INSTANTIATE_TEST_SUITE_P(Backends, ValGeoGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
