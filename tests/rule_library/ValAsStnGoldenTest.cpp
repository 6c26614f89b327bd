// The associated-station validators on the demo notices, as delivered and
// with deliberate errors, on both backends. The validators are reached
// through the run's own sequence: the notice, position, beam and group
// validators before them have set the group's context (current group, its
// frequency bounds and assigned frequencies, its freq_min and freq_max
// values, the satellite's nominal longitude) and written their findings.
// Only what the associated stations' validators wrote is compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "NoticeContext.h"
#include "RowsRead.h"
#include "ValidatorDemoFixture.h"
#include "cValE_As_Stn.h"
#include "cValS_as_Stn.h"

namespace nimbrel {
namespace {

using validator_test::kGeoNotice;
using validator_test::kPlanNotice;

constexpr int32_t kDownGroup = 126500101;
constexpr int32_t kSecondDownGroup = 126500102;
constexpr int32_t kUpGroup = 126500103;

class ValAsStnGoldenTest : public validator_test::ValidatorDemoFixture {
 protected:
  // After the changes: the run of the notice (ValidatorRunSequence) until
  // the groups named are validated; the error number that ended it, 0 for
  // none. StationFindings then holds what the associated stations'
  // validators wrote for those groups, in report order.
  // In the run's transaction (`in_transaction`) the validators keep what
  // they read for the rest of the run; the findings must not tell.
  int32_t Run(int32_t ntc_id, const std::vector<int32_t>& groups, const std::vector<const char*>& changes,
              bool in_transaction = false) {
    // The group validator's demo keeps an unknown station class (ZZ) in the
    // second down-link group; the stations' class checks are shown here
    // against the classes the group declares in earnest.
    if (ntc_id == kGeoNotice) notices_->Execute("DELETE FROM srv_cls WHERE grp_id = 126500102 AND stn_cls = 'ZZ'");
    for (const char* sql : changes) notices_->Execute(sql);
    return RunGroups(ntc_id, groups, in_transaction);
  }

  // Init and the run of the notice as it stands, in the run's transaction
  // or not, stopped at the next beam or group after the groups named.
  int32_t RunGroups(int32_t ntc_id, const std::vector<int32_t>& groups, bool in_transaction) {
    if (in_transaction) notices_->BeginTrans();
    Init(ntc_id);
    size_t entered = 0;
    validator_test::RunHooks hooks;
    hooks.before = [&](const validator_test::RunStep& step) {
      if (step.entry != "ValGrp" && step.entry != "ValSBeam") return true;
      if (entered == groups.size()) return false;
      if (step.entry == "ValGrp" && std::count(groups.begin(), groups.end(), step.grp_id) != 0) ++entered;
      return true;
    };
    std::vector<std::string> written;
    const int32_t raised = RunValidatorsWriting(ntc_id, {"ValSAsStn", "ValEAsStn"}, written, hooks);
    if (in_transaction) notices_->CommitTrans();
    found_.clear();
    for (const std::string& line : written) {
      if (std::count(groups.begin(), groups.end(), GroupOf(line)) != 0) found_.push_back(line);
    }
    return raised;
  }

  // The group of a line val_no|rul_id|sever|text|beam|emi|grp|...
  static int32_t GroupOf(const std::string& line) {
    size_t at = 0;
    for (int bar = 0; bar < 6; ++bar) at = line.find('|', at) + 1;
    const std::string grp = line.substr(at, line.find('|', at) - at);
    return grp == "~" ? 0 : std::stoi(grp);
  }

  std::vector<std::string> StationFindings() const { return found_; }

  // The findings of the geostationary notice's groups, validated as the
  // run validates them, in a transaction or not.
  std::vector<std::string> ValidateGroupsOfGeo(std::initializer_list<int32_t> groups, bool in_transaction) {
    EXPECT_EQ(RunGroups(kGeoNotice, groups, in_transaction), 0);
    return found_;
  }

  // After Init: the run of the notice until `entry` ("ValSAsStn",
  // "ValEAsStn") is next for the group. EnteredFindings then names the
  // findings written after this point.
  void EnterGroup(int32_t ntc_id, int32_t grp_id, const char* entry = "ValSAsStn") {
    bool reached = false;
    validator_test::RunHooks hooks;
    hooks.before = [&](const validator_test::RunStep& step) {
      reached = step.entry == entry && step.grp_id == grp_id;
      return !reached;
    };
    RunValidators(ntc_id, hooks);
    ASSERT_TRUE(reached) << "the run ended before " << entry << " of group " << grp_id;
    entered_ = Findings(ntc_id);
  }
  std::vector<std::string> EnteredFindings(int32_t ntc_id) { return Beyond(entered_, Findings(ntc_id)); }

