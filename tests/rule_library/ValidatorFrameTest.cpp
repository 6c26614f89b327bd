// The field-validator protocol of FieldValidatorFrame, driven by a probe
// class whose hard-coded check answers what a case tells it, on the demo
// rules of the notice fields (ntf_rsn: symbol list A, C, D, N with XtendChk).
#include "FieldValidatorFrame.h"

#include <gtest/gtest.h>

#include <optional>

#include "EngineText.h"
#include "RuleStore.h"
#include "ValidatorDemoFixture.h"

namespace nimbrel {
namespace {

using validator_test::kGeoNotice;

// Each override counts its calls or answers from public members that a case fills beforehand.
// Nothing resets them between calls, so counts add up within a test and a prepared answer stays
// until it is replaced.
class ProbeValidator : public FieldValidatorFrame {
 public:
  ProbeValidator() : FieldValidatorFrame(ClassTraits{"Error in Probe class"}) {}

  std::vector<RuleResults::Entry> answer;  // the check's results
  std::string answer_status = " ";
  // Handed to the frame as call.param. The rule's check_param then decides which findings show it,
  // in parentheses after the message.
  std::string answer_param;
  int check_calls = 0;
  std::vector<RuleResults::Entry> dupl_answer;  // the duplicate check's results
  int dupl_calls = 0;
  bool gate_holds = true;
  // FieldValue returns this for whatever rule it is asked about. That is how a value gets in when
  // a case goes through RunFields, which takes no value argument.
  Value value;

  using FieldValidatorFrame::RunFields;

 protected:
  Value FieldValue(const FieldRule&) override { return value; }
  // Results are numbered from 1 while the vector starts at 0: three answers fill results 1, 2 and
  // 3, with nMsg 3. An empty vector gives nMsg 0, which means the step found nothing.
  static void Answer(CheckCall& call, const std::vector<RuleResults::Entry>& results) {
    call.results.Recreate(static_cast<int>(results.size()));
    for (size_t k = 0; k < results.size(); ++k) call.results[static_cast<int>(k + 1)] = results[k];
    call.results.nMsg = static_cast<int16_t>(results.size());
  }
  // The count is raised first, so a case can tell a check that was not reached (0 calls) from one
  // that ran and found nothing. Results and status are set independently, which lets a case
  // combine a finding with the failure status "F".
  void HardCodedCheck(CheckCall& call) override {
    ++check_calls;
    Answer(call, answer);
    call.param = answer_param;
    call.status = answer_status;
  }
  // Leaves param and status as the frame passed them, so a case steers this step by its results
  // alone.
  void DuplicateCheck(CheckCall& call) override {
    ++dupl_calls;
    Answer(call, dupl_answer);
  }
  bool GateHolds(const FieldRule&) override { return gate_holds; }
  void BasicFollowUp(CheckCall& call) override {
    ++follow_calls;
    Answer(call, follow_answer);
  }

 public:
  std::vector<RuleResults::Entry> follow_answer;  // the step after the basic rule
  int follow_calls = 0;
};

// The cases copy this rule and change a few members, so a different outcome comes from those
// members.
constexpr FieldRule kNtfRsn = {.table = "notice", .field = "ntf_rsn", .no_rule_text = "Error when validating NtfRsn",
                               .adm_msg = 410, .check = 1};

class ValidatorFrameTest : public validator_test::ValidatorDemoFixture {
 protected:
  void SetUp() override {
    ValidatorDemoFixture::SetUp();
    // A skip in the base SetUp only returns from that function. Without this test the lines below
    // would work on a demo run that was not set up.
    if (IsSkipped()) return;
    Init(kGeoNotice);
    // Failures that bring no number of their own are reported under this base, hence the 7100 the
    // cases expect.
    CurNtc().ErrBase = 7100;
  }

