// The antenna validator on the demo earth stations, as delivered and with
// deliberate errors, on both backends. The check cases hold hand-computed
// values: the beamwidth window of a gain (40 dBi: 1.42 to 1.81 degrees; 20
// dBi: 14.2 to 18.07; -10 dBi: capped at 360), the diameter thresholds (4.5 m
// without a nominal satellite longitude, 1.2 m with one) and the 13750-14000
// MHz band of a diameter that must be given.
#include "cValE_Ant.h"

#include <gtest/gtest.h>

#include "NoticeContext.h"
#include "ValidatorDemoFixture.h"
#include "cValNotice.h"

namespace nimbrel {
namespace {

using validator_test::kEarthAntennaNotice;
using validator_test::kEarthNotice;

class ValEAntGoldenTest : public validator_test::ValidatorDemoFixture {};

TEST_P(ValEAntGoldenTest, FindingsOfTheDemoAntennas) {
  struct Case {
    const char* name;
    int32_t ntc_id;
    const char* beam;
    const char* emi_rcp;
    std::vector<const char*> changes;
    int32_t raised;  // 0: none
    std::vector<std::string> findings;
  };
  // The limits themselves pass: 1.81 degrees at 40 dBi, 4.5 m without and 1.2 m with a nominal
  // longitude. A beam that ends at 13750 MHz doesn't reach the band, one that ends at 13760 does.
  // The beamwidth window grows tenfold for 20 dB less gain; from 20 to -10 dBi the factor is about
  // 31.6, so 14.2 becomes about 449 and both ends are capped at 360. The KERLAN-1 cases repeat the
  // missing diagram because that station is delivered without one.
  const Case cases[] = {
      {"SKIBOTN-2 transmitting, as delivered", kEarthAntennaNotice, "SKB2-TX", "E", {}, 0, {}},
      {"SKIBOTN-2 receiving, as delivered", kEarthAntennaNotice, "SKB2-RX", "R", {}, 0, {}},
      {"KERLAN-1 transmitting, as delivered", kEarthNotice, "KER1-TX", "E", {}, 0,
       {"1043|3|W|Coordination diagram missing|KER1-TX|E|~|e_ant|diag_crdn| |~"}},
      {"gain 40 dBi with a beamwidth of 2 degrees", kEarthAntennaNotice, "SKB2-TX", "E",
       {"UPDATE e_ant SET gain = 40, bmwdth = 2 WHERE ntc_id = 126500007 AND beam_name = 'SKB2-TX'"}, 0,
       {"1035|4|W|Beamwidth outside the range that the gain allows (1.42 - 1.81)|SKB2-TX|E|~|e_ant|bmwdth|2|~"}},
      {"gain 40 dBi with a beamwidth of 1.81 degrees", kEarthAntennaNotice, "SKB2-TX", "E",
       {"UPDATE e_ant SET gain = 40, bmwdth = 1.81 WHERE ntc_id = 126500007 AND beam_name = 'SKB2-TX'"}, 0, {}},
      {"gain 20 dBi with a beamwidth of 10 degrees", kEarthAntennaNotice, "SKB2-TX", "E",
       {"UPDATE e_ant SET gain = 20, bmwdth = 10 WHERE ntc_id = 126500007 AND beam_name = 'SKB2-TX'"}, 0,
       {"1035|4|W|Beamwidth outside the range that the gain allows (14.2 - "
        "18.07)|SKB2-TX|E|~|e_ant|bmwdth|10|~"}},
      {"gain -10 dBi with a beamwidth of 90 degrees", kEarthAntennaNotice, "SKB2-TX", "E",
       {"UPDATE e_ant SET gain = -10, bmwdth = 90 WHERE ntc_id = 126500007 AND beam_name = 'SKB2-TX'"}, 0,
       {"1035|4|W|Beamwidth outside the range that the gain allows (360 - 360)|SKB2-TX|E|~|e_ant|bmwdth|90|~"}},
      {"a superseded pattern", kEarthAntennaNotice, "SKB2-TX", "E",
       {"UPDATE e_ant SET pattern_id = 3 WHERE ntc_id = 126500007 AND beam_name = 'SKB2-TX'"}, 0,
       {"1045|4|F|Antenna pattern not in the reference list|SKB2-TX|E|~|e_ant|pattern_id|3|~"}},
      {"no coordination diagram", kEarthAntennaNotice, "SKB2-RX", "R",
       {"UPDATE e_ant SET diag_crdn = NULL WHERE ntc_id = 126500007 AND beam_name = 'SKB2-RX'"}, 0,
       {"1043|3|W|Coordination diagram missing|SKB2-RX|R|~|e_ant|diag_crdn| |~"}},
      {"a 3 m antenna without nominal longitude", kEarthAntennaNotice, "SKB2-RX", "R",
       {"UPDATE e_ant SET ant_diam = 3 WHERE ntc_id = 126500007 AND beam_name = 'SKB2-RX'"}, 0,
       {"1044|4|W|Antenna diameter below the smallest allowed|SKB2-RX|R|~|e_ant|ant_diam|3|~"}},
      {"a 4.5 m antenna without nominal longitude", kEarthAntennaNotice, "SKB2-RX", "R",
       {"UPDATE e_ant SET ant_diam = 4.5 WHERE ntc_id = 126500007 AND beam_name = 'SKB2-RX'"}, 0, {}},
      {"a 1 m antenna with a nominal longitude", kEarthNotice, "KER1-RX", "R",
       {"UPDATE e_ant SET ant_diam = 1 WHERE ntc_id = 126500003 AND beam_name = 'KER1-RX'"}, 0,
       {"1043|3|W|Coordination diagram missing|KER1-RX|R|~|e_ant|diag_crdn| |~",
        "1044|4|W|Antenna diameter below the smallest allowed|KER1-RX|R|~|e_ant|ant_diam|1|~"}},
      {"a 1.2 m antenna with a nominal longitude", kEarthNotice, "KER1-RX", "R",
       {"UPDATE e_ant SET ant_diam = 1.2 WHERE ntc_id = 126500003 AND beam_name = 'KER1-RX'"}, 0,
       {"1043|3|W|Coordination diagram missing|KER1-RX|R|~|e_ant|diag_crdn| |~"}},
      {"no diameter on a transmitting beam in 13700-13760 MHz", kEarthAntennaNotice, "SKB2-TX", "E",
       {"UPDATE e_ant SET ant_diam = NULL WHERE ntc_id = 126500007 AND beam_name = 'SKB2-TX'",
        "UPDATE grp SET freq_min = 13700, freq_max = 13760 WHERE grp_id = 126500701"},
       0, {"1044|3|F|Antenna diameter needed: the beam works in 13750-14000 MHz|SKB2-TX|E|~|e_ant|ant_diam| |~"}},
      {"no diameter on a transmitting beam in 13500-13750 MHz", kEarthAntennaNotice, "SKB2-TX", "E",
       {"UPDATE e_ant SET ant_diam = NULL WHERE ntc_id = 126500007 AND beam_name = 'SKB2-TX'",
        "UPDATE grp SET freq_min = 13500, freq_max = 13750 WHERE grp_id = 126500701"},
       0, {}},
      {"a beam without groups", kEarthAntennaNotice, "SKB2-RX", "R",
       {"DELETE FROM grp WHERE grp_id = 126500702"}, 0, {"9999|1|F|Missing rows in table (grp)|SKB2-RX|R|~|grp| | |~"}},
      // Under the number the run left: the antennas' elevations
      // (e_ant_elev.elev_ang, 1061) are validated just before the antennas.
      {"a beam that is not in e_ant", kEarthAntennaNotice, "SKB2-XX", "E", {}, 7300,
       {"1061||F|Data of the validator could not be read|SKB2-XX|E|~|e_ant|ntc_id|126500007|~"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs new data: the edits change the antenna rows and their groups, and the
    // findings of the earlier case must not count as written before this one.
    TearDown();
    SetUp();
    for (const char* sql : c.changes) notices_->Execute(sql);
    Init(c.ntc_id);
    // The run up to the antenna (the notice, its station and the antennas
    // before it, with what they wrote); only the antenna's findings are
    // compared.
    validator_test::RunHooks hooks;
    // A beam that no antenna row has is called where the run's first
    // antenna would be.
    auto rows = notices_->Prepare("SELECT count(*) FROM e_ant WHERE ntc_id = ? AND beam_name = ? AND emi_rcp = ?");
    rows->Bind(std::vector<Value>{Value(c.ntc_id), Value(c.beam), Value(c.emi_rcp)});
    // Decides where the run is halted. It is false for SKB2-XX, which no step of the run would
    // ever match.
    const bool has_row = rows->Step() && basic::CLng(rows->Get(0)) > 0;
    hooks.before = [&](const validator_test::RunStep& step) {
      // The run goes on while this is true and halts just before the step for which it is false.
      // With a row, that is the ValEAnt step of this very beam and direction; without one, it is
      // the first ValEAnt step, whichever beam it has.
      return step.entry != "ValEAnt" || (has_row && !(step.beam_name == c.beam && step.emi_rcp == c.emi_rcp));
    };
    RunValidators(c.ntc_id, hooks);
    // A snapshot of what the notice, station and earlier antennas wrote. It must be taken before
    // the call below, because the comparison keeps only what was added after it.
    const std::vector<std::string> before = Findings(c.ntc_id);
    int32_t raised = 0;
    try {
      // The step at which the run halted is now made by hand, with the case's beam, so that its
      // error can be caught here.
      cValE_Ant().ValEAnt(c.ntc_id, c.beam, c.emi_rcp);
    } catch (const Error& e) {
      raised = e.Number();
    }
    EXPECT_EQ(raised, c.raised);
    // Compared even when an error was raised: the beam that is not in e_ant gives both the number
    // 7300 and a finding.
    EXPECT_EQ(Beyond(before, Findings(c.ntc_id)), c.findings);
    // The beam is the run's current beam, whatever happened after.
    EXPECT_EQ(CurNtc().CurBeamName, c.beam);
    // Also holds for the case that raises, so the validator must set the beam and direction before
    // it reads the antenna's row.
    EXPECT_EQ(CurNtc().CurEmiRcp, c.emi_rcp);
  }
}

// The antenna type and coefficients are not checked as findings here but read back from the
// validator after the call.
TEST_P(ValEAntGoldenTest, ThePatternBecomesTheRowsAntennaType) {
  Init(kEarthAntennaNotice);
  cValNotice().ValNotice(kEarthAntennaNotice);
  // A named object and not a temporary, because the values asked for below live in it after
  // ValEAnt returns.
  cValE_Ant antenna;
  antenna.ValEAnt(kEarthAntennaNotice, "SKB2-RX", "R");
  EXPECT_EQ(basic::ToText(antenna.AntType()), "A-B*LOG(FI)");
  // With the type above, the coefficients give the pattern 29 - 25 log(fi). Phi1 is Null for this
  // pattern and must stay so, not turn into 0.
  EXPECT_EQ(basic::CDbl(antenna.CoefA()), 29);
  EXPECT_EQ(basic::CDbl(antenna.CoefB()), 25);
  EXPECT_TRUE(antenna.Phi1().IsNull());
}

TEST_P(ValEAntGoldenTest, ANoticeOtherThanTheRunsIsRefused) {
  Init(kEarthAntennaNotice);
  // The beam and direction do exist in that other notice, so the refusal can only come from the
  // notice id. A beam without a row raises 7300 as well, which is why the description is checked
  // too.
  const Error other = Raised([] { cValE_Ant().ValEAnt(kEarthNotice, "KER1-TX", "E"); });
  EXPECT_EQ(other.Number(), 7300);
  EXPECT_EQ(other.Description(), "Invalid NtcId - as parameter - in EAnt class ");
}

INSTANTIATE_TEST_SUITE_P(Backends, ValEAntGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
