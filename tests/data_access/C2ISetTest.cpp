// The C/I tables: selections by key properties (an unset key selects nulls),
// rounding of the aggregate value, adds and the key search, on both
// backends.
#include <gtest/gtest.h>

#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "cC2I_AGGRset.h"
#include "cC2I_SEset.h"

namespace nimbrel {
namespace {

// The aggregate values 1 to 5 are all different, so a sum shows which rows a selection took.
class C2ISetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    Exec("INSERT INTO c2i_aggr (grp_id_up, grp_id_dn, seq_e_as, aggr_c2i) VALUES (10, 20, 2, 1), (10, 20, 1, 2), "
         "(10, 20, NULL, 3), (NULL, NULL, NULL, 4), (10, 21, 1, 5)");
  }

  // Walks the set to its end, so it gives the full sum only once after Init.
  static double Sum(cC2I_AGGRset& set) {
    double sum = 0;
    for (; set.Eof() == 0; set.Reposition("NEXT")) sum += basic::CDbl(set.CurrentObject()->aggr_c2i());
    return sum;
  }
};

TEST_P(C2ISetTest, KeyPropertiesSelectAndUnsetKeysSelectNulls) {
  struct Case {
    Value up, dn, seq;
    double sum;
  };
  // With 10 and 20 set and the sequence unset, only the row with a Null sequence is taken, giving
  // 3; an unset key that meant "any" would give 1 + 2 + 3 = 6. The negative sum marks the case
  // that must fail: the text is refused as a number and never becomes part of the query.
  const Case cases[] = {
      {Value(), Value(), Value(), 4},
      {Value(10), Value(20), Value(), 3},
      {Value(10), Value(20), Value(1), 2},
      {Value("10 OR 1=1"), Value(20), Value(1), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sum);
    cC2I_AGGRset set;
    set.grp_id_up(c.up);
    set.grp_id_dn(c.dn);
    set.seq_e_as(c.seq);
    if (c.sum < 0) {
      EXPECT_EQ(Caught([&] { set.Init(); })->Number(), err::kTypeMismatch);
      continue;
    }
    set.Init();
    EXPECT_EQ(Sum(set), c.sum);
  }
}

TEST_P(C2ISetTest, OrderByAndKeySearch) {
  cC2I_AGGRset set;
  set.grp_id_up(Value(10));
  set.grp_id_dn(Value(21));
  set.seq_e_as(Value(1));
  set.Init();
  set.Reposition("1");
  EXPECT_EQ(basic::CDbl(set.CurrentObject()->aggr_c2i()), 5);
  set.Reposition("x");
  EXPECT_EQ(set.NoMatch(), -1);
  set.orderby("grp_id_dn DESC");
  // A key set to Null replaces the earlier value, and the query changes only with the next Init.
  set.grp_id_dn(Value::Null());
  set.grp_id_up(Value::Null());
  set.seq_e_as(Value::Null());
  set.Init();
  // The caller's column, quoted, with its direction; on a file named so that
  // an empty text sorts as a Null (grp_id_dn may be Null).
  EXPECT_TRUE(set.Sql().ends_with("ORDER BY " + cn_->SqlDialect().EmptyAsNull("\"grp_id_dn\"") + " DESC"))
      << set.Sql();
}

// 3.14159 is stored as 3.14, while 12.5 needs no rounding and stays.
TEST_P(C2ISetTest, SaveRoundsTheAggregateToTwoDecimals) {
  for (double value : {12.5, 3.14159}) {
    cC2I_AGGRset set;
    set.grp_id_up(Value(30));
    set.grp_id_dn(Value(40));
    set.seq_e_as(Value(1));
    set.AddNew();
    set.CurrentObject()->aggr_c2i(Value(value));
    set.Save();
    const Value stored = cn_->Scalar("SELECT aggr_c2i FROM c2i_aggr WHERE grp_id_up = 30");
    EXPECT_NEAR(basic::CDbl(stored), value == 12.5 ? 12.5 : 3.14, 1e-9);
    // The next pass uses the same keys and reads a single value, so the row has to go first.
    Exec("DELETE FROM c2i_aggr WHERE grp_id_up = 30");
  }
}

// The keys set on the set before AddNew end up in the new row. The value keeps its third decimal,
// 7.125, unlike the rounded aggregate.
TEST_P(C2ISetTest, SingleEntryAddStoresTheKeysAndTheValue) {
  cC2I_SEset set;
  set.grp_id_aup(Value(1));
  set.grp_id_adn(Value(2));
  set.seq_e_as(Value(3));
  set.AddNew();
  set.CurrentObject()->se_c2i(Value("7.125"));
  set.CurrentObject()->grp_id_iup(Value(4));
  set.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM c2i_se WHERE grp_id_aup = 1 AND grp_id_adn = 2 AND seq_e_as = 3 AND "
                  "grp_id_iup = 4 AND se_c2i = 7.125"),
            1);
  // While merging, both sets refuse to add, and the single-entry set refuses to remove as well;
  // the error's source tells which call it was.
  Tamblin().gMergeOption = true;
  EXPECT_EQ(Caught([&] { set.AddNew(); })->Source(), "cC2I_SEset:AddNew");
  cC2I_AGGRset aggr;
  EXPECT_EQ(Caught([&] { aggr.AddNew(); })->Source(), "cC2IAGGRset:AddNew");
  EXPECT_EQ(Caught([&] { set.RemoveALL(); })->Source(), "cC2I_SEset:REMOVE");
}

INSTANTIATE_TEST_SUITE_P(Backends, C2ISetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