  std::vector<std::string> found_, entered_;
};

TEST_P(ValAsStnGoldenTest, FindingsOfTheDemoGroups) {
  struct Case {
    const char* name;
    int32_t grp_id;
    std::vector<const char*> changes;
    int32_t raised;
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {"HES13E-DL group 1", kDownGroup, {}, 0,
       {"680|5|F|An associated earth station of the same name in this beam has other data (gain)|HES13E-DL|E|126500101|e_as_stn|stn_name|TYPICAL-TC-1|1",
        "695|4|W|Beamwidth outside the range that the gain allows (1.69 - 2.15)|HES13E-DL|E|126500101|e_as_stn|bmwdth|2.2|1"}},
      {"HES13E-DL group 2", kSecondDownGroup, {}, 0,
       {"680|5|F|An associated earth station of the same name in this beam has other data (gain)|HES13E-DL|E|126500102|e_as_stn|stn_name|TYPICAL-TC-1|2",
        "685|5|F|Longitude of 180 degrees coded west|HES13E-DL|E|126500102|e_as_stn|long_deg|180|3",
        "692|5|F|No minutes or seconds at 90 degrees latitude|HES13E-DL|E|126500102|e_as_stn|lat_sec|30|3"}},
      {"HES13E-UL", kUpGroup, {}, 0,
       {"680|4|W|The group has associated space stations as well as associated earth stations|HES13E-UL|R|126500103|e_as_stn|stn_name|KERLAN-1|1",
        "736|4|F|Associated space station more than 162.5 degrees from the satellite, or at its longitude|HES13E-UL|R|126500103|s_as_stn|long_nom|-170|2"}},
      {"0 degrees west", kDownGroup, {"UPDATE e_as_stn SET long_ew = 'W', long_deg = 0 WHERE grp_id = 126500101"}, 0,
       {"680|5|F|An associated earth station of the same name in this beam has other data (long_deg)|HES13E-DL|E|126500101|e_as_stn|stn_name|TYPICAL-TC-1|1",
        "685|5|F|Longitude of 0 degrees coded west|HES13E-DL|E|126500101|e_as_stn|long_deg|0|1",
        "695|4|W|Beamwidth outside the range that the gain allows (1.69 - 2.15)|HES13E-DL|E|126500101|e_as_stn|bmwdth|2.2|1"}},
      {"a gain below the limits of the band", kSecondDownGroup,
       {"UPDATE e_as_stn SET gain = 20 WHERE grp_id = 126500102 AND seq_no = 1"}, 0,
       {"680|5|F|An associated earth station of the same name in this beam has other data (gain)|HES13E-DL|E|126500102|e_as_stn|stn_name|TYPICAL-TC-1|2",
        "685|5|F|Longitude of 180 degrees coded west|HES13E-DL|E|126500102|e_as_stn|long_deg|180|3",
        "692|5|F|No minutes or seconds at 90 degrees latitude|HES13E-DL|E|126500102|e_as_stn|lat_sec|30|3",
        "694|3|W|Antenna gain outside the limits of the band of the assigned frequencies|HES13E-DL|E|126500102|e_as_stn|gain|20|1",
        "695|4|W|Beamwidth outside the range that the gain allows (14.2 - 18.07)|HES13E-DL|E|126500102|e_as_stn|bmwdth|3.1|1"}},
      {"noise temperature of a receiving station in the C band", kUpGroup,
       {"UPDATE grp SET freq_min = 6800, freq_max = 6900 WHERE grp_id = 126500103",
        "UPDATE e_as_stn SET noise_t = 150 WHERE grp_id = 126500103"}, 0,
       {"680|4|W|The group has associated space stations as well as associated earth stations|HES13E-UL|R|126500103|e_as_stn|stn_name|KERLAN-1|1",
        "693|5|W|Noise temperature outside 10 to 140 K in the C band|HES13E-UL|R|126500103|e_as_stn|noise_t|150|1",
        "736|4|F|Associated space station more than 162.5 degrees from the satellite, or at its longitude|HES13E-UL|R|126500103|s_as_stn|long_nom|-170|2"}},
      {"1 m antenna of a TC station in 13800-13900 MHz", kUpGroup,
       {"UPDATE grp SET freq_min = 13800, freq_max = 13900 WHERE grp_id = 126500103",
        "UPDATE e_as_stn SET ant_diam = 1 WHERE grp_id = 126500103"}, 0,
       {"680|4|W|The group has associated space stations as well as associated earth stations|HES13E-UL|R|126500103|e_as_stn|stn_name|KERLAN-1|1",
        "710|2.1|F|Antenna diameter below 1.2 m in 13750-14000 MHz|HES13E-UL|R|126500103|e_as_stn|ant_diam|1|1",
        "736|4|F|Associated space station more than 162.5 degrees from the satellite, or at its longitude|HES13E-UL|R|126500103|s_as_stn|long_nom|-170|2"}},
      {"1.2 m antenna of a TC station in 13800-13900 MHz", kUpGroup,
       {"UPDATE grp SET freq_min = 13800, freq_max = 13900 WHERE grp_id = 126500103",
        "UPDATE e_as_stn SET ant_diam = 1.2 WHERE grp_id = 126500103"}, 0,
       {"680|4|W|The group has associated space stations as well as associated earth stations|HES13E-UL|R|126500103|e_as_stn|stn_name|KERLAN-1|1",
        "736|4|F|Associated space station more than 162.5 degrees from the satellite, or at its longitude|HES13E-UL|R|126500103|s_as_stn|long_nom|-170|2"}},
      {"no antenna diameter in 24700-24800 MHz", kUpGroup,
       {"UPDATE grp SET freq_min = 24700, freq_max = 24800 WHERE grp_id = 126500103",
        "UPDATE e_as_stn SET ant_diam = NULL WHERE grp_id = 126500103"}, 0,
       {"680|4|W|The group has associated space stations as well as associated earth stations|HES13E-UL|R|126500103|e_as_stn|stn_name|KERLAN-1|1",
        "710|2|F|Antenna diameter needed for a T class in 24650-25250 MHz|HES13E-UL|R|126500103|e_as_stn|ant_diam| |1",
        "736|4|F|Associated space station more than 162.5 degrees from the satellite, or at its longitude|HES13E-UL|R|126500103|s_as_stn|long_nom|-170|2"}},
      {"4 m antenna in 24700-24800 MHz", kUpGroup,
       {"UPDATE grp SET freq_min = 24700, freq_max = 24800 WHERE grp_id = 126500103",
        "UPDATE e_as_stn SET ant_diam = 4 WHERE grp_id = 126500103"}, 0,
       {"680|4|W|The group has associated space stations as well as associated earth stations|HES13E-UL|R|126500103|e_as_stn|stn_name|KERLAN-1|1",
        "710|2.2|F|Antenna diameter below 4.5 m in 24650-25250 MHz|HES13E-UL|R|126500103|e_as_stn|ant_diam|4|1",
        "736|4|F|Associated space station more than 162.5 degrees from the satellite, or at its longitude|HES13E-UL|R|126500103|s_as_stn|long_nom|-170|2"}},
      {"13750 MHz only touches the band", kUpGroup,
       {"UPDATE grp SET freq_min = 13000, freq_max = 13750 WHERE grp_id = 126500103",
        "UPDATE e_as_stn SET ant_diam = 1 WHERE grp_id = 126500103"}, 0,
       {"680|4|W|The group has associated space stations as well as associated earth stations|HES13E-UL|R|126500103|e_as_stn|stn_name|KERLAN-1|1",
        "736|4|F|Associated space station more than 162.5 degrees from the satellite, or at its longitude|HES13E-UL|R|126500103|s_as_stn|long_nom|-170|2"}},
      {"a station class that goes with none of the group", kDownGroup,
       {"UPDATE e_srvcls SET stn_cls = 'TD' WHERE grp_id = 126500101"}, 0,
       {"680|5|F|An associated earth station of the same name in this beam has other data (gain)|HES13E-DL|E|126500101|e_as_stn|stn_name|TYPICAL-TC-1|1",
        "695|4|W|Beamwidth outside the range that the gain allows (1.69 - 2.15)|HES13E-DL|E|126500101|e_as_stn|bmwdth|2.2|1",
        "706|3|F|Station class goes with no service class of the group|HES13E-DL|E|126500101|e_srvcls|stn_cls|TD|1",
        "706|4|F|A service class of the group is not covered by the station (EC)|HES13E-DL|E|126500101|e_srvcls|stn_cls|TD|1"}},
      // The station before matched the group's only class: that match is
      // its own, not the next station's.
      {"a station whose class goes with none of the group after one whose does", kSecondDownGroup,
       {"DELETE FROM srv_cls WHERE grp_id = 126500102 AND stn_cls = 'ZZ'",
        "UPDATE e_srvcls SET stn_cls = 'TD' WHERE grp_id = 126500102 AND seq_e_as = 3"}, 0,
       {"680|5|F|An associated earth station of the same name in this beam has other data (gain)|HES13E-DL|E|126500102|e_as_stn|stn_name|TYPICAL-TC-1|2",
        "685|5|F|Longitude of 180 degrees coded west|HES13E-DL|E|126500102|e_as_stn|long_deg|180|3",
        "692|5|F|No minutes or seconds at 90 degrees latitude|HES13E-DL|E|126500102|e_as_stn|lat_sec|30|3",
        "706|3|F|Station class goes with no service class of the group|HES13E-DL|E|126500102|e_srvcls|stn_cls|TD|1",
        "706|4|F|A service class of the group is not covered by the station (EC)|HES13E-DL|E|126500102|e_srvcls|stn_cls|TD|1"}},
      {"a nature of service the group does not declare", kSecondDownGroup,
       {"UPDATE e_srvcls SET nat_srv = 'CV' WHERE grp_id = 126500102 AND seq_e_as = 1"}, 0,
       {"680|5|F|An associated earth station of the same name in this beam has other data (gain)|HES13E-DL|E|126500102|e_as_stn|stn_name|TYPICAL-TC-1|2",
        "685|5|F|Longitude of 180 degrees coded west|HES13E-DL|E|126500102|e_as_stn|long_deg|180|3",
        "692|5|F|No minutes or seconds at 90 degrees latitude|HES13E-DL|E|126500102|e_as_stn|lat_sec|30|3",
        "707|4|F|Nature of service not declared by the group for this class|HES13E-DL|E|126500102|e_srvcls|nat_srv|CV|1"}},
      {"a class and nature of service twice", kSecondDownGroup,
       {"INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls, nat_srv) VALUES (126500102, 1, 2, 'TC', 'CR')"}, 0,
       {"680|5|F|An associated earth station of the same name in this beam has other data (gain)|HES13E-DL|E|126500102|e_as_stn|stn_name|TYPICAL-TC-1|2",
        "685|5|F|Longitude of 180 degrees coded west|HES13E-DL|E|126500102|e_as_stn|long_deg|180|3",
        "692|5|F|No minutes or seconds at 90 degrees latitude|HES13E-DL|E|126500102|e_as_stn|lat_sec|30|3",
        "707|3|F|Station class and nature of service given twice|HES13E-DL|E|126500102|e_srvcls|nat_srv|CR|2"}},
      {"a superseded pattern", kDownGroup, {"UPDATE e_as_stn SET pattern_id = 3 WHERE grp_id = 126500101"}, 0,
       {"680|5|F|An associated earth station of the same name in this beam has other data (gain)|HES13E-DL|E|126500101|e_as_stn|stn_name|TYPICAL-TC-1|1",
        "695|4|W|Beamwidth outside the range that the gain allows (1.69 - 2.15)|HES13E-DL|E|126500101|e_as_stn|bmwdth|2.2|1",
        "708|4|F|Antenna pattern not in the reference list|HES13E-DL|E|126500101|e_as_stn|pattern_id|3|1"}},
      {"space stations of two types", kUpGroup,
       {"UPDATE s_as_stn SET stn_type = 'N' WHERE sat_name = 'CORVUS-19.2E'"}, 0,
       {"680|4|W|The group has associated space stations as well as associated earth stations|HES13E-UL|R|126500103|e_as_stn|stn_name|KERLAN-1|1",
        "735|3|W|Associated space stations of the group of different station types|HES13E-UL|R|126500103|s_as_stn|stn_type|N|1",
        "735|3|W|Associated space stations of the group of different station types|HES13E-UL|R|126500103|s_as_stn|stn_type|G|2",
        "736|4|F|Associated space station more than 162.5 degrees from the satellite, or at its longitude|HES13E-UL|R|126500103|s_as_stn|long_nom|-170|2"}},
      {"a space station to be suppressed ends the group's", kUpGroup,
       {"UPDATE s_as_stn SET act_code = 'S' WHERE sat_name = 'CORVUS-19.2E'"}, 0,
       {"680|4|W|The group has associated space stations as well as associated earth stations|HES13E-UL|R|126500103|e_as_stn|stn_name|KERLAN-1|1"}},
      // A fatal finding on the minutes withholds the seconds' finding.
      {"minutes out of range at 90 degrees latitude", kSecondDownGroup,
       {"UPDATE e_as_stn SET lat_min = 75 WHERE grp_id = 126500102 AND seq_no = 3"}, 0,
       {"680|5|F|An associated earth station of the same name in this beam has other data (gain)|HES13E-DL|E|126500102|e_as_stn|stn_name|TYPICAL-TC-1|2",
        "685|5|F|Longitude of 180 degrees coded west|HES13E-DL|E|126500102|e_as_stn|long_deg|180|3",
        "691|2|F|e_as_stn.lat_min (latitude, minutes): value must be a number from 0 to 59|HES13E-DL|E|126500102|e_as_stn|lat_min|75|3"}},
      {"a station name with a quote", kDownGroup, {"UPDATE e_as_stn SET stn_name = 'O''BRIEN-1' WHERE grp_id = 126500101"},
       0,
       {"695|4|W|Beamwidth outside the range that the gain allows (1.69 - 2.15)|HES13E-DL|E|126500101|e_as_stn|bmwdth|2.2|1"}},
      {"an earth station to be suppressed", kDownGroup, {"UPDATE e_as_stn SET act_code = 'S' WHERE grp_id = 126500101"},
       0, {}},
      // Names are compared without regard to case.
      {"a station of the same name in other case", kSecondDownGroup,
       {"UPDATE e_as_stn SET stn_name = 'typical-tc-1' WHERE grp_id = 126500102 AND seq_no = 2"}, 0,
       {"680|5|F|An associated earth station of the same name in this beam has other data (gain)|HES13E-DL|E|126500102|e_as_stn|stn_name|typical-tc-1|2",
        "685|5|F|Longitude of 180 degrees coded west|HES13E-DL|E|126500102|e_as_stn|long_deg|180|3",
        "692|5|F|No minutes or seconds at 90 degrees latitude|HES13E-DL|E|126500102|e_as_stn|lat_sec|30|3"}},
      {"a name that is not ASCII", kSecondDownGroup,
       {"UPDATE e_as_stn SET stn_name = 'TYPICAL-TC-\xC3\x89' WHERE grp_id = 126500102 AND seq_no = 3",
        "UPDATE e_as_stn SET stn_name = 'TYPICAL-TC-\xC3\x89' WHERE grp_id = 126500101"}, 0,
       {"680|5|F|An associated earth station of the same name in this beam has other data (long_deg)|HES13E-DL|E|126500102|e_as_stn|stn_name|"
        "TYPICAL-TC-\xC3\x89|3",
        "685|5|F|Longitude of 180 degrees coded west|HES13E-DL|E|126500102|e_as_stn|long_deg|180|3",
        "692|5|F|No minutes or seconds at 90 degrees latitude|HES13E-DL|E|126500102|e_as_stn|lat_sec|30|3"}},
      {"a station's class and nature of service twice", kSecondDownGroup,
       {"INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls, nat_srv) VALUES (126500102, 2, 2, 'TC', 'CR')",
        "INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls, nat_srv) VALUES (126500102, 3, 5, 'TC', 'CP')"},
       0,
       {"680|5|F|An associated earth station of the same name in this beam has other data (gain)|HES13E-DL|E|126500102|e_as_stn|stn_name|TYPICAL-TC-1|2",
        "685|5|F|Longitude of 180 degrees coded west|HES13E-DL|E|126500102|e_as_stn|long_deg|180|3",
        "692|5|F|No minutes or seconds at 90 degrees latitude|HES13E-DL|E|126500102|e_as_stn|lat_sec|30|3",
        "707|3|F|Station class and nature of service given twice|HES13E-DL|E|126500102|e_srvcls|nat_srv|CR|2",
        "707|4|F|Nature of service not declared by the group for this class|HES13E-DL|E|126500102|e_srvcls|nat_srv|CP|5"}},
  };
  for (const Case& c : cases) {
    // A failed statement ends a server's transaction: a case that raises
    // is run outside one.
    for (bool in_transaction : {false, true}) {
      if (in_transaction && c.raised != 0) continue;
      SCOPED_TRACE(std::string(c.name) + (in_transaction ? " in a transaction" : ""));
      TearDown();
      SetUp();
      EXPECT_EQ(Run(kGeoNotice, {c.grp_id}, c.changes, in_transaction), c.raised);
      EXPECT_EQ(StationFindings(), c.findings);
    }
  }
}

TEST_P(ValAsStnGoldenTest, FindingsOfThePlanNotice) {
  struct Case {
    const char* name;
    int32_t grp_id;
    std::vector<const char*> changes;
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {"ALD7W-BSS group 1", 126500501, {}, {}},
      {"ALD7W-BSS group 2", 126500502, {}, {}},
      {"ALD7W-FL", 126500503, {}, {}},
      {"pattern 42, a 1.2 m dish", 126500501,
       {"UPDATE e_as_stn SET pattern_id = 42, ant_diam = 1.2, gain = 41, bmwdth = 1.6 WHERE grp_id = 126500501"},
       {"694|4|F|Antenna gain differs from the gain that the diameter implies (40.93)|ALD7W-BSS|E|126500501|e_as_stn|gain|41|1",
        "695|3|F|Beamwidth differs from the beamwidth that the diameter implies (1.5)|ALD7W-BSS|E|126500501|e_as_stn|bmwdth|1.6|1",
        "710|3|F|Antenna diameter differs from the reference diameter of the pattern; expected 0.9 "
        "metres|ALD7W-BSS|E|126500501|e_as_stn|ant_diam|1.2|1"}},
      // The reference diameter and beamwidth themselves; the reference gain
      // has more decimals than the field's format allows, which ends the
      // field before its check.
      {"pattern 42, a 0.9 m dish with the gain and beamwidth it implies", 126500501,
       {"UPDATE e_as_stn SET pattern_id = 42, ant_diam = 0.9, gain = 38.43, bmwdth = 2 WHERE grp_id = 126500501"},
       {"694|2|W|e_as_stn.gain (antenna gain): more decimals than the format 99.9 allows|ALD7W-BSS|E|126500501|e_as_stn|"
        "gain|38.43|1"}},
      {"a gain of 75 and a 25 m dish", 126500501,
       {"UPDATE e_as_stn SET gain = 75, ant_diam = 25 WHERE grp_id = 126500501"},
       {"694|3|F|Antenna gain outside the range of the plan category (20 - 70)|ALD7W-BSS|E|126500501|e_as_stn|gain|75|1",
        "710|3|F|Antenna diameter outside the range of the plan category (0.3 - 20)|ALD7W-BSS|E|126500501|e_as_stn|"
        "ant_diam|25|1"}},
  };
  for (const Case& c : cases) {
    for (bool in_transaction : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (in_transaction ? " in a transaction" : ""));
      TearDown();
      SetUp();
      EXPECT_EQ(Run(kPlanNotice, {c.grp_id}, c.changes, in_transaction), 0);
      EXPECT_EQ(StationFindings(), c.findings);
    }
  }
}

TEST_P(ValAsStnGoldenTest, AGroupOtherThanTheCurrentOneIsRefused) {
  Init(kGeoNotice);
  EnterGroup(kGeoNotice, kDownGroup);
  const Error space = Raised([] { cValS_as_Stn().ValSAsStn(kUpGroup); });
  EXPECT_EQ(space.Number(), 7700);
  EXPECT_EQ(space.Description(), "Invalid GrpId - as parameter - in SAsStn class ");
  const Error earth = Raised([] { cValE_As_Stn().ValEAsStn(kUpGroup, 1, 1); });
  EXPECT_EQ(earth.Number(), 7680);
  EXPECT_EQ(earth.Description(), "Invalid GrpId - as parameter - in EAsStn class ");
  const Error whole = Raised([] { cValE_As_Stn().ValAllEAsStn(kUpGroup); });
  EXPECT_EQ(whole.Number(), 7680);
  const std::vector<std::string> findings = EnteredFindings(kGeoNotice);
  ASSERT_EQ(findings.size(), 3U);
  EXPECT_EQ(findings[0].substr(0, 5), "0|A|F") << findings[0];
}

TEST_P(ValAsStnGoldenTest, AGroupWithoutSpaceStationsStillFailsOnATableItCannotSelectFrom) {
  // The stations' selection orders by sat_name: a table without it cannot
  // be read even for a group that has no station in it.
  notices_->Execute("ALTER TABLE s_as_stn RENAME COLUMN sat_name TO sat_nm");
  Init(kGeoNotice);
  EnterGroup(kGeoNotice, kDownGroup);
  const Error e = Raised([] { cValS_as_Stn().ValSAsStn(kDownGroup); });
  EXPECT_EQ(e.Number(), 7700);
  EXPECT_EQ(e.Description(), "SAsStn data couldn't be taken; Routine name GetAllSAsStnData in SAsStn class ");
  const std::vector<std::string> findings = EnteredFindings(kGeoNotice);
  ASSERT_EQ(findings.size(), 1U);
  EXPECT_NE(findings[0].find("|F|Rows of the validator could not be read|HES13E-DL|E|126500101|s_as_stn|grp_id|"),
            std::string::npos)
      << findings[0];
}

// The findings on the fields that both ways of validating a group's
// stations validate, in report order.
std::vector<std::string> CommonFields(const std::vector<std::string>& findings) {
  std::vector<std::string> kept;
  for (const std::string& f : findings) {
    bool own = false;
    for (const char* field : {"|pattern_id|", "|pattern_id_x|", "|ant_diam|", "|ant_alt|", "|ant_type|", "|coefa|",
                              "|coefb|", "|coefc|", "|coefd|", "|phi1|", "|e_srvcls|", "|s_as_stn|"}) {
      own = own || f.find(field) != std::string::npos;
    }
    own = own || f.rfind("9999|", 0) == 0;
    if (!own) kept.push_back(f);
  }
  return kept;
}

TEST_P(ValAsStnGoldenTest, AGroupValidatedInOnePassMatchesEachStationValidatedAlone) {
  struct Case {
    int32_t grp_id;
    std::vector<const char*> changes;
  };
  std::vector<Case> cases = {{kSecondDownGroup, {}}, {kUpGroup, {}}};
  // A pattern id that is no whole number, compared as stored in both
  // passes (SQLite alone stores it so).
  if (GetParam() == TestBackend::Sqlite) {
    cases.push_back({kDownGroup, {"UPDATE e_as_stn SET pattern_id = 1.4 WHERE grp_id = 126500101"}});
  }
  for (const auto& [grp_id, changes] : cases) {
    SCOPED_TRACE(grp_id);
    TearDown();
    SetUp();
    ASSERT_EQ(Run(kGeoNotice, {grp_id}, changes), 0);
    const std::vector<std::string> alone = CommonFields(StationFindings());
    ASSERT_FALSE(alone.empty());

    TearDown();
    SetUp();
    for (const char* sql : changes) notices_->Execute(sql);
    notices_->Execute("DELETE FROM srv_cls WHERE grp_id = 126500102 AND stn_cls = 'ZZ'");
    Init(kGeoNotice);
    // The run up to the group's earth stations, which one pass validates.
    EnterGroup(kGeoNotice, grp_id, "ValEAsStn");
    cValE_As_Stn group;
    group.ValAllEAsStn(grp_id);
    EXPECT_EQ(CommonFields(EnteredFindings(kGeoNotice)), alone);
    // The last station read is the station in hand when the pass ends.
    EXPECT_EQ(group.StnSeqNo(), group.StnTotal());
    EXPECT_EQ(basic::CInt(group.SeqNo()), group.StnTotal());
  }
}

// The same-name comparison inside the run's transaction, where the
// stations of a name are read once per beam and kept: the down-link groups
// validated one after the other (the second compares with what the first
// read) find what they find outside a transaction, and a change committed
// between two runs is seen by the next. Each station of the name differs
// from the other: both are reported, the first group's first.
TEST_P(ValAsStnGoldenTest, TheSameNameComparisonInsideTheRunsTransaction) {
  const auto names = [](const std::vector<std::string>& findings) {
    std::vector<std::string> kept;
    for (const std::string& f : findings) {
      if (f.rfind("680|", 0) == 0) kept.push_back(f);
    }
    return kept;
  };
  const auto validate = [&](bool in_transaction) {
    return ValidateGroupsOfGeo({kDownGroup, kSecondDownGroup}, in_transaction);
  };
  const std::string gain_differs =
      "680|5|F|An associated earth station of the same name in this beam has other data (gain)|HES13E-DL|E|";
  const std::vector<std::string> outside = validate(false);
  EXPECT_EQ(names(outside), (std::vector<std::string>{gain_differs + "126500101|e_as_stn|stn_name|TYPICAL-TC-1|1",
                                                       gain_differs + "126500102|e_as_stn|stn_name|TYPICAL-TC-1|2"}));
  EXPECT_EQ(validate(true), outside);

  // The second group's station takes the first's gain between two runs:
  // another column, or none, differs now.
  notices_->Execute(
      "UPDATE e_as_stn SET gain = (SELECT s.gain FROM e_as_stn s WHERE s.grp_id = 126500101 AND s.seq_no = 1) "
      "WHERE grp_id = 126500102 AND seq_no = 2");
  const std::vector<std::string> next_run = validate(true);
  const std::vector<std::string> changed = validate(false);
  for (const std::string& f : names(changed)) EXPECT_EQ(f.find("(gain)"), std::string::npos) << f;
  EXPECT_EQ(next_run, changed);
}

// Inside the run's transaction the beam's stations are read once for the
// groups' station loads and the same-name comparison together: each group
// loads the records its own read loads, the comparison compares the values
// as read, and the findings are those of a run outside a transaction,
// where each reads on its own. A pattern that is no whole number loads
// rounded into the record; the station takes it as stored (its own row,
// read once more), so that it is the same as itself and the comparison
// goes on to its namesake's gain.
TEST_P(ValAsStnGoldenTest, TheBeamsStationsReadOnceStandForEachGroupsAndNamesOwnRead) {
  struct Case {
    const char* name;
    std::vector<const char*> changes;
    const char* expected;  // a finding both runs make
    bool sqlite_only = false;  // a value only SQLite stores as given
    int64_t own_rows = 0;      // rows read besides the beam's and the lists
  };
  const Case cases[] = {
      {"as delivered", {}, "(gain)|HES13E-DL|E|126500101|e_as_stn|stn_name|TYPICAL-TC-1|1"},
      {"a pattern that is no whole number",
       {"UPDATE e_as_stn SET pattern_id = 1.4 WHERE grp_id = 126500101"},
       "(gain)|HES13E-DL|E|126500101|e_as_stn|stn_name|TYPICAL-TC-1|1", true, 1},
      {"a blank country against none",
       {"UPDATE e_as_stn SET ctry = '' WHERE grp_id = 126500101",
        "UPDATE e_as_stn SET ctry = NULL WHERE grp_id = 126500102 AND seq_no = 2"},
       "(gain)|HES13E-DL|E|126500102|e_as_stn|stn_name|TYPICAL-TC-1|2"},
      {"stations without a name and with a blob for one",
       {"UPDATE e_as_stn SET stn_name = NULL WHERE grp_id = 126500102 AND seq_no = 1",
        "UPDATE e_as_stn SET stn_name = X'41' WHERE grp_id = 126500102 AND seq_no = 3"},
       "(gain)|HES13E-DL|E|126500101|e_as_stn|stn_name|TYPICAL-TC-1|1", true},
      {"a group of the beam without stations",
       {"INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (126500100, 126500001, 'HES13E-DL', 'E')"},
       "(gain)|HES13E-DL|E|126500102|e_as_stn|stn_name|TYPICAL-TC-1|2"},
  };
  const bool sqlite = GetParam() == TestBackend::Sqlite;
  for (const Case& c : cases) {
    if (c.sqlite_only && !sqlite) continue;
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const char* sql : c.changes) notices_->Execute(sql);
    const std::vector<std::string> outside = ValidateGroupsOfGeo({kDownGroup, kSecondDownGroup}, false);
    const std::string expected = std::string(
        "680|5|F|An associated earth station of the same name in this beam has other data ") + c.expected;
    EXPECT_NE(std::find(outside.begin(), outside.end(), expected), outside.end());
    RowsRead::Reset();
    EXPECT_EQ(ValidateGroupsOfGeo({kDownGroup, kSecondDownGroup}, true), outside);
    if (sqlite) {
      // The beam's stations (a group without any as one row) read once for
      // both groups, the names and the run's lists of each group's
      // stations.
      const Value beam_rows = notices_->Scalar(
          "SELECT count(*) FROM grp g LEFT JOIN e_as_stn e ON e.grp_id = g.grp_id WHERE g.beam_name = 'HES13E-DL'");
      EXPECT_EQ(RowsRead::ByTable()["e_as_stn"], basic::CLng(beam_rows) + c.own_rows);
    }
  }
}

