// A connection hands out the same statement text many times (SQLite reuses
// the compiled statement): what each use sees must be as if it had been
// prepared afresh. Run once per backend.
#include <gtest/gtest.h>

#include "DdlScript.h"
#include "Recordset.h"
#include "RowsRead.h"
#include "SqliteConnection.h"
#include "Statement.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

constexpr char kSelectAll[] = "SELECT * FROM memo WHERE ntc_id = ?";

class StatementReuseTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    RunDdl(*cn_, "CREATE TABLE memo (ntc_id INTEGER, seq SMALLINT, txt VARCHAR(20) COLLATE NOCASE);\n");
    for (int seq = 1; seq <= 3; ++seq) {
      cn_->Execute("INSERT INTO memo (ntc_id, seq, txt) VALUES (?, ?, ?)",
                   {Value(7), Value(static_cast<int16_t>(seq)), Value("row " + std::to_string(seq))});
    }
  }

  std::vector<int16_t> Seqs(int32_t ntc_id) {
    const Value id(ntc_id);
    auto st = cn_->Prepare("SELECT seq FROM memo WHERE ntc_id = ? ORDER BY seq");
    st->Bind({&id, 1});
    std::vector<int16_t> out;
    while (st->Step()) out.push_back(st->Get(0).RawInteger());
    return out;
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

TEST_P(StatementReuseTest, AStatementUsedAgainStartsFromItsNewBindings) {
  EXPECT_EQ(Seqs(7), (std::vector<int16_t>{1, 2, 3}));
  EXPECT_EQ(Seqs(8), std::vector<int16_t>{});
  EXPECT_EQ(Seqs(7), (std::vector<int16_t>{1, 2, 3}));
  // Left half read, then asked again: the second use starts at the first row.
  {
    const Value id(7);
    auto st = cn_->Prepare("SELECT seq FROM memo WHERE ntc_id = ? ORDER BY seq");
    st->Bind({&id, 1});
    ASSERT_TRUE(st->Step());
  }
  EXPECT_EQ(Seqs(7), (std::vector<int16_t>{1, 2, 3}));
}

TEST_P(StatementReuseTest, TwoUsesOfOneTextAtOnceAreIndependent) {
  const Value id(7);
  auto outer = cn_->Prepare("SELECT seq FROM memo WHERE ntc_id = ? ORDER BY seq");
  outer->Bind({&id, 1});
  std::vector<std::vector<int16_t>> inner;
  while (outer->Step()) inner.push_back(Seqs(7));
  EXPECT_EQ(inner.size(), 3u);
  for (const auto& seqs : inner) EXPECT_EQ(seqs, (std::vector<int16_t>{1, 2, 3}));
}

TEST_P(StatementReuseTest, ColumnsFollowTheSchemaAfterItChanges) {
  auto columns = [&] {
    auto rs = cn_->OpenRecordset(kSelectAll, RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(7)});
    return rs->FieldCount();
  };
  EXPECT_EQ(columns(), 3);
  cn_->Execute("ALTER TABLE memo ADD COLUMN pwr REAL");
  EXPECT_EQ(columns(), 4);

  // A column added in a transaction that is rolled back is gone again.
  cn_->BeginTrans();
  cn_->Execute("ALTER TABLE memo ADD COLUMN freq DOUBLE PRECISION");
  EXPECT_EQ(columns(), 5);
  cn_->Rollback();
  EXPECT_EQ(columns(), 4);
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementReuseTest, AllBackends(), BackendParamName());

// The rows the statements of the process step through, by table; what a
// measurement uses to tell that a run read a whole notice.
TEST(RowsReadTest, CountsTheRowsSteppedByTheirTable) {
  TempDir dir;
  auto cn = SqliteConnection::Open(dir.File("rows.db3"), true, false);
  RunDdl(*cn, "CREATE TABLE rows_read_probe (id INTEGER, txt VARCHAR(10));\n");
  for (int i = 0; i < 4; ++i) cn->Execute("INSERT INTO rows_read_probe (id) VALUES (?)", {Value(i)});
  RowsRead::Reset();
  for (int pass = 0; pass < 2; ++pass) {
    auto st = cn->Prepare("SELECT txt, id FROM rows_read_probe");
    while (st->Step()) {
    }
  }
  cn->Scalar("SELECT count(*) FROM rows_read_probe");  // no table column: not counted
  EXPECT_EQ(RowsRead::ByTable()["rows_read_probe"], 8);
}

}  // namespace
}  // namespace nimbrel
