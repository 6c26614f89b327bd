// Loading the reference lists into the reference store: the demo lists
// whole with their orders and filters, the Null rules, the status letters,
// the empty-list reset, and the membership indexes against the scans of the
// reference-list tests.
#include "ReferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "FrequencyListLoader.h"
#include "ReferenceLoader.h"
#include "SchemaScripts.h"
#include "StoreLoader.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

// The starting values are sentinels. A loader that writes its error number, source or text
// replaces 4711 or "before", so a test can tell which outputs were touched. The flag starts at the
// blank that the tests expect after a successful load.
struct Outcome {
  std::string flag = " ";
  int32_t nbr = 4711;
  std::string src = "before";
  std::string dscr = "before";
  // Separates two kinds of failure that both give flag "E": a list without rows leaves these three
  // as they were, while a Null in a required column or a database error fills them.
  bool TripleUntouched() const { return nbr == 4711 && src == "before" && dscr == "before"; }
};

using Loader = void (*)(const std::shared_ptr<Connection>&, int32_t&, std::string&, std::string&, std::string&);

// Gives each test a new SQLite database with the reference schema and an emptied store. The
// loaders fill the shared store behind Refs(), so tests run a loader first and then look at Refs()
// for its effect.
class ReferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store outlives a single test, so it is reset here and again in TearDown; otherwise rows
    // loaded by one test could satisfy the checks of another.
    ResetReferenceStore();
    refs_ = OpenFreshDatabase(TestBackend::Sqlite, dir_);
    // SQLite commits each statement by itself outside a transaction; this makes the whole schema
    // one commit.
    refs_->BeginTrans();
    RunDdl(*refs_, ReferenceSchemaDdl());
    refs_->CommitTrans();
  }
  void TearDown() override { ResetReferenceStore(); }

  void LoadDemo() {
    // The path is joined by literal concatenation, so NIMBREL_SOURCE_DIR has to be defined as a
    // string literal, not as a variable.
    std::ifstream in(NIMBREL_SOURCE_DIR "/examples/demo_reference.sql");
    std::stringstream text;
    text << in.rdbuf();
    refs_->ExecuteScript(text.str());
  }
  // Each call starts from a fresh Outcome, so the sentinels tell about this loader alone and not
  // about one run earlier.
  Outcome Run(Loader loader) {
    Outcome o;
    loader(refs_, o.nbr, o.src, o.dscr, o.flag);
    return o;
  }
  // Every reference step of the start of a run, in its order.
  Outcome LoadAll() {
    // One Outcome is handed through the steps, and the loop does not stop at a step that fails.
    Outcome o;
    for (const StoreLoadStep& step : StoreLoadSteps()) {
      // The step table also serves steps outside the reference lists. The name prefix picks the
      // ones wanted here, which must manage without the first connection, passed as null below.
      if (std::string_view(step.loader).starts_with("GetRfTable")) {
        step.load(nullptr, refs_, "S", ".", o.nbr, o.src, o.dscr, o.flag);
      }
    }
    return o;
  }
  int64_t Rows(const char* sql) { return basic::CLng(refs_->Scalar(sql)); }

  // Members are destroyed in reverse order, so refs_ lets go of its connection before the
  // directory of its database is destroyed. Keep this order.
  TempDir dir_;
  std::shared_ptr<Connection> refs_;
};

