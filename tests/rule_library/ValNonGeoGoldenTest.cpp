// The non-geostationary system validator (and, through it, the aggregate
// pfd validator) on the demo non-geostationary notices, as delivered and
// with deliberate errors: the exact findings of their tables (non_geo,
// sat_oper, c_pfd and the tables the structure check counts) and the error
// raised, on both backends.
#include "cValNon_Geo.h"

#include <gtest/gtest.h>

#include "ValidatorDemoFixture.h"
#include "cValNotice.h"

namespace nimbrel {
namespace {

using validator_test::kConstellationNotice;
using validator_test::kGeoNotice;
using validator_test::kNonGeoNotice;

struct Case;

class ValNonGeoGoldenTest : public validator_test::ValidatorDemoFixture {
 protected:
  void Check(const Case& c);

  std::vector<std::string> PositionFindings(int32_t ntc_id) {
    std::vector<std::string> out;
    for (const std::string& line : Findings(ntc_id)) {
      for (const char* table : {"|non_geo|", "|sat_oper|", "|c_pfd|", "|orbit| |", "|phase| |", "|s_beam| |"}) {
        if (line.find(table) != std::string::npos) {
          out.push_back(line);
          break;
        }
      }
    }
    return out;
  }
};

// The deliberate error of POLARIS-LEO.
const std::string kXZone =
    "209|2|W|non_geo.x_zone (exclusion zone angle): value must be a number from 0 to 90|~|x|~|non_geo|x_zone|95|~";

struct Case {
  const char* name;
  int32_t ntc_id;
  std::vector<const char*> changes;
  bool qx_adm;
  int32_t raised;  // 0: none
  std::vector<std::string> findings;
};

// The case on a fresh copy of the demo: the notice and its non_geo row
// validated as a run does, the error raised and the position findings.
void ValNonGeoGoldenTest::Check(const Case& c) {
  SCOPED_TRACE(c.name);
  TearDown();
  SetUp();
  for (const char* sql : c.changes) notices_->Execute(sql);
  Init(c.ntc_id, c.qx_adm);
  int32_t raised = 0;
  try {
    cValNotice().ValNotice(c.ntc_id);
    cValNon_Geo().ValNonGeo(c.ntc_id);
  } catch (const Error& e) {
    raised = e.Number();
  }
  EXPECT_EQ(raised, c.raised);
  EXPECT_EQ(PositionFindings(c.ntc_id), c.findings);
}

TEST_P(ValNonGeoGoldenTest, FindingsOfTheDemoNonGeostationaryNotices) {
  const Case cases[] = {
      {"ALTAIR-NG as delivered", kNonGeoNotice, {}, false, 0, {"210|3|F|Epfd flag must be Y: EC groups in 10700-11700 MHz|~|x|~|non_geo|f_epfd|N|~"}},
      {"POLARIS-LEO as delivered", kConstellationNotice, {}, false, 0, {kXZone}},
      {"no satellites in the north, an EC group at 3600-3700 MHz", kNonGeoNotice, {
           "UPDATE non_geo SET nbr_sat_nh = NULL WHERE ntc_id = 126500002",
           "UPDATE grp SET freq_min = 3600, freq_max = 3700 WHERE grp_id = 126500202"}, false, 0,
       {"202|3|F|Number of satellites in the northern hemisphere missing: EC groups in 3400-4200 MHz|~|x|~|non_geo|nbr_sat_nh| |~",
        "210|3|F|Epfd flag must be Y: EC groups in 10700-11700 MHz|~|x|~|non_geo|f_epfd|N|~"}},
      {"no satellites in the south, an EC group from 4200 MHz", kNonGeoNotice, {
           "UPDATE non_geo SET nbr_sat_sh = NULL WHERE ntc_id = 126500002",
           "UPDATE grp SET freq_min = 4200, freq_max = 4300 WHERE grp_id = 126500202"}, false, 0,
       {"203|3|F|Number of satellites in the southern hemisphere missing: EC groups in 3400-4200 MHz|~|x|~|non_geo|nbr_sat_sh| |~",
        "210|3|F|Epfd flag must be Y: EC groups in 10700-11700 MHz|~|x|~|non_geo|f_epfd|N|~"}},
      {"no satellites in the south, an EC group from 4300 MHz", kNonGeoNotice, {
           "UPDATE non_geo SET nbr_sat_sh = NULL WHERE ntc_id = 126500002",
           "UPDATE grp SET freq_min = 4300, freq_max = 4500 WHERE grp_id = 126500202"}, false, 0, {"210|3|F|Epfd flag must be Y: EC groups in 10700-11700 MHz|~|x|~|non_geo|f_epfd|N|~"}},
      {"epfd flag, EC groups at 11700-11800 and 12750-13000 MHz", kNonGeoNotice, {
           "UPDATE grp SET freq_min = 11700, freq_max = 11800 WHERE grp_id = 126500201",
           "UPDATE grp SET freq_min = 12750, freq_max = 13000 WHERE grp_id = 126500202"}, false, 0,
       {"210|3|F|Epfd flag must be Y: EC groups in 10700-11700 MHz|~|x|~|non_geo|f_epfd|N|~",
        "210|4|F|Epfd flag must be Y: EC groups in 11700-12750 MHz|~|x|~|non_geo|f_epfd|N|~"}},
      {"epfd flag, EC groups at 12000-12100 and 12751-13000 MHz, flag y", kNonGeoNotice, {
           "UPDATE non_geo SET f_epfd = 'y' WHERE ntc_id = 126500002",
           "UPDATE grp SET freq_min = 12000, freq_max = 12100 WHERE grp_id = 126500201",
           "UPDATE grp SET freq_min = 12751, freq_max = 13000 WHERE grp_id = 126500202"}, false, 0,
       {"210|4|F|Epfd flag must be Y: EC groups in 11700-12750 MHz|~|x|~|non_geo|f_epfd|y|~"}},
      {"epfd flag Y", kNonGeoNotice, {"UPDATE non_geo SET f_epfd = 'Y' WHERE ntc_id = 126500002"}, false, 0, {}},
      {"pfd-limit flag missing, an EN group at 1100-1164 MHz", kNonGeoNotice, {
           "UPDATE non_geo SET f_pfd_lim = NULL WHERE ntc_id = 126500002",
           "UPDATE srv_cls SET stn_cls = 'EN' WHERE grp_id = 126500202",
           "UPDATE grp SET freq_min = 1100, freq_max = 1164 WHERE grp_id = 126500202"}, false, 0,
       {"210|3|F|Epfd flag must be Y: EC groups in 10700-11700 MHz|~|x|~|non_geo|f_epfd|N|~",
        "212|3|F|Pfd-limit flag missing: EN, EO or EQ groups in 1164-1215 MHz|~|x|~|non_geo|f_pfd_lim| |~"}},
      {"two operating-satellite rows out of range", kConstellationNotice, {
           "UPDATE sat_oper SET nbr_op_sat = 0 WHERE ntc_id = 126500006"}, false, 0,
       {kXZone,
        "312|2|F|sat_oper.nbr_op_sat (operating satellites): value must be a number from 1 to 9999|~|x|~|sat_oper|nbr_op_sat|0|~",
        "312|2|F|sat_oper.nbr_op_sat (operating satellites): value must be a number from 1 to 9999|~|x|~|sat_oper|nbr_op_sat|0|~"}},
      {"system name not in the list, bureau", kConstellationNotice, {
           "UPDATE non_geo SET sat_name = 'NOSUCH-LEO' WHERE ntc_id = 126500006"}, true, 0,
       {"200|2|F|non_geo.sat_name (satellite system name): value not found in the reference list rf_sat_name|~|x|~|non_geo|sat_name|NOSUCH-LEO|~",
        kXZone}},
      {"bureau: no advance publication in status 50", kConstellationNotice, {}, true, 0,
       {"200|4|F|No advance publication of this satellite system name in status 50 in the production "
        "database|~|x|~|non_geo|sat_name|POLARIS-LEO|~",
        kXZone}},
      {"bureau: the advance publication is in status 50", kConstellationNotice, {
           "INSERT INTO com_el (ntc_id, ntc_type, ntf_rsn, st_cur, sat_name) "
           "VALUES (126400006, 'N', 'A', '50 ', 'POLARIS-LEO')"}, true, 0, {kXZone}},
      {"suppression: the name only", kNonGeoNotice, {
           "UPDATE notice SET act_code = 'S' WHERE ntc_id = 126500002"}, false, 0, {}},
      {"no non_geo row", kConstellationNotice, {"DELETE FROM non_geo WHERE ntc_id = 126500006"}, false, 7200,
       {"9999|1|F|Missing rows in table (non_geo)|~|~|~|non_geo| | |~"}},
  };
  for (const Case& c : cases) Check(c);
}

// The notice's own flags, set by the notice validator as a run sets them:
// the fixed-satellite gate (no EC group in a non-GSO FSS band), the
// advance publications (name and constellation only, no pfd rows), and the
// aggregate pfd rows a notice without any is told to carry.
TEST_P(ValNonGeoGoldenTest, GatesAndPathsOfTheNoticeFlags) {
  const auto ngfss = [](const char* val_no, const char* table, const char* field, const char* value) {
    return std::string(val_no) + "|0|W|Value given in a column that does not apply to this notice (ngfss)|~|x|~|" +
           table + "|" + field + "|" + value + "|~";
  };
  // A c_pfd row running downwards: reported whenever the pfd rows are validated.
  const char* kDownwardPfdRow =
      "INSERT INTO c_pfd (ntc_id, seq_no, freq_min, freq_max, pfd, bdwdth) VALUES (126500006, 1, 12500, 11700, -148, 4)";
  const std::string kDownward =
      "272|21|F|Highest frequency of the pfd row is below its lowest frequency|~|x|~|c_pfd|freq_max|11700|1";
  const Case cases[] = {
      // FixNgFsstcType looks at EC groups only: without one the notice has no
      // fixed-satellite data, and every non-blank gated column is reported
      // without its rules; f_pfd_lim has no gate.
      {"no fixed-satellite data: non_geo and sat_oper columns given", kNonGeoNotice, {
           "UPDATE srv_cls SET stn_cls = 'EB' WHERE grp_id IN (126500201, 126500202)",
           "UPDATE non_geo SET f_epfd = 'Q', f_pfd_lim = 'Q' WHERE ntc_id = 126500002"}, false, 0,
       {ngfss("205", "non_geo", "nbr_sat_td", "4"), ngfss("208", "non_geo", "f_x_zone", "Y"),
        ngfss("209", "non_geo", "x_zone", "10"), ngfss("210", "non_geo", "f_epfd", "Q"),
        "212|2|F|non_geo.f_pfd_lim (pfd limit flag): value not allowed (allowed: Y, N)|~|x|~|non_geo|f_pfd_lim|Q|~",
        ngfss("310", "sat_oper", "lat_fr", "-60"), ngfss("311", "sat_oper", "lat_to", "60"),
        ngfss("312", "sat_oper", "nbr_op_sat", "4")}},
      // Blank gated values say nothing, a 0 is a value; an out-of-range value
      // is not held to its rule behind the gate.
      {"no fixed-satellite data: blank, zero and out-of-range values", kConstellationNotice, {
           "UPDATE srv_cls SET stn_cls = 'EB' WHERE grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = 126500006)",
           "UPDATE non_geo SET nbr_sat_td = NULL, density = 0, avg_dist = NULL, f_x_zone = ' ', f_epfd = NULL, "
           "attch_x_zone = NULL WHERE ntc_id = 126500006",
           "DELETE FROM sat_oper WHERE ntc_id = 126500006"}, false, 0,
       {ngfss("206", "non_geo", "density", "0"), ngfss("209", "non_geo", "x_zone", "95")}},
      // 9.1/IB: the name and the reference body, then the structure check;
      // neither the constellation nor the pfd rows.
      {"advance publication under 9.1/IB", kConstellationNotice, {
           "UPDATE notice SET ntf_rsn = 'A', prov = '9.1/IB' WHERE ntc_id = 126500006",
           "UPDATE non_geo SET nbr_sat_nh = -1, nbr_plane = 0 WHERE ntc_id = 126500006", kDownwardPfdRow}, false, 0,
       {}},
      // Any other advance publication also gives the hemisphere counts and
      // the number of planes.
      {"advance publication under 9.1/IA", kConstellationNotice, {
           "UPDATE notice SET ntf_rsn = 'A', prov = '9.1/IA' WHERE ntc_id = 126500006",
           "UPDATE non_geo SET nbr_sat_nh = -1, nbr_plane = 0 WHERE ntc_id = 126500006", kDownwardPfdRow}, false, 0,
       {"202|2|W|non_geo.nbr_sat_nh (satellites in the northern hemisphere): value must be a number from 0 to "
        "99999|~|x|~|non_geo|nbr_sat_nh|-1|~",
        "204|2|F|non_geo.nbr_plane (number of orbital planes): value must be a number from 1 to 999|~|x|~|non_geo|"
        "nbr_plane|0|~"}},
      {"the same notice notified: the pfd rows are validated", kConstellationNotice, {kDownwardPfdRow}, false, 0,
       {kXZone, kDownward}},
      // Expected pfd rows of a notice without any. "7": an EC group in
      // 15430-15630 MHz of a non-geostationary notice.
      {"no pfd rows, an EC group at 15400-15500 MHz", kNonGeoNotice, {
           "UPDATE grp SET freq_min = 15400, freq_max = 15500 WHERE grp_id = 126500201"}, false, 0,
       {"273|7|F|Aggregate pfd row 15350-15400 MHz missing (EC groups in 15430-15630 MHz)|~|x|~|c_pfd|pfd|0|~"}},
      {"no pfd rows, an EC group from 15630 MHz (the band's upper edge)", kNonGeoNotice, {
           "UPDATE grp SET freq_min = 15630, freq_max = 15700 WHERE grp_id = 126500201"}, false, 0,
       {"273|7|F|Aggregate pfd row 15350-15400 MHz missing (EC groups in 15430-15630 MHz)|~|x|~|c_pfd|pfd|0|~"}},
      {"no pfd rows, an EC group at 15300-15429 MHz", kNonGeoNotice, {
           "UPDATE grp SET freq_min = 15300, freq_max = 15429 WHERE grp_id = 126500201"}, false, 0, {}},
      // An EC group reaching the 42 GHz band counts there only: "9", no "7".
      {"no pfd rows, an EC group over 15000-42600 MHz", kNonGeoNotice, {
           "UPDATE grp SET freq_min = 15000, freq_max = 42600 WHERE grp_id = 126500201"}, false, 0,
       {"273|9|F|Aggregate pfd row 42500-43500 MHz missing (EC, EB or EV groups in 42000-42500 MHz)|~|x|~|c_pfd|pfd|0|~"}},
      // "8": an EH, EW or EM group that emits in 35500-36000 MHz.
      {"no pfd rows, an EW group emitting at 35400-35500 MHz", kNonGeoNotice, {
           "UPDATE srv_cls SET stn_cls = 'EW' WHERE grp_id = 126500201",
           "UPDATE grp SET freq_min = 35400, freq_max = 35500 WHERE grp_id = 126500201"}, false, 0,
       {"273|8|F|Aggregate pfd row 35500-36000 MHz missing (EH, EW or EM emission groups in 35500-36000 MHz)|~|x|~|"
        "c_pfd|pfd|0|~"}},
      {"no pfd rows, the same group receiving", kNonGeoNotice, {
           "UPDATE srv_cls SET stn_cls = 'EW' WHERE grp_id = 126500202",
           "UPDATE grp SET freq_min = 35400, freq_max = 35500 WHERE grp_id = 126500202"}, false, 0,
       {"210|3|F|Epfd flag must be Y: EC groups in 10700-11700 MHz|~|x|~|non_geo|f_epfd|N|~"}},
      // The 15 and the 42 GHz families at once: a finding for each.
      {"no pfd rows, EC at 15500 and EV at 41000-42000 MHz", kNonGeoNotice, {
           "UPDATE grp SET freq_min = 15500, freq_max = 15500 WHERE grp_id = 126500201",
           "UPDATE srv_cls SET stn_cls = 'EV' WHERE grp_id = 126500202",
           "UPDATE grp SET freq_min = 41000, freq_max = 42000 WHERE grp_id = 126500202"}, false, 0,
       {"273|7|F|Aggregate pfd row 15350-15400 MHz missing (EC groups in 15430-15630 MHz)|~|x|~|c_pfd|pfd|0|~",
        "273|9|F|Aggregate pfd row 42500-43500 MHz missing (EC, EB or EV groups in 42000-42500 MHz)|~|x|~|c_pfd|pfd|0|~"}},
  };
  for (const Case& c : cases) Check(c);
}

TEST_P(ValNonGeoGoldenTest, GuardsOfTheEntry) {
  Init(kNonGeoNotice);
  const Error other = Raised([] { cValNon_Geo().ValNonGeo(kGeoNotice); });
  EXPECT_EQ(other.Number(), 7200);
  EXPECT_EQ(other.Source(), "Nongeo Class");
  EXPECT_EQ(other.Description(), "Invalid NtcId - as parameter - in NonGeo class ");

  TearDown();
  SetUp();
  Init(kGeoNotice);
  const Error type = Raised([] { cValNon_Geo().ValNonGeo(kGeoNotice); });
  EXPECT_EQ(type.Number(), 7200);
  EXPECT_EQ(type.Source(), "NonGeo Class");
  EXPECT_EQ(type.Description(), "Invalid NtcType in NonGeo class ");
  EXPECT_EQ(Findings(kGeoNotice),
            std::vector<std::string>{"0|A|F|Notice is not non-geostationary: its non_geo data cannot be "
                                     "validated|~|~|~|notice|ntc_type|126500001|~"});
}

INSTANTIATE_TEST_SUITE_P(Backends, ValNonGeoGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
