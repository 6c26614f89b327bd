// A connection hands out the same statement text many times (SQLite reuses
// the compiled statement): what each use sees must be as if it had been
// prepared afresh. Run once per backend.
#include <gtest/gtest.h>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "Error.h"
#include "Recordset.h"
#include "RowsRead.h"
#include "SqliteConnection.h"
#include "Statement.h"
#include "StatementsRun.h"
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

// A use that runs the statement without binding its parameters finds them
// Null, as in a statement prepared afresh, not the last use's values: also
// where that use's binding failed half way.
TEST_P(StatementReuseTest, AUseThatBindsNothingFindsItsParametersNull) {
  if (GetParam() != TestBackend::Sqlite) GTEST_SKIP() << "the data source refuses to run with parameters unbound";
  constexpr char kText[] = "SELECT count(*) FROM memo WHERE ntc_id = ? OR txt = ?";
  const auto count = [&](std::span<const Value> values, bool bind) {
    auto st = cn_->Prepare(kText);
    if (bind) st->Bind(values);
    EXPECT_TRUE(st->Step());
    return st->Get(0).NumberAsDouble();
  };
  const Value both[] = {Value(7), Value("row 1")};
  EXPECT_EQ(count(both, true), 3);
  EXPECT_EQ(count({}, false), 0);
  EXPECT_EQ(count(both, true), 3);
  // A binding refused for its count binds nothing.
  const Value one[] = {Value(7)};
  EXPECT_THROW(count(one, true), Error);
  EXPECT_EQ(count({}, false), 0);
}

