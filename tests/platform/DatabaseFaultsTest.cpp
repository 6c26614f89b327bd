#include "DatabaseFaults.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "FullDiskVfs.h"
#include "OdbcConnection.h"
#include "SqliteConnection.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

// What each engine really raises: a statement it refused is no fault, a
// lock held past the wait is one, and so is a statement the server ended at
// its limit or a damaged file.
class DatabaseFaultsOfEachEngineTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    cn_->Execute("CREATE TABLE t (a INTEGER PRIMARY KEY, b INTEGER NOT NULL)");
    cn_->Execute("INSERT INTO t (a, b) VALUES (1, 1)");
  }
  bool Server() const { return GetParam() == TestBackend::Postgres; }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

TEST_P(DatabaseFaultsOfEachEngineTest, AStatementTheDatabaseRefusedIsNoFault) {
  const char* const refused[] = {
      "SELECT c FROM t",                     // no such column
      "SELECT a FROM no_such_table",         // no such table
      "INSERT INTO t (a, b) VALUES (1, 2)",  // duplicate key
      "INSERT INTO t (a) VALUES (2)",        // a value the column requires
      "SELEC a FROM t",                      // not a statement
  };
  for (const char* sql : refused) {
    SCOPED_TRACE(sql);
    const uint64_t mark = DatabaseFaults::Mark();
    EXPECT_THROW(cn_->Execute(sql), Error);
    const auto fault = DatabaseFaults::Since(mark);
    EXPECT_FALSE(fault) << fault->sqlstate << " " << fault->number << " " << fault->description;
  }
}

TEST_P(DatabaseFaultsOfEachEngineTest, ALockHeldPastTheWaitIsAFault) {
  using std::chrono::milliseconds;
  const std::shared_ptr<Connection> other = OpenAnotherConnection(*cn_, milliseconds(200), milliseconds(0));
  // A file's writer takes the lock when its transaction begins; a server's
  // when it touches the row.
  cn_->BeginTrans();
  cn_->Execute("UPDATE t SET b = 2 WHERE a = 1");
  const uint64_t mark = DatabaseFaults::Mark();
  try {
    other->BeginTrans();
    other->Execute("UPDATE t SET b = 3 WHERE a = 1");
    ADD_FAILURE() << "the second writer did not wait for the lock";
  } catch (const Error&) {
  }
  if (other->InTransaction()) other->Rollback();
  cn_->Rollback();
  const auto fault = DatabaseFaults::Since(mark);
  ASSERT_TRUE(fault);
  if (Server()) {
    EXPECT_EQ(fault->sqlstate, "55P03") << fault->description;
  } else {
    EXPECT_EQ(fault->number & 0xff, SQLITE_BUSY) << fault->description;
  }
}

TEST_P(DatabaseFaultsOfEachEngineTest, AStatementEndedAtTheServersLimitOrADamagedFileIsAFault) {
  const uint64_t mark = DatabaseFaults::Mark();
  if (Server()) {
    auto server = OdbcConnection::Open(PostgresDsn(), "", "", false);
    server->SetWaits(std::chrono::milliseconds(0), std::chrono::milliseconds(200));
    EXPECT_THROW(server->Execute("SELECT pg_sleep(5)"), Error);
  } else {
    // The table's page (the one after the schema's) overwritten behind
    // the engine's back.
    const std::string path = dir_.File("damaged.db3");
    SqliteConnection::Open(path, true, false)->ExecuteScript("CREATE TABLE d (a INTEGER);\nINSERT INTO d VALUES (1);");
    {
      std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
      file.seekp(4096);
      file << std::string(4096, 'x');
    }
    auto damaged = SqliteConnection::Open(path, false, false);
    EXPECT_THROW(damaged->Execute("SELECT a FROM d"), Error);
  }
  const auto fault = DatabaseFaults::Since(mark);
  ASSERT_TRUE(fault);
  if (Server()) {
    EXPECT_EQ(fault->sqlstate, "57014") << fault->description;
  } else {
    EXPECT_EQ(fault->number & 0xff, SQLITE_CORRUPT) << fault->description;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, DatabaseFaultsOfEachEngineTest, AllBackends(), BackendParamName());

TEST(DatabaseFaultsTest, AFailedStatementOfAFileIsNotedWhenItIsAFault) {
  TempDir dir;
  auto cn = SqliteConnection::Open(dir.File("faults.db3"), true, false);
  cn->Execute("CREATE TABLE t (a INTEGER PRIMARY KEY)");
  auto other = SqliteConnection::Open(dir.File("faults.db3"), false, false);
  other->SetWaits(std::chrono::milliseconds(1), std::chrono::milliseconds(0));

  const uint64_t mark = DatabaseFaults::Mark();
  EXPECT_THROW(cn->Execute("SELECT b FROM t"), Error);
  cn->Execute("INSERT INTO t VALUES (1)");
  EXPECT_THROW(cn->Execute("INSERT INTO t VALUES (1)"), Error);
  EXPECT_FALSE(DatabaseFaults::Since(mark)) << "a missing column and a duplicate key are no faults";

  cn->BeginTrans();
  EXPECT_THROW(other->BeginTrans(), Error);
  cn->Rollback();
  const auto fault = DatabaseFaults::Since(mark);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->number & 0xff, SQLITE_BUSY);
  EXPECT_FALSE(DatabaseFaults::Since(DatabaseFaults::Mark()));
}

// A WAL-mode file on a full disk: the engine meets the full disk where it
// makes the log's shared index, as an I/O error, and what is said is that
// the disk is full, as a rollback journal's file on a full disk says; it
// stays a fault of the database.
TEST(DatabaseFaultsTest, AFullDiskUnderAWalFileSaysTheDiskIsFull) {
  TempDir dir;
  const std::string wal = dir.File("wal.db3");
  const std::string journal = dir.File("journal.db3");
  for (const std::string& path : {wal, journal}) {
    auto cn = SqliteConnection::Open(path, true, false);
    if (path == wal) cn->Execute("PRAGMA journal_mode = WAL");
    cn->Execute("CREATE TABLE t (a INTEGER)");
  }
  const auto engine_text = [](const Error& e) {
    return e.EngineErrors().empty() ? e.Description() : e.EngineErrors().front().description;
  };
  test::FullDiskVfs full;
  // Opening reads the file at once, which needs the index.
  try {
    SqliteConnection::Open(wal, false, false);
    ADD_FAILURE() << "the file was read on a full disk";
  } catch (const Error& e) {
    EXPECT_EQ(engine_text(e), "database or disk is full (" + wal + ")");
  }
  // A file that its connection turns to WAL mode needs the index at its next read.
  auto cn = SqliteConnection::Open(journal, false, false);
  cn->Execute("PRAGMA journal_mode = WAL");
  const uint64_t mark = DatabaseFaults::Mark();
  try {
    cn->Scalar("SELECT count(*) FROM t");
    ADD_FAILURE() << "the file was read on a full disk";
  } catch (const Error& e) {
    EXPECT_EQ(engine_text(e), "database or disk is full");
  }
  const auto fault = DatabaseFaults::Since(mark);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->number, SQLITE_IOERR_SHMSIZE) << fault->description;
}

}  // namespace
}  // namespace nimbrel
