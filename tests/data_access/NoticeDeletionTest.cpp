// Deleting a notice and its parts through cNOTICEset on both backends: each
// step takes exactly the rows it names, the whole notice leaves no orphan and
// no reference to it, and tables an older database lacks are passed over
// where they may be.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "InjectedFailure.h"
#include "OrphanWalk.h"
#include "RecordSetTestFixture.h"
#include "cGRPset.h"
#include "cNOTICEset.h"

namespace nimbrel {
namespace {

// Notice 5 (groups 100, 101) is deleted; notice 6 (groups 200, 201) stays.
// Notice 6 links to 5 and names it and its groups in its references, C/I
// rows, planned straps and up-link values.
class NoticeDeletionTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    Exec("INSERT INTO mask_info (mask_id) VALUES (1)");
    FillWholeNotice(*cn_, {6, 200, 201, 6, 200, "PB"});
    // The counts are taken between the two fills: they describe the database with notice 6 alone,
    // which is what a full removal of notice 5 has to restore.
    survivors_ = TableCounts(*cn_);
    // Linked to notice 6 and its group 200, with a package name of its own, so that results can be
    // told apart by package.
    FillWholeNotice(*cn_, {5, 100, 101, 6, 200, "PA"});
    // From here on the rows point at notice 5 or its groups from elsewhere. They come after the
    // snapshot, so a removal that leaves one behind no longer matches survivors_.
    Exec("INSERT INTO ntc_lnk (ntc_id, lnk_ntc_id) VALUES (6, 5)");
    Exec("INSERT INTO grp_lnk (grp_id, lnk_grp_id, ntc_id, lnk_ntc_id) VALUES (200, 100, 6, 5)");
    Exec("INSERT INTO tr_aff_ntw (ntc_id, aff_ntc_id) VALUES (6, 5)");
    // Two rows, because either of the last two columns may name the removed notice and each has to
    // be searched.
    Exec("INSERT INTO ap30b_tr_res (ntc_id, ntc_id_i, ntc_id_a) VALUES (6, 5, 6)");
    Exec("INSERT INTO ap30b_tr_res (ntc_id, ntc_id_i, ntc_id_a) VALUES (6, 6, 5)");
    Exec("INSERT INTO c2i_aggr (grp_id_up, grp_id_dn) VALUES (100, 200)");
    Exec("INSERT INTO c2i_se (grp_id_aup, grp_id_adn, grp_id_iup, grp_id_idn) VALUES (100, 200, 101, 200)");
    Exec("INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn) VALUES (6, 100, 200)");
    Exec("INSERT INTO ovrl_epm (grp_id, grp_id_up) VALUES (200, 101)");
  }
  // Counts rows of the removed notice's groups; usable only for tables that have a grp_id column.
  int64_t GroupRows(const std::string& table) {
    return Count("SELECT COUNT(*) FROM " + table + " WHERE grp_id IN (100, 101)");
  }
  // The two notices afresh, on a database of the full layout.
  void Refill() {
    // Builds the fixture anew, which brings back dropped tables and columns and takes the snapshot
    // again. Values read before the call describe the old database.
    TearDown();
    SetUp();
  }

  // Row count per table with notice 6 alone, written by SetUp before notice 5 exists.
  std::map<std::string, int64_t> survivors_;
};

TEST_P(NoticeDeletionTest, RemoveTakesTheWholeNoticeAndEveryReferenceToIt) {
  cNOTICEset notices;
  notices.Init(Value(5));
  notices.Remove();
  // Comparing the complete map catches both a row left behind and a row of notice 6 taken by
  // mistake.
  EXPECT_EQ(TableCounts(*cn_), survivors_);
  EXPECT_EQ(FindOrphans(*cn_), std::vector<std::string>{});
}

