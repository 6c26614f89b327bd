// Changing a whole notice in place through cNOTICEset, and the record-set
// driven routines, on both backends: renumbering keeps every row of the
// notice under the new id (a walk finds no orphan), CRD and internal
// modification updates carry exactly what they should, group links and
// pages follow the groups, and frequency ranges follow the freq rows.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "BasicRuntime.h"
#include "OrphanWalk.h"
#include "RecordSetRoutines.h"
#include "RecordSetTestFixture.h"
#include "RecordingNotifier.h"
#include "cNOTICEset.h"

namespace nimbrel {
namespace {

// Puts two whole notices, 5 and 6, into the tables before a test, each referring to the other, so
// that a change to notice 5 can be checked against rows of notice 6 that must stay as they are.
// The tests call a routine and then read the tables back with plain SQL.
class NoticeMaintenanceTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so without this check the inserts
    // below would still run for a skipped backend.
    if (IsSkipped()) return;
    // SetCurrent hands back the notifier it replaces; TearDown puts that one back, so messages of
    // later tests do not land in this recorder.
    previous_ = Notifier::SetCurrent(messages_);
    Exec("INSERT INTO mask_info (mask_id) VALUES (1)");
    // Notice 5 owns groups 100 and 101 and points at notice 6 and its group 200. The next call
    // mirrors this with groups 200 and 201, so references run both ways.
    FillWholeNotice(*cn_, {5, 100, 101, 6, 200, "PA"});
    FillWholeNotice(*cn_, {6, 200, 201, 5, 100, "PB"});
  }
  void TearDown() override {
    Notifier::SetCurrent(previous_);
    NoticeDatabaseTest::TearDown();
  }
  // Reads one value as text and turns SQL Null into the word "Null", so an expectation can tell a
  // cleared column from one that holds "".
  std::string Field(const std::string& sql, std::initializer_list<Value> params = {}) {
    const Value v = cn_->Scalar(sql, params);
    return v.IsNull() ? "Null" : basic::ToText(v);
  }

  std::shared_ptr<RecordingNotifier> messages_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
};

