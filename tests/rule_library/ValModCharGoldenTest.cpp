// The modulation-characteristics validator on the demo notices, as
// delivered and with deliberate errors: the exact findings of table
// mod_char and the error it raises, on both backends. The cases hold its
// gates (plan notice, non-geostationary group in a 9.11A band, otherwise
// stored only), its checks (range_agc of a receiving group, i_nrgy_dsp of
// an analogue emission, i_mod_typ of a 9.11A group) and the emissions
// without characteristics.
#include <gtest/gtest.h>

#include "GroupTableFixture.h"
#include "RuleLookup.h"
#include "cValMod_Char.h"

namespace nimbrel {
namespace {

using validator_test::kConstellationNotice;
using validator_test::kGeoNotice;
using validator_test::kPlanNotice;

class ValModCharGoldenTest : public validator_test::GroupTableFixture {
 protected:
  int32_t Run(int32_t ntc_id) { return RunGroups(ntc_id, "ValModChar"); }
};

struct Case {
  const char* name;
  int32_t ntc_id;
  std::vector<const char*> changes;
  int32_t raised;  // 0: none
  std::vector<std::string> findings;
};

TEST_P(ValModCharGoldenTest, FindingsOfTheDemoCharacteristics) {
  const Case cases[] = {
      {"HESPERIA-13E as delivered", kGeoNotice, {}, 0, {}},
      {"ALDEBARAN-7W as delivered",
       kPlanNotice,
       {},
       0,
       {"760|1|F|mod_char.range_agc (range of automatic gain control): mandatory value missing, or value given where "
        "none is allowed|ALD7W-FL|R|126500503|mod_char|range_agc| |1"}},
      {"POLARIS-LEO as delivered", kConstellationNotice, {}, 0, {}},
      {"an emission of a plan group without characteristics",
       kPlanNotice,
       {"DELETE FROM mod_char WHERE grp_id = 126500501"},
       0,
       {"760|1|F|mod_char.range_agc (range of automatic gain control): mandatory value missing, or value given where "
        "none is allowed|ALD7W-FL|R|126500503|mod_char|range_agc| |1",
        "770|1|F|mod_char.i_mod_typ (modulation type): mandatory value missing, or value given where none is "
        "allowed|ALD7W-BSS|E|126500501|mod_char|i_mod_typ| |1"}},
      {"a characteristic of a plan group out of its range",
       kPlanNotice,
       {"UPDATE mod_char SET freq_dev_fm = 150, range_agc = 12 WHERE grp_id = 126500503"},
       0,
       {"765|2|W|mod_char.freq_dev_fm (FM frequency deviation): value must be a number from 0 to "
        "99|ALD7W-FL|R|126500503|mod_char|freq_dev_fm|150|1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const char* sql : c.changes) notices_->Execute(sql);
    Init(c.ntc_id);
    EXPECT_EQ(Run(c.ntc_id), c.raised);
    EXPECT_EQ(FindingsOf(c.ntc_id, {"mod_char", "grp"}), c.findings);
  }
}

// The energy dispersal of a plan emission in category 1 or 2 that has none:
// needed unless the emission is digital (fifth character of its
// designation "G") or of modulation type 3, the designation being the one
// the emission validator stored for the group; a group without emissions
// has none stored, and the validator stops with run-time message 44.
TEST_P(ValModCharGoldenTest, EnergyDispersalOfAnAnalogueEmission) {
  struct DispersalCase {
    const char* name;
    const char* design_emi;  // nullptr: the group has no emission
    const char* i_mod_typ;
    int32_t raised;
    std::vector<std::string> findings;
  };
  const DispersalCase cases[] = {
      {"digital",
       "27M0G7W",
       "2",
       0,
       {"760|1|F|mod_char.range_agc (range of automatic gain control): mandatory value missing, or value given where "
        "none is allowed|ALD7W-FL|R|126500503|mod_char|range_agc| |1"}},
      {"analogue of modulation type 3",
       "27M0F8F",
       "3",
       0,
       {"760|1|F|mod_char.range_agc (range of automatic gain control): mandatory value missing, or value given where "
        "none is allowed|ALD7W-FL|R|126500503|mod_char|range_agc| |1"}},
      {"analogue",
       "27M0F8F",
       "2",
       0,
       {"760|1|F|mod_char.range_agc (range of automatic gain control): mandatory value missing, or value given where "
        "none is allowed|ALD7W-FL|R|126500503|mod_char|range_agc| |1",
        "768|3|F|Energy dispersal missing for an emission that is neither digital nor of modulation type "
        "3|ALD7W-BSS|E|126500502|mod_char|i_nrgy_dsp| |1"}},
      {"no emission, so no designation stored",
       nullptr,
       "2",
       7700,
       {"0|A|F|Validation of the group stopped: fatal error in "
        "mod_char.i_nrgy_dsp|ALD7W-BSS|E|126500502|mod_char|i_nrgy_dsp| |~",
        "768||F|Value of a related field could not be read|ALD7W-BSS|E|126500502|mod_char|i_nrgy_dsp| |~",
        "768||F|Error:7700;Requested field not found|ALD7W-BSS|E|126500502|mod_char|i_nrgy_dsp| |~"}},
  };
  for (const DispersalCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    notices_->Execute(std::string("UPDATE mod_char SET i_nrgy_dsp = NULL, i_mod_typ = '") + c.i_mod_typ +
                      "' WHERE grp_id = 126500502");
    if (c.design_emi != nullptr) {
      notices_->Execute("UPDATE emiss SET design_emi = ? WHERE grp_id = 126500502", {Value(c.design_emi)});
    } else {
      notices_->Execute("DELETE FROM emiss WHERE grp_id = 126500502");
    }
    Init(kPlanNotice);
    EXPECT_EQ(Run(kPlanNotice), c.raised);
    EXPECT_EQ(FindingsOf(kPlanNotice, {"mod_char", "grp"}), c.findings);
  }
}

// A group of a non-geostationary notice in a 9.11A band of its station
// class: only i_mod_typ is validated, and it must be given; each emission
// without characteristics is reported. With sr_type A or P nothing is
// validated. The sr_type is the one the group validator stored; a client
// validating the table alone in mode "O" has none stored, and the
// validator stops.
TEST_P(ValModCharGoldenTest, NonGeostationaryGroupInA911ABand) {
  struct BandCase {
    const char* name;
    const char* sr_type;  // "": as delivered, none; nullptr: the table validated alone in mode "O"
    int32_t raised;
    std::vector<std::string> findings;
  };
  const BandCase cases[] = {
      {"sr_type not given (read as a blank)",
       "",
       0,
       {"770|3|F|Modulation type missing for an emission of a group in a 9.11A "
        "band|POL-KA-DL|E|126500601|mod_char|i_mod_typ| |1",
        "770|3|F|Emission without modulation characteristics (provision "
        "9.11A)|POL-KA-DL|E|126500601|mod_char|i_mod_typ| |2"}},
      {"sr_type A", "A", 0, {}},
      {"sr_type none stored (mode O)",
       nullptr,
       7700,
       {"666||F|Value of a related field could not be read|POL-KA-DL|E|126500601|grp|sr_type| |~",
        "666||F|Error:7700;Requested field not found|POL-KA-DL|E|126500601|grp|sr_type| |~"}},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    notices_->Execute("UPDATE srv_cls SET stn_cls = 'EB' WHERE grp_id = 126500601");
    notices_->Execute("UPDATE freq SET freq_min = 2530, freq_max = 2660 WHERE grp_id = 126500601");
    notices_->Execute("INSERT INTO emiss (grp_id, seq_no, design_emi) VALUES (126500601, 2, '2M00G7W')");
    notices_->Execute("INSERT INTO mod_char (grp_id, seq_emiss, i_mod_typ) VALUES (126500601, 1, NULL)");
    int32_t raised = 0;
    if (c.sr_type == nullptr) {
      Init(kConstellationNotice, false, "O");
      raised = RunAlone(kConstellationNotice, [] { cValMod_Char().ValModChar(126500601); });
    } else {
      if (*c.sr_type != '\0') {
        notices_->Execute("UPDATE grp SET sr_type = ? WHERE grp_id = 126500601", {Value(c.sr_type)});
      }
      Init(kConstellationNotice);
      raised = Run(kConstellationNotice);
    }
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(FindingsOf(kConstellationNotice, {"mod_char", "grp"}), c.findings);
  }
}

// Outside plan notices a row's characteristics are not stored, but for
// its modulation type, which the later checks of the group read.
TEST_P(ValModCharGoldenTest, OutsidePlanNoticesOnlyTheModulationTypeIsStored) {
  Init(kGeoNotice);
  EnterGroup(126500101, "ValModChar");
  cValMod_Char().ValModChar(126500101);
  Value value;
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  GetValueDefinedByValNo("HES13E-DL", "E", 126500101, 760, value, nbr, src, dscr, flag);
  EXPECT_EQ(flag, "S") << "range_agc is not stored outside plan notices";
  flag = " ";
  GetValueDefinedByValNo("HES13E-DL", "E", 126500101, 770, value, nbr, src, dscr, flag);
  EXPECT_EQ(flag, " ");
  EXPECT_EQ(basic::ToText(value), "2") << "the row's i_mod_typ";
}

INSTANTIATE_TEST_SUITE_P(Backends, ValModCharGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
