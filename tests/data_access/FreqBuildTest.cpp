// Frequency rows and overlaps built from a group's assignments, and the
// assignment set that keeps them in step, on both backends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "TamblinState.h"
#include "cASSGNset.h"
#include "cFREQset.h"

namespace nimbrel {
namespace {

// Turns assignment frequencies into bands and compares them as text. The fixture stores notice 100
// with groups 7 and 9, both with bandwidth 36000; Assign inserts assignment rows straight into the
// table, a cFREQset build derives the freq rows, and Bands reads them back by SQL. AssgnSetTest
// starts from the same data but also writes and removes assignments through cASSGNset, to see the
// freq rows follow. The merge option is state shared through Tamblin(), so once set it governs the
// calls after it.
class FreqBuildTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    Exec("INSERT INTO notice (ntc_id, ntc_type) VALUES (100, 'G')");
    Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, bdwdth, fdg_reg) VALUES (7, 100, 'B1', 'E', 36000, 'R')");
    Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, bdwdth) VALUES (9, 100, 'B1', 'R', 36000)");
  }
  // Stores the same number in freq_assgn and freq_mhz whatever the symbol, so a "G" row made here
  // still holds megahertz in both columns. Numbering restarts at 1 on each call, so a group's old
  // rows must be deleted before it is filled again.
  void Assign(int32_t grp_id, const std::vector<double>& mhz, const char* sym = "M") {
    int16_t seq = 1;
    for (double f : mhz) {
      Exec("INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES (?, ?, ?, ?, ?)",
           {Value(grp_id), Value(seq++), Value(f), Value(sym), Value(f)});
    }
  }
  // "min-max" of each freq row of a group, by seq_no.
  std::string Bands(int32_t grp_id) {
    auto rs = cn_->OpenRecordset("SELECT freq_min, freq_max FROM freq WHERE grp_id = ? ORDER BY seq_no",
                                 RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(grp_id)});
    std::string out;
    for (; !rs->Eof(); rs->MoveNext()) {
      out.append(out.empty() ? "" : " ").append(basic::CStr(rs->Field(0)) + "-" + basic::CStr(rs->Field(1)));
    }
    return out;
  }
};

TEST_P(FreqBuildTest, OrdinaryBuildGivesOneBandPerAssignment) {
  struct Case {
    const char* bdwdth;
    const char* bands;
  };
  // The bandwidth is in kHz and the bands in MHz: 36000 is 36 MHz, half of it 18, so 11700 gives
  // 11682-11718 and 11740 gives 11722-11758.
  const Case cases[] = {{"36000", "11682-11718 11722-11758"}, {"0", ""}, {"NULL", ""}};
  Assign(7, {11700, 11740});
  // A Null freq_assgn is enough to leave the row out, even though freq_mhz holds 12000: no third
  // band is expected.
  Exec("INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_mhz) VALUES (7, 3, NULL, 12000)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bdwdth);
    Exec(std::string("UPDATE grp SET bdwdth = ") + c.bdwdth + " WHERE grp_id = 7");
    // A leftover row that the build must clear, also when the bandwidth is 0 or Null and nothing
    // replaces it.
    Exec("INSERT INTO freq (grp_id, seq_no, ntc_id) VALUES (7, 99, 100)");
    cFREQset set;
    set.BuildFreq(7);
    EXPECT_EQ(Bands(7), c.bands);
  }
}

TEST_P(FreqBuildTest, OverlapHoldsEachBandOfTheNoticeOnce) {
  // Three assignments in two groups of equal bandwidth give the same band, 11682-11718, which must
  // end up as one overlap row.
  Assign(7, {11700, 11700});
  Assign(9, {11700});
  // An old overlap of the same notice; the count of 1 below holds only if the build removes it.
  Exec("INSERT INTO overlap (ntc_id, freq_min, freq_max) VALUES (100, 1, 2)");
  cFREQset set;
  set.BuildFreqforNotice(100, Value("ORD"));
  set.BuildOverLap(100);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM overlap WHERE ntc_id = 100"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM overlap WHERE freq_min = 11682 AND freq_max = 11718"), 1);
}

