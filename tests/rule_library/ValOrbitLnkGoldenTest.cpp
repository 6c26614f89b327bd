// The orbit-link validator on the demo constellation POLARIS-LEO, as
// delivered and with deliberate errors: the exact findings of table
// orbit_lnk and the administrative messages that end the validator, and the
// error raised, on both backends.
#include "cValOrbitLnk.h"

#include <gtest/gtest.h>

#include "RuleStore.h"
#include "ValidatorDemoFixture.h"

namespace nimbrel {
namespace {

using validator_test::kConstellationNotice;
using validator_test::kGeoNotice;
using validator_test::kNonGeoNotice;

class ValOrbitLnkGoldenTest : public validator_test::ValidatorDemoFixture {
 protected:
  // The validator's own rows: its table's findings and the administrative
  // and run-time messages it records under table "notice".
  std::vector<std::string> LinkFindings(int32_t ntc_id) {
    std::vector<std::string> out;
    for (const std::string& line : Findings(ntc_id)) {
      if (line.find("|orbit_lnk|") != std::string::npos || line.find("|notice|") != std::string::npos) {
        out.push_back(line);
      }
    }
    return out;
  }
};

// The deliberate errors of POLARIS-LEO.
const std::string kKuBeam =
    "301|2|F|orbit_lnk.beam_name (beam of the link): no beam of this name in the notice (s_beam)|~|x|~|orbit_lnk|"
    "beam_name|POL-KU-DL|~";
const std::string kThirdSatellite =
    "303|2|F|orbit_lnk.orb_sat_id (satellite of the link): value must be a number from 1 to the number of "
    "satellites of its plane (orbit.nbr_sat_pl) (orb_id = 3)|~|x|~|orbit_lnk|orb_sat_id|3|~";

struct Case {
  const char* name;
  std::vector<const char*> changes;
  int32_t raised;  // 0: none
  std::vector<std::string> findings;
};

TEST_P(ValOrbitLnkGoldenTest, FindingsOfTheDemoConstellation) {
  const Case cases[] = {
      {"as delivered", {}, 0, {kKuBeam, kThirdSatellite}},
      {"plane 3 of 3 passes, plane 4 is one too many and has no orbit row",
       {"INSERT INTO orbit_lnk (ntc_id, emi_rcp, beam_name, orb_id, orb_sat_id) "
        "VALUES (126500006, 'E', 'POL-KA-DL', 4, 1)"},
       0,
       {kKuBeam,
        "302|2|F|orbit_lnk.orb_id (orbital plane of the link): value must be a number from 1 to the number of "
        "planes of the system (non_geo.nbr_plane)|~|x|~|orbit_lnk|orb_id|4|~",
        kThirdSatellite,
        "303|2|F|orbit_lnk.orb_sat_id (satellite of the link): the plane of the link has no orbit row "
        "(orb_id = 4)|~|x|~|orbit_lnk|orb_sat_id|1|~"}},
      // Once the notice has a fatal finding of orb_id, the check passes the
      // later rows over.
      {"no non_geo row: once, on the first link",
       {"DELETE FROM non_geo WHERE ntc_id = 126500006"},
       0,
       {kKuBeam,
        "302|2|F|orbit_lnk.orb_id (orbital plane of the link): the system has no non_geo row giving its number of "
        "planes|~|x|~|orbit_lnk|orb_id|1|~",
        kThirdSatellite}},
      {"a beam of the notice in the other direction",
       {"UPDATE orbit_lnk SET emi_rcp = 'R' WHERE ntc_id = 126500006 AND emi_rcp = 'E' AND orb_id = 1 "
        "AND orb_sat_id = 1"},
       0,
       {kKuBeam, kThirdSatellite}},
      {"a beam name with a quote, as the notice names it",
       {"UPDATE s_beam SET beam_name = 'POL''KA-DL' WHERE ntc_id = 126500006 AND emi_rcp = 'E'",
        "UPDATE orbit_lnk SET beam_name = 'POL''KA-DL' WHERE ntc_id = 126500006 AND beam_name = 'POL-KA-DL'"},
       0,
       {kKuBeam, kThirdSatellite}},
      // A name that would widen the query if it were pasted into it finds no
      // beam; its fatal finding then stops the check for the later rows.
      {"a beam name that reads as SQL",
       {"UPDATE orbit_lnk SET beam_name = 'X'' OR ''1''=''1' WHERE ntc_id = 126500006 AND emi_rcp = 'R' "
        "AND orb_id = 1 AND orb_sat_id = 1"},
       0,
       {"301|2|F|orbit_lnk.beam_name (beam of the link): no beam of this name in the notice (s_beam)|~|x|~|"
        "orbit_lnk|beam_name|X' OR '1'='1|~",
        kThirdSatellite}},
      // A number the notice leaves empty is no bound: the links are not
      // held against it (the non_geo and orbit rows' own rules report it).
      {"the number of planes unknown",
       {"UPDATE non_geo SET nbr_plane = NULL WHERE ntc_id = 126500006"},
       0,
       {kKuBeam, kThirdSatellite}},
      {"the satellites of plane 3 unknown",
       {"UPDATE orbit SET nbr_sat_pl = NULL WHERE ntc_id = 126500006 AND orb_id = 3"},
       0,
       {kKuBeam}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const char* sql : c.changes) notices_->Execute(sql);
    Init(kConstellationNotice);
    int32_t raised = 0;
    try {
      cValOrbitLnk().ValOrbitLnk(kConstellationNotice);
    } catch (const Error& e) {
      raised = e.Number();
    }
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(LinkFindings(kConstellationNotice), c.findings);
  }
}

TEST_P(ValOrbitLnkGoldenTest, ANoticeWithoutLinksHasNoFinding) {
  Init(kNonGeoNotice);
  cValOrbitLnk().ValOrbitLnk(kNonGeoNotice);
  EXPECT_EQ(LinkFindings(kNonGeoNotice), std::vector<std::string>{});
}

TEST_P(ValOrbitLnkGoldenTest, GuardsOfTheEntry) {
  Init(kConstellationNotice);
  const Error other = Raised([] { cValOrbitLnk().ValOrbitLnk(kNonGeoNotice); });
  EXPECT_EQ(other.Number(), 7200);
  EXPECT_EQ(other.Source(), "Orbit Class");
  EXPECT_EQ(other.Description(), "Invalid NtcId - as parameter - in orbit lnk class ");
  EXPECT_EQ(LinkFindings(kNonGeoNotice),
            std::vector<std::string>{"0|A|F|Notice id given to the orbit validator is not the notice of the "
                                     "run|~|~|~|notice|ntc_id|126500002|~"});

  TearDown();
  SetUp();
  Init(kGeoNotice);
  const Error type = Raised([] { cValOrbitLnk().ValOrbitLnk(kGeoNotice); });
  EXPECT_EQ(type.Number(), 7200);
  EXPECT_EQ(type.Source(), "Orbit Class");
  EXPECT_EQ(type.Description(), "Invalid NtcType in orbit class ");
  EXPECT_EQ(LinkFindings(kGeoNotice),
            std::vector<std::string>{"0|A|F|Notice is geostationary: orbit data cannot be validated|~|~|~|notice|"
                                     "ntc_type|126500001|~"});
}

TEST_P(ValOrbitLnkGoldenTest, RowsThatCannotBeReadEndTheRun) {
  notices_->Execute("DROP TABLE orbit_lnk");
  Init(kConstellationNotice);
  const Error e = Raised([] { cValOrbitLnk().ValOrbitLnk(kConstellationNotice); });
  EXPECT_EQ(e.Number(), 7200);
  EXPECT_EQ(e.Source(), "Notice in orbit class");
  EXPECT_EQ(e.Description(), "orbit data couldn't be taken; Routine name GetOrbitData in orbit class ");
  const std::vector<std::string> found = LinkFindings(kConstellationNotice);
  ASSERT_EQ(found.size(), 2u);  // the message, then the engine's error
  // Under the validation number and rule that the validators before it
  // left: none here.
  EXPECT_EQ(found[0], "0||F|Data of the validator could not be read|~|~|~|notice|ntc_type|126500006|~");
  EXPECT_NE(found[1].find("|notice|ntc_type|126500006|"), std::string::npos) << found[1];
}

TEST_P(ValOrbitLnkGoldenTest, AFieldWithoutARuleEndsTheRun) {
  RulesFor(kConstellationNotice)->Execute("DELETE FROM vr_db_str WHERE val_no = 302");
  Init(kConstellationNotice);
  const Error e = Raised([] { cValOrbitLnk().ValOrbitLnk(kConstellationNotice); });
  EXPECT_EQ(e.Number(), 7200);
  EXPECT_EQ(e.Source(), "Error in GetValNo routine");
  EXPECT_EQ(e.Description(), "Error when getting data in orbit class");
  EXPECT_EQ(LinkFindings(kConstellationNotice),
            std::vector<std::string>{"0|A|F|Validation of the notice data stopped: fatal error in "
                                     "orbit_lnk.orb_id|~|~|~|notice|orb_id|1|~"});
}

TEST_P(ValOrbitLnkGoldenTest, ACurrentValueThatCannotBeStoredEndsTheRun) {
  Init(kConstellationNotice);
  cValOrbitLnk validator;
  Rules().CurValValue.clear();
  const Error e = Raised([&] { validator.ValOrbitLnk(kConstellationNotice); });
  EXPECT_EQ(e.Number(), 7200);
  EXPECT_EQ(e.Source(), " error in subroutine SetCurrValue in orbit_lnk class");
  EXPECT_EQ(LinkFindings(kConstellationNotice),
            std::vector<std::string>{"0|A|F|Validation of the notice data stopped: fatal error in "
                                     "orbit_lnk.emi_rcp|~|~|~|notice|emi_rcp|E|~"});
}

INSTANTIATE_TEST_SUITE_P(Backends, ValOrbitLnkGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
