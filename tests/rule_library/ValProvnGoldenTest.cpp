// The coordination-provision validator on the demo notices, as delivered and
// with deliberate errors: the exact findings of table provn and the error it
// raises, on both backends. The cases hold the checks of its own: the first
// row of a notice notified for coordination, the ntf_occurs gate of
// coord_prov, the agreement status of a notification, the repeated rows
// (with and without administration or organisation) and the membership of
// the administration in the organisation.
#include <gtest/gtest.h>

#include <algorithm>

#include "GroupTableFixture.h"
#include "RuleStore.h"
#include "cValProvn.h"

namespace nimbrel {
namespace {

using validator_test::kEarthNotice;
using validator_test::kGeoNotice;

// Tests of the provision validator, run through the group fixture. A test first changes demo rows
// through notices_, then calls Init for the notice, and only then runs the validator, either over
// the notice with Run or on one group with EnterGroup and a direct call. The expected findings are
// exact text, so a change of wording, severity or column order in the validator shows up here.
class ValProvnGoldenTest : public validator_test::GroupTableFixture {
 protected:
  // Takes a notice id although ValProvn itself takes a group id: one call yields the findings of
  // groups 126500101, 126500102 and 126500103 together. The result is the number of the error
  // raised, or 0 if there was none.
  int32_t Run(int32_t ntc_id) { return RunGroups(ntc_id, "ValProvn"); }
};

// Takes its argument by value, so the caller's list keeps its order. Duplicates stay in the
// result, so a finding reported twice does not equal one expected once.
std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// One scenario of the table below: the notice, the changes made to its rows, the mode of the run
// and the complete outcome expected.
struct Case {
  const char* name;
  int32_t ntc_id;
  // SQL run in the order given, and the order can matter: the lower-case case first sets agree_st
  // to 'R' in three groups and then overwrites single rows with 'o' and NULL. An empty list leaves
  // the demo data as delivered.
  std::vector<const char*> changes;
  // Passed to Init as its second argument. With true, the four 622 findings of the delivered
  // notice disappear while its 623 and 624 findings stay.
  bool qx_adm;
  int32_t raised;  // 0: none
  // Each line holds validation number, rule, severity, message, beam, direction, group id, table,
  // field, value and the seq_no of the row. So
  // "622|3|W|...|HES13E-DL|E|126500101|provn|agree_st|C|2" is the value C in row 2 of group
  // 126500101. A Null or empty value appears as a blank, as in "adm| |3".
  std::vector<std::string> findings;
};

// Every case lists all findings of table provn, not just those it is about, so a case also proves
// which checks stay silent. When a change to the demo data or to one check moves a finding, expect
// several cases to need the same edit.
TEST_P(ValProvnGoldenTest, FindingsOfTheDemoProvisions) {
  // Some outcomes follow from how checks interact. Clearing coord_prov in row 1 of group 126500101
  // makes it differ from row 2, so the 623 rule 4 repeat vanishes. An administration that already
  // failed (XYZ) gets 623 rule 2 on both rows and no repeat finding. Rule 5 applies when neither
  // administration nor organisation is named; a Null and an empty administration with organisation
  // EUT fall under rule 4. The first row for 620 is not the lowest seq_no: groups 126500102 and
  // 126500103 report row 2.
  const Case cases[] = {
      {"HESPERIA-13E as delivered",
       kGeoNotice,
       {},
       false,
       0,
       {"622|3|W|Agreement status must be O (agreement obtained) or R (refused) in a "
        "notification|HES13E-DL|E|126500101|provn|agree_st|C|1",
        "622|3|W|Agreement status must be O (agreement obtained) or R (refused) in a "
        "notification|HES13E-DL|E|126500101|provn|agree_st|C|2",
        "622|3|W|Agreement status must be O (agreement obtained) or R (refused) in a "
        "notification|HES13E-DL|E|126500102|provn|agree_st|C|1",
        "622|3|W|Agreement status must be O (agreement obtained) or R (refused) in a "
        "notification|HES13E-UL|R|126500103|provn|agree_st|A|1",
        "623|4|F|Provision repeated: same provision, agreement status, administration and organisation as an earlier "
        "row|HES13E-DL|E|126500101|provn|adm|D|2",
        "623|5|F|Provision repeated: same provision and agreement status as an earlier row, neither naming an "
        "administration or organisation|HES13E-DL|E|126500102|provn|adm| |3",
        "624|3|W|The administration is not a member of the network "
        "organisation|HES13E-UL|R|126500103|provn|ntwk_org|EUT|2"}},
      {"KERLAN-1 as delivered", kEarthNotice, {}, false, 0, {}},
      {"administration mode accepts any agreement status",
       kGeoNotice,
       {},
       true,
       0,
       {"623|4|F|Provision repeated: same provision, agreement status, administration and organisation as an earlier "
        "row|HES13E-DL|E|126500101|provn|adm|D|2",
        "623|5|F|Provision repeated: same provision and agreement status as an earlier row, neither naming an "
        "administration or organisation|HES13E-DL|E|126500102|provn|adm| |3",
        "624|3|W|The administration is not a member of the network "
        "organisation|HES13E-UL|R|126500103|provn|ntwk_org|EUT|2"}},
      {"the outcome of coordination recorded (ntf_occurs R)",
       kGeoNotice,
       {"UPDATE notice SET ntf_occurs = 'R' WHERE ntc_id = 126500001",
        "UPDATE provn SET coord_prov = NULL WHERE grp_id = 126500101 AND seq_no = 1",
        "UPDATE provn SET coord_prov = 'XX' WHERE grp_id = 126500102 AND seq_no = 1"},
       false,
       0,
       {"621|2|F|Coordination provision missing in a notice that records the outcome of coordination (ntf_occurs "
        "R)|HES13E-DL|E|126500101|provn|coord_prov| |1",
        "622|3|W|Agreement status must be O (agreement obtained) or R (refused) in a "
        "notification|HES13E-DL|E|126500101|provn|agree_st|C|1",
        "622|3|W|Agreement status must be O (agreement obtained) or R (refused) in a "
        "notification|HES13E-DL|E|126500101|provn|agree_st|C|2",
        "622|3|W|Agreement status must be O (agreement obtained) or R (refused) in a "
        "notification|HES13E-DL|E|126500102|provn|agree_st|C|1",
        "622|3|W|Agreement status must be O (agreement obtained) or R (refused) in a "
        "notification|HES13E-UL|R|126500103|provn|agree_st|A|1",
        "623|5|F|Provision repeated: same provision and agreement status as an earlier row, neither naming an "
        "administration or organisation|HES13E-DL|E|126500102|provn|adm| |3",
        "624|3|W|The administration is not a member of the network "
        "organisation|HES13E-UL|R|126500103|provn|ntwk_org|EUT|2"}},
      {"ntf_occurs r in lower case",
       kGeoNotice,
       {"UPDATE notice SET ntf_occurs = 'r' WHERE ntc_id = 126500001",
        "UPDATE provn SET coord_prov = NULL WHERE grp_id = 126500101 AND seq_no = 1"},
       false,
       0,
       {"621|1|F|provn.coord_prov (coordination provision): mandatory value missing, or value given where none is "
        "allowed|HES13E-DL|E|126500101|provn|coord_prov| |1",
        "622|3|W|Agreement status must be O (agreement obtained) or R (refused) in a "
        "notification|HES13E-DL|E|126500101|provn|agree_st|C|1",
        "622|3|W|Agreement status must be O (agreement obtained) or R (refused) in a "
        "notification|HES13E-DL|E|126500101|provn|agree_st|C|2",
        "622|3|W|Agreement status must be O (agreement obtained) or R (refused) in a "
        "notification|HES13E-DL|E|126500102|provn|agree_st|C|1",
        "622|3|W|Agreement status must be O (agreement obtained) or R (refused) in a "
        "notification|HES13E-UL|R|126500103|provn|agree_st|A|1",
        "623|5|F|Provision repeated: same provision and agreement status as an earlier row, neither naming an "
        "administration or organisation|HES13E-DL|E|126500102|provn|adm| |3",
        "624|3|W|The administration is not a member of the network "
        "organisation|HES13E-UL|R|126500103|provn|ntwk_org|EUT|2"}},
      {"notified for coordination: the first row of each group",
       kGeoNotice,
       {"UPDATE notice SET ntf_rsn = 'C' WHERE ntc_id = 126500001",
        "UPDATE provn SET agree_st = 'O' WHERE grp_id IN (126500101, 126500102, 126500103)"},
       false,
       0,
       {"620|4|W|Provisions given in a notice notified for coordination (reason C): check that they "
        "apply|HES13E-DL|E|126500101|provn|seq_no|1|1",
        "620|4|W|Provisions given in a notice notified for coordination (reason C): check that they "
        "apply|HES13E-DL|E|126500102|provn|seq_no|2|2",
        "620|4|W|Provisions given in a notice notified for coordination (reason C): check that they "
        "apply|HES13E-UL|R|126500103|provn|seq_no|2|2",
        "623|4|F|Provision repeated: same provision, agreement status, administration and organisation as an earlier "
        "row|HES13E-DL|E|126500101|provn|adm|D|2",
        "623|5|F|Provision repeated: same provision and agreement status as an earlier row, neither naming an "
        "administration or organisation|HES13E-DL|E|126500102|provn|adm| |3",
        "624|3|W|The administration is not a member of the network "
        "organisation|HES13E-UL|R|126500103|provn|ntwk_org|EUT|2"}},
      {"agreement status in lower case",
       kGeoNotice,
       {"UPDATE provn SET agree_st = 'R' WHERE grp_id IN (126500101, 126500102, 126500103)",
        "UPDATE provn SET agree_st = 'o' WHERE grp_id = 126500103 AND seq_no = 1",
        "UPDATE provn SET agree_st = NULL WHERE grp_id = 126500102 AND seq_no = 1"},
       false,
       0,
       {"622|3|W|Agreement status must be O (agreement obtained) or R (refused) in a "
        "notification|HES13E-UL|R|126500103|provn|agree_st|o|1",
        "623|4|F|Provision repeated: same provision, agreement status, administration and organisation as an earlier "
        "row|HES13E-DL|E|126500101|provn|adm|D|2",
        "623|5|F|Provision repeated: same provision and agreement status as an earlier row, neither naming an "
        "administration or organisation|HES13E-DL|E|126500102|provn|adm| |3",
        "624|3|W|The administration is not a member of the network "
        "organisation|HES13E-UL|R|126500103|provn|ntwk_org|EUT|2"}},
      {"a member named in other letter case and with blanks",
       kGeoNotice,
       {"UPDATE provn SET agree_st = 'O' WHERE grp_id IN (126500101, 126500102, 126500103)",
        "UPDATE provn SET adm = ' f ', ntwk_org = 'EUT' WHERE grp_id = 126500103 AND seq_no = 2"},
       false,
       0,
       {"623|2|F|provn.adm (administration of the provision): value not found in the reference list "
        "rf_adm|HES13E-UL|R|126500103|provn|adm|f|2",
        "623|4|F|Provision repeated: same provision, agreement status, administration and organisation as an earlier "
        "row|HES13E-DL|E|126500101|provn|adm|D|2",
        "623|5|F|Provision repeated: same provision and agreement status as an earlier row, neither naming an "
        "administration or organisation|HES13E-DL|E|126500102|provn|adm| |3"}},
      {"an organisation without an administration",
       kGeoNotice,
       {"UPDATE provn SET agree_st = 'O' WHERE grp_id IN (126500101, 126500102, 126500103)",
        "UPDATE provn SET adm = NULL, ntwk_org = 'EUT' WHERE grp_id = 126500103 AND seq_no = 2"},
       false,
       0,
       {"623|4|F|Provision repeated: same provision, agreement status, administration and organisation as an earlier "
        "row|HES13E-DL|E|126500101|provn|adm|D|2",
        "623|5|F|Provision repeated: same provision and agreement status as an earlier row, neither naming an "
        "administration or organisation|HES13E-DL|E|126500102|provn|adm| |3",
        "624|3|W|The administration is not a member of the network "
        "organisation|HES13E-UL|R|126500103|provn|ntwk_org|EUT|2"}},
      {"repeated rows whose administration already failed",
       kGeoNotice,
       {"UPDATE provn SET agree_st = 'O' WHERE grp_id IN (126500101, 126500102, 126500103)",
        "UPDATE provn SET adm = 'XYZ' WHERE grp_id = 126500101"},
       false,
       0,
       {"623|2|F|provn.adm (administration of the provision): value not found in the reference list "
        "rf_adm|HES13E-DL|E|126500101|provn|adm|XYZ|1",
        "623|2|F|provn.adm (administration of the provision): value not found in the reference list "
        "rf_adm|HES13E-DL|E|126500101|provn|adm|XYZ|2",
        "623|5|F|Provision repeated: same provision and agreement status as an earlier row, neither naming an "
        "administration or organisation|HES13E-DL|E|126500102|provn|adm| |3",
        "624|3|W|The administration is not a member of the network "
        "organisation|HES13E-UL|R|126500103|provn|ntwk_org|EUT|2"}},
      {"an empty administration and a Null one repeat each other",
       kGeoNotice,
       {"UPDATE provn SET agree_st = 'O' WHERE grp_id IN (126500101, 126500102, 126500103)",
        "UPDATE provn SET adm = NULL, ntwk_org = 'EUT' WHERE grp_id = 126500101 AND seq_no = 1",
        "UPDATE provn SET adm = '', ntwk_org = 'EUT' WHERE grp_id = 126500101 AND seq_no = 2"},
       false,
       0,
       {"623|4|F|Provision repeated: same provision, agreement status, administration and organisation as an earlier "
        "row|HES13E-DL|E|126500101|provn|adm| |2",
        "623|5|F|Provision repeated: same provision and agreement status as an earlier row, neither naming an "
        "administration or organisation|HES13E-DL|E|126500102|provn|adm| |3",
        "624|3|W|The administration is not a member of the network "
        "organisation|HES13E-DL|E|126500101|provn|ntwk_org|EUT|1",
        "624|3|W|The administration is not a member of the network "
        "organisation|HES13E-DL|E|126500101|provn|ntwk_org|EUT|2",
        "624|3|W|The administration is not a member of the network "
        "organisation|HES13E-UL|R|126500103|provn|ntwk_org|EUT|2"}},
      {"only one of two rows names an administration",
       kGeoNotice,
       {"UPDATE provn SET agree_st = 'O' WHERE grp_id IN (126500101, 126500102, 126500103)",
        "UPDATE provn SET adm = 'F' WHERE grp_id = 126500102 AND seq_no = 3"},
       false,
       0,
       {"623|4|F|Provision repeated: same provision, agreement status, administration and organisation as an earlier "
        "row|HES13E-DL|E|126500101|provn|adm|D|2",
        "624|3|W|The administration is not a member of the network "
        "organisation|HES13E-UL|R|126500103|provn|ntwk_org|EUT|2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework calls SetUp once per test, not per case, so the loop renews the fixture
    // itself. Without this the updates of one case would still be in the data of the next. The
    // last SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
    // The changes are in place before Init and the run, so both work on the altered notice.
    for (const char* sql : c.changes) notices_->Execute(sql);
    Init(c.ntc_id, c.qx_adm);
    // An EXPECT rather than an ASSERT, so the findings are still compared, and the remaining cases
    // still run, when the error number is wrong.
    EXPECT_EQ(Run(c.ntc_id), c.raised);
    // The engines sort a Null coord_prov apart (first or last), so the rows,
    // and their findings, come in another order: the findings are compared
    // as a set.
    EXPECT_EQ(Sorted(FindingsOf(c.ntc_id, {"provn"})), Sorted(c.findings));
  }
}

// Inside a transaction of the notice connection the notice's ntf_occurs is
// read once; the next transaction reads it again.
TEST_P(ValProvnGoldenTest, TheOutcomeOfCoordinationIsReadAgainInEachTransaction) {
  // Done once, before the loop: from here on only ntf_occurs changes, so it alone decides whether
  // the missing provision is reported under rule 2.
  notices_->Execute("UPDATE provn SET coord_prov = NULL WHERE grp_id = 126500101 AND seq_no = 1");
  // The value goes to "1" and back, so a value kept from the previous transaction fails in both
  // directions: the second pass would still count 1 and the third would still count 0.
  for (const std::string occurs : {"R", "1", "R"}) {
    SCOPED_TRACE(occurs);
    // Updated before BeginTrans, so the new value is already there when the transaction of this
    // pass starts.
    notices_->Execute("UPDATE notice SET ntf_occurs = ? WHERE ntc_id = 126500001", {Value(occurs)});
    Init(kGeoNotice);
    notices_->BeginTrans();
    // Must not be an ASSERT: leaving the test here would skip CommitTrans and leave the
    // transaction open.
    EXPECT_EQ(Run(kGeoNotice), 0);
    const std::vector<std::string> findings = FindingsOf(kGeoNotice, {"provn"});
    notices_->CommitTrans();
    // The closing bar in the prefix limits the count to rule 2 of validation 621. The general
    // finding for a missing mandatory value, "621|1|", is not counted.
    const auto missing = std::count_if(findings.begin(), findings.end(),
                                       [](const std::string& line) { return line.starts_with("621|2|"); });
    // With R the count is exactly 1, because only row 1 of group 126500101 lost its provision.
    EXPECT_EQ(missing, occurs == "R" ? 1 : 0);
  }
}

TEST_P(ValProvnGoldenTest, GuardsOfTheEntry) {
  Init(kGeoNotice);
  // Makes 126500101 the group of the run, so that the call with 126500102 below is a mismatch
  // although both groups belong to the same notice.
  EnterGroup(126500101, "ValProvn");
  const Error other = Raised([] { cValProvn().ValProvn(126500102); });
  EXPECT_EQ(other.Number(), 7700);
  EXPECT_EQ(other.Source(), "Provn Class");
  EXPECT_EQ(other.Description(), "Invalid GrpId - as parameter - in Provn class ");
  // The finding is filed under the group passed in, 126500102, not under the group of the run.
  // Being the only one, it also shows that the guard ends the validator before any provision row
  // is checked.
  EXPECT_EQ(FindingsOf(kGeoNotice, {"provn"}),
            std::vector<std::string>{"0|A|F|Group id given to the validator is not the group of the "
                                     "run|HES13E-DL|E|126500102|provn|grp_id|126500102|~"});
}

// A current value that cannot be stored stops the validator with a finding
// and its error, instead of leaving the group's rows unvalidated unseen.
TEST_P(ValProvnGoldenTest, AValueThatCannotBeStoredIsAFindingAndAnError) {
  Init(kGeoNotice);
  EnterGroup(126500101, "ValProvn");
  // Shortened only after Init and EnterGroup, so that the setup still works with the full array
  // and the failure comes when the validator stores its first current value, SeqNo.
  Rules().CurValNtcId.resize(1);
  const Error stored = Raised([] { cValProvn().ValProvn(126500101); });
  EXPECT_EQ(stored.Number(), 7700);
  // The leading blank is part of the expected text, here and in the description. It also explains
  // the second finding below, where "Error:7700;" is followed by a blank.
  EXPECT_EQ(stored.Source(), " error in subroutine SetCurrValue in Provn class");
  EXPECT_EQ(stored.Description(), " invalid index or invalid field name when processing SeqNo");
  // Under the validation number and rule the run left: 679, the emission
  // validator's last field (emiss.attch_c2n, which reported nothing), and
  // rule "5", the last rule that reported before it (pep_min of the group's
  // second emission).
  EXPECT_EQ(FindingsOf(kGeoNotice, {"provn"}),
            (std::vector<std::string>{
                "679|5|F|Rows of the validator could not be read|HES13E-DL|E|126500101|provn|seq_no|1|~",
                "679|5|F|Error:7700; invalid index or invalid field name when processing "
                "SeqNo|HES13E-DL|E|126500101|provn|seq_no|1|~"}));
}

// Mode "O" reads the group's keys from its row and replaces the group's
// earlier findings of the table: a client's validation of the table again,
// after a run, leaves the report as the run left it.
TEST_P(ValProvnGoldenTest, ModeOReplacesTheGroupsEarlierFindings) {
  // Reads the report afresh at each call and keeps the provn lines of all groups, so the
  // comparison at the end also notices a finding lost from a group that was not validated again.
  const auto provn = [this] {
    std::vector<std::string> out;
    for (const std::string& line : Findings(kGeoNotice)) {
      if (line.find("|provn|") != std::string::npos) out.push_back(line);
    }
    return out;
  };
  Init(kGeoNotice);
  // An ASSERT, since a run that raised an error would leave no full report to compare with.
  ASSERT_EQ(Run(kGeoNotice), 0);
  const std::vector<std::string> first = provn();
  // Guards against an empty proof: if the run had left nothing for group 126500101, there would be
  // no earlier findings to replace and the test would pass without testing anything.
  ASSERT_NE(std::count_if(first.begin(), first.end(),
                          [](const std::string& line) { return line.find("|126500101|provn|") != std::string::npos; }),
            0);
  // The second argument stays false as in the first run; with true the 622 findings would not come
  // back and the reports would differ.
  Init(kGeoNotice, false, "O");
  // Validates one group only, and without EnterGroup, because in this mode the keys come from the
  // group's row.
  EXPECT_EQ(RunAlone(kGeoNotice, [] { cValProvn().ValProvn(126500101); }), 0);
  // The delivered data gives seven provn findings, three of them in group 126500101. If the
  // earlier ones were kept, the second list would hold ten. Both are sorted because the renewed
  // findings may stand at another place in the report.
  EXPECT_EQ(Sorted(provn()), Sorted(first));
}

// Runs each TEST_P above once per backend, so the expected texts must hold on all of them without
// variants.
INSTANTIATE_TEST_SUITE_P(Backends, ValProvnGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