TEST_P(ValAsStnGoldenTest, TheServiceClassesOfTwoGroupsInsideTheRunsTransaction) {
  // Both down-link groups validated one after the other, in the run's
  // transaction (where what a group read is kept for its stations) or
  // not: the first group's stations without service classes, the second's
  // with a class and nature twice and a class the group does not declare.
  notices_->Execute("DELETE FROM srv_cls WHERE grp_id = 126500102 AND stn_cls = 'ZZ'");
  notices_->Execute("DELETE FROM e_srvcls WHERE grp_id = 126500101");
  notices_->Execute(
      "INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls, nat_srv) VALUES (126500102, 2, 2, 'TC', 'CR'), "
      "(126500102, 3, 5, 'TD', 'CP')");
  const auto classes = [](const std::vector<std::string>& findings) {
    std::vector<std::string> kept;
    for (const std::string& f : findings) {
      if (f.rfind("706|", 0) == 0 || f.rfind("707|", 0) == 0) kept.push_back(f);
    }
    return kept;
  };
  const auto validate = [&](bool in_transaction) {
    return ValidateGroupsOfGeo({kDownGroup, kSecondDownGroup}, in_transaction);
  };
  const std::vector<std::string> outside = validate(false);
  EXPECT_EQ(classes(outside),
            (std::vector<std::string>{
                "706|1|F|e_srvcls.stn_cls (class of the associated station): mandatory value missing, or value given "
                "where none is allowed|HES13E-DL|E|126500101|e_srvcls|stn_cls| |1",
                "706|3|F|Station class goes with no service class of the group|HES13E-DL|E|126500102|e_srvcls|stn_cls|TD|5",
                "707|3|F|Station class and nature of service given twice|HES13E-DL|E|126500102|e_srvcls|nat_srv|CR|2"}));
  EXPECT_EQ(validate(true), outside);
}

