#include "DatabaseFaults.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "SqliteConnection.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

TEST(DatabaseFaultsTest, TellsAFailureOfTheDatabaseFromAStatementItRefused) {
  const std::pair<int, bool> file_codes[] = {
      {SQLITE_BUSY, true},          {SQLITE_BUSY_SNAPSHOT, true}, {SQLITE_LOCKED, true},
      {SQLITE_IOERR_WRITE, true},   {SQLITE_FULL, true},          {SQLITE_CORRUPT, true},
      {SQLITE_NOMEM, true},         {SQLITE_INTERRUPT, true},     {SQLITE_NOTADB, true},
      {SQLITE_ERROR, false},        {SQLITE_CONSTRAINT_UNIQUE, false}, {SQLITE_MISMATCH, false},
      {SQLITE_READONLY, false},     {SQLITE_CONSTRAINT_TRIGGER, false},
  };
  for (const auto& [code, fault] : file_codes) EXPECT_EQ(DatabaseFaults::IsFileFault(code), fault) << code;

  const std::pair<const char*, bool> states[] = {
      {"57014", true},  // statement timeout
      {"55P03", true},  // lock timeout
      {"08006", true},  {"08S01", true}, {"40P01", true}, {"53100", true}, {"57P01", true},
      {"58030", true},  {"XX000", true}, {"25P02", true}, {"HYT00", true},
      {"42703", false},  // no such column
      {"42P01", false},  // no such table
      {"23505", false},  {"22P02", false}, {"HY000", false}, {"", false}, {"0800", false},
  };
  for (const auto& [state, fault] : states) {
    EXPECT_EQ(DatabaseFaults::IsServerFault(EngineError{1, "text", state}), fault) << state;
  }
}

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

}  // namespace
}  // namespace nimbrel
