// The recordset contract, run once per backend: the SQLite file and the
// PostgreSQL data source.
#include "Recordset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "Error.h"
#include "OdbcConnection.h"
#include "SqliteConnection.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

constexpr char kTables[] =
    "CREATE TABLE adm_assoc (ntc_id INTEGER NOT NULL, adm VARCHAR(3) COLLATE NOCASE NOT NULL,"
    " PRIMARY KEY (ntc_id, adm));\n"
    "CREATE TABLE memo (ntc_id INTEGER, seq SMALLINT, txt VARCHAR(80) COLLATE NOCASE,"
    " pwr REAL, freq DOUBLE PRECISION, d_rcv TIMESTAMP);\n"
    "CREATE TABLE elev (ntc_id INTEGER NOT NULL, azm REAL NOT NULL, elev_ang REAL, PRIMARY KEY (ntc_id, azm));\n";

int ErrorNumber(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.Number();
  }
  return 0;
}

// The first engine error of the call's failure; none, and a failure of the
// test, when it did not fail so.
EngineError EngineFailure(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    if (!e.EngineErrors().empty()) return e.EngineErrors().front();
    ADD_FAILURE() << "failed without an engine error: " << e.Description();
    return {};
  }
  ADD_FAILURE() << "did not fail";
  return {};
}

class RecordsetTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    if (GetParam() == TestBackend::Postgres && !PostgresAvailable()) GTEST_SKIP() << "no PostgreSQL server";
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    RunDdl(*cn_, kTables);
    for (auto [id, adm] : {std::pair{100, "F"}, {100, "D"}, {100, "I"}, {200, "G"}}) {
      cn_->Execute("INSERT INTO adm_assoc (ntc_id, adm) VALUES (?, ?)", {Value(id), Value(adm)});
    }
  }

  std::unique_ptr<Recordset> Open(const std::string& sql, RecordsetType type = RecordsetType::Dynamic,
                                  std::vector<Value> params = {}) {
    return cn_->OpenRecordset(sql, type, LockType::Optimistic, params);
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

TEST_P(RecordsetTest, WalksASelectionBothWays) {
  auto rs = Open("SELECT * FROM adm_assoc WHERE ntc_id = ? ORDER BY adm", RecordsetType::Dynamic, {Value(100)});
  EXPECT_FALSE(rs->Bof());
  EXPECT_FALSE(rs->Eof());
  EXPECT_EQ(rs->RecordCount(), 3);
  EXPECT_EQ(rs->Field("ADM").RawString(), "D");  // names match whatever their case
  rs->MoveLast();
  EXPECT_EQ(rs->Field("adm").RawString(), "I");
  rs->MoveNext();
  EXPECT_TRUE(rs->Eof());
  EXPECT_EQ(ErrorNumber([&] { rs->MoveNext(); }), err::kNoCurrentRecord);
  EXPECT_EQ(ErrorNumber([&] { (void)rs->Field("adm"); }), err::kNoCurrentRecord);
  rs->MovePrevious();
  EXPECT_EQ(rs->Field("adm").RawString(), "I");
  rs->MoveFirst();
  rs->MovePrevious();
  EXPECT_TRUE(rs->Bof());
  EXPECT_EQ(ErrorNumber([&] { rs->MovePrevious(); }), err::kNoCurrentRecord);
  EXPECT_EQ(ErrorNumber([&] { (void)rs->Field("no_such_column"); }), err::kItemNotFound);
}

TEST_P(RecordsetTest, EmptySelectionIsAtBothEnds) {
  auto rs = Open("SELECT * FROM adm_assoc WHERE ntc_id = ?", RecordsetType::Dynamic, {Value(999)});
  EXPECT_TRUE(rs->Bof());
  EXPECT_TRUE(rs->Eof());
  EXPECT_EQ(rs->RecordCount(), 0);
  EXPECT_EQ(ErrorNumber([&] { rs->MoveFirst(); }), err::kNoCurrentRecord);
  EXPECT_EQ(ErrorNumber([&] { rs->MoveLast(); }), err::kNoCurrentRecord);
}

TEST_P(RecordsetTest, AddNewWritesOnUpdateAndKeepsThePosition) {
  auto rs = Open("SELECT * FROM adm_assoc WHERE ntc_id = 100 ORDER BY adm");
  EXPECT_EQ(rs->GetEditMode(), EditMode::None);
  rs->AddNew();
  EXPECT_EQ(rs->GetEditMode(), EditMode::Add);
  rs->SetField("ntc_id", Value(int16_t{100}));  // converted to the column's type
  rs->SetField("adm", Value("USA"));
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM adm_assoc WHERE adm = 'USA'").RawLong(), 0);
  rs->Update();
  EXPECT_EQ(rs->GetEditMode(), EditMode::None);
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM adm_assoc WHERE adm = 'usa'").RawLong(), 1);
  EXPECT_EQ(rs->Field("adm").RawString(), "D");  // still on the row before AddNew
  EXPECT_EQ(rs->RecordCount(), 4);
  rs->SetBookmark(rs->LastModified());
  EXPECT_EQ(rs->Field("adm").RawString(), "USA");
  EXPECT_EQ(rs->Field("ntc_id").Type(), VType::Long);
}

TEST_P(RecordsetTest, EditUpdateAndDeleteReachTheTable) {
  auto rs = Open("SELECT * FROM adm_assoc WHERE ntc_id = 100 ORDER BY adm");
  EXPECT_EQ(ErrorNumber([&] { rs->SetField("adm", Value("X")); }), err::kUpdateWithoutEdit);
  rs->Edit();
  EXPECT_EQ(rs->GetEditMode(), EditMode::InProgress);
  rs->SetField("adm", Value("E"));
  rs->Update();
  EXPECT_EQ(rs->Field("adm").RawString(), "E");
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM adm_assoc WHERE ntc_id = 100 AND adm = 'E'").RawLong(), 1);

  rs->MoveNext();  // "F"
  rs->Delete();
  EXPECT_EQ(ErrorNumber([&] { (void)rs->Field("adm"); }), err::kRecordDeleted);
  EXPECT_EQ(rs->RecordCount(), 2);
  rs->MoveNext();
  EXPECT_EQ(rs->Field("adm").RawString(), "I");
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM adm_assoc WHERE ntc_id = 100").RawLong(), 2);
}

TEST_P(RecordsetTest, DeletingEveryRowFromTheFirstEndsAtEof) {
  auto rs = Open("SELECT * FROM adm_assoc WHERE ntc_id = 100");
  rs->MoveFirst();
  while (!rs->Eof()) {
    rs->Delete();
    rs->MoveNext();
  }
  EXPECT_EQ(rs->RecordCount(), 0);
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM adm_assoc WHERE ntc_id = 100").RawLong(), 0);
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM adm_assoc").RawLong(), 1);
}

TEST_P(RecordsetTest, AQuotedTableNameIsStillOneWritableTable) {
  auto rs = Open("SELECT * FROM \"adm_assoc\" WHERE ntc_id = 200");
  ASSERT_TRUE(rs->Updatable());
  rs->Edit();
  rs->SetField("adm", Value("GB"));
  rs->Update();
  EXPECT_EQ(cn_->Scalar("SELECT adm FROM adm_assoc WHERE ntc_id = 200").RawString(), "GB");
}

TEST_P(RecordsetTest, OtherStatementsShowAfterRequery) {
  auto rs = Open("SELECT * FROM adm_assoc WHERE ntc_id = 200");
  cn_->Execute("INSERT INTO adm_assoc (ntc_id, adm) VALUES (200, 'H')");
  EXPECT_EQ(rs->RecordCount(), 1);
  rs->Requery();
  EXPECT_EQ(rs->RecordCount(), 2);
}

TEST_P(RecordsetTest, TableWithoutKeyIsWrittenByRowIdentity) {
  // SELECT ALL is a plain selection too: every row, as without it.
  for (const char* sql : {"SELECT * FROM memo WHERE ntc_id = 1 ORDER BY seq",
                          "select all * from memo where ntc_id = 1 order by seq"}) {
    SCOPED_TRACE(sql);
    cn_->Execute("DELETE FROM memo");
    cn_->Execute("INSERT INTO memo (ntc_id, seq, txt) VALUES (1, 1, 'a'), (1, 2, 'a')");
    auto rs = Open(sql);
    ASSERT_TRUE(rs->Updatable());
    EXPECT_EQ(rs->FieldCount(), 6);  // the row identity stays hidden
    rs->MoveLast();
    rs->Edit();
    rs->SetField("txt", Value("O'Brien's beam"));
    rs->Update();
    rs->Edit();  // a second write finds the row again after the first
    rs->SetField("pwr", Value(-3.5));
    rs->Update();
    EXPECT_EQ(cn_->Scalar("SELECT txt FROM memo WHERE seq = 2").RawString(), "O'Brien's beam");
    EXPECT_EQ(cn_->Scalar("SELECT txt FROM memo WHERE seq = 1").RawString(), "a");
    rs->MoveFirst();
    rs->Delete();
    EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM memo").RawLong(), 1);
  }
}

// A single-precision key column holding a value that is no float (inserted
// by SQL; SQLite keeps it as a double): the row is still found to write.
TEST_P(RecordsetTest, RowWithARealKeyIsSavedAndDeleted) {
  cn_->Execute("INSERT INTO elev (ntc_id, azm, elev_ang) VALUES (1, 12.3, 1), (1, 40.7, 2)");
  auto rs = Open("SELECT * FROM elev WHERE ntc_id = 1 ORDER BY azm");
  ASSERT_TRUE(rs->Updatable());
  EXPECT_EQ(rs->FieldCount(), 3);
  rs->Edit();
  rs->SetField("elev_ang", Value(5.5));
  rs->Update();
  rs->Edit();
  rs->SetField("elev_ang", Value(6.5));
  rs->Update();
  EXPECT_EQ(basic::CDbl(cn_->Scalar("SELECT elev_ang FROM elev WHERE azm < 20")), 6.5);
  rs->MoveLast();
  rs->Delete();
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM elev").RawLong(), 1);
  EXPECT_EQ(basic::CDbl(cn_->Scalar("SELECT elev_ang FROM elev")), 6.5);
}

TEST_P(RecordsetTest, ValuesRoundTripWithTheirColumnTypes) {
  const double date = 45292.5;  // 2024-01-01 12:00
  cn_->Execute("INSERT INTO memo (ntc_id, seq, txt, pwr, freq, d_rcv) VALUES (?, ?, ?, ?, ?, ?)",
               {Value(7), Value(int16_t{-2}), Value("x"), Value(0.1f), Value(11700.12345678), Value::Date(date)});
  cn_->Execute("INSERT INTO memo (ntc_id) VALUES (8)");
  auto rs = Open("SELECT * FROM memo ORDER BY ntc_id", RecordsetType::Snapshot);
  EXPECT_EQ(rs->Field("ntc_id").Type(), VType::Long);
  EXPECT_EQ(rs->Field("seq").Type(), VType::Integer);
  EXPECT_EQ(rs->Field("seq").RawInteger(), -2);
  EXPECT_EQ(rs->Field("pwr").Type(), VType::Single);
  EXPECT_EQ(rs->Field("pwr").RawSingle(), 0.1f);
  EXPECT_EQ(rs->Field("freq").Type(), VType::Double);
  EXPECT_DOUBLE_EQ(rs->Field("freq").RawDouble(), 11700.12345678);
  ASSERT_EQ(rs->Field("d_rcv").Type(), VType::Date);
  EXPECT_DOUBLE_EQ(rs->Field("d_rcv").RawDouble(), date);
  rs->MoveNext();
  EXPECT_TRUE(rs->Field("txt").IsNull());
  EXPECT_TRUE(rs->Field("d_rcv").IsNull());
}

TEST_P(RecordsetTest, TextComparesWithoutCase) {
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM adm_assoc WHERE adm = ?", {Value("f")}).RawLong(), 1);
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM adm_assoc WHERE adm LIKE ?", {Value("g%")}).RawLong(), 1);
}

TEST_P(RecordsetTest, ReadOnlyKindsRefuseWrites) {
  auto snap = Open("SELECT * FROM adm_assoc", RecordsetType::Snapshot);
  EXPECT_FALSE(snap->Updatable());
  EXPECT_EQ(ErrorNumber([&] { snap->Edit(); }), err::kReadOnly);
  EXPECT_EQ(ErrorNumber([&] { snap->AddNew(); }), err::kReadOnly);
  auto join = Open("SELECT a.adm FROM adm_assoc a, memo m WHERE a.ntc_id = m.ntc_id");
  EXPECT_FALSE(join->Updatable());
  auto fwd = Open("SELECT * FROM adm_assoc ORDER BY ntc_id, adm", RecordsetType::ForwardOnly);
  int n = 0;
  for (; !fwd->Eof(); fwd->MoveNext()) ++n;
  EXPECT_EQ(n, 4);
  EXPECT_EQ(ErrorNumber([&] { fwd->MovePrevious(); }), err::kNotSupported);
}

TEST_P(RecordsetTest, EngineFailuresCarryTheEngineError) {
  auto rs = Open("SELECT * FROM adm_assoc WHERE ntc_id = 100");
  rs->AddNew();
  rs->SetField("ntc_id", Value(100));
  rs->SetField("adm", Value("F"));
  try {
    rs->Update();
    FAIL() << "a duplicate key was accepted";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), err::kOdbcCallFailed);
    ASSERT_FALSE(e.EngineErrors().empty());
    EXPECT_TRUE(e.IsConstraintViolation());
  }
  try {
    Open("SELECT no_such_column FROM adm_assoc");
    FAIL() << "a missing column was accepted";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), err::kOdbcCallFailed);
    ASSERT_FALSE(e.EngineErrors().empty());
    EXPECT_NE(e.EngineErrors()[0].description.find("no_such_column"), std::string::npos);
  }
}