// A text parameter holds its value until the statement is bound again,
// even when the values it was bound from are gone before it runs, and a use
// that takes the statement over binds its own texts, short and long, dates
// among them, anew.
TEST_P(StatementReuseTest, BoundTextsOutliveTheValuesTheyCameFrom) {
  constexpr char kText[] = "SELECT count(*) FROM memo WHERE txt = ? OR txt = ?";
  const auto count = [&](std::string first, std::string second) {
    auto st = cn_->Prepare(kText);
    {
      const std::vector<Value> values{Value(std::move(first)), Value(std::move(second))};
      st->Bind(values);
    }
    std::string(64, 'x').swap(first);  // reuse what the values held
    EXPECT_TRUE(st->Step());
    return st->Get(0).NumberAsDouble();
  };
  cn_->Execute("INSERT INTO memo (ntc_id, seq, txt) VALUES (?, ?, ?)",
               {Value(9), Value(int16_t{4}), Value(std::string(19, 'L'))});
  EXPECT_EQ(count("row 1", "row 3"), 2);
  EXPECT_EQ(count(std::string(19, 'L'), "none"), 1);
  EXPECT_EQ(count("row 2", std::string(19, 'L')), 2);
  EXPECT_EQ(count("", "ROW 3"), 1);
  if (GetParam() != TestBackend::Sqlite) return;
  // A file stores a date as its text, which the parameter holds likewise.
  auto st = cn_->Prepare("SELECT ?, ?");
  {
    const Value values[] = {Value::Date(basic::DateSerial(2026, 3, 14)), Value(std::string(40, 'd'))};
    st->Bind(values);
  }
  ASSERT_TRUE(st->Step());
  EXPECT_EQ(basic::ToText(st->Get(0)), "2026-03-14 00:00:00");
  EXPECT_EQ(basic::ToText(st->Get(1)), std::string(40, 'd'));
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

// A recordset opened again on the same text takes what the last open learnt
// about the statement; a writable and a read-only open of one text must
// still differ, and a table dropped and created anew must be read as it
// now stands.
TEST_P(StatementReuseTest, ARecordsetOpenedAgainKeepsItsKindAndFollowsTheTable) {
  auto open = [&](RecordsetType type, LockType lock) {
    return cn_->OpenRecordset(kSelectAll, type, lock, std::vector<Value>{Value(7)});
  };
  for (int pass = 0; pass < 2; ++pass) {
    auto writable = open(RecordsetType::Dynaset, LockType::Optimistic);
    EXPECT_TRUE(writable->Updatable());
    EXPECT_EQ(writable->BaseTable(), "memo");
    auto read_only = open(RecordsetType::Snapshot, LockType::ReadOnly);
    EXPECT_FALSE(read_only->Updatable());
    EXPECT_EQ(read_only->BaseTable(), "");
    EXPECT_THROW(read_only->Edit(), Error);
  }
  {
    // No primary key: written back by the engine's row identity.
    auto rs = open(RecordsetType::Dynaset, LockType::Optimistic);
    rs->Edit();
    rs->SetField("txt", Value("first"));
    rs->Update();
  }
  EXPECT_EQ(cn_->Scalar("SELECT txt FROM memo WHERE seq = 1").RawString(), "first");

  RunDdl(*cn_, "DROP TABLE memo;\n"
               "CREATE TABLE memo (ntc_id INTEGER NOT NULL, seq SMALLINT NOT NULL, note VARCHAR(20),\n"
               "  PRIMARY KEY (ntc_id, seq));\n");
  cn_->Execute("INSERT INTO memo (ntc_id, seq, note) VALUES (7, 1, 'n1')");
  {
    auto rs = open(RecordsetType::Dynaset, LockType::Optimistic);
    EXPECT_EQ(rs->FieldCount(), 3);
    EXPECT_TRUE(rs->HasField("NOTE"));
    EXPECT_FALSE(rs->HasField("txt"));
    ASSERT_TRUE(rs->Updatable());
    rs->Edit();
    rs->SetField("note", Value("n2"));
    rs->Update();
  }
  EXPECT_EQ(cn_->Scalar("SELECT note FROM memo WHERE seq = 1").RawString(), "n2");

  RunDdl(*cn_, "DROP TABLE memo;\n");
  EXPECT_THROW(open(RecordsetType::Dynaset, LockType::Optimistic), Error);
  EXPECT_THROW(open(RecordsetType::Snapshot, LockType::ReadOnly), Error);
}

// Inside a transaction (a run is one) what a writable open learnt of its
// table holds until the connection itself changes the schema: a second
// open asks the catalog nothing, and a table dropped and made anew, or a
// column added and undone by a rollback to a savepoint, is read as it now
// stands.
TEST_P(StatementReuseTest, InATransactionTheTableIsLearntOnceAndFollowsItsOwnChanges) {
  auto open = [&] {
    return cn_->OpenRecordset(kSelectAll, RecordsetType::Dynaset, LockType::Optimistic, std::vector<Value>{Value(7)});
  };
  cn_->BeginTrans();
  open();
  cn_->TableColumns("memo");
  const int64_t asked = StatementsRun::Of(Backend::Odbc).catalog;
  EXPECT_EQ(open()->FieldCount(), 3);
  EXPECT_EQ(cn_->PrimaryKey("memo"), std::vector<std::string>{});
  EXPECT_EQ(cn_->TableColumns("memo"), (std::vector<std::string>{"ntc_id", "seq", "txt"}));
  EXPECT_EQ(StatementsRun::Of(Backend::Odbc).catalog, asked) << "asked the catalog again";

  RunDdl(*cn_, "DROP TABLE memo;\n"
               "CREATE TABLE memo (ntc_id INTEGER NOT NULL, seq SMALLINT NOT NULL, note VARCHAR(20),\n"
               "  PRIMARY KEY (ntc_id, seq));\n");
  cn_->Execute("INSERT INTO memo (ntc_id, seq, note) VALUES (7, 1, 'n1'), (7, 2, 'n2')");
  EXPECT_EQ(cn_->PrimaryKey("memo"), (std::vector<std::string>{"ntc_id", "seq"}));
  {
    auto rs = open();
    EXPECT_TRUE(rs->HasField("note"));
    rs->Edit();
    rs->SetField("note", Value("first"));
    rs->Update();
  }
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM memo WHERE note = 'first'").NumberAsDouble(), 1);

  cn_->Savepoint("widen");
  cn_->Execute("ALTER TABLE memo ADD COLUMN pwr REAL");
  EXPECT_EQ(open()->FieldCount(), 4);
  EXPECT_EQ(cn_->TableColumns("memo").size(), 4u);
  cn_->RollbackToSavepoint("widen");
  cn_->ReleaseSavepoint("widen");
  EXPECT_EQ(open()->FieldCount(), 3);
  EXPECT_EQ(cn_->TableColumns("memo"), (std::vector<std::string>{"ntc_id", "seq", "note"}));
  cn_->CommitTrans();
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementReuseTest, AllBackends(), BackendParamName());

// A read-only peer kept open while another connection changes the file's
// tables (the run keeps its notice peer from one run to the next): once it
// follows the schema, a statement or a recordset it prepared before reads
// the tables as they now stand.
TEST(StatementReuseTest, APeerFollowsTablesAnotherConnectionChanged) {
  TempDir dir;
  auto cn = SqliteConnection::Open(dir.File("peer.db3"), true, false);
  RunDdl(*cn, "CREATE TABLE memo (ntc_id INTEGER, txt VARCHAR(20));\n");
  cn->Execute("INSERT INTO memo (ntc_id, txt) VALUES (7, 'a')");
  auto peer = std::static_pointer_cast<SqliteConnection>(cn->OpenReadOnlyPeer());
  auto columns = [&] {
    auto rs = peer->OpenRecordset(kSelectAll, RecordsetType::Snapshot, LockType::ReadOnly,
                                  std::vector<Value>{Value(7)});
    return rs->FieldCount();
  };
  auto names = [&] {
    std::vector<std::string> out;
    auto st = peer->Prepare("SELECT * FROM memo");
    for (int i = 0; i < st->ColumnCount(); ++i) out.push_back(st->Column(i).name);
    return out;
  };
  EXPECT_EQ(columns(), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"ntc_id", "txt"}));
  EXPECT_EQ(peer->TableColumns("memo"), (std::vector<std::string>{"ntc_id", "txt"}));

  peer->FollowSchemaChanges();  // nothing changed: what it keeps stays
  cn->Execute("ALTER TABLE memo ADD COLUMN pwr REAL");
  RunDdl(*cn, "CREATE TABLE other (id INTEGER);\n");
  peer->FollowSchemaChanges();
  EXPECT_EQ(columns(), 3);
  EXPECT_EQ(names(), (std::vector<std::string>{"ntc_id", "txt", "pwr"}));
  EXPECT_EQ(peer->TableColumns("memo"), (std::vector<std::string>{"ntc_id", "txt", "pwr"}));
  EXPECT_TRUE(peer->TableExists("other"));
}