TEST_F(ReferenceStoreTest, DemoListsLoadWholeInTheirOrder) {
  LoadDemo();
  const Outcome o = LoadAll();
  EXPECT_EQ(o.flag, " ") << o.src << o.dscr;
  const ReferenceStore& s = Refs();

  // Pairs a query with the row count the loader stored. The count is copied when the array is
  // built, so the array must come after LoadAll.
  struct Count {
    const char* sql;
    int16_t loaded;
  };
  // Each query repeats the filter its loader has to apply: open-ended rows for rf_adm and rf_ctry,
  // one field code in one language for rf_charact, and for provision 9.11A one row per pair of
  // range and class.
  const Count counts[] = {
      {"SELECT count(*) FROM rf_adm WHERE d_to IS NULL", s.RfAdmCount},
      {"SELECT count(*) FROM rf_ctry WHERE d_to IS NULL", s.RfCtryCount},
      {"SELECT count(*) FROM rf_sat_org", s.RfSatOrgCount},
      {"SELECT count(*) FROM rf_op_agcy", s.RfOpAgcyCount},
      {"SELECT count(*) FROM rf_adm_resp", s.RfAdmRespCount},
      {"SELECT count(*) FROM rf_stn_cls", s.RfStnClsCount},
      {"SELECT count(*) FROM rf_status", s.RfStatusCount},
      {"SELECT count(*) FROM rf_polar", s.RfPolarCount},
      {"SELECT count(*) FROM rf_sat_name", s.RfSatNameCount},
      {"SELECT count(*) FROM rf_stn_name", s.RfStnNameCount},
      {"SELECT count(*) FROM rf_charact WHERE field_code = 'i_tv_sys' AND lang = 'E'", s.RfCharactCount.i_tv_sys},
      {"SELECT count(*) FROM rf_stnclsx", s.RfStnClsXCount},
      {"SELECT count(*) FROM rf_gain", s.RfGainCount},
      {"SELECT count(*) FROM rf_freqbid", s.RfFreqBidCount},
      {"SELECT count(*) FROM rf_bdwdth", s.RfBdwdthCount},
      {"SELECT count(*) FROM rf_ctry_area", s.RfCtryAreaCount},
      {"SELECT count(*) FROM rf_ngfss", s.RfNgfssCount},
      {"SELECT count(*) FROM rf_cr_freq_rnge_482 f JOIN rf_cr_rnge_cls_482 c ON f.rnge_id = c.rnge_id"
       " WHERE f.provn = '9.11A'", s.RfFreq911ACount},
  };
  for (const Count& c : counts) {
    // Without this check a list empty in both places would pass as 0 equal to 0.
    EXPECT_GT(c.loaded, 0) << c.sql;
    EXPECT_EQ(c.loaded, Rows(c.sql)) << c.sql;
  }
  // Lists are 1-based: element 0 is a placeholder and rows stand at 1 to count. Three rows give
  // size 4, and an empty list has size 1.
  for (size_t k = 0; k < ReferenceStore::kRfCharactFieldCodes.size(); ++k) {
    EXPECT_EQ(s.RfCharactList(k).size(), static_cast<size_t>(s.RfCharactCountOf(k)) + 1);
  }

  // Closed administrations are not in force; names sorted for search by halving.
  EXPECT_EQ(s.FirstRfAdm("URS"), 0);
  EXPECT_GT(s.FirstRfAdm("F"), 0);
  // Skips the placeholder and compares in upper case: "alpha" comes before "BETA", although a
  // plain byte comparison puts "BETA" first. A search by halving has to compare in the same way as
  // the sort.
  auto ascending_ignoring_case = [](const std::vector<std::string>& list) {
    return std::is_sorted(list.begin() + 1, list.end(),
                          [](const std::string& a, const std::string& b) { return basic::UCase(a) < basic::UCase(b); });
  };
  EXPECT_TRUE(ascending_ignoring_case(s.RfSatName.sat_name));
  EXPECT_TRUE(ascending_ignoring_case(s.RfStnName.stn_name));
  // Bandwidths are ordered by their upper edge, the two frequency lists below by their lower edge.
  EXPECT_TRUE(std::is_sorted(s.RfBdwdth.freq_hi.begin() + 1, s.RfBdwdth.freq_hi.end()));
  EXPECT_TRUE(std::is_sorted(s.RfFreqBid.freq_fr.begin() + 1, s.RfFreqBid.freq_fr.end()));
  EXPECT_TRUE(std::is_sorted(s.RfFreq911A.freq_fr.begin() + 1, s.RfFreq911A.freq_fr.end()));
  EXPECT_EQ(s.RfNgfss.freq_fr[1], "10700");  // edges stay text
}