  // Collects the output arguments of ValidateField, except the description, which the cases do not
  // compare.
  struct Outcome {
    std::string status;
    int32_t nbr = 0;
    std::string src;
  };
  Outcome Validate(const FieldRule& rule, const std::string& value) { return ValidateValue(rule, Value(value)); }
  // The value goes in twice, as the argument and through probe_.value, so the frame sees the same
  // value whichever way it reads it.
  Outcome ValidateValue(const FieldRule& rule, const Value& value) {
    Outcome out;
    std::string dscr;
    probe_.value = value;
    probe_.ValidateField(rule, RowKeys{kGeoNotice, " ", " ", 0, Value()}, probe_.value, out.nbr, out.src, dscr,
                         out.status);
    return out;
  }
  // rul_id and severity of each finding, in key order.
  std::vector<std::string> Rules() {
    std::vector<std::string> out;
    for (const std::string& line : Findings(kGeoNotice)) {
      // The line "13|2|F|..." gives a = 2, b = 4 and c = 6, and so "13:2:F". The leading 13 is the
      // validation number, which stands before the rul_id.
      const size_t a = line.find('|'), b = line.find('|', a + 1), c = line.find('|', b + 1);
      out.push_back(line.substr(0, a) + ":" + line.substr(a + 1, b - a - 1) + ":" + line.substr(b + 1, c - b - 1));
    }
    return out;
  }

