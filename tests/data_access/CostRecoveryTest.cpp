/*
 * Prices notices under two schemes, cCRecovery and the later cCostRecovery_482, and compares
 * categories, units and fees with figures worked out by hand. A test first fills the notice
 * database with notices and groups and the rules database with frequency ranges, fees and
 * coordination forms. GetCostRecoveryCat then reads both, and the results are taken from the same
 * pricing object. Options such as the direction, the second notice or the use of findings have to
 * be set before that call. The last tests cover the merging of provision lists and creation by
 * class identifier, and need no database.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClassFactory.h"
#include "CostRecoveryFixture.h"
#include "Error.h"
#include "cCRecovery.h"
#include "cCostRecovery_482.h"

namespace nimbrel {
namespace {

using testing_support::CaughtError;
using testing_support::GroupSpec;

// Adds to the shared fixture the rows that the pricing reads: notices go to the notice database,
// while fees and forms go to the rules database.
class CostRecoveryTest : public testing_support::CostRecoveryFixture {
 protected:
  // Adds a notice beside 5001 to 5003 of the fixture, as administration F in status 01. A test
  // that needs another status or action code has to write its own row.
  void Notice(int32_t id, const char* ntc_type, const char* ntf_rsn, const Value& prov,
              const Value& plan_id = Value::Null()) {
    cn().Execute(
        "INSERT INTO notice (ntc_id, act_code, adm, ntc_type, ntf_rsn, prov, plan_id, st_cur) "
        "VALUES (?, 'A', 'F', ?, ?, ?, ?, '01')",
        {Value(id), Value(ntc_type), Value(ntf_rsn), prov, plan_id});
  }
  void Fee(int16_t cat, double flat, int32_t units, double add) {
    rules_->Execute(
        "INSERT INTO rf_cr_cat (cr_cat, cr_flat_fee, cr_flat_fee_units, cr_add_units_fee) VALUES (?, ?, ?, ?)",
        {Value(cat), Value(flat), Value(units), Value(add)});
  }
  // One fee row of the later scheme, found by category number and letter together. The unit limit
  // is fixed at 100, which is why the fee test below probes 99 and 100.
  void Fee482(int16_t cat, const char* letter, double flat, double start, double per_unit) {
    rules_->Execute(
        "INSERT INTO rf_cr_cat_482 (cr_cat, ntf_rsn, cr_flat_fee, cr_flat_fee_units, cr_start_fee, "
        "cr_unit_fee) VALUES (?, ?, ?, 100, ?, ?)",
        {Value(cat), Value(letter), Value(flat), Value(start), Value(per_unit)});
  }
  void Form(const char* prov, const char* form) {
    rules_->Execute("INSERT INTO rf_cr_coord_form (prov, coord_form) VALUES (?, ?)", {Value(prov), Value(form)});
  }
};

// ---- the first scheme ------------------------------------------------------------

TEST_P(CostRecoveryTest, AdvancePublicationUnitsAreHalfTheAssignmentsRoundedToEven) {
  Notice(6001, "N", "A", Value("9.1/IA"));
  Fee(1, 500, 10, 7.5);
  const struct {
    int32_t grp_id;
    int assignments;
    int32_t units;
  } cases[] = {{1, 1, 0}, {2, 2, 1}, {3, 3, 2}, {4, 5, 2}, {5, 7, 4}};
  // Half of 1, 3, 5 and 7 is 0.5, 1.5, 2.5 and 3.5, which round to the even neighbour: 0, 2, 2 and
  // 4. Ordinary rounding up would give 1, 2, 3 and 4, so the groups of 1 and 5 assignments tell
  // the two apart.
  for (const auto& c : cases) {
    AddGroup({.grp_id = c.grp_id,
              .ntc_id = 6001,
              .freqs = std::vector<double>(c.assignments, 7000.0),
              .prov = Value("9.1/IA")});
  }
  // This group stands under another provision than the notice. Its two assignments are counted in
  // freq_ctr (18 + 2 = 20) but give no units.
  AddGroup({.grp_id = 6, .ntc_id = 6001, .freqs = {7000, 7100}, .prov = Value("11.2")});
  cCRecovery cr;
  int32_t id = 6001;
  cr.GetCostRecoveryCat(id);
  for (const auto& c : cases) {
    EXPECT_EQ(cr.grp_CRunit_col()->Item(std::to_string(c.grp_id))->cr_unit(), c.units) << c.assignments;
  }
  EXPECT_EQ(cr.grp_CRunit_col()->Item("6")->cr_unit(), 0);
  EXPECT_EQ(cr.category(), 1);
  EXPECT_EQ(cr.cr_units(), 9);
  EXPECT_EQ(cr.freq_ctr(), 20);
  ASSERT_EQ(cr.CR_Category_col()->Count(), 1);
  const auto cat = cr.CR_Category_col()->Item("1");
  EXPECT_EQ(cat->cr_unit(), 9);
  // The additional fee covers all units: 9 x 7.5 = 67.5. The 10 units named in the fee row are not
  // taken off first, and the flat fee of 500 is answered separately.
  EXPECT_FLOAT_EQ(cat->cr_cat_fee(), 67.5f);
  EXPECT_FLOAT_EQ(cr.cr_flat_fee(), 500.0f);

  // A single group can be analysed on a fresh object, without pricing its notice first.
  cCRecovery one;
  int32_t grp = 4;
  one.AnalyzeGrp_ADVP(grp);
  EXPECT_EQ(one.grp_CRunit_col()->Item("4")->cr_unit(), 2);
}

TEST_P(CostRecoveryTest, AnAdvancePublicationOfEarthStationsAloneHasNoCategory) {
  Notice(6001, "N", "A", Value("9.1/IA"));
  Fee(1, 500, 10, 7.5);
  // Same notice, fee and provision as in the test before; the station class EA is what leaves the
  // notice without a category, so no category record is made either.
  AddGroup({.grp_id = 1, .ntc_id = 6001, .freqs = {7000, 7100}, .classes = {"EA"}, .prov = Value("9.1/IA")});
  cCRecovery cr;
  int32_t id = 6001;
  cr.GetCostRecoveryCat(id);
  EXPECT_EQ(cr.category(), 0);
  EXPECT_EQ(cr.CR_Category_col()->Count(), 0);
}

TEST_P(CostRecoveryTest, PlanGroupsArePricedByDirectionAndTheHighestFlatFeeWins) {
  Notice(6002, "G", "P", Value("4.1.12"));
  Fee(81, 100, 5, 2);
  Fee(82, 300, 5, 3);
  // The emitting group falls in category 81 and the receiving one in 82. Units are assignments
  // times emissions times associated earth stations, hence the station rows written by hand below.
  AddGroup({.grp_id = 1, .ntc_id = 6002, .freqs = {11000, 11100}, .emissions = 2});
  AddGroup({.grp_id = 2, .ntc_id = 6002, .freqs = {14000}, .beam = "UL", .emi_rcp = "R"});
  cn().Execute(
      "INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type) VALUES (1, 1, 'T1', 'T'), (2, 1, 'T2', 'T'), "
      "(2, 2, 'T3', 'T')");
  cCRecovery cr;
  int32_t id = 6002;
  cr.GetCostRecoveryCat(id);
  EXPECT_EQ(cr.m_SSN_part, "B");
  ASSERT_EQ(cr.CR_Category_col()->Count(), 2);
  EXPECT_EQ(cr.CR_Category_col()->Item("1")->cr_cat(), 81);
  EXPECT_EQ(cr.CR_Category_col()->Item("1")->cr_unit(), 4);  // 2 x 2 x 1
  EXPECT_FLOAT_EQ(cr.CR_Category_col()->Item("1")->cr_cat_fee(), 8.0f);
  EXPECT_EQ(cr.CR_Category_col()->Item("2")->cr_unit(), 2);  // 1 x 1 x 2
  // Category 82 wins by its flat fee of 300 against 100, although it has 2 units and category 81
  // has 4. The notice's units still add up both categories, 4 + 2 = 6.
  EXPECT_EQ(cr.category(), 82);
  EXPECT_EQ(cr.cr_units(), 6);

  // With a direction set beforehand only the groups of that direction are analysed, which leaves
  // group 2 alone.
  cCRecovery receiving;
  receiving.emi_rcp("R");
  receiving.GetCostRecoveryCat(id);
  EXPECT_EQ(receiving.grp_CRunit_col()->Count(), 1);
  EXPECT_EQ(receiving.emi_rcp(), "R");
}

TEST_P(CostRecoveryTest, AnAppendix30BPlanCountsItsBandsTimesItsBeams) {
  Notice(6003, "G", "P", Value("A30B"), Value("A30B"));
  Fee(9, 1000, 1, 50);
  AddGroup({.grp_id = 1, .ntc_id = 6003, .freqs = {6800}});
  AddGroup({.grp_id = 2, .ntc_id = 6003, .freqs = {10800}});
  // AddGroup writes no freq_max, so it is set here to place the two groups in different bands.
  cn().Execute("UPDATE grp SET freq_max = 7025 WHERE grp_id = 1");
  cn().Execute("UPDATE grp SET freq_max = 10950 WHERE grp_id = 2");
  // Beams are counted from the notice's own beam rows, 2 receiving and 3 emitting, not from the
  // beam the groups name. That makes 2 bands x 5 beams = 10 units, and 10 x 50 = 500.
  cn().Execute(
      "INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, act_code) VALUES (6003, 'R', 'U1', 'A'), "
      "(6003, 'R', 'U2', 'A'), (6003, 'E', 'D1', 'A'), (6003, 'E', 'D2', 'A'), (6003, 'E', 'D3', 'A')");
  cCRecovery cr;
  int32_t id = 6003;
  cr.GetCostRecoveryCat(id);
  EXPECT_EQ(cr.AP30B_band_ctr(), 2);
  EXPECT_EQ(cr.AP30B_beam_ctr(), 5);
  EXPECT_EQ(cr.cr_units(), 10);
  ASSERT_EQ(cr.CR_Category_col()->Count(), 1);
  EXPECT_EQ(cr.CR_Category_col()->Item("1")->cr_unit(), 10);
  EXPECT_FLOAT_EQ(cr.CR_Category_col()->Item("1")->cr_cat_fee(), 500.0f);
  EXPECT_EQ(cr.category(), 9);
}

TEST_P(CostRecoveryTest, CoordinationRequestsTakeTheirCategoryFromClassesAndProvisions) {
  // The groups carry no provision of their own: 11000 and 11100 MHz lie in the first range and
  // bring 9.11A, 12200 MHz lies in the second and brings 9.21.
  AddRange("rf_cr_freqrnge", 1, 10700, 11700, Value("9.11A"));
  AddRange("rf_cr_freqrnge", 2, 12000, 12500, Value("9.21"));
  Fee(3, 2000, 10, 12);
  Fee(6, 4000, 10, 14);
  AddGroup({.grp_id = 1, .ntc_id = 5001, .freqs = {11000, 11100}, .classes = {"EC"}});
  AddGroup({.grp_id = 2, .ntc_id = 5002, .freqs = {12200}, .classes = {"EC"}});
  std::vector<int32_t> done;
  cCRecovery gso;
  gso.OnGrpDone([&](int32_t g) { done.push_back(g); });
  int32_t id = 5001;
  gso.GetCostRecoveryCat(id);
  EXPECT_EQ(gso.category(), 3);
  EXPECT_EQ(gso.provns(), "9.11A");
  // Two assignments with one emission and one class make 2 units, and 2 x 12 gives the fee of 24.
  EXPECT_EQ(gso.cr_units(), 2);
  EXPECT_EQ(done, std::vector<int32_t>{1});
  EXPECT_FLOAT_EQ(gso.CR_Category_col()->Item("1")->cr_cat_fee(), 24.0f);
  cCRecovery ngso;
  id = 5002;
  ngso.GetCostRecoveryCat(id);
  EXPECT_EQ(ngso.category(), 6);
  EXPECT_EQ(ngso.provns(), "9.21");
}

TEST_P(CostRecoveryTest, WithoutADatabaseOrANoticeThePricingIsRefused) {
  Tamblin().gCn.reset();
  cCRecovery cr;
  int32_t id = 5001;
  // The refusal leaves the object usable: once the connection is back, the same object gets as far
  // as checking the notice id.
  const Error missing = CaughtError([&] { cr.GetCostRecoveryCat(id); });
  EXPECT_EQ(missing.Number(), CostRecoveryDatabases::kRefusal);
  EXPECT_EQ(missing.Description(), "Missing database name");
  Tamblin().gCn = cn_;
  int32_t none = 0;
  EXPECT_EQ(CaughtError([&] { cr.GetCostRecoveryCat(none); }).Description(), "Missing Ntc_id");
}

TEST_P(CostRecoveryTest, ANoticeDatabaseOpenedByThePricingIsTheSharedOneOnlyWhileItLives) {
  AddRange("rf_cr_freqrnge", 1, 10700, 11700, Value("9.11A"));
  AddGroup({.grp_id = 1, .ntc_id = 5001, .freqs = {11000}, .classes = {"EC"}});
  Tamblin().gCn.reset();
  {
    cCRecovery cr;
    // A SQLite database is named by its file, the other backend by its data source and user.
    if (GetParam() == TestBackend::Sqlite) {
      cr.CRDbName(cn().Name());
    } else {
      cr.CRDSName(PostgresDsn());
      Tamblin().gUserId = "POSTGRES";
    }
    int32_t id = 5001;
    cr.GetCostRecoveryCat(id);
    EXPECT_EQ(cr.category(), 3);
    EXPECT_NE(Tamblin().gCn, nullptr);
  }
  EXPECT_EQ(Tamblin().gCn, nullptr);
}

// ---- the later scheme --------------------------------------------------------------

TEST_P(CostRecoveryTest, UnitsBelowAHundredPayAStartAndPerUnitFeeFromAHundredTheFlatFee) {
  AddRange("rf_cr_freq_rnge_482", 1, 10700, 11700, Value("9.11A"));
  Form("9.11A", "A");
  Fee482(1, "C", 20000, 1000, 150);
  const struct {
    int assignments;
    float fee;
  } cases[] = {{1, 1150}, {99, 15850}, {100, 20000}, {140, 20000}};
  // The fees below 100 units are 1000 + 1 x 150 = 1150 and 1000 + 99 x 150 = 15850; from 100 units
  // on the flat 20000 replaces both parts.
  int32_t grp_id = 1;
  for (const auto& c : cases) {
    // The earlier group has to go, or its units would be added to those of the next case: 1 + 99
    // would already reach the flat fee.
    cn().Execute("DELETE FROM assgn");
    cn().Execute("DELETE FROM emiss");
    cn().Execute("DELETE FROM srv_cls");
    cn().Execute("DELETE FROM grp");
    AddGroup({.grp_id = grp_id++, .ntc_id = 5002, .freqs = std::vector<double>(c.assignments, 11000.0)});
    cCostRecovery_482 cr;
    int32_t id = 5002;
    cr.GetCostRecoveryCat(id);
    ASSERT_NE(cr.cr_cat_482(), nullptr);
    EXPECT_EQ(cr.cr_cat_482()->cr_unit(), c.assignments);
    EXPECT_EQ(cr.category(), "C1");
    EXPECT_EQ(cr.cr_cat_482()->cr_cat(), "C1");
    EXPECT_FLOAT_EQ(cr.cr_cat_482()->cr_cat_fee(), c.fee) << c.assignments << " units";
  }
}

TEST_P(CostRecoveryTest, ASecondPartIsAnalysedWithTheNoticeAndItsUnitsKeptApart) {
  AddRange("rf_cr_freq_rnge_482", 1, 10700, 11700, Value("9.11A"));
  Form("9.11A", "A");
  Form("9.7", "D");
  AddGroup({.grp_id = 1, .ntc_id = 5002, .freqs = {11000}});
  AddGroup({.grp_id = 2, .ntc_id = 5001, .freqs = {11000, 11100, 11200}});
  {
    // Without a second part both unit counts are the same. The single form A gives C1, though a
    // form for 9.7 is on file too.
    cCostRecovery_482 alone;
    int32_t id = 5002;
    alone.GetCostRecoveryCat(id);
    EXPECT_EQ(alone.cr_units_part2or3, alone.cr_units());
    EXPECT_EQ(alone.category(), "C1");
  }
  std::vector<int32_t> done;
  cCostRecovery_482 cr;
  cr.OnGrpDone([&](int32_t g) { done.push_back(g); });
  // Notice 5001 brings in 9.7, for which no range was added; its form D is the second distinct one
  // and lifts the category to C2. The groups of both notices are reported as done, but the 3 units
  // of 5001 stay out of cr_units.
  cr.m_ntc_id_part2or3 = Value(int32_t{5001});
  int32_t id = 5002;
  cr.GetCostRecoveryCat(id);
  EXPECT_EQ(cr.provns(), "9.11A,9.7");
  EXPECT_EQ(cr.category(), "C2");
  EXPECT_EQ(cr.cr_units(), 1);
  EXPECT_EQ(cr.cr_units_part2or3, 3);
  EXPECT_EQ(cr.cr_cat_482()->cr_unit_part2or3(), 3);
  EXPECT_EQ(done, (std::vector<int32_t>{1, 2}));
}

TEST_P(CostRecoveryTest, TheCategoryNumberCountsDistinctCoordinationForms) {
  for (auto [prov, form] : {std::pair{"9.11A", "A"}, {"9.21", "B"}, {"9.12", "C"}, {"9.7", "D"}, {"9.13", "E"}}) {
    Form(prov, form);
  }
  AddGroup({.grp_id = 1, .ntc_id = 5002, .freqs = {11000}});
  // One form gives C1, two or three give C2, four or more C3. A provision without a form on file,
  // such as 9.99, counts for nothing and leaves the category empty.
  const struct {
    std::vector<const char*> provisions;
    const char* category;
  } cases[] = {{{"9.11A"}, "C1"},
               {{"9.11A", "9.21"}, "C2"},
               {{"9.11A", "9.21", "9.12"}, "C2"},
               {{"9.11A", "9.21", "9.12", "9.7"}, "C3"},
               {{"9.11A", "9.21", "9.12", "9.7", "9.13"}, "C3"},
               {{"9.99"}, ""}};
  for (const auto& c : cases) {
    cn().Execute("DELETE FROM provn");
    int16_t seq = 1;
    for (const char* p : c.provisions) {
      cn().Execute("INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st) VALUES (1, ?, ?, 'A')",
                   {Value(seq++), Value(p)});
    }
    cCostRecovery_482 cr;
    // The provisions are to come from the provn rows written above, so the flag must be set before
    // the pricing runs.
    cr.m_use_findings = true;
    int32_t id = 5002;
    cr.GetCostRecoveryCat(id);
    EXPECT_EQ(cr.category(), c.category) << c.provisions.size() << " provisions";
  }
}

TEST_P(CostRecoveryTest, ANotificationWithoutProvisionsIsN4AndRepeatsTheStandardAnalysis) {
  Notice(5004, "N", "N", Value("11.2"));
  AddGroup({.grp_id = 1, .ntc_id = 5004, .freqs = {11000}});
  cCostRecovery_482 cr;
  cr.m_use_findings = true;
  int32_t id = 5004;
  cr.GetCostRecoveryCat(id);
  EXPECT_EQ(cr.category(), "N4");
  // The group has no provn rows, so the findings yield nothing; the analysis falls back to the
  // standard way and leaves the flag cleared on the object.
  EXPECT_FALSE(cr.m_use_findings);
}

TEST_P(CostRecoveryTest, PlanNotificationsOfAppendix30BAreP5) {
  Notice(6004, "G", "N", Value("A30B"), Value("A30B"));
  Notice(6005, "G", "N", Value("30"), Value("R1"));
  // Both rows have category number 2 and differ in the letter alone. The P5 notice is priced from
  // row P (700) and the P2 notice from row B (900), so the letter of the fee row need not be that
  // of the category shown.
  rules_->Execute("INSERT INTO rf_cr_cat_482 (cr_cat, ntf_rsn, cr_flat_fee) VALUES (2, 'P', 700), (2, 'B', 900)");
  cCostRecovery_482 a30b;
  int32_t id = 6004;
  a30b.GetCostRecoveryCat(id);
  EXPECT_EQ(a30b.category(), "P5");
  EXPECT_FLOAT_EQ(a30b.cr_cat_482()->cr_cat_fee(), 700.0f);
  cCostRecovery_482 other;
  id = 6005;
  other.GetCostRecoveryCat(id);
  EXPECT_EQ(other.category(), "P2");
  EXPECT_FLOAT_EQ(other.cr_cat_482()->cr_cat_fee(), 900.0f);
}

TEST(MergeProvnsTest, AddsTheSecondListsNewProvisions) {
  // The blank after the comma is dropped before comparing, 9.7 is not repeated, and the first list
  // keeps its order.
  EXPECT_EQ(MergeProvns("9.11A,9.7", "9.7, 9.12"), "9.11A,9.7,9.12");
  EXPECT_EQ(MergeProvns("9.21", "9.21"), "9.21");
}

// Other programs create the splitters, the pricing classes and their records
// by class identifier.
TEST(CostRecoveryClassesTest, AreCreatedByTheirIdentifiers) {
  // These identifiers are a contract with the callers outside, so a changed one breaks them even
  // if the class still works. The names are compared as written, csplitter in lower case included.
  const std::pair<const char*, const char*> classes[] = {
      {"{177FCC2F-68BB-4456-A760-EBD34C224537}", "csplitter"},
      {"{DEBB9766-AC5A-4B37-9C23-6B32997BB002}", "cSplitter_482"},
      {"{D68A3012-5AC0-457E-AF6E-2B3E51687FB8}", "cGrp_CRunit"},
      {"{A6896C8F-DEF9-443E-9636-466A2762A29E}", "cCRecovery"},
      {"{56BF9E05-C1D0-4EB4-B719-A41B39349E30}", "cCR_category"},
      {"{224EA843-F3A7-4BCD-9923-80F2E1F2D3DE}", "cCostRecovery_482"},
      {"{F4316D32-C2E4-4346-8EF6-A5E8998339AA}", "cCR_cat_482"}};
  for (const auto& [clsid, name] : classes) {
    EXPECT_EQ(ClassFactory::Instance().Create(clsid)->ClassName(), name);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, CostRecoveryTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