TEST_P(RecordsetTest, RolledBackWorkLeavesNothing) {
  cn_->BeginTrans();
  cn_->Execute("DELETE FROM adm_assoc");
  cn_->Rollback();
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM adm_assoc").RawLong(), 4);
}

TEST_P(RecordsetTest, AWriterWaitsForAnothersLockOnlyAsLongAsItsWaitsAllow) {
  using std::chrono::milliseconds;
  const bool server = GetParam() == TestBackend::Postgres;
  const std::shared_ptr<Connection> other = OpenAnotherConnection(*cn_, milliseconds(200), milliseconds(0));
  // A file's writer takes the lock when its transaction begins; a server's
  // when it touches the row.
  cn_->BeginTrans();
  cn_->Execute("DELETE FROM adm_assoc WHERE ntc_id = 200");
  const EngineError waited = EngineFailure([&] {
    other->BeginTrans();
    other->Execute("DELETE FROM adm_assoc WHERE ntc_id = 200");
  });
  if (server) {
    EXPECT_EQ(waited.sqlstate, "55P03") << waited.description;
  } else {
    EXPECT_EQ(waited.number & 0xff, 5) << waited.description;  // SQLITE_BUSY
  }
  if (other->InTransaction()) other->Rollback();
  cn_->Rollback();
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM adm_assoc").RawLong(), 4);

  if (!server) return;
  // A statement past the server's limit is ended by the server.
  SetWaits(*other, milliseconds(0), milliseconds(200));
  const EngineError ended = EngineFailure([&] { other->Execute("SELECT pg_sleep(5)"); });
  EXPECT_EQ(ended.sqlstate, "57014") << ended.description;
}