  ProbeValidator probe_;
};

// "X" is not in the symbol list, so the basic rule reports it and the check with its prepared
// answer is not reached. The status stays blank because an ordinary finding is not a failure.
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
  // "R V R" ends on a run-time result and gives "E"; "R V" ends on a validation result and gives a
  // blank status despite the R before it. Entries whose kind is neither R nor V are not reported.
  const Case cases[] = {
      {"R V R", {{"7", "R", 1}, {"8", "V", 1}, {"7", "R", 1}}, "E", 3},
      {"R V", {{"7", "R", 1}, {"8", "V", 1}}, " ", 2},
      {"no kind is no result", {{"8", "", 1}, {"8", "X", 1}}, " ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the report so that the number of findings belongs to this case alone.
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
  // The look-up fails before any rule runs, so the number is ErrBase and the source names the
  // look-up routine.
  unknown.field = "no_such_column";
  Outcome out = Validate(unknown, "C");
  EXPECT_EQ(out.status, "F");
  EXPECT_EQ(out.nbr, 7100);
  EXPECT_EQ(out.src, "Error in GetValNo routine");

  // The check answers "F": nothing of it is reported.
  probe_.answer = {{"8", "V", 1}};
  // The answer still holds a finding when the status is "F", so the empty report shows that a
  // failed check's results are dropped.
  probe_.answer_status = "F";
  out = Validate(kNtfRsn, "C");
  EXPECT_EQ(out.status, "F");
  EXPECT_TRUE(Findings(kGeoNotice).empty());
}

TEST_P(ValidatorFrameTest, AFieldIsLookedUpByItsTextsAndTheRulesNowLoaded) {
  // One place for an entry that changes its texts: the later texts count.
  std::optional<FieldRule> entry(kNtfRsn);
  // A value other than the expected 13, so that finding 13 afterwards proves the look-up wrote it.
  CurNtc().CurValNo = 1;
  EXPECT_EQ(Validate(*entry, "C").status, " ");
  EXPECT_EQ(CurNtc().CurValNo, 13);
  entry->field = "no_such_column";
  EXPECT_EQ(Validate(*entry, "C").status, "F") << "no rule for the new texts";
  // The new rule is built in the same storage, so its address is the one that just failed. An
  // answer kept by address alone would still be "F" here.
  entry.emplace(kNtfRsn);
  EXPECT_EQ(Validate(*entry, "C").status, " ");

  // The field definitions re-indexed without the field, then with it again.
  RuleStore& store = nimbrel::Rules();
  // The index must point at a real entry before the field name there is changed; 0 is taken as not
  // found.
  const auto at = static_cast<size_t>(store.FirstVrDbStr("notice", "ntf_rsn"));
  ASSERT_NE(at, 0u);
  store.VrDbStr.field[at] = "ntf_rsn_gone";
  // The look-up goes through the index, so a changed name has to be followed by indexing again,
  // here and when the name is put back.
  store.IndexVrDbStr();
  const Outcome gone = Validate(kNtfRsn, "C");
  EXPECT_EQ(gone.status, "F");
  EXPECT_EQ(gone.src, "Error in GetValNo routine");
  store.VrDbStr.field[at] = "ntf_rsn";
  store.IndexVrDbStr();
  CurNtc().CurValNo = 1;
  EXPECT_EQ(Validate(kNtfRsn, "C").status, " ");
  EXPECT_EQ(CurNtc().CurValNo, 13);
}

TEST_P(ValidatorFrameTest, TheFieldDefinitionAnswersAsTheRulesNowLoadedSay) {
  // A quiet gate ends the field right after the look-up, so the context
  // shows GetValNo's answers, not the basic rule's codes.
  FieldRule quiet = kNtfRsn;
  quiet.gate = 1;
  quiet.gate_quiet = true;
  probe_.gate_holds = false;
  // The qualification is needed: the fixture has its own Rules(), which would hide the store's
  // accessor here.
  RuleStore& store = nimbrel::Rules();
  const auto at = static_cast<size_t>(store.FirstVrDbStr("notice", "ntf_rsn"));
  ASSERT_NE(at, 0u);
  struct Case {
    const char* name;
    int16_t val_no;
    std::string emi_rcp;
    std::string ntc_code;
  };
  // Copies taken before the loop changes the store, so that the last case can put the loaded
  // values back.
  const Case loaded = {"as loaded", store.VrDbStr.val_no[at], store.VrDbStr.emi_rcp[at], store.VrDbStr.ntc_code[at]};
  // If the loaded code were already "xyz", the second case could not show that the changed column
  // was read.
  ASSERT_NE(loaded.ntc_code, "xyz");
  const Case cases[] = {
      loaded,
      {"re-loaded with other columns", 977, "R", "xyz"},
      {"as loaded again", loaded.val_no, loaded.emi_rcp, loaded.ntc_code},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.VrDbStr.val_no[at] = c.val_no;
    store.VrDbStr.emi_rcp[at] = c.emi_rcp;
    store.VrDbStr.ntc_code[at] = c.ntc_code;
    store.IndexVrDbStr();
    for (int row = 0; row < 2; ++row) {  // the second row is answered from what the first kept
      // Set again for both rows with values no case expects. The second row passes only if the
      // kept answer is also written to the context.
      CurNtc().CurValNo = 1;
      CurNtc().CurMsgEmiRcp = "Q";
      CurNtc().CurNtcCode = "q";
      EXPECT_EQ(Validate(quiet, "C").status, " ");
      EXPECT_EQ(CurNtc().CurValNo, c.val_no);
      EXPECT_EQ(CurNtc().CurMsgEmiRcp, c.emi_rcp);
      EXPECT_EQ(CurNtc().CurNtcCode, c.ntc_code);
    }
  }
  EXPECT_TRUE(Findings(kGeoNotice).empty());
}

TEST_P(ValidatorFrameTest, AFindingThatCannotBeStoredEndsTheFieldWithTheRecordersError) {
  // With the report table gone, storing any finding fails. The two cases reach that failure from
  // the basic rule and from the hard-coded check.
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
    // Otherwise the text left by the first case would satisfy the second case's assertion.
    CurNtc().LostFinding.clear();
    probe_.answer = c.answer;
    const Outcome out = Validate(kNtfRsn, c.value);
    EXPECT_EQ(out.status, "E");
    EXPECT_NE(out.nbr, 0);
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the source open.
    EXPECT_EQ(out.src.rfind("Routine CreateValMsg in cErrMsg class;", 0), 0u) << out.src;
    EXPECT_FALSE(CurNtc().LostFinding.empty()) << "the run learns of the lost finding";
  }
}

TEST_P(ValidatorFrameTest, TheTableDecidesWhichFindingsAreFatal) {
  FieldRule basic_fatal = kNtfRsn;
  // The same "X" gives a blank status without this flag. With it the field ends with "F", the
  // number from ErrBase and the source text from the class traits, while the finding itself is
  // still recorded.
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
  // The flag acts on a finding, not on the check having run: with no results the status stays
  // blank.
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

  // The unchanged rule with the same value does reach the check, so the zero counts above come
  // from the changed members.
  Validate(kNtfRsn, "C");
  EXPECT_EQ(probe_.check_calls, 1);

  // A field whose gate does not hold is not validated at all.
  FieldRule plan_only = kNtfRsn;
  plan_only.runs = kPlanMode;
  MessageBlock block{kGeoNotice, " ", " ", 0, "notice", "", Value()};
  ErrorBlock error;
  // "X" would give a basic finding if the field were validated, so an empty report shows it was
  // passed over.
  probe_.value = Value("X");
  probe_.RunFields(std::span<const FieldRule>(&plan_only, 1), RowKeys{.ntc_id = kGeoNotice}, block, error);
  EXPECT_TRUE(Findings(kGeoNotice).empty());
}

TEST_P(ValidatorFrameTest, AFailedFieldRecordsItsMessageAndNeverRaisesNumberZero) {
  probe_.answer_status = "F";  // fails without an error number
  probe_.value = Value("C");
  MessageBlock block{kGeoNotice, " ", " ", 0, "notice", "", Value()};
  ErrorBlock error;
  // The check fails with error number 0. RunFields is expected to record one row for the field and
  // then raise the error under ErrBase instead of 0.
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
  // A value given where the field does not apply gets rule 0 as a warning and no check. "N" is in
  // the symbol list, so where the field applies it reaches the check. An empty value is a finding
  // under the code "all" but not under "ax97".
  const Case cases[] = {
      {"given where it does not apply", "axra", true, false, "all", "N", {"13:0:W"}, 0},
      {"given where it applies", "axra", false, false, "all", "N", {}, 1},
      {"code ra on a type R notice", "ra", true, false, "all", "N", {}, 1},
      {"empty, the rule applies to all", "ax97r", false, true, "all", " ", {"13:1:F"}, 0},
      {"empty, the rule's own code skips it", "ax97r", false, true, "ax97", " ", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs fresh demo data with its own ntc_code. The base SetUp is called directly
    // because the one of this fixture would run Init for the geo notice before the definition is
    // changed.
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
    // A probe of its own for each case, so check_calls starts at 0.
    ProbeValidator probe;
    probe.ValidateField(gated, RowKeys{.ntc_id = validator_test::kEarthNotice}, Value(c.value), nbr, src, dscr, status);
    EXPECT_EQ(status, " ");
    EXPECT_EQ(probe.check_calls, c.check_calls);
    std::vector<std::string> rules;
    for (const std::string& line : Findings(validator_test::kEarthNotice)) {
      // Same form as Rules(), which reads only the geo notice: "13|0|W|..." becomes "13:0:W",
      // taking the severity as one character.
      const size_t a = line.find('|'), b = line.find('|', a + 1);
      rules.push_back(line.substr(0, a) + ":" + line.substr(a + 1, b - a - 1) + ":" + line.substr(b + 1, 1));
    }
    EXPECT_EQ(rules, c.rules);
  }
}

// ntf_rsn as a number from 0 to 5 with one decimal: 7.25 fails both the
// format and the range, two basic validation findings.
class ValidatorFrameStepsTest : public ValidatorFrameTest {
 protected:
  void SetUp() override {
    // Passes over ValidatorFrameTest::SetUp, which would call Init before the rule tables are
    // changed. The changes come first so that Init loads them.
    validator_test::ValidatorDemoFixture::SetUp();
    if (IsSkipped()) return;
    // dupl_chk is on in the table, so in these tests the field rule's own dupl_check flag decides
    // whether the duplicate check runs.
    RulesFor(kGeoNotice)->Execute(
        "UPDATE vr_basic SET chk_type = 'R', data_type = 'N', mand_opt = 'O', f_inc_fr = 'I', value_fr = 0, "
        "f_inc_to = 'I', value_to = 5, dupl_chk = -1 WHERE val_no = 13");
    // Removes a format row the demo data may hold, so that '#.#' is the one format for the field.
    reference_->Execute("DELETE FROM rf_morvik WHERE table_name = 'notice' AND field_name = 'ntf_rsn'");
    reference_->Execute("INSERT INTO rf_morvik (table_name, field_name, format) VALUES ('notice', 'ntf_rsn', '#.#')");
    Init(kGeoNotice);
    CurNtc().ErrBase = 7100;
  }
  // rul_id:seq_no-less text of each finding, in key order.
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const std::string& line : Findings(kGeoNotice)) {
      // The text is the fourth part: "13|2|F|text|..." gives a = 2, b = 4, c = 6 and d = 11, and
      // so "2:text".
      const size_t a = line.find('|'), b = line.find('|', a + 1), c = line.find('|', b + 1), d = line.find('|', c + 1);
      out.push_back(line.substr(a + 1, b - a - 1) + ":" + line.substr(c + 1, d - c - 1));
    }
    return out;
  }
};

TEST_P(ValidatorFrameStepsTest, EveryBasicFindingWhereTheTableAsksForIt) {
  // Built with the regional decimal sign so that the value reads as the number 7.25 under any
  // regional setting.
  const std::string twice_wrong = "7" + std::string(engine::RegionalDecimal()) + "25";
  Outcome out = Validate(kNtfRsn, twice_wrong);
  EXPECT_EQ(Findings(kGeoNotice).size(), 1u);
  EXPECT_EQ(probe_.check_calls, 0);

  notices_->Execute("DELETE FROM vr_rep_det");
  FieldRule all = kNtfRsn;
  // By default the first basic finding ends the field, as the single row and the uncalled check
  // above show. With this flag both are reported and the field goes on.
  all.all_basic_findings = true;
  out = Validate(all, twice_wrong);
  EXPECT_EQ(out.status, " ");
  EXPECT_EQ(Findings(kGeoNotice).size(), 2u) << testing::PrintToString(Findings(kGeoNotice));
  EXPECT_EQ(probe_.check_calls, 1);  // the later steps still run

  notices_->Execute("DELETE FROM vr_rep_det");
  out = Validate(all, "2");
  EXPECT_TRUE(Findings(kGeoNotice).empty());
  EXPECT_EQ(probe_.check_calls, 2);
}

TEST_P(ValidatorFrameStepsTest, TheDuplicateCheckRunsUnderItsFlagBeforeTheHardCodedCheck) {
  // The two steps answer with different kinds, so the status tells their order: "E" means that the
  // check's R came after the duplicate check's V.
  probe_.dupl_answer = {{"3", "V", 1}};
  probe_.answer = {{"4", "R", 1}};
  Outcome out = Validate(kNtfRsn, "2.5");
  EXPECT_EQ(probe_.dupl_calls, 0);  // the table does not ask for it
  EXPECT_EQ(out.status, "E");

  notices_->Execute("DELETE FROM vr_rep_det");
  FieldRule dupl = kNtfRsn;
  dupl.dupl_check = true;
  out = Validate(dupl, "2.5");
  EXPECT_EQ(probe_.dupl_calls, 1);
  EXPECT_EQ(out.status, "E");  // the check's run-time result came last
  EXPECT_EQ(Texts().size(), 2u);

  // A rule without the flag does not call it, whatever the table says.
  RulesFor(kGeoNotice)->Execute("UPDATE vr_basic SET dupl_chk = 0 WHERE val_no = 13");
  // Loads the changed table. The probe keeps its count, so dupl_calls still being 1 below means no
  // further call.
  Init(kGeoNotice);
  Validate(dupl, "2.5");
  EXPECT_EQ(probe_.dupl_calls, 1);
}

TEST_P(ValidatorFrameStepsTest, CheckFindingsCarryTheParameterWhereTheTableSays) {
  struct Case {
    const char* name;
    CheckParam use;
    const char* rule;
    size_t with_param;
  };
  // The check answers rules 3 and 5. "Only rule 5" and "all but rule 3" therefore both leave the
  // parameter on rule 5 alone, one finding of two.
  const Case cases[] = {
      {"none", CheckParam::kNone, "", 0},
      {"all", CheckParam::kAll, "", 2},
      {"only rule 5", CheckParam::kOnlyRule, "5", 1},
      {"all but rule 3", CheckParam::kAllButRule, "3", 1},
  };
  probe_.answer = {{"3", "V", 1}, {"5", "V", 1}};
  probe_.answer_param = "1.42 - 1.81";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices_->Execute("DELETE FROM vr_rep_det");
    FieldRule rule = kNtfRsn;
    rule.check_param = c.use;
    rule.param_rule = c.rule;
    Validate(rule, "2.5");
    size_t with_param = 0;
    for (const std::string& text : Texts()) {
      if (text.find("(1.42 - 1.81)") == std::string::npos) continue;
      ++with_param;
      // Under kAll the finding of rule 3 carries the parameter too, so the rule number is compared
      // only in the other cases.
      if (c.use != CheckParam::kAll) { EXPECT_EQ(text.substr(0, 2), "5:"); }
    }
    EXPECT_EQ(Texts().size(), 2u);
    EXPECT_EQ(with_param, c.with_param);
  }
}