TEST_F(ReferenceStoreTest, MembershipIndexesAnswerAsTheScans) {
  LoadDemo();
  // These rows make the hard cases: ' F ' equals "F" once trimmed and so adds a duplicate, 'usa '
  // differs from "USA" by case alone, and the numeric codes 3 and -2 have to be found by their
  // text.
  refs_->ExecuteScript(
      "INSERT INTO rf_ctry VALUES (' F ', 'XX', 'second row of F', NULL, NULL);\n"
      "INSERT INTO rf_adm VALUES ('usa ', 'lower case', NULL, NULL);\n"
      "INSERT INTO rf_charact VALUES ('i_tv_sys', 'E', 3, 'x'), ('i_tv_sys', 'E', -2, 'y');\n");
  ASSERT_EQ(LoadAll().flag, " ");
  const ReferenceStore& s = Refs();

  // The plain rule the index must reproduce: trim both sides, compare with case, return the first
  // 1-based position, or 0 when nothing matches.
  auto scan_first = [](const std::vector<std::string>& list, int16_t count, std::string_view value) {
    for (int i = 1; i <= count; ++i) {
      if (basic::Trim(list[static_cast<size_t>(i)]) == basic::Trim(value)) return i;
    }
    return 0;
  };
  // Collects the positions in ascending order, so the comparisons below check the order of an
  // index's answer as well as its members.
  auto scan_all = [](const std::vector<std::string>& list, int16_t count, std::string_view value) {
    std::vector<int> found;
    for (int i = 1; i <= count; ++i) {
      if (basic::Trim(list[static_cast<size_t>(i)]) == basic::Trim(value)) found.push_back(i);
    }
    return found;
  };
  // Blank, padded, differently cased and absent values, where an index that trims or folds case in
  // another way than the scan would show it.
  std::vector<std::string> values = {"", " ", "F", " F", "usa", "USA", "usa ", "nowhere", "TC", "EUTELSAT", "3", "03"};
  // Adds the loaded values of eight lists, without their placeholders. Each value is then asked of
  // every index below, so a code from one list also serves as a likely miss in another.
  for (const auto* list : {&s.RfAdm.adm, &s.RfCtry.ctry, &s.RfSatOrg.org_sym, &s.RfStnClsX.e_stn_cls,
                           &s.RfCtryArea.ctry, &s.RfStatus.st_code, &s.RfPolar.polar_type, &s.RfStnCls.stn_cls}) {
    values.insert(values.end(), list->begin() + 1, list->end());
  }
  for (const std::string& v : values) {
    // The quotes make leading and trailing blanks visible in a failure message.
    SCOPED_TRACE("'" + v + "'");
    EXPECT_EQ(s.FirstRfAdm(v), scan_first(s.RfAdm.adm, s.RfAdmCount, v));
    EXPECT_EQ(s.FirstRfCtry(v), scan_first(s.RfCtry.ctry, s.RfCtryCount, v));
    EXPECT_EQ(s.FirstRfCtryArea(v), scan_first(s.RfCtryArea.ctry, s.RfCtryAreaCount, v));
    EXPECT_EQ(s.FirstRfStatus(v), scan_first(s.RfStatus.st_code, s.RfStatusCount, v));
    EXPECT_EQ(s.FirstRfPolar(v), scan_first(s.RfPolar.polar_type, s.RfPolarCount, v));
    EXPECT_EQ(s.FirstRfStnCls(v), scan_first(s.RfStnCls.stn_cls, s.RfStnClsCount, v));
    EXPECT_EQ(s.AllRfSatOrg(v), scan_all(s.RfSatOrg.org_sym, s.RfSatOrgCount, v));
    EXPECT_EQ(s.AllRfStnClsX(v), scan_all(s.RfStnClsX.e_stn_cls, s.RfStnClsXCount, v));
  }
  // The first F of the database's order, not the later one with blanks.
  EXPECT_EQ(s.RfCtry.adm[static_cast<size_t>(s.FirstRfCtry("F"))], "F");
  EXPECT_EQ(s.AllRfStnClsX("TC").size(), 2u);

  // The position is fixed by hand; the assertion below stops the test if the order of the field
  // codes changes, before another list is searched by mistake.
  const size_t tv = 3;  // i_tv_sys
  ASSERT_EQ(ReferenceStore::kRfCharactFieldCodes[tv], "i_tv_sys");
  EXPECT_GT(s.FirstRfCharact(tv, " 3 "), 0);
  EXPECT_GT(s.FirstRfCharact(tv, "-2"), 0);
  // The lookup compares text, not numbers: 3 is stored as "3", so other spellings of the same
  // number find nothing.
  for (const char* v : {"03", "3.0", "+3", ""}) EXPECT_EQ(s.FirstRfCharact(tv, v), 0) << v;
}

