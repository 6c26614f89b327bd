// cTamblinParam: the shared connection, the merge and read-only rules, and
// transactions on the connection of the cDb it was given.
#include "cTamblinParam.h"

#include <gtest/gtest.h>

#include "BasicRuntime.h"
#include "OdbcConnection.h"
#include "SqliteConnection.h"
#include "TamblinTestSupport.h"

namespace nimbrel {
namespace {

using namespace testing_support;

// Each test of this fixture runs once per backend. The connection, workspace, read-only and merge
// settings that the tests read through Tamblin() are library-wide, not part of a cTamblinParam, so
// one object's setting shows through every other.
class cTamblinParamTest : public TamblinFixture {
 protected:
  void SetUp() override {
    TamblinFixture::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the database
    // of an unavailable backend would still be opened.
    if (IsSkipped()) return;
    db_ = OpenNoticeDb(GetParam(), dir_);
  }
  // Another connection to the same database.
  std::shared_ptr<Connection> SecondConnection(bool read_only) {
    // SQLite is reached again by the name of the connection db_ holds, PostgreSQL by its data
    // source, so this needs db_ to be open already.
    if (GetParam() == TestBackend::Sqlite) return SqliteConnection::Open(db_->Cn()->Name(), false, read_only);
    return OdbcConnection::Open(PostgresDsn(), "", "", read_only);
  }
  int32_t Count(Connection& cn, const char* sql) { return basic::CLng(cn.Scalar(sql)); }

  std::shared_ptr<cDb> db_;
};

TEST_P(cTamblinParamTest, ReadOnlyRequestFollowsTheConnectionAndTheMergeOption) {
  enum class Cn { None, ReadOnly, Writable };
  struct Case {
    const char* what;
    Cn cn;
    bool merge_here;
    bool merge_elsewhere;
    bool request;
    bool outcome;
    int32_t refusal;  // 0: none
  };
  const int32_t kNotForUpdate = err::kObjectErrorBase + 50;
  const int32_t kMerge = err::kObjectErrorBase + 51;
  // The outcome can differ from the request: false on a read-only connection ends as true with
  // kNotForUpdate, while asking for true is granted without a refusal.
  const Case cases[] = {
      {"false on a writable connection", Cn::Writable, false, false, false, false, 0},
      {"false on a read-only connection", Cn::ReadOnly, false, false, false, true, kNotForUpdate},
      {"false before any connection", Cn::None, false, false, false, true, kNotForUpdate},
      {"false under this object's merge option", Cn::Writable, true, false, false, true, kMerge},
      {"false under another object's merge option", Cn::Writable, false, true, false, false, 0},
      {"true", Cn::Writable, false, false, true, true, 0},
  };
  const std::shared_ptr<Connection> read_only = SecondConnection(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // What one row sets library-wide would otherwise carry into the next, so the reset comes
    // before the row's objects are made.
    ResetTamblinState();
    cTamblinParam param;
    cTamblinParam other;
    if (c.cn == Cn::Writable) param.DB(db_);
    if (c.cn == Cn::ReadOnly) param.Cn(read_only);
    param.sn_merge_option(c.merge_here);
    if (c.merge_elsewhere) other.sn_merge_option(true);
    // A request that cannot be met does not throw. The setter keeps the refusal as an object,
    // which is null when there was none, hence the mapping to 0 below.
    EXPECT_NO_THROW(param.sn_readonly(c.request));
    EXPECT_EQ(param.sn_readonly(), c.outcome);
    EXPECT_EQ(Tamblin().gReadOnly, c.outcome);
    EXPECT_EQ(param.ReadonlyRefusal() ? param.ReadonlyRefusal()->Number() : 0, c.refusal);
    if (c.refusal != 0) {
      EXPECT_EQ(param.ReadonlyRefusal()->Source(), "cTamblinParam:sn_Readonly");
    }
    // Record sets follow the library-wide option, whichever object set it.
    EXPECT_EQ(Tamblin().gMergeOption, c.merge_here || c.merge_elsewhere);
  }
}

TEST_P(cTamblinParamTest, ANewConnectionReplacesTheSharedOneWithoutClosingTheOld) {
  cTamblinParam param;
  param.DB(db_);
  EXPECT_EQ(Tamblin().gCn, db_->Cn());
  EXPECT_EQ(Tamblin().gWorkspace, db_->aWorkspace());
  const std::shared_ptr<Connection> second = SecondConnection(false);
  param.Cn(second);
  EXPECT_EQ(Tamblin().gCn, second);
  EXPECT_EQ(param.Cn(), second);
  EXPECT_EQ(Count(*db_->Cn(), "SELECT count(*) FROM notice"), 0);  // still open in its cDb
  {
    // The inner block ends this object's life before the last check. It also puts db_'s connection
    // back in place of `second`, so the check sees a real change.
    cTamblinParam gone;
    gone.DB(db_);
  }
  EXPECT_EQ(Tamblin().gCn, db_->Cn());  // the released context leaves it in force
}

TEST_P(cTamblinParamTest, TransactionsShowFromASecondConnectionOnlyWhenCommitted) {
  cTamblinParam param;
  param.DB(db_);
  const std::shared_ptr<Connection> observer = SecondConnection(true);
  // Taken after DB(), which sets gCn. Statements run through it fall inside the transactions that
  // param begins and ends.
  Connection& shared = *Tamblin().gCn;

  param.BeginTrans();
  shared.Execute("INSERT INTO adm_assoc (ntc_id, adm) VALUES (7, 'F')");
  EXPECT_EQ(Count(*observer, "SELECT count(*) FROM adm_assoc"), 0);
  param.CommitTrans();
  EXPECT_EQ(Count(*observer, "SELECT count(*) FROM adm_assoc"), 1);

  param.BeginTrans();
  shared.Execute("DELETE FROM adm_assoc");
  // The deleting connection sees its own uncommitted delete, so it counts 0 here and 1 again after
  // the rollback.
  EXPECT_EQ(Count(shared, "SELECT count(*) FROM adm_assoc"), 0);
  param.RollBack();
  EXPECT_EQ(Count(shared, "SELECT count(*) FROM adm_assoc"), 1);
  EXPECT_EQ(Count(*observer, "SELECT count(*) FROM adm_assoc"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, cTamblinParamTest, AllBackends(), BackendParamName());

TEST(cTamblinParamNoDatabaseTest, TransactionsNeedAnOpenDatabase) {
  ResetTamblinState();
  cTamblinParam param;
  // Each call is made with no transaction begun before it, so each must find the missing database
  // by itself.
  EXPECT_EQ(ErrorNumber([&] { param.CommitTrans(); }), err::kObjectNotSet);
  EXPECT_EQ(ErrorNumber([&] { param.BeginTrans(); }), err::kObjectNotSet);
  EXPECT_EQ(ErrorNumber([&] { param.RollBack(); }), err::kObjectNotSet);
  // Being given a cDb is not enough: an unopened one still counts as no database and leaves gCn
  // null.
  param.DB(std::make_shared<cDb>());  // never opened
  EXPECT_EQ(ErrorNumber([&] { param.BeginTrans(); }), err::kObjectNotSet);
  EXPECT_EQ(Tamblin().gCn, nullptr);
}

}  // namespace
}  // namespace nimbrel
