// The associated-station validators on the demo notices, as delivered and
// with deliberate errors, on both backends. The run's notice and beam
// validators go first; the group context (current group, its frequency
// bounds and assigned frequencies, its freq_min and freq_max values) and
// the satellite's nominal longitude are set here as the group and position
// validators set them. Only the associated stations' findings are compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

#include "CurrentValues.h"
#include "NoticeContext.h"
#include "RowsRead.h"
#include "ValidatorDemoFixture.h"
#include "cValE_As_Stn.h"
#include "cValNotice.h"
#include "cValS_Beam.h"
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
  // The run up to the group: notice, beam, then the group's context.
  void EnterGroup(int32_t ntc_id, int32_t grp_id, float long_nom) {
    auto grp = notices_->Prepare("SELECT beam_name, emi_rcp, freq_min, freq_max FROM grp WHERE grp_id = ?");
    grp->Bind(std::vector<Value>{Value(grp_id)});
    ASSERT_TRUE(grp->Step());
    const std::string beam = basic::CStr(grp->Get(0));
    const std::string emi_rcp = basic::CStr(grp->Get(1));
    const Value freq_min = grp->Get(2), freq_max = grp->Get(3);
    std::string flag = " ";
    // The beam's boresight check reads the satellite's longitude, which the
    // position validator stores before the beams.
    SetCurrValue(ntc_id, " ", " ", 0, "geo", "long_nom", Value(long_nom), flag);
    cValS_Beam().ValSBeam(ntc_id, beam, emi_rcp);
    NoticeContext& ctx = CurNtc();
    ctx.CurGrpId = grp_id;
    ctx.CurGrpFreqMin = freq_min;
    ctx.CurGrpFreqMax = freq_max;
    auto assgn = notices_->Prepare("SELECT min(freq_mhz), max(freq_mhz) FROM assgn WHERE grp_id = ?");
    assgn->Bind(std::vector<Value>{Value(grp_id)});
    ASSERT_TRUE(assgn->Step());
    ctx.CurGrpAssgnMin = assgn->Get(0);
    ctx.CurGrpAssgnMax = assgn->Get(1);
    SetCurrValue(ntc_id, beam, emi_rcp, grp_id, "grp", "freq_min", freq_min, flag);
    SetCurrValue(ntc_id, beam, emi_rcp, grp_id, "grp", "freq_max", freq_max, flag);
  }

  std::vector<int16_t> Stations(int32_t grp_id) {
    std::vector<int16_t> seq;
    auto st = notices_->Prepare("SELECT seq_no FROM e_as_stn WHERE grp_id = ? ORDER BY seq_no");
    st->Bind(std::vector<Value>{Value(grp_id)});
    while (st->Step()) seq.push_back(basic::CInt(st->Get(0)));
    return seq;
  }

  // The group's associated stations as the run validates them: the space
  // stations, then each earth station on one object.
  void ValidateGroup(int32_t grp_id) {
    cValS_as_Stn().ValSAsStn(grp_id);
    cValE_As_Stn stations;
    const std::vector<int16_t> seq = Stations(grp_id);
    for (int16_t s : seq) stations.ValEAsStn(grp_id, s, static_cast<int16_t>(seq.size()));
  }

  // Validates the notice's groups after the changes; the error number
  // raised, 0 for none.
  // In the run's transaction (`in_transaction`) the validators keep what
  // they read for the rest of the run; the findings must not tell.
  int32_t Run(int32_t ntc_id, const std::vector<int32_t>& groups, float long_nom,
              const std::vector<const char*>& changes, const std::function<void()>& before = nullptr,
              bool in_transaction = false) {
    // The group validator's demo keeps an unknown station class (ZZ) in the
    // second down-link group; the stations' class checks are shown here
    // against the classes the group declares in earnest.
    if (ntc_id == kGeoNotice) notices_->Execute("DELETE FROM srv_cls WHERE grp_id = 126500102 AND stn_cls = 'ZZ'");
    for (const char* sql : changes) notices_->Execute(sql);
    if (in_transaction) notices_->BeginTrans();
    Init(ntc_id);
    int32_t raised = 0;
    try {
      cValNotice().ValNotice(ntc_id);
      for (int32_t g : groups) {
        EnterGroup(ntc_id, g, long_nom);
        if (before) before();
        notices_->Execute("DELETE FROM vr_rep_det");
        ValidateGroup(g);
      }
    } catch (const Error& e) {
      raised = e.Number();
    }
    if (in_transaction) notices_->CommitTrans();
    return raised;
  }

  // The findings of one group at a time are compared: Run clears the report
  // before each group, so a test of several groups sees the last one's.
  std::vector<std::string> StationFindings(int32_t ntc_id) { return Findings(ntc_id); }
  // The findings of the geostationary notice's groups, validated one after
  // the other, in a transaction or not. The report is cleared before the
  // run only: the run's own clearing keeps its memory of fatal findings right.
  std::vector<std::string> ValidateGroupsOfGeo(std::initializer_list<int32_t> groups, bool in_transaction) {
    notices_->Execute("DELETE FROM vr_rep_det");
    if (in_transaction) notices_->BeginTrans();
    Init(kGeoNotice);
    cValNotice().ValNotice(kGeoNotice);
    for (int32_t g : groups) {
      EnterGroup(kGeoNotice, g, 13.0F);
      ValidateGroup(g);
    }
    const std::vector<std::string> found = Findings(kGeoNotice);
    if (in_transaction) notices_->CommitTrans();
    return found;
  }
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
      EXPECT_EQ(Run(kGeoNotice, {c.grp_id}, 13.0F, c.changes, nullptr, in_transaction), c.raised);
      EXPECT_EQ(StationFindings(kGeoNotice), c.findings);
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
      EXPECT_EQ(Run(kPlanNotice, {c.grp_id}, -7.0F, c.changes, nullptr, in_transaction), 0);
      EXPECT_EQ(StationFindings(kPlanNotice), c.findings);
    }
  }
}

