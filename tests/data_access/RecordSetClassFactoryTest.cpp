// Creating the record sets (and the creatable records) by class identifier,
// as other programs do.
#include <gtest/gtest.h>

#include "ClassFactory.h"
#include "RecordSetTestFixture.h"
#include "cADM_ASSOCset.h"
#include "cCOM_ELset.h"
#include "cHISTORYset.h"
#include "cNOTICEset.h"
#include "cvr_rep_commset.h"
#include "cvr_rep_detset.h"

namespace nimbrel {
namespace {

TEST(RecordSetClassFactoryTest, CreatesTheCreatableClassesByIdentifier) {
  const std::pair<const char*, const char*> classes[] = {
      {"0C84DACA-B90D-4681-A4ED-AC9932A828B0", "cADM_ASSOCset"},
      {"{2ee34bea-321f-471a-8174-f504cf47bde5}", "cNOTICEset"},
      {" {27CB2D69-B126-4E4B-AF7C-8D4C4C55E203} ", "cCOM_ELset"},
      {"7FDFD1C7-D910-499C-A6A0-70CA8F7F78A1", "cHISTORYset"},
      {"681B55E9-8C56-4B0B-852E-A0B8C77C0742", "cHISTORY"},
      {"82A272A4-B726-42FD-83C8-24686FAB1473", "cvr_rep_commset"},
      {"D1CBF199-82CA-4C97-8B5E-E2DBD58CAF01", "cvr_rep_detset"},
  };
  auto& factory = ClassFactory::Instance();
  for (const auto& [clsid, name] : classes) {
    auto obj = factory.Create(clsid);
    ASSERT_NE(obj, nullptr) << clsid;
    EXPECT_EQ(obj->ClassName(), name);
    EXPECT_NE(factory.Create(clsid), obj);  // a new object each time
  }
  auto set = factory.CreateAs<cADM_ASSOCset>("{0c84daca-b90d-4681-a4ed-ac9932a828b0}");
  EXPECT_EQ(set->orderby(), "");
  EXPECT_EQ(factory.CreateAs<cHISTORYset>("7FDFD1C7-D910-499C-A6A0-70CA8F7F78A1")->order(), "desc");
}

TEST(RecordSetClassFactoryTest, RefusesRecordsUnknownIdentifiersAndTheWrongType) {
  auto& factory = ClassFactory::Instance();
  struct Case {
    const char* clsid;
    const char* says;
  };
  const Case cases[] = {
      {"28E9870A-6211-4192-8CB1-CEE1EB9AE2A3", "cNOTICE is not creatable"},
      {"E2BFB6BD-D733-4606-A497-E821CD72900E", "cADM_ASSOC is not creatable"},
      {"00000000-0000-0000-0000-000000000000", "no class is registered"},
      {"cNOTICEset", "no class is registered"},
  };
  for (const Case& c : cases) {
    auto e = Caught([&] { factory.Create(c.clsid); });
    ASSERT_TRUE(e) << c.clsid;
    EXPECT_EQ(e->Number(), 429);
    EXPECT_NE(e->Description().find(c.says), std::string::npos) << e->Description();
  }
  EXPECT_EQ(ErrorNumber([&] { factory.CreateAs<cNOTICEset>("0C84DACA-B90D-4681-A4ED-AC9932A828B0"); }),
            err::kTypeMismatch);
  EXPECT_EQ(factory.ClassNameOf("{e729b36b-0000-0000-0000-000000000000}"), "");
}

}  // namespace
}  // namespace nimbrel
