// The mask-definition sets on the caller's MaskCN and the mask-link sets on
// the shared connection, on both backends: selections, adds that store or
// wait for Save, a mask's removal taking its links and points, and the
// selectors of the link sets.
#include <gtest/gtest.h>

#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "cMASK_EIRPset.h"
#include "cMASK_INFOset.h"
#include "cMASK_LNK1set.h"
#include "cMASK_LNK2set.h"
#include "cMASK_PFDset.h"

namespace nimbrel {
namespace {

// Null and Empty values go to Text, and ToText gets only values with content, so one helper serves
// every column compared here.
std::string Str(const Value& v) { return v.IsNullOrEmpty() ? Text(v) : basic::ToText(v); }

// Masks 7 and 8, each with points and links.
class MaskTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    Exec("INSERT INTO mask_info (mask_id, mask_type, freq_min) VALUES (7, 'A', 10.5)");
    Exec("INSERT INTO mask_info (mask_id, mask_type, freq_min) VALUES (8, '', 20)");
    Exec("INSERT INTO mask_info (mask_id, mask_type, freq_min) VALUES (9, NULL, 30)");
    // Each of the two masks gets three EIRP points and six PFD points, three angles by two
    // latitudes. Angles and latitudes go in unsorted, so insertion order cannot pass for a sorted
    // result. Since phi is 100 - theta, sorting by phi reverses the order of theta.
    for (int mask : {7, 8}) {
      for (double theta : {12.5, 0.1, 5.0}) {
        Exec("INSERT INTO mask_eirp (mask_id, theta, eirp) VALUES (?, ?, 1)", {Value(mask), Value(theta)});
        for (double lat : {30.0, -10.0}) {
          Exec("INSERT INTO mask_pfd (mask_id, lat_dec, theta, phi) VALUES (?, ?, ?, ?)",
               {Value(mask), Value(lat), Value(theta), Value(100 - theta)});
        }
      }
      // mask - 6 gives mask 7 link number 1 and mask 8 number 2 within group 100.
      Exec("INSERT INTO mask_lnk1 (grp_id, seq_no, ntc_id, mask_id, orb_id) VALUES (100, ?, 5, ?, 2)",
           {Value(mask - 6), Value(mask)});
    }
    // Stations 3 and 4 share link numbers 1 and 2, so a removal that overlooked the station would
    // take too many rows. All five links name mask 7.
    for (auto [station, seq] : {std::pair{3, 1}, {3, 2}, {4, 1}, {4, 2}, {4, 5}}) {
      Exec("INSERT INTO mask_lnk2 (grp_id, seq_e_as, seq_no, ntc_id, mask_id) VALUES (100, ?, ?, 5, 7)",
           {Value(station), Value(seq)});
    }
  }
  // Adds up a mask's rows over the five tables. At the start that is 1 + 3 + 6 + 1 + 5 = 16 for
  // mask 7 and 1 + 3 + 6 + 1 + 0 = 11 for mask 8.
  int64_t MaskRows(int mask) {
    int64_t n = 0;
    for (const char* table : {"mask_info", "mask_eirp", "mask_pfd", "mask_lnk1", "mask_lnk2"}) {
      n += Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE mask_id = ?", {Value(mask)});
    }
    return n;
  }
};

// The definition sets work on MaskCN alone: the shared connection is unset.
class MaskDefinitionTest : public MaskTest {
 protected:
  // The shared connection is cleared only after the rows are in, so a set that reached for it
  // instead of MaskCN would find none.
  void SetUp() override {
    MaskTest::SetUp();
    if (IsSkipped()) return;
    Tamblin().gCn = nullptr;
  }
};

TEST_P(MaskDefinitionTest, MasksAreSelectedByIdByTypeOrAllOnTheCallersConnection) {
  cMASK_INFOset masks;
  // MaskCN has to be given before Init, otherwise the call fails with the object-not-set error.
  EXPECT_EQ(ErrorNumber([&] { masks.Init(Value(7)); }), err::kObjectNotSet);
  masks.MaskCN(cn_);
  masks.Init(Value::Null());  // mask_type Empty: the masks whose type is ""
  EXPECT_EQ(masks.count(), 1);
  // The quote counts as part of the value: no mask has the type A', so the selection is empty and
  // the SQL stays valid.
  masks.mask_type(Value("A'"));
  masks.Init(Value::Null());
  EXPECT_EQ(masks.count(), 0);
  // A Null type lifts the condition, so mask 9, whose type is NULL, is counted too. Compare the
  // Empty type above, which finds mask 8 alone.
  masks.mask_type(Value::Null());
  masks.Init(Value::Null());
  EXPECT_EQ(masks.count(), 3);
  // The search goes by freq_min and reads the leading number, so "20 MHz" stops at mask 8.
  masks.Reposition("20 MHz");
  EXPECT_EQ(Str(masks.CurrentObject()->mask_id()), "8");
  EXPECT_EQ(Tamblin().gCn, nullptr) << "the shared connection is left as it was";
}

