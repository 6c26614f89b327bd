// The group validator on the demo notices: the guards and failure messages
// of its entry, its loaders, the gates of its fields and the exact findings
// of the groups, station classes and service areas of every demo notice, as
// delivered and with deliberate errors, on both backends, the findings of
// the hard-coded checks that the demo rules switch on among them.
#include "cValGrp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "NoticeContext.h"
#include "RuleLookup.h"
#include "ValidatorDemoFixture.h"
#include "cValE_Ant.h"
#include "cValE_Stn.h"
#include "cValNotice.h"
#include "cValS_Beam.h"

namespace nimbrel {
namespace {

using validator_test::kConstellationNotice;
using validator_test::kEarthAntennaNotice;
using validator_test::kEarthNotice;
using validator_test::kGeoNotice;
using validator_test::kNonGeoNotice;
using validator_test::kPlanNotice;

class ValGrpTest : public validator_test::ValidatorDemoFixture {
 protected:
  // Init and the validators of a run of the notice, as the run calls them;
  // the findings that its group validator wrote (what each of its calls
  // added to the report, on top of everything the run wrote before it). The
  // number of the error that ended the run's validators (0: none).
  int32_t RunGroups(int32_t ntc_id, std::vector<std::string>& findings, const std::string& mode = "B") {
    Init(ntc_id, false, mode);
    return RunValidatorsWriting(ntc_id, {"ValGrp"}, findings);
  }

  // A run of the geostationary demo notice up to the group validator's
  // first call under the beam: everything before it has run and written
  // its findings. GroupFindings() are those written since.
  void PrepareGeoGroup(const std::string& beam = "HES13E-DL", const std::string& emi_rcp = "E") {
    Init(kGeoNotice);
    validator_test::RunHooks hooks;
    hooks.before = [&](const validator_test::RunStep& step) {
      return !(step.entry == "ValGrp" && step.beam_name == beam && step.emi_rcp == emi_rcp);
    };
    ASSERT_EQ(RunValidators(kGeoNotice, hooks), 0);
    prepared_ = Findings(kGeoNotice);
  }
  std::vector<std::string> GroupFindings() { return Beyond(prepared_, Findings(kGeoNotice)); }