TEST_P(FreqBuildTest, NoticeBuildRunsAsUsualUnderTheMergeOption) {
  Assign(7, {11700});
  Assign(9, {11740});
  // Unlike BuildAPIfreqforGrp, which is refused under this option, the ordinary notice build must
  // still write its rows.
  Tamblin().gMergeOption = true;
  cFREQset set;
  set.BuildFreqforNotice(100, Value("ORD"));
  Tamblin().gMergeOption = false;
  EXPECT_EQ(Bands(7), "11682-11718");
  EXPECT_EQ(Bands(9), "11722-11758");
}

TEST_P(FreqBuildTest, AdvpBuildPairsAssignmentsIntoOrderedBands) {
  struct Case {
    std::vector<double> mhz;
    const char* sym;
    const char* bands;
    double freq_assgn;
    int32_t bdwdth;
  };
  // A pair gives the band edges, their centre and their distance in kHz: 5925 and 6425 give 6175
  // and 500 * 1000 = 500000. A third assignment without a partner adds no band. With "G" the
  // centre 11950 is stored as 11.95. In the last case the edge rounds to five decimals, and
  // 249.87654 MHz becomes 249877.
  const Case cases[] = {
      {{5925, 6425}, "M", "5925-6425", 6175, 500000},
      {{6425, 5925}, "M", "5925-6425", 6175, 500000},  // edges entered upper first
      {{5925, 6425, 7000}, "M", "5925-6425", 6175, 500000},
      {{11700, 12200}, "G", "11700-12200", 11.95, 500000},
      {{10700.123456, 10950}, "M", "10700.12346-10950", 10825.06173, 249877},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bands);
    // The freq row of the previous case stays, so each build must also replace it to leave a
    // single band numbered 1.
    Exec("DELETE FROM assgn");
    Assign(7, c.mhz, c.sym);
    cFREQset set;
    set.BuildAPIfreqforNotice(100);
    EXPECT_EQ(Bands(7), c.bands);
    auto rs = cn_->OpenRecordset("SELECT freq_assgn, bdwdth, seq_no, ntc_type, fdg_reg FROM freq WHERE grp_id = 7",
                                 RecordsetType::Snapshot, LockType::ReadOnly);
    ASSERT_FALSE(rs->Eof());
    EXPECT_DOUBLE_EQ(basic::CDbl(rs->Field(0)), c.freq_assgn);
    EXPECT_EQ(basic::CLng(rs->Field(1)), c.bdwdth);
    EXPECT_EQ(basic::CLng(rs->Field(2)), 1);
    // The type comes from the notice row and fdg_reg from the group row, so the build must carry
    // both over.
    EXPECT_EQ(Text(rs->Field(3)), "G");
    EXPECT_EQ(Text(rs->Field(4)), "R");
  }
}

TEST_P(FreqBuildTest, AdvpBuildLeavesAGroupWithoutAssignmentsAndRefusesUnderMerge) {
  Exec("INSERT INTO freq (grp_id, seq_no, ntc_id) VALUES (9, 1, 100)");
  cFREQset set;
  set.BuildAPIfreqforGrp(9);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM freq WHERE grp_id = 9"), 1);
  // Now there is a pair to build from, so the call cannot end early for want of assignments and
  // the option must refuse it.
  Assign(9, {5925, 6425});
  Tamblin().gMergeOption = true;
  EXPECT_EQ(ErrorNumber([&] { set.BuildAPIfreqforGrp(9); }), kMergeRefused);
  EXPECT_EQ(ErrorNumber([&] { set.AddNew(9); }), kMergeRefused);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM freq WHERE grp_id = 9"), 1);
}