TEST_P(MaskDefinitionTest, AddNewStoresTheIdAtOnceAndSaveTheRange) {
  Exec("DELETE FROM mask_info");
  cMASK_INFOset masks;
  masks.MaskCN(cn_);
  // A Null id asks AddNew to choose one and hand it back through this variable; the emptied table
  // gives 1.
  Value id = Value::Null();
  masks.AddNew(id, Value(10), Value(20));
  EXPECT_EQ(Str(id), "1");
  // Until Save the stored row has the id alone, while the record already holds the range, with the
  // integer 10 turned into a Double.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mask_info WHERE mask_id = 1 AND freq_min IS NULL"), 1);
  EXPECT_EQ(masks.CurrentObject()->freq_min().Type(), VType::Double);
  masks.Save();
  EXPECT_EQ(Count("SELECT freq_max FROM mask_info WHERE mask_id = 1"), 20);
  // id now holds 1 from the first call, so this asks for a number already in use.
  auto e = Caught([&] { masks.AddNew(id, Value(1), Value(2)); });
  ASSERT_TRUE(e) << "the id is taken";
  EXPECT_EQ(e->Source(), "cMASK_INFOset:AddNew");
}

TEST_P(MaskDefinitionTest, RemovingAMaskTakesItsLinksAndPointsOnly) {
  cMASK_INFOset masks;
  masks.MaskCN(cn_);
  masks.Init(Value(7));
  const int64_t others = MaskRows(8);
  masks.Remove();
  EXPECT_EQ(MaskRows(7), 0);
  EXPECT_EQ(MaskRows(8), others);
  masks.Init(Value(7));
  masks.Remove();  // an empty selection: nothing
  // With the type left Empty, Init would select mask 8 only. Null brings in mask 9 as well, so
  // RemoveALL can empty the table.
  masks.mask_type(Value::Null());
  masks.Init(Value::Null());
  masks.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mask_info") + Count("SELECT COUNT(*) FROM mask_lnk2"), 0);
}