TEST_F(ReferenceStoreTest, NullRulesOfTheLists) {
  // One batch of rows for several rules: Nulls that a loader replaces with a default, and two, in
  // rf_gain and rf_adm, that it must refuse.
  refs_->ExecuteScript(
      "INSERT INTO rf_stnclsx VALUES ('TC', NULL, NULL, 12000);\n"
      "INSERT INTO rf_sat_name VALUES (NULL, NULL, NULL, NULL), ('A ', 'G', '10.50', 'F');\n"
      "INSERT INTO rf_sat_org VALUES (NULL, 'F', NULL);\n"
      "INSERT INTO rf_gain VALUES (1, 3400, 4200, NULL, 3400, 4200, 45, NULL);\n"
      "INSERT INTO rf_adm VALUES (NULL, 'no code', NULL, NULL);\n");
  EXPECT_EQ(Run(GetRfTableStnClsX).flag, " ");
  // A Null class code is stored as one blank, not as an empty string.
  EXPECT_EQ(Refs().RfStnClsX.s_stn_cls[1], " ");
  EXPECT_EQ(Refs().RfStnClsX.freq_fr[1], 0.0);  // the pair holds at every frequency
  EXPECT_EQ(Refs().RfStnClsX.freq_to[1], 12000.0);

  EXPECT_EQ(Run(GetRfTableSatName).flag, " ");
  // Here a Null becomes an empty string. The first "" is the placeholder, the second the Null row,
  // which sorts ahead of "A ".
  EXPECT_EQ(Refs().RfSatName.sat_name, (std::vector<std::string>{"", "", "A "}));  // as read, blanks kept
  // The value stays text; converted to a number and back it would lose its last zero.
  EXPECT_EQ(Refs().RfSatName.long_nom[2], "10.50");

  EXPECT_EQ(Run(GetRfTableNtwkOrg).flag, " ");
  EXPECT_EQ(Refs().RfSatOrg.org_sym[1], " ");

  struct Case {
    Loader loader;
    const char* src;
  };
  // For these columns a Null is an error: the loader reports number 94 and names the table and
  // column in the source.
  for (const Case& c : {Case{GetRfTableGain, "Routine GetRfTableGain in Init class;  rf_gain.gain_min"},
                        Case{GetRfTableAdm, "Routine GetRfTableAdm in Init class;  rf_adm.adm"}}) {
    SCOPED_TRACE(c.src);
    const Outcome o = Run(c.loader);
    EXPECT_EQ(o.flag, "E");
    EXPECT_EQ(o.nbr, 94);
    EXPECT_EQ(o.src, c.src);
  }
}

TEST_F(ReferenceStoreTest, ProvisionRangesJoinTheirClasses) {
  // Range 1 has two classes, one with a Null code, range 2 has one, range 3 none, and range 4
  // belongs to provision 9.7.
  refs_->ExecuteScript(
      "INSERT INTO rf_cr_freq_rnge_482 VALUES (1, 2500, 2520, NULL, '9.11A'), (2, 620, 790, NULL, '9.11A'), "
      "(3, 100, 200, NULL, '9.11A'), (4, 10, 20, NULL, '9.7');\n"
      "INSERT INTO rf_cr_rnge_cls_482 VALUES (1, 'EB', 'E'), (1, 'EC', NULL), (2, 'EB', 'E'), (4, 'EB', 'E');\n");
  EXPECT_EQ(Run(GetRfTable911A).flag, " ");
  const ReferenceStore& s = Refs();
  ASSERT_EQ(s.RfFreq911ACount, 3);  // range 3 has no class, range 4 another provision
  // Ordered by lower edge and not by insertion: the placeholder 0, range 2 at 620, then range 1
  // twice, once for each of its classes.
  EXPECT_EQ(s.RfFreq911A.freq_fr, (std::vector<double>{0, 620, 2500, 2500}));
  EXPECT_EQ(std::count(s.RfFreq911A.emi_rcp.begin(), s.RfFreq911A.emi_rcp.end(), " "), 1);  // a Null code

  // The 9.11A ranges stay in their table, but without classes the join yields no row, which counts
  // as an empty list.
  refs_->Execute("DELETE FROM rf_cr_rnge_cls_482 WHERE rnge_id <> 4");
  const Outcome o = Run(GetRfTable911A);
  EXPECT_EQ(o.flag, "E");
  EXPECT_TRUE(o.TripleUntouched());
  // s refers to the shared store, so it shows the reload: the three earlier rows are gone and the
  // placeholder alone is left.
  EXPECT_EQ(s.RfFreq911ACount, 0);
  EXPECT_EQ(s.RfFreq911A.freq_fr.size(), 1u);
}