TEST_P(ValidatorFrameStepsTest, ARunTimeResultOfTheCheckMayKeepTheStatus) {
  probe_.answer = {{"3", "V", 1}, {"4", "R", 1}};
  EXPECT_EQ(Validate(kNtfRsn, "2.5").status, "E");
  FieldRule keeps = kNtfRsn;
  keeps.check_runtime_keeps_status = true;
  EXPECT_EQ(Validate(keeps, "2.5").status, " ");
}

TEST_P(ValidatorFrameStepsTest, ARunTimeResultOfTheCheckMayBeRecordedOnly) {
  probe_.answer = {{"3", "V", 1}, {"4", "R", 1}};
  FieldRule recorded = kNtfRsn;
  recorded.check_runtime_recorded_only = true;
  EXPECT_EQ(Validate(recorded, "2.5").status, " ");
  EXPECT_EQ(Texts().size(), 2u) << "both results are recorded";
  // The run-time result now comes first. The status is blank in either order.
  probe_.answer = {{"4", "R", 1}, {"3", "V", 1}};
  EXPECT_EQ(Validate(recorded, "2.5").status, " ");
}

TEST_P(ValidatorFrameStepsTest, AStepAfterTheBasicRuleEndsTheFieldWhenItFindsSomething) {
  FieldRule follow = kNtfRsn;
  follow.basic_follow_up = true;
  // A basic finding ends the field first.
  EXPECT_EQ(Validate(follow, "7" + std::string(engine::RegionalDecimal()) + "25").status, " ");
  // 7.25 already has a basic finding, so the follow-up step is not reached.
  EXPECT_EQ(probe_.follow_calls, 0);
  // Nothing after the basic rule: the later steps run.
  notices_->Execute("DELETE FROM vr_rep_det");
  EXPECT_EQ(Validate(follow, "2").status, " ");
  EXPECT_EQ(probe_.follow_calls, 1);
  EXPECT_EQ(probe_.check_calls, 1);
  // A finding of the step ends the field before the check.
  probe_.follow_answer = {{"2", "V", 1}};
  // The counts run on from the call before: follow_calls goes from 1 to 2 while check_calls stays
  // at 1, so the field ended between the two steps.
  EXPECT_EQ(Validate(follow, "2").status, " ");
  EXPECT_EQ(probe_.follow_calls, 2);
  EXPECT_EQ(probe_.check_calls, 1);
  EXPECT_EQ(Texts().size(), 1u);
}