// A file's commit that another connection's read holds back (a file is not
// written while another reads it) fails once the lock wait is over and
// says that the file is locked: the classic text alone tells nothing of
// why. It keeps the engine's error, by which callers tell a lock, and the
// transaction, for its owner to roll back. A server's commit waits for no
// reader.
TEST_P(RecordsetTest, ACommitThatAnotherConnectionsReadHoldsBackSaysTheFileIsLocked) {
  if (GetParam() != TestBackend::Sqlite) GTEST_SKIP() << "a server's commit waits for no reader";
  SetWaits(*cn_, std::chrono::milliseconds(200), std::chrono::milliseconds(0));
  auto reader = SqliteConnection::Open(cn_->Name(), false, /*read_only=*/true);
  reader->BeginTrans();
  reader->Scalar("SELECT count(*) FROM adm_assoc");
  cn_->BeginTrans();
  cn_->Execute("DELETE FROM adm_assoc WHERE ntc_id = 200");
  try {
    cn_->CommitTrans();
    ADD_FAILURE() << "the commit was not held back";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), err::kOdbcCallFailed);
    EXPECT_EQ(e.Source(), "Connection:CommitTrans");
    EXPECT_EQ(e.Description(), "ODBC--call failed. database is locked");
    ASSERT_FALSE(e.EngineErrors().empty());
    EXPECT_EQ(e.EngineErrors()[0].number & 0xff, 5);  // SQLITE_BUSY
  }
  EXPECT_TRUE(cn_->InTransaction());
  cn_->Rollback();
  reader->Rollback();
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM adm_assoc").RawLong(), 4);
}

