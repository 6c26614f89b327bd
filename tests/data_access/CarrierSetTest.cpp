// The carrier frequencies of a group's emissions: order, numbering within
// the emission, writing and the key search, on both backends.
#include <gtest/gtest.h>

#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "cCarrier_frset.h"

namespace nimbrel {
namespace {

// Seeds three carriers of group 4 in an order unlike the expected one, so a sorted result has to
// come from the set and not from the order of insertion.
class CarrierSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one must stop itself
    // before it uses the database.
    if (IsSkipped()) return;
    Exec("INSERT INTO carrier_fr (grp_id, seq_emiss, seq_no, freq_carr) VALUES (4, 2, 1, 11.5), (4, 1, 2, 10.25), "
         "(4, 1, 1, 10.0)");
  }
};

TEST_P(CarrierSetTest, GroupSelectionGoesByEmissionThenNumber) {
  cCarrier_frset set;
  set.Init(Value(4), Value::Null(), Value::Null());
  std::string out;
  for (; set.Eof() == 0; set.Reposition("NEXT")) {
    out += basic::CStr(set.CurrentObject()->seq_emiss()) + "." + basic::CStr(set.CurrentObject()->seq_no()) + " ";
  }
  EXPECT_EQ(out, "1.1 1.2 2.1 ");
  set.Init(Value(4), Value(1), Value::Null());
  // With group and emission fixed, the key is the number within the emission: "2" finds 10.25,
  // while "7" finds nothing and leaves the set at its end.
  set.Reposition("2");
  EXPECT_EQ(set.NoMatch(), 0);
  EXPECT_DOUBLE_EQ(basic::CDbl(set.CurrentObject()->freq_carr()), 10.25);
  set.Reposition("7");
  EXPECT_EQ(set.NoMatch(), -1);
  EXPECT_EQ(set.Eof(), -1);
}

TEST_P(CarrierSetTest, AddNewAndSaveStoreTheCarrierUnderTheEmission) {
  cCarrier_frset set;
  set.AddNew(4, 3);
  // Emission 3 of group 4 has no carriers yet, so numbering starts at 1.
  EXPECT_EQ(basic::CLng(set.CurrentObject()->seq_no()), 1);
  set.CurrentObject()->freq_carr(Value(12.75));
  set.Save();
  set.Init(Value(4), Value(1), Value(2));
  set.CurrentObject()->freq_carr(Value(10.5));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM carrier_fr WHERE grp_id = 4 AND seq_emiss = 3 AND seq_no = 1 AND "
                  "freq_carr = 12.75"),
            1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM carrier_fr WHERE seq_emiss = 1 AND seq_no = 2 AND freq_carr = 10.5"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, CarrierSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
