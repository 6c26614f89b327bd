// The library's module routines: allocation, renumbering, remapping,
// deletion, lookups and SQL dates on both backends; then the routines that
// need no database.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "BasicRuntime.h"
#include "IdAllocation.h"
#include "IdsAndText.h"
#include "IniFile.h"
#include "Lookups.h"
#include "NoticeDeletion.h"
#include "NoticeUpdates.h"
#include "RegionalSettings.h"
#include "Remapping.h"
#include "Renumbering.h"
#include "SettingsFile.h"
#include "SqlDates.h"
#include "TamblinTestSupport.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

using namespace testing_support;

// Runs the module routines against an empty notice database. They take their connection from the
// shared state behind Tamblin() or as an argument, so the tests reach the database by the same
// route.
class DataRoutinesTest : public TamblinFixture {
 protected:
  void SetUp() override {
    TamblinFixture::SetUp();
    if (IsSkipped()) return;
    db_ = OpenNoticeDb(GetParam(), dir_);
    cTamblinParam param;
    // Sets the database for the whole module, not just for this local object: param is gone after
    // SetUp, while Cn() goes on reading the shared state.
    param.DB(db_);
  }
  // Requires a connection in the shared state; after ResetTamblinState there is none to
  // dereference.
  Connection& Cn() { return *Tamblin().gCn; }
  void Exec(const std::string& sql, std::initializer_list<Value> params = {}) { Cn().Execute(sql, params); }
  // The first column of the first row as a number; -1 for no row or Null.
  double Num(const std::string& sql, std::initializer_list<Value> params = {}) {
    // The -1 keeps a missing row apart from a stored 0, as the ids and numbers in these tests are
    // not negative.
    const Value v = Cn().Scalar(sql, params);
    return v.IsNull() ? -1 : basic::CDbl(v);
  }

  std::shared_ptr<cDb> db_;
};

// ---- allocation ----------------------------------------------------------

TEST_P(DataRoutinesTest, AllocatorsAnswerOneMoreThanTheLargestInUse) {
  // One allocation: the rows to start from, the call, and the number it has to answer.
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::function<int32_t()> allocate;
    int32_t expected;
  };
  const auto& cn = Tamblin().gCn;
  // The answer follows the largest number and fills no gap: 1, 2, 7 gives 8. Rows of another group
  // or notice, a Null pattern_id and notice ids above 200000000 do not count, so 5 beside
  // 200000001 gives 6.
  const Case cases[] = {
      {"first notice", {}, [&] { return GetNewNtcId(cn); }, 1},
      {"notice ids skip the reserved range",
       {"INSERT INTO notice (ntc_id) VALUES (5), (200000001)"}, [&] { return GetNewNtcId(cn); }, 6},
      {"only reserved notice ids", {"INSERT INTO notice (ntc_id) VALUES (200000001)"},
       [&] { return GetNewNtcId(cn); }, 1},
      {"group without rows", {}, [] { return GetNewSeqNo(10, "emiss"); }, 1},
      {"group rows 1, 2, 7",
       {"INSERT INTO emiss (grp_id, seq_no) VALUES (10, 1), (10, 2), (10, 7), (11, 50)"},
       [] { return GetNewSeqNo(10, "EMISS"); }, 8},
      {"notice rows", {"INSERT INTO history (ntc_id, seq_no) VALUES (100, 1), (100, 4), (200, 9)"},
       [] { return GetNewNtcSeqNo("history", 100); }, 5},
      {"first mask", {}, [&] { return GetNewMaskId(cn); }, 1},
      {"next mask", {"INSERT INTO mask_info (mask_id) VALUES (3)"}, [&] { return GetNewMaskId(cn); }, 4},
      {"next pattern", {"INSERT INTO ant_type (pattern_id) VALUES (7), (NULL)"},
       [&] { return GetNewPatternId(cn); }, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one database, so the tables are emptied first; otherwise rows of an earlier
    // case would raise the next answer.
    for (const char* table : {"notice", "emiss", "history", "mask_info", "ant_type"}) {
      Exec(std::string("DELETE FROM ") + table);
    }
    for (const auto& sql : c.rows) Exec(sql);
    EXPECT_EQ(c.allocate(), c.expected);
  }
}

TEST_P(DataRoutinesTest, AllocatorsRaiseRatherThanAnswerAnUnusableId) {
  // The next id would be 200000000, which is no longer given out, so the allocator raises instead
  // of running into the reserved range.
  Exec("INSERT INTO notice (ntc_id) VALUES (199999999)");
  EXPECT_EQ(ErrorNumber([&] { GetNewNtcId(Tamblin().gCn); }), err::kOverflow);
  // 32767 is the largest 16-bit number, and one more would wrap to a negative seq_no.
  Exec("INSERT INTO emiss (grp_id, seq_no) VALUES (10, 32767)");
  EXPECT_EQ(ErrorNumber([] { GetNewSeqNo(10, "emiss"); }), err::kOverflow);
  EXPECT_EQ(ErrorNumber([] { GetNewNtcId(nullptr); }), err::kObjectNotSet);
  // A table name is never text for the statement.
  EXPECT_EQ(ErrorNumber([] { GetNewSeqNo(10, "emiss WHERE 1=1; DROP TABLE grp; --"); }), err::kInvalidCall);
  EXPECT_TRUE(Cn().TableExists("grp"));
  // Without a notice table there is no id to give, and 0 would be written as one.
  Exec("DROP TABLE notice");
  // Only a nonzero number is asked for, as this error comes from the engine and the test runs on
  // more than one.
  const int32_t number = ErrorNumber([&] { GetNewNtcId(Tamblin().gCn); });
  EXPECT_NE(number, 0);
}

