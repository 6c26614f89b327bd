/*
 * Exercises savepoints inside a transaction, once per backend, against a fresh table t. A guard
 * that leaves its scope without Release undoes the rows written since it was set, while the
 * enclosing transaction stays open. Rows are read back by key after the transaction ends; since
 * every inserted v is non-null, a null result means the row is missing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Error.h"
#include "TestDatabases.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

class SavepointTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    cn_->Execute("CREATE TABLE t (k INTEGER PRIMARY KEY, v INTEGER)");
  }

  // Declared before cn_, so it is destroyed after it: the fixture's hold on the connection goes
  // first.
  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

TEST_P(SavepointTest, AnUnreleasedStepIsUndoneAndTheTransactionGoesOn) {
  Transaction tx(*cn_);
  cn_->Execute("INSERT INTO t VALUES (1, 1)");
  {
    SavepointGuard step(*cn_, "step_one");
    cn_->Execute("INSERT INTO t VALUES (2, 2)");
  }
  {
    SavepointGuard step(*cn_, "step_two");
    cn_->Execute("INSERT INTO t VALUES (3, 3)");
    // Without this call row 3 would vanish at the closing brace, as row 2 does.
    step.Release();
  }
  EXPECT_TRUE(cn_->InTransaction());
  tx.Commit();
  EXPECT_FALSE(cn_->Scalar("SELECT v FROM t WHERE k = 1").IsNull());
  EXPECT_TRUE(cn_->Scalar("SELECT v FROM t WHERE k = 2").IsNull());
  EXPECT_FALSE(cn_->Scalar("SELECT v FROM t WHERE k = 3").IsNull());
}

TEST_P(SavepointTest, AFailedStatementIsUndoneToTheSavepointOnBothEngines) {
  Transaction tx(*cn_);
  cn_->Execute("INSERT INTO t VALUES (1, 1)");
  try {
    // Declared inside the try, so unwinding destroys the guard before the handler runs; row 5 is
    // undone with it, though its own insert succeeded.
    SavepointGuard step(*cn_, "dup");
    cn_->Execute("INSERT INTO t VALUES (5, 5)");
    cn_->Execute("INSERT INTO t VALUES (1, 9)");  // duplicate key
    FAIL() << "duplicate key accepted";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), err::kOdbcCallFailed);
  }
  // The transaction is usable again (on PostgreSQL an error aborts it until
  // the savepoint is rolled back to).
  cn_->Execute("INSERT INTO t VALUES (6, 6)");
  tx.Commit();
  EXPECT_TRUE(cn_->Scalar("SELECT v FROM t WHERE k = 5").IsNull());
  EXPECT_FALSE(cn_->Scalar("SELECT v FROM t WHERE k = 6").IsNull());
}

TEST_P(SavepointTest, NestedStepsAndTheOuterRollback) {
  {
    Transaction tx(*cn_);
    SavepointGuard outer(*cn_, "outer_step");
    cn_->Execute("INSERT INTO t VALUES (1, 1)");
    {
      SavepointGuard inner(*cn_, "inner_step");
      cn_->Execute("INSERT INTO t VALUES (2, 2)");
    }
    // Releasing keeps row 1 only within the transaction, whose end without a Commit still discards
    // it.
    outer.Release();
  }  // never committed
  EXPECT_FALSE(cn_->InTransaction());
  EXPECT_TRUE(cn_->Scalar("SELECT v FROM t WHERE k = 1").IsNull());
}

TEST_P(SavepointTest, RefusedOutsideATransactionOrWithANameNotFixed) {
  try {
    cn_->Savepoint("alone");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), err::kOdbcCallFailed);
  }
  Transaction tx(*cn_);
  try {
    // A transaction is open here, so only the name can be the reason for refusal, hence the
    // different error number.
    cn_->Savepoint("x; DROP TABLE t");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), err::kInvalidCall);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, SavepointTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
