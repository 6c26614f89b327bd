// The field-validator protocol of FieldValidatorFrame, driven by a probe
// class whose hard-coded check answers what a case tells it, on the demo
// rules of the notice fields (ntf_rsn: symbol list A, C, D, N with XtendChk).
#include "FieldValidatorFrame.h"

#include <gtest/gtest.h>

#include "ValidatorDemoFixture.h"

namespace nimbrel {
namespace {

using validator_test::kGeoNotice;

class ProbeValidator : public FieldValidatorFrame {
 public:
  ProbeValidator() : FieldValidatorFrame(ClassTraits{"Error in Probe class"}) {}

  std::vector<RuleResults::Entry> answer;  // the check's results
  std::string answer_status = " ";
  int check_calls = 0;
  Value value;

  using FieldValidatorFrame::RunFields;

 protected:
  Value FieldValue(const FieldRule&) override { return value; }
  void HardCodedCheck(CheckCall& call) override {
    ++check_calls;
    call.results.Recreate(static_cast<int>(answer.size()));
    for (size_t k = 0; k < answer.size(); ++k) call.results[static_cast<int>(k + 1)] = answer[k];
    call.results.nMsg = static_cast<int16_t>(answer.size());
    call.status = answer_status;
  }
};

constexpr FieldRule kNtfRsn = {.table = "notice", .field = "ntf_rsn", .no_rule_text = "Error when validating NtfRsn",
                               .adm_msg = 410, .check = 1};

class ValidatorFrameTest : public validator_test::ValidatorDemoFixture {
 protected:
  void SetUp() override {
    ValidatorDemoFixture::SetUp();
    if (IsSkipped()) return;
    Init(kGeoNotice);
    CurNtc().ErrBase = 7100;
  }

  struct Outcome {
    std::string status;
    int32_t nbr = 0;
    std::string src;
  };
  Outcome Validate(const FieldRule& rule, const char* value) {
    Outcome out;
    std::string dscr;
    probe_.value = Value(value);
    probe_.ValidateField(rule, RowKeys{kGeoNotice, " ", " ", 0, Value()}, probe_.value, out.nbr, out.src, dscr,
                         out.status);
    return out;
  }
  // rul_id and severity of each finding, in key order.
  std::vector<std::string> Rules() {
    std::vector<std::string> out;
    for (const std::string& line : Findings(kGeoNotice)) {
      const size_t a = line.find('|'), b = line.find('|', a + 1), c = line.find('|', b + 1);
      out.push_back(line.substr(0, a) + ":" + line.substr(a + 1, b - a - 1) + ":" + line.substr(b + 1, c - b - 1));
    }
    return out;
  }

