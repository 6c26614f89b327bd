// A validation run on a server reads each table group by group; while a
// connection keeps group reads, those reads are answered from one read per
// notice. What each read gives must be what the group's own statement
// gives, and a write must never leave an earlier answer standing.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "DatabaseFaults.h"
#include "DdlScript.h"
#include "Error.h"
#include "HeldTableRows.h"
#include "NoticeWideRead.h"
#include "OdbcStatement.h"
#include "OdbcConnection.h"
#include "Recordset.h"
#include "Statement.h"
#include "StatementsRun.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

TEST(NoticeWideReadTest, TakesOnlyAPlainReadOfOneGroupsOrOneBeamsRows) {
  struct Case {
    const char* sql;
    int params;  // 0: not taken
  };
  const Case cases[] = {
      {"SELECT * FROM emiss WHERE grp_id = ? ORDER BY seq_no", 1},
      {"  select seq_no, pattern_id from e_as_stn where grp_id = ? and seq_no = ?", 2},
      {"SELECT count(*) AS n FROM provn WHERE grp_id = ?", 1},
      {"SELECT provn.ctid AS nimbrel_row_id_, * FROM provn WHERE grp_id = ? ORDER BY adm", 1},
      // The group's placeholder is not the first.
      {"SELECT * FROM emiss WHERE seq_no = ? AND grp_id = ?", 0},
      // An alias, a join, a subquery: more than one table or name.
      {"SELECT * FROM emiss e WHERE e.grp_id = ?", 0},
      {"SELECT a.* FROM assgn a, grp g WHERE a.grp_id = ?", 0},
      {"SELECT count(*) FROM (SELECT grp_id FROM s_as_stn WHERE grp_id = ?) x", 0},
      // What the run writes while it reads, and a locking read.
      {"SELECT * FROM vr_rep_det WHERE grp_id = ?", 0},
      {"SELECT * FROM emiss WHERE grp_id = ? FOR UPDATE", 0},
      // A quote may hide a "?"; a column only named like the group's.
      {"SELECT * FROM emiss WHERE grp_id = ? AND design_emi = 'a?'", 0},
      {"SELECT * FROM emiss WHERE grp_id = ? AND design_emi = 'it''s?'", 0},
      {"SELECT * FROM emiss WHERE grp_id = ? AND design_emi = E'a\\'?'", 0},
      {"SELECT * FROM emiss WHERE grp_id = ? AND design_emi = 'a", 0},
      {"SELECT * FROM emiss WHERE grp_id = ? AND design_emi <> 'it''s' AND seq_no = ?", 2},
      {"SELECT * FROM emiss WHERE grp_id_x = ?", 0},
      {"SELECT * FROM emiss WHERE grp_id = ?5", 0},
      // Read as the server reads it: a word inside a literal is none, a
      // dollar quote and a comment may hide a "?" from one reader of the
      // text or another.
      {"SELECT * FROM emiss WHERE grp_id = ? AND design_emi <> 'from for'", 1},
      {"SELECT * FROM emiss WHERE grp_id = ? AND design_emi <> $$a?$$", 0},
      {"SELECT * FROM emiss WHERE grp_id = ? -- seq_no = ?\n", 0},
      {"SELECT * FROM emiss WHERE grp_id = ? AND seq_no = $1", 0},
      {"UPDATE emiss SET pep_max = 1 WHERE grp_id = ?", 0},
      // A beam's rows: every placeholder one of its names, each name there.
      {"SELECT * FROM s_beam WHERE ntc_id = ? AND emi_rcp = ? AND beam_name = ?", 3},
      {"SELECT a.grp_id, a.freq_mhz FROM assgn a, grp g WHERE a.grp_id = g.grp_id AND g.emi_rcp = ?"
       " AND g.beam_name = ? AND g.ntc_id = ? ORDER BY a.grp_id", 3},
      {"SELECT count(*) AS n FROM (SELECT grp_id FROM s_as_stn WHERE grp_id IN (SELECT grp_id FROM grp"
       " WHERE ntc_id = ? AND beam_name = ? AND emi_rcp = ?)) x", 3},
      {"select e.stn_name from grp g join e_as_stn e on e.grp_id = g.grp_id where g.ntc_id = ? and"
       " g.beam_name = ? and g.emi_rcp = ? and e.stn_name = (e.stn_name || '') order by g.grp_id", 3},
      {"SELECT * FROM grp WHERE ntc_id = ? AND beam_name = ?", 0},
      {"SELECT * FROM grp WHERE ntc_id = ? AND beam_name = ? AND emi_rcp = ? AND grp_id > ?", 0},
      {"SELECT * FROM grp WHERE ntc_id = ? AND beam_name >= ? AND emi_rcp = ?", 0},
      {"SELECT * FROM grp WHERE ntc_id = ? AND beam_name LIKE ? AND emi_rcp = ?", 0},
      {"SELECT * FROM grp WHERE ntc_id = ? AND beam_name = ?||'x' AND emi_rcp = ?", 0},
      {"SELECT * FROM vr_rep_det WHERE ntc_id = ? AND emi_rcp = ? AND beam_name = ?", 0},
      {"SELECT * FROM grp g WHERE ntc_id = ? AND emi_rcp = ? AND beam_name = ? AND EXISTS"
       " (SELECT 1 FROM vr_rep_det d WHERE d.grp_id = g.grp_id)", 0},
  };
  for (const Case& c : cases) {
    const std::optional<NoticeWideRead> wide = NoticeWideRead::Of(c.sql);
    EXPECT_EQ(wide ? wide->Params() : 0, c.params) << c.sql;
  }
}