// Nothing is prepared on the server: a text run again in a transaction,
// a failed write in between that the connection undoes alone, a statement
// described before it runs and a rollback to a savepoint leave no prepared
// statement behind (each would hold its name and plan until freed, and a
// rollback to a savepoint makes the driver forget to free it), and every
// run answers from the rows as they are then.
TEST(StatementReusePostgresTest, NoStatementIsLeftPreparedOnTheServer) {
  NIMBREL_SKIP_UNLESS_AVAILABLE(TestBackend::Postgres);
  TempDir dir;
  auto cn = OpenFreshDatabase(TestBackend::Postgres, dir);
  RunDdl(*cn, "CREATE TABLE memo (ntc_id INTEGER, seq SMALLINT PRIMARY KEY);\n");
  constexpr char kCount[] = "SELECT count(*) FROM memo WHERE ntc_id = ?";
  const auto prepared = [&] { return cn->Scalar("SELECT count(*) FROM pg_prepared_statements").NumberAsDouble(); };
  cn->BeginTrans();
  for (int i = 0; i < 8; ++i) {
    cn->Execute("INSERT INTO memo (ntc_id, seq) VALUES (?, ?)", {Value(7), Value(static_cast<int16_t>(i))});
    EXPECT_EQ(cn->Scalar(kCount, {Value(7)}).NumberAsDouble(), i + 1);
    EXPECT_EQ(cn->Scalar(kCount, {Value(8)}).NumberAsDouble(), 0);
  }
  EXPECT_THROW(cn->Execute("INSERT INTO memo (ntc_id, seq) VALUES (?, ?)", {Value(7), Value(int16_t{0})}), Error);
  cn->Savepoint("probe");
  {
    auto st = cn->Prepare("SELECT seq, ntc_id FROM memo WHERE ntc_id = ? ORDER BY seq");
    ASSERT_EQ(st->ColumnCount(), 2);
    EXPECT_EQ(st->Column(1).name, "ntc_id");
    st->Bind(std::vector<Value>{Value(7)});
    ASSERT_TRUE(st->Step());
    EXPECT_EQ(st->Get(0).NumberAsDouble(), 0);
  }
  cn->Execute("INSERT INTO memo (ntc_id, seq) VALUES (?, ?)", {Value(7), Value(int16_t{20})});
  cn->RollbackToSavepoint("probe");
  EXPECT_EQ(cn->Scalar(kCount, {Value(7)}).NumberAsDouble(), 8);
  EXPECT_EQ(prepared(), 0);
  cn->CommitTrans();
  EXPECT_EQ(cn->Scalar(kCount, {Value(7)}).NumberAsDouble(), 8);
  EXPECT_EQ(prepared(), 0);
}