// [Database] StatementTimeoutSeconds on both engines: a statement that runs
// past it is ended (by the server, or on a file by the engine at the
// program's word, with the server's SQLSTATE and words), counting only the
// engine's time on it: not the time its caller takes between two rows, and
// on a file not a wait for another connection's lock, which the lock wait
// limits.
TEST_P(RecordsetTest, AStatementRunsOnlyAsLongAsTheStatementLimitAllows) {
  using std::chrono::milliseconds;
  const bool server = GetParam() == TestBackend::Postgres;
  const std::shared_ptr<Connection> other = OpenAnotherConnection(*cn_, milliseconds(5000), milliseconds(300));
  const EngineError ended = EngineFailure([&] {
    other->Scalar("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
  });
  EXPECT_EQ(ended.sqlstate, "57014") << ended.description;
  EXPECT_NE(ended.description.find("canceling statement due to statement timeout"), std::string::npos)
      << ended.description;
  auto st = other->Prepare("SELECT adm FROM adm_assoc ORDER BY adm");
  int rows = 0;
  while (st->Step()) {
    ++rows;
    std::this_thread::sleep_for(milliseconds(200));
  }
  EXPECT_EQ(rows, 4) << "the caller's time between the rows is not the statement's";
  if (server) return;  // a server counts a wait for a lock; RunWaitingForLock lifts its limit then

  cn_->BeginTrans();
  cn_->Execute("DELETE FROM adm_assoc WHERE ntc_id = 200");
  std::thread release([&] {
    std::this_thread::sleep_for(milliseconds(700));
    cn_->Rollback();
  });
  EXPECT_NO_THROW(other->Execute("DELETE FROM adm_assoc WHERE ntc_id = 100")) << "past the statement limit, waiting";
  release.join();
  EXPECT_EQ(cn_->Scalar("SELECT count(*) FROM adm_assoc").RawLong(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordsetTest, ::testing::Values(TestBackend::Sqlite, TestBackend::Postgres),
                         [](const auto& info) { return BackendName(info.param); });

}  // namespace
}  // namespace nimbrel
