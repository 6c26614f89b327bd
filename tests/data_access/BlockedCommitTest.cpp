// A removal or move whose commit another connection's read holds back on a
// database file (the file cannot be written while another reads it) fails
// once the lock wait is over, whichever path it takes: each says that the
// file is locked, and the database is left as it was. A server's commit
// waits for no reader.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "OrphanWalk.h"
#include "RecordSetTestFixture.h"
#include "SqliteConnection.h"
#include "cASSGNset.h"
#include "cEMISSset.h"
#include "cE_AS_STNset.h"

namespace nimbrel {
namespace {

class BlockedCommitTest : public NoticeDatabaseTest {
 protected:
  // Notice 5 (groups 100, 101) and notice 6 (groups 200, 201) afresh.
  void Fill() {
    Transaction fill(*cn_);
    for (std::string_view table : orphan_walk::kTables) {
      if (cn_->TableExists(table)) Exec("DELETE FROM " + QuoteIdent(table));
    }
    FillWholeNotice(*cn_, {6, 200, 201, 6, 200, "PB"});
    FillWholeNotice(*cn_, {5, 100, 101, 6, 200, "PA"});
    fill.Commit();
  }
};

TEST_P(BlockedCommitTest, EveryPathSaysTheFileIsLockedAndChangesNothing) {
  const Value null = Value::Null();
  const std::pair<const char*, std::function<void()>> paths[] = {
      // The path that said so already: its set names the engine's words.
      {"assignment Remove", [] {
         cASSGNset set;
         set.Init(Value(100), Value(1));
         set.Remove();
       }},
      {"assignment RemoveALL", [&] {
         cASSGNset set;
         set.Init(Value(100), null);
         set.RemoveALL();
       }},
      {"emission RemoveALL", [&] {
         cEMISSset set;
         set.Init(Value(100), null);
         set.RemoveALL();
       }},
      {"emission SplitRow", [] {
         cEMISSset set;
         set.Init(Value(100), Value(1));
         set.SplitRow(200, 5);
       }},
      {"station SplitRow", [] {
         cE_AS_STNset set;
         set.Init(Value(100), Value(1));
         set.SplitRow(200, 5);
       }},
      {"assignment Splitassgns", [] { cASSGNset().Splitassgns(100, 1, 200, 5); }},
  };
  SetWaits(*cn_, std::chrono::milliseconds(200), std::chrono::milliseconds(0));
  for (const auto& [what, run] : paths) {
    SCOPED_TRACE(what);
    Fill();
    const auto before = DumpTables(*cn_);
    auto reader = SqliteConnection::Open(cn_->Name(), false, /*read_only=*/true);
    reader->BeginTrans();
    reader->Scalar("SELECT count(*) FROM grp");
    const std::optional<Error> e = Caught(run);
    reader->Rollback();
    ASSERT_TRUE(e) << "the commit was not held back";
    EXPECT_NE(e->Description().find("database is locked"), std::string::npos)
        << e->Source() << ": " << e->Description();
    EXPECT_FALSE(cn_->InTransaction());
    EXPECT_EQ(DumpTables(*cn_), before);
  }
}

INSTANTIATE_TEST_SUITE_P(File, BlockedCommitTest, ::testing::Values(TestBackend::Sqlite), BackendParamName());

}  // namespace
}  // namespace nimbrel