// A recordset opened for the first time learns its columns from its
// statement's run: nothing is prepared on the server for it (to describe
// it before it runs, the driver would prepare it there and ask, two round
// trips), and it writes back what it read all the same.
TEST(StatementReusePostgresTest, ARecordsetIsDescribedByItsRun) {
  NIMBREL_SKIP_UNLESS_AVAILABLE(TestBackend::Postgres);
  TempDir dir;
  auto cn = OpenFreshDatabase(TestBackend::Postgres, dir);
  RunDdl(*cn, "CREATE TABLE memo (ntc_id INTEGER, seq SMALLINT PRIMARY KEY, txt VARCHAR(20));\n");
  cn->Execute("INSERT INTO memo (ntc_id, seq, txt) VALUES (7, 1, 'a')");
  cn->BeginTrans();
  for (const int32_t ntc_id : {7, 8}) {
    auto rs = cn->OpenRecordset("SELECT * FROM memo WHERE ntc_id = ?", RecordsetType::Dynaset, LockType::Optimistic,
                                std::vector<Value>{Value(ntc_id)});
    EXPECT_EQ(rs->FieldCount(), 3);
    EXPECT_EQ(rs->FieldName(2), "txt");
    EXPECT_EQ(rs->RecordCount(), ntc_id == 7 ? 1 : 0);
    if (ntc_id != 7) continue;
    rs->Edit();
    rs->SetField("txt", Value("b"));
    rs->Update();
  }
  EXPECT_EQ(cn->Scalar("SELECT count(*) FROM pg_prepared_statements").NumberAsDouble(), 0);
  cn->CommitTrans();
  EXPECT_EQ(cn->Scalar("SELECT txt FROM memo WHERE seq = 1").RawString(), "b");
}

// A run probes that the file can be written by a savepoint it rolls back
// to at its start: a rollback to a savepoint that undid only rows keeps the
// prepared statements and what was learnt of the tables, and one that undid
// a change of the schema drops them, whenever its statement was prepared.
TEST(StatementReuseTest, ARollbackToASavepointKeepsTheSchemaUnlessItUndidAChangeOfIt) {
  TempDir dir;
  auto cn = SqliteConnection::Open(dir.File("probe.db3"), true, false);
  RunDdl(*cn, "CREATE TABLE memo (ntc_id INTEGER, txt VARCHAR(20));\n");
  cn->Execute("INSERT INTO memo (ntc_id, txt) VALUES (7, 'a')");
  auto widen = cn->Prepare("ALTER TABLE memo ADD COLUMN pwr REAL");

  cn->BeginTrans();
  const uint64_t epoch = cn->SchemaEpoch();
  const uint64_t serial = cn->TransactionSerial();
  cn->Savepoint("probe");
  cn->Execute("UPDATE memo SET ntc_id = ntc_id + 1");
  cn->RollbackToSavepoint("probe");
  cn->ReleaseSavepoint("probe");
  EXPECT_EQ(cn->SchemaEpoch(), epoch);
  EXPECT_NE(cn->TransactionSerial(), serial);
  EXPECT_EQ(cn->Scalar("SELECT ntc_id FROM memo").NumberAsDouble(), 7);

  cn->Savepoint("probe");
  widen->Step();
  EXPECT_EQ(cn->TableColumns("memo").size(), 3u);
  cn->RollbackToSavepoint("probe");
  cn->ReleaseSavepoint("probe");
  EXPECT_NE(cn->SchemaEpoch(), epoch);
  EXPECT_EQ(cn->TableColumns("memo"), (std::vector<std::string>{"ntc_id", "txt"}));
  cn->CommitTrans();
  EXPECT_THROW(cn->Scalar("SELECT pwr FROM memo"), Error);
}