// ---- renumbering ---------------------------------------------------------

TEST_P(DataRoutinesTest, RenumberingAGroupsRowsCarriesIntoTheirChildRows) {
  // Names one column that refers to the parent's number, and how to find its rows again once that
  // number has changed.
  struct Link {
    const char* table;
    const char* ref;  // the parent's number, as this table holds it
    const char* tag;  // a column that tells the rows apart
    const char* group = "grp_id";  // the parent's group, as this table holds it
  };
  struct Case {
    const char* parent;
    std::vector<Link> tables;  // the parent first
  };
  // A table may refer to the parent twice: ovrl_epm has a down and an up side, each with its own
  // group column, so it stands in the list once for each. A new child table of one of these
  // parents belongs here as well as in the renumbering.
  const Case cases[] = {
      {"emiss",
       {{"emiss", "seq_no", "attch_pep"},
        {"pwr_ctrl", "seq_emiss", "seq_assgn"},
        {"mod_char", "seq_emiss", "range_agc"},
        {"carrier_fr", "seq_emiss", "seq_no"},
        {"diag_mod_char", "seq_emiss", "diag_no"},
        {"link_epm", "seq_emiss", "epm"},
        {"ovrl_epm", "seq_emi_dn", "oepm"},
        {"ovrl_epm", "seq_emi_up", "oepm", "grp_id_up"}}},
      {"assgn",
       {{"assgn", "seq_no", "chan_no"},
        {"freq", "seq_no", "bdwdth"},
        {"link_epm", "seq_assgn", "epm"},
        {"ovrl_epm", "seq_asn_dn", "oepm"},
        {"ovrl_epm", "seq_asn_up", "oepm", "grp_id_up"}}},
      {"e_as_stn",
       {{"e_as_stn", "seq_no", "lat_deg"},
        {"e_srvcls", "seq_e_as", "seq_no"},
        {"diag_e_as_stn", "seq_e_as", "diag_no"},
        {"mask_lnk2", "seq_e_as", "seq_no"},
        {"link_epm", "seq_e_as", "epm"},
        {"ovrl_epm", "seq_e_as_dn", "oepm"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parent);
    for (const auto& t : c.tables) {
      // Group 10 numbered 2 and 5; group 11 has a 5 of its own.
      for (auto [grp, seq] : {std::pair{10, 2}, {10, 5}, {11, 5}}) {
        // The tag holds the group and the old number, 10 x 10 + 2 = 102, 105 and 115, so a row can
        // still be recognised after its number has moved.
        Exec(std::string("INSERT INTO ") + t.table + " (" + t.group + ", " + t.ref + ", " + t.tag +
                 ") VALUES (?, ?, ?)",
             {Value(grp), Value(seq), Value(grp * 10 + seq)});
      }
    }
    RenumGrpChildSeqNo(c.parent, 10);
    for (const auto& t : c.tables) {
      SCOPED_TRACE(t.table);
      const std::string sql = std::string("SELECT ") + t.tag + " FROM " + t.table + " WHERE " + t.group + " = ? AND " +
                              t.ref + " = ?";
      // Numbers 2 and 5 have closed up to 1 and 2 in the parent and in the tables that refer to
      // it, while group 11 keeps its 5.
      EXPECT_EQ(Num(sql, {Value(10), Value(1)}), 102);
      EXPECT_EQ(Num(sql, {Value(10), Value(2)}), 105);
      EXPECT_EQ(Num(sql, {Value(11), Value(5)}), 115);
    }
  }
}

// The one-table carry moves a parent's rows in one statement. What stops it
// (the number taken by a row left there) reaches the caller: passed over,
// the rows would name a number their parent no longer holds. A table older
// databases lack is passed over when absent.
TEST_P(DataRoutinesTest, RenumChildSeqRefMovesTheRowsOrSaysWhyNot) {
  Exec("INSERT INTO freq (grp_id, seq_no, bdwdth) VALUES (10, 2, 2), (10, 3, 3), (11, 3, 13)");
  const std::string tag = "SELECT bdwdth FROM freq WHERE grp_id = ? AND seq_no = ?";
  // Moves 3 to the free number 4 in group 10 alone; the row with number 3 in group 11 stays. The
  // table name is accepted in upper case.
  RenumChildSeqRef("FREQ", 10, 3, 4);
  EXPECT_EQ(Num(tag, {Value(10), Value(4)}), 3);
  EXPECT_EQ(Num(tag, {Value(11), Value(3)}), 13);
  // Number 2 is still held by another row of the group, so the move from 4 fails. The two checks
  // after it show both rows where they were.
  EXPECT_NE(ErrorNumber([] { RenumChildSeqRef("freq", 10, 4, 2); }), 0);
  EXPECT_EQ(Num(tag, {Value(10), Value(2)}), 2);
  EXPECT_EQ(Num(tag, {Value(10), Value(4)}), 3);
  Exec("DROP TABLE carrier_fr");
  EXPECT_NO_THROW(RenumChildSeqRef("carrier_fr", 10, 1, 2));
}

TEST_P(DataRoutinesTest, RenumNtcSeqNoNumbersTheNoticesRowsInOrder) {
  // The rows go in out of order on purpose: the new numbers must follow the old seq_no (3, 7, 9),
  // which gives a, b, c, and not the order of insertion.
  Exec("INSERT INTO history (ntc_id, seq_no, hist_text) VALUES (100, 9, 'c'), (100, 3, 'a'), (100, 7, 'b'), "
       "(200, 5, 'x')");
  RenumNtcSeqNo("history", 100);
  const std::string sql = "SELECT hist_text FROM history WHERE ntc_id = ? AND seq_no = ?";
  EXPECT_EQ(Cn().Scalar(sql, {Value(100), Value(1)}).RawString(), "a");
  EXPECT_EQ(Cn().Scalar(sql, {Value(100), Value(2)}).RawString(), "b");
  EXPECT_EQ(Cn().Scalar(sql, {Value(100), Value(3)}).RawString(), "c");
  EXPECT_EQ(Cn().Scalar(sql, {Value(200), Value(5)}).RawString(), "x");
}

TEST_P(DataRoutinesTest, GroupIdsMoveThroughTheChildTables) {
  Exec("INSERT INTO grp (grp_id, ntc_id) VALUES (10, 100)");
  Exec("INSERT INTO emiss (grp_id, seq_no) VALUES (10, 1), (12, 1)");
  Exec("INSERT INTO srv_cls (grp_id, seq_no, stn_cls) VALUES (10, 1, 'EC')");
  Exec("INSERT INTO diag_grp (grp_id) VALUES (10)");
  // Group 12 is there to show that only rows of group 10 move, and diag_grp that a table without
  // seq_no moves too.
  RenumGrpIdInChildTables(10, 20);
  EXPECT_EQ(Num("SELECT count(*) FROM emiss WHERE grp_id = 20"), 1);
  EXPECT_EQ(Num("SELECT count(*) FROM emiss WHERE grp_id = 12"), 1);
  EXPECT_EQ(Num("SELECT count(*) FROM srv_cls WHERE grp_id = 20"), 1);
  EXPECT_EQ(Num("SELECT count(*) FROM diag_grp WHERE grp_id = 20"), 1);
  EXPECT_EQ(Num("SELECT count(*) FROM grp WHERE grp_id = 10"), 1);  // the group's own row is not moved here

  // Tables older databases lack are passed over; the others are not.
  Exec("DROP TABLE ovrl_epm");
  EXPECT_NO_THROW(RenumGrpIdInTable("ovrl_epm", 20, 30));
  Exec("DROP TABLE emiss");
  // The error names the routine that was at work, so a caller can tell from the source which step
  // failed.
  const Error e = CaughtError([] { RenumGrpIdInTable("emiss", 20, 30); });
  EXPECT_EQ(e.Source(), "cgrpset:Renumgrp_id");
  EXPECT_NE(e.Number(), 0);
}

TEST_P(DataRoutinesTest, NoticeIdsMoveThroughTheNoticeLevelTables) {
  Exec("INSERT INTO com_el (ntc_id) VALUES (100)");
  Exec("INSERT INTO history (ntc_id, seq_no) VALUES (100, 1), (100, 2)");
  Exec("INSERT INTO grp (grp_id, ntc_id) VALUES (10, 100)");
  Exec("INSERT INTO ntc_lnk (ntc_id, lnk_ntc_id) VALUES (100, 5)");
  // The target already has one association: that row cannot move, the other does.
  Exec("INSERT INTO adm_assoc (ntc_id, adm) VALUES (100, 'F'), (100, 'D'), (101, 'D')");
  // The two association rows of 100 are tried separately: F moves, and D stays because 101 already
  // has a D. That leaves 101 with two rows and 100 with one.
  RenumNoticeLevelNtcId(100, 101);
  for (const char* table : {"com_el", "history", "grp", "ntc_lnk"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Num(std::string("SELECT count(*) FROM ") + table + " WHERE ntc_id = 100"), 0);
  }
  EXPECT_EQ(Num("SELECT count(*) FROM history WHERE ntc_id = 101"), 2);
  EXPECT_EQ(Num("SELECT count(*) FROM adm_assoc WHERE ntc_id = 101"), 2);
  EXPECT_EQ(Num("SELECT count(*) FROM adm_assoc WHERE ntc_id = 100 AND adm = 'D'"), 1);

  // Elsewhere a row that cannot move stops the move, with nothing moved.
  Exec("INSERT INTO history (ntc_id, seq_no) VALUES (102, 1), (102, 5)");
  // Notice 101 already holds numbers 1 and 2 from the move above. Row 1 of 102 collides and row 5
  // would fit, yet both stay: in this table it is all or nothing.
  const Error e = CaughtError([] { RenumTableNtcId("history", 102, 101); });
  EXPECT_EQ(e.Source(), "RenumNetworkLevel");
  EXPECT_EQ(Num("SELECT count(*) FROM history WHERE ntc_id = 102"), 2);
}

// ---- remapping -----------------------------------------------------------

TEST_P(DataRoutinesTest, RemapsApplyEveryPairAtOnce) {
  using Remap = std::function<void(std::span<const GrpIdPair>)>;
  // One remapping routine with the rows it works on and the query that reads back a single
  // remapped id.
  struct Case {
    const char* what;
    std::vector<std::string> rows;  // rows 1 and 2 (ids 10 and 20) in scope, row 3 (id 10) outside it
    std::string read;               // the remapped id of row ?
    Remap remap;
  };
  const auto& cn = Tamblin().gCn;
  const char* groups = "INSERT INTO grp (grp_id, ntc_id) VALUES (1, 100), (2, 100), (3, 200)";
  // Five of the six routines keep to the groups of notice 100 and must leave row 3, of notice 200,
  // at 10. The one for c2i_se takes no notice, so its row 3 holds 40, an id that no pair mentions.
  const Case cases[] = {
      {"pl_strap",
       {groups, "INSERT INTO pl_strap (ntc_id, grp_id_dn, grp_id_up) VALUES (100, 1, 10), (100, 2, 20), (200, 3, 10)"},
       "SELECT grp_id_up FROM pl_strap WHERE grp_id_dn = ?",
       [&](auto pairs) { RemapPlStrapGrpIdUp(cn, pairs, 100); }},
      {"ovrl_epm",
       {groups, "INSERT INTO ovrl_epm (grp_id, grp_id_up) VALUES (1, 10), (2, 20), (3, 10)"},
       "SELECT grp_id_up FROM ovrl_epm WHERE grp_id = ?",
       [&](auto pairs) { RemapOvrlEpmGrpIdUp(cn, pairs, 100); }},
      {"ap30b_ref_agg",
       {groups, "INSERT INTO ap30b_ref_agg (grp_id_dn, grp_id_up) VALUES (1, 10), (2, 20), (3, 10)"},
       "SELECT grp_id_up FROM ap30b_ref_agg WHERE grp_id_dn = ?",
       [&](auto pairs) { RemapAp30bRefAggGrpIdUp(cn, pairs, 100); }},
      {"ap30b_ref_agg of a target",
       {groups, "INSERT INTO ap30b_ref_agg (grp_id_dn, grp_id_up) VALUES (1, 10), (2, 20), (3, 10)"},
       "SELECT grp_id_up FROM ap30b_ref_agg WHERE grp_id_dn = ?",
       [&](auto pairs) { RemapAp30bRefAggGrpIdUpTarget(cn, 100, pairs); }},
      {"c2i_se",
       {"INSERT INTO c2i_se (seq_e_as, grp_id_aup) VALUES (1, 10), (2, 20), (3, 40)"},
       "SELECT grp_id_aup FROM c2i_se WHERE seq_e_as = ?",
       [&](auto pairs) { RemapC2iSeGrpIdAup(cn, pairs); }},
      {"grp",
       {"INSERT INTO grp (grp_id, ntc_id, spl_grp_id) VALUES (1, 100, 10), (2, 100, 20), (3, 200, 10)"},
       "SELECT spl_grp_id FROM grp WHERE grp_id = ?",
       [&](auto pairs) { RemapGrpSplGrpId(cn, pairs, 100); }},
  };
  // Listed first to last, so that one pair after another would chain 10 -> 20 -> 30.
  const GrpIdPair pairs[] = {{10, 20}, {20, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* table : {"grp", "pl_strap", "ovrl_epm", "ap30b_ref_agg", "c2i_se"}) {
      Exec(std::string("DELETE FROM ") + table);
    }
    for (const auto& sql : c.rows) Exec(sql);
    // An empty list of pairs is allowed and changes nothing.
    c.remap({});
    EXPECT_EQ(Num(c.read, {Value(1)}), 10);
    c.remap(pairs);
    // Applied at once, 10 becomes 20 and 20 becomes 30. One after the other, row 1 would end at 30
    // as well.
    EXPECT_EQ(Num(c.read, {Value(1)}), 20);
    EXPECT_EQ(Num(c.read, {Value(2)}), 30);
    const bool scoped = std::string(c.what) != "c2i_se";
    EXPECT_EQ(Num(c.read, {Value(3)}), scoped ? 10 : 40);
  }

  // Without the table: the target's remap ends quietly, the group cloner's raises.
  Exec("DROP TABLE ap30b_ref_agg");
  // The table is gone for both calls; callers of the second have to be ready for an error where
  // callers of the first are not.
  EXPECT_NO_THROW(RemapAp30bRefAggGrpIdUpTarget(cn, 100, pairs));
  EXPECT_NE(ErrorNumber([&] { RemapAp30bRefAggGrpIdUp(cn, pairs, 100); }), 0);
  Exec("DROP TABLE ovrl_epm");
  EXPECT_NO_THROW(RemapOvrlEpmGrpIdUp(cn, pairs, 100));
}

// ---- deletion and small updates --------------------------------------------

TEST_P(DataRoutinesTest, DeleteRoutinesRemoveEveryRowOfTheNoticeAndNoOther) {
  // One delete routine, its table, and the columns needed to give a notice more than one row
  // there.
  struct Case {
    void (*remove)(int32_t);
    const char* table;
    std::vector<const char*> keys;  // key columns besides ntc_id; none: one row per notice
  };
  const Case cases[] = {
      {DeleteNoticeComEl, "com_el", {}},          {DeleteNoticeMemos, "ntc_memo", {"adm_remark"}},
      {DeleteNoticeNonGeo, "non_geo", {}},        {DeleteNoticeStraps, "strap", {"strp_id"}},
      {DeleteNoticeVrsNtwk, "vrs_ntwk", {}},      {DeleteNoticeNgmas, "ngma", {"ngma_id"}},
      {DeleteNoticeAttachments, "attch", {"attch_no"}}, {DeleteNoticeOrbits, "orbit", {"orb_id"}},
      {DeleteNoticePhases, "phase", {"orb_id", "orb_sat_id"}}, {DeleteNoticePubSsn, "pub_ssn", {"seq_no"}},
      {DeleteNoticeEStn, "e_stn", {}},            {DeleteNoticeHorElevs, "hor_elev", {"azm"}},
      {DeleteNoticePlStraps, "pl_strap", {"grp_id_dn"}}, {DeleteNoticeGeo, "geo", {}},
      {DeleteNoticeHistory, "history", {"seq_no"}}, {DeleteNoticeOverlaps, "overlap", {"freq_min"}},
      {DeleteNoticeFreqs, "freq", {"grp_id", "seq_no"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    std::string columns = "ntc_id";
    std::string marks = "?";
    for (const char* key : c.keys) {
      columns += std::string(", ") + key;
      marks += ", ?";
    }
    const std::string insert = std::string("INSERT INTO ") + c.table + " (" + columns + ") VALUES (" + marks + ")";
    // Builds a row whose key columns all get the same number, notice id plus k: 101 and 102 for
    // notice 100, 201 for notice 200. The column adm_remark gets k as text instead.
    auto add = [&](int32_t ntc_id, int32_t k) {
      std::vector<Value> values{Value(ntc_id)};
      for (const char* key : c.keys) {
        if (std::string(key) == "adm_remark") values.emplace_back(std::to_string(k));
        else values.emplace_back(ntc_id + k);  // distinct across notices too (freq's grp_id)
      }
      Cn().Execute(insert, values);
    };
    add(100, 1);
    // A second row is possible only where there are further key columns. It shows that the routine
    // removes all rows of the notice and not just the first.
    if (!c.keys.empty()) add(100, 2);
    // The row of notice 200 would be lost if the routine deleted without its condition on ntc_id.
    add(200, 1);
    c.remove(100);
    const std::string count = std::string("SELECT count(*) FROM ") + c.table + " WHERE ntc_id = ?";
    EXPECT_EQ(Num(count, {Value(100)}), 0);
    EXPECT_EQ(Num(count, {Value(200)}), 1);
  }
}

TEST_P(DataRoutinesTest, SmallNoticeUpdatesTouchOnlyTheNotice) {
  Exec("INSERT INTO strap (ntc_id, strp_id, act_code, f_cmp_rec) VALUES (100, 1, 'A', 'Y'), (200, 1, 'A', 'Y')");
  // Clears f_cmp_rec together with act_code, and only for the notice given: the row of notice 200
  // keeps its A.
  ClearTableActCode("STRAP", 100);
  EXPECT_EQ(Num("SELECT count(*) FROM strap WHERE act_code IS NULL AND f_cmp_rec IS NULL"), 1);
  EXPECT_EQ(Num("SELECT count(*) FROM strap WHERE ntc_id = 200 AND act_code = 'A'"), 1);

  Exec("INSERT INTO grp (grp_id, ntc_id, f_fdg_reqd) VALUES (1, 100, 'Y'), (2, 100, NULL), (3, 200, 'Y')");
  // The notice id may come as text. Group 1 alone meets both conditions, notice 100 and a set
  // f_fdg_reqd, so the other two keep a Null date.
  SetFdgGroupsUpdateDate(Value("100"));
  const Value d_upd = Cn().Scalar("SELECT d_upd FROM grp WHERE grp_id = 1");
  ASSERT_TRUE(d_upd.IsDate()) << d_upd.Debug();
  // The stored value is the day without a time, which is why it can equal Today exactly.
  EXPECT_EQ(d_upd.RawDouble(), basic::Today());
  EXPECT_EQ(Num("SELECT count(*) FROM grp WHERE d_upd IS NULL"), 2);
  EXPECT_EQ(ErrorNumber([] { SetFdgGroupsUpdateDate(Value::Null()); }), err::kInvalidUseOfNull);
}

// ---- lookups ---------------------------------------------------------------

TEST_P(DataRoutinesTest, NoticeCategoryFollowsTheNotificationReason) {
  struct Case {
    const char* ntf_rsn;
    const char* ntc_type;
    const char* prov;     // nullptr: Null
    const char* plan_id;  // nullptr: Null
    const char* category;
  };
  // Reason N needs a second look: plan A30B makes it PLAN_NOTIF, type R makes it ASTRO, and the
  // rest is APS4. An empty plan_id counts as no plan, and an unknown reason such as X answers the
  // empty text.
  const Case cases[] = {
      {"A", "S", nullptr, nullptr, "ADVP"},     {"B", "S", "A30-30A", nullptr, "AR2A"},
      {"P", "S", "RR11.2", nullptr, "PLAN"},    {"C", "S", nullptr, nullptr, "APS4"},
      {"D", "S", nullptr, nullptr, "APS4"},     {"N", "S", nullptr, "A30B", "PLAN_NOTIF"},
      {"N", "R", nullptr, nullptr, "ASTRO"},    {"N", "S", nullptr, "", "APS4"},
      {"U", "S", nullptr, nullptr, "RS49"},     {"X", "S", nullptr, nullptr, ""},
  };
  // Keeps Null and the empty text apart, as the plan_id cases need both.
  auto text = [](const char* s) { return s == nullptr ? Value::Null() : Value(s); };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ntf_rsn) + " " + c.ntc_type);
    Exec("DELETE FROM notice");
    Exec("INSERT INTO notice (ntc_id, ntf_rsn, ntc_type, prov, plan_id) VALUES (100, ?, ?, ?, ?)",
         {Value(c.ntf_rsn), Value(c.ntc_type), text(c.prov), text(c.plan_id)});
    EXPECT_EQ(basic::ToText(GetNoticeCategory(100)), c.category);
  }
  // A notice that does not exist gives the empty text, but one whose reason is Null raises.
  EXPECT_EQ(basic::ToText(GetNoticeCategory(999)), "");
  Exec("UPDATE notice SET ntf_rsn = NULL");
  EXPECT_EQ(ErrorNumber([] { GetNoticeCategory(100); }), err::kInvalidUseOfNull);
}

TEST_P(DataRoutinesTest, SingleValueLookups) {
  // The rows are chosen so that many lookups can be asked for a hit, a Null and a missing row; for
  // GetNoticeStCur these are 100, 101 and 999, and the last two both answer the empty text.
  Exec("INSERT INTO notice (ntc_id, st_cur, ntf_rsn) VALUES (100, '07', 'N'), (101, NULL, 'A'), (102, '01', 'N')");
  Exec("INSERT INTO pub_ssn (ntc_id, seq_no, ssn_ref) VALUES (100, 1, ' CR/E '), (100, 2, 'CR/D'), (102, 1, 'CR/E')");
  Exec("INSERT INTO com_el (ntc_id) VALUES (100)");
  Exec("INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, act_code, sr_type) VALUES (100, 'E', ' B1', 'A', 'S')");
  Exec("INSERT INTO e_ant (ntc_id, emi_rcp, beam_name, act_code) VALUES (100, 'R', 'A1', 'M')");
  Exec("INSERT INTO grp (grp_id, ntc_id, spl_grp_id) VALUES (10, 100, 7), (11, 100, NULL)");
  Exec("INSERT INTO emiss (grp_id, seq_no, design_emi) VALUES (10, 1, 'SENSOR'), (10, 2, '1M00G7W')");
  Exec("INSERT INTO srv_cls (grp_id, seq_no, stn_cls) VALUES (10, 1, 'EC'), (10, 2, 'ER'), (10, 3, 'EC')");
  Exec("INSERT INTO ant_type (pattern_id, f_ant_type, emi_rcp) VALUES (12, 'ND', 'R'), (13, 'ND', 'E')");
  Exec("INSERT INTO kadrix_ooak (version_no) VALUES (5), (NULL), (6)");
  const auto& cn = Tamblin().gCn;

  EXPECT_EQ(GetNoticeStCur(100), "07");
  EXPECT_EQ(GetNoticeStCur(101), "");
  EXPECT_EQ(GetNoticeStCur(999), "");
  // Notice 101 has no pub_ssn row and answers A, the same letter as its reason. Notice 100 has
  // reason N and answers D, as in its CR/D reference.
  EXPECT_EQ(GetCrdLetter(101), "A");
  EXPECT_EQ(GetCrdLetter(100), "D");
  EXPECT_EQ(GetCrSsnLetter(102), "E");
  EXPECT_EQ(GetCrSsnLetter(999), "");
  // The beam is stored with a leading blank. GetBeamActCode compares the name as it stands, so B1
  // finds nothing, while GetBeamSrType ignores blanks at both ends.
  EXPECT_EQ(GetBeamActCode(100, " B1", "E"), "A");
  EXPECT_EQ(GetBeamActCode(100, "B1", "E"), "");
  EXPECT_EQ(GetEAntActCode(100, "A1", "R"), "M");
  EXPECT_EQ(GetBeamSrType(100, "B1 ", "E"), "S");
  EXPECT_EQ(CountGrpRows(10, "emiss"), 1);  // sensors left out
  EXPECT_EQ(CountGrpRows(10, "EMISS"), 2);  // only the lower-case name leaves them out
  EXPECT_EQ(CountGrpRows(99, "srv_cls"), 0);
  // A class that occurs twice is listed once, and the last class is followed by a comma too;
  // HasEarthStnCls is given lists of this form.
  EXPECT_EQ(GetGrpStnClsList(10), "EC,ER,");
  EXPECT_EQ(GetGrpStnClsList(99), "");
  // A Null and a missing group both answer 0, so a caller cannot tell them apart.
  EXPECT_EQ(GetSplGrpId(10), 7);
  EXPECT_EQ(GetSplGrpId(11), 0);
  EXPECT_EQ(GetSplGrpId(99), 0);
  // Both patterns are of type ND, and the second condition decides for 13. Column names match in
  // either case.
  const ColumnEquals receiving[] = {{"F_ANT_TYPE", Value("ND")}, {"emi_rcp", Value("E")}};
  EXPECT_EQ(GetPatternIdWhere(cn, receiving), 13);
  // The values are bound but the column names become part of the statement, so a name that is not
  // a plain column is refused before anything runs.
  const ColumnEquals injected[] = {{"1=1 OR pattern_id", Value(1)}};
  EXPECT_EQ(ErrorNumber([&] { GetPatternIdWhere(cn, injected); }), err::kInvalidCall);
  EXPECT_EQ(GetComElNtcId(cn, 100), 100);
  EXPECT_EQ(GetComElNtcId(cn, 101), 0);
  EXPECT_EQ(GetDbVersionNo(), 6);
  // A database without the version table simply has version 0, whereas the missing beam table
  // below is an error.
  Exec("DROP TABLE kadrix_ooak");
  EXPECT_EQ(GetDbVersionNo(), 0);
  Exec("DROP TABLE s_beam");
  EXPECT_EQ(CaughtError([] { GetBeamActCode(100, "B1", "E"); }).Source(), "errDBAccess");
}

TEST_P(DataRoutinesTest, SqlDateLiteralsWorkInTheEnginesStatements) {
  const double day = basic::DateSerial(2024, 3, 5) + basic::TimeSerial(14, 30, 0);
  // The literal is written for the engine in use, and the time of 14:30 does not go into it.
  const std::string literal = FormatSqlDate(day);
  ASSERT_FALSE(literal.empty());
  Exec("INSERT INTO grp (grp_id, d_upd) VALUES (1, " + literal + ")");
  Exec("INSERT INTO grp (grp_id, d_upd) VALUES (2, ?)", {Value::Date(basic::DateSerial(2024, 3, 5))});
  EXPECT_EQ(Cn().Scalar("SELECT d_upd FROM grp WHERE grp_id = 1").RawDouble(), basic::DateSerial(2024, 3, 5));
  // A literal and a bound date of the same day are the same value to the engine.
  EXPECT_EQ(Num("SELECT count(*) FROM grp WHERE d_upd = " + literal), 2);
  // This has to come last: it removes the connection that Cn() needs. Without an engine to write
  // for, no literal can be formed.
  ResetTamblinState();
  EXPECT_EQ(ErrorNumber([&] { FormatSqlDate(day); }), err::kObjectNotSet);
}

INSTANTIATE_TEST_SUITE_P(Backends, DataRoutinesTest, AllBackends(), BackendParamName());

// ---- routines without a database -------------------------------------------

TEST(IdsAndTextTest, YearFromId) {
  // An offset of 100000000 or 200000000 comes off first, and the digits before the last six give
  // the year: 298123456 becomes 98123456, so 98 and 1998. Values up to 49 belong to the 2000s and
  // from 50 to the 1900s; with six digits or fewer the year is 2000.
  const std::pair<int32_t, int16_t> cases[] = {
      {105123456, 2005},  // 7 digits left: the first digit
      {98123456, 1998},   {12123456, 2012},  {123456, 2000},   {1234, 2000},
      {200001234, 2000},  // 200000000 off, 4 digits
      {100000000, 2010},  // not above 100000000: nothing off, "10"
      {298123456, 1998},  {49123456, 2049},  {50123456, 1950},
  };
  for (auto [id, year] : cases) EXPECT_EQ(GetYearFromId(id), year) << id;
  EXPECT_TRUE(IsHighRangeId(200000001));
  EXPECT_FALSE(IsHighRangeId(200000000));
}

TEST(IdsAndTextTest, DegreesMinutesSeconds) {
  struct Case {
    const char* hemisphere;
    int16_t d, m, s;
    float expected;
  };
  // Minutes count 1/60 and seconds 1/3600 of a degree, so 1 degree 36 seconds is 1.01. Only
  // upper-case S and W turn the sign; a lower-case s gives a positive value.
  const Case cases[] = {
      {"S", 10, 30, 0, -10.5f}, {"s", 10, 30, 0, 10.5f}, {"W", 1, 0, 36, -1.01f}, {"", 0, 0, 0, 0.0f},
      {"N", 45, 15, 0, 45.25f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(DmsToDecimal(c.hemisphere, c.d, c.m, c.s), c.expected) << c.hemisphere;
}

TEST(IdsAndTextTest, GroupIdPositionsSkipTheEmptyLastEntry) {
  const Value ids[] = {Value(int32_t{10}), Value(int32_t{20}), Value(int32_t{30})};
  // Positions count from 1, which leaves 0 for not found. The comparison is by number, so a 16-bit
  // 20 finds the 32-bit one.
  EXPECT_EQ(FindGrpIdIndex(ids, Value(int32_t{10})), 1);
  EXPECT_EQ(FindGrpIdIndex(ids, Value(int16_t{20})), 2);
  EXPECT_EQ(FindGrpIdIndex(ids, Value(int32_t{30})), 0);  // the last entry is never looked at
  EXPECT_EQ(FindGrpIdIndex(ids, Value::Null()), 0);
  EXPECT_EQ(FindGrpIdIndex({}, Value(int32_t{10})), 0);
  // EC is what makes the answer true here; the match is case-sensitive, and ER alone is not
  // enough.
  EXPECT_TRUE(HasEarthStnCls("ER,EC,"));
  EXPECT_FALSE(HasEarthStnCls("ec,ER,"));
}

// For routines that use the settings file and the module state but no database. The state is reset
// on both sides of a test, so settings read by one do not reach the next.
class SettingsRoutinesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTamblinState(); }
  void TearDown() override {
    ResetTamblinState();
    UserAccount::ClearOverride();
  }
  // Must stay above settings_, which is built from it: members are constructed in the order they
  // are declared.
  TempDir dir_;
  ScopedSettingsFile settings_{dir_};
};

TEST_F(SettingsRoutinesTest, RegionalDateDropsTheTimeInThePatternsOrder) {
  struct Case {
    const char* pattern;
    const char* sep;
    bool gives_date;
  };
  // Day first, month first and year-month-day all work, with the year in two or four digits.
  // Year-day-month and an empty separator raise a type mismatch.
  const Case cases[] = {
      {"dd/MM/yyyy", "/", true}, {"M/d/yyyy", "/", true}, {"yyyy-MM-dd", "-", true},
      {"dd.MM.yy", ".", true},   {"yyyy/dd/MM", "/", false}, {"dd/MM/yyyy", "", false},
  };
  IniFile ini(settings_.Path());
  const double when = basic::DateSerial(2024, 3, 5) + basic::TimeSerial(14, 30, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " '" + c.sep + "'");
    ASSERT_TRUE(ini.WriteString("intl", "sShortDate", c.pattern));
    if (*c.sep == '\0') {
      // Present but empty: an entry "sDate=" (writing nothing would remove it).
      ASSERT_TRUE(ini.WriteString("intl", "sDate", ""));
      // An appended line belongs to the last section of the file, so this relies on intl being the
      // last one.
      std::ofstream(settings_.Path(), std::ios::app) << "sDate=\n";
    } else {
      ASSERT_TRUE(ini.WriteString("intl", "sDate", c.sep));
    }
    if (c.gives_date) {
      const Value d = RegionalDate(Value::Date(when));
      EXPECT_EQ(d.Type(), VType::Date);
      EXPECT_EQ(d.RawDouble(), basic::DateSerial(2024, 3, 5));
      // A pattern of ten characters loses its last one, as a place is kept for the terminator:
      // dd/MM/yyyy is held as dd/MM/yyy. The date above still comes out right.
      EXPECT_EQ(Tamblin().gShortDateFmt, std::string(c.pattern).substr(0, 9));  // a 10-character buffer
      EXPECT_EQ(Tamblin().gDateSep, c.sep);
    } else {
      EXPECT_EQ(ErrorNumber([&] { RegionalDate(Value::Date(when)); }), err::kTypeMismatch);
    }
  }
}