TEST_P(NoticeDeletionTest, EachStepTakesOnlyItsRowsAndTheStepsInOrderLeaveTheOtherNotice) {
  cNOTICEset notices;
  auto before = TableCounts(*cn_);
  // The three steps are run in the order they depend on: the rows below the groups, then the
  // groups, then the rows of the notice itself.
  notices.RemoveMygrpsKids(5);
  auto after = TableCounts(*cn_);
  for (const auto& [table, rows] : before) {
    SCOPED_TRACE(table);
    const auto columns = cn_->TableColumns(table);
    // A table belongs to this step if it has a grp_id column. The three named here are exceptions,
    // and the branch below requires them to be unchanged at this point.
    const bool group_level = table != "grp" && table != "vr_rep_det" && table != "beam_tr" &&
                             std::find(columns.begin(), columns.end(), "grp_id") != columns.end();
    if (group_level) {
      EXPECT_EQ(GroupRows(table), 0);
    } else if (table.rfind("c2i_", 0) != 0 && table.rfind("ap30b_ref", 0) != 0 && table != "pl_strap") {
      EXPECT_EQ(after[table], rows);
    }
  }
  // Rows that name one of the groups go with the rows below them, whichever
  // notice they belong to.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM pl_strap WHERE grp_id_up IN (100, 101) OR grp_id_dn IN (100, 101)"), 0);
  // The strap that names neither group 100 nor 101 is still there.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM pl_strap"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ovrl_epm WHERE grp_id_up IN (100, 101)"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM c2i_aggr WHERE grp_id_dn = 100"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ap30b_ref_se WHERE grp_id_i = 101"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ap30b_ref_se WHERE grp_id_i = 201"), 1);

  // The state after the first step becomes the baseline for the second.
  before = after;
  notices.RemoveMygrps(5);
  after = TableCounts(*cn_);
  EXPECT_EQ(after["grp"], before["grp"] - 2);
  // Puts back the one expected difference, so that comparing the whole maps proves no other table
  // changed.
  after["grp"] = before["grp"];
  EXPECT_EQ(after, before);

  notices.RemoveNoticeLevelRows(5);
  EXPECT_EQ(TableCounts(*cn_), survivors_);
  EXPECT_EQ(FindOrphans(*cn_), std::vector<std::string>{});
}

TEST_P(NoticeDeletionTest, TablesAnOlderDatabaseLacksArePassedOverOnlyWhereTheyMayBe) {
  // Tables whose absence the removal tolerates; pwr_ctrl, dropped further down, is not one of
  // them.
  for (const char* table : {"ovrl_epm", "diag_grp", "ostrel_results", "ap30b_ref_agg"}) {
    Exec(std::string("DROP TABLE ") + table);
  }
  cNOTICEset notices;
  notices.Init(Value(5));
  notices.Remove();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM notice WHERE ntc_id = 5"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM sat_sys_provn WHERE ntwk_pack = 'PA'"), 1)
      << "the package's results stop at the first missing table";

  FillWholeNotice(*cn_, {7, 300, 301, 6, 200, "PC"});
  // Dropped only after notice 7 has been filled in, so that its other group rows exist.
  Exec("DROP TABLE pwr_ctrl");
  auto e = Caught([&] { notices.RemoveMygrpsKids(7); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Source(), "cNOTICEset:RemovegrpKid");
  // Called directly, the step keeps what it deleted before the error: emiss is already empty for
  // the group, mod_char not yet reached. A caller that needs all or nothing has to hold a
  // transaction around it.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM emiss WHERE grp_id = 300"), 0) << "tables before it were emptied";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mod_char WHERE grp_id = 300"), 1) << "tables after it were not";
}

