// The coordination record sets (tr_aff_ntw, tr_provn) on both backends:
// selections and orders, numbering of new rows, renumbering within runs,
// and a caller's ordering text that never reaches the statement unchecked.
#include <gtest/gtest.h>

#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "cTR_AFF_NTWset.h"
#include "cTR_PROVNset.h"

namespace nimbrel {
namespace {

// A Null or empty value goes through Text and other values through basic::ToText, so a comparison
// can take either kind of field.
std::string Str(const Value& v) { return v.IsNullOrEmpty() ? Text(v) : basic::ToText(v); }

// Gives each test a fresh notice 5 with three affected networks and four provisions; the expected
// orders and numbers below are worked out from these rows.
class CoordinationTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    // The first tuple fixes the element type that the braces after it take. By adm the networks
    // run 8, 7, 123 and by id 7, 8, 123, so the expected text tells the two orders apart.
    for (auto [aff, prov, adm] : {std::tuple{123, "9.7", "F"}, {7, "9.7", "B"}, {8, "", "A"}}) {
      Exec("INSERT INTO tr_aff_ntw (ntc_id, aff_ntc_id, coord_prov, agree_st, adm) VALUES (5, ?, ?, 'OK', ?)",
           {Value(aff), Value(prov), Value(adm)});
    }
    for (auto [wic, prov, st, seq, adm] :
         {std::tuple{1, "A", "X", 4, "F"}, {1, "A", "X", 9, "B"}, {1, "A", "Y", 2, "C"}, {2, "A", "X", 3, "D"}}) {
      Exec("INSERT INTO tr_provn (ntc_id, wic_no, coord_prov, agree_st, seq_no, adm) VALUES (5, ?, ?, ?, ?, ?)",
           {Value(wic), Value(prov), Value(st), Value(seq), Value(adm)});
    }
  }
  // Reads from the current row to the end and leaves the set there, so a caller needs Init or a
  // Reposition to a row before it uses CurrentObject again.
  std::string AffOrder(cTR_AFF_NTWset& set) {
    std::string got;
    for (; !set.Eof(); set.Reposition("NEXT")) got += Str(set.CurrentObject()->aff_ntc_id()) + " ";
    return got;
  }
};

TEST_P(CoordinationTest, AffectedNetworksSelectByEachGivenKeyAndTakeAWholeOrderClause) {
  cTR_AFF_NTWset affected;
  // A Null key is left out of the selection, while an Empty one further down is a condition of its
  // own and finds just network 8, whose coord_prov is the empty text.
  affected.Init(Value(5), Value::Null(), Value::Null(), Value::Null());
  EXPECT_EQ(AffOrder(affected), "8 7 123 ");
  affected.Init(Value(5), Value(), Value::Null(), Value::Null());  // Empty: the empty text
  EXPECT_EQ(AffOrder(affected), "8 ");
  affected.Init(Value(5), Value("9.7"), Value("OK"), Value(123));
  EXPECT_EQ(AffOrder(affected), "123 ");

  affected.orderby("ORDER BY adm");
  affected.Init(Value(5), Value::Null(), Value::Null(), Value::Null());
  EXPECT_EQ(AffOrder(affected), "8 7 123 ");
  for (const char* bad : {"adm", "ORDER BY adm; DELETE FROM tr_aff_ntw"}) {
    SCOPED_TRACE(bad);
    affected.orderby(bad);
    auto e = Caught([&] { affected.Init(Value(5), Value::Null(), Value::Null(), Value::Null()); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Source(), "ctr_aff_ntwset:Init");
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM tr_aff_ntw"), 3);

  // The refused text stays in the set until it is replaced; without this line the next Init would
  // raise again.
  affected.orderby("");
  affected.Init(Value(5), Value::Null(), Value::Null(), Value::Null());
  affected.Reposition("123");
  EXPECT_EQ(affected.NoMatch(), 0);
  affected.CurrentObject()->long_nom(Value("13.5"));
  affected.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM tr_aff_ntw WHERE long_nom = 13.5 AND aff_ntc_id = 123"), 1);
  // Text that is neither a movement such as NEXT nor a number cannot be looked up as an
  // aff_ntc_id, and raises.
  EXPECT_EQ(ErrorNumber([&] { affected.Reposition("abc"); }), err::kTypeMismatch);

  affected.AddNew(5);
  affected.CurrentObject()->aff_ntc_id(Value(9));
  affected.Save();
  affected.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM tr_aff_ntw"), 0);
}

TEST_P(CoordinationTest, ProvisionsTakeTheNextNumberOfTheNoticeOrOfTheirRun) {
  cTR_PROVNset provisions;
  // The largest seq_no of notice 5 is 9, so the new row gets 10.
  provisions.AddNew(5);
  EXPECT_EQ(Str(provisions.CurrentObject()->seq_no()), "10");
  provisions.Save();
  cTR_PROVNset run;
  // The run (wic_no 1, A, X) holds 4 and 9 and answers 10. The row saved above also has 10 but
  // lies outside the run; counting over the whole notice would give 11 here.
  run.AddNewProvn(5, 1, "A", "X");
  EXPECT_EQ(Str(run.CurrentObject()->seq_no()), "10");
  run.AddNewProvn(5, 1, "B", "X");
  EXPECT_EQ(Str(run.CurrentObject()->seq_no()), "1");
  run.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM tr_provn WHERE coord_prov = 'B' AND wic_no = 1"), 1);

  Tamblin().gMergeOption = true;
  auto e = Caught([&] { run.AddNewProvn(5, 1, "A", "X"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Source(), "trprovnset:AddNew");
}

TEST_P(CoordinationTest, RenumberingRestartsAtEachRunAndANullStopsItWithNothingChanged) {
  cTR_PROVNset provisions;
  // Run (1, A, X) goes from B=9, F=4 to B=1, F=2, and the runs of C and D start again at 1.
  provisions.ReNumberSeq(5);
  std::string got;
  auto rs = cn_->OpenRecordset("SELECT seq_no FROM tr_provn ORDER BY wic_no, agree_st, adm", RecordsetType::Snapshot,
                               LockType::ReadOnly);
  for (; !rs->Eof(); rs->MoveNext()) got += basic::ToText(rs->Field(0)) + " ";
  EXPECT_EQ(got, "1 2 1 1 ") << "within a run, by adm";

  Exec("INSERT INTO tr_provn (ntc_id, wic_no, coord_prov, agree_st, seq_no) VALUES (5, 3, 'A', NULL, 7)");
  EXPECT_EQ(ErrorNumber([&] { provisions.ReNumberSeq(5); }), err::kInvalidUseOfNull);
  EXPECT_EQ(Count("SELECT MAX(seq_no) FROM tr_provn"), 7) << "no number left raised";

  provisions.orderby("adm");
  provisions.Init(Value(5), Value("A"), Value("X"), Value::Null(), Value::Null());
  EXPECT_EQ(Str(provisions.CurrentObject()->adm()), "B");
  // The digits at the front of the text are read as a seq_no, not as a position: by adm the rows
  // are B, D, F, and F is the one numbered 2.
  provisions.Reposition("2nd");
  EXPECT_EQ(Str(provisions.CurrentObject()->adm()), "F");
}

INSTANTIATE_TEST_SUITE_P(Backends, CoordinationTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
