// The satellite position record sets (cGEOset, cNON_GEOset) on both
// backends: one row per notice, added only when missing, and saved together
// with the notice's com_el row.
#include <gtest/gtest.h>

#include <string>

#include "RecordSetTestFixture.h"
#include "cGEOset.h"
#include "cNON_GEOset.h"

namespace nimbrel {
namespace {

// Runs both position sets against a database where notice 124 has one row in com_el, geo and
// non_geo. Each test keys a set with Init or AddNew, edits the current record and calls Save, then
// reads the tables back with COUNT queries. A failed Init shows only in the set's state, while a
// failed Save or AddNew raises an error. The steps that change the shared Tamblin() settings come
// last in their tests, after the steps that need a connection or an add.
class PositionSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the inserts
    // would run with no database.
    if (IsSkipped()) return;
    Exec("INSERT INTO com_el (ntc_id, sat_name, long_nom) VALUES (124, 'OLD', 1)");
    Exec("INSERT INTO geo (ntc_id, sat_name, long_nom) VALUES (124, 'G', 10)");
    Exec("INSERT INTO non_geo (ntc_id, sat_name) VALUES (124, NULL)");
  }
};

TEST_P(PositionSetTest, InitPassesOverEveryFailure) {
  struct Case {
    Value id;
    bool found;
  };
  // 123.6 rounds to 124 and finds the row; text that is no number and Null find nothing, and
  // neither raises.
  const Case cases[] = {{Value(124), true}, {Value(123.6), true}, {Value("abc"), false}, {Value::Null(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.id));
    cGEOset geo;
    geo.Init(c.id);
    EXPECT_EQ(geo.Eof(), c.found ? 0 : -1);
    EXPECT_EQ(geo.CurrentObject() != nullptr, c.found);
  }
  cGEOset geo;
  geo.InitRS49(124);
  EXPECT_EQ(geo.count(), 1);
  Tamblin().gCn = nullptr;
  cGEOset no_connection;
  no_connection.Init(Value(124));
  EXPECT_FALSE(no_connection.IsOpen());
}

TEST_P(PositionSetTest, GeoSaveWritesTheRowAndComEl) {
  cGEOset geo;
  geo.Init(Value(124));
  auto rec = geo.CurrentObject();
  EXPECT_TRUE(rec->f_onboard().IsEmpty());
  // Empty text is stored as NULL and the text "12.5" as the number 12.5, in geo and in com_el
  // alike.
  rec->sat_name(Value(""));
  rec->long_nom(Value("12.5"));
  rec->f_onboard(Value("Y"));
  geo.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM geo WHERE ntc_id = 124 AND sat_name IS NULL AND long_nom = 12.5"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM com_el WHERE ntc_id = 124 AND sat_name IS NULL AND long_nom = 12.5"), 1);

  // The record stays current after a Save, so it can be edited and saved again; the quote in the
  // name must survive.
  rec->sat_name(Value("O'SAT"));
  geo.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM com_el WHERE sat_name = 'O''SAT'"), 1);
}

TEST_P(PositionSetTest, AddNewAddsOnlyAMissingRow) {
  cGEOset geo;
  geo.AddNew(124);
  EXPECT_FALSE(geo.IsOpen());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM geo"), 1);
  geo.AddNew(125);
  ASSERT_NE(geo.CurrentObject(), nullptr);
  EXPECT_EQ(Text(geo.CurrentObject()->ntc_id()), Text(Value(125)));
  // No com_el row: geo's Save stops before its own row, non_geo's does not.
  geo.CurrentObject()->sat_name(Value("NEW"));
  // 3021 is "no current record". Row 125 is there all the same, since AddNew had already written
  // it with its key; only the name is lost.
  EXPECT_EQ(ErrorNumber([&] { geo.Save(); }), 3021);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM geo WHERE ntc_id = 125 AND sat_name IS NULL"), 1);

  cNON_GEOset sys;
  sys.AddNew(125);
  sys.CurrentObject()->sat_name(Value("NEW"));
  sys.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM non_geo WHERE ntc_id = 125 AND sat_name = 'NEW'"), 1);

  Tamblin().gMergeOption = true;
  auto e = Caught([&] { sys.AddNew(126); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Source(), "cnon_geoset:AddNew");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM non_geo WHERE ntc_id = 126"), 0);
}

TEST_P(PositionSetTest, NonGeoNameLoadsAsTextAndNullWritesBack) {
  Exec("ALTER TABLE non_geo DROP COLUMN density");
  cNON_GEOset sys;
  sys.Init(Value(124));
  auto rec = sys.CurrentObject();
  // The NULL name reads as a zero-length string, not Null, and Save must turn it back into NULL.
  EXPECT_TRUE(rec->sat_name().IsString() && rec->sat_name().RawString().empty());
  EXPECT_TRUE(rec->density().IsEmpty());
  rec->nbr_plane(Value(3));
  sys.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM non_geo WHERE ntc_id = 124 AND sat_name IS NULL AND nbr_plane = 3"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM com_el WHERE ntc_id = 124 AND sat_name IS NULL"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, PositionSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