// An older layout lacks a table or a column the removal names: nothing
// there names the notice, so the removal passes over it and takes the rest
// as on the full layout.
TEST_P(NoticeDeletionTest, ARemovalFromAnOlderLayoutPassesOverWhatTheLayoutLacks) {
  // The index has to go first, since SQLite refuses to drop a column that is still indexed.
  const std::vector<std::string> no_package_column = {"DROP INDEX ix_ostrel_results_ntwk_pack",
                                                      "ALTER TABLE ostrel_results DROP COLUMN ntwk_pack"};
  // One older layout: a label for the failure message and the statements that turn the full layout
  // into it.
  struct Layout {
    const char* lacks;
    std::vector<std::string> ddl;
  };
  std::vector<Layout> layouts = {
      {"ap30b_tr_res", {"DROP TABLE ap30b_tr_res"}},
      {"tr_aff_ntw", {"DROP TABLE tr_aff_ntw"}},
      {"ntc_lnk", {"DROP TABLE ntc_lnk"}},
      {"ostrel_results.ntwk_pack", no_package_column},
      {"all of them", {"DROP TABLE ap30b_tr_res", "DROP TABLE tr_aff_ntw", "DROP TABLE ntc_lnk"}},
  };
  // The column statements must stay at the end of the list, because the expected counts below
  // recognise this layout by its last statement.
  layouts.back().ddl.insert(layouts.back().ddl.end(), no_package_column.begin(), no_package_column.end());
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.lacks);
    // Schema changes persist, so each layout starts from a newly built database; otherwise the
    // gaps would add up.
    Refill();
    for (const std::string& sql : layout.ddl) Exec(sql);
    std::map<std::string, int64_t> expected;
    // Starts from the counts of notice 6 alone, without the tables this layout no longer has,
    // since those cannot appear in the counts compared.
    for (const auto& [table, rows] : survivors_) {
      if (cn_->TableExists(table)) expected[table] = rows;
    }
    // The package's results stop where the layout lacks their column, as
    // at a missing table: its provision row stays.
    if (layout.ddl.back() == no_package_column.back()) ++expected["sat_sys_provn"];

    cNOTICEset notices;
    notices.Init(Value(5));
    // ErrorNumber gives 0 when nothing was raised: a missing table or column must not surface as
    // an error, nor leave the transaction open.
    EXPECT_EQ(ErrorNumber([&] { notices.Remove(); }), 0);
    EXPECT_FALSE(cn_->InTransaction());
    EXPECT_EQ(TableCounts(*cn_), expected);
    EXPECT_EQ(FindOrphans(*cn_), std::vector<std::string>{});
  }
}

// The single C/I and plan reference steps that other programs call: a
// failed delete is cleared and the next statement runs, on its own or
// inside the caller's transaction, which goes on; nothing is raised.
TEST_P(NoticeDeletionTest, TheReferenceStepsClearEachFailedDeleteAndRunTheNext) {
  // A call under test, with the groups whose references it should clear written as an SQL list.
  struct Step {
    const char* what;
    std::function<void()> run;
    const char* groups;
  };
  const Step steps[] = {
      {"notice Remove30BRefSit", [] { cNOTICEset().Remove30BRefSit(5); }, "(100, 101)"},
      {"group RemoveGrp30BRefSit", [] { cGRPset().RemoveGrp30BRefSit(100); }, "(100)"},
  };
  // The columns through which each table can name a group. A row counts as a reference if any one
  // of them matches.
  const std::map<std::string, std::vector<std::string>> columns = {
      {"c2i_aggr", {"grp_id_up", "grp_id_dn"}},
      {"c2i_se", {"grp_id_aup", "grp_id_adn", "grp_id_iup", "grp_id_idn"}},
      {"ap30b_ref_agg", {"grp_id_up", "grp_id_dn"}},
      {"ap30b_ref_se", {"grp_id_a", "grp_id_i"}}};
  // Counts the referring rows per table by joining the columns with OR: for c2i_aggr and "(100)"
  // the condition is grp_id_up IN (100) OR grp_id_dn IN (100).
  const auto naming = [&](const std::string& groups) {
    std::map<std::string, int64_t> rows;
    for (const auto& [table, names] : columns) {
      std::string where;
      for (const std::string& column : names) where += (where.empty() ? "" : " OR ") + column + " IN " + groups;
      rows[table] = Count("SELECT COUNT(*) FROM " + table + " WHERE " + where);
    }
    return rows;
  };
  for (const Step& step : steps) {
    for (const bool in_transaction : {false, true}) {
      SCOPED_TRACE(std::string(step.what) + (in_transaction ? " in a transaction" : " on its own"));
      // Removes the failure injected by the previous pass as well as its deletions.
      Refill();
      const auto before = naming(step.groups);
      // Without rows to begin with, the zeros and the unchanged count below would prove nothing.
      ASSERT_GT(before.at("c2i_se"), 0);
      ASSERT_GT(before.at("ap30b_ref_se"), 0);
      // Only deletes from c2i_se fail, and its neighbours in the sequence show whether the run
      // went on.
      InjectFailure(*cn_, GetParam(), "c2i_se", "DELETE");
      if (in_transaction) cn_->BeginTrans();
      EXPECT_EQ(ErrorNumber(step.run), 0);
      if (in_transaction) {
        // A failed statement must not have ended the caller's transaction, and its other deletions
        // must survive the commit.
        ASSERT_TRUE(cn_->InTransaction());
        cn_->CommitTrans();
      }
      // The refused table keeps its rows exactly, while the other three are emptied of references
      // to the step's groups.
      const std::map<std::string, int64_t> after = {
          {"c2i_aggr", 0}, {"c2i_se", before.at("c2i_se")}, {"ap30b_ref_agg", 0}, {"ap30b_ref_se", 0}};
      EXPECT_EQ(naming(step.groups), after);
    }
  }
}