// A fresh server database of the given tables, with the connection's ODBC
// side at hand for switching the kept reads on.
class KeptReadsPostgresTest : public ::testing::Test {
 protected:
  void Open(std::string_view ddl) {
    cn_ = OpenFreshDatabase(TestBackend::Postgres, dir_);
    RunDdl(*cn_, ddl);
    odbc_ = std::dynamic_pointer_cast<OdbcConnection>(cn_);
    ASSERT_TRUE(odbc_);
  }

  int64_t Executes() const { return StatementsRun::Of(Backend::Odbc).executes; }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
  std::shared_ptr<OdbcConnection> odbc_;
};

class GroupReadsKeptPostgresTest : public KeptReadsPostgresTest {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(TestBackend::Postgres);
    Open("CREATE TABLE grp (grp_id INTEGER PRIMARY KEY, ntc_id INTEGER);\n"
         "CREATE TABLE emiss (grp_id INTEGER, seq_no SMALLINT, design_emi VARCHAR(9), PRIMARY KEY (grp_id, seq_no));\n");
    // Notice 1: groups 11 (three emissions), 12 (none) and 13 (one);
    // notice 2: group 21 (one).
    for (auto [grp, ntc] : {std::pair{11, 1}, {12, 1}, {13, 1}, {21, 2}}) {
      cn_->Execute("INSERT INTO grp (grp_id, ntc_id) VALUES (?, ?)", {Value(grp), Value(ntc)});
    }
    for (auto [grp, seq, design] : {std::tuple{11, 1, "1M00G7W"}, {11, 2, "2M00G7W"}, {11, 3, "3M00G7W"},
                                    {13, 1, "8K00F3E"}, {21, 1, "5M00G7W"}}) {
      cn_->Execute("INSERT INTO emiss (grp_id, seq_no, design_emi) VALUES (?, ?, ?)",
                   {Value(grp), Value(static_cast<int16_t>(seq)), Value(design)});
    }
  }

  // A group's emissions as "seq:design", in the statement's (descending) order.
  std::vector<std::string> Emissions(int32_t grp) {
    const Value id(grp);
    auto st = cn_->Prepare("SELECT seq_no, design_emi FROM emiss WHERE grp_id = ? ORDER BY seq_no DESC");
    st->Bind({&id, 1});
    std::vector<std::string> out;
    while (st->Step()) out.push_back(std::to_string(st->Get(0).RawInteger()) + ":" + st->Get(1).RawString());
    return out;
  }
};

