// The strap, NGMA and planned-strap validators on the demo plan notice
// (126500005, which carries deliberate errors of those tables), as the
// front end calls them with the straps option on and off, in a plan run and
// in a run outside plan mode, on both backends; the plan strapping checks
// with their channels, and the noise temperatures, against hand-computed
// values.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "StrapLinks.h"
#include "ValidatorDemoFixture.h"
#include "cValNgma.h"
#include "cValNotice.h"
#include "cValPl_strap.h"
#include "cValStrap.h"
#include "cValStrapXtend.h"

namespace nimbrel {
namespace {

using validator_test::kGeoNotice;
using validator_test::kPlanNotice;

// Each group of the planned beam has more planned straps than frequencies
// (the crossed straps of the demo data).
const std::vector<std::string> kBeamCountRows = {
    "0|A|F|Number of frequencies and of planned straps of a planned beam differ: (Pbeam_name  ALD7W-BSS   Grp id dn ALD7W-BSS/E/126500501   nb Freq dn 1   nb Strap dn 2)|~|x|~|pl_strap| | |~",
    "0|A|F|Number of frequencies and of planned straps of a planned beam differ: (Pbeam_name  ALD7W-BSS   Grp id dn ALD7W-BSS/E/126500502   nb Freq dn 1   nb Strap dn 2)|~|x|~|pl_strap| | |~",
    "0|A|F|Number of frequencies and of planned straps of a planned beam differ: (Pbeam_name  ALD7W-BSS   Grp id up ALD7W-FL/R/126500503   nb Freq up 2   nb Strap up 4)|~|x|~|pl_strap| | |~",
};

// The turned-round planned strap: each field's own check.
const std::vector<std::string> kTurnedRoundRows = {
    "781|3|F|Planned down-link frequency is no assignment of the emitting down-link group|~|~|~|pl_strap|freq_dn|12245.36|~",
    "782|3|F|Planned up-link frequency is no assignment of the receiving up-link group|~|~|~|pl_strap|freq_up|17345.36|~",
    "783|3|F|Down-link group of the planned strap is not an emitting group of the notice|~|~|~|pl_strap|grp_id_dn|126500503|~",
    "784|3|F|Up-link group of the planned strap is not a receiving group of the notice|~|~|~|pl_strap|grp_id_up|126500501|~",
};

// The rules' findings on the strap and NGMA rows.
const std::vector<std::string> kRowRuleRows = {
    "154|2|F|strap.freq_symup (unit of the up-link frequency): value not allowed (allowed: K, M, G)|~|~|~|strap|freq_symup|X|4",
    "164|2|W|ngma.noise_t_lo (lowest noise temperature): value must be a number from 0 to 99999|~|~|~|ngma|noise_t_lo|-5|3",
};

// Outside plan mode the consistency checks run too.
const std::vector<std::string> kOutsidePlanModeRows = {
    "150|4|F|Strap outside the strap range of every NGMA row|~|~|~|strap|strp-id|3|3",
    "150|4|F|Strap outside the strap range of every NGMA row|~|~|~|strap|strp-id|4|4",
    "152|3|F|Up-link beam of the strap is not a receiving beam of the notice|ALD7W-BSS|R|~|strap|beam-up|ALD7W-BSS|4",
    "154|2|F|strap.freq_symup (unit of the up-link frequency): value not allowed (allowed: K, M, G)|~|~|~|strap|freq_symup|X|4",
    "157|3|F|Down-link frequency and symbol of the strap are no assignment of the emitting groups of its beam|ALD7W-BSS|E|~|strap|freq-dn|12260|4",
    "157|3|F|Down-link frequency and symbol of the strap are no assignment of the emitting groups of its beam|ALD7W-BSS|E|~|strap|freq-dn|12230|7",
    "157|5|F|Strap with the same beams, frequencies and symbols as another strap|ALD7W-FL|R|~|strap|beam-up|ALD7W-FL|2",
    "157|5|F|Strap with the same beams, frequencies and symbols as another strap|ALD7W-FL|R|~|strap|beam-up|ALD7W-FL|3",
    "157|6|F|Emission of a strapped group not carried by the groups at the other end of the strap|ALD7W-FL|R|126500503|emiss|design_emiss|27M0G7W--|7",
    "163|4|F|Strap id of the NGMA range without a strap|~|~|~|ngma|ngma-from-to|8|3",
    "164|2|W|ngma.noise_t_lo (lowest noise temperature): value must be a number from 0 to 99999|~|~|~|ngma|noise_t_lo|-5|3",
    "168|4|F|Station of the NGMA row is no associated earth station of the down-link groups of its straps|ALD7W-BSS|E|~|ngma|beam-dn|ALD7W-BSS|1",
    "168|4|F|Station of the NGMA row is no associated earth station of the down-link groups of its straps|ALD7W-BSS|E|~|ngma|beam-dn|ALD7W-BSS|1",
    "168|4|F|Station of the NGMA row is no associated earth station of the down-link groups of its straps|ALD7W-BSS|E|~|ngma|beam-dn|ALD7W-BSS|3",
    "168|5|F|Noise temperature at the lowest gain below Te + Ts x 10^(G/10), which gives ( 1756)|~|~|~|ngma|noise_t|1700|2",
};

class ValStrapGoldenTest : public validator_test::ValidatorDemoFixture {
 protected:
  // The front end's steps of a geostationary notice: the notice, then the
  // planned straps in a plan run, then, with the straps option on, the
  // straps, the NGMA rows and their consistency checks. The number raised,
  // 0 for none.
  int32_t RunStrapSteps(bool plan_run, bool straps) {
    Init(kPlanNotice, false, "B", plan_run ? "P" : "", straps);
    try {
      // The notice validator leaves the notice code of its last rule, under
      // which the plan strapping checks are reported.
      cValNotice().ValNotice(kPlanNotice);
      if (plan_run) cValPl_strap().ValPlStrap(kPlanNotice);
      if (straps) {
        cValStrap().ValStrap(kPlanNotice);
        cValNgma().ValNgma(kPlanNotice);
        cValStrapXtend().ValStrapXtend(kPlanNotice);
      }
    } catch (const Error& e) {
      return e.Number();
    }
    return 0;
  }

