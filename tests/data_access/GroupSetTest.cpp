// The group record set: reading, adding, saving and removing groups with
// their dependent rows, on both backends.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "TestDatabases.h"
#include "SqliteConnection.h"
#include "SchemaScripts.h"
#include "DdlScript.h"
#include "InjectedFailure.h"
#include "OrphanWalk.h"
#include "RecordSetTestFixture.h"
#include "TamblinState.h"
#include "cGRPset.h"

namespace nimbrel {
namespace {

class GroupSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    Exec("INSERT INTO notice (ntc_id, ntc_type) VALUES (100, 'G')");
    Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, bdwdth, sr_type) VALUES (1, 100, 'B1', 'E', 36000, NULL)");
    Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, bdwdth) VALUES (2, 100, 'B1', 'R', 500)");
    Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (3, 100, 'B2', 'E')");
    int16_t seq = 1;
    for (const char* cls : {"TC", "EC", "ER", "TB", "AB"}) {
      Exec("INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES (1, ?, ?, 'CO')", {Value(seq++), Value(cls)});
    }
  }

  std::string Groups(cGRPset& set) {
    std::string out;
    while (set.Eof() == 0) {
      out += basic::CStr(set.CurrentObject()->grp_id());
      set.Reposition("NEXT");
    }
    return out;
  }
  int64_t Rows(const std::string& table, int32_t grp_id) {
    return Count("SELECT COUNT(*) FROM " + table + " WHERE grp_id = ?", {Value(grp_id)});
  }
};

// On a server database (a data source whose name ends in ING) group ids
// run per year of receipt from yy600000, and once the year's upper range
// is used up, on from the highest id of its lower range.
TEST(GroupIdTest, ServerDatabasesNumberGroupsPerYear) {
  TempDir dir;
  auto cn = SqliteConnection::Open(dir.File("NOTICES-ING"), /*create=*/true, /*read_only=*/false);
  RunDdl(*cn, NoticeSchemaDdl());
  ASSERT_EQ(cn->Name().substr(cn->Name().size() - 3), "ING");
  cGRPset set;
  EXPECT_EQ(set.GetNewgrpId(*cn, 2024), 24600000);
  EXPECT_EQ(set.GetNewgrpId(*cn, 2024), 24600001);
  EXPECT_EQ(set.GetNewgrpId(*cn, 2005), 105600000) << "a year below 10 keeps its leading 1";
  EXPECT_EQ(set.GetNewgrpId(*cn, 2024), 24600002) << "each year counts on its own";
  cn->Execute("UPDATE alloc_id SET grp_id_last = 24999999 WHERE ntc_year = 2024");
  cn->Execute("INSERT INTO grp (grp_id, ntc_id) VALUES (24000123, 1), (23999999, 1), (24600005, 1)");
  EXPECT_EQ(set.GetNewgrpId(*cn, 2024), 24000124);
  EXPECT_EQ(basic::CLng(cn->Scalar("SELECT grp_id_last FROM alloc_id WHERE ntc_year = 2024")), 24000124);
  // A file database numbers on from its highest group id.
  TempDir other;
  auto file = SqliteConnection::Open(other.File("notices.db3"), true, false);
  RunDdl(*file, NoticeSchemaDdl());
  file->Execute("INSERT INTO grp (grp_id, ntc_id) VALUES (41, 1)");
  EXPECT_EQ(set.GetNewgrpId(*file, 2024), 42);
}

