// The beam validator's own checks as a run meets them, on both backends: the
// modified beam against the notice it refers to, the beam action code of a
// modifying notice, the angles of non-geostationary beams, and the columns
// that apply to 9.11A beams only. Each case is a whole run of a demo notice
// with one small change; what the beam validator wrote under the check's
// validation number is compared with rows worked out by hand.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ValidatorDemoFixture.h"

namespace nimbrel {
namespace {

using validator_test::kGeoNotice;
using validator_test::kNonGeoNotice;

struct Case {
  const char* name;
  int32_t ntc_id;
  std::vector<std::string> notice_changes;
  std::vector<std::string> rule_changes;
  bool qx_adm;
  std::vector<std::string> findings;
};

class ValSBeamChecksTest : public validator_test::ValidatorDemoFixture {
 protected:
  void Expect(const Case& c, const std::set<std::string>& val_nos) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    EXPECT_EQ(RunWritingUnder(c.ntc_id, c.notice_changes, c.rule_changes, c.qx_adm, {"ValSBeam"}, val_nos),
              c.findings);
  }
};

// The down-link beam of the geostationary notice modified ("M") by a notice
// that refers to the plan notice, whose beams are ALD7W-*: it is not there.
TEST_P(ValSBeamChecksTest, AModifiedBeamMustBeInTheNoticeReferredTo) {
  const std::string modified = "UPDATE s_beam SET act_code = 'M' WHERE beam_name = 'HES13E-DL'";
  const std::string to_plan = "UPDATE notice SET tgt_ntc_id = 126500005 WHERE ntc_id = 126500001";
  const std::string missing =
      "501|3|F|Modified beam not found in the notice referred to, and no former beam name "
      "given|HES13E-DL|E|~|s_beam|beam_name|HES13E-DL|~";
  const Case cases[] = {
      {"administration mode", kGeoNotice, {modified, to_plan}, {}, true, {missing}},
      {"outside administration mode", kGeoNotice, {modified, to_plan}, {}, false, {}},
      {"with a former beam name", kGeoNotice,
       {modified, to_plan, "UPDATE s_beam SET beam_old = 'HES13EDL' WHERE beam_name = 'HES13E-DL'"}, {}, true, {}},
      {"the notice referred to is not in the database", kGeoNotice,
       {modified, "UPDATE notice SET tgt_ntc_id = 126599999 WHERE ntc_id = 126500001"}, {}, true, {}},
      {"the notice referred to has the beam", kGeoNotice,
       {modified, "UPDATE notice SET tgt_ntc_id = 126500001 WHERE ntc_id = 126500001"}, {}, true, {}},
      {"a beam that is not modified", kGeoNotice, {to_plan}, {}, true, {}},
  };
  for (const Case& c : cases) Expect(c, {"501"});
}

// A notice that modifies another ("M") needs the action code of each beam.
TEST_P(ValSBeamChecksTest, TheBeamsOfAModifyingNoticeCarryAnActionCode) {
  const std::string modifying = "UPDATE notice SET act_code = 'M' WHERE ntc_id = 126500001";
  const std::string no_code = "UPDATE s_beam SET act_code = NULL WHERE beam_name = 'HES13E-DL'";
  const Case cases[] = {
      {"a beam without action code", kGeoNotice, {modifying, no_code}, {}, false,
       {"502|4|F|Action code of the beam missing in a notice that modifies another|HES13E-DL|E|~|s_beam|act_code| "
        "|~"}},
      {"in administration mode", kGeoNotice, {modifying, no_code}, {}, true, {}},
      {"a notice that adds", kGeoNotice, {no_code}, {}, false, {}},
      {"a beam with its action code", kGeoNotice, {modifying}, {}, false, {}},
      // The notice's own action code already failed its list (M no longer
      // allowed): the beams are not asked for theirs.
      {"the notice's action code has a fatal finding", kGeoNotice, {modifying, no_code},
       {"DELETE FROM vr_bas_lst WHERE spa_earth = 'S' AND val_no = 6 AND sym_lst = 'M'"}, false, {}},
  };
  for (const Case& c : cases) Expect(c, {"502"});
}

// The non-geostationary notice's down-link beam becomes a 9.11A beam when a
// group of it works as class EB within 1452-1492 MHz (a 9.11A band of
// emitting EB stations in the reference list).
const std::vector<std::string> kNgR46DownLink = {
    "UPDATE srv_cls SET stn_cls = 'EB' WHERE grp_id = 126500201",
    "UPDATE freq SET freq_min = 1460, freq_max = 1480 WHERE grp_id = 126500201"};

std::vector<std::string> With(std::vector<std::string> base, const std::vector<std::string>& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// Angles alpha and beta of a non-geostationary beam: needed on a 9.11A
// beam, and on a beam of sensor type A or P, unless the reference body is
// "D"; never asked of a geostationary beam.
TEST_P(ValSBeamChecksTest, TheAnglesOfA911ABeamOrASensorBeamMustBeGiven) {
  const std::string alpha_911a =
      "551|4|F|Angle alpha missing for a beam in a 9.11A band|ALT-KU-DL|E|~|s_beam|ang_alpha| |~";
  const std::string beta_911a = "552|6|F|Angle beta missing for a beam in a 9.11A band|ALT-KU-DL|E|~|s_beam|ang_beta| |~";
  const Case cases[] = {
      {"as delivered", kNonGeoNotice, {}, {}, false, {}},
      {"a 9.11A beam", kNonGeoNotice, kNgR46DownLink, {}, false, {alpha_911a, beta_911a}},
      {"a 9.11A beam with both angles", kNonGeoNotice,
       With(kNgR46DownLink, {"UPDATE s_beam SET ang_alpha = 10, ang_beta = 0 WHERE beam_name = 'ALT-KU-DL'"}), {},
       false, {}},
      {"a 9.11A beam round the reference body D", kNonGeoNotice,
       With(kNgR46DownLink, {"UPDATE non_geo SET ref_body = 'D' WHERE ntc_id = 126500002"}), {}, false, {}},
      {"a beam of sensor type P", kNonGeoNotice,
       {"UPDATE s_beam SET sr_type = 'P' WHERE beam_name = 'ALT-KU-DL'"}, {}, false,
       {"551|5|F|Angle alpha missing for a beam of sensor type A or P|ALT-KU-DL|E|~|s_beam|ang_alpha| |~",
        "552|7|F|Angle beta missing for a beam of sensor type A or P|ALT-KU-DL|E|~|s_beam|ang_beta| |~"}},
      // The 9.11A finding is the one of a beam that is both.
      {"a 9.11A beam of sensor type P", kNonGeoNotice,
       With(kNgR46DownLink, {"UPDATE s_beam SET sr_type = 'P' WHERE beam_name = 'ALT-KU-DL'"}), {}, false,
       {alpha_911a, beta_911a}},
      {"a geostationary beam of sensor type P", kGeoNotice,
       {"UPDATE s_beam SET sr_type = 'P' WHERE beam_name = 'HES13E-DL'"}, {}, false, {}},
  };
  for (const Case& c : cases) Expect(c, {"551", "552"});
}

// The attachment loss and the four power densities: rules on a 9.11A beam,
// a value anywhere else is itself a finding (rule "0", scope ngr46). A
// geostationary beam is never a 9.11A beam, whatever its bands.
TEST_P(ValSBeamChecksTest, TheColumnsOf911ABeamsAreGatedByTheBeamsBands) {
  const std::string loss_zero = "UPDATE s_beam SET loss_attch = 0 WHERE beam_name = 'ALT-KU-DL'";
  const std::string power_150 = "UPDATE s_beam SET pwr_max_4k = 150 WHERE beam_name = 'ALT-KU-DL'";
  const auto gated = [](const char* val_no, const char* beam, const char* emi_rcp, const char* field,
                        const char* value) {
    return std::string(val_no) + "|0|W|Value given in a column that does not apply to this notice (ngr46)|" + beam +
           "|" + emi_rcp + "|~|s_beam|" + field + "|" + value + "|~";
  };
  const Case cases[] = {
      {"as delivered", kNonGeoNotice, {}, {}, false, {}},
      {"an attachment loss of 0 on a beam outside 9.11A", kNonGeoNotice, {loss_zero}, {}, false,
       {gated("554", "ALT-KU-DL", "E", "loss_attch", "0")}},
      {"every column on a beam outside 9.11A", kNonGeoNotice,
       {"UPDATE s_beam SET loss_attch = 1, pwr_max_4k = -20, pwr_avg_4k = -25, pwr_max_1m = -10, pwr_avg_1m = -15 "
        "WHERE beam_name = 'ALT-KU-DL'"},
       {}, false,
       {gated("554", "ALT-KU-DL", "E", "loss_attch", "1"), gated("555", "ALT-KU-DL", "E", "pwr_max_4k", "-20"),
        gated("556", "ALT-KU-DL", "E", "pwr_avg_4k", "-25"), gated("557", "ALT-KU-DL", "E", "pwr_max_1m", "-10"),
        gated("558", "ALT-KU-DL", "E", "pwr_avg_1m", "-15")}},
      // On a 9.11A beam the rules run: the loss has none beyond being
      // optional, the peak density in 4 kHz lies from -100 to 100.
      {"an attachment loss of 0 on a 9.11A beam", kNonGeoNotice, With(kNgR46DownLink, {loss_zero}), {}, false, {}},
      {"a peak density of 150 on a beam outside 9.11A", kNonGeoNotice, {power_150}, {}, false,
       {gated("555", "ALT-KU-DL", "E", "pwr_max_4k", "150")}},
      {"a peak density of 150 on a 9.11A beam", kNonGeoNotice, With(kNgR46DownLink, {power_150}), {}, false,
       {"555|2|W|s_beam.pwr_max_4k (peak power density in 4 kHz): value must be a number from -100 to "
        "100|ALT-KU-DL|E|~|s_beam|pwr_max_4k|150|~"}},
      {"a geostationary beam in a 9.11A band", kGeoNotice,
       {"UPDATE srv_cls SET stn_cls = 'EB' WHERE grp_id = 126500101",
        "UPDATE freq SET freq_min = 1460, freq_max = 1480 WHERE grp_id = 126500101",
        "UPDATE s_beam SET loss_attch = 0 WHERE beam_name = 'HES13E-DL'"},
       {}, false, {gated("554", "HES13E-DL", "E", "loss_attch", "0")}},
  };
  for (const Case& c : cases) Expect(c, {"554", "555", "556", "557", "558"});
}

INSTANTIATE_TEST_SUITE_P(Backends, ValSBeamChecksTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
