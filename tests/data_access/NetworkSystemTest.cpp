// The network-system record sets (cmr_syst, provider, manufact,
// cmr_grp_lnk) on both backends: rows read, added, written, renumbered and
// removed; decimal degrees derived from degrees, minutes and seconds.
#include <gtest/gtest.h>

#include <string>

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "RecordSetTestFixture.h"
#include "cCMR_GRP_LNKset.h"
#include "cCMR_SYSTset.h"
#include "cMANUFACTset.h"
#include "cNTWKSTNcol.h"
#include "cPROVIDERset.h"

namespace nimbrel {
namespace {

// Gives a value as comparable text. Null and Empty are left to Text, which yields "Null" for a
// Null, as the first coordinate case expects; other values go through the Basic conversion.
std::string Str(const Value& v) { return v.IsNullOrEmpty() ? Text(v) : basic::ToText(v); }

class NetworkSystemTest : public NoticeDatabaseTest {};

TEST_P(NetworkSystemTest, CoordinatesBecomeDecimalDegrees) {
  struct Case {
    Value ew, deg, min, sec;
    const char* long_dec;
  };
  // Degrees + minutes / 60 + seconds / 3600, shown to four decimals: 12 + 20/60 + 25/3600 =
  // 12.34028 gives 12.3403. Seconds are first rounded to whole ones with halves to even, so 31.5
  // counts as 32 and 12 + 32/3600 gives 12.0089. A missing minute counts as 0, but a missing
  // hemisphere makes the whole result Null.
  const Case cases[] = {
      {Value::Null(), Value(12), Value(20), Value(25), "Null"},
      {Value("E"), Value(12), Value(20), Value(25), "12.3403"},
      {Value("W"), Value(12), Value::Null(), Value(30.5), "-12.0083"},  // 30.5 s rounds to 30
      {Value("w"), Value(12), Value(0), Value(31.5), "12.0089"},        // only upper case is west
      {Value("E"), Value(0), Value(0), Value(1), "0.0003"},
      {Value("E"), Value(0), Value(0), Value(0), "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.long_dec);
    // Leaves one provider row per case, since the query at the end of the pass has no WHERE
    // clause.
    Exec("DELETE FROM provider");
    cPROVIDERset providers;
    providers.AddNew(77);
    providers.CurrentObject()->long_ew(c.ew);
    providers.CurrentObject()->long_deg(c.deg);
    providers.CurrentObject()->long_min(c.min);
    providers.CurrentObject()->long_sec(c.sec);
    providers.CurrentObject()->lat_ns(Value("N"));
    providers.CurrentObject()->lat_deg(Value(45));
    providers.CurrentObject()->lat_min(Value(30));
    providers.CurrentObject()->lat_sec(Value(30));
    providers.ConvertgeoCoords();
    EXPECT_EQ(Str(providers.CurrentObject()->long_dec()), c.long_dec);
    // 45 + 30/60 + 30/3600 = 45.50833 is rounded to 45.5083 and then held in single precision,
    // whose nearest value is exactly this number. That is why the comparison can be exact.
    EXPECT_EQ(providers.CurrentObject()->lat_dec().RawDouble(), 45.50830078125);
    providers.Save();  // the write derives them too
    EXPECT_EQ(Str(cn_->Scalar("SELECT long_dec FROM provider")), c.long_dec);
  }
}

TEST_P(NetworkSystemTest, CoordinationSystemsNumberThemselvesAndDeriveDegreesOnSave) {
  // The stored lat_dec of 99 is deliberately wrong: it must not show up in the record, which
  // derives the value itself. The gap between 2 and 5 gives the later renumbering something to
  // close.
  for (int seq : {1, 2, 5}) Exec("INSERT INTO cmr_syst (ntc_id, seq_no, lat_dec) VALUES (5, ?, 99)", {Value(seq)});
  cCMR_SYSTset systems;
  systems.Init(Value(5), Value::Null());
  EXPECT_TRUE(systems.CurrentObject()->lat_dec().IsEmpty()) << "decimal degrees are not loaded";
  // The inserted rows have no d_exe, yet the field still comes back with the Date type.
  EXPECT_EQ(systems.CurrentObject()->d_exe().Type(), VType::Date);
  systems.AddNew(5);
  // The new number is the highest one plus one, 5 + 1 = 6; the gap at 3 is not filled.
  EXPECT_EQ(Str(systems.CurrentObject()->seq_no()), "6");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM cmr_syst WHERE ntc_id = 5"), 4) << "stored at once";
  systems.CurrentObject()->lat_ns(Value("S"));
  systems.CurrentObject()->lat_deg(Value(10));
  systems.CurrentObject()->d_exe(Value::Date(basic::DateSerial(2020, 5, 6)));
  systems.Save();
  // Southern latitudes are negative, and the minutes and seconds that were not set count as 0.
  EXPECT_EQ(Str(cn_->Scalar("SELECT lat_dec FROM cmr_syst WHERE seq_no = 6")), "-10");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM cmr_syst WHERE seq_no = 6 AND d_deliv_fr IS NULL AND d_exe IS NOT NULL"), 1);

  // Numbers 1, 2, 5 and 6 become 1, 2, 3 and 4, so the highest equals the row count.
  systems.Renumseq_no(5);
  EXPECT_EQ(Count("SELECT MAX(seq_no) FROM cmr_syst WHERE ntc_id = 5"), 4);
  systems.Init(Value(5), Value::Null());
  // Passed as a variable because Reposition writes the upper-case form back into the caller's
  // string.
  std::string key = "next";
  systems.Reposition(key);
  EXPECT_EQ(key, "NEXT");
  systems.Reposition("4");
  EXPECT_EQ(systems.NoMatch(), 0);
  // Row 4 goes first by itself; RemoveALL must then clear the three remaining rows although the
  // set stood on the last one.
  systems.Remove();
  systems.RemoveALL();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM cmr_syst"), 0);
}

TEST_P(NetworkSystemTest, ProvidersAndManufacturersAddUnnumberedAndRenumberInOrder) {
  for (int seq : {1, 2}) {
    Exec("INSERT INTO provider (rs49ntc_id, seq_no, lsp_name) VALUES (77, ?, 'old')", {Value(seq)});
    Exec("INSERT INTO manufact (rs49ntc_id, seq_no, mfct_name) VALUES (77, ?, 'old')", {Value(seq)});
  }
  cPROVIDERset providers;
  providers.AddNew(77);
  providers.AddNew(77);
  // These sets give each new row the number 0, and the table accepts the duplicate until the rows
  // are renumbered.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM provider WHERE seq_no = 0"), 2);
  providers.Renumseq_no(77);
  // Sorting puts the two zeros ahead of 1 and 2, so the new rows become 1 and 2 and the old ones
  // move to 3 and 4.
  EXPECT_EQ(Count("SELECT SUM(seq_no) FROM provider WHERE lsp_name = 'old'"), 3 + 4);

  cMANUFACTset makers;
  makers.AddNew(77);
  makers.CurrentObject()->mfct_name(Value("new"));
  makers.Save();
  makers.Renumseq_no(77);
  // The added row had number 0 and so sorts first; the old makers move to 2 and 3.
  EXPECT_EQ(Count("SELECT seq_no FROM manufact WHERE mfct_name = 'new'"), 1);

  Tamblin().gMergeOption = true;
  makers.Init(Value(77), Value::Null());
  auto e = Caught([&] { makers.RemoveALL(); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Source(), "cMANUFACTset:REMOVE");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM manufact"), 3);
}

TEST_P(NetworkSystemTest, GroupLinksSelectByNoticeOrGroup) {
  for (auto [grp, seq] : {std::pair{100, 2}, {100, 1}, {101, 1}}) {
    Exec("INSERT INTO cmr_grp_lnk (ntc_id, grp_id, seq_cmr) VALUES (5, ?, ?)", {Value(grp), Value(seq)});
  }
  // A link of another notice to the same group, there to show whether a selection by group looks
  // at the notice.
  Exec("INSERT INTO cmr_grp_lnk (ntc_id, grp_id, seq_cmr) VALUES (6, 100, 3)");
  cCMR_GRP_LNKset links;
  links.Init(Value(5), Value::Null(), Value::Null());
  EXPECT_EQ(links.count(), 3);
  // Finds numbers 1 and 2 of notice 5 and number 3 of notice 6; once a group is given, the notice
  // no longer narrows the selection.
  links.Init(Value(5), Value(100), Value::Null());  // whatever the notice
  EXPECT_EQ(links.count(), 3);
  // The order takes effect with the next Init, hence the repeated selection. Descending order then
  // puts number 3 first, the row of notice 6.
  links.orderby("seq_cmr desc");
  links.Init(Value(5), Value(100), Value::Null());
  EXPECT_EQ(Str(links.CurrentObject()->seq_cmr()), "3");
  EXPECT_EQ(ErrorNumber([&] { links.Reposition("x"); }), err::kTypeMismatch);

  cCMR_GRP_LNKset added;
  added.AddNew(5, 102, 9);
  // The field converts when it is assigned, so text that is no number fails here and not at Save,
  // while "103" is taken as a number.
  EXPECT_EQ(ErrorNumber([&] { added.CurrentObject()->grp_id(Value("twelve")); }), err::kTypeMismatch);
  added.CurrentObject()->grp_id(Value("103"));
  added.Save();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM cmr_grp_lnk WHERE grp_id = 103 AND seq_cmr = 9"), 1);

  // Creates the holder through the factory by its class identifier, which must therefore be
  // registered for this type.
  auto holder = ClassFactory::Instance().CreateAs<cNTWKSTNcol>("8C81DFAE-B825-472C-A3B4-962AB8E3B081");
  holder->sat_name(Value("SAT"));
  EXPECT_EQ(Str(holder->sat_name()), "SAT");
}

INSTANTIATE_TEST_SUITE_P(Backends, NetworkSystemTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