  // The findings of these validators' tables; with `part`, those of the
  // lines holding it.
  std::vector<std::string> StrapFindings(const std::string& part = "") {
    std::vector<std::string> out;
    for (const std::string& line : Findings(kPlanNotice)) {
      for (const char* table : {"|strap|", "|ngma|", "|pl_strap|", "|emiss|design_emiss|"}) {
        if (line.find(table) != std::string::npos && line.find(part) != std::string::npos) {
          out.push_back(line);
          break;
        }
      }
    }
    return out;
  }

  void Fresh(const std::vector<const char*>& changes) {
    TearDown();
    SetUp();
    for (const char* sql : changes) notices_->Execute(sql);
  }

  // Objects of the notice database (tables and views).
  int32_t ObjectCount() {
    return basic::CLng(notices_->Scalar(notices_->SqlDialect().server
                                            ? "SELECT count(*) FROM information_schema.tables"
                                            : "SELECT count(*) FROM sqlite_master"));
  }
};

std::vector<std::string> Joined(std::initializer_list<const std::vector<std::string>*> parts) {
  std::vector<std::string> out;
  for (const auto* p : parts) out.insert(out.end(), p->begin(), p->end());
  return out;
}

TEST_P(ValStrapGoldenTest, FindingsOfTheDemoPlanNoticeWithTheStrapsOptionOnAndOff) {
  struct Case {
    bool plan_run;
    bool straps;
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {true, true, Joined({&kBeamCountRows, &kRowRuleRows, &kTurnedRoundRows})},
      {true, false, Joined({&kBeamCountRows, &kTurnedRoundRows})},
      {false, true, kOutsidePlanModeRows},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.plan_run ? "plan run" : "outside plan mode") + (c.straps ? ", straps" : ""));
    Fresh({});
    const int32_t before = ObjectCount();
    EXPECT_EQ(RunStrapSteps(c.plan_run, c.straps), 0);
    std::vector<std::string> found = StrapFindings();
    EXPECT_EQ(found, c.findings);
    EXPECT_EQ(ObjectCount(), before) << "the checks leave no stored query behind";
  }
}

TEST_P(ValStrapGoldenTest, StrapFrequenciesCompareInSinglePrecision) {
  // 17374.5200001 and 17374.52 MHz are one single-precision number: strap 7
  // still joins the feeder-link assignment, in the checks and in the
  // missing-link statement alike; 17374.53 MHz does not.
  Fresh({"UPDATE strap SET freq_up = 17374.5200001 WHERE ntc_id = 126500005 AND strp_id = 7"});
  EXPECT_EQ(RunStrapSteps(false, true), 0);
  EXPECT_EQ(StrapFindings(), kOutsidePlanModeRows);

  Fresh({"UPDATE strap SET freq_up = 17374.53 WHERE ntc_id = 126500005 AND strp_id = 7"});
  EXPECT_EQ(RunStrapSteps(false, true), 0);
  EXPECT_EQ(StrapFindings("157|6|"), std::vector<std::string>{});
  EXPECT_EQ(StrapFindings("155|3|"),
            std::vector<std::string>{"155|3|F|Up-link frequency and symbol of the strap are no assignment of the "
                                     "receiving groups of its beam|ALD7W-FL|R|~|strap|freq-up|17374.53|7"});
}