TEST_P(GroupSetTest, InitSelectsByNoticeBeamOrGroup) {
  struct Case {
    Value beam, emi, ntc, grp;
    const char* groups;
  };
  const Case cases[] = {
      {Value::Null(), Value::Null(), Value(100), Value::Null(), "123"},
      {Value("B1"), Value::Null(), Value(100), Value::Null(), "12"},
      {Value("B1"), Value("R"), Value(100), Value::Null(), "2"},
      {Value("B1"), Value("R"), Value(100), Value(3), "3"},
      {Value("B1' OR '1'='1"), Value::Null(), Value(100), Value::Null(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.groups);
    cGRPset set;
    set.Init(c.beam, c.emi, c.ntc, c.grp);
    EXPECT_EQ(Groups(set), c.groups);
  }
}

TEST_P(GroupSetTest, LoadsFirstFourStationClassesAndEmptySensorType) {
  cGRPset set;
  set.Init(Value::Null(), Value::Null(), Value::Null(), Value(1));
  auto g = set.CurrentObject();
  EXPECT_EQ(Text(g->stn_cls()), "AB");
  EXPECT_EQ(Text(g->stn_cls_2()), "EC");
  EXPECT_EQ(Text(g->stn_cls_3()), "ER");
  EXPECT_EQ(Text(g->stn_cls_4()), "TB");
  EXPECT_TRUE(g->sr_type().IsEmpty());
  EXPECT_TRUE(g->beamgrp_id().IsNull());
  EXPECT_EQ(g->d_inuse().RawDouble(), 0);
}

// The group row alone: every column as ReadFirst loads it and sr_type
// completed alike, but neither the station classes nor the beam group read.
TEST_P(GroupSetTest, ReadFirstRowOnlyLeavesTheClassesAndTheBeamGroup) {
  Exec("INSERT INTO ex_op_grp (grp_id, beamgrp_id) VALUES (1, 77)");
  cGRPset().Init(Value::Null(), Value::Null(), Value::Null(), Value(1));  // the connection learns the selection
  std::shared_ptr<cGRP> full, alone;
  const bool read_full = cGRPset().ReadFirst(Value::Null(), Value::Null(), Value::Null(), Value(1), full);
  EXPECT_EQ(cGRPset().ReadFirstRowOnly(Value::Null(), Value::Null(), Value::Null(), Value(1), alone), read_full);
  if (!read_full) return;  // a backend that keeps no statement shapes declines both
  ASSERT_TRUE(full && alone);
  EXPECT_EQ(Text(full->stn_cls()), "AB");
  EXPECT_EQ(basic::CLng(full->beamgrp_id()), 77);
  const size_t not_read[] = {cGRP::stn_cls_col,   cGRP::nat_srv_col,   cGRP::stn_cls_2_col, cGRP::nat_srv_2_col,
                             cGRP::stn_cls_3_col, cGRP::nat_srv_3_col, cGRP::stn_cls_4_col, cGRP::nat_srv_4_col,
                             cGRP::beamgrp_id_col};
  for (size_t i = 0; i < cGRP::kColumnCount; ++i) {
    SCOPED_TRACE(i);
    if (std::find(std::begin(not_read), std::end(not_read), i) != std::end(not_read)) {
      EXPECT_TRUE(alone->At(i).IsEmpty());
    } else {
      EXPECT_EQ(alone->At(i).Debug(), full->At(i).Debug());
    }
  }
  EXPECT_TRUE(alone->sr_type().IsEmpty());
  // No group: nothing read, as ReadFirst.
  EXPECT_TRUE(cGRPset().ReadFirstRowOnly(Value::Null(), Value::Null(), Value::Null(), Value(9), alone));
  EXPECT_EQ(alone, nullptr);
}

TEST_P(GroupSetTest, SaveKeepsStationClassesPastTheFourth) {
  cGRPset set;
  set.Init(Value::Null(), Value::Null(), Value::Null(), Value(1));
  set.CurrentObject()->stn_cls_2(Value("EX"));
  set.Save();
  EXPECT_EQ(Rows("srv_cls", 1), 5);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM srv_cls WHERE grp_id = 1 AND stn_cls IN ('AB','EX','ER','TB','TC')"), 5);
}

TEST_P(GroupSetTest, AddSaveReloadAndRemoveWithDependants) {
  cGRPset set;
  set.AddNew("B9", "E", 100);
  auto g = set.CurrentObject();
  const int32_t id = basic::CLng(g->grp_id());
  // A data source named "...ING" allocates by year (600000 for 2000), others the highest id plus one.
  EXPECT_EQ(id, basic::Right(cn_->Name(), 3) == "ING" ? 600000 : 4);
  g->comment(Value("  it's a remark  "));
  g->act_code(Value(" A "));
  g->freq_min(Value(10.7));
  g->gso_sep(Value("10,5"));  // typed with a regional comma
  g->bdwdth(Value(2000));
  g->stn_cls(Value("EC"));
  g->stn_cls_3(Value("ER"));  // after an empty pair: not written
  g->beamgrp_id(Value(77));
  Exec("INSERT INTO freq (grp_id, seq_no, ntc_id) VALUES (?, 1, 100)", {Value(id)});
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grp WHERE grp_id = ? AND comment = 'it''s a remark' AND act_code = ' A ' "
                  "AND freq_min = 10.7 AND gso_sep = 10.5",
                  {Value(id)}),
            1);
  EXPECT_EQ(basic::Int(basic::Now()), basic::CDbl(set.CurrentObject()->d_upd()));
  EXPECT_EQ(Rows("srv_cls", id), 1);
  EXPECT_EQ(Count("SELECT beamgrp_id FROM ex_op_grp WHERE grp_id = ?", {Value(id)}), 77);
  EXPECT_EQ(Count("SELECT bdwdth FROM freq WHERE grp_id = ?", {Value(id)}), 2000);

  set.CurrentObject()->beamgrp_id(Value::Null());
  set.Save();
  EXPECT_EQ(Rows("ex_op_grp", id), 0);

  for (const char* t : {"assgn", "emiss", "provn", "gpub", "srv_area", "mod_char", "pwr_ctrl"}) {
    SCOPED_TRACE(t);
    const std::string key = std::string(t) == "mod_char" || std::string(t) == "pwr_ctrl" ? "seq_emiss" : "seq_no";
    if (std::string(t) == "srv_area") Exec("INSERT INTO srv_area (grp_id, ctry) VALUES (?, 'F')", {Value(id)});
    else Exec("INSERT INTO " + std::string(t) + " (grp_id, " + key + ") VALUES (?, 1)", {Value(id)});
  }
  Exec("INSERT INTO carrier_fr (grp_id, seq_emiss, seq_no, freq_carr) VALUES (?, 1, 1, 11700.5)", {Value(id)});
  Exec("INSERT INTO cost_recov (grp_id) VALUES (?)", {Value(id)});
  Exec("INSERT INTO grp_lnk (grp_id, lnk_grp_id) VALUES (1, ?)", {Value(id)});
  set.Remove();
  for (const char* t : {"grp", "assgn", "emiss", "provn", "gpub", "srv_area", "srv_cls", "freq", "mod_char", "pwr_ctrl",
                        "carrier_fr", "cost_recov"}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(Rows(t, id), 0);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grp_lnk WHERE lnk_grp_id = ?", {Value(id)}), 0);
}