TEST_F(ReferenceStoreTest, AListLoadedWithoutRowsShowsNoRowOfTheRunBefore) {
  LoadDemo();
  ASSERT_EQ(LoadAll().flag, " ");
  const ReferenceStore& s = Refs();
  // Proves that there was something to clear; without these two checks the zeros below would say
  // nothing.
  ASSERT_GT(s.RfSatNameCount, 0);
  ASSERT_GT(s.FirstRfAdm("F"), 0);

  refs_->Execute("DELETE FROM rf_sat_name");
  // The rows stay in the table, but an end date takes each of them out of force, so the filtered
  // list comes back empty.
  refs_->Execute("UPDATE rf_adm SET d_to = '2000-01-01 00:00:00'");
  refs_->Execute("DELETE FROM rf_charact WHERE field_code = 'i_nrgy_dsp'");
  for (Loader loader : {GetRfTableSatName, GetRfTableAdm, GetRfTableCharact}) {
    const Outcome o = Run(loader);
    EXPECT_EQ(o.flag, "E");
    EXPECT_TRUE(o.TripleUntouched());
  }
  // A search by halving over the bounds finds nothing stale.
  EXPECT_EQ(s.RfSatNameCount, 0);
  EXPECT_EQ(s.RfSatName.sat_name.size(), 1u);
  EXPECT_EQ(s.RfSatName.long_nom.size(), 1u);
  EXPECT_EQ(s.RfAdmCount, 0);
  EXPECT_EQ(s.FirstRfAdm("F"), 0);
  // The lists before the empty one are loaded; it and those after it are empty.
  ReferenceStore& store = Refs();
  for (size_t k = 0; k < ReferenceStore::kRfCharactFieldCodes.size(); ++k) {
    SCOPED_TRACE(ReferenceStore::kRfCharactFieldCodes[k]);
    // i_nrgy_dsp is expected at position 2 of the field codes. Positions 0 and 1 are filled before
    // the loader meets the empty list and gives up.
    EXPECT_EQ(store.RfCharactCountOf(k) > 0, k < 2);
    EXPECT_EQ(store.RfCharactList(k).size(), static_cast<size_t>(store.RfCharactCountOf(k)) + 1);
  }
}

TEST_F(ReferenceStoreTest, AMissingTableFailsWithTheLoadersSource) {
  LoadDemo();
  // Unlike an empty list, a failing query is expected to fill in the number and the source.
  refs_->Execute("DROP TABLE rf_polar");
  Outcome o = Run(GetRfTablePolar);
  EXPECT_EQ(o.flag, "E");
  EXPECT_EQ(o.nbr, 3146);
  // rfind with start 0 tests for a prefix; what follows the routine name in the source is left
  // open.
  EXPECT_EQ(o.src.rfind("Routine GetRfTablePolar in Init class;  ", 0), 0u) << o.src;

  // Run always passes refs_, so this lambda drops it and hands the loader a null connection. It
  // captures nothing, which lets it convert to the plain function pointer Loader.
  o = Run([](const std::shared_ptr<Connection>&, int32_t& n, std::string& s, std::string& d, std::string& f) {
    GetRfTableStatus(nullptr, n, s, d, f);
  });
  EXPECT_EQ(o.flag, "E");
  EXPECT_EQ(o.nbr, 91);
}

}  // namespace
}  // namespace nimbrel