TEST_P(ValStrapGoldenTest, StrapFrequenciesBeyondSinglePrecisionRoundAsOnAFile) {
  // 1e-50 and 1e-47 MHz are both 0 in single precision (which a server's
  // own cast refuses): strap 7 joins a feeder-link assignment of 1e-47 MHz
  // and its finding stays.
  Fresh({"UPDATE strap SET freq_up = 1e-50 WHERE ntc_id = 126500005 AND strp_id = 7",
         "INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES (126500503, 3, 1e-47, 'M', 0)"});
  EXPECT_EQ(RunStrapSteps(false, true), 0);
  EXPECT_EQ(StrapFindings("157|6|"),
            std::vector<std::string>{"157|6|F|Emission of a strapped group not carried by the groups at the other end "
                                     "of the strap|ALD7W-FL|R|126500503|emiss|design_emiss|27M0G7W--|7"});
}

TEST_P(ValStrapGoldenTest, SinglePrecisionRoundsAsTheHardwareOnEveryEngine) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double a;
    double b;
    bool same;
  };
  const Case cases[] = {
      {17374.5200001, 17374.52, true},
      {17374.53, 17374.52, false},
      {1e-50, 1e-47, true},  // both 0
      {-1e-50, 0, true},     // -0 is 0
      // Just past half the least single, which it rounds to.
      {7.0064923216240869e-46, 1.4e-45, true},
      {1e39, 2e39, true},  // both infinite
      {-1e39, 1e39, false},
      {1e39, 3.4028234e38, false},  // the largest single is finite
      // A NaN, which a file holds as Null: no number, not even infinity.
      {kNaN, 1e39, false},
      {kNaN, kNaN, false},
  };
  const std::string single_a = SinglePrecision(*notices_, "x.a");
  const std::string single_b = SinglePrecision(*notices_, "x.b");
  const std::string pair = " FROM (SELECT CAST(? AS DOUBLE PRECISION) AS a, CAST(? AS DOUBLE PRECISION) AS b) x";
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " " << c.b);
    const Value same =
        notices_->Scalar("SELECT CASE WHEN " + single_a + " = " + single_b + " THEN 1 ELSE 0 END" + pair,
                         {Value(c.a), Value(c.b)});
    EXPECT_EQ(basic::CLng(same), c.same ? 1 : 0);
  }
  EXPECT_TRUE(notices_->Scalar("SELECT " + single_a + pair, {Value(kNaN), Value(0.0)}).IsNull());
}