// A connection kept from one run to the next (the run's notice connection)
// keeps its statements, column lists and keys across transactions; a
// table another program changed in between is read as it now stands from
// the next transaction on.
TEST(StatementReuseTest, ATransactionReadsTablesAnotherProgramChangedSinceTheLast) {
  TempDir dir;
  auto cn = SqliteConnection::Open(dir.File("kept.db3"), true, false);
  RunDdl(*cn, "CREATE TABLE memo (ntc_id INTEGER, txt VARCHAR(20));\n");
  cn->Execute("INSERT INTO memo (ntc_id, txt) VALUES (7, 'a')");
  auto fields = [&] {
    auto rs = cn->OpenRecordset(kSelectAll, RecordsetType::Dynaset, LockType::Optimistic,
                                std::vector<Value>{Value(7)});
    return rs->FieldCount();
  };
  auto run = [&] {
    cn->BeginTrans();
    cn->Savepoint("probe");
    cn->Execute("UPDATE memo SET ntc_id = ntc_id + 1");
    cn->RollbackToSavepoint("probe");
    cn->ReleaseSavepoint("probe");
    const int n = fields();
    const std::vector<std::string> columns = cn->TableColumns("memo");
    cn->CommitTrans();
    EXPECT_EQ(columns.size(), static_cast<size_t>(n));
    return n;
  };
  EXPECT_EQ(run(), 2);
  auto other = SqliteConnection::Open(dir.File("kept.db3"), false, false);
  other->Execute("ALTER TABLE memo ADD COLUMN pwr REAL");
  EXPECT_EQ(run(), 3);
  EXPECT_EQ(run(), 3);
}

// Whether a table exists follows every change of the schema: this
// connection's own (also undone by a rollback) and another's.
TEST(StatementReuseTest, TableExistsFollowsEveryChangeOfTheSchema) {
  TempDir dir;
  auto cn = SqliteConnection::Open(dir.File("tables.db3"), true, false);
  RunDdl(*cn, "CREATE TABLE Memo (id INTEGER);\nCREATE VIEW memo_view AS SELECT id FROM Memo;\n");
  auto other = SqliteConnection::Open(dir.File("tables.db3"), false, false);
  EXPECT_TRUE(cn->TableExists("memo"));
  EXPECT_TRUE(cn->TableExists("MEMO_VIEW"));
  EXPECT_FALSE(cn->TableExists("later"));
  EXPECT_FALSE(cn->TableExists("mem"));

  RunDdl(*other, "CREATE TABLE later (id INTEGER);\nDROP VIEW memo_view;\n");
  EXPECT_TRUE(cn->TableExists("later"));
  EXPECT_FALSE(cn->TableExists("memo_view"));

  cn->BeginTrans();
  RunDdl(*cn, "CREATE TABLE undone (id INTEGER);\n");
  EXPECT_TRUE(cn->TableExists("undone"));
  cn->Rollback();
  // The file's schema number the rolled-back change had, now given to
  // another connection's change.
  RunDdl(*other, "CREATE TABLE elsewhere (id INTEGER);\n");
  EXPECT_FALSE(cn->TableExists("undone"));
  EXPECT_TRUE(cn->TableExists("elsewhere"));
  RunDdl(*cn, "DROP TABLE later;\n");
  EXPECT_FALSE(cn->TableExists("later"));
  EXPECT_TRUE(cn->TableExists("Memo"));
}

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

  // A row of a join reads a row of each table it shows a column of.
  RunDdl(*cn, "CREATE TABLE rows_read_side (id INTEGER, tag VARCHAR(4));\n");
  for (int i = 0; i < 2; ++i) cn->Execute("INSERT INTO rows_read_side (id, tag) VALUES (?, 'x')", {Value(i)});
  RowsRead::Reset();
  auto st = cn->Prepare("SELECT p.id, s.tag, p.txt FROM rows_read_probe p INNER JOIN rows_read_side s ON p.id = s.id");
  while (st->Step()) {
  }
  EXPECT_EQ(RowsRead::ByTable()["rows_read_probe"], 2);
  EXPECT_EQ(RowsRead::ByTable()["rows_read_side"], 2);
}

}  // namespace
}  // namespace nimbrel
