// The earth-station and antenna validators' own checks as a run meets them,
// on both backends: the station's country against the notifying
// administration, the presence of the minimum elevation and the start
// azimuth by notice type, the nominal longitude against the satellite's,
// transmitting antennas under the receive-only provisions, and the modified
// antenna against the notice it refers to. Each case is a whole run of
// KERLAN-1 (type S, France, HESPERIA-13E at 13 degrees: a geostationary
// satellite of the reference list) with one small change; what the
// validator wrote under the check's validation number is compared with rows
// worked out by hand.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ValidatorDemoFixture.h"

namespace nimbrel {
namespace {

using validator_test::kEarthNotice;

struct Case {
  const char* name;
  std::vector<std::string> notice_changes;
  std::vector<std::string> rule_changes = {};
  bool qx_adm = false;
  std::vector<std::string> findings = {};
};

class ValEarthStationChecksTest : public validator_test::ValidatorDemoFixture {
 protected:
  void Expect(const Case& c, const std::set<std::string>& entries, const std::set<std::string>& val_nos) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    EXPECT_EQ(RunWritingUnder(kEarthNotice, c.notice_changes, c.rule_changes, c.qx_adm, entries, val_nos),
              c.findings);
  }
  void ExpectStation(const Case& c, const std::set<std::string>& val_nos) { Expect(c, {"ValEstn"}, val_nos); }
  void ExpectAntennas(const Case& c, const std::set<std::string>& val_nos) { Expect(c, {"ValEAnt"}, val_nos); }
};

std::string Set(const std::string& table, const std::string& assignments) {
  return "UPDATE " + table + " SET " + assignments + " WHERE ntc_id = 126500003";
}

// The station's country belongs to the notifying administration (France):
// letter case does not count, and a notice of type T or a rules database
// without the check does not ask.
TEST_P(ValEarthStationChecksTest, TheCountryBelongsToTheNotifyingAdministration) {
  const std::string germany = "1002|4|W|Country of the earth station does not belong to the notifying "
                              "administration|~|x|~|e_stn|ctry|D|~";
  const Case cases[] = {
      {"as delivered", {}},
      {"French Guiana", {Set("e_stn", "ctry = 'GUF'")}},
      {"Germany", {Set("e_stn", "ctry = 'D'")}, {}, false, {germany}},
      {"Germany on a notice of type R", {Set("e_stn", "ctry = 'D'"), Set("notice", "ntc_type = 'R'")}, {}, false,
       {germany}},
      {"Germany on a notice of type T", {Set("e_stn", "ctry = 'D'"), Set("notice", "ntc_type = 'T'")}},
      {"Germany without the check", {Set("e_stn", "ctry = 'D'")},
       {"UPDATE vr_basic SET xtend_chk = 0 WHERE spa_earth = 'E' AND val_no = 1002"}},
      {"France notified in lower case", {Set("notice", "adm = 'f'")}},
  };
  for (const Case& c : cases) ExpectStation(c, {"1002"});
}

// The minimum elevation and the start azimuth: needed on type R, and on type
// S when the station works with a geostationary satellite (a nominal
// longitude); not allowed on type T, nor on type S without one. 0 is a value.
TEST_P(ValEarthStationChecksTest, TheElevationAndStartAzimuthFollowTheNoticeType) {
  const auto row = [](const char* val_no, const char* rule, const char* field, const char* value) {
    const std::string text = std::string(val_no) == "1014"
                                 ? (rule[0] == '3' ? "W|Minimum elevation angle given where none is allowed"
                                                   : "F|Minimum elevation angle missing")
                                 : (rule[0] == '3' ? "W|Start azimuth given where none is allowed"
                                                   : "F|Start azimuth missing");
    return std::string(val_no) + "|" + rule + "|" + text + "|~|x|~|e_stn|" + field + "|" + value + "|~";
  };
  // The end azimuth goes with the start azimuth (a dependency rule of the
  // start azimuth asks for both or neither).
  const std::string neither = Set("e_stn", "elev_min = NULL, azm_fr = NULL, azm_to = NULL");
  const Case cases[] = {
      {"type S with a nominal longitude, both given", {}},
      {"type S with a nominal longitude, both missing", {neither}, {}, false,
       {row("1014", "4", "elev_min", " "), row("1015", "4", "azm_fr", " ")}},
      {"type S with a nominal longitude, both 0", {Set("e_stn", "elev_min = 0, azm_fr = 0")}},
      {"type S without a nominal longitude, both given", {Set("e_stn", "long_nom = NULL")}, {}, false,
       {row("1014", "3", "elev_min", "20"), row("1015", "3", "azm_fr", "90")}},
      {"type S without a nominal longitude, both missing", {Set("e_stn", "long_nom = NULL"), neither}},
      {"type R, both missing", {Set("notice", "ntc_type = 'R'"), neither}, {}, false,
       {row("1014", "4", "elev_min", " "), row("1015", "4", "azm_fr", " ")}},
      {"type R, both given", {Set("notice", "ntc_type = 'R'")}},
      {"type T, both given", {Set("notice", "ntc_type = 'T'")}, {}, false,
       {row("1014", "3", "elev_min", "20"), row("1015", "3", "azm_fr", "90")}},
      {"type T, both missing", {Set("notice", "ntc_type = 'T'"), neither}},
  };
  for (const Case& c : cases) ExpectStation(c, {"1014", "1015"});
}

// The nominal longitude against the satellite of the reference list: a
// geostationary one needs it and it must be the list's; any other must not
// have one; a satellite not in the list is not checked.
TEST_P(ValEarthStationChecksTest, TheNominalLongitudeIsTheSatellitesOwn) {
  const std::string leo = Set("e_stn", "sat_name = 'ALTAIR-NG'");
  const Case cases[] = {
      {"HESPERIA-13E at 13 degrees", {}},
      {"HESPERIA-13E without a nominal longitude", {Set("e_stn", "long_nom = NULL")}, {}, false,
       {"1012|3|F|Nominal longitude missing for a geostationary satellite|~|x|~|e_stn|long_nom| |~"}},
      {"HESPERIA-13E at 13.5 degrees", {Set("e_stn", "long_nom = 13.5")}, {}, false,
       {"1012|4|W|Nominal longitude differs from that of the satellite in the reference list|~|x|~|e_stn|long_nom|"
        "13.5|~"}},
      {"a non-geostationary satellite with a nominal longitude", {leo}, {}, false,
       {"1012|3|W|Nominal longitude given for a satellite that is not geostationary|~|x|~|e_stn|long_nom|13|~"}},
      {"a non-geostationary satellite without one", {leo, Set("e_stn", "long_nom = NULL")}},
      {"a satellite that is not in the list", {Set("e_stn", "sat_name = 'UNLISTED-SAT'")}},
  };
  for (const Case& c : cases) ExpectStation(c, {"1012"});
}

// A transmitting antenna under a provision of receiving stations (9.7A,
// 11.12, RR1492); the receiving antenna is never reported.
TEST_P(ValEarthStationChecksTest, NoTransmittingAntennaUnderAReceiveOnlyProvision) {
  const std::string transmitting =
      "1030|3|F|No transmitting antenna under this provision|KER1-TX|E|~|e_ant|emi_rcp|E|~";
  const Case cases[] = {
      {"provision 11.2", {}},
      {"provision 9.7A", {Set("notice", "prov = '9.7A'")}, {}, false, {transmitting}},
      {"provision 11.12", {Set("notice", "prov = '11.12'")}, {}, false, {transmitting}},
      {"provision RR1492", {Set("notice", "prov = 'RR1492'")}, {}, false, {transmitting}},
      {"provision RR1488", {Set("notice", "prov = 'RR1488'")}},
  };
  for (const Case& c : cases) ExpectAntennas(c, {"1030"});
}

// In administration mode an antenna modified ("M") by a notice must be in
// the notice it refers to (SKIBOTN-2's antennas are SKB2-*), unless it
// carries a former name.
TEST_P(ValEarthStationChecksTest, AModifiedAntennaMustBeInTheNoticeReferredTo) {
  const std::string modified = "UPDATE e_ant SET act_code = 'M' WHERE ntc_id = 126500003 AND beam_name = 'KER1-TX'";
  const std::string to_skibotn = Set("notice", "tgt_ntc_id = 126500007");
  const Case cases[] = {
      {"administration mode", {modified, to_skibotn}, {}, true,
       {"1031|3|F|Modified antenna not found in the notice it modifies|KER1-TX|E|~|e_ant|beam_name|KER1-TX|~"}},
      {"outside administration mode", {modified, to_skibotn}},
      {"with a former name",
       {modified, to_skibotn,
        "UPDATE e_ant SET beam_old = 'KER0TX' WHERE ntc_id = 126500003 AND beam_name = 'KER1-TX'"},
       {}, true},
      {"the notice referred to is not in the database", {modified, Set("notice", "tgt_ntc_id = 126599999")}, {},
       true},
      {"the notice referred to has the antenna", {modified, Set("notice", "tgt_ntc_id = 126500003")}, {}, true},
  };
  for (const Case& c : cases) ExpectAntennas(c, {"1031"});
}

INSTANTIATE_TEST_SUITE_P(Backends, ValEarthStationChecksTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