TEST_P(MaskDefinitionTest, PointSelectionsAndOrders) {
  struct Case {
    Value lat_dec;
    Value theta;
    const char* orderby;
    const char* expected;  // lat_dec/theta of the rows in order
  };
  // In the third case theta decides and lat_dec is ignored: 30 with 0.1 returns that angle at both
  // latitudes. A blank orderby sorts by latitude, then angle. Under phi, angle 12.5 comes first
  // because 100 - 12.5 = 87.5 is the smallest.
  const Case cases[] = {
      {Value::Null(), Value::Null(), "", "-10/0.1 -10/5 -10/12.5 30/0.1 30/5 30/12.5 "},
      {Value(30), Value::Null(), "", "30/0.1 30/5 30/12.5 "},
      {Value(30), Value(0.1), "", "-10/0.1 30/0.1 "},
      {Value::Null(), Value::Null(), "phi, lat_dec", "-10/12.5 30/12.5 -10/5 30/5 -10/0.1 30/0.1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    cMASK_PFDset points;
    points.MaskCN(cn_);
    points.orderby(c.orderby);
    points.Init(Value(7), c.lat_dec, c.theta);
    std::string got;
    for (; !points.Eof(); points.Reposition("NEXT")) {
      got += Str(points.CurrentObject()->lat_dec()) + "/" + Str(points.CurrentObject()->theta()) + " ";
    }
    EXPECT_EQ(got, c.expected);
  }
  cMASK_PFDset points;
  points.MaskCN(cn_);
  // An orderby that is more than a column list must make Init fail before anything runs: the 12
  // points, six for each of two masks, have to remain.
  points.orderby("phi; DROP TABLE mask_pfd");
  EXPECT_TRUE(Caught([&] { points.Init(Value(7), Value::Null(), Value::Null()); }));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mask_pfd"), 12);
}

TEST_P(MaskDefinitionTest, EirpPointsKeepTheirMaskAndAreFoundByAngle) {
  cMASK_EIRPset points;
  points.MaskCN(cn_);
  points.Init(Value(7), Value(0.1));
  ASSERT_EQ(points.count(), 1);
  points.Init(Value(7), Value::Null());
  points.Reposition("12.5");
  ASSERT_EQ(points.NoMatch(), 0);
  // Save leaves the row under mask 7 despite the new mask_id, yet writes the new eirp. The seeded
  // points all have eirp 1, so -3.5 identifies the row.
  points.CurrentObject()->mask_id(Value(8));
  points.CurrentObject()->eirp(Value(-3.5));
  points.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mask_eirp WHERE mask_id = 7 AND eirp = -3.5"), 1);

  points.AddNew(7);
  // 45 is the largest angle of the mask, which puts the new point last after the next Init.
  // RemoveALL from there takes that point only, and the count goes from 4 back to 3.
  points.CurrentObject()->theta(Value(45));
  points.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mask_eirp WHERE mask_id = 7"), 4);
  points.Init(Value(7), Value::Null());
  points.Reposition("LAST");
  points.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mask_eirp WHERE mask_id = 7"), 3);

  Tamblin().gMergeOption = true;
  points.Reposition("FIRST");
  auto e = Caught([&] { points.RemoveALL(); });
  ASSERT_TRUE(e);
  // The refused RemoveALL gives REMOVE as its source, not a name of its own.
  EXPECT_EQ(e->Source(), "cMASK_EIRPset:REMOVE");
}

TEST_P(MaskTest, LinkSelectionsNeedANoticeOrAGroup) {
  cMASK_LNK1set links;
  // With neither a group nor a notice, Init raises an error instead of selecting every link.
  auto e = Caught([&] { links.Init(Value::Null(), Value::Null()); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Number(), kNotUpdatable);
  EXPECT_EQ(e->Source(), "cMASK_LNK1:Init");
  links.ntc_id(Value(5));
  links.Init(Value::Null(), Value::Null());
  EXPECT_EQ(links.count(), 2);
  // These selectors narrow notice 5's two links to the one for mask 7.
  links.mask_id(Value(7));
  links.orb_id(Value(2));
  links.Init(Value::Null(), Value::Null());
  EXPECT_EQ(links.count(), 1);
  links.Init(Value(100), Value(2));  // the selectors play no part
  // Mask 8 is found although the mask_id selector still says 7, because group and number were
  // passed to Init.
  EXPECT_EQ(Str(links.CurrentObject()->mask_id()), "8");

  cMASK_LNK2set stations;
  stations.Init(Value(100), Value(3), Value::Null());
  EXPECT_EQ(stations.count(), 2);
  stations.Init(Value(100), Value(4), Value(1));
  EXPECT_EQ(stations.count(), 1);
}

TEST_P(MaskTest, LinkAddsAndRemovesKeepToTheirGroupAndStation) {
  cMASK_LNK1set links;
  links.ntc_id(Value(5));
  EXPECT_EQ(ErrorNumber([&] { links.AddNew(101); }), kNotUpdatable) << "no mask or plane given";
  links.mask_id(Value(8));
  links.orb_id(Value(1));
  // AddNew takes notice, mask and plane from the selectors and stores the row at once, so the
  // count below needs no Save.
  links.AddNew(101);
  EXPECT_EQ(Str(links.CurrentObject()->seq_no()), "1");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mask_lnk1 WHERE grp_id = 101 AND mask_id = 8 AND orb_id = 1"), 1);

  cMASK_LNK2set stations;
  // Numbering runs within the station: station 3 has links 1 and 2, so the new one is 3, and
  // station 4's number 5 has no effect.
  stations.AddNew(100, 3);
  EXPECT_EQ(Str(stations.CurrentObject()->seq_no()), "3");
  stations.CurrentObject()->mask_id(Value(8));
  stations.Save();
  // The selection holds only link 1 of station 3. After RemoveALL that station keeps link 2 and
  // the new link 3, hence the final count of 2.
  stations.Init(Value(100), Value(3), Value(1));
  stations.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mask_lnk2 WHERE seq_no = 1"), 1) << "station 4's first link stays";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mask_lnk2 WHERE seq_e_as = 3"), 2);
}

// The derived fixture is a test suite of its own to GoogleTest, so each of the two needs its own
// instantiation to run on the backends.
INSTANTIATE_TEST_SUITE_P(Backends, MaskTest, AllBackends(), BackendParamName());
INSTANTIATE_TEST_SUITE_P(Backends, MaskDefinitionTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
