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

class ValNonGeoGoldenTest : public validator_test::ValidatorDemoFixture {
 protected:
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
  for (const Case& c : cases) {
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