TEST_P(FreqBuildTest, RangeSelectionNeedsBothEnds) {
  Assign(7, {11700, 12740});
  cFREQset build;
  build.BuildFreq(7);
  cFREQset set;
  set.freq_fr = Value(10700);
  EXPECT_EQ(ErrorNumber([&] { set.Init(Value::Null(), Value::Null()); }), kNotUpdatable);
  // The bands are 11682-11718 and 12722-12758. The range ends exactly on the first one's lower
  // edge, so the count of 1 shows that the bound is inclusive.
  set.freq_to = Value(11682);
  set.stn_type = Value("S");
  set.Init(Value::Null(), Value::Null());
  EXPECT_EQ(set.count(), 1);
}

// Adds nothing to the fixture; the separate type gives these tests a suite name of their own.
class AssgnSetTest : public FreqBuildTest {};

TEST_P(AssgnSetTest, SaveNormalisesUnitsAndDerivesMhz) {
  struct Case {
    double freq_assgn;
    const char* sym;
    int16_t convert;
    double saved;
    const char* saved_sym;
    Value mhz;
  };
  // With convert at -1, large values move up a unit: 11700 M becomes 11.7 G and 30000 K becomes 30
  // M, while 10500 M and 28000 K stay. With 0 the entry is kept. Either way freq_mhz is derived
  // from value and unit, so 500 K gives 0.5, and a zero frequency gives Null.
  const Case cases[] = {
      {11700, "M", -1, 11.7, "G", Value(11700.0)},    {10500, "M", -1, 10500, "M", Value(10500.0)},
      {30000, "K", -1, 30, "M", Value(30.0)},         {28000, "K", -1, 28000, "K", Value(28.0)},
      {11700, "M", 0, 11700, "M", Value(11700.0)},    {14250.5, "M", 0, 14250.5, "M", Value(14250.5)},
      {11.7, "G", 0, 11.7, "G", Value(11700.0)},      {500, "K", 0, 500, "K", Value(0.5)},
      {0, "G", 0, 0, "G", Value::Null()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.freq_assgn) + c.sym);
    Exec("DELETE FROM assgn");
    cASSGNset set;
    // Zero turns off the building of freq rows on release, leaving just the saved assignment to
    // look at.
    set.BuildFreqInd(0);
    set.f_convertfreq(c.convert);
    set.AddNew(9);
    auto a = set.CurrentObject();
    a->freq_assgn(Value(c.freq_assgn));
    a->freq_sym(Value(c.sym));
    set.Save();
    auto rs = cn_->OpenRecordset("SELECT freq_assgn, freq_sym, freq_mhz FROM assgn WHERE grp_id = 9",
                                 RecordsetType::Snapshot, LockType::ReadOnly);
    EXPECT_DOUBLE_EQ(basic::CDbl(rs->Field(0)), c.saved);
    EXPECT_EQ(Text(rs->Field(1)), c.saved_sym);
    if (c.mhz.IsNull()) EXPECT_TRUE(rs->Field(2).IsNull());
    else EXPECT_DOUBLE_EQ(basic::CDbl(rs->Field(2)), basic::CDbl(c.mhz));
  }
}

TEST_P(AssgnSetTest, ReleaseRebuildsEveryGroupItWrote) {
  struct Case {
    int16_t build;
    const char* bands7;
    const char* bands9;
  };
  for (const Case c : {Case{-1, "11682-11718", "11982-12018"}, Case{0, "", ""}}) {
    SCOPED_TRACE(c.build);
    Exec("DELETE FROM assgn");
    Exec("DELETE FROM freq");
    {
      // The set lives in its own block because its release does the rebuild; the bands can be read
      // only after the block ends.
      cASSGNset set;
      set.BuildFreqInd(c.build);
      // One set moves from group 7 to group 9, so it must remember the groups it wrote, not just
      // the last one selected.
      for (auto [g, f] : {std::pair{7, 11700.0}, std::pair{9, 12000.0}}) {
        set.Init(Value(g), Value::Null());
        set.AddNew(g);
        set.CurrentObject()->freq_assgn(Value(f));
        set.CurrentObject()->freq_sym(Value("M"));
        set.Save();
      }
    }
    EXPECT_EQ(Bands(7), c.bands7);
    EXPECT_EQ(Bands(9), c.bands9);
  }
}