// Removing a group takes every planned strap, C/I and plan reference row and
// up-link value that names it, in whichever column; rows of other groups
// stay.
TEST_P(GroupSetTest, RemoveTakesEveryRowThatNamesTheGroup) {
  Exec("INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn) VALUES (100, 2, 1), (100, 1, 2), (100, 3, 3), (100, 2, 3)");
  Exec("INSERT INTO c2i_aggr (grp_id_up, grp_id_dn) VALUES (3, 1), (1, 3), (3, 3)");
  Exec("INSERT INTO c2i_se (grp_id_aup, grp_id_adn, grp_id_iup, grp_id_idn) VALUES (3, 1, 3, 3), (1, 3, 3, 3), "
       "(3, 3, 1, 3), (3, 3, 3, 1), (3, 3, 3, 3)");
  Exec("INSERT INTO ap30b_ref_agg (grp_id_up, grp_id_dn) VALUES (3, 1), (1, 3), (3, 3)");
  Exec("INSERT INTO ap30b_ref_se (grp_id_a, grp_id_i) VALUES (1, 3), (3, 1), (3, 3)");
  Exec("INSERT INTO ovrl_epm (grp_id, grp_id_up) VALUES (2, 1), (2, 3)");
  cGRPset set;
  set.Init(Value::Null(), Value::Null(), Value::Null(), Value(1));  // emitting
  set.Remove();
  EXPECT_EQ(FindOrphans(*cn_), std::vector<std::string>{});
  const std::map<std::string, int64_t> left = {{"pl_strap", 2}, {"c2i_aggr", 1}, {"c2i_se", 1},
                                               {"ap30b_ref_agg", 1}, {"ap30b_ref_se", 1}, {"ovrl_epm", 1}};
  for (const auto& [table, rows] : left) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM " + table), rows);
  }
  cGRPset receiving;
  receiving.Init(Value::Null(), Value::Null(), Value::Null(), Value(2));
  receiving.Remove();
  EXPECT_EQ(FindOrphans(*cn_), std::vector<std::string>{});
  EXPECT_EQ(Count("SELECT COUNT(*) FROM pl_strap"), 1);
}

