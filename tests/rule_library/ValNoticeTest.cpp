// The notice validator's entry: what ends a run with which finding and
// error, and the notice-wide state it leaves for the later validators.
#include "cValNotice.h"

#include <gtest/gtest.h>

#include "ValidatorDemoFixture.h"

namespace nimbrel {
namespace {

using validator_test::kGeoNotice;
using validator_test::kNonGeoNotice;

// Checks how the notice validator ends and what it leaves behind. The tests edit the notice or
// rule data, call Init and then ValNotice, and look at three results: the error caught by Raised,
// the findings read back by Texts, and the flags and values in CurNtc(). Edits go in before Init;
// changes to the context itself go in after it.
class ValNoticeTest : public validator_test::ValidatorDemoFixture {
 protected:
  // rul_id:msg_txt of each finding, in key order.
  std::vector<std::string> Texts(int32_t ntc_id) {
    std::vector<std::string> out;
    // A fixed order lets the tests compare whole vectors. Since val_no sorts first, a stop message
    // of rule A can precede a finding of rule 4, which the rule id alone would not give.
    auto st = notices_->Prepare("SELECT rul_id, msg_txt FROM vr_rep_det WHERE ntc_id = ? ORDER BY val_no, rul_id, seq_no");
    st->Bind(std::vector<Value>{Value(ntc_id)});
    while (st->Step()) out.push_back(basic::ToText(st->Get(0)) + ":" + basic::ToText(st->Get(1)));
    return out;
  }
};

TEST_P(ValNoticeTest, ANoticeIdThatIsNotTheRunsRecordsMessage3AndRaises7100) {
  Init(kGeoNotice);
  // The run was prepared for the geostationary notice, so the other id is a mismatch even though
  // that notice exists in the demo data.
  const Error e = Raised([] { cValNotice().ValNotice(kNonGeoNotice); });
  EXPECT_EQ(e.Number(), 7100);
  EXPECT_EQ(e.Source(), "Notice Class");
  EXPECT_EQ(e.Description(), "Invalid NtcId - as parameter - in Notice class ");
  // The finding is stored under the id passed in, not under the notice of the run.
  EXPECT_EQ(Texts(kNonGeoNotice),
            (std::vector<std::string>{"A:Notice id given to the notice validator is not the notice of the run"}));
}

TEST_P(ValNoticeTest, AFailingFieldRecordsItsAdministrativeMessageAndRaisesItsError) {
  struct Case {
    const char* name;
    const char* rules_sql;
    const char* notice_sql;
    std::vector<std::string> texts;
    std::string src, dscr;
  };
  // The first two cases remove a field's definition, so the error carries the source of the
  // GetValNo routine. The third adds B to the allowed symbols, so the list check passes and the
  // class's own test refuses it: the source is then the Notice class, and a finding of rule 4
  // joins the stop message.
  const Case cases[] = {
      {"a column without field definition", "DELETE FROM vr_db_str WHERE field = 'ntf_occurs'", nullptr,
       {"A:Validation of the notice stopped: fatal error in ntf_occurs"}, "Error in GetValNo routine",
       "Error when validating NtfOccurs in Notice class"},
      {"adm shares 404 with st_cur", "DELETE FROM vr_db_str WHERE \"table\" = 'notice' AND field = 'adm'", nullptr,
       {"A:Validation of the notice stopped: fatal error in adm or st_cur"}, "Error in GetValNo routine",
       "Error when validating Adm in Notice class"},
      {"a notification reason the rules let pass but the class does not",
       "INSERT INTO vr_bas_lst (spa_earth, ntc_code, emi_rcp, val_no, seq_no, sym_lst) VALUES ('S', 'all', 'B', 13, 9, "
       "'B')",
       "UPDATE notice SET ntf_rsn = 'B'",
       {"A:Validation of the notice stopped: fatal error in ntf_rsn", "4:Notification reason must be A, C, D or N"},
       "Error in Notice class", "Error when validating NtfRsn in Notice class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // The rules are changed after SetUp, which would otherwise renew them, and before Init, so
    // that the run works with the changed rules.
    RulesFor(kGeoNotice)->Execute(c.rules_sql);
    // Null where the rule change alone brings about the failure.
    if (c.notice_sql) notices_->Execute(c.notice_sql);
    Init(kGeoNotice);
    const Error e = Raised([] { cValNotice().ValNotice(kGeoNotice); });
    EXPECT_EQ(e.Number(), 7100);
    EXPECT_EQ(e.Source(), c.src);
    EXPECT_EQ(e.Description(), c.dscr);
    EXPECT_EQ(Texts(kGeoNotice), c.texts);
  }
}

// A plan notice whose category is unknown (50) or whose reason and
// provision fit no category (51) ends the notice validator with that
// administrative message.
TEST_P(ValNoticeTest, PlanNoticeWithoutAValidCategoryEndsWith50Or51) {
  using validator_test::kArt7Notice;
  struct Case {
    const char* name;
    const char* notice_sql;
    bool forget_category;
    std::string text;
    std::string fields;  // what the error adds to the text: the fields the category comes from
  };
  // The error names the fields behind the category with their values, as in (notice.ntf_rsn 'B')
  // (notice.prov '7.2'); a Null reason reads "is empty". With no category at all, nothing is
  // added.
  const Case cases[] = {
      {"reason and provision of no category", "UPDATE notice SET ntf_rsn = 'B' WHERE ntc_id = 126500004", false,
       "Combination of notification reason and provision code invalid for that notice",
       " (notice.ntf_rsn 'B') (notice.prov '7.2')"},
      {"no reason", "UPDATE notice SET ntf_rsn = NULL WHERE ntc_id = 126500004", false,
       "Combination of notification reason and provision code invalid for that notice",
       " (notice.ntf_rsn is empty) (notice.prov '7.2')"},
      {"no category at all", nullptr, true, "Execution error: planned notice could not be classified", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.notice_sql) notices_->Execute(c.notice_sql);
    Init(kArt7Notice, false, "B", "P");
    // Cleared after Init, so that the validator itself meets a plan notice without a category.
    if (c.forget_category) CurNtc().ValCatText.clear();
    const Error e = Raised([] { cValNotice().ValNotice(kArt7Notice); });
    EXPECT_EQ(e.Description(), c.text + c.fields);
    // The recorded finding holds the bare text; the field details go only into the error's
    // description.
    EXPECT_EQ(Texts(kArt7Notice), (std::vector<std::string>{"A:" + c.text}));
  }
}

TEST_P(ValNoticeTest, AnApiNoticeModifyingItsDateEndsWithNumber85AfterTheFlagsAreSet) {
  notices_->Execute("UPDATE notice SET ntf_rsn = 'A', prov = '9.1/IA,IB', f_mod_type = 'A'");
  Init(kGeoNotice);
  // A count other than 0, so that the check for 0 below proves the validator resets it.
  CurNtc().ApiIbOverlapCount = 5;
  // 85 and not the block's number 0: the front end ends such a run normally.
  EXPECT_EQ(Raised([] { cValNotice().ValNotice(kGeoNotice); }).Number(), 85);
  // The blank before the colon is the rule id: this closing message belongs to no rule, unlike the
  // stop messages of rule A.
  EXPECT_EQ(Texts(kGeoNotice), (std::vector<std::string>{" :Validation ended: v6.2.1; 2C-DATE MODIFICATION."}));
  const NoticeContext& ctx = CurNtc();
  // These hold although the call ended in an error, so they were set before it was raised. The
  // provision 9.1/IA,IB turns on both the IA and the IB flag.
  EXPECT_TRUE(ctx.IsApiNtc);
  EXPECT_TRUE(ctx.IsApiIb);
  EXPECT_TRUE(ctx.IsApiIa);
  EXPECT_EQ(ctx.ApiIbOverlapCount, 0);
}

TEST_P(ValNoticeTest, TheNoticeWideStateThatLaterValidatorsRead) {
  struct Case {
    int32_t ntc_id;
    const char* adm;
    bool ng_fss;
  };
  // XYZ is not in the administration list, yet the run finishes and the context keeps the code as
  // given.
  for (const Case& c : {Case{kGeoNotice, "F", false}, Case{kNonGeoNotice, "XYZ", true}}) {
    SCOPED_TRACE(c.ntc_id);
    TearDown();
    SetUp();
    Init(c.ntc_id);
    // ASSERT rather than EXPECT: after an early end the context checks below would say nothing
    // about a complete run.
    ASSERT_NO_THROW(cValNotice().ValNotice(c.ntc_id));
    const NoticeContext& ctx = CurNtc();
    EXPECT_EQ(ctx.CurNtcAdm, c.adm);
    EXPECT_EQ(basic::ToText(ctx.NtcActCode), "A");
    EXPECT_EQ(basic::ToText(ctx.CurNtfRsn), "N");
    EXPECT_FALSE(ctx.IsApiNtc);
    EXPECT_EQ(ctx.NgFssData, c.ng_fss);
    EXPECT_FALSE(ctx.NgR46Ntc);
  }
  // A non-geostationary notice under 9.11A by its aa_type.
  TearDown();
  SetUp();
  // Only f_aa_type differs from the delivered notice, for which the loop above found NgR46Ntc
  // false.
  notices_->Execute("UPDATE notice SET f_aa_type = 'R'");
  Init(kNonGeoNotice);
  cValNotice().ValNotice(kNonGeoNotice);
  EXPECT_TRUE(CurNtc().NgR46Ntc);
}

TEST_P(ValNoticeTest, ModeOReplacesTheNoticesEarlierFindingsOfTableNotice) {
  notices_->Execute("UPDATE notice SET adm = 'XYZ'");
  for (const char* table : {"notice", "grp"}) {
    // Both rows share notice, number 99 and rule 1, so seq_no must tell them apart. It is the
    // character code of the table name's first letter: 110 for notice, 103 for grp.
    notices_->Execute(
        "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, msg_txt, table_name) VALUES (?, 99, '1', "
        "?, 'W', 'earlier', ?)",
        {Value(kGeoNotice), Value(int16_t{static_cast<int16_t>(table[0])}), Value(table)});
  }
  Init(kGeoNotice, false, "O");
  cValNotice().ValNotice(kGeoNotice);
  // The earlier row of table notice is gone and the one of grp remains. It comes last because its
  // number 99 is higher than those of the new findings.
  EXPECT_EQ(Texts(kGeoNotice),
            (std::vector<std::string>{
                "2:notice.adm (notifying administration): value not found in the reference list rf_adm",
                "3:Notifying administration is not a member of the organisation", "1:earlier"}));
}

// Runs every test above once per backend; without it the parameterised tests would have no backend
// to run on.
INSTANTIATE_TEST_SUITE_P(Backends, ValNoticeTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