TEST_F(SettingsRoutinesTest, SettingsAndUserName) {
  IniFile ini(settings_.Path());
  ASSERT_TRUE(ini.WriteString("GLOBAL", "Pellidordb", "/data/ref.db3"));
  // Section and key are found whatever their case, and the default is used only when the entry is
  // missing.
  EXPECT_EQ(basic::ToText(GetSettingsIni("global", "PELLIDORDB", "c:\\x.mdb")), "/data/ref.db3");
  EXPECT_EQ(basic::ToText(GetSettingsIni("GLOBAL", "EmptyDBV6", "")), "");
  EXPECT_EQ(basic::ToText(GetSettingsIni("GLOBAL", "FreqRules", "c:\\qx_soft\\refdata\\Splitrules.mdb")),
            "c:\\qx_soft\\refdata\\Splitrules.mdb");
  ASSERT_TRUE(IniFile(dir_.File("dates.ini")).WriteString("server", "host", "db1"));
  // A bare file name is looked up in the directory of the settings file, while a full path is
  // taken as given. A missing key answers the empty text.
  EXPECT_EQ(GetIniString("dates.ini", "server", "host"), "db1");  // beside QX_SOFT.ini
  EXPECT_EQ(GetIniString(dir_.File("dates.ini"), "server", "port"), "");

  UserAccount::OverrideName("alice");
  // The name is answered in upper case, and an empty one is replaced by NONAME, so the result is
  // never empty here. TearDown removes the override.
  EXPECT_EQ(GetNetUserName(), "ALICE");
  UserAccount::OverrideName("");
  EXPECT_EQ(GetNetUserName(), "NONAME");
}

}  // namespace
}  // namespace nimbrel