// The next group added may get a removed group's id (on a file the highest
// id plus one; on a server once the year's range is used up): it must find
// no row that named the removed group, such as the values of other groups
// against it as their up-link.
TEST_P(GroupSetTest, ANewGroupUnderARemovedGroupsIdInheritsNothing) {
  constexpr int32_t kNtc = 124000001;  // received in 2024
  constexpr int32_t kDown = 24000001;
  constexpr int32_t kOtherUp = 24000002;
  constexpr int32_t kUp = 24000003;
  Exec("INSERT INTO notice (ntc_id, ntc_type) VALUES (?, 'G')", {Value(kNtc)});
  Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (?, ?, 'D1', 'E'), (?, ?, 'U2', 'R'), "
       "(?, ?, 'U1', 'R')",
       {Value(kDown), Value(kNtc), Value(kOtherUp), Value(kNtc), Value(kUp), Value(kNtc)});
  Exec("INSERT INTO alloc_id (ntc_year, grp_id_last) VALUES (2024, 24999999)");
  Exec("INSERT INTO ovrl_epm (grp_id, grp_id_up, oepm) VALUES (?, ?, 1.5), (?, ?, 2.5)",
       {Value(kDown), Value(kUp), Value(kDown), Value(kOtherUp)});
  Exec("INSERT INTO c2i_aggr (grp_id_up, grp_id_dn, aggr_c2i) VALUES (?, ?, 20.5)", {Value(kUp), Value(kDown)});
  Exec("INSERT INTO c2i_se (grp_id_aup, grp_id_adn, grp_id_iup, grp_id_idn, se_c2i) VALUES (?, ?, ?, ?, 30), "
       "(?, ?, ?, ?, 31)",
       {Value(kUp), Value(kDown), Value(kOtherUp), Value(kDown), Value(kOtherUp), Value(kDown), Value(kUp),
        Value(kUp)});
  cGRPset set;
  set.Init(Value::Null(), Value::Null(), Value::Null(), Value(kUp));
  set.Remove();
  set.AddNew("U1", "R", kNtc);
  ASSERT_EQ(basic::CLng(set.CurrentObject()->grp_id()), kUp) << "the removed id is handed out again";
  for (const auto& [table, column] : {std::pair{"ovrl_epm", "grp_id_up"}, std::pair{"c2i_aggr", "grp_id_up"},
                                      std::pair{"c2i_se", "grp_id_aup"}, std::pair{"c2i_se", "grp_id_iup"},
                                      std::pair{"c2i_se", "grp_id_idn"}}) {
    SCOPED_TRACE(std::string(table) + "." + column);
    EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE " + column + " = ?", {Value(kUp)}), 0);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ovrl_epm WHERE grp_id_up = ?", {Value(kOtherUp)}), 1);
}

// A removal that fails part-way (here the links of other groups cannot be
// cleared) leaves the group whole, also inside a caller's transaction,
// which goes on.
TEST_P(GroupSetTest, RemoveThatFailsLeavesTheGroupWhole) {
  Exec("INSERT INTO emiss (grp_id, seq_no) VALUES (1, 1)");
  Exec("INSERT INTO c2i_aggr (grp_id_up, grp_id_dn) VALUES (1, 2)");
  Exec("DROP TABLE grp_lnk");
  const auto before = TableCounts(*cn_);
  for (const bool callers_transaction : {false, true}) {
    SCOPED_TRACE(callers_transaction);
    std::optional<Transaction> callers;
    if (callers_transaction) callers.emplace(*cn_);
    cGRPset set;
    set.Init(Value::Null(), Value::Null(), Value::Null(), Value(1));
    EXPECT_NE(ErrorNumber([&] { set.Remove(); }), 0);
    EXPECT_EQ(TableCounts(*cn_), before);
    if (callers) {
      EXPECT_NO_THROW(callers->Commit());
    }
  }
}