TEST_F(GroupReadsKeptPostgresTest, EachGroupGetsItsOwnRowsFromOneReadOfItsNotice) {
  using Rows = std::vector<std::string>;
  const Rows g11{"3:3M00G7W", "2:2M00G7W", "1:1M00G7W"};
  cn_->BeginTrans();
  odbc_->KeepGroupReads(true);
  EXPECT_EQ(Emissions(11), g11);
  const int64_t after_first = Executes();
  EXPECT_EQ(Emissions(12), Rows{});
  EXPECT_EQ(Emissions(13), Rows{"1:8K00F3E"});
  EXPECT_EQ(Emissions(11), g11);
  EXPECT_EQ(Executes(), after_first) << "the notice's other groups were read again";
  // Another notice is read once more; a group of no notice by its own statement.
  EXPECT_EQ(Emissions(21), Rows{"1:5M00G7W"});
  EXPECT_EQ(Emissions(99), Rows{});
  EXPECT_EQ(Emissions(99), Rows{});
  // A recordset learns its shape before it binds, and reads the same rows.
  auto rs = cn_->OpenRecordset("SELECT seq_no, design_emi FROM emiss WHERE grp_id = ? ORDER BY seq_no DESC",
                               RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(11)});
  Rows read;
  for (; !rs->Eof(); rs->MoveNext()) read.push_back(std::to_string(rs->Field(0).RawInteger()) + ":" + rs->Field(1).RawString());
  EXPECT_EQ(read, g11);
  cn_->Rollback();
}

// The wide read shows a group's statement nothing of the notice's grp
// row but its id: a name the statement's table lacks (emiss has no ntc_id,
// grp has) fails read wide as it fails group by group.
TEST_F(GroupReadsKeptPostgresTest, AStatementNamingAColumnItsTableLacksFailsWideAsGroupByGroup) {
  const auto read = [&](int32_t grp) {
    const Value id(grp);
    auto st = cn_->Prepare("SELECT seq_no FROM emiss WHERE grp_id = ? AND ntc_id = 1");
    st->Bind({&id, 1});
    int rows = 0;
    while (st->Step()) ++rows;
    return rows;
  };
  EXPECT_THROW(read(11), Error) << "group by group";
  cn_->BeginTrans();
  odbc_->KeepGroupReads(true);
  EXPECT_THROW(read(11), Error) << "read wide";
  cn_->Rollback();
}

// The statement's further values keep their places and types: a small
// integer bound after the group's id is no group id. Kept per value, as
// all three ask for the first emission.
TEST_F(GroupReadsKeptPostgresTest, AGroupReadWithFurtherValuesIsAnsweredFromTheNoticesRead) {
  const auto design = [&](int32_t grp, int16_t seq) {
    const std::vector<Value> values{Value(grp), Value(seq)};
    auto st = cn_->Prepare("SELECT design_emi FROM emiss WHERE grp_id = ? AND seq_no = ?");
    st->Bind(values);
    return st->Step() ? st->Get(0).RawString() : std::string("none");
  };
  cn_->BeginTrans();
  odbc_->KeepGroupReads(true);
  EXPECT_EQ(design(11, 1), "1M00G7W");
  const int64_t after_first = Executes();
  EXPECT_EQ(design(13, 1), "8K00F3E");
  EXPECT_EQ(design(12, 1), "none");
  EXPECT_EQ(Executes(), after_first) << "not answered from the notice's read";
  cn_->Rollback();
}

TEST_F(GroupReadsKeptPostgresTest, AWriteOrTheTransactionsEndLetsNoEarlierAnswerStand) {
  cn_->BeginTrans();
  odbc_->KeepGroupReads(true);
  EXPECT_EQ(Emissions(13), std::vector<std::string>{"1:8K00F3E"});
  cn_->Execute("UPDATE emiss SET design_emi = 'X' WHERE grp_id = 13");
  EXPECT_EQ(Emissions(13), std::vector<std::string>{"1:X"});
  cn_->Execute("DELETE FROM emiss WHERE grp_id = 11 AND seq_no = 2");
  EXPECT_EQ(Emissions(11), (std::vector<std::string>{"3:3M00G7W", "1:1M00G7W"}));
  cn_->Rollback();
  // What changed after the transaction is seen in the next one.
  cn_->Execute("UPDATE emiss SET design_emi = 'Y' WHERE grp_id = 13");
  cn_->BeginTrans();
  EXPECT_EQ(Emissions(13), std::vector<std::string>{"1:Y"});
  cn_->Rollback();
}

