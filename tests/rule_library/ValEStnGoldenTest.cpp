// The earth-station validator on the demo earth stations, as delivered and
// with deliberate errors: the exact findings it records and the error it
// raises, on both backends. The check cases hold hand-computed values: the
// seconds at 180 and 90 degrees, the hemisphere's sign, the decimal
// co-ordinates to 4 places, the operating arc modulo 360, the first horizon
// row against the diagram, the pfd flag of a small antenna in 13750-14000 MHz.
#include "cValE_Stn.h"

#include <gtest/gtest.h>

#include "ValidatorDemoFixture.h"
#include "cValNotice.h"

namespace nimbrel {
namespace {

using validator_test::kEarthAntennaNotice;
using validator_test::kEarthNotice;

// Adds nothing to the shared fixture. TEST_P needs a class to name the suite and carry its
// parameter; notices_, Init and Findings come from the base.
class ValEStnGoldenTest : public validator_test::ValidatorDemoFixture {};

// One row of the table below, filled by position, so a member put in the middle shifts the values
// of the existing rows.
struct Case {
  const char* name;
  int32_t ntc_id;
  // SQL run in list order on the notice database; an empty list leaves the notice as delivered.
  std::vector<const char*> changes;
  bool qx_adm;
  // Number of the Error that leaves the validators. A case can expect a number and findings
  // together: without a station row 91 is raised and three findings are still on record.
  int32_t raised;  // 0: none
  // Whole lines, in order: validation number, rule, F or W, text, three columns of place, table,
  // field, value and a last column. A missing value stands as one blank, as in e_stn|long_deg| |.
  std::vector<std::string> findings;
};

// SKIBOTN-2 gives no findings as delivered, so its cases list only what the change brings.
// KERLAN-1 brings 1003 and 1018 by itself and they recur in each of its cases, so a change to
// either rule touches all of those rows.
TEST_P(ValEStnGoldenTest, FindingsOfTheDemoEarthStations) {
  // Decimals: 180 + 30/3600 = 180.0083 and 90 + 1/60 = 90.0167 agree with their parts, so of
  // long_dec and lat_dec only the range is reported. 10 + 20/60 + 30/3600 = 10.34167 rounds to
  // 10.3417; the cut-off 10.3416 is a mismatch. Arcs: 350 to 10 is 20 degrees, 10 to 200 is 190,
  // and exactly 180 still passes. Bands: 13000-13800 overlaps 13750-14000, 14000.5-14500 does not.
  const Case cases[] = {
      {"KERLAN-1 as delivered", kEarthNotice, {}, false, 0,
       {"1003|1|F|e_stn.long_deg (longitude, degrees): mandatory value missing, or value given where none is "
        "allowed|~|x|~|e_stn|long_deg| |~",
        "1018|0|W|Value given in a column that does not apply to this notice (ra)|~|x|~|e_stn|elev_max|15|~"}},
      {"SKIBOTN-2 as delivered", kEarthAntennaNotice, {}, false, 0, {}},
      {"seconds at 180 degrees of longitude",
       kEarthAntennaNotice,
       {"UPDATE e_stn SET long_deg = 180, long_min = 0, long_sec = 30, long_dec = 180.0083 WHERE ntc_id = 126500007"},
       false, 0,
       {"1006|5|F|At 180 degrees of longitude the minutes and seconds must be zero|~|x|~|e_stn|long_sec|30|~",
        "1020|2|W|e_stn.long_dec (longitude in decimal degrees): value must be a number from -180 to "
        "180|~|x|~|e_stn|long_dec|180.0083|~"}},
      {"180 degrees of longitude with zero minutes and seconds",
       kEarthAntennaNotice,
       {"UPDATE e_stn SET long_deg = 180, long_min = 0, long_sec = 0, long_dec = 180 WHERE ntc_id = 126500007"},
       false, 0, {}},
      {"a minute at 90 degrees of latitude",
       kEarthAntennaNotice,
       {"UPDATE e_stn SET lat_deg = 90, lat_min = 1, lat_sec = 0, lat_dec = 90.0167 WHERE ntc_id = 126500007"},
       false, 0,
       {"1010|5|F|At 90 degrees of latitude the minutes and seconds must be zero|~|x|~|e_stn|lat_sec|0|~",
        "1019|2|W|e_stn.lat_dec (latitude in decimal degrees): value must be a number from -90 to "
        "90|~|x|~|e_stn|lat_dec|90.0167|~"}},
      {"western and southern hemispheres",
       kEarthAntennaNotice,
       {"UPDATE e_stn SET long_ew = 'W', long_dec = -20.2667, lat_ns = 'S', lat_dec = 69.3917 "
        "WHERE ntc_id = 126500007"},
       false, 0,
       {"1019|5|W|Decimal latitude does not match the degrees, minutes and "
        "seconds|~|x|~|e_stn|lat_dec|69.3917|~"}},
      {"10 degrees 20 minutes 30 seconds is 10.3417",
       kEarthAntennaNotice,
       {"UPDATE e_stn SET lat_deg = 10, lat_min = 20, lat_sec = 30, lat_dec = 10.3417, long_deg = 10, long_min = 20, "
        "long_sec = 30, long_dec = 10.3416 WHERE ntc_id = 126500007"},
       false, 0,
       {"1020|5|W|Decimal longitude does not match the degrees, minutes and "
        "seconds|~|x|~|e_stn|long_dec|10.3416|~"}},
      {"an arc through north", kEarthNotice, {"UPDATE e_stn SET azm_fr = 350, azm_to = 10 WHERE ntc_id = 126500003"},
       false, 0,
       {"1003|1|F|e_stn.long_deg (longitude, degrees): mandatory value missing, or value given where none is "
        "allowed|~|x|~|e_stn|long_deg| |~",
        "1018|0|W|Value given in a column that does not apply to this notice (ra)|~|x|~|e_stn|elev_max|15|~"}},
      {"an arc of 190 degrees", kEarthNotice, {"UPDATE e_stn SET azm_fr = 10, azm_to = 200 WHERE ntc_id = 126500003"},
       false, 0,
       {"1003|1|F|e_stn.long_deg (longitude, degrees): mandatory value missing, or value given where none is "
        "allowed|~|x|~|e_stn|long_deg| |~",
        "1016|5|W|Operating arc wider than 180 degrees (190)|~|x|~|e_stn|azm_to|200|~",
        "1018|0|W|Value given in a column that does not apply to this notice (ra)|~|x|~|e_stn|elev_max|15|~"}},
      {"an arc of exactly 180 degrees", kEarthNotice,
       {"UPDATE e_stn SET azm_fr = 0, azm_to = 180 WHERE ntc_id = 126500003"}, false, 0,
       {"1003|1|F|e_stn.long_deg (longitude, degrees): mandatory value missing, or value given where none is "
        "allowed|~|x|~|e_stn|long_deg| |~",
        "1018|0|W|Value given in a column that does not apply to this notice (ra)|~|x|~|e_stn|elev_max|15|~"}},
      {"horizon rows starting at 30 degrees", kEarthAntennaNotice,
       {"DELETE FROM hor_elev WHERE ntc_id = 126500007 AND azm = 0"}, false, 0,
       {"1025|6|W|Horizon elevations must start at azimuth 0|~|x|~|hor_elev|azm|30|~"}},
      {"horizon rows and a horizon diagram", kEarthAntennaNotice,
       {"UPDATE e_stn SET diag_hor = 70073 WHERE ntc_id = 126500007"}, false, 0,
       {"1025|5|W|Horizon elevations given together with a horizon diagram|~|x|~|hor_elev|azm|0|~",
        "1026|6|W|Horizon elevation given together with a horizon diagram|~|x|~|hor_elev|elev_ang|4|~"}},
      {"no horizon rows, administration mode", kEarthAntennaNotice,
       {"DELETE FROM hor_elev WHERE ntc_id = 126500007"}, true, 0,
       {"1|5|F|Notice id: year digits differ from the year of receipt|~|x|~|notice|ntc_id|126500007|~",
        "9999|1|F|Missing rows in table (hor_elev)|~|~|~|hor_elev| | |~"}},
      {"pfd flag of a small antenna in 13750-14000 MHz", kEarthNotice,
       {"UPDATE e_stn SET f_pfd_se = NULL WHERE ntc_id = 126500003",
        "UPDATE e_ant SET ant_diam = 4 WHERE ntc_id = 126500003 AND beam_name = 'KER1-TX'",
        "UPDATE grp SET freq_min = 13000, freq_max = 13800 WHERE grp_id = 126500301"},
       false, 0,
       {"1003|1|F|e_stn.long_deg (longitude, degrees): mandatory value missing, or value given where none is "
        "allowed|~|x|~|e_stn|long_deg| |~",
        "1018|0|W|Value given in a column that does not apply to this notice (ra)|~|x|~|e_stn|elev_max|15|~",
        "1021|3|F|Pfd flag needed: a small transmitting antenna works in 13750-14000 "
        "MHz|~|x|~|e_stn|f_pfd_se| |~"}},
      {"pfd flag of a small antenna above the band", kEarthNotice,
       {"UPDATE e_stn SET f_pfd_se = NULL WHERE ntc_id = 126500003",
        "UPDATE e_ant SET ant_diam = 4 WHERE ntc_id = 126500003 AND beam_name = 'KER1-TX'",
        "UPDATE grp SET freq_min = 14000.5, freq_max = 14500 WHERE grp_id = 126500301"},
       false, 0,
       {"1003|1|F|e_stn.long_deg (longitude, degrees): mandatory value missing, or value given where none is "
        "allowed|~|x|~|e_stn|long_deg| |~",
        "1018|0|W|Value given in a column that does not apply to this notice (ra)|~|x|~|e_stn|elev_max|15|~"}},
      {"no station row", kEarthAntennaNotice, {"DELETE FROM e_stn WHERE ntc_id = 126500007"}, false, 91,
       {"17||F|Data of the validator could not be read|~|~|~|e_stn|stn_name| |~",
        "17||F|Error:91;Object variable or With block variable not set|~|~|~|e_stn|stn_name| |~",
        "9999|1|F|Missing rows in table (e_stn)|~|~|~|e_stn| | |~"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest has already called SetUp and will call TearDown at the end, so tearing down first
    // keeps the pairs matched. The fresh set-up keeps one case's SQL and findings out of the next.
    TearDown();
    SetUp();
    // After SetUp, so that the changes land in the fresh database, and before Init, so that the
    // run meets them from its first step.
    for (const char* sql : c.changes) notices_->Execute(sql);
    Init(c.ntc_id, c.qx_adm);
    int32_t raised = 0;
    try {
      // Findings are compared for both validators together, so a line about the notice table, such
      // as the year digits in administration mode, belongs in the expected list.
      cValNotice().ValNotice(c.ntc_id);
      cValE_Stn().ValEstn(c.ntc_id);
    } catch (const Error& e) {
      raised = e.Number();
    }
    // EXPECT rather than ASSERT: after a wrong number the findings are still compared and the
    // other cases still run.
    EXPECT_EQ(raised, c.raised);
    // Read after the catch, because what was written before an error must outlast it.
    EXPECT_EQ(Findings(c.ntc_id), c.findings);
  }
}

TEST_P(ValEStnGoldenTest, GuardsOfTheEntry) {
  Init(kEarthAntennaNotice);
  // KERLAN-1 is a good notice in itself; it is refused because Init made SKIBOTN-2 the notice of
  // the run.
  const Error other = Raised([] { cValE_Stn().ValEstn(kEarthNotice); });
  EXPECT_EQ(other.Number(), 7200);
  EXPECT_EQ(other.Description(), "Invalid NtcId - as parameter - in Estn class ");
  // The finding is filed under the id that was passed, not under the run's notice. That it stands
  // alone shows the guard stopped the validation: KERLAN-1's usual 1003 and 1018 are absent.
  EXPECT_EQ(Findings(kEarthNotice),
            std::vector<std::string>{"0|A|F|Notice id given to the earth-station validator is not the notice of the "
                                     "run|~|~|~|notice|ntc_id|126500003|~"});
}

// Runs each TEST_P of the suite once per backend. Without it GoogleTest has no parameter values
// for the suite and none of its tests would run.
INSTANTIATE_TEST_SUITE_P(Backends, ValEStnGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
