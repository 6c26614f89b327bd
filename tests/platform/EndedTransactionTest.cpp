// A transaction of a database file that the engine ends by itself (here a
// trigger's RAISE(ROLLBACK)): the statements that come
// after it must not run as transactions of their own, which would commit
// them alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "BasicRuntime.h"
#include "DatabaseFaults.h"
#include "Error.h"
#include "SqliteConnection.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

class EndedTransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cn_ = SqliteConnection::Open(dir_.File("ended.db3"), true, false);
    cn_->Execute("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)");
    cn_->Execute("INSERT INTO t VALUES (1, 'earlier')");
  }

  int32_t Rows() {
    return basic::CLng(SqliteConnection::Open(dir_.File("ended.db3"), false, true)->Scalar("SELECT count(*) FROM t"));
  }

  TempDir dir_;
  std::shared_ptr<SqliteConnection> cn_;
};

TEST_F(EndedTransactionTest, NoStatementRunsOutsideATransactionTheEngineEnded) {
  cn_->Execute("CREATE TRIGGER ender BEFORE DELETE ON t BEGIN SELECT RAISE(ROLLBACK, 'injected rollback'); END");
  const auto begin_and_fail = [&] {
    cn_->BeginTrans();
    cn_->Execute("UPDATE t SET v = 'changed'");
    EXPECT_THROW(cn_->Execute("DELETE FROM t"), Error);
    EXPECT_TRUE(cn_->InTransaction()) << "the caller's transaction is over only once the caller ends it";
  };
  const uint64_t mark = DatabaseFaults::Mark();
  begin_and_fail();
  const auto fault = DatabaseFaults::Since(mark);
  ASSERT_TRUE(fault) << "a failure of the database, not a refused statement";
  EXPECT_NE(fault->description.find("injected rollback"), std::string::npos) << fault->description;

  for (const char* later : {"INSERT INTO t VALUES (9, 'later')", "SELECT count(*) FROM t"}) {
    try {
      cn_->Execute(later);
      ADD_FAILURE() << later << " ran outside the transaction";
    } catch (const Error& e) {
      ASSERT_FALSE(e.EngineErrors().empty());
      EXPECT_EQ(e.EngineErrors().front().number, SQLITE_ABORT_ROLLBACK) << later;
      EXPECT_EQ(e.EngineErrors().front().description, "injected rollback (the database rolled the open transaction back)");
    }
  }
  EXPECT_THROW(cn_->Savepoint("step"), Error) << "a savepoint would begin a transaction of its own";
  EXPECT_THROW(cn_->CommitTrans(), Error);
  EXPECT_FALSE(cn_->InTransaction());
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(basic::CStr(cn_->Scalar("SELECT v FROM t")), "earlier");

  // Rolled back rather than committed: quietly, the engine did it already.
  begin_and_fail();
  EXPECT_NO_THROW(cn_->Rollback());
  EXPECT_FALSE(cn_->InTransaction());
  // The next transaction is an ordinary one.
  cn_->BeginTrans();
  cn_->Execute("INSERT INTO t VALUES (2, 'next')");
  cn_->CommitTrans();
  EXPECT_EQ(Rows(), 2);
}

}  // namespace
}  // namespace nimbrel
