#include <gtest/gtest.h>

#include "DdlScript.h"
#include "Error.h"
#include "IdAllocation.h"
#include "SchemaScripts.h"
#include "TamblinState.h"
#include "TamblinTestSupport.h"

namespace nimbrel {
namespace {

using testing_support::ErrorNumber;

class NetworkSystemNumberTest : public testing_support::TamblinFixture {};

TEST_P(NetworkSystemNumberTest, TheNextSystemNumberOrARaisedFailureNeverZero) {
  auto cn = OpenFreshDatabase(GetParam(), dir_);
  RunDdl(*cn, NoticeSchemaDdl());
  EXPECT_EQ(ErrorNumber([] { GetNextrs49No(); }), err::kObjectNotSet) << "no shared connection yet";
  Tamblin().gCn = cn;
  EXPECT_EQ(GetNextrs49No(), 1);
  cn->Execute("INSERT INTO ntwk_syst (rs49ntc_id) VALUES (12), (40)");
  EXPECT_EQ(GetNextrs49No(), 41);
  cn->Execute("INSERT INTO ntwk_syst (rs49ntc_id) VALUES (2147483647)");
  EXPECT_EQ(ErrorNumber([] { GetNextrs49No(); }), err::kOverflow);
  // A database without the table cannot give a number: the failure is
  // raised, where 0 would have been taken as one.
  cn->Execute("DROP TABLE ntwk_syst");
  EXPECT_EQ(ErrorNumber([] { GetNextrs49No(); }), err::kOdbcCallFailed);
}

INSTANTIATE_TEST_SUITE_P(Backends, NetworkSystemNumberTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
