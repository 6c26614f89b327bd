/*
 * Checks how findings, the provisions recorded against a notice's groups, are copied from a source
 * notice database into a target one, and how they are checked and removed. The fixture builds both
 * databases from the same notices and then empties the target's provision tables, so whatever a
 * test finds there was put in by itself or by the method it called. A typical test seeds the
 * target, calls one method of the shared findings object and compares the rows as text. Notice
 * 1001 is the subject until a test sets another id.
 */
#include "cBFindings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "Error.h"
#include "InjectedFailure.h"
#include "OdbcIni.h"
#include "RecordingNotifier.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "TamblinTestSupport.h"
#include "TransferFixtures.h"

namespace nimbrel {
namespace {

using testing_support::CaughtError;
using testing_support::DumpRows;
using testing_support::kTransferNotices;

using Rows = std::vector<std::string>;

// Provisions carry a group id, not a notice id, so the notice's rows are reached through grp.
constexpr char kProvnOfNotice[] =
    "SELECT seq_no, coord_prov, agree_st, adm FROM provn WHERE grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = ?)";

// Source: a file with the transfer notices. Target: the same notices on the
// test's backend, made the shared connection (where the category and the
// status are read), with provisions of its own.
class BFindingsTest : public testing_support::TamblinFixture {
 protected:
  // The source is a Sqlite file on each backend and is handed over by name, while the target is
  // handed over as an open connection. The deletes must follow BuildNoticeDb, which fills the
  // target with the same notices as the source.
  void SetUp() override {
    TamblinFixture::SetUp();
    // A skipped fixture opens no database and swaps no notifier, so previous_ stays null and
    // TearDown has nothing to put back.
    if (IsSkipped()) return;
    previous_ = Notifier::SetCurrent(notifier_);
    auto source = OpenFreshDatabase(TestBackend::Sqlite, dir_);
    testing_support::BuildNoticeDb(*source, kTransferNotices);
    source_ = source;
    target_ = OpenFreshDatabase(GetParam(), dir_);
    testing_support::BuildNoticeDb(*target_, kTransferNotices);
    target_->Execute("DELETE FROM provn");
    target_->Execute("DELETE FROM tr_provn");
    Tamblin().gCn = target_;
    findings_.SourceDbName(source_->Name());
    findings_.TargetCN(target_);
    findings_.ntc_id(1001);
  }
  void TearDown() override {
    if (previous_) Notifier::SetCurrent(previous_);
    TamblinFixture::TearDown();
  }

