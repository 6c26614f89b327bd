// The Article-7 path on the demo submission, as delivered and with
// deliberate errors: the exact findings of the notice, its group and its
// associated earth stations, and the error raised, on both backends.
#include "cValArt7.h"

#include <gtest/gtest.h>

#include "ValidatorDemoFixture.h"

namespace nimbrel {
namespace {

using validator_test::kArt7Notice;

constexpr int32_t kGroup = 126500401;

class ValArt7GoldenTest : public validator_test::ValidatorDemoFixture {
 protected:
  // The calls of the front end for the demo submission: the notice, its one
  // group, its two stations. The number raised, 0 for none.
  int32_t RunPath(bool qx_adm) {
    Init(kArt7Notice, qx_adm);
    cValArt7 v;
    try {
      v.ValArt7(kArt7Notice);
      v.ValArt7Grp(kArt7Notice, "MER33W-DL", "E", kGroup);
      v.ValArt7EAsStn(kGroup, 1, 2);
      v.ValArt7EAsStn(kGroup, 2, 2);
    } catch (const Error& e) {
      return e.Number();
    }
    return 0;
  }
};

TEST_P(ValArt7GoldenTest, FindingsOfTheDemoSubmission) {
  struct Case {
    const char* name;
    std::vector<const char*> changes;
    bool qx_adm;
    int32_t raised;
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {"as delivered: station 2 at 95 degrees north",
       {},
       false,
       0,
       {"689|2|F|e_as_stn.lat_deg (latitude, degrees): value must be a number from 0 to 90|MER33W-DL|E|126500401|"
        "e_as_stn|lat_deg|95|2"}},
      {"corrected", {"UPDATE e_as_stn SET lat_deg = 4 WHERE seq_no = 2"}, true, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const char* sql : c.changes) notices_->Execute(sql);
    EXPECT_EQ(RunPath(c.qx_adm), c.raised);
    EXPECT_EQ(Findings(kArt7Notice), c.findings);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ValArt7GoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