TEST_P(NoticeDeletionTest, NetworkPackageResultsGoOnlyWhenNoOtherNoticeOfThePlanHasThePackage) {
  cNOTICEset notices;
  // A second notice of the same plan shares package PA, so the package's results are still needed
  // and must stay.
  Exec("INSERT INTO notice (ntc_id, plan_id, ntwk_pack) VALUES (8, 'P1', 'PA')");
  notices.RemovePlanNtwkPack(5);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ostrel_results WHERE ntwk_pack = 'PA'"), 1);
  // Now no other notice has the package, but without a plan there is nothing to match the results
  // by, so they stay as well.
  Exec("UPDATE notice SET plan_id = NULL WHERE ntc_id = 5");
  Exec("DELETE FROM notice WHERE ntc_id = 8");
  notices.RemovePlanNtwkPack(5);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM sat_sys_provn WHERE ntwk_pack = 'PA'"), 1);
  Exec("UPDATE notice SET plan_id = 'P1' WHERE ntc_id = 5");
  notices.RemovePlanNtwkPack(5);
  // With the plan restored and no other notice left on the package, the rows of all three result
  // tables go together.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ostrel_results WHERE ntwk_pack = 'PA'") +
                Count("SELECT COUNT(*) FROM sat_sys_provn WHERE ntwk_pack = 'PA'") +
                Count("SELECT COUNT(*) FROM ostrel_a30b_results WHERE ntwk_pack = 'PA'"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ostrel_results WHERE ntwk_pack = 'PB'"), 1);
}

TEST_P(NoticeDeletionTest, LinkDeletionsTakeOnlyTheNoticesOwnLinksAndTheLinkedGroupsDates) {
  // Rows for group 200 of notice 6, the group that notice 5 is linked to: one date of type 'I' and
  // one of another type.
  Exec("INSERT INTO fdg_ref (grp_id, seq_no, d_type) VALUES (200, 2, 'I')");
  Exec("INSERT INTO fdg_ref (grp_id, seq_no, d_type) VALUES (200, 3, 'X')");
  cNOTICEset notices;
  notices.RemoveRS49_IDates(5);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM fdg_ref WHERE grp_id = 200 AND d_type = 'I'"), 0);
  // The 'X' row and the one from the fill remain, so only the type 'I' dates of the linked group
  // were taken.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM fdg_ref WHERE grp_id = 200"), 2);

  notices.RemoveMyNtcLinks(5);
  EXPECT_EQ(
      Count("SELECT COUNT(*) FROM ntc_lnk WHERE ntc_id = 5") + Count("SELECT COUNT(*) FROM grp_lnk WHERE ntc_id = 5"),
      0);
  // Links held by notice 6 that point to notice 5 are not its own and stay here; it is the whole
  // Remove that also takes those.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ntc_lnk WHERE lnk_ntc_id = 5"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grp_lnk WHERE lnk_ntc_id = 5"), 1);
}

TEST_P(NoticeDeletionTest, RemoveAllRemovesOnlyTheCurrentNoticeAndNeedsOne) {
  // Gives both notices the same spl_ntc_id, so that InitRS49 selects two rows and RemoveALL has a
  // second one it could wrongly take.
  Exec("UPDATE notice SET spl_ntc_id = 77 WHERE ntc_id IN (5, 6)");
  cNOTICEset notices;
  notices.InitRS49(77);
  // Read before the removal, while the row is still current; the test does not rely on which
  // notice comes first.
  const int64_t first = static_cast<int64_t>(notices.CurrentObject()->ntc_id().NumberAsDouble());
  notices.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM notice WHERE ntc_id = ?", {Value(static_cast<int32_t>(first))}), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM notice"), 1);

  cNOTICEset empty;
  empty.Init(Value(99));
  // An empty selection is an error here, whereas the memo set ignores a Remove without a row.
  EXPECT_EQ(ErrorNumber([&] { empty.Remove(); }), err::kNoCurrentRecord);
}

INSTANTIATE_TEST_SUITE_P(Backends, NoticeDeletionTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