  ProbeValidator probe_;
};

TEST_P(ValidatorFrameTest, TheFirstBasicResultIsTheOnlyOneAndEndsTheField) {
  probe_.answer = {{"9", "V", 1}};
  const Outcome out = Validate(kNtfRsn, "X");
  EXPECT_EQ(out.status, " ");
  EXPECT_EQ(probe_.check_calls, 0);
  EXPECT_EQ(Rules(), (std::vector<std::string>{"13:2:F"}));
}

TEST_P(ValidatorFrameTest, EveryCheckResultIsReportedAndTheLastDecidesTheStatus) {
  struct Case {
    const char* name;
    std::vector<RuleResults::Entry> answer;
    const char* status;
    size_t findings;  // a run-time result with an error number would add a row; these carry none
  };
  const Case cases[] = {
      {"R V R", {{"7", "R", 1}, {"8", "V", 1}, {"7", "R", 1}}, "E", 3},
      {"R V", {{"7", "R", 1}, {"8", "V", 1}}, " ", 2},
      {"no kind is no result", {{"8", "", 1}, {"8", "X", 1}}, " ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices_->Execute("DELETE FROM vr_rep_det");
    probe_.answer = c.answer;
    const Outcome out = Validate(kNtfRsn, "C");
    EXPECT_EQ(out.status, c.status);
    EXPECT_EQ(Findings(kGeoNotice).size(), c.findings);
  }
}

TEST_P(ValidatorFrameTest, FailuresEndTheFieldWithF) {
  // A column without a field definition.
  FieldRule unknown = kNtfRsn;
  unknown.field = "no_such_column";
  Outcome out = Validate(unknown, "C");
  EXPECT_EQ(out.status, "F");
  EXPECT_EQ(out.nbr, 7100);
  EXPECT_EQ(out.src, "Error in GetValNo routine");

  // The check answers "F": nothing of it is reported.
  probe_.answer = {{"8", "V", 1}};
  probe_.answer_status = "F";
  out = Validate(kNtfRsn, "C");
  EXPECT_EQ(out.status, "F");
  EXPECT_TRUE(Findings(kGeoNotice).empty());
}

TEST_P(ValidatorFrameTest, AFindingThatCannotBeStoredEndsTheFieldWithTheRecordersError) {
  notices_->Execute("DROP TABLE vr_rep_det");
  struct Case {
    const char* name;
    const char* value;
    std::vector<RuleResults::Entry> answer;
  };
  const Case cases[] = {
      {"a basic rule's finding", "X", {}},
      {"a check's finding", "C", {{"8", "V", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurNtc().LostFinding.clear();
    probe_.answer = c.answer;
    const Outcome out = Validate(kNtfRsn, c.value);
    EXPECT_EQ(out.status, "E");
    EXPECT_NE(out.nbr, 0);
    EXPECT_EQ(out.src.rfind("Routine CreateValMsg in cErrMsg class;", 0), 0u) << out.src;
    EXPECT_FALSE(CurNtc().LostFinding.empty()) << "the run learns of the lost finding";
  }
}

TEST_P(ValidatorFrameTest, TheTableDecidesWhichFindingsAreFatal) {
  FieldRule basic_fatal = kNtfRsn;
  basic_fatal.basic_finding_fatal = true;
  Outcome out = Validate(basic_fatal, "X");
  EXPECT_EQ(out.status, "F");
  EXPECT_EQ(out.nbr, 7100);
  EXPECT_EQ(out.src, "Error in Probe class");
  EXPECT_EQ(Rules(), (std::vector<std::string>{"13:2:F"}));

  FieldRule check_fatal = kNtfRsn;
  check_fatal.check_finding_fatal = true;
  probe_.answer = {{"4", "V", 1}};
  EXPECT_EQ(Validate(check_fatal, "C").status, "F");
  probe_.answer = {};
  EXPECT_EQ(Validate(check_fatal, "C").status, " ");
}

TEST_P(ValidatorFrameTest, ConditionsGateTheCheckAndTheField) {
  FieldRule adm_only = kNtfRsn;
  adm_only.check_when = kQXAdm;  // the run is not in administration mode
  Validate(adm_only, "C");
  EXPECT_EQ(probe_.check_calls, 0);

  FieldRule basic_only = kNtfRsn;
  basic_only.steps = Steps::kBasic;
  Validate(basic_only, "C");
  EXPECT_EQ(probe_.check_calls, 0);

  Validate(kNtfRsn, "C");
  EXPECT_EQ(probe_.check_calls, 1);

  // A field whose gate does not hold is not validated at all.
  FieldRule plan_only = kNtfRsn;
  plan_only.runs = kPlanMode;
  MessageBlock block{kGeoNotice, " ", " ", 0, "notice", "", Value()};
  ErrorBlock error;
  probe_.value = Value("X");
  probe_.RunFields(std::span<const FieldRule>(&plan_only, 1), RowKeys{.ntc_id = kGeoNotice}, block, error);
  EXPECT_TRUE(Findings(kGeoNotice).empty());
}

TEST_P(ValidatorFrameTest, AFailedFieldRecordsItsMessageAndNeverRaisesNumberZero) {
  probe_.answer_status = "F";  // fails without an error number
  probe_.value = Value("C");
  MessageBlock block{kGeoNotice, " ", " ", 0, "notice", "", Value()};
  ErrorBlock error;
  const Error e = Raised([&] {
    probe_.RunFields(std::span<const FieldRule>(&kNtfRsn, 1), RowKeys{.ntc_id = kGeoNotice}, block, error);
  });
  EXPECT_EQ(e.Number(), 7100);
  const std::vector<std::string> rows = Findings(kGeoNotice);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].substr(0, 6), "0|A|F|");
  EXPECT_NE(rows[0].find("fatal error in ntf_rsn|"), std::string::npos);
  EXPECT_NE(rows[0].find("|notice|ntf_rsn|C|"), std::string::npos);
}

TEST_P(ValidatorFrameTest, AnEarthStationFieldThatDoesNotApplyIsGatedBeforeItsRules) {
  struct Case {
    const char* name;
    const char* ax_code;
    bool type_r, prov_97a;
    const char* rule_ntc_code;  // of the field's definition
    const char* value;
    std::vector<std::string> rules;
    int check_calls;
  };
  const Case cases[] = {
      {"given where it does not apply", "axra", true, false, "all", "N", {"13:0:W"}, 0},
      {"given where it applies", "axra", false, false, "all", "N", {}, 1},
      {"code ra on a type R notice", "ra", true, false, "all", "N", {}, 1},
      {"empty, the rule applies to all", "ax97r", false, true, "all", " ", {"13:1:F"}, 0},
      {"empty, the rule's own code skips it", "ax97r", false, true, "ax97", " ", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    ValidatorDemoFixture::SetUp();
    RulesFor(validator_test::kEarthNotice)
        ->Execute("UPDATE vr_db_str SET ntc_code = ? WHERE spa_earth = 'E' AND val_no = 13", {Value(c.rule_ntc_code)});
    Init(validator_test::kEarthNotice);
    CurNtc().IsTypeR = c.type_r;
    CurNtc().IsProv97A = c.prov_97a;
    FieldRule gated = kNtfRsn;
    gated.ax_code = c.ax_code;
    std::string status, src, dscr;
    int32_t nbr = 0;
    ProbeValidator probe;
    probe.ValidateField(gated, RowKeys{.ntc_id = validator_test::kEarthNotice}, Value(c.value), nbr, src, dscr, status);
    EXPECT_EQ(status, " ");
    EXPECT_EQ(probe.check_calls, c.check_calls);
    std::vector<std::string> rules;
    for (const std::string& line : Findings(validator_test::kEarthNotice)) {
      const size_t a = line.find('|'), b = line.find('|', a + 1);
      rules.push_back(line.substr(0, a) + ":" + line.substr(a + 1, b - a - 1) + ":" + line.substr(b + 1, 1));
    }
    EXPECT_EQ(rules, c.rules);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ValidatorFrameTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
