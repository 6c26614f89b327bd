// Held findings go before any statement that may depend on them having been
// stored: one that is no plain read (it may write beside them, or set or
// undo a savepoint), or one whose code names a report table. A statement
// taken for a read when it writes would run before findings it should
// follow; one taken for a writer only costs a round trip.
#include "FindingBatch.h"

#include <gtest/gtest.h>

#include <memory>

#include "Connection.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

TEST(FindingBatchTest, ConcernsWhatIsNoPlainReadOrNamesTheReport) {
  TempDir dir;
  const std::shared_ptr<Connection> cn = OpenFreshDatabase(TestBackend::Sqlite, dir);
  const FindingBatch batch(*cn);
  struct Case {
    const char* sql;
    bool concerns;
  };
  const Case cases[] = {
      {"SELECT count(*) FROM grp", false},
      {"(SELECT count(*) FROM grp)", false},
      {"-- the groups\nSELECT count(*) FROM grp", false},
      {"WITH g AS (SELECT grp_id FROM grp) SELECT count(*) FROM g", false},
      {"SELECT count(*) FROM grp WHERE beam_name <> 'vr_rep_det'", false},
      {"SELECT count(*) FROM vr_rep_det WHERE ntc_id = ?", true},
      {"SELECT count(*) FROM \"VR_REP_COM\"", true},
      {"WITH d AS (DELETE FROM grp RETURNING grp_id) SELECT count(*) FROM d", true},
      {"SELECT grp_id FROM grp FOR UPDATE", true},
      {"UPDATE notice SET st_cur = '07'", true},
      {"SAVEPOINT step", true},
      {"ROLLBACK TO SAVEPOINT step", true},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(batch.Concerns(c.sql), c.concerns) << c.sql;
}

}  // namespace
}  // namespace nimbrel