// The reference patterns are read once per pattern in a run (the notice
// database in the run's transaction, the reference file in a plain read
// transaction, as a run holds them); a pattern withdrawn between two runs
// is missing in the next.
TEST_P(ValAsStnGoldenTest, APatternWithdrawnBetweenRunsIsMissingInTheNext) {
  const auto pattern_findings = [&] {
    notices_->BeginTrans();
    reference_->Execute("BEGIN");
    EXPECT_EQ(Run(kGeoNotice, {kDownGroup}, {}), 0);
    reference_->Execute("COMMIT");
    notices_->CommitTrans();
    std::vector<std::string> kept;
    for (const std::string& f : StationFindings()) {
      if (f.rfind("708|", 0) == 0) kept.push_back(f);
    }
    return kept;
  };
  EXPECT_EQ(pattern_findings(), std::vector<std::string>{});
  reference_->Execute("UPDATE rf_ant_type SET f_sub_type = 'O' WHERE pattern_id = 1");
  EXPECT_EQ(pattern_findings(),
            std::vector<std::string>{"708|4|F|Antenna pattern not in the reference list|HES13E-DL|E|126500101|e_as_stn|"
                                     "pattern_id|1|1"});
}

INSTANTIATE_TEST_SUITE_P(Backends, ValAsStnGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