  // Columns not named here, such as adm, are left unset, so a seeded row can be told from one
  // copied out of the source.
  void TargetProvn(int32_t grp_id, int seq_no, const char* prov, const char* agree) {
    target_->Execute("INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st) VALUES (?, ?, ?, ?)",
                     {Value(grp_id), Value(static_cast<int16_t>(seq_no)), Value(prov), Value(agree)});
  }
  Rows Provn(Connection& cn, int32_t grp_id) {
    return DumpRows(cn, "SELECT seq_no, coord_prov, agree_st FROM provn WHERE grp_id = ?", {Value(grp_id)});
  }
  // Builds the text DumpRows gives for one row, where the columns stand in alphabetical order and
  // not in the order of the SELECT. Row(1, "X", "A") gives "agree_st='A'; coord_prov='X';
  // seq_no=1; ".
  static std::string Row(int seq, const char* prov, const char* agree) {
    return "agree_st='" + std::string(agree) + "'; coord_prov='" + prov + "'; seq_no=" + std::to_string(seq) + "; ";
  }
  // Takes a copy, so the caller's rows keep their order. As the text begins with agree_st, rows
  // sort by status first and by seq_no last; both sides of a comparison therefore have to be
  // sorted.
  static Rows Sorted(Rows rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // Only inserts on the target fail; a delete that runs before them still takes effect until it is
  // rolled back.
  void FailInsertsInto(const std::string& table) { InjectFailure(*target_, GetParam(), table, "INSERT"); }

  std::shared_ptr<Connection> source_;
  std::shared_ptr<Connection> target_;
  cBFindings findings_;
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
};

TEST_P(BFindingsTest, InputChecksRefuseBeforeAnythingChanges) {
  // This row is the witness: it must still be there after the four refused calls.
  TargetProvn(1101, 1, "X", "A");
  findings_.ntc_id(0);
  // An id of 0 counts as missing, and each method has to refuse it with the same number, source
  // and text.
  for (auto member : {&cBFindings::ReplaceBatchFindings, &cBFindings::AppendBatchFindings,
                      &cBFindings::ReplaceBatchFindings_notification, &cBFindings::AppendTRaffNtw}) {
    const Error e = CaughtError([&] { (findings_.*member)(); });
    EXPECT_EQ(e.Number(), 2222);
    EXPECT_EQ(e.Source(), "cBFindings");
    EXPECT_EQ(e.Description(), "Ntc Id missing.  Invalid call to method.");
  }
  EXPECT_EQ(Provn(*target_, 1101), Rows{Row(1, "X", "A")});

  cBFindings no_target;
  no_target.ntc_id(1001);
  EXPECT_EQ(CaughtError([&] { no_target.RemoveTRaffNtw(); }).Description(),
            "Target Connection is  missing.  Invalid call to method.");
  std::string table = "provn";
  EXPECT_EQ(CaughtError([&] { no_target.RemoveBatchFindings(table); }).Description(),
            "Target connection is  missing.  Invalid call to method.");
}

TEST_P(BFindingsTest, ReplaceTakesTheSourcesRowsOfTheNoticesPath) {
  TargetProvn(1101, 1, "X", "A");
  // Group 1102 has no provisions in the fixture's source, so a replace has to remove Y and not
  // just overwrite matching rows.
  TargetProvn(1102, 1, "Y", "B");
  // Rows without a provision or a status come over as they are.
  source_->Execute("INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st) VALUES (1102, 7, NULL, 'O'), "
                   "(1102, 8, '9.7', NULL)");
  findings_.ReplaceBatchFindings();
  EXPECT_EQ(DumpRows(*target_, kProvnOfNotice, {Value(1001)}), DumpRows(*source_, kProvnOfNotice, {Value(1001)}));

  // A plan notice takes the notice-level path: tr_provn only.
  target_->Execute("INSERT INTO tr_provn (ntc_id, seq_no, coord_prov, agree_st) VALUES (3001, 1, 'OLD', 'A')");
  // Group 3101 belongs to the plan notice, so this row shows that the notice-level path leaves
  // provn alone.
  TargetProvn(3101, 1, "KEEP", "A");
  findings_.ntc_id(3001);
  findings_.ReplaceBatchFindings();
  const char* tr = "SELECT * FROM tr_provn WHERE ntc_id = ?";
  EXPECT_EQ(DumpRows(*target_, tr, {Value(3001)}), DumpRows(*source_, tr, {Value(3001)}));
  EXPECT_EQ(Provn(*target_, 3101), Rows{Row(1, "KEEP", "A")});
}

// The insert fails after the replace has begun, so the seeded rows survive only if the whole
// replace is one transaction. That transaction must also be closed again, or later work on the
// target would run inside it.
TEST_P(BFindingsTest, AFailureHalfWayThroughAReplaceLeavesTheTargetAsItWas) {
  TargetProvn(1101, 1, "X", "A");
  TargetProvn(1101, 2, "X", "O");
  FailInsertsInto("provn");
  const Rows before = DumpRows(*target_, "SELECT * FROM provn", {});
  const Error e = CaughtError([&] { findings_.ReplaceBatchFindings(); });
  EXPECT_EQ(e.Source(), "ReplaceGrpLevelNew");
  EXPECT_EQ(DumpRows(*target_, "SELECT * FROM provn", {}), before);
  EXPECT_FALSE(target_->InTransaction());
}

// The highest number in group 1101 is 3, so the source's two rows come in as 4 and 5.
TEST_P(BFindingsTest, AppendsNumberAfterTheTargetsRows) {
  for (int seq = 1; seq <= 3; ++seq) TargetProvn(1101, seq, "T", "A");
  findings_.AppendBatchFindings();
  EXPECT_EQ(Sorted(Provn(*target_, 1101)), Sorted({Row(1, "T", "A"), Row(2, "T", "A"), Row(3, "T", "A"),
                                                  Row(4, "9.7", "O"), Row(5, "9.7", "A")}));
  EXPECT_TRUE(Provn(*target_, 1102).empty()) << "a group that needs no findings gets none";
}

// A pair is a provision with its status. Row 1 (9.7, O) is also in the source and goes; the two
// 11.32 rows stay and move from 2 and 3 to 1 and 2; the source's two rows then follow as 3 and 4.
TEST_P(BFindingsTest, ReplaceProvnsForAGroupReplacesTheSourcesPairsOnly) {
  TargetProvn(1101, 1, "9.7", "O");
  TargetProvn(1101, 2, "11.32", "A");
  TargetProvn(1101, 3, "11.32", "A");
  int32_t grp = 1101;
  findings_.ReplaceProvnsforaGroup(grp);
  EXPECT_EQ(Sorted(Provn(*target_, 1101)),
            Sorted({Row(1, "11.32", "A"), Row(2, "11.32", "A"), Row(3, "9.7", "O"), Row(4, "9.7", "A")}));
  EXPECT_EQ(Tamblin().gCn, target_) << "the shared connection is the caller's again";
}

TEST_P(BFindingsTest, NotificationReplacesProvisionsAndDatesOfFlaggedGroups) {
  TargetProvn(1101, 1, "OLD", "A");
  TargetProvn(1102, 1, "KEEP", "A");
  target_->Execute("DELETE FROM fdg_ref");
  // The X row differs from the source's dates, so equal dumps at the end prove that it was
  // replaced.
  target_->Execute("INSERT INTO fdg_ref (grp_id, seq_no, d_type) VALUES (1101, 1, 'X')");
  findings_.ReplaceBatchFindings_notification();
  EXPECT_EQ(Sorted(Provn(*target_, 1101)), Sorted({Row(1, "9.7", "O"), Row(2, "9.7", "A")}));
  // The row of group 1102 stays here, whereas ReplaceBatchFindings clears that group.
  EXPECT_EQ(Provn(*target_, 1102), Rows{Row(1, "KEEP", "A")});
  const char* dates = "SELECT * FROM fdg_ref WHERE grp_id = 1101";
  EXPECT_EQ(DumpRows(*target_, dates, {}), DumpRows(*source_, dates, {}));
}

TEST_P(BFindingsTest, AffectedNetworksAndRemovals) {
  // The two sides name different affected notices, 5 and 6, so a replace that merely added rows
  // would leave both.
  source_->Execute("INSERT INTO tr_aff_ntw (ntc_id, aff_ntc_id, coord_prov) VALUES (1001, 5, '9.7')");
  target_->Execute("INSERT INTO tr_aff_ntw (ntc_id, aff_ntc_id, coord_prov) VALUES (1001, 6, '9.7')");
  findings_.ReplaceTRaffntwk();
  const char* aff = "SELECT * FROM tr_aff_ntw WHERE ntc_id = 1001";
  EXPECT_EQ(DumpRows(*target_, aff, {}), DumpRows(*source_, aff, {}));
  findings_.RemoveTRaffNtw();
  EXPECT_TRUE(DumpRows(*target_, aff, {}).empty());

  TargetProvn(1101, 1, "X", "A");
  TargetProvn(3101, 1, "Y", "A");
  // Blanks around the table name are accepted, but a table that holds no findings, such as grp
  // below, is refused.
  std::string table = "  provn ";
  findings_.RemoveBatchFindings(table);
  EXPECT_TRUE(Provn(*target_, 1101).empty());
  EXPECT_EQ(Provn(*target_, 3101), Rows{Row(1, "Y", "A")});
  table = "grp";
  EXPECT_EQ(CaughtError([&] { findings_.RemoveBatchFindings(table); }).Number(), err::kInvalidCall);
}

TEST_P(BFindingsTest, CoordinationWizardAppendChecksTheNoticeThenReplacesOpenProvisions) {
  TargetProvn(1101, 1, "9.7", "A");
  TargetProvn(1101, 2, "9.7", "O");
  TargetProvn(1101, 3, "9.7", "O");
  // Target status "07": neither member's status.
  EXPECT_EQ(CaughtError([&] { findings_.AppendCoordWizProvn_in20(); }).Description(),
            "Notice on Ingres not in status 20.  Invalid call to method.");
  target_->Execute("UPDATE notice SET st_cur = '20' WHERE ntc_id = 1001");
  EXPECT_EQ(CaughtError([&] { findings_.AppendCoordWizProvn_in01(); }).Number(), 2222);
  findings_.AppendCoordWizProvn_in20();
  // The target's two open rows, 2 and 3, are gone and the source's open 9.7 takes the next number
  // after the row that stays, 1 + 1 = 2.
  EXPECT_EQ(Sorted(Provn(*target_, 1101)), Sorted({Row(1, "9.7", "A"), Row(2, "9.7", "O")}));

  source_->Execute("UPDATE notice SET f_mod_type = 'M' WHERE ntc_id = 1001");
  const Error e = CaughtError([&] { findings_.AppendCoordWizProvn_in20(); });
  EXPECT_EQ(e.Number(), 2222);
  EXPECT_EQ(e.Description(), "Notice in source mdb not valid coord wizard notice.  Invalid call to method.");
}

TEST_P(BFindingsTest, InputCheckListsProvisionsTheReferenceDoesNotAllow) {
  const std::string ref_file = dir_.File("refdata.db3");
  {
    auto ref = SqliteConnection::Open(ref_file, true, false);
    RunDdl(*ref, ReferenceSchemaDdl());
    // X1 is in the reference, but for notice type S, so it is still reported for notice 1001; X2
    // is not there at all.
    ref->Execute("INSERT INTO rf_coord_prov (prov, ntc_type, ntf_rsn) VALUES ('9.7', 'G', 'N'), ('X1', 'S', 'N')");
  }
  // The stream is a temporary, closed at the end of this statement, so the settings are on disk
  // before the check reads them.
  std::ofstream(settings_.Path()) << "[GLOBAL]\nPellidordb=" << ref_file << "\n";
  auto listed = findings_.ValidateInputProvn();
  ASSERT_TRUE(listed.has_value());
  // An empty list means that nothing is wrong; no list at all means that the check could not be
  // made.
  EXPECT_TRUE(listed->empty());

  source_->Execute("INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st) VALUES (1102, 1, 'X1', 'O'), (1102, 2, 'X2 ', 'O')");
  listed = findings_.ValidateInputProvn();
  ASSERT_TRUE(listed.has_value());
  EXPECT_EQ(Sorted(*listed), (Rows{"X1", "X2"}));

  findings_.ntc_id(999);  // no notice row in the source
  listed = findings_.ValidateInputTr_Provn();
  ASSERT_TRUE(listed.has_value());
  EXPECT_TRUE(listed->empty());
  EXPECT_TRUE(notifier_->Messages().empty());
  OdbcIni::RemoveDsn("myrefdb");
}

TEST_P(BFindingsTest, AMissingReferenceDatabaseIsShownAndAnswersNothing) {
  std::ofstream(settings_.Path()) << "[GLOBAL]\nPellidordb=" << dir_.File("missing.db3") << "\n";
  EXPECT_FALSE(findings_.ValidateInputProvn().has_value());
  // Asserted, not just expected, because the next line reads the first message. There, rfind with
  // position 0 tests only whether the text starts with the prefix.
  ASSERT_EQ(notifier_->Messages().size(), 1u);
  EXPECT_EQ(notifier_->Texts()[0].rfind("ValidateInputCoordProv:  ", 0), 0u);
  OdbcIni::RemoveDsn("myrefdb");
}

INSTANTIATE_TEST_SUITE_P(Backends, BFindingsTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
