// The notice-link validator on the demo plan notice ALDEBARAN-7W, as
// delivered and with deliberate errors: whether the notice must be linked
// (category, provision, plan identifier and memo remark), the exact findings
// of table ntc_lnk and the error raised, on both backends.
#include "cValNtcLnk.h"

#include <gtest/gtest.h>

#include <functional>

#include "RuleStore.h"
#include "ValidatorDemoFixture.h"
#include "cValNotice.h"

namespace nimbrel {
namespace {

using validator_test::kArt7Notice;
using validator_test::kGeoNotice;
using validator_test::kPlanNotice;

// Parameterised by backend, so the tests below run once for each backend that AllBackends()
// yields. The notice validator runs ahead of the link validator in most of them and can write
// findings of its own, so the comparisons mostly go through LinkFindings.
class ValNtcLnkGoldenTest : public validator_test::ValidatorDemoFixture {
 protected:
  // Picks rows by the table column and keeps their order. Both bars matter: the message of
  // kSelfLink also contains "ntc_lnk", but followed by a dot, so only the column itself matches
  // "|ntc_lnk|".
  std::vector<std::string> LinkFindings(int32_t ntc_id) {
    std::vector<std::string> out;
    for (const std::string& line : Findings(ntc_id)) {
      if (line.find("|ntc_lnk|") != std::string::npos) out.push_back(line);
    }
    return out;
  }