TEST_F(GroupReadsKeptPostgresTest, OffOrOutsideATransactionEachGroupIsReadByItself) {
  odbc_->KeepGroupReads(true);
  const int64_t before = Executes();
  Emissions(11);
  Emissions(13);
  EXPECT_EQ(Executes(), before + 2);
  odbc_->KeepGroupReads(false);
  cn_->BeginTrans();
  Emissions(11);
  Emissions(13);
  EXPECT_EQ(Executes(), before + 5) << "each group's read, past one savepoint for both";
  cn_->Rollback();
}

TEST_F(GroupReadsKeptPostgresTest, AKeptAnswerDescribesItsColumnsAsTheGroupsOwnStatement) {
  // A recordset reads its values as its columns describe them.
  const char* sql = "SELECT seq_no, design_emi, grp_id + 1 AS next_id FROM emiss WHERE grp_id = ? ORDER BY seq_no";
  const auto described = [&](int32_t grp) {
    const Value id(grp);
    auto st = cn_->Prepare(sql);
    st->Bind({&id, 1});
    st->Step();
    std::vector<std::string> columns;
    for (int i = 0; i < st->ColumnCount(); ++i) {
      const ColumnInfo& c = st->Column(i);
      columns.push_back(c.name + "|" + c.base_table + "|" + std::to_string(static_cast<int>(c.type)));
    }
    return columns;
  };
  cn_->BeginTrans();
  const std::vector<std::string> own = described(13);
  EXPECT_EQ(own[0], "seq_no||" + std::to_string(static_cast<int>(VType::Integer)));
  odbc_->KeepGroupReads(true);
  described(11);
  const int64_t after_wide = Executes();
  EXPECT_EQ(described(13), own);
  EXPECT_EQ(Executes(), after_wide) << "not answered from the notice's read";
  cn_->Rollback();
}

// A server's NaN is Null in a kept answer, as in the group's own read and
// on a file, which holds it as Null.
TEST_F(GroupReadsKeptPostgresTest, ANaNInAKeptAnswerIsNullAsInTheGroupsOwnRead) {
  cn_->Execute("ALTER TABLE emiss ADD COLUMN pep_max DOUBLE PRECISION, ADD COLUMN pep_min REAL");
  cn_->Execute("UPDATE emiss SET pep_max = CAST('NaN' AS DOUBLE PRECISION), pep_min = CAST('NaN' AS REAL)");
  const auto nulls = [&](int32_t grp) {
    const Value id(grp);
    auto st = cn_->Prepare("SELECT pep_max, pep_min FROM emiss WHERE grp_id = ? ORDER BY seq_no");
    st->Bind({&id, 1});
    std::vector<bool> out;
    while (st->Step()) {
      for (int i = 0; i < st->ColumnCount(); ++i) {
        Value read;
        st->Read(i, read);
        out.push_back(st->Get(i).IsNull() && st->IsNull(i) && read.IsNull());
      }
    }
    return out;
  };
  cn_->BeginTrans();
  odbc_->KeepGroupReads(true);
  EXPECT_EQ(nulls(11), std::vector<bool>(6, true));
  const int64_t after_wide = Executes();
  EXPECT_EQ(nulls(13), std::vector<bool>(2, true));
  EXPECT_EQ(Executes(), after_wide) << "not answered from the notice's read";
  cn_->Rollback();
}