  std::vector<std::string> prepared_;
};

TEST_P(ValGrpTest, ANoticeOtherThanTheRunsIsRefused) {
  PrepareGeoGroup();
  CurNtc().CurGrpId = 5;
  const Error e = Raised([] { cValGrp().ValGrp(kEarthNotice, "HES13E-DL", "E", 126500101); });
  EXPECT_EQ(e.Number(), 7500);
  EXPECT_EQ(e.Source(), "grp Class");
  EXPECT_EQ(e.Description(), "Invalid NtcId - as parameter - in grp class ");
  EXPECT_EQ(CurNtc().CurGrpId, 5) << "nothing is loaded";
  EXPECT_EQ(Findings(kEarthNotice),
            std::vector<std::string>{"0|A|F|Notice id given to the group validator is not the notice of the "
                                     "run|HES13E-DL|E|126500101|grp|ntc_id|126500003|~"});
}

TEST_P(ValGrpTest, AGroupThatCannotBeReadIsReportedAndTheRunGoesOn) {
  PrepareGeoGroup();
  CurNtc().CurGrpId = 5;
  cValGrp().ValGrp(kGeoNotice, "HES13E-DL", "E", 126599999);
  EXPECT_EQ(CurNtc().CurGrpId, 5);
  // Run-time message 1 under the validation number and rule the run left,
  // then the error that stopped the read: 558, the beam's last field
  // (pwr_avg_1m), and rule "21", the last rule that reported before it (the
  // cross-check of c_pfd.freq_max on pfd row 2 of the position validator;
  // the beam's fields reported nothing).
  EXPECT_EQ(GroupFindings(),
            (std::vector<std::string>{
                "558|21|F|Notice data could not be read|HES13E-DL|E|126599999|grp| |126500001|~",
                "558|21|F|Error:91;Object variable or With block variable not set|HES13E-DL|E|126599999|grp| "
                "|126500001|~"}));
}

TEST_P(ValGrpTest, AGroupOfActionCodeSIsLoadedAndLeftAlone) {
  notices_->Execute("UPDATE grp SET act_code = 'S', tgt_grp_id = 0 WHERE grp_id = 126500102");
  PrepareGeoGroup();
  cValGrp group;
  group.ValGrp(kGeoNotice, "HES13E-DL", "E", 126500102);
  EXPECT_EQ(CurNtc().CurGrpId, 126500102);
  EXPECT_EQ(GroupFindings(), std::vector<std::string>{});
  EXPECT_TRUE(group.Group().SrvClsStnCls.empty()) << "its station classes are not read";
}

TEST_P(ValGrpTest, AGroupIdWithoutRuleEndsTheGroupWithoutAMessage) {
  RulesFor(kGeoNotice)->Execute("DELETE FROM vr_db_str WHERE spa_earth = 'S' AND val_no = 600");
  PrepareGeoGroup();
  const Error e = Raised([] { cValGrp().ValGrp(kGeoNotice, "HES13E-DL", "E", 126500101); });
  EXPECT_EQ(e.Number(), 7500);
  EXPECT_EQ(e.Source(), "Error in GetValNo routine");
  EXPECT_EQ(e.Description(), "Error when getting data in grp class");
  EXPECT_EQ(GroupFindings(), std::vector<std::string>{});
}

// A field that runs needs its rule: without one it ends the group with its
// administrative message. Whether a field runs follows the notice's flags.
TEST_P(ValGrpTest, TheGatesOfTheFieldsFollowTheNoticesFlags) {
  struct Case {
    const char* name;
    int16_t val_no;  // of the field whose rule is taken away
    std::string field;
    std::function<void(NoticeContext&)> flags;
    bool runs;
  };
  const auto none = [](NoticeContext&) {};
  const auto ib = [](NoticeContext& c) { c.IsApiNtc = c.IsApiIb = true; };
  const auto ia = [](NoticeContext& c) { c.IsApiNtc = c.IsApiIa = true; };
  const auto plan = [](NoticeContext& c) { c.PlanMode = true; };
  const Case cases[] = {
      {"op_agcy as delivered", 605, "op_agcy", none, true},
      {"op_agcy under 9.1/IB", 605, "op_agcy", ib, false},
      {"op_agcy under 9.1/IA", 605, "op_agcy", ia, true},
      {"noise_t under 9.1/IB", 643, "noise_t", ib, false},
      {"bdwdth as delivered", 642, "bdwdth", none, true},
      {"bdwdth of an advance publication", 642, "bdwdth", ia, false},
      {"tgt_grp_id under 9.1/IB", 635, "tgt_grp_id", ib, true},
      {"plan_categ outside plan mode", 608, "plan_categ", none, false},
      {"plan_categ in plan mode", 608, "plan_categ", plan, true},
      {"eirp_nom always", 667, "eirp_nom", ib, true},
      {"sr_type after the station classes", 666, "sr_type", none, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    RulesFor(kGeoNotice)->Execute("DELETE FROM vr_db_str WHERE spa_earth = 'S' AND val_no = ?", {Value(c.val_no)});
    // The checks read other fields of the group before those fields' turn
    // (the sensor type among them): off, so that each field meets its own gate.
    RulesFor(kGeoNotice)->Execute("UPDATE vr_basic SET xtend_chk = 0 WHERE val_no BETWEEN 600 AND 699");
    PrepareGeoGroup();
    c.flags(CurNtc());
    int32_t raised = 0;
    try {
      cValGrp().ValGrp(kGeoNotice, "HES13E-DL", "E", 126500101);
    } catch (const Error& e) {
      raised = e.Number();
      EXPECT_EQ(e.Source(), "Error in GetValNo routine");
    }
    const auto findings = GroupFindings();
    const auto adm = std::count_if(findings.begin(), findings.end(), [&](const std::string& line) {
      return line.starts_with("0|A|F|Validation of the group stopped: fatal error in grp.") &&
             line.find("|grp|" + c.field + "|") != std::string::npos;
    });
    if (!c.runs) {
      EXPECT_EQ(raised, 0);
    } else {
      EXPECT_EQ(raised, 7500);
      EXPECT_EQ(adm, 1);
    }
  }
}

TEST_P(ValGrpTest, TheLoadersKeepTheGroupAndPublishItsBounds) {
  notices_->Execute("UPDATE grp SET bdwdth_aggr = 72000 WHERE grp_id = 126500101");
  notices_->Execute("INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES (126500101, 3, ' EB ', NULL)");
  notices_->Execute("INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES (126500101, 2, '   ', 'CR')");
  PrepareGeoGroup();
  cValGrp group;
  group.ValGrp(kGeoNotice, "HES13E-DL", "E", 126500101);
  const NoticeContext& ctx = CurNtc();
  EXPECT_EQ(basic::CDbl(ctx.CurGrpFreqMin), 10950);
  EXPECT_EQ(basic::CDbl(ctx.CurGrpFreqMax), 11200);
  EXPECT_EQ(basic::CDbl(ctx.CurGrpAssgnMin), 10975);
  EXPECT_EQ(basic::CDbl(ctx.CurGrpAssgnMax), 350000);
  EXPECT_EQ(basic::ToText(ctx.CurGrpActCode), "A");
  EXPECT_EQ(ctx.CurGrpId, 126500101);

  // In seq_no order, trimmed, a Null or empty text kept as one blank.
  const GroupRow& row = group.Group();
  EXPECT_EQ(row.SrvClsSeqNos, (std::vector<int32_t>{1, 2, 3}));
  std::vector<std::string> classes, natures;
  for (const Value& v : row.SrvClsStnCls) classes.push_back(basic::ToText(v));
  for (const Value& v : row.SrvClsNatSrv) natures.push_back(basic::ToText(v));
  EXPECT_EQ(classes, (std::vector<std::string>{"EC", " ", "EB"}));
  EXPECT_EQ(natures, (std::vector<std::string>{"CP", "CR", " "}));
  EXPECT_EQ(row.SrvAreaCtry.size(), 3u);
  EXPECT_EQ(basic::ToText(row.ActCode), "A");

  // The aggregate bandwidth is where the rules of its field read it.
  Value aggr;
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  GetValueDefinedByValNo("HES13E-DL", "E", 126500101, 656, aggr, nbr, src, dscr, flag);
  EXPECT_EQ(flag, " ");
  EXPECT_EQ(basic::CDbl(aggr), 72000);
  EXPECT_EQ(basic::CDbl(group.Column("bdwdth_aggr")), 72000);
  // Each stored column by its exact name; any other name, the group id
  // among them, has nothing stored.
  EXPECT_EQ(basic::ToText(group.Column("act_code")), "A");
  EXPECT_EQ(basic::ToText(group.Column("beam_name")), "HES13E-DL");
  EXPECT_EQ(basic::ToText(group.Column("emi_rcp")), "E");
  EXPECT_EQ(basic::CDbl(group.Column("freq_min")), 10950);
  EXPECT_EQ(basic::CDbl(group.Column("freq_max")), 11200);
  for (const char* other : {"grp_id", "ntc_id", "comment", "ACT_CODE", "act_cod", "", "freq_mi"}) {
    EXPECT_TRUE(group.Column(other).IsEmpty()) << other;
  }
}

// Station-class or service-area rows the loaders cannot read (a table
// gone, an older layout) are met as ever: the group is reported unread, or
// its administrative finding is written and the group ends with its error;
// a service-area layout without ctry is no fault for a group without areas.
TEST_P(ValGrpTest, TheLoadersMeetUnreadableRowsAsEver) {
  const auto run = [&](const std::vector<std::string>& changes, int32_t& error) {
    TearDown();
    SetUp();
    PrepareGeoGroup();
    for (const std::string& sql : changes) notices_->Execute(sql);
    error = 0;
    try {
      cValGrp().ValGrp(kGeoNotice, "HES13E-DL", "E", 126500101);
    } catch (const Error& e) {
      error = e.Number();
    }
    return GroupFindings();
  };
  const std::string classes_without_seq_no[] = {
      "DROP TABLE srv_cls", "CREATE TABLE srv_cls (grp_id INTEGER, stn_cls VARCHAR(2), nat_srv VARCHAR(2))",
      "INSERT INTO srv_cls (grp_id, stn_cls, nat_srv) VALUES (126500101, 'EC', 'CP')"};
  const std::string areas_without_ctry[] = {"DROP TABLE srv_area", "CREATE TABLE srv_area (grp_id INTEGER)"};
  struct Case {
    const char* name;
    std::vector<std::string> changes;
    int32_t error;
    std::vector<std::string> findings;
  };
  const std::vector<Case> cases = {
      {"no srv_cls table",
       {"DROP TABLE srv_cls"},
       0,
       {"558|21|F|Notice data could not be read|HES13E-DL|E|126500101|grp| |126500001|~",
        "558|21|F|Error:1;no such table: srv_cls|HES13E-DL|E|126500101|grp| |126500001|~"}},
      {"srv_cls without seq_no",
       {std::begin(classes_without_seq_no), std::end(classes_without_seq_no)},
       7500,
       {"0|A|F|Classes of station of the group could not be read|HES13E-DL|E|126500101|srv_cls|grp_id|126500101|~"}},
      {"srv_area without ctry, the group with areas",
       {areas_without_ctry[0], areas_without_ctry[1], "INSERT INTO srv_area (grp_id) VALUES (126500101)"},
       7500,
       {"0|A|F|Service areas of the group could not be read|HES13E-DL|E|126500101|srv_area|grp_id|126500101|~"}},
  };
  // The engine's own error (number and words) is SQLite's above.
  const auto engines_words = [&](std::vector<std::string> lines) {
    if (GetParam() == TestBackend::Sqlite) return lines;
    for (std::string& line : lines) {
      const size_t from = line.find("|Error:");
      if (from != std::string::npos) line.replace(from, line.find('|', from + 1) - from, "|Error:(the engine's)");
    }
    return lines;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t error = -1;
    const std::vector<std::string> findings = run(c.changes, error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(engines_words(findings), engines_words(c.findings));
  }
  int32_t error = -1;
  const std::vector<std::string> without_areas = run({"DELETE FROM srv_area WHERE grp_id = 126500101"}, error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(run({std::begin(areas_without_ctry), std::end(areas_without_ctry)}, error), without_areas);
  EXPECT_EQ(error, 0);
}

TEST_P(ValGrpTest, AGroupWithoutAssignmentsHasNoAssignedRange) {
  notices_->Execute("DELETE FROM assgn WHERE grp_id = 126500102");
  notices_->Execute("UPDATE grp SET freq_min = NULL WHERE grp_id = 126500102");
  PrepareGeoGroup();
  CurNtc().CurGrpAssgnMin = Value(1.0);
  cValGrp().ValGrp(kGeoNotice, "HES13E-DL", "E", 126500102);
  EXPECT_TRUE(CurNtc().CurGrpAssgnMin.IsNull());
  EXPECT_TRUE(CurNtc().CurGrpAssgnMax.IsNull());
  EXPECT_TRUE(CurNtc().CurGrpFreqMin.IsNull());
}

TEST_P(ValGrpTest, TheGroupsStationClassFactsAreClearedPerGroup) {
  // Without the station-class check, nothing sets them again.
  RulesFor(kGeoNotice)->Execute("UPDATE vr_basic SET xtend_chk = 0 WHERE val_no = 631");
  PrepareGeoGroup();
  CurNtc().GrpHasEcClass = CurNtc().GrpHasEsClass = true;
  cValGrp().ValGrp(kGeoNotice, "HES13E-DL", "E", 126500101);
  EXPECT_FALSE(CurNtc().GrpHasEcClass);
  EXPECT_FALSE(CurNtc().GrpHasEsClass);

  // With it, the group's class EC is set and the stale ES is not kept.
  TearDown();
  SetUp();
  PrepareGeoGroup();
  CurNtc().GrpHasEsClass = true;
  cValGrp().ValGrp(kGeoNotice, "HES13E-DL", "E", 126500101);
  EXPECT_TRUE(CurNtc().GrpHasEcClass);
  EXPECT_FALSE(CurNtc().GrpHasEsClass);
}

TEST_P(ValGrpTest, ModeODeletesTheGroupsEarlierFindingsAndTakesItsBeam) {
  PrepareGeoGroup();
  cValGrp().ValGrp(kGeoNotice, "HES13E-DL", "E", 126500102);
  ASSERT_FALSE(GroupFindings().empty());
  TearDown();
  SetUp();
  notices_->Execute("UPDATE grp SET tgt_grp_id = 7 WHERE grp_id = 126500102");
  Init(kGeoNotice, false, "O");
  // A finding of the group from an earlier run, and one of another group.
  for (int32_t grp_id : {126500102, 126500101}) {
    notices_->Execute(
        "INSERT INTO vr_rep_det (ntc_id, seq_no, val_no, rul_id, sever_code, msg_txt, beam_name, emi_rcp, grp_id, "
        "table_name, field_name, value_val) VALUES (126500001, ?, 635, '2', 'W', 'old', 'HES13E-DL', 'E', ?, 'grp', "
        "'tgt_grp_id', '0')",
        {Value(grp_id - 126500000), Value(grp_id)});
  }
  CurNtc().CurBeamName = "OTHER";
  cValGrp().ValGrp(kGeoNotice, "HES13E-DL", "E", 126500102);
  EXPECT_EQ(CurNtc().CurBeamName, "HES13E-DL");
  const auto findings = Findings(kGeoNotice);
  EXPECT_EQ(std::count_if(findings.begin(), findings.end(),
                          [](const std::string& l) { return l.find("|old|") != std::string::npos; }),
            1);
  EXPECT_EQ(std::count_if(findings.begin(), findings.end(),
                          [](const std::string& l) { return l.find("|126500101|") != std::string::npos; }),
            1);
}

TEST_P(ValGrpTest, FindingsOfTheDemoGroups) {
  constexpr char kAbsent[] = "Value given in a column that does not apply to this notice";
  const auto absent = [&](const std::string& val_no, const std::string& reason, const std::string& rest) {
    return val_no + "|0|W|" + kAbsent + (reason.empty() ? "" : " (" + reason + ")") + "|" + rest;
  };
  struct Case {
    const char* name;
    int32_t ntc_id;
    std::vector<std::string> changes;
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {"geostationary, as delivered", kGeoNotice, {},
       {// Received on 2026-03-14, the group is brought into use in June 2029.
        "603|3.1|F|Date of bringing into use more than 36 months after the date of receipt|HES13E-UL|R|126500103|grp|"
        "d_inuse|2029-06-01|~",
        "631|2|F|srv_cls.stn_cls (class of station): value not allowed (allowed: EC, EB, ET, EH, EK, EN, EO, EQ, ED, "
        "ER, ES, EU, EW)|HES13E-DL|E|126500102|srv_cls|stn_cls|ZZ|~",
        "635|2|W|grp.tgt_grp_id (target group id): value must be a number from 1 to "
        "2147483647|HES13E-DL|E|126500102|grp|tgt_grp_id|0|~",
        // The cross-check reads the group's own polar_ang from the current values.
        "640|21|W|Circular polarisation (L or R) takes no polarisation angle|HES13E-DL|E|126500102|grp|polar_type|L|~",
        absent("645", "axiss", "HES13E-DL|E|126500101|srv_area|ctry|D|~"),
        absent("645", "axiss", "HES13E-DL|E|126500101|srv_area|ctry|F|~"),
        absent("645", "axiss", "HES13E-DL|E|126500101|srv_area|ctry|LUX|~"),
        absent("645", "axiss", "HES13E-DL|E|126500102|srv_area|ctry|F|~"),
        absent("667", "ngiss", "HES13E-DL|E|126500101|grp|eirp_nom|52|~"),
        absent("667", "ngiss", "HES13E-DL|E|126500102|grp|eirp_nom|50|~"),
        "656|2|W|grp.bdwdth_aggr (aggregate bandwidth): value must be a number from 0 to "
        "9999999|HES13E-UL|R|126500103|grp|bdwdth_aggr|-5|~"}},
      {"geostationary, a group without station classes and one with a blank class", kGeoNotice,
       {"DELETE FROM srv_cls WHERE grp_id = 126500101", "UPDATE srv_cls SET stn_cls = '  ' WHERE grp_id = 126500103",
        "DELETE FROM srv_area",
        "UPDATE grp SET eirp_nom = NULL, tgt_grp_id = NULL, bdwdth_aggr = NULL, polar_ang = NULL",
        "DELETE FROM srv_cls WHERE grp_id = 126500102 AND seq_no = 2"},
       {"603|3.1|F|Date of bringing into use more than 36 months after the date of receipt|HES13E-UL|R|126500103|grp|"
        "d_inuse|2029-06-01|~",
        "631|1|F|srv_cls.stn_cls (class of station): mandatory value missing, or value given where none is "
        "allowed|HES13E-DL|E|126500101|srv_cls|stn_cls| |~",
        "631|1|F|srv_cls.stn_cls (class of station): mandatory value missing, or value given where none is "
        "allowed|HES13E-UL|R|126500103|srv_cls|stn_cls| |~"}},
      // The notifying administration XYZ is not in the list of
      // administrations: the notice validator's fatal finding under 7 (adm)
      // keeps the agency and responsible-administration checks of every
      // group quiet.
      {"non-geostationary, as delivered", kNonGeoNotice, {},
       {absent("667", "ngiss", "ALT-KU-DL|E|126500201|grp|eirp_nom|45|~")}},
      {"non-geostationary, a spectrum mask outside the 9.11A bands", kNonGeoNotice,
       {"UPDATE grp SET diag_spect = 7, eirp_nom = NULL WHERE grp_id = 126500201"},
       {absent("651", "ngr46", "ALT-KU-DL|E|126500201|grp|diag_spect|7|~")}},
      // Notified by Canada, which is listed: Canada lists agency 1 alone and
      // no responsible administration, so neither the groups' agency 2 nor
      // their USA is found under it.
      {"non-geostationary notified by an administration without the groups' agency", kNonGeoNotice,
       {"UPDATE notice SET adm = 'CAN' WHERE ntc_id = 126500002"},
       {"605|3|F|Operating agency not listed for the notifying administration|ALT-KU-DL|E|126500201|grp|op_agcy|2|~",
        "605|3|F|Operating agency not listed for the notifying administration|ALT-KU-UL|R|126500202|grp|op_agcy|2|~",
        "606|3|F|Responsible administration not listed for the notifying administration|ALT-KU-DL|E|126500201|grp|"
        "adm_resp|USA|~",
        "606|3|F|Responsible administration not listed for the notifying administration|ALT-KU-UL|R|126500202|grp|"
        "adm_resp|USA|~",
        absent("667", "ngiss", "ALT-KU-DL|E|126500201|grp|eirp_nom|45|~")}},
      {"earth station of type S, as delivered", kEarthNotice, {},
       // Received on 2026-06-03, a year after its groups were brought into use.
       {"1603|3.2|F|Date of bringing into use more than 3 months before the date of receipt|KER1-RX|R|126500302|grp|"
        "d_inuse|2025-06-01|~",
        "1603|3.2|F|Date of bringing into use more than 3 months before the date of receipt|KER1-TX|E|126500301|grp|"
        "d_inuse|2025-06-01|~",
        absent("1658", "", "KER1-RX|R|126500302|grp|elev_min|20|~"),
        absent("1660", "ra", "KER1-RX|R|126500302|grp|observ_cls|CO|~"),
        absent("9999", "space", "KER1-RX|R|126500302|grp|prd_valid|15|~"),
        absent("9999", "space", "KER1-RX|R|126500302|grp|sensitivity|-150|~"),
        absent("1658", "", "KER1-TX|E|126500301|grp|elev_min|20|~"),
        absent("9999", "space", "KER1-TX|E|126500301|grp|prd_valid|15|~")}},
      {"earth station of type S, an area number and a service area", kEarthNotice,
       {"UPDATE grp SET area_no = 5, prd_valid = NULL, elev_min = NULL, observ_cls = NULL, sensitivity = NULL",
        "INSERT INTO srv_area (grp_id, ctry) VALUES (126500301, 'F')"},
       {"1603|3.2|F|Date of bringing into use more than 3 months before the date of receipt|KER1-RX|R|126500302|grp|"
        "d_inuse|2025-06-01|~",
        "1603|3.2|F|Date of bringing into use more than 3 months before the date of receipt|KER1-TX|E|126500301|grp|"
        "d_inuse|2025-06-01|~",
        absent("9999", "axiss", "KER1-RX|R|126500302|grp|area_no|5|~"),
        absent("9999", "axiss", "KER1-TX|E|126500301|grp|area_no|5|~"),
        absent("9999", "axiss", "KER1-TX|E|126500301|srv_area|ctry|F|~")}},
      {"earth station of type R", kEarthNotice,
       {"UPDATE notice SET ntc_type = 'R' WHERE ntc_id = 126500003",
        "UPDATE grp SET prd_valid = NULL, sensitivity = NULL"},
       // The class of observation, elevation and station type are its own; the
       // nature of service and the polarisation are not.
       {"1603|3.2|F|Date of bringing into use more than 3 months before the date of receipt|KER1-RX|R|126500302|grp|"
        "d_inuse|2025-06-01|~",
        "1603|3.2|F|Date of bringing into use more than 3 months before the date of receipt|KER1-TX|E|126500301|grp|"
        "d_inuse|2025-06-01|~",
        absent("1632", "axra", "KER1-RX|R|126500302|srv_cls|nat_srv|CP|~"),
        absent("1640", "ax97r", "KER1-RX|R|126500302|grp|polar_type|X|~"),
        absent("1641", "ax97r", "KER1-RX|R|126500302|grp|polar_ang|0|~"),
        absent("1632", "axra", "KER1-TX|E|126500301|srv_cls|nat_srv|CP|~"),
        absent("1640", "ax97r", "KER1-TX|E|126500301|grp|polar_type|Y|~"),
        absent("1641", "ax97r", "KER1-TX|E|126500301|grp|polar_ang|90|~")}},
      {"plan notice, as delivered", kPlanNotice, {},
       {absent("645", "axiss", "ALD7W-BSS|E|126500501|srv_area|ctry|F|~"),
        absent("645", "axiss", "ALD7W-BSS|E|126500501|srv_area|ctry|LUX|~"),
        absent("645", "axiss", "ALD7W-BSS|E|126500502|srv_area|ctry|F|~"),
        absent("667", "ngiss", "ALD7W-BSS|E|126500501|grp|eirp_nom|57|~"),
        absent("667", "ngiss", "ALD7W-BSS|E|126500502|grp|eirp_nom|57|~")}},
      {"constellation, as delivered", kConstellationNotice, {},
       {absent("667", "ngiss", "POL-KA-DL|E|126500601|grp|eirp_nom|48|~")}},
      {"earth station with antennas, as delivered", kEarthAntennaNotice, {},
       {absent("1658", "", "SKB2-RX|R|126500702|grp|elev_min|5|~"),
        absent("9999", "space", "SKB2-RX|R|126500702|grp|prd_valid|15|~"),
        absent("1658", "", "SKB2-TX|E|126500701|grp|elev_min|5|~"),
        absent("9999", "space", "SKB2-TX|E|126500701|grp|prd_valid|15|~")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const std::string& sql : c.changes) notices_->Execute(sql);
    std::vector<std::string> findings;
    EXPECT_EQ(RunGroups(c.ntc_id, findings), 0);
    // The service areas come in the order the database gives them.
    std::vector<std::string> expected = c.findings;
    std::sort(findings.begin(), findings.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(findings, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ValGrpTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