TEST_P(ValAsStnGoldenTest, AGroupOtherThanTheCurrentOneIsRefused) {
  Init(kGeoNotice);
  cValNotice().ValNotice(kGeoNotice);
  EnterGroup(kGeoNotice, kDownGroup, 13.0F);
  notices_->Execute("DELETE FROM vr_rep_det");
  const Error space = Raised([] { cValS_as_Stn().ValSAsStn(kUpGroup); });
  EXPECT_EQ(space.Number(), 7700);
  EXPECT_EQ(space.Description(), "Invalid GrpId - as parameter - in SAsStn class ");
  const Error earth = Raised([] { cValE_As_Stn().ValEAsStn(kUpGroup, 1, 1); });
  EXPECT_EQ(earth.Number(), 7680);
  EXPECT_EQ(earth.Description(), "Invalid GrpId - as parameter - in EAsStn class ");
  const Error whole = Raised([] { cValE_As_Stn().ValAllEAsStn(kUpGroup); });
  EXPECT_EQ(whole.Number(), 7680);
  const std::vector<std::string> findings = Findings(kGeoNotice);
  ASSERT_EQ(findings.size(), 3U);
  EXPECT_EQ(findings[0].substr(0, 5), "0|A|F") << findings[0];
}

TEST_P(ValAsStnGoldenTest, AGroupWithoutSpaceStationsStillFailsOnATableItCannotSelectFrom) {
  // The stations' selection orders by sat_name: a table without it cannot
  // be read even for a group that has no station in it.
  notices_->Execute("ALTER TABLE s_as_stn RENAME COLUMN sat_name TO sat_nm");
  Init(kGeoNotice);
  cValNotice().ValNotice(kGeoNotice);
  EnterGroup(kGeoNotice, kDownGroup, 13.0F);
  notices_->Execute("DELETE FROM vr_rep_det");
  const Error e = Raised([] { cValS_as_Stn().ValSAsStn(kDownGroup); });
  EXPECT_EQ(e.Number(), 7700);
  EXPECT_EQ(e.Description(), "SAsStn data couldn't be taken; Routine name GetAllSAsStnData in SAsStn class ");
  const std::vector<std::string> findings = Findings(kGeoNotice);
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
    ASSERT_EQ(Run(kGeoNotice, {grp_id}, 13.0F, changes), 0);
    const std::vector<std::string> alone = CommonFields(StationFindings(kGeoNotice));
    ASSERT_FALSE(alone.empty());

    TearDown();
    SetUp();
    for (const char* sql : changes) notices_->Execute(sql);
    Init(kGeoNotice);
    cValNotice().ValNotice(kGeoNotice);
    EnterGroup(kGeoNotice, grp_id, 13.0F);
    notices_->Execute("DELETE FROM vr_rep_det");
    cValE_As_Stn group;
    group.ValAllEAsStn(grp_id);
    EXPECT_EQ(CommonFields(StationFindings(kGeoNotice)), alone);
    // The last station read is the station in hand when the pass ends.
    EXPECT_EQ(group.StnSeqNo(), group.StnTotal());
    EXPECT_EQ(basic::CInt(group.SeqNo()), group.StnTotal());
  }
}

// The same-name comparison inside the run's transaction, where the
// stations of a name are read once per beam and kept: the down-link groups
// validated one after the other (the second compares with what the first
// read) find what they find outside a transaction, and a change committed
// between two runs is seen by the next.
TEST_P(ValAsStnGoldenTest, TheSameNameComparisonInsideTheRunsTransaction) {
  const auto names = [](const std::vector<std::string>& findings) {
    std::vector<std::string> kept;
    for (const std::string& f : findings) {
      if (f.rfind("680|", 0) == 0) kept.push_back(f);
    }
    return kept;
  };
  // Both down-link groups, the second first.
  const auto validate = [&](bool in_transaction) {
    return ValidateGroupsOfGeo({kSecondDownGroup, kDownGroup}, in_transaction);
  };
  const std::string gain_differs =
      "680|5|F|An associated earth station of the same name in this beam has other data (gain)|HES13E-DL|E|";
  const std::vector<std::string> outside = validate(false);
  EXPECT_EQ(names(outside), (std::vector<std::string>{gain_differs + "126500102|e_as_stn|stn_name|TYPICAL-TC-1|2",
                                                       gain_differs + "126500101|e_as_stn|stn_name|TYPICAL-TC-1|1"}));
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
      // both groups and the names, besides the lists this test reads.
      const Value beam_rows = notices_->Scalar(
          "SELECT count(*) FROM grp g LEFT JOIN e_as_stn e ON e.grp_id = g.grp_id WHERE g.beam_name = 'HES13E-DL'");
      const Value listed = notices_->Scalar("SELECT count(*) FROM e_as_stn WHERE grp_id IN (126500101, 126500102)");
      EXPECT_EQ(RowsRead::ByTable()["e_as_stn"], basic::CLng(beam_rows) + basic::CLng(listed) + c.own_rows);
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
    EXPECT_EQ(Run(kGeoNotice, {kDownGroup}, 13.0F, {}), 0);
    reference_->Execute("COMMIT");
    notices_->CommitTrans();
    std::vector<std::string> kept;
    for (const std::string& f : StationFindings(kGeoNotice)) {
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
