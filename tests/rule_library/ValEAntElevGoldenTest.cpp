// The minimum-elevation validator on the demo earth station with antennas,
// as delivered and with deliberate errors, on both backends.
#include "cValE_Ant_Elev.h"

#include <gtest/gtest.h>

#include "ValidatorDemoFixture.h"
#include "cValNotice.h"

namespace nimbrel {
namespace {

using validator_test::kEarthAntennaNotice;
using validator_test::kEarthNotice;

class ValEAntElevGoldenTest : public validator_test::ValidatorDemoFixture {};

// The notice's whole list of findings is compared, not only those on e_ant_elev, so a finding of
// the notice validator would also fail a case.
TEST_P(ValEAntElevGoldenTest, FindingsOfTheDemoEarthStation) {
  struct Case {
    const char* name;
    std::vector<const char*> changes;
    int32_t raised;  // 0: none
    std::vector<std::string> findings;
  };
  // A missing elevation gives message 1 and one out of range message 2. They are listed by message
  // number, so the row at azimuth 90 comes before the row at 45 although it was changed second. An
  // antenna without any elevation rows gives no finding.
  const Case cases[] = {
      {"as delivered", {}, 0, {}},
      {"an elevation above 90 degrees and one missing",
       {"UPDATE e_ant_elev SET elev_ang = 95 WHERE ntc_id = 126500007 AND azm = 45",
        "UPDATE e_ant_elev SET elev_ang = NULL WHERE ntc_id = 126500007 AND azm = 90"},
       0,
       {"1061|1|F|e_ant_elev.elev_ang (minimum elevation angle): mandatory value missing, or value given "
        "where none is allowed|~|x|~|e_ant_elev|elev_ang| |~",
        "1061|2|F|e_ant_elev.elev_ang (minimum elevation angle): value must be a number from -10 to "
        "90|~|x|~|e_ant_elev|elev_ang|95|~"}},
      {"an azimuth of 360 degrees", {"UPDATE e_ant_elev SET azm = 360 WHERE ntc_id = 126500007 AND azm = 315"}, 0,
       {"1060|2|F|e_ant_elev.azm (azimuth of the minimum elevation): value must be a number from 0 to "
        "360|~|x|~|e_ant_elev|azm|360|~"}},
      {"no rows", {"DELETE FROM e_ant_elev WHERE ntc_id = 126500007"}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the demo data, so each case starts without the edits and findings of the one
    // before.
    TearDown();
    SetUp();
    for (const char* sql : c.changes) notices_->Execute(sql);
    Init(kEarthAntennaNotice);
    int32_t raised = 0;
    try {
      cValNotice().ValNotice(kEarthAntennaNotice);
      cValE_Ant_Elev().ValEAntElev(kEarthAntennaNotice);
    } catch (const Error& e) {
      // The error is kept as a number instead of ending the test, so the findings written before
      // it can still be compared.
      raised = e.Number();
    }
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(Findings(kEarthAntennaNotice), c.findings);
  }
}

TEST_P(ValEAntElevGoldenTest, ANoticeOtherThanTheRunsIsRefused) {
  Init(kEarthAntennaNotice);
  // The other notice is a demo notice too. It is refused because Init opened the run for a
  // different one.
  const Error other = Raised([] { cValE_Ant_Elev().ValEAntElev(kEarthNotice); });
  EXPECT_EQ(other.Number(), 7270);
  EXPECT_EQ(other.Description(), "Invalid NtcId - as parameter - in Ant_elev class ");
}

INSTANTIATE_TEST_SUITE_P(Backends, ValEAntElevGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