TEST_P(AssgnSetTest, RemoveTakesTheFrequencyRowAndSortRenumbersByFrequency) {
  Assign(7, {12000, 11000, 11500});
  cFREQset build;
  build.BuildFreq(7);
  // The freq rows must follow the new order without another build: 11000, 11500 and 12000 become
  // 1, 2 and 3.
  SortAssgns(7);
  EXPECT_EQ(Bands(7), "10982-11018 11482-11518 11982-12018");
  cASSGNset set;
  // With rebuilding off, the loss of band 11482-11518 must come from Remove itself, which takes
  // number 2, the 11500 row.
  set.BuildFreqInd(0);
  set.Init(Value(7), Value(2));
  set.Remove();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM assgn WHERE grp_id = 7"), 2);
  EXPECT_EQ(Bands(7), "10982-11018 11982-12018");
  Tamblin().gMergeOption = true;
  set.Init(Value(7), Value::Null());
  EXPECT_EQ(ErrorNumber([&] { set.RemoveALL(); }), kMergeRefused);
  EXPECT_EQ(ErrorNumber([&] { set.AddNew(7); }), kMergeRefused);
}

// A missing frequency, in each form an engine keeps one (Null; a server's
// NaN, where a file holds Null; a file's empty text, where a server holds
// Null), is no frequency to make a band of, and to the sort a missing one,
// which comes first. A missing bandwidth makes no band at all.
TEST_P(AssgnSetTest, AMissingFrequencyOrBandwidthIsNoneToTheBuildAndTheSort) {
  const bool server = GetParam() != TestBackend::Sqlite;
  const char* const forms[] = {"NULL", server ? "CAST('NaN' AS DOUBLE PRECISION)" : "''"};
  for (const char* missing : forms) {
    SCOPED_TRACE(missing);
    Exec("DELETE FROM assgn WHERE grp_id = 7");
    Exec("DELETE FROM freq WHERE grp_id = 7");
    // The previous pass ended with the bandwidth missing, so it is put back before bands are
    // expected again.
    Exec("UPDATE grp SET bdwdth = 36000 WHERE grp_id = 7");
    // The 0 merely creates row 2; the update below replaces it with the missing form under test.
    Assign(7, {11000, 0, 12000});
    Exec(std::string("UPDATE assgn SET freq_assgn = ").append(missing).append(", freq_mhz = ").append(missing).append(
        " WHERE grp_id = 7 AND seq_no = 2"));
    cFREQset build;
    build.BuildFreq(7);
    EXPECT_EQ(Bands(7), "10982-11018 11982-12018");
    SortAssgns(7);
    // The missing frequency sorts to number 1, which pushes 11000 from 1 to 2 and leaves 12000 at
    // 3.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM assgn WHERE grp_id = 7 AND seq_no = 2 AND freq_mhz = 11000"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM assgn WHERE grp_id = 7 AND seq_no = 3 AND freq_mhz = 12000"), 1);
    // The bandwidth is a whole number: a server holds no NaN there.
    Exec(std::string("UPDATE grp SET bdwdth = ").append(server ? "NULL" : missing).append(" WHERE grp_id = 7"));
    // Two bands remain from the build above, so the empty result shows that they are cleared and
    // not just left unbuilt.
    build.BuildFreq(7);
    EXPECT_EQ(Bands(7), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, FreqBuildTest, AllBackends(), BackendParamName());
// Parameters belong to a suite and are not inherited, so the derived fixture needs its own
// instantiation.
INSTANTIATE_TEST_SUITE_P(Backends, AssgnSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