TEST_F(GroupReadsKeptPostgresTest, AKeptAnswerHasNoCurrentRowBeforeItsFirstOrAfterItsLastAsTheGroupsOwnStatement) {
  // The error a read off the rows raises, 0 for none.
  const auto error_of = [](Statement& st) {
    try {
      st.Get(1);
      return 0;
    } catch (const Error& e) {
      return e.Number();
    }
  };
  const char* sql = "SELECT seq_no, design_emi FROM emiss WHERE grp_id = ?";
  // Before the first row, on it, and after the last: each error, and the
  // one row's values.
  const auto walk = [&](int32_t grp) {
    const Value id(grp);
    auto st = cn_->Prepare(sql);
    st->Bind({&id, 1});
    std::vector<std::string> seen{std::to_string(error_of(*st))};
    EXPECT_TRUE(st->Step());
    seen.push_back(std::to_string(error_of(*st)) + " " + st->Get(1).RawString());
    EXPECT_FALSE(st->Step());
    seen.push_back(std::to_string(error_of(*st)));
    return seen;
  };
  cn_->BeginTrans();
  const std::vector<std::string> own = walk(13);
  EXPECT_EQ(own, (std::vector<std::string>{"3021", "0 8K00F3E", "3021"}));
  odbc_->KeepGroupReads(true);
  const Value first(11);
  auto wide = cn_->Prepare(sql);
  wide->Bind({&first, 1});
  EXPECT_TRUE(wide->Step());
  const int64_t after_wide = Executes();
  EXPECT_EQ(walk(13), own);
  EXPECT_EQ(Executes(), after_wide) << "not answered from the notice's read";
  cn_->Rollback();
}

TEST_F(GroupReadsKeptPostgresTest, HeldRowsStayHeldAcrossAWideReadAndOutliveOneThatFails) {
  cn_->Execute("CREATE TABLE note (id INTEGER PRIMARY KEY)");
  auto held = std::make_shared<test::HeldTableRows>(*cn_, "note");
  cn_->SetHeld(held);
  cn_->BeginTrans();
  odbc_->KeepGroupReads(true);
  held->Hold(1);
  EXPECT_EQ(Emissions(13), std::vector<std::string>{"1:8K00F3E"});
  EXPECT_TRUE(held->Holding()) << "the notice's read sent them needlessly";
  // Read for the whole notice this fails on group 11's second emission;
  // group 13's own read does not: it is read by itself.
  const Value id(13);
  auto st = cn_->Prepare("SELECT seq_no FROM emiss WHERE grp_id = ? AND 10 / (seq_no - 2) <> 0");
  st->Bind({&id, 1});
  ASSERT_TRUE(st->Step());
  EXPECT_EQ(st->Get(0).RawInteger(), 1);
  EXPECT_FALSE(st->Step());
  st.reset();
  held->Hold(2);
  cn_->CommitTrans();
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM note").RawLong(), 2) << "a held row was lost";
}

// Run after run on one connection, each with a statement run often and a
// wide read that fails and is rolled back to its savepoint, leaves no
// prepared statement on the server.
TEST_F(GroupReadsKeptPostgresTest, PreparedStatementsDoNotPileUpRunAfterRunOnOneConnection) {
  const auto prepared = [&] { return basic::CLng(cn_->Scalar("SELECT count(*) FROM pg_prepared_statements")); };
  const auto run = [&] {
    cn_->BeginTrans();
    odbc_->KeepGroupReads(true);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(basic::CLng(cn_->Scalar("SELECT count(*) FROM grp WHERE ntc_id = ?", {Value(1)})), 3);
    }
    // Read for the whole notice this fails (group 11's second emission).
    const Value id(13);
    auto st = cn_->Prepare("SELECT seq_no FROM emiss WHERE grp_id = ? AND 10 / (seq_no - 2) <> 0");
    st->Bind({&id, 1});
    EXPECT_TRUE(st->Step());
    st.reset();
    cn_->Rollback();
  };
  for (int i = 0; i < 30; ++i) run();
  EXPECT_EQ(prepared(), 0);
}