  // A plan run up to the links: the notice validator first, which stores
  // the notice's own id for the links' cross-check.
  void RunUpToLinks(int32_t ntc_id, const char* val_type = "P") {
    // Init has to come first and with the same id: the link validator refuses an id that is not
    // the run's, as AnotherNoticeIsRefused shows. The default "P" is plan mode, outside which no
    // link is asked for.
    Init(ntc_id, false, "B", val_type);
    cValNotice().ValNotice(ntc_id);
  }
};

// The deliberate error of ALDEBARAN-7W.
const std::string kSelfLink =
    "790|21|F|ntc_lnk.lnk_ntc_id (linked notice id): a notice cannot be linked to itself|~|~|~|ntc_lnk|"
    "lnk_ntc_id|126500005|~";
// Rules 3 and 4 share one message text, so the rule id alone tells a category 1 or 2 finding from
// a category 5 or 6 one. No link row exists to point at, so the value is blank.
const std::string kNoLinkCat12 =
    "790|3|F|Plan notice without a link to its notice|~|~|~|ntc_lnk|ntc_lnk| |~";
const std::string kNoLinkCat56 =
    "790|4|F|Plan notice without a link to its notice|~|~|~|ntc_lnk|ntc_lnk| |~";
// Takes away both delivered links, the one to 126500004 and the self-link, so that a case sees
// only the decision whether a link is needed.
constexpr const char* kNoLinks = "DELETE FROM ntc_lnk WHERE ntc_id = 126500005";

// One variation of the plan notice. The SQL changes are applied before the run starts, the context
// change between the notice validator and the link validator.
struct Case {
  const char* name;
  std::vector<const char*> changes;
  // The notice's category and provision as the run sees them, where the
  // case needs one the demo notices do not have.
  std::function<void(NoticeContext&)> context;
  // Compared exactly and in order. An empty list means no finding on table ntc_lnk; findings on
  // other tables are not looked at.
  std::vector<std::string> findings;
  // Statements for the rules database instead of the notice database; the default lets most cases
  // leave them out.
  std::vector<const char*> rule_changes = {};
};

TEST_P(ValNtcLnkGoldenTest, FindingsOfTheDemoPlanNotice) {
  // Sets the three category flags together so that they cannot contradict each other: category(5,
  // "4.2.16") turns ValCat56 on and the other two off. The provision is captured as a pointer,
  // which is fine for the string literals passed here.
  const auto category = [](int cat, const char* prov) {
    return [cat, prov](NoticeContext& ctx) {
      ctx.ValCat12 = cat == 1 || cat == 2;
      ctx.ValCat34 = cat == 3 || cat == 4;
      ctx.ValCat56 = cat == 5 || cat == 6;
      ctx.NtcProv = prov;
    };
  };
  const char* kPartA = "INSERT INTO ntc_memo (ntc_id, adm_remark) VALUES (126500005, 'Part A replacement')";
  // Under provision 9.1 the cases expect a link only when the plan identifier is 00UP or 00DN and
  // the memo carries the Part A remark. Both match by exact letter case, so '00up' or 'PART A
  // REPLACEMENT' turns the finding off, as does a missing memo.
  const Case cases[] = {
      {"as delivered: category 2, provision 5.1.2, linked to its Article-7 submission and to itself", {}, nullptr,
       {kSelfLink}},
      {"category 2 without a link", {kNoLinks}, nullptr, {kNoLinkCat12}},
      {"category 5, provision A30B#6.1M, without a link", {kNoLinks}, category(5, "A30B#6.1M"), {kNoLinkCat56}},
      {"category 5, provision 4.2.16: no link needed", {kNoLinks}, category(5, "4.2.16"), {}},
      {"category 3: never", {kNoLinks}, category(3, "5.1.2"), {}},
      {"category 2, provision 9.1: no link needed", {kNoLinks}, category(2, "9.1"), {}},
      {"category 2, provision 9.1, plan 00UP, a Part A replacement",
       {kNoLinks, "UPDATE notice SET plan_id = '00UP' WHERE ntc_id = 126500005", kPartA}, category(2, "9.1"),
       {kNoLinkCat12}},
      {"category 1, provision 9.1, plan 00DN, a Part A replacement",
       {kNoLinks, "UPDATE notice SET plan_id = '00DN' WHERE ntc_id = 126500005", kPartA}, category(1, "9.1"),
       {kNoLinkCat12}},
      {"the remark in other letter case",
       {kNoLinks, "UPDATE notice SET plan_id = '00UP' WHERE ntc_id = 126500005",
        "INSERT INTO ntc_memo (ntc_id, adm_remark) VALUES (126500005, 'PART A REPLACEMENT')"},
       category(2, "9.1"), {}},
      {"the plan identifier in lower case",
       {kNoLinks, "UPDATE notice SET plan_id = '00up' WHERE ntc_id = 126500005", kPartA}, category(2, "9.1"), {}},
      {"no memo", {kNoLinks, "UPDATE notice SET plan_id = '00UP' WHERE ntc_id = 126500005"}, category(2, "9.1"), {}},
      {"category 1, provision 4.1.12, no plan identifier",
       {kNoLinks, "UPDATE notice SET plan_id = NULL WHERE ntc_id = 126500005"}, category(1, "4.1.12"),
       {kNoLinkCat12}},
      // Only the first cross-check result of a link is reported.
      {"two cross-checks that the self-link fails", {}, nullptr, {kSelfLink},
       {"INSERT INTO vr_cx_chk (spa_earth, val_no, rul_id, seq_no, ntc_code, emi_rcp, chk_type, cmp_op, value_cx) "
        "VALUES ('S', 790, '22', 1, 'plan', 'B', 'F', '<>', 'x(1)')",
        "INSERT INTO vr_val_msg (\"language\", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, "
        "msg_txt) VALUES ('E', 'S', 'plan', 'B', 790, '22', 1, 'W', 'second check')"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework sets the fixture up once per test, not per case. Without this reset, the
    // deleted links and changed plan identifier of one case would still be there in the next.
    TearDown();
    SetUp();
    for (const char* sql : c.changes) notices_->Execute(sql);
    for (const char* sql : c.rule_changes) RulesFor(kPlanNotice)->Execute(sql);
    RunUpToLinks(kPlanNotice);
    // Applied after the run-up so that nothing in Init or the notice validator can overwrite it.
    // Cases without a change hold an empty function, and calling that would throw.
    if (c.context) c.context(CurNtc());
    cValNtcLnk().ValNtcLnk(kPlanNotice);
    EXPECT_EQ(LinkFindings(kPlanNotice), c.findings);
  }
}

TEST_P(ValNtcLnkGoldenTest, AMissingPlanIdentifierLeavesTheDecisionToTheProvision) {
  notices_->Execute(kNoLinks);
  notices_->Execute("UPDATE notice SET plan_id = NULL WHERE ntc_id = 126500005");
  RunUpToLinks(kPlanNotice);
  CurNtc().NtcProv = "9.1";
  // Zeroed so that the 94 expected below can only come from the link validator. The call is not
  // wrapped in Raised, so the test also fails if the missing identifier ends the run.
  CurNtc().CurErrNbr = 0;
  cValNtcLnk().ValNtcLnk(kPlanNotice);
  EXPECT_EQ(LinkFindings(kPlanNotice), std::vector<std::string>{});
  EXPECT_EQ(CurNtc().CurErrNbr, 94) << "the plan identifier cannot be read as text";
}

TEST_P(ValNtcLnkGoldenTest, RunsOutsidePlanModeAndTheArticle7SubmissionNeedNoLink) {
  notices_->Execute(kNoLinks);
  // The same notice without links gets rule 3 in plan mode; the empty validation type is the only
  // difference.
  RunUpToLinks(kPlanNotice, "");
  cValNtcLnk().ValNtcLnk(kPlanNotice);
  EXPECT_EQ(LinkFindings(kPlanNotice), std::vector<std::string>{});

  TearDown();
  SetUp();
  Init(kArt7Notice, false, "B", "P");
  cValNtcLnk().ValNtcLnk(kArt7Notice);
  EXPECT_EQ(LinkFindings(kArt7Notice), std::vector<std::string>{});
}

TEST_P(ValNtcLnkGoldenTest, AnotherNoticeIsRefused) {
  RunUpToLinks(kPlanNotice);
  const Error e = Raised([] { cValNtcLnk().ValNtcLnk(kGeoNotice); });
  EXPECT_EQ(e.Number(), 7700);
  EXPECT_EQ(e.Source(), "NtcLnk Class");
  EXPECT_EQ(e.Description(), "Invalid NtcId - as parameter - in NtcLnk class ");
  // Uses Findings and not LinkFindings because the refusal is recorded against table notice. It is
  // filed under the id that was passed in, not under the run's own notice.
  EXPECT_EQ(Findings(kGeoNotice),
            std::vector<std::string>{"0|A|F|Notice id given to the validator is not the notice of the "
                                     "run|~|~|~|notice|ntc_id|126500001|~"});
}

TEST_P(ValNtcLnkGoldenTest, LinksThatCannotBeReadEndTheRun) {
  RunUpToLinks(kPlanNotice);
  // Dropped only after the notice validator has finished, so the first read to fail is the link
  // validator's own load.
  notices_->Execute("DROP TABLE ntc_lnk");
  const Error e = Raised([] { cValNtcLnk().ValNtcLnk(kPlanNotice); });
  EXPECT_EQ(e.Number(), 7700);
  // Spelled "class" here but "Class" when another notice is refused; the comparison is exact, so
  // the two texts must stay apart.
  EXPECT_EQ(e.Source(), "NtcLnk class");
  EXPECT_EQ(e.Description(), "NtcLnk data couldn't be taken; Routine name GetNtcLnkData in NtcLnk class ");
  // Under the validation number and rule the notice validator left last;
  // the load's error is not kept, so no second row.
  EXPECT_EQ(LinkFindings(kPlanNotice),
            std::vector<std::string>{"50||F|Data of the validator could not be read|~|~|~|ntc_lnk|ntc_id|"
                                     "126500005|~"});
}

TEST_P(ValNtcLnkGoldenTest, ALinkWithoutARuleEndsTheRun) {
  // Removes the rule before the run begins. The value 126500004 in the finding below is the first
  // link, so the run stops there and the self-link is never reported.
  RulesFor(kPlanNotice)->Execute("DELETE FROM vr_db_str WHERE val_no = 790");
  RunUpToLinks(kPlanNotice);
  const Error e = Raised([] { cValNtcLnk().ValNtcLnk(kPlanNotice); });
  EXPECT_EQ(e.Number(), 7700);
  EXPECT_EQ(e.Source(), "Error in GetValNo routine");
  EXPECT_EQ(e.Description(), "Error when getting data in ModChar class");
  EXPECT_EQ(LinkFindings(kPlanNotice),
            std::vector<std::string>{"0|A|F|Validation of the notice links stopped: fatal error in "
                                     "ntc_lnk.lnk_ntc_id|~|~|~|ntc_lnk|lnk_ntc_id|126500004|~"});
}

// A link whose value cannot be stored for its cross-checks ends the run
// rather than leave it and the links after it unvalidated.
TEST_P(ValNtcLnkGoldenTest, ALinkThatCannotBeStoredEndsTheRun) {
  RunUpToLinks(kPlanNotice);
  // Emptied after the run-up, so that the store which fails is the one for the first link,
  // 126500004, and not one made by the notice validator.
  Rules().CurValValue.clear();
  const Error e = Raised([] { cValNtcLnk().ValNtcLnk(kPlanNotice); });
  EXPECT_EQ(e.Number(), 7700);
  // The leading blanks here and in the description are part of the expected text.
  EXPECT_EQ(e.Source(), " error in subroutine SetCurrValue in ntc_lnk class");
  EXPECT_EQ(e.Description(), " invalid index or invalid field name when processing lnk_ntc_id");
  EXPECT_EQ(LinkFindings(kPlanNotice),
            std::vector<std::string>{"0|A|F|Validation of the notice links stopped: fatal error in "
                                     "ntc_lnk.lnk_ntc_id|~|~|~|ntc_lnk|lnk_ntc_id|126500004|~"});
}

INSTANTIATE_TEST_SUITE_P(Backends, ValNtcLnkGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