TEST_P(NoticeMaintenanceTest, RenumberingMovesEveryRowOfTheNoticeAndLeavesOthersReferencesAlone) {
  // Row counts per table are taken first because the renumbering has to leave them equal: a row
  // left behind as a copy would raise a count, a lost one would lower it.
  const auto before = TableCounts(*cn_);
  cNOTICEset notices;
  notices.Renumntc_id(5, 9);
  EXPECT_EQ(basic::ToText(notices.CurrentObject()->ntc_id()), "9");
  EXPECT_EQ(TableCounts(*cn_), before) << "rows are moved, none copied or lost";
  // Reports and analysis results stay with the id they were made for.
  const std::set<std::string> kept = {"vr_rep_com", "vr_rep_det", "ostrel_results", "ostrel_a30b_results",
                                      "ap30b_tr_res"};
  // The walk runs without references because notice 6 still names notice 5 in ntc_lnk, as checked
  // below, and that id no longer has a notice.
  EXPECT_EQ(FindOrphans(*cn_, kept, /*with_references=*/false), std::vector<std::string>{});
  EXPECT_EQ(Count("SELECT COUNT(*) FROM sat_oper WHERE ntc_id = 9"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mask_lnk2 WHERE ntc_id = 9"), 1);
  // References held by other notices are not rewritten: the link row of notice 6 keeps the old id
  // 5.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ntc_lnk WHERE ntc_id = 6 AND lnk_ntc_id = 5"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grp WHERE ntc_id = 9"), 2);
}

TEST_P(NoticeMaintenanceTest, RenumberingOntoATakenIdFailsAfterCopyingNothing) {
  cNOTICEset notices;
  // Id 6 belongs to the second notice. The error must come before any row moves, so both groups
  // are still found under id 5 afterwards.
  auto e = Caught([&] { notices.Renumntc_id(5, 6); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Source(), "cNOTICEset:RenumNtc");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grp WHERE ntc_id = 5"), 2);
}

TEST_P(NoticeMaintenanceTest, ClearFlagsClearsTheBeamTableOfTheNoticeType) {
  // The updates of the three beam tables have no WHERE, so notice 6 is flagged too and serves as
  // the control at the end of the test.
  Exec("UPDATE s_beam SET act_code = 'A', f_cmp_rec = 'Y'");
  Exec("UPDATE e_ant SET act_code = 'A'");
  Exec("UPDATE strap SET act_code = 'A'");
  Exec("UPDATE grp SET act_code = 'M', tgt_grp_id = 1, f_fdg_reqd = 'Y' WHERE grp_id = 100");
  struct Case {
    const char* type;
    const char* s_beam;
    const char* e_ant;
    const char* strap;
  };
  // The cases run one after another on the same rows and the flags are not set again, so each line
  // expects the state reached so far. Type N clears s_beam, G then clears strap as well, and R
  // finally clears e_ant. The order of the lines therefore matters.
  const Case cases[] = {
      {"N", "Null", "A", "A"},
      {"G", "Null", "A", "Null"},
      {"R", "Null", "Null", "Null"},
  };
  cNOTICEset notices;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Exec("UPDATE notice SET ntc_type = ? WHERE ntc_id = 5", {Value(c.type)});
    notices.ClearFlags(5);
    EXPECT_EQ(Field("SELECT act_code FROM s_beam WHERE ntc_id = 5"), c.s_beam);
    EXPECT_EQ(Field("SELECT act_code FROM e_ant WHERE ntc_id = 5"), c.e_ant);
    EXPECT_EQ(Field("SELECT act_code FROM strap WHERE ntc_id = 5"), c.strap);
  }
  EXPECT_EQ(Field("SELECT act_code FROM grp WHERE grp_id = 100"), "Null");
  EXPECT_NE(Field("SELECT d_upd FROM grp WHERE grp_id = 100"), "Null") << "dated before f_fdg_reqd was cleared";
  // ClearFlags(5) was called three times, yet the beam of notice 6 keeps its flag.
  EXPECT_EQ(Field("SELECT act_code FROM s_beam WHERE ntc_id = 6"), "A");
  notices.ClearFlags(77);  // no such notice: nothing
}

// A CRD notice (5 + 200000000) modifies group 100 of notice 5 through its group 900.
class CrdUpdateTest : public NoticeMaintenanceTest {
 protected:
  static constexpr int32_t kCrd = 200000005;
  void SetUp() override {
    NoticeMaintenanceTest::SetUp();
    if (IsSkipped()) return;
    Exec("INSERT INTO notice (ntc_id, ntf_rsn) VALUES (?, 'N')", {Value(kCrd)});
    // The CRD group carries act_code 'M' and names its target in tgt_grp_id; this is the link by
    // which rows of group 900 reach group 100.
    Exec("INSERT INTO grp (grp_id, ntc_id, act_code, tgt_grp_id) VALUES (900, ?, 'M', 100)", {Value(kCrd)});
    Exec("INSERT INTO provn (grp_id, seq_no, coord_prov) VALUES (900, 1, 'NEW')");
    Exec("INSERT INTO gpub (grp_id, seq_no, pub_ref) VALUES (900, 1, 'NEW')");
    // 'OLD' on the target and 'NEW' on the CRD group make it visible which provision survives an
    // update.
    Exec("UPDATE provn SET coord_prov = 'OLD' WHERE grp_id = 100");
    // The blanks around 9.41 differ from the CRD's own row on purpose: the kind E test expects
    // this row to be replaced, so the comparison has to ignore them.
    Exec("INSERT INTO tr_aff_ntw (ntc_id, aff_ntc_id, coord_prov) VALUES (5, 6, ' 9.41 ')");
    Exec("INSERT INTO tr_aff_ntw (ntc_id, aff_ntc_id, coord_prov) VALUES (?, 6, '9.41')", {Value(kCrd)});
    Exec("INSERT INTO tr_provn (ntc_id, seq_no) VALUES (?, 7)", {Value(kCrd)});
  }
};

TEST_P(CrdUpdateTest, KindsDAndECarryProvisionsAndKindEReplacesTheAffectedNetworksOf941) {
  // The reference ends in a blank and must still be recognised as kind E.
  Exec("INSERT INTO pub_ssn (ntc_id, seq_no, ssn_ref) VALUES (?, 1, 'CR/E ')", {Value(kCrd)});
  cNOTICEset notices;
  notices.CRD_Update(kCrd);
  EXPECT_EQ(Field("SELECT coord_prov FROM provn WHERE grp_id = 100"), "NEW");
  EXPECT_EQ(Field("SELECT pub_ref FROM gpub WHERE grp_id = 100"), "NEW");
  // Provisions are moved, not copied, so none remain under the CRD group.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM provn WHERE grp_id = 900"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM tr_aff_ntw WHERE ntc_id = 5"), 2) << "the row put before and the CRD's";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM tr_aff_ntw WHERE ntc_id = 5 AND coord_prov = ' 9.41 '"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM tr_provn WHERE ntc_id = 5"), 1) << "kind E leaves tr_provn";
}

// Reason 'A' on the CRD notice selects another path than the 'N' of SetUp: general provisions of
// the group stay, publications and tr_provn are carried over, and the count of affected networks
// does not grow.
TEST_P(CrdUpdateTest, KindAKeepsTheTargetsProvisionsAndMovesTheCoordinationProvisions) {
  Exec("UPDATE notice SET ntf_rsn = 'A' WHERE ntc_id = ?", {Value(kCrd)});
  cNOTICEset notices;
  notices.CRD_Update(kCrd);
  EXPECT_EQ(Field("SELECT coord_prov FROM provn WHERE grp_id = 100"), "OLD") << "nothing replaces them, so they stay";
  EXPECT_EQ(Field("SELECT pub_ref FROM gpub WHERE grp_id = 100"), "NEW");
  // Seq_no 7 was given to the CRD's row alone, so reading it under notice 5 proves that the row
  // came from there.
  EXPECT_EQ(Field("SELECT seq_no FROM tr_provn WHERE ntc_id = 5"), "7");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM tr_aff_ntw WHERE ntc_id = 5"), 2);
}

// Covers both paths of InternalMod_Update. With reason 'N' the findings and publications of group
// 900 go to group 100; with reason 'A' the target is taken from com_el, and its date, name and
// longitude are written to notice 5.
TEST_P(CrdUpdateTest, InternalModificationCarriesFindingsOrTheTargetsDateAndName) {
  Exec("INSERT INTO fdg_ref (grp_id, seq_no, d_type) VALUES (900, 4, 'N')");
  cNOTICEset notices;
  notices.InternalMod_Update(kCrd);
  EXPECT_EQ(Field("SELECT seq_no FROM fdg_ref WHERE grp_id = 100"), "4");
  EXPECT_EQ(Field("SELECT pub_ref FROM gpub WHERE grp_id = 100"), "NEW");

  Exec("UPDATE notice SET ntf_rsn = 'A' WHERE ntc_id = 7");
  Exec("INSERT INTO notice (ntc_id, ntf_rsn) VALUES (7, 'A')");
  // The name is padded with blanks, and the geo row is expected to receive it trimmed.
  Exec(
      "INSERT INTO com_el (ntc_id, ntc_type, sat_name, long_nom, tgt_ntc_id, d_rcv) "
      "VALUES (7, 'G', ' SAT-7 ', 12.5, 5, '2021-03-04')");
  notices.InternalMod_Update(7);
  EXPECT_EQ(Field("SELECT sat_name FROM geo WHERE ntc_id = 5"), "SAT-7");
  EXPECT_EQ(Field("SELECT long_nom FROM geo WHERE ntc_id = 5"), "12.5");
  // Comparing ten characters keeps the date and ignores a time part that the text form may add.
  EXPECT_EQ(Field("SELECT d_rcv FROM notice WHERE ntc_id = 5").substr(0, 10), "2021-03-04");
  // The name changes together with the target, so a write that still reached notice 5 would show
  // up as 'X'.
  Exec("UPDATE com_el SET tgt_ntc_id = NULL, sat_name = 'X' WHERE ntc_id = 7");
  notices.InternalMod_Update(7);  // no target: nothing
  EXPECT_EQ(Field("SELECT sat_name FROM geo WHERE ntc_id = 5"), "SAT-7");
}

TEST_P(NoticeMaintenanceTest, GroupLinksJoinOverlappingRangesOnlyAndFailuresAreShown) {
  // The links that came with the notices would spoil the exact count below.
  Exec("DELETE FROM grp_lnk");
  Exec("UPDATE grp SET freq_min = 10, freq_max = 20 WHERE grp_id = 100");
  // Range 10-20 of group 100 and 20-30 of group 200 share just the end point. Group 201 starts at
  // 19, so it overlaps from 19 to 20 and gets the one link. Group 101 lies at 100-200, far from
  // both.
  Exec("UPDATE grp SET freq_min = 20, freq_max = 30 WHERE grp_id = 200");  // touches: no link
  Exec("UPDATE grp SET freq_min = 19, freq_max = 30 WHERE grp_id = 201");  // overlaps
  Exec("UPDATE grp SET freq_min = 100, freq_max = 200 WHERE grp_id = 101");
  cNOTICEset notices;
  // Starting from 7 shows whether the routine wrote the flag at all: it stays 7 when no link is
  // made and becomes -1 once one is stored.
  int16_t res_flag = 7;
  Exec("DELETE FROM com_el WHERE ntc_id = 6");
  notices.CreateGrpLinks(5, "N", res_flag);
  EXPECT_EQ(res_flag, 7) << "the linked notice is not in com_el";
  Exec("INSERT INTO com_el (ntc_id) VALUES (6)");
  // The quote inside the argument must not break the statement that uses it.
  notices.CreateGrpLinks(5, "N'X", res_flag);
  EXPECT_EQ(res_flag, -1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grp_lnk"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grp_lnk WHERE grp_id = 100 AND lnk_grp_id = 201 AND lnk_ntc_id = 6"), 1);
  EXPECT_EQ(FindOrphans(*cn_), std::vector<std::string>{});

  // Without the table the store must fail. The routine does not throw; it reports through the
  // notifier, which is why the recorder holds one message.
  Exec("DROP TABLE grp_lnk");
  notices.CreateGrpLinks(5, "N", res_flag);
  ASSERT_EQ(messages_->Messages().size(), 1u);
  // A result of 0 from rfind at position 0 means the text starts with this phrase; what follows
  // the carriage return is not compared.
  EXPECT_EQ(messages_->Texts()[0].rfind("Error storing grp_lnk for notice: 5\r", 0), 0u);
}

TEST_P(NoticeMaintenanceTest, PagesFollowReceptionBeforeEmissionThenBeamThenGroup) {
  // Groups 99 and 98 are added in falling id order. Sorting by id alone would give 98 99 100 101,
  // but group 101 is reception and comes first, 98 follows with beam A1, and 99 and 100 share B1
  // and fall back to the group id.
  Exec("INSERT INTO grp (grp_id, ntc_id, emi_rcp, beam_name) VALUES (99, 5, 'E', 'B1')");
  Exec("INSERT INTO grp (grp_id, ntc_id, emi_rcp, beam_name) VALUES (98, 5, 'E', 'A1')");
  cNOTICEset notices;
  notices.PaginateMyGroups(5);
  std::string order;
  auto rs = cn_->OpenRecordset("SELECT grp_id FROM grp WHERE ntc_id = 5 ORDER BY page_no", RecordsetType::Snapshot,
                               LockType::ReadOnly);
  for (; !rs->Eof(); rs->MoveNext()) order += basic::ToText(rs->Field(0)) + " ";
  EXPECT_EQ(order, "101 98 99 100 ");
  EXPECT_EQ(FindOrphans(*cn_), std::vector<std::string>{});
}

TEST_P(NoticeMaintenanceTest, FrequencyRangesFollowTheFreqRowsOfGroupsAndSpaceBeamsOnly) {
  // The added row brings the minimum 5 but only reaches 12. The expected 5-20 therefore needs the
  // row that group 100 already had, which supplies the 20.
  Exec(
      "INSERT INTO freq (grp_id, seq_no, ntc_id, emi_rcp, beam_name, freq_min, freq_max) "
      "VALUES (100, 2, 5, 'E', 'B1', 5, 12)");
  Exec(
      "INSERT INTO freq (grp_id, seq_no, ntc_id, emi_rcp, beam_name, freq_min, freq_max) "
      "VALUES (101, 1, 5, 'R', 'A1', NULL, NULL)");
  // Known values are set so that the Null freq row of group 101 can be seen to leave them alone.
  Exec("UPDATE grp SET freq_min = 1, freq_max = 2 WHERE grp_id = 101");
  UpdateNoticeFreqMinMax(5);
  EXPECT_EQ(
      Field("SELECT freq_min FROM grp WHERE grp_id = 100") + "-" + Field("SELECT freq_max FROM grp WHERE grp_id = 100"),
      "5-20");
  EXPECT_EQ(Field("SELECT freq_min FROM grp WHERE grp_id = 101"), "1") << "Null ranges change nothing";
  EXPECT_EQ(Field("SELECT freq_max FROM s_beam WHERE ntc_id = 5 AND beam_name = 'B1'"), "20");
}

TEST_P(NoticeMaintenanceTest, RoutinesMarkTheNoticeAndDeleteItsAntennasAndBeams) {
  SetNoticeModR(5);
  EXPECT_EQ(Field("SELECT f_mod FROM notice WHERE ntc_id = 5"), "R");
  // A missing notice is an error here, while SetDateUpdateNow below passes over the same id
  // quietly.
  EXPECT_EQ(ErrorNumber([] { SetNoticeModR(77); }), err::kObjectNotSet);

  cNOTICEset notices;
  notices.SetDateUpdateNow(6);
  EXPECT_NE(Field("SELECT d_upd FROM notice WHERE ntc_id = 6"), "Null");
  notices.SetDateUpdateNow(77);  // nothing, and no failure

  // The two provisions differ in adm and seq_no. F holds the lower number 5, yet B must become 1
  // and F 2, so the new numbers follow adm and not the old sequence.
  Exec("INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st, adm) VALUES (300, 5, 'A', 'X', 'F')");
  Exec("INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st, adm) VALUES (300, 9, 'A', 'X', 'B')");
  RenumberGroupProvns(300);
  EXPECT_EQ(Field("SELECT seq_no FROM provn WHERE grp_id = 300 AND adm = 'B'"), "1");
  EXPECT_EQ(Field("SELECT seq_no FROM provn WHERE grp_id = 300 AND adm = 'F'"), "2");

  DeleteNoticeEAnts(5);
  DeleteNoticeSBeams(5);
  EXPECT_EQ(
      Count("SELECT COUNT(*) FROM e_ant WHERE ntc_id = 5") + Count("SELECT COUNT(*) FROM s_beam WHERE ntc_id = 5"), 0);
  // The beam of notice 6 shows that the deletes are limited to the given notice.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM s_beam WHERE ntc_id = 6"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, NoticeMaintenanceTest, AllBackends(), BackendParamName());
// Tests written with TEST_P belong to the suite they name, so the derived fixture needs its own
// instantiation; it does not run the tests of its base again.
INSTANTIATE_TEST_SUITE_P(Backends, CrdUpdateTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