TEST_F(GroupReadsKeptPostgresTest, WhatIsWrittenBetweenWideReadsOutlivesOneThatFailsLater) {
  cn_->Execute("CREATE TABLE note (id INTEGER PRIMARY KEY)");
  auto held = std::make_shared<test::HeldTableRows>(*cn_, "note");
  cn_->SetHeld(held);
  cn_->BeginTrans();
  odbc_->KeepGroupReads(true);
  EXPECT_EQ(Emissions(13), std::vector<std::string>{"1:8K00F3E"});
  cn_->Execute("INSERT INTO note (id) VALUES (1)");
  // A second notice read, then held rows sent by a read that concerns them.
  EXPECT_EQ(Emissions(21), std::vector<std::string>{"1:5M00G7W"});
  held->Hold(2);
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM note").RawLong(), 2);
  // A notice read that fails (group 11's second emission) is undone alone.
  const Value id(13);
  auto st = cn_->Prepare("SELECT seq_no FROM emiss WHERE grp_id = ? AND 10 / (seq_no - 2) <> 0");
  st->Bind({&id, 1});
  ASSERT_TRUE(st->Step());
  st.reset();
  EXPECT_EQ(Emissions(13), std::vector<std::string>{"1:8K00F3E"});
  cn_->CommitTrans();
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM note").RawLong(), 2) << "a write was undone with a failed read";
}

// A notice read that runs out of time (a fault of the database when a
// statement meets it) is answered group by group: the run that recovered
// from it has met no fault, and its transaction goes on.
TEST_F(GroupReadsKeptPostgresTest, ANoticeReadAnsweredGroupByGroupAfterItFailedIsNoDatabaseFault) {
  odbc_->SetWaits(std::chrono::milliseconds(0), std::chrono::milliseconds(300));
  const uint64_t mark = DatabaseFaults::Mark();
  cn_->BeginTrans();
  odbc_->KeepGroupReads(true);
  // Slow only on group 11, which the notice's read meets and group 13's own does not.
  const Value id(13);
  auto st = cn_->Prepare(
      "SELECT seq_no FROM emiss WHERE grp_id = ? AND (grp_id <> 11 OR pg_sleep(1) IS NOT NULL)");
  st->Bind({&id, 1});
  ASSERT_TRUE(st->Step());
  EXPECT_EQ(st->Get(0).RawInteger(), 1);
  st.reset();
  EXPECT_FALSE(DatabaseFaults::Since(mark).has_value()) << DatabaseFaults::Since(mark)->description;
  cn_->Execute("INSERT INTO grp (grp_id, ntc_id) VALUES (14, 1)");
  cn_->CommitTrans();
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM grp").RawLong(), 5);
  // A read that runs out of time by itself is one.
  cn_->BeginTrans();
  EXPECT_THROW(cn_->Scalar("SELECT pg_sleep(1)"), Error);
  EXPECT_TRUE(DatabaseFaults::Since(mark).has_value());
  cn_->Rollback();
}

class BeamReadsKeptPostgresTest : public KeptReadsPostgresTest {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(TestBackend::Postgres);
    Open("CREATE TABLE s_beam (ntc_id INTEGER, emi_rcp VARCHAR(1) COLLATE NOCASE, beam_name VARCHAR(8) COLLATE "
         "NOCASE, PRIMARY KEY (ntc_id, emi_rcp, beam_name));\n"
         "CREATE TABLE grp (grp_id INTEGER PRIMARY KEY, ntc_id INTEGER, emi_rcp VARCHAR(1) COLLATE NOCASE, "
         "beam_name VARCHAR(8) COLLATE NOCASE);\n");
    // Notice 1: beams E/B1 (groups 11, 12), R/B1 (13) and E/B2 (none);
    // notice 2: E/B1 (21). Group 19 hangs on a beam notice 1 lacks.
    for (auto [ntc, emi, beam] : {std::tuple{1, "E", "B1"}, {1, "R", "B1"}, {1, "E", "B2"}, {2, "E", "B1"}}) {
      cn_->Execute("INSERT INTO s_beam (ntc_id, emi_rcp, beam_name) VALUES (?, ?, ?)",
                   {Value(ntc), Value(emi), Value(beam)});
    }
    for (auto [grp, ntc, emi, beam] :
         {std::tuple{11, 1, "E", "B1"}, {12, 1, "E", "B1"}, {13, 1, "R", "B1"}, {21, 2, "E", "B1"}, {19, 1, "E", "B9"}}) {
      cn_->Execute("INSERT INTO grp (grp_id, ntc_id, emi_rcp, beam_name) VALUES (?, ?, ?, ?)",
                   {Value(grp), Value(ntc), Value(emi), Value(beam)});
    }
  }

  // A beam's groups, in the statement's (descending) order; the notice is
  // bound twice, as `again` at its second placeholder.
  std::vector<int64_t> Groups(int32_t ntc, const char* emi, const char* beam, int32_t again = 0) {
    const std::vector<Value> values{Value(ntc), Value(beam), Value(emi), Value(again != 0 ? again : ntc)};
    auto st = cn_->Prepare(
        "SELECT g.grp_id FROM grp g WHERE g.ntc_id = ? AND g.beam_name = ? AND g.emi_rcp = ? AND g.grp_id IN"
        " (SELECT grp_id FROM grp WHERE ntc_id = ?) AND g.beam_name <> 'it''s' ORDER BY g.grp_id DESC");
    st->Bind(values);
    std::vector<int64_t> out;
    while (st->Step()) out.push_back(basic::CLng(st->Get(0)));
    return out;
  }
};

