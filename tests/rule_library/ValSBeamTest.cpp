// The space-station beam validator on the demo notices: the exact findings
// of every beam as delivered and with deliberate errors, the antenna
// relations against values worked out by hand, the per-beam state it hands
// to the group validators, and its handling of awkward keys, on both
// backends.
#include "cValS_Beam.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ValidatorDemoFixture.h"

namespace nimbrel {
namespace {

using validator_test::kConstellationNotice;
using validator_test::kGeoNotice;
using validator_test::kNonGeoNotice;
using validator_test::kPlanNotice;

class ValSBeamTest : public validator_test::ValidatorDemoFixture {
 protected:
  // Init and the validators of a run of the notice, as the run calls them:
  // the position, strap and link validators before the beams, each beam's
  // groups after it. What the beam validator wrote is kept for
  // BeamFindings and FieldFindings; the number of the error that ended the
  // run (0: none).
  int32_t RunBeams(int32_t ntc_id, bool qx_adm = false) {
    Init(ntc_id, qx_adm);
    return RunValidatorsWriting(ntc_id, {"ValSBeam"}, written_);
  }

  // The findings the beam validator wrote on tables s_beam and grp, or
  // those among `lines`.
  std::vector<std::string> BeamFindings() const { return BeamFindings(written_); }
  static std::vector<std::string> BeamFindings(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
      if (Column(line, 7) == "s_beam" || Column(line, 7) == "grp") out.push_back(line);
    }
    return out;
  }

  // rul_id:text of the findings the beam validator wrote on one field of
  // one beam.
  std::vector<std::string> FieldFindings(const char* beam, const char* field) const {
    std::vector<std::string> out;
    for (const std::string& line : written_) {
      if (Column(line, 4) == beam && Column(line, 8) == field) out.push_back(Column(line, 1) + ":" + Column(line, 3));
    }
    return out;
  }

  // Column n of a line val_no|rul_id|sever|text|beam|emi|grp|table|field|...
  static std::string Column(const std::string& line, int n) {
    size_t at = 0;
    for (int bar = 0; bar < n; ++bar) at = line.find('|', at) + 1;
    return line.substr(at, line.find('|', at) - at);
  }

