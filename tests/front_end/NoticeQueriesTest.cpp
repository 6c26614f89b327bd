#include "NoticeQueries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DdlScript.h"
#include "ReportTables.h"
#include "SchemaScripts.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

// A run numbers its findings in the order it walks the notice's beams and
// their groups: that order is the rows' key order on every engine, however
// the rows lie in the table (here stored out of order).
class NoticeQueriesTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    RunDdl(*cn_, TableDdl(NoticeSchemaDdl(), "s_beam"));
    RunDdl(*cn_, TableDdl(NoticeSchemaDdl(), "grp"));
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

TEST_P(NoticeQueriesTest, BeamsAndGroupsAreWalkedInKeyOrder) {
  for (auto [emi_rcp, beam] : {std::pair{"R", "B1"}, {"E", "b2"}, {"E", "a_1"}, {"E", "A-3"}}) {
    cn_->Execute("INSERT INTO s_beam (ntc_id, emi_rcp, beam_name) VALUES (7, ?, ?)", {Value(emi_rcp), Value(beam)});
  }
  for (int32_t grp : {30, 10, 20}) {
    cn_->Execute("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (?, 7, 'b2', 'E')", {Value(grp)});
  }
  const NoticeQueries queries(cn_);
  std::vector<std::string> beams;
  for (const BeamEntry& b : queries.GetBeamNameEmiRcp(7, true)) beams.push_back(b.emi_rcp + " " + b.beam_name);
  // Names compare without case, by their bytes ('-' before '_').
  EXPECT_EQ(beams, (std::vector<std::string>{"E A-3", "E a_1", "E b2", "R B1"}));
  std::vector<int32_t> groups;
  for (const GroupEntry& g : queries.GetGrpIds(7, "b2", "E")) groups.push_back(g.grp_id);
  EXPECT_EQ(groups, (std::vector<int32_t>{10, 20, 30}));
}

INSTANTIATE_TEST_SUITE_P(Backends, NoticeQueriesTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