TEST_F(BeamReadsKeptPostgresTest, EachBeamGetsItsOwnRowsFromOneReadOfItsNotice) {
  using Ids = std::vector<int64_t>;
  // Each question as the beam's own statement answers it, keeping nothing.
  struct Question {
    int32_t ntc;
    const char* emi;
    const char* beam;
    int32_t again;
  };
  const Question questions[] = {{1, "E", "B1", 0}, {1, "R", "B1", 0}, {1, "E", "B2", 0},
                                // Names another case gives (the columns ignore it), a beam the
                                // notice lacks, two notices in one question.
                                {1, "e", "b1", 0}, {1, "E", "B9", 0}, {1, "E", "B1", 2}};
  cn_->BeginTrans();
  std::vector<Ids> own;
  for (const Question& q : questions) own.push_back(Groups(q.ntc, q.emi, q.beam, q.again));
  EXPECT_EQ(own[0], (Ids{12, 11}));
  EXPECT_EQ(own[3], (Ids{12, 11}));
  EXPECT_EQ(own[4], (Ids{19}));
  EXPECT_EQ(own[5], Ids{});
  cn_->Rollback();

  cn_->BeginTrans();
  odbc_->KeepGroupReads(true);
  EXPECT_EQ(Groups(1, "E", "B1"), own[0]);
  const int64_t after_first = Executes();
  EXPECT_EQ(Groups(1, "R", "B1"), own[1]);
  EXPECT_EQ(Groups(1, "E", "B2"), own[2]);
  EXPECT_EQ(Executes(), after_first) << "the notice's other beams were read again";
  for (size_t i = 3; i < std::size(questions); ++i) {
    const Question& q = questions[i];
    EXPECT_EQ(Groups(q.ntc, q.emi, q.beam, q.again), own[i]) << q.emi << "/" << q.beam << " " << q.again;
  }
  EXPECT_EQ(Executes(), after_first + 3) << "each of those is its own statement's to answer";
  // Another notice is read once more.
  EXPECT_EQ(Groups(2, "E", "B1"), Ids{21});
  EXPECT_EQ(Executes(), after_first + 4);
  cn_->Rollback();
}

// As a group's (above): the beam's statement sees only the beam's names.
TEST_F(BeamReadsKeptPostgresTest, AStatementNamingAColumnItsTablesLackFailsWideAsBeamByBeam) {
  const auto read = [&] {
    const std::vector<Value> values{Value(1), Value("E"), Value("B1")};
    auto st = cn_->Prepare(
        "SELECT count(*) AS n FROM (SELECT grp_id FROM grp WHERE ntc_id = ? AND emi_rcp = ? AND beam_name = ?) x"
        " WHERE ntc_id IS NOT NULL");
    st->Bind(values);
    int rows = 0;
    while (st->Step()) ++rows;
    return rows;
  };
  EXPECT_THROW(read(), Error) << "beam by beam";
  cn_->BeginTrans();
  odbc_->KeepGroupReads(true);
  EXPECT_THROW(read(), Error) << "read wide";
  cn_->Rollback();
}

}  // namespace
}  // namespace nimbrel