  std::vector<std::string> written_;
};

TEST_P(ValSBeamTest, FindingsOfTheDemoNotices) {
  struct Case {
    const char* name;
    int32_t ntc_id;
    std::vector<const char*> changes;
    bool qx_adm;
    int32_t raised;
    std::vector<std::string> findings;
  };
  const std::string kDiagGainDl = "506|4|F|Gain contour diagram missing|HES13E-DL|E|~|s_beam|diag_gain| |~";
  const std::string kDiagGainUl = "506|4|F|Gain contour diagram missing|HES13E-UL|R|~|s_beam|diag_gain| |~";
  const auto not_geo = [](const char* beam, const char* emi_rcp) {
    return std::string("505|0|W|Value given in a column that does not apply to this notice (geo)|") + beam + "|" +
           emi_rcp + "|~|s_beam|pnt_acc|0.2|~";
  };
  const Case cases[] = {
      {"geostationary", kGeoNotice, {}, false, 0, {}},
      {"non-geostationary", kNonGeoNotice, {}, false, 0, {}},
      {"plan", kPlanNotice, {}, false, 0, {}},
      {"constellation", kConstellationNotice, {}, false, 0, {}},
      {"geostationary without its gain contour diagrams",
       kGeoNotice,
       {"UPDATE s_beam SET diag_gain = NULL WHERE ntc_id = 126500001"},
       false,
       0,
       {kDiagGainDl, kDiagGainUl}},
      // Only geostationary beams have a pointing accuracy.
      {"non-geostationary with a pointing accuracy",
       kNonGeoNotice,
       {"UPDATE s_beam SET pnt_acc = 0.2 WHERE ntc_id = 126500002"},
       false,
       0,
       {not_geo("ALT-KU-DL", "E"), not_geo("ALT-KU-UL", "R")}},
      {"geostationary: steerable beam of low gain, sensor type A alone",
       kGeoNotice,
       {"UPDATE s_beam SET sr_type = 'A', f_steer = 'Y', gain = 20 WHERE ntc_id = 126500001 AND emi_rcp = 'R'"},
       false,
       0,
       {"504|3|W|Steerable beam: the maximum antenna gain must be at least 24.2 dBi|HES13E-UL|R|~|s_beam|gain|20|~",
        "550|5|F|Sensor type A of the beam differs from the sensor type of a group|HES13E-UL|R|~|s_beam|sr_type|A|~",
        "550|6|F|Sensor type A needs a beam of the same name and sensor type A in the other direction|HES13E-UL|R|~|"
        "s_beam|sr_type|A|~"}},
      // The gain of a beam with assignments is compared with the reference
      // limits; a beam without one (optional in the rules) has nothing to
      // compare, nor has its pointing accuracy a limit.
      {"geostationary: a beam without gain",
       kGeoNotice,
       {"UPDATE s_beam SET gain = NULL WHERE ntc_id = 126500001 AND emi_rcp = 'E'"},
       false,
       0,
       {}},
      {"non-geostationary: outdated pattern, gain diagram of a geostationary beam",
       kNonGeoNotice,
       {"UPDATE s_beam SET pattern_id = 3, diag_gain = '12' WHERE ntc_id = 126500002 AND emi_rcp = 'E'"},
       false,
       0,
       {"506|0|W|Value given in a column that does not apply to this notice (gxiss)|ALT-KU-DL|E|~|s_beam|diag_gain|12|~",
        "514|5|F|Antenna pattern not found in the reference patterns|ALT-KU-DL|E|~|s_beam|pattern_id|3|~"}},
      {"plan: narrow major axis, frequency outside the plan band",
       kPlanNotice,
       {"UPDATE s_beam SET maj_axis = 0.7 WHERE ntc_id = 126500005 AND emi_rcp = 'E'",
        "UPDATE s_beam SET freq_max = 13300 WHERE ntc_id = 126500005 AND emi_rcp = 'R'"},
       false,
       0,
       {"504|3|W|Antenna gain differs by more than 0.1 dB from the gain of the elliptical beam|ALD7W-BSS|E|~|s_beam|"
        "gain|38|~",
        "533|5.2|F|Major axis below 0.8 degrees for this plan|ALD7W-BSS|E|~|s_beam|maj_axis|0.7|~",
        "540|3|F|Highest frequency of the receiving beam outside 6725-7025 and 12750-13250 MHz|ALD7W-FL|R|~|s_beam|"
        "freq_max|13300|~"}},
      {"constellation: steerable beam of low gain",
       kConstellationNotice,
       {"UPDATE s_beam SET gain = 20 WHERE ntc_id = 126500006 AND emi_rcp = 'E'"},
       false,
       0,
       {"504|3|W|Steerable beam: the maximum antenna gain must be at least 24.2 dBi|POL-KA-DL|E|~|s_beam|gain|20|~",
        "504|4|W|Antenna gain outside the limits of the band of the assigned frequencies|POL-KA-DL|E|~|s_beam|gain|20|~"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const char* sql : c.changes) notices_->Execute(sql);
    EXPECT_EQ(RunBeams(c.ntc_id, c.qx_adm), c.raised);
    EXPECT_EQ(BeamFindings(), c.findings);
  }
}

TEST_P(ValSBeamTest, PlanGainAgainstTheEllipse) {
  // 10 log10(27843 / (2.0 x 2.5)) = 37.457
  const char* const kOff = "3:Antenna gain differs by more than 0.1 dB from the gain of the elliptical beam";
  struct Case {
    const char* gain;
    const char* min_axis;
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {"37.5", "2.0", {}}, {"37.6", "2.0", {kOff}}, {"37.3", "2.0", {kOff}}, {"10", "0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gain) + " / " + c.min_axis);
    TearDown();
    SetUp();
    notices_->Execute(std::string("UPDATE s_beam SET gain = ") + c.gain + ", min_axis = " + c.min_axis +
                      ", maj_axis = 2.5 WHERE ntc_id = 126500005 AND beam_name = 'ALD7W-BSS'");
    EXPECT_EQ(RunBeams(kPlanNotice), 0);
    EXPECT_EQ(FieldFindings("ALD7W-BSS", "gain"), c.findings);
  }
}

TEST_P(ValSBeamTest, PointingAccuracyAgainstTheBeamwidthOfTheGain) {
  // Gain 30: a = 4.988, b = 5.196, the limit 5.2.
  for (const auto& [pnt_acc, findings] : std::vector<std::pair<const char*, std::vector<std::string>>>{
           {"5.2", {}},
           {"5.21", {"4:Pointing accuracy larger than the beamwidth implied by the gain (5.2)"}}}) {
    SCOPED_TRACE(pnt_acc);
    TearDown();
    SetUp();
    notices_->Execute(std::string("UPDATE s_beam SET gain = 30, pnt_acc = ") + pnt_acc +
                      " WHERE ntc_id = 126500001 AND beam_name = 'HES13E-UL'");
    EXPECT_EQ(RunBeams(kGeoNotice), 0);
    EXPECT_EQ(FieldFindings("HES13E-UL", "pnt_acc"), findings);
  }
}

TEST_P(ValSBeamTest, OrbitDiagramOfABeamInABidBandDecidedByTheTablesFirstRowInTheBand) {
  // 14600-14700 MHz lies in the reference band 14500-14800; the beam states no diagram.
  notices_->Execute("UPDATE freq SET freq_min = 14600, freq_max = 14700 WHERE grp_id = 126500103");
  const std::vector<std::string> kMissing = {"3:Diagram of the orbital arc missing for a beam in a planned band"};
  EXPECT_EQ(RunBeams(kGeoNotice), 0);
  EXPECT_EQ(FieldFindings("HES13E-UL", "diag_orb_e"), kMissing);
  // A database file keeps text in a number column. A band that is no
  // number fails the check only when the table holds it before the first
  // row in a band, whatever the frequencies of the two rows.
  if (GetParam() != TestBackend::Sqlite) return;
  const char* const kTextBand =
      "INSERT INTO freq (grp_id, seq_no, ntc_id, emi_rcp, beam_name, freq_min, freq_max) "
      "VALUES (126500103, 2, 126500001, 'R', 'HES13E-UL', 14000, 'wide')";
  TearDown();
  SetUp();
  notices_->Execute("UPDATE freq SET freq_min = 14600, freq_max = 14700 WHERE grp_id = 126500103");
  notices_->Execute(kTextBand);
  EXPECT_EQ(RunBeams(kGeoNotice), 0);
  EXPECT_EQ(FieldFindings("HES13E-UL", "diag_orb_e"), kMissing);
  TearDown();
  SetUp();
  notices_->Execute("DELETE FROM freq WHERE grp_id = 126500103");
  notices_->Execute(kTextBand);
  notices_->Execute(
      "INSERT INTO freq (grp_id, seq_no, ntc_id, emi_rcp, beam_name, freq_min, freq_max) "
      "VALUES (126500103, 1, 126500001, 'R', 'HES13E-UL', 14600, 14700)");
  // Type mismatch: the check fails and ends the beam. The finding of the
  // stop names the value that is no number, in its group and row, and its
  // text that value's field.
  EXPECT_EQ(RunBeams(kGeoNotice), 13);
  std::vector<std::string> stops;
  for (const std::string& line : written_) {
    if (Column(line, 1) == "A") stops.push_back(line);
  }
  EXPECT_EQ(stops, std::vector<std::string>{"0|A|F|Validation of the beam stopped: fatal error in freq.freq_max|"
                                            "HES13E-UL|R|126500103|freq|freq_max|wide|2"});
}

TEST_P(ValSBeamTest, BoresightSeenFromTheSatellite) {
  // The satellite at 7 west; on the equator the horizon lies 81.3 degrees
  // (elevation +0.01) and 81.4 degrees (-0.09) away.
  const std::string kBelow =
      "2:s_beam.bore_long (boresight longitude): value outside -180 to 180, or the satellite is below the horizon "
      "seen from the boresight";
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"74.3", {}}, {"74.4", {kBelow}}, {"-88.3", {}}, {"-88.4", {kBelow}}, {"-7", {}}};
  for (const auto& [bore_long, findings] : cases) {
    SCOPED_TRACE(bore_long);
    TearDown();
    SetUp();
    RulesFor(kPlanNotice)->Execute("UPDATE vr_basic SET xtend_chk = -1 WHERE val_no = 531");
    notices_->Execute(std::string("UPDATE s_beam SET bore_lat = 0, bore_long = ") + bore_long +
                      " WHERE ntc_id = 126500005 AND beam_name = 'ALD7W-BSS'");
    // At 7 west the 12.2-12.5 GHz band of plan 30_2 is off its orbital arc:
    // a fatal finding on the longitude, which the boresight check respects.
    // Under plan 00DN that band has no arc test, and the position validator
    // stores the longitude for the beams.
    notices_->Execute("UPDATE notice SET plan_id = '00DN' WHERE ntc_id = 126500005");
    EXPECT_EQ(RunBeams(kPlanNotice), 0);
    EXPECT_EQ(FieldFindings("ALD7W-BSS", "bore_long"), findings);
  }
}

TEST_P(ValSBeamTest, AxisLimitsByBandAndPlan) {
  struct Case {
    const char* what;
    bool category_56;  // notified under 8.1 (category 6); else the notice's own category 2, plan 30_2
    const char* beam;
    const char* set;
    const char* field;
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {"30_2 emitting at its limit", false, "ALD7W-BSS", "maj_axis = 0.8", "maj_axis", {}},
      {"30_2 emitting below", false, "ALD7W-BSS", "maj_axis = 0.7", "maj_axis",
       {"5.2:Major axis below 0.8 degrees for this plan"}},
      {"30_2 receiving at its limit", false, "ALD7W-FL", "min_axis = 0.6", "min_axis", {}},
      {"30_2 receiving below", false, "ALD7W-FL", "min_axis = 0.59", "min_axis",
       {"6.1:Minor axis below 0.6 degrees for this plan"}},
      {"30_2 above", false, "ALD7W-FL", "maj_axis = 17.39", "maj_axis", {"5.1:Major axis above 17.38 degrees"}},
      {"00DN emitting", false, "ALD7W-BSS", "maj_axis = 0.6", "maj_axis", {}},
      {"Ku at its limits", true, "ALD7W-BSS", "maj_axis = 17.38, min_axis = 0.8", "maj_axis", {}},
      {"Ku below", true, "ALD7W-BSS", "maj_axis = 0.79", "maj_axis", {"4.2:Major axis below 0.8 degrees (Ku band)"}},
      {"Ku above", true, "ALD7W-BSS", "min_axis = 17.39", "min_axis", {"5.2:Minor axis above 17.38 degrees"}},
      {"C below", true, "ALD7W-BSS", "freq_min = 6725, freq_max = 7025, maj_axis = 1.59", "maj_axis",
       {"4.1:Major axis below 1.6 degrees (C band)"}},
      {"no band", true, "ALD7W-BSS", "freq_min = 4500, freq_max = 7000, maj_axis = 0.1", "maj_axis", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    notices_->Execute(std::string("UPDATE s_beam SET ") + c.set + " WHERE ntc_id = 126500005 AND beam_name = '" +
                      c.beam + "'");
    if (std::string(c.what).starts_with("00DN")) notices_->Execute("UPDATE notice SET plan_id = '00DN'");
    if (c.category_56) notices_->Execute("UPDATE notice SET prov = '8.1' WHERE ntc_id = 126500005");
    EXPECT_EQ(RunBeams(kPlanNotice), 0);
    EXPECT_EQ(FieldFindings(c.beam, c.field), c.findings);
  }
}

TEST_P(ValSBeamTest, EachBeamHandsItsOwnStateToItsGroups) {
  // The down-link beam only has associated space stations (an ISS beam);
  // the up-link beam, skipped, must not inherit that.
  notices_->Execute("DELETE FROM e_as_stn WHERE grp_id IN (126500101, 126500102)");
  notices_->Execute("INSERT INTO s_as_stn (grp_id, sat_name, beam_name, act_code, stn_type, long_nom) VALUES "
                    "(126500101, 'CORVUS-19.2E', 'COR192E-FEED', 'A', 'G', 19.2)");
  notices_->Execute("UPDATE s_beam SET act_code = 'S' WHERE ntc_id = 126500001 AND beam_name = 'HES13E-UL'");
  NoticeContext& ctx = CurNtc();
  // What the first group of each beam meets: current beam, ISS type, ISS
  // beam, the beam's action code.
  std::map<std::string, std::string> met;
  validator_test::RunHooks hooks;
  hooks.before = [&](const validator_test::RunStep& step) {
    if (step.entry == "ValGrp" && met.count(step.beam_name) == 0) {
      met[step.beam_name] = ctx.CurBeamName + "|" + ctx.IssNtcType + "|" + (ctx.IsIssBeam ? "ISS" : "-") + "|" +
                            basic::ToText(ctx.CurBeamActCode);
    }
    return true;
  };
  Init(kGeoNotice);
  EXPECT_EQ(RunValidators(kGeoNotice, hooks), 0);
  EXPECT_EQ(met, (std::map<std::string, std::string>{{"HES13E-DL", "HES13E-DL|Y|ISS|A"},
                                                      {"HES13E-UL", "HES13E-UL|B|-|S"}}));

  // A beam without a row: run-time finding 50, and nothing of the previous
  // beam stays.
  Init(kGeoNotice);
  hooks.before = [](const validator_test::RunStep& step) { return step.entry != "ValGrp"; };
  RunValidators(kGeoNotice, hooks);
  ASSERT_TRUE(ctx.IsIssBeam);
  const Error e = Raised([] { cValS_Beam().ValSBeam(kGeoNotice, "NO-SUCH", "E"); });
  EXPECT_EQ(e.Number(), 7300);
  EXPECT_EQ(e.Source(), "Beam");
  EXPECT_EQ(ctx.IssNtcType, "");
  EXPECT_FALSE(ctx.IsIssBeam);
  EXPECT_TRUE(ctx.CurBeamActCode.IsNull());

  // The next run starts without any beam's state: the run stopped after the
  // ISS beam.
  Init(kGeoNotice);
  RunValidators(kGeoNotice, hooks);
  ASSERT_TRUE(ctx.IsIssBeam);
  Init(kGeoNotice);
  EXPECT_FALSE(ctx.IsIssBeam);
  EXPECT_EQ(ctx.IssNtcType, "");
}

TEST_P(ValSBeamTest, AdvancePublicationSplitFollowsTheBeamName) {
  notices_->Execute("UPDATE notice SET ntf_rsn = 'A', prov = '9.1/IA' WHERE ntc_id = 126500002");
  for (const char* table : {"s_beam", "grp", "freq"}) {
    notices_->Execute(std::string("UPDATE ") + table +
                      " SET beam_name = ' ADVP ' WHERE ntc_id = 126500002 AND beam_name = 'ALT-KU-DL'");
  }
  NoticeContext& ctx = CurNtc();
  // The split as each beam's first group meets it.
  std::map<std::string, std::pair<bool, bool>> met;
  validator_test::RunHooks hooks;
  hooks.before = [&](const validator_test::RunStep& step) {
    if (step.entry == "ValGrp" && met.count(step.beam_name) == 0) met[step.beam_name] = {ctx.IsApiIb, ctx.IsApiIa};
    return true;
  };
  Init(kNonGeoNotice);
  RunValidators(kNonGeoNotice, hooks);
  ASSERT_TRUE(ctx.IsApiNtc);
  EXPECT_EQ(met, (std::map<std::string, std::pair<bool, bool>>{{" ADVP ", {true, false}},
                                                              {"ALT-KU-UL", {false, true}}}));

  // The next run starts without the split: the run stopped after the
  // advance-publication beam.
  Init(kNonGeoNotice);
  hooks.before = [](const validator_test::RunStep& step) { return step.entry != "ValGrp"; };
  RunValidators(kNonGeoNotice, hooks);
  ASSERT_TRUE(ctx.IsApiIb);
  Init(kNonGeoNotice);
  EXPECT_FALSE(ctx.IsApiIb);
}

TEST_P(ValSBeamTest, AnotherNoticeIdIsRefused) {
  Init(kGeoNotice);
  const Error e = Raised([] { cValS_Beam().ValSBeam(kNonGeoNotice, "ALT-KU-DL", "E"); });
  EXPECT_EQ(e.Number(), 7300);
  EXPECT_EQ(e.Source(), "Beam Class");
  EXPECT_EQ(BeamFindings(Findings(kNonGeoNotice)).size(), 0u);
  ASSERT_EQ(Findings(kNonGeoNotice).size(), 1u);
  EXPECT_NE(Findings(kNonGeoNotice)[0].find("|notice|ntc_id|126500002|"), std::string::npos);
}

TEST_P(ValSBeamTest, AFailedDependencyStageIsReportedWithoutARuleId) {
  RulesFor(kGeoNotice)->Execute("UPDATE vr_basic SET dpnd_chk = -1 WHERE val_no = 503");
  EXPECT_EQ(RunBeams(kGeoNotice), 7300);
  const auto findings = BeamFindings();
  EXPECT_EQ(findings, (std::vector<std::string>{
                          "0|A|F|Validation of the beam stopped: fatal error in s_beam.beam_old|HES13E-DL|E|~|s_beam|"
                          "beam_old| |~",
                          "503||F|Dependency check requested but no dependency rule found for the field|HES13E-DL|E|~|"
                          "s_beam|beam_old| |~",
                          "503||F|Error:7300;Requested data not found|HES13E-DL|E|~|s_beam|beam_old| |~"}));
}

TEST_P(ValSBeamTest, KeysAndPatternIdsAreBoundNotPasted) {
  // A beam name with an apostrophe runs every query of the beam.
  for (const char* table : {"s_beam", "grp", "freq"}) {
    notices_->Execute(std::string("UPDATE ") + table +
                      " SET beam_name = 'ALT''KU-DL' WHERE ntc_id = 126500002 AND beam_name = 'ALT-KU-DL'");
  }
  notices_->Execute("UPDATE s_beam SET sr_type = 'A', pattern_id = 3 WHERE ntc_id = 126500002 AND emi_rcp = 'E'");
  EXPECT_EQ(RunBeams(kNonGeoNotice), 0);
  // Pattern 3 is only an outdated one; sensor type A without its groups and
  // without a receiving beam of the same name.
  EXPECT_EQ(FieldFindings("ALT'KU-DL", "pattern_id"),
            std::vector<std::string>{"5:Antenna pattern not found in the reference patterns"});
  EXPECT_EQ(FieldFindings("ALT'KU-DL", "sr_type"),
            (std::vector<std::string>{
                "5:Sensor type A of the beam differs from the sensor type of a group",
                "6:Sensor type A needs a beam of the same name and sensor type A in the other direction"}));
}

TEST_P(ValSBeamTest, PatternOfTheReferenceGivesTypeAndCoefficients) {
  notices_->Execute("UPDATE s_beam SET pattern_id = 10 WHERE ntc_id = 126500002 AND emi_rcp = 'E'");
  notices_->Execute("UPDATE s_beam SET pattern_id = 1 WHERE ntc_id = 126500002 AND emi_rcp = 'R'");
  EXPECT_EQ(RunBeams(kNonGeoNotice), 0);
  // A-B*LOG(FI) with its coefficients fits; REC-465 has none to carry.
  EXPECT_TRUE(FieldFindings("ALT-KU-DL", "coefb").empty());
  EXPECT_EQ(FieldFindings("ALT-KU-UL", "coefb"),
            std::vector<std::string>{"6:Pattern coefficients A and B do not go with the antenna type"});
}

INSTANTIATE_TEST_SUITE_P(Backends, ValSBeamTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