// A failed delete of rows that exist, in a table an older database may
// lack, stops the removal with nothing changed: passed over, it would leave
// the rows to the next group given the id (the highest plus one here).
// Only a table the database lacks is passed over.
TEST_P(GroupSetTest, AFailedDeleteOfAnOptionalTableThatExistsStopsRemove) {
  Exec("INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn) VALUES (100, 2, 3)");
  Exec("INSERT INTO carrier_fr (grp_id, seq_emiss, seq_no, freq_carr) VALUES (3, 1, 1, 11700.5)");
  Exec("INSERT INTO c2i_aggr (grp_id_up, grp_id_dn) VALUES (2, 3)");
  Exec("INSERT INTO c2i_se (grp_id_aup, grp_id_adn, grp_id_iup, grp_id_idn) VALUES (2, 3, 2, 1)");
  Exec("INSERT INTO ap30b_ref_se (grp_id_a, grp_id_i) VALUES (3, 1)");
  for (const char* table : {"pl_strap", "carrier_fr", "c2i_aggr", "c2i_se", "ap30b_ref_se"}) {
    SCOPED_TRACE(table);
    InjectFailure(*cn_, GetParam(), table, "DELETE");
    const auto before = DumpTables(*cn_);
    cGRPset set;
    set.Init(Value::Null(), Value::Null(), Value::Null(), Value(3));
    EXPECT_NE(ErrorNumber([&] { set.Remove(); }), 0);
    EXPECT_EQ(DumpTables(*cn_), before);
    RemoveInjectedFailure(*cn_, GetParam(), table);
  }
  Exec("DROP TABLE ap30b_ref_agg");
  cGRPset set;
  set.Init(Value::Null(), Value::Null(), Value::Null(), Value(3));
  set.Remove();
  EXPECT_EQ(FindOrphans(*cn_), std::vector<std::string>{});
}

TEST_P(GroupSetTest, FailedWriteOfTheGroupRowStopsSave) {
  Exec("CREATE UNIQUE INDEX grp_area_name ON grp (area_name)");
  Exec("UPDATE grp SET area_name = 'TAKEN' WHERE grp_id = 2");
  cGRPset set;
  set.Init(Value::Null(), Value::Null(), Value::Null(), Value(1));
  set.CurrentObject()->area_name(Value("TAKEN"));
  set.CurrentObject()->stn_cls(Value("ZZ"));
  EXPECT_NE(ErrorNumber([&] { set.Save(); }), 0);
  // Save stopped before the station classes were rewritten.
  EXPECT_EQ(Rows("srv_cls", 1), 5);
}

TEST_P(GroupSetTest, SaveOfAGroupRowThatIsGoneRaises) {
  cGRPset set;
  set.Init(Value::Null(), Value::Null(), Value::Null(), Value(3));
  Exec("DELETE FROM grp WHERE grp_id = 3");
  EXPECT_EQ(ErrorNumber([&] { set.Save(); }), err::kNoCurrentRecord);
}

TEST_P(GroupSetTest, MergeOptionRefusesAddsAndReadsFromMemory) {
  Tamblin().gMergeOption = true;
  cGRPset set;
  EXPECT_EQ(ErrorNumber([&] { set.AddNew("B1", "E", 100); }), kMergeRefused);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grp"), 3);
  set.Init(Value("B1"), Value::Null(), Value(100), Value::Null());
  EXPECT_EQ(set.CurrentObject(), nullptr);
  set.Init(Value::Null(), Value::Null(), Value(100), Value::Null());
  std::string dir = "last";
  set.Reposition(dir);
  EXPECT_EQ(dir, "LAST");
  set.Reposition("NEXT");
  EXPECT_EQ(basic::CLng(set.CurrentObject()->grp_id()), 3);
  set.Reposition("2");
  EXPECT_EQ(basic::CLng(set.CurrentObject()->grp_id()), 2);
}

TEST_P(GroupSetTest, RemoveAllRemovesTheSelectionAndClosesIt) {
  cGRPset set;
  set.Init(Value("B1"), Value::Null(), Value(100), Value::Null());
  set.RemoveALL();
  EXPECT_FALSE(set.IsOpen());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grp"), 1);
  EXPECT_EQ(Rows("srv_cls", 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, GroupSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
