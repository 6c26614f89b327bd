// The entries of the Article-7 path: which findings end a run with which
// error, which do not, and the count of stations of type P.
#include "cValArt7.h"

#include <gtest/gtest.h>

#include "ValidatorDemoFixture.h"

namespace nimbrel {
namespace {

using validator_test::kArt7Notice;
using validator_test::kGeoNotice;

constexpr int32_t kGroup = 126500401;

// Reads back what a run has recorded, either as short keys or by message text, so that the tests
// need not repeat whole finding lines.
class ValArt7Test : public validator_test::ValidatorDemoFixture {
 protected:
  // val_no/rul_id of each finding, in key order.
  std::vector<std::string> Keys() {
    std::vector<std::string> out;
    for (const std::string& line : Findings(kArt7Notice)) {
      // A line starting "689|2|F" has its bars at 3 and 5, which gives "689/2".
      const size_t a = line.find('|'), b = line.find('|', a + 1);
      out.push_back(line.substr(0, a) + "/" + line.substr(a + 1, b - a - 1));
    }
    return out;
  }
  // The administrative or run-time message numbers recorded, through their
  // texts in the rules database.
  std::string Text(const char* rul_id, int16_t seq_no) {
    // These messages are stored under val_no 0, with "A" or "R" as the rule id and the message
    // number as seq_no.
    return basic::ToText(RulesFor(kArt7Notice)->Scalar(
        "SELECT msg_txt FROM vr_val_msg WHERE spa_earth = 'B' AND val_no = 0 AND rul_id = ? AND seq_no = ?",
        {Value(rul_id), Value(seq_no)}));
  }
  // Under whichever notice id and rule id the entry had in hand.
  bool Recorded(const char* rul_id, int16_t seq_no) {
    // Matches on the text alone, so it relies on the message being recorded exactly as the rules
    // database holds it.
    return basic::CLng(notices_->Scalar("SELECT count(*) FROM vr_rep_det WHERE msg_txt = ?",
                                        {Value(Text(rul_id, seq_no))})) > 0;
  }
};

TEST_P(ValArt7Test, NoticeFindingsThatEndTheRunAndThoseThatDoNot) {
  struct Case {
    const char* name;
    const char* notice_sql;
    bool qx_adm;
    int32_t raised;
    std::string src;
    std::vector<std::string> keys;
  };
  // In the last case 5/2 is the provision's finding and 0/A the message that goes with the raised
  // error. The bad st_cur adds no key, which shows that the run stopped first. Keys come in key
  // order, not in the order of recording.
  const Case cases[] = {
      {"adm, st_cur and d_rcv findings go on", "UPDATE notice SET adm = 'XYZ', st_cur = 'ZZ', d_rcv = '1950-01-01'",
       true, 0, "", {"7/2", "11/2", "14/2"}},
      {"d_rcv only in administration mode", "UPDATE notice SET d_rcv = '1950-01-01'", false, 0, "", {}},
      {"a provision finding is fatal and st_cur is not validated", "UPDATE notice SET prov = '11.2', st_cur = 'ZZ'",
       false, 7100, "Error in Notice class", {"0/A", "5/2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the fixture up afresh so that one case's UPDATE does not reach the next: the second
    // case expects no findings although the first has spoiled adm and st_cur.
    TearDown();
    SetUp();
    notices_->Execute(c.notice_sql);
    Init(kArt7Notice, c.qx_adm);
    // These stay 0 and empty when ValArt7 returns normally, so the same checks serve cases with
    // and without an error.
    int32_t raised = 0;
    std::string src;
    try {
      cValArt7().ValArt7(kArt7Notice);
    } catch (const Error& e) {
      raised = e.Number();
      src = e.Source();
    }
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(src, c.src);
    EXPECT_EQ(Keys(), c.keys);
  }
}

TEST_P(ValArt7Test, EntriesCalledForAnotherNoticeRecordTheirMessageAndRaise) {
  // Moves the group to the other notice while Init is still given the Article-7 one. The station
  // entry takes no notice id, so the mismatch has to show through the group's row.
  notices_->Execute("UPDATE grp SET ntc_id = ? WHERE grp_id = ?", {Value(kGeoNotice), Value(kGroup)});
  Init(kArt7Notice);
  cValArt7 v;
  struct Case {
    const char* name;
    std::function<void()> call;
    int32_t number;
    const char* source;
    int16_t msg;
  };
  // The group entry is called with the notice that now owns the group and must still raise,
  // because the run was initialised for another. A group that does not exist is treated like a
  // foreign one: same number, source and message.
  const Case cases[] = {
      {"notice", [&] { v.ValArt7(kGeoNotice); }, 7100, "Notice Class", 3},
      {"group", [&] { v.ValArt7Grp(kGeoNotice, "MER33W-DL", "E", kGroup); }, 7500, "grp Class", 15},
      {"station of a group of another notice", [&] { v.ValArt7EAsStn(kGroup, 1, 2); }, 7680, "EAsStn Class", 24},
      {"station of a group that does not exist", [&] { v.ValArt7EAsStn(999, 1, 2); }, 7680, "EAsStn Class", 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Error e = Raised(c.call);
    EXPECT_EQ(e.Number(), c.number);
    EXPECT_EQ(e.Source(), c.source);
    EXPECT_TRUE(Recorded("A", c.msg));
  }
}

TEST_P(ValArt7Test, AGroupThatCannotBeReadGetsRunTimeMessage1AndTheRunGoesOn) {
  Init(kArt7Notice);
  // Unlike the station entry, the group entry records the unreadable row and returns.
  EXPECT_NO_THROW(cValArt7().ValArt7Grp(kArt7Notice, "MER33W-DL", "E", 999));
  EXPECT_TRUE(Recorded("R", 1));
}

TEST_P(ValArt7Test, AGroupFieldWithoutDefinitionEndsTheRun) {
  // Removes the definition from the rules database before Init, so that the run starts without it.
  RulesFor(kArt7Notice)->Execute("DELETE FROM vr_db_str WHERE field = 'plan_status'");
  Init(kArt7Notice);
  const Error e = Raised([] { cValArt7().ValArt7Grp(kArt7Notice, "MER33W-DL", "E", kGroup); });
  EXPECT_EQ(e.Number(), 7500);
  // The number 7500 is also raised for a group of another notice; source and description tell the
  // two apart.
  EXPECT_EQ(e.Source(), "Error in GetValNo routine");
  EXPECT_EQ(e.Description(), "Error when validating plan_status in grp class");
  EXPECT_TRUE(Recorded("A", 609));
}

TEST_P(ValArt7Test, AStationThatCannotBeReadGetsRunTimeMessage58AndEndsTheRun) {
  Init(kArt7Notice);
  // The group belongs to the notice, so the ownership check passes and the missing seq_no 9 is
  // what fails. The error number is left open.
  const Error e = Raised([] { cValArt7().ValArt7EAsStn(kGroup, 9, 9); });
  EXPECT_NE(e.Number(), 0);
  EXPECT_TRUE(Recorded("R", 58));
}

TEST_P(ValArt7Test, MoreThanTwentyStationsOfTypePAtTheLastStationInModeB) {
  struct Case {
    const char* name;
    int p_stations;
    int16_t seq_no;
    const char* mode;
    bool finding;
  };
  // Each later case changes one condition of the first, and each change alone must suppress the
  // finding.
  const Case cases[] = {
      {"21 at the last station", 21, 2, "B", true},
      {"20 at the last station", 20, 2, "B", false},
      {"21 at another station", 21, 1, "B", false},
      {"21 in mode O", 21, 2, "O", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Station 2 is delivered with 95 degrees, which would be a finding of its own.
    notices_->Execute("UPDATE e_as_stn SET lat_deg = 4");
    // The two demo stations count as type P as well, so numbering from 3 makes p_stations the
    // total: 2 + 19 = 21 exceeds the limit, 2 + 18 = 20 does not.
    for (int16_t seq = 3; seq <= c.p_stations; ++seq) {
      notices_->Execute("INSERT INTO e_as_stn (grp_id, seq_no, stn_type) VALUES (?, ?, 'P')",
                        {Value(kGroup), Value(seq)});
    }
    Init(kArt7Notice, false, c.mode);
    cValArt7 v;
    // The demo group has two stations; the front end's count is what decides.
    EXPECT_NO_THROW(v.ValArt7EAsStn(kGroup, c.seq_no, 2));
    const std::vector<std::string> keys = Keys();
    // Counts this one key, so the check does not depend on other findings and would notice a
    // duplicate.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "9999/1"), c.finding ? 1 : 0);
    // The object keeps values of the station it has just handled, so the result differs between
    // seq_no 1 and 2.
    EXPECT_EQ(basic::ToText(v.LatgDec()), c.seq_no == 2 ? "4.9167" : "43.6");
  }
}

TEST_P(ValArt7Test, AnUnexpectedErrorBeforeTheFirstFindingIsRaisedNotSwallowed) {
  Init(kArt7Notice);
  // A rule store whose slot count runs past its slots.
  Rules().VrDbStrCount = static_cast<int16_t>(Rules().CurValTable.size() + 1);
  const Error e = Raised([] { cValArt7().ValArt7Grp(kArt7Notice, "MER33W-DL", "E", kGroup); });
  EXPECT_EQ(e.Number(), err::kSubscript);
  EXPECT_TRUE(Findings(kArt7Notice).empty());
}

// The expected values are shared, so the backends must agree on keys, numbers and sources.
INSTANTIATE_TEST_SUITE_P(Backends, ValArt7Test, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