TEST_P(ValStrapGoldenTest, PlanStrappingChecksNameChannelsOfThePlan) {
  // Plan 30_2: up-link channel 1 at 17324 MHz, down-link channel 1 at
  // 12224 MHz, 14.58 MHz apart; a channel spans base - 1.5 to base + 0.5
  // spacings: 17345.36 and 12245.36 MHz are channel 2, 17374.52 and
  // 12274.52 MHz channel 4.
  struct Case {
    const char* name;
    std::vector<const char*> changes;
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {"assignments without a planned strap",
       {"DELETE FROM pl_strap WHERE freq_up = 17374.52 OR freq_dn = 12245.36"},
       {"0|A|F|Assignment frequency without a planned strap: (ALD7W-FL R  grp_id 126500503   Channel 4   freq_up "
        "17374.52)|~|x|~|pl_strap| | |~",
        "0|A|F|Assignment frequency without a planned strap: (ALD7W-BSS E  grp_id 126500501   Channel 2   freq_dn "
        "12245.36)|~|x|~|pl_strap| | |~"}},
      {"plan A30B, which has one channel",
       {"DELETE FROM pl_strap WHERE freq_up = 17374.52 OR freq_dn = 12245.36",
        "UPDATE notice SET plan_id = 'A30B' WHERE ntc_id = 126500005"},
       {"0|A|F|Assignment frequency without a planned strap: (ALD7W-FL R  grp_id 126500503   freq_up "
        "17374.52)|~|x|~|pl_strap| | |~",
        "0|A|F|Assignment frequency without a planned strap: (ALD7W-BSS E  grp_id 126500501   freq_dn "
        "12245.36)|~|x|~|pl_strap| | |~"}},
      {"only the crossed straps: channel 4 up-link order against channel 2 down-link order",
       {"DELETE FROM pl_strap WHERE NOT ((grp_id_dn = 126500502 AND freq_up = 17345.36) OR "
        "(grp_id_dn = 126500501 AND freq_up = 17374.52))"},
       {"0|A|F|Channel order of the planned straps differs between up-link and down-link: (Grp id up ALD7W-FL R  "
        "126500503 Grp id dn ALD7W-BSS E 126500501    Chan dn 4)|~|x|~|pl_strap| | |~",
        "0|A|F|Channel order of the planned straps differs between up-link and down-link: (Grp id up ALD7W-FL R  "
        "126500503 Grp id dn ALD7W-BSS E 126500502    Chan dn 2)|~|x|~|pl_strap| | |~"}},
      {"the straight straps only", {"DELETE FROM pl_strap WHERE NOT ((grp_id_dn = 126500501 AND freq_up = 17345.36) OR "
        "(grp_id_dn = 126500502 AND freq_up = 17374.52))"}, {}},
      {"no planned straps",
       {"DELETE FROM pl_strap"},
       {"0|A|F|Assignment frequency without a planned strap: (ALD7W-FL R  grp_id 126500503   Channel 2   freq_up "
        "17345.36)|~|x|~|pl_strap| | |~",
        "0|A|F|Assignment frequency without a planned strap: (ALD7W-FL R  grp_id 126500503   Channel 4   freq_up "
        "17374.52)|~|x|~|pl_strap| | |~",
        "0|A|F|Assignment frequency without a planned strap: (ALD7W-BSS E  grp_id 126500501   Channel 2   freq_dn "
        "12245.36)|~|x|~|pl_strap| | |~",
        "0|A|F|Assignment frequency without a planned strap: (ALD7W-BSS E  grp_id 126500502   Channel 4   freq_dn "
        "12274.52)|~|x|~|pl_strap| | |~",
        "781|1|F|Plan notice without planned straps|~|~|~|pl_strap|pl_strap| |~"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(c.changes);
    EXPECT_EQ(RunStrapSteps(true, false), 0);
    EXPECT_EQ(StrapFindings(), c.findings);
  }
}

TEST_P(ValStrapGoldenTest, TheFirstCrossCheckResultEndsAPlannedStrapField) {
  // Two cross-checks of freq_dn that every row fails: each row reports the
  // first only, and its field's own check does not run after it.
  Fresh({});
  RulesFor(kPlanNotice)->Execute("UPDATE vr_basic SET cx_chk = -1 WHERE spa_earth = 'S' AND val_no = 781");
  RulesFor(kPlanNotice)->Execute(
      "INSERT INTO vr_cx_chk (spa_earth, val_no, rul_id, seq_no, ntc_code, emi_rcp, chk_type, bool_expr) VALUES "
      "('S', 781, '21', 1, 'plan', 'B', 'B', '&781 > 20000'), ('S', 781, '22', 1, 'plan', 'B', 'B', '&781 > 30000')");
  EXPECT_EQ(RunStrapSteps(true, false), 0);
  EXPECT_EQ(StrapFindings("781|21|").size(), 5u);
  EXPECT_EQ(StrapFindings("781|22|").size(), 0u);
  EXPECT_EQ(StrapFindings("781|3|").size(), 0u) << "the turned-round strap's check did not run";
  EXPECT_EQ(StrapFindings("782|3|").size(), 1u) << "the next field is still validated";
}

TEST(NoiseTemperatureTest, IsTePlusTsTimesTheGainRoundedHalfToEven) {
  struct Case {
    double te, ts, gain;
    int32_t expected;
  };
  const Case cases[] = {
      {100, 500, 3, 1098},  // 100 + 500 x 1.99526 = 1097.63
      {160, 800, 3, 1756},  // 160 + 800 x 1.99526 = 1756.21
      {160, 800, 0, 960},   {0.5, 0, 0, 0}, {1.5, 0, 0, 2}, {2.5, 0, 0, 2}, {3.5, 0, 0, 4},
      {50, 100, 10, 1050},  {0, 1, -10, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cValStrapXtend::RequiredNoiseT(c.te, c.ts, c.gain), c.expected) << c.te << " " << c.ts << " " << c.gain;
  }
}

TEST_P(ValStrapGoldenTest, NoiseTemperatureOfAnNgmaRowAgainstItsStationAndGroup) {
  // Te 100 K at the station, Ts 500 K in the feeder-link group, 3 dB: 1098 K.
  struct Case {
    const char* stated;
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {"1098", {}},
      {"1097",
       {"168|5|F|Noise temperature at the lowest gain below Te + Ts x 10^(G/10), which gives ( 1098)|~|~|~|ngma|"
        "noise_t|1097|2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stated);
    const std::string stated = std::string("UPDATE ngma SET noise_t_lo = ") + c.stated +
                               ", noise_t_hr = 600 WHERE ntc_id = 126500005 AND ngma_id = 2";
    Fresh({"UPDATE e_as_stn SET noise_t = 100 WHERE grp_id = 126500501 AND seq_no = 1",
           "UPDATE grp SET noise_t = 500 WHERE grp_id = 126500503", stated.c_str()});
    EXPECT_EQ(RunStrapSteps(false, true), 0);
    EXPECT_EQ(StrapFindings("168|5|"), c.findings);
  }
}

TEST_P(ValStrapGoldenTest, AFailingLinkCheckIsReportedAndTheRunGoesOn) {
  Fresh({"DROP TABLE emiss"});
  EXPECT_EQ(RunStrapSteps(false, true), 0);
  const std::vector<std::string> found = Findings(kPlanNotice);
  const auto passed_over = std::count_if(found.begin(), found.end(), [](const std::string& l) {
    return l.find("Unexpected error passed over") != std::string::npos && l.find("|emiss|design_emiss|") != std::string::npos;
  });
  EXPECT_EQ(passed_over, 1);
  EXPECT_EQ(StrapFindings("157|6|"), std::vector<std::string>{}) << "no link finding without emissions";
  EXPECT_EQ(StrapFindings("163|4|").size(), 1u) << "the checks before it still reported";
}

TEST_P(ValStrapGoldenTest, ValidatingPartsReplacesTheEarlierFindingsOfTheirTablesOnly) {
  Init(kPlanNotice, false, "O", "");
  int seq_no = 0;
  for (const char* table : {"strap", "ngma", "geo"}) {
    notices_->Execute(std::string("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt, "
                                  "table_name) VALUES (126500005, 999, '9', ") +
                      std::to_string(++seq_no) + ", 'F', 'earlier', '" + table + "')");
  }
  cValStrap().ValStrap(kPlanNotice);
  cValNgma().ValNgma(kPlanNotice);
  const std::vector<std::string> found = Findings(kPlanNotice);
  const auto earlier = std::count_if(found.begin(), found.end(),
                                     [](const std::string& l) { return l.find("|earlier|") != std::string::npos; });
  EXPECT_EQ(earlier, 1) << testing::PrintToString(found);
  EXPECT_EQ(StrapFindings("154|2|").size(), 1u);
  EXPECT_EQ(StrapFindings("164|2|").size(), 1u);
}

TEST_P(ValStrapGoldenTest, ANoticeOtherThanTheRunsIsRefused) {
  Init(kPlanNotice);
  const Error strap = Raised([] { cValStrap().ValStrap(kGeoNotice); });
  EXPECT_EQ(strap.Number(), 7160);
  EXPECT_EQ(strap.Description(), "Invalid NtcId - as parameter - in Strap class ");
  const Error ngma = Raised([] { cValNgma().ValNgma(kGeoNotice); });
  EXPECT_EQ(ngma.Number(), 7160);
  EXPECT_EQ(ngma.Description(), "Invalid NtcId - as parameter - in Ngma class ");
  const Error planned = Raised([] { cValPl_strap().ValPlStrap(kGeoNotice); });
  EXPECT_EQ(planned.Number(), 7700);
  EXPECT_EQ(planned.Description(), "Invalid NtcId - as parameter - in PlStrap class ");
}

// A planned-strap field's check first asks whether its field already has a
// fatal finding; a question that fails counts as none, as in the other
// validators' checks, and the strap is checked. Here the report can no
// longer be read (nor written) once the notice is validated: the straps
// that agree with their groups pass all the same, and the validation goes
// on to its end.
TEST_P(ValStrapGoldenTest, APlannedStrapCheckWhoseFatalFindingQuestionFailsCountsNone) {
  Fresh({"DELETE FROM pl_strap WHERE grp_id_up = 126500501"});
  Init(kPlanNotice, false, "B", "P", false);
  cValNotice().ValNotice(kPlanNotice);
  notices_->Execute("ALTER TABLE vr_rep_det RENAME TO vr_rep_det_away");
  try {
    cValPl_strap().ValPlStrap(kPlanNotice);
  } catch (const Error& e) {
    ADD_FAILURE() << "raised " << e.Number() << " " << e.Description();
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ValStrapGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