TEST_P(ValidatorFrameStepsTest, AQuietGateEndsTheFieldWithoutAFinding) {
  FieldRule quiet = kNtfRsn;
  quiet.gate = 1;
  quiet.gate_quiet = true;
  probe_.gate_holds = false;
  CurNtc().CurValNo = 1;
  EXPECT_EQ(Validate(quiet, "7.25").status, " ");
  EXPECT_TRUE(Findings(kGeoNotice).empty());
  EXPECT_EQ(CurNtc().CurValNo, 13) << "the rule was looked up";
  EXPECT_EQ(probe_.check_calls, 0);
  // The same rule and value now give a finding, which shows that the silence before came from the
  // gate.
  probe_.gate_holds = true;
  Validate(quiet, "7.25");
  EXPECT_EQ(Findings(kGeoNotice).size(), 1u);
}

TEST_P(ValidatorFrameStepsTest, AFieldThatDoesNotApplyGetsOneFindingForAValueAndNoRule) {
  // The rules run only where both the notice condition (applies_when) and the class's own gate
  // (class_gate) hold. skips_lookup says whether the definition is looked up before the field is
  // turned away.
  struct Case {
    const char* name;
    When applies_when;
    bool class_gate;
    bool skips_lookup;
    Value value;
    std::vector<std::string> texts;  // rul_id:text
    int16_t val_no;
  };
  // A present value that does not apply gets one finding of rule 0; an absent one gets none. In
  // the last case the look-up is skipped, so CurValNo becomes 9999 instead of 13.
  const Case cases[] = {
      {"applies: the rules run", kAlways, true, false, Value("7.25"), {"2:"}, 13},
      {"notice flag off, a value", kNgR46, true, false, Value("7.25"), {"0:"}, 13},
      {"notice flag off, blank", kNgR46, true, false, Value("  "), {}, 13},
      // Values read from typed columns: only Null and Empty are absent.
      {"notice flag off, a number 0", kNgR46, true, false, Value(0.0), {"0:"}, 13},
      {"notice flag off, an integer 0", kNgR46, true, false, Value(int16_t{0}), {"0:"}, 13},
      {"notice flag off, a date", kNgR46, true, false, Value::Date(45000.0), {"0:"}, 13},
      {"notice flag off, Null", kNgR46, true, false, Value::Null(), {}, 13},
      {"notice flag off, Empty", kNgR46, true, false, Value(), {}, 13},
      {"class gate off, a value", kAlways, false, false, Value("2.5"), {"0:"}, 13},
      {"never on this kind of notice", kEarthNtc, true, true, Value("2.5"), {"0:"}, 9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices_->Execute("DELETE FROM vr_rep_det");
    CurNtc().CurValNo = 1;
    FieldRule gated = kNtfRsn;
    gated.applies_when = c.applies_when;
    gated.gate = 1;
    gated.gate_reason = "ngr46";
    gated.gate_skips_lookup = c.skips_lookup;
    probe_.gate_holds = c.class_gate;
    // The probe is shared by all cases, so its count is set back for each.
    probe_.check_calls = 0;
    const Outcome out = ValidateValue(gated, c.value);
    EXPECT_EQ(out.status, " ");
    std::vector<std::string> texts;
    for (const std::string& text : Texts()) {
      // Keeps the rul_id and its colon, "2:..." becoming "2:", because the message wording is not
      // part of the comparison.
      texts.push_back(text.substr(0, text.find(':') + 1));
      if (text[0] == '0') { EXPECT_NE(text.find("(ngr46)"), std::string::npos) << text; }
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(CurNtc().CurValNo, c.val_no);
    EXPECT_EQ(probe_.check_calls, 0);
  }
}

TEST_P(ValidatorFrameStepsTest, ARowEmissionCodeLeavesTheRulesCodeAlone) {
  CurNtc().CurMsgEmiRcp = "Q";
  Validate(kNtfRsn, "2.5");
  EXPECT_EQ(CurNtc().CurMsgEmiRcp, "B");  // the rule's, from the lookup

  CurNtc().CurMsgEmiRcp = "Q";
  // With msg_emi_rcp_of_row set, the look-up must leave CurMsgEmiRcp at "Q", where the probe above
  // had it replaced by "B". The value 7.25 ends at the basic rule, so no check is overridden.
  struct RowProbe : FieldValidatorFrame {
    RowProbe() : FieldValidatorFrame(ClassTraits{.fatal_source = "Error in Probe class", .msg_emi_rcp_of_row = true}) {}
    Value FieldValue(const FieldRule&) override { return Value("7.25"); }
  } row_probe;
  Outcome out;
  std::string dscr;
  row_probe.ValidateField(kNtfRsn, RowKeys{kGeoNotice, "BEAM", "R", 0, Value()}, Value("7.25"), out.nbr, out.src,
                          dscr, out.status);
  EXPECT_EQ(CurNtc().CurMsgEmiRcp, "Q");
  EXPECT_EQ(Findings(kGeoNotice).size(), 1u);  // the rule still found under the row's code
}

TEST_P(ValidatorFrameStepsTest, AnErrorPassedOverIsARunTimeFinding) {
  MessageBlock block{kGeoNotice, " ", " ", 0, "notice", "f_val_cat", Value("7")};
  ErrorBlock error;
  // Without an error GoOn leaves no trace: no finding, and the flag stays blank.
  GoOn(block, error, [] {});
  EXPECT_TRUE(Findings(kGeoNotice).empty());
  EXPECT_EQ(error.ErrFlag, " ");

  // The thrown error does not leave GoOn. It becomes two findings, one with the block's table,
  // field and value and one with the number and description, and the error block keeps the number.
  GoOn(block, error, [] { throw Error(3021, "cGRPset:Init", "No current record."); });
  const std::vector<std::string> rows = Findings(kGeoNotice);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].find("Unexpected error passed over"), std::string::npos) << rows[0];
  EXPECT_NE(rows[0].find("|notice|f_val_cat|7|"), std::string::npos) << rows[0];
  EXPECT_NE(rows[1].find("Error:3021;No current record."), std::string::npos) << rows[1];
  EXPECT_EQ(error.ErrFlag, "E");
  EXPECT_EQ(error.ErrNbr, 3021);

  // An error the entry raises on purpose is not passed over.
  EXPECT_EQ(Raised([&] { GoOn(block, error, [] { throw EntryError(7100, "Notice", "stop"); }); }).Number(), 7100);
  EXPECT_EQ(Findings(kGeoNotice).size(), 2u);

  // An error without a number is recorded under the class's.
  GoOn(block, error, [] { throw Error(0, "cValNotice", "bad"); });
  EXPECT_NE(Findings(kGeoNotice).back().find("Error:7100;"), std::string::npos);
}

// A parameterised suite runs only where it is instantiated. The second suite inherits the first
// one's fixture but not its tests, so each needs its own line.
INSTANTIATE_TEST_SUITE_P(Backends, ValidatorFrameTest, AllBackends(), BackendParamName());
INSTANTIATE_TEST_SUITE_P(Backends, ValidatorFrameStepsTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
