// The assignment and emission validators on the demo notices, as delivered
// and with deliberate errors: the exact findings they record on their own
// tables and the errors they raise, on both backends, each reached through
// the run's validators before it (the group validator's part among them).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GroupSubTableGolden.h"
#include "SharedNoticeQueries.h"
#include "cValAssgn.h"
#include "cValEmiss.h"

namespace nimbrel {

// The validator's frequency order, as its overlap scan walks it.
class ValAssgnChecks {
 public:
  // The index is used as it stands, with no shift: GroupReads asks for 1 up to the row count, so
  // entry 0 is not part of the order.
  static int16_t SortedSeqNo(const cValAssgn& v, int16_t k) { return v.sorted_seq_nos_[static_cast<size_t>(k)]; }
  // Row k of the seq_no order: freq_assgn, freq_sym and freq_mhz as kept.
  static std::string Kept(const cValAssgn& v, int16_t k) {
    // The same index reads all three vectors, so they must stay parallel. Debug puts the type
    // before the value, which lets a test tell a Null (loaded as Null) from an Empty (not loaded
    // at all) and a number from a text.
    const auto at = static_cast<size_t>(k);
    return v.freq_assgns_[at].Debug() + "|" + v.freq_syms_[at].Debug() + "|" + v.freq_mhzs_[at].Debug();
  }
  // A group's two reads by a fresh validator: both flags, the row count,
  // each row as kept (when asked) and the frequency order.
  static std::string GroupReads(int32_t grp_id, bool kept) {
    // One validator serves both reads, the seq_no order first and the frequency order second. Each
    // read has its own row count and its own flag, so a failure of one shows apart from the other.
    cValAssgn v;
    int16_t n = 0, sorted = 0;
    int32_t nbr = 0;
    // Both flags start as one blank. A read that leaves its flag blank went through, and one that
    // failed shows "E", so the flags take up the first two characters of the result.
    std::string src, dscr, all = " ", by_freq = " ";
    v.GetAllAssgnData(grp_id, n, nbr, src, dscr, all);
    v.GetAssgnDataSorted(grp_id, sorted, nbr, src, dscr, by_freq);
    // The result is the seq_no flag, the frequency flag, the row count of the seq_no read, a colon
    // and then the lists. " E7:" thus means that the seq_no read gave 7 rows and the frequency
    // read failed and listed none.
    std::string out = all + by_freq + std::to_string(n) + ":";
    // The test of kept comes first, so without it no row is printed. Both loops run from 1 to
    // their count inclusive, and a count left at 0 prints nothing.
    for (int16_t k = 1; kept && k <= n; ++k) out += " " + Kept(v, k);
    for (int16_t k = 1; k <= sorted; ++k) out += " " + std::to_string(SortedSeqNo(v, k));
    return out;
  }
};

namespace {

using validator_test::kEarthNotice;
using validator_test::kGeoNotice;
using validator_test::kNonGeoNotice;
using validator_test::kPlanNotice;
using validator_test::RunHooks;
using validator_test::RunStep;

// The fixture's tests are parameterized by backend, so each expected list below must hold on both
// of them without a variation in the text.
class ValAssgnEmissGoldenTest : public validator_test::GroupSubTableFixture {
 protected:
  // The run's validators of the notice; the findings that both validators
  // wrote, in the report's order. The number of the error that ended the
  // run's validators (0: none).
  int32_t RunGroups(int32_t ntc_id, std::vector<std::string>& findings) {
    // The two names select whose writings are collected. What the other validators of the run
    // record is left out, though those validators do run and prepare the values that these two
    // read.
    return RunValidatorsWriting(ntc_id, {"ValAssgn", "ValEmiss"}, findings);
  }
};

// One row of the table: a notice, the edits made to it, and what the run must then give.
struct Case {
  const char* name;
  int32_t ntc_id;
  // SQL statements executed in this order on freshly built demo data. An empty list tests the
  // notice as delivered.
  std::vector<const char*> changes;
  bool qx_adm;
  int32_t raised;
  // Each line holds, split by bars: rule number, message number, severity (F or W), text, beam, E
  // or R, group, table, column, offending value and the row's seq_no. The whole vector is
  // compared, so an extra finding or another order fails the case as much as a missing one.
  std::vector<std::string> findings;
};

// Each case rebuilds the data, applies its edits, runs the validators and compares the complete
// list. A case with edits therefore repeats the findings that its edits leave untouched, and a
// change of one demo row can alter several lists.
TEST_P(ValAssgnEmissGoldenTest, FindingsOfTheDemoNotices) {
  // Numbers behind some cases: 18 dBW over 27 MHz is 18 - 74.31 = -56.31, so -56.3 passes and
  // -56.5 is reported, while -85 gets the range message alone. 14505 MHz widened by 8 MHz spans
  // 14501 to 14509, inside the 14500-14511.8 slot; moving row 1 there also ends its repeat and
  // overlap with row 2 at 14225. 36M0 reads as 36 MHz, above a group bandwidth of 30000 kHz;
  // 36MOG7W-- has the letter O where a digit must stand, so no bandwidth can be read from it.
  const Case cases[] = {
      {"HES-13E", kGeoNotice, {}, false, 0, {
        "669|2|F|emiss.design_emi (designation of emission): must have nine characters|HES13E-DL|E|126500102|emiss|design_emi|27M0G7W|1",
        "669|3.2|F|Designation of emission: character 4 must be a digit or a unit letter H, K, M, G|HES13E-DL|E|126500101|emiss|design_emi|36MOG7W--|2",
        "669|3.3|F|Designation of emission: necessary bandwidth cannot be read|HES13E-DL|E|126500101|emiss|design_emi|36MOG7W--|2",
        "671|3.3|W|Maximum power density below the peak power spread over the necessary bandwidth|HES13E-UL|R|126500103|emiss|pwr_ds_max|-56|1",
        "672|5|W|Minimum peak envelope power needed for class EC near 13750-14000 MHz|HES13E-DL|E|126500101|emiss|pep_min| |2",
        "752|4|F|Assigned frequency and unit repeat an earlier assignment of the group|HES13E-UL|R|126500103|assgn|freq_assgn|14225|2",
        "752|5|W|Assignments of the group overlap when widened by the group bandwidth|HES13E-UL|R|126500103|assgn|freq_assgn|14225|2",
        "753|2|F|assgn.freq_mhz (assigned frequency in MHz): value must be a number from 0.009 to 300000|HES13E-DL|E|126500101|assgn|freq_mhz|350000|3",
        "753|3|F|Frequency in MHz differs from the assigned frequency in its unit|HES13E-DL|E|126500102|assgn|freq_mhz|11406|2"}},
      {"ALTAIR", kNonGeoNotice, {}, false, 0, {
        "671|3.3|W|Maximum power density below the peak power spread over the necessary bandwidth|ALT-KU-DL|E|126500201|emiss|pwr_ds_max|-74|1",
        "671|3.3|W|Maximum power density below the peak power spread over the necessary bandwidth|ALT-KU-UL|R|126500202|emiss|pwr_ds_max|-59|1"}},
      {"KERLAN-1", kEarthNotice, {}, false, 0, {
        "1752|3|F|Assigned frequency written with more than 5 digits before or after the decimal sign|KER1-RX|R|126500302|assgn|freq_assgn|11175.000001|2",
        "1753|3|F|Frequency in MHz differs from the assigned frequency in its unit|KER1-RX|R|126500302|assgn|freq_mhz|11175|2"}},
      {"ALDEBARAN-7W, a plan notice", kPlanNotice, {}, false, 0, {}},
      {"plan densities in the necessary bandwidth: 18 dBW over 27 MHz gives -56.31 dBW/Hz",
       kPlanNotice,
       {"UPDATE emiss SET pwr_ds_nbw = -56.3 WHERE grp_id = 126500501",
        "UPDATE emiss SET pwr_ds_nbw = -56.5 WHERE grp_id = 126500502",
        "UPDATE emiss SET pwr_ds_nbw = -85 WHERE grp_id = 126500503"},
       false, 0, {
        "675|2.1|F|Power density in the necessary bandwidth outside -80 to -20 dBW/Hz|ALD7W-FL|R|126500503|emiss|pwr_ds_nbw|-85|1",
        "675|2.2|F|Power density in the necessary bandwidth differs from the peak power over the bandwidth|ALD7W-BSS|E|126500502|emiss|pwr_ds_nbw|-56.5|1"}},
      {"an up-link carrier in the 14500-14511.8 MHz slot, bureau mode",
       kGeoNotice,
       {"UPDATE assgn SET freq_assgn = 14505, freq_mhz = 14505 WHERE grp_id = 126500103 AND seq_no = 1",
        "UPDATE grp SET bdwdth = 8000 WHERE grp_id = 126500103",
        "UPDATE emiss SET design_emi = '8M00G7W--' WHERE grp_id = 126500103"},
       true, 0, {
        "669|2|F|emiss.design_emi (designation of emission): must have nine characters|HES13E-DL|E|126500102|emiss|design_emi|27M0G7W|1",
        "669|3.2|F|Designation of emission: character 4 must be a digit or a unit letter H, K, M, G|HES13E-DL|E|126500101|emiss|design_emi|36MOG7W--|2",
        "669|3.3|F|Designation of emission: necessary bandwidth cannot be read|HES13E-DL|E|126500101|emiss|design_emi|36MOG7W--|2",
        "671|3.3|W|Maximum power density below the peak power spread over the necessary bandwidth|HES13E-UL|R|126500103|emiss|pwr_ds_max|-56|1",
        "672|5|W|Minimum peak envelope power needed for class EC near 13750-14000 MHz|HES13E-DL|E|126500101|emiss|pep_min| |2",
        "752|7|W|Assignment lies in the 14500-14511.8 or 14788.14-14800 MHz edge slot|HES13E-UL|R|126500103|assgn|freq_assgn|14505|1",
        "753|2|F|assgn.freq_mhz (assigned frequency in MHz): value must be a number from 0.009 to 300000|HES13E-DL|E|126500101|assgn|freq_mhz|350000|3",
        "753|3|F|Frequency in MHz differs from the assigned frequency in its unit|HES13E-DL|E|126500102|assgn|freq_mhz|11406|2"}},
      {"a sensor row keeps no bandwidth of the row before",
       kGeoNotice,
       {"UPDATE emiss SET design_emi = 'SENSOR-X', pwr_ds_max = -90 WHERE grp_id = 126500101 AND seq_no = 2"},
       false, 0, {
        "669|2|F|emiss.design_emi (designation of emission): must have nine characters|HES13E-DL|E|126500102|emiss|design_emi|27M0G7W|1",
        "671|3.3|W|Maximum power density below the peak power spread over the necessary bandwidth|HES13E-UL|R|126500103|emiss|pwr_ds_max|-56|1",
        "672|5|W|Minimum peak envelope power needed for class EC near 13750-14000 MHz|HES13E-DL|E|126500101|emiss|pep_min| |2",
        "752|4|F|Assigned frequency and unit repeat an earlier assignment of the group|HES13E-UL|R|126500103|assgn|freq_assgn|14225|2",
        "752|5|W|Assignments of the group overlap when widened by the group bandwidth|HES13E-UL|R|126500103|assgn|freq_assgn|14225|2",
        "753|2|F|assgn.freq_mhz (assigned frequency in MHz): value must be a number from 0.009 to 300000|HES13E-DL|E|126500101|assgn|freq_mhz|350000|3",
        "753|3|F|Frequency in MHz differs from the assigned frequency in its unit|HES13E-DL|E|126500102|assgn|freq_mhz|11406|2"}},
      {"a group without sensor type states one of each stated and attached value; a peak above the group's",
       kGeoNotice,
       {"UPDATE grp SET sr_type = '', pwr_max = 12.5 WHERE grp_id = 126500101"},
       false, 0, {
        "669|2|F|emiss.design_emi (designation of emission): must have nine characters|HES13E-DL|E|126500102|emiss|design_emi|27M0G7W|1",
        "669|3.2|F|Designation of emission: character 4 must be a digit or a unit letter H, K, M, G|HES13E-DL|E|126500101|emiss|design_emi|36MOG7W--|2",
        "669|3.3|F|Designation of emission: necessary bandwidth cannot be read|HES13E-DL|E|126500101|emiss|design_emi|36MOG7W--|2",
        "670|4|F|Peak envelope power above the group maximum power|HES13E-DL|E|126500101|emiss|pep_max|13|1",
        "671|3.3|W|Maximum power density below the peak power spread over the necessary bandwidth|HES13E-UL|R|126500103|emiss|pwr_ds_max|-56|1",
        "672|3|F|Minimum peak envelope power or its attachment must be given|HES13E-DL|E|126500101|emiss|pep_min| |2",
        "672|5|W|Minimum peak envelope power needed for class EC near 13750-14000 MHz|HES13E-DL|E|126500101|emiss|pep_min| |2",
        "677|3|F|Attachment of the minimum peak power or the power itself must be given|HES13E-DL|E|126500101|emiss|attch_pep| |2",
        "678|3|F|Attachment of the minimum power density or the density itself must be given|HES13E-DL|E|126500101|emiss|attch_mpd| |2",
        "752|4|F|Assigned frequency and unit repeat an earlier assignment of the group|HES13E-UL|R|126500103|assgn|freq_assgn|14225|2",
        "752|5|W|Assignments of the group overlap when widened by the group bandwidth|HES13E-UL|R|126500103|assgn|freq_assgn|14225|2",
        "753|2|F|assgn.freq_mhz (assigned frequency in MHz): value must be a number from 0.009 to 300000|HES13E-DL|E|126500101|assgn|freq_mhz|350000|3",
        "753|3|F|Frequency in MHz differs from the assigned frequency in its unit|HES13E-DL|E|126500102|assgn|freq_mhz|11406|2"}},
      {"a necessary bandwidth above the group's",
       kGeoNotice,
       {"UPDATE grp SET bdwdth = 30000 WHERE grp_id = 126500101"},
       false, 0, {
        "669|2|F|emiss.design_emi (designation of emission): must have nine characters|HES13E-DL|E|126500102|emiss|design_emi|27M0G7W|1",
        "669|3.2|F|Designation of emission: character 4 must be a digit or a unit letter H, K, M, G|HES13E-DL|E|126500101|emiss|design_emi|36MOG7W--|2",
        "669|3.3|F|Necessary bandwidth of the designation exceeds the group bandwidth|HES13E-DL|E|126500101|emiss|design_emi|36M0G7W--|1",
        "669|3.3|F|Designation of emission: necessary bandwidth cannot be read|HES13E-DL|E|126500101|emiss|design_emi|36MOG7W--|2",
        "671|3.3|W|Maximum power density below the peak power spread over the necessary bandwidth|HES13E-UL|R|126500103|emiss|pwr_ds_max|-56|1",
        "672|5|W|Minimum peak envelope power needed for class EC near 13750-14000 MHz|HES13E-DL|E|126500101|emiss|pep_min| |2",
        "752|4|F|Assigned frequency and unit repeat an earlier assignment of the group|HES13E-UL|R|126500103|assgn|freq_assgn|14225|2",
        "752|5|W|Assignments of the group overlap when widened by the group bandwidth|HES13E-UL|R|126500103|assgn|freq_assgn|14225|2",
        "753|2|F|assgn.freq_mhz (assigned frequency in MHz): value must be a number from 0.009 to 300000|HES13E-DL|E|126500101|assgn|freq_mhz|350000|3",
        "753|3|F|Frequency in MHz differs from the assigned frequency in its unit|HES13E-DL|E|126500102|assgn|freq_mhz|11406|2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already called SetUp once for the test. Tearing down and setting up again
    // gives each case its own data, so edits of one case can't leak into the next. The last
    // TearDown is left to the framework.
    TearDown();
    SetUp();
    // The edits go in before Init, so the run starts on the changed notice and nothing it reads at
    // its start can be older than they are.
    for (const char* sql : c.changes) notices_->Execute(sql);
    Init(c.ntc_id, c.qx_adm, "B", nullptr, true, /*freq_overlap=*/true);
    std::vector<std::string> found;
    // Both checks are non-fatal: when the error number differs, the findings are still compared,
    // and the remaining cases still run.
    EXPECT_EQ(RunGroups(c.ntc_id, found), c.raised);
    EXPECT_EQ(found, c.findings);
  }
}

// Group 126500101 is current and 126500102 is handed over, another group of the same notice. Each
// validator must both raise its error and leave a finding.
TEST_P(ValAssgnEmissGoldenTest, AGroupThatIsNotTheCurrentOneIsRefused) {
  Init(kGeoNotice);
  EnterGroup(126500101);
  const Error assgn = Raised([] { cValAssgn().ValAssgn(126500102); });
  // The number tells the validators apart: 7700 comes from the assignment validator and 7600 from
  // the emission validator. It does not tell the reason, since a value that can't be read raises
  // the same numbers; only the description does.
  EXPECT_EQ(assgn.Number(), 7700);
  EXPECT_EQ(assgn.Source(), "assgn Class");
  EXPECT_EQ(assgn.Description(), "Invalid GrpId - as parameter - in assgn class ");
  const Error emiss = Raised([] { cValEmiss().ValEmiss(126500102); });
  EXPECT_EQ(emiss.Number(), 7600);
  EXPECT_EQ(emiss.Description(), "Invalid GrpId - as parameter - in Emiss class ");
  // The refusal is written under rule 0 with message A, and the refused id stands both as the
  // group and as the value. The emission validator files it under "Emiss" with a capital, unlike
  // its rule findings under "emiss", so a query must name the spelling it wants.
  EXPECT_EQ(FindingsOf(kGeoNotice, {"assgn", "Emiss"}),
            (std::vector<std::string>{
                "0|A|F|Group id given to the validator is not the group of the run|HES13E-DL|E|126500102|assgn|grp_id|126500102|~",
                "0|A|F|Group id given to the validator is not the group of the run|HES13E-DL|E|126500102|Emiss|grp_id|126500102|~"}));
}

// In this mode a validator called with no current group accepts the id and makes it current, where
// the test above expects a refusal of an id that differs from the current one.
TEST_P(ValAssgnEmissGoldenTest, ValidatingPartsReadsTheGroupAndRunsTheChecksOfEveryMode) {
  std::string mode = "O";
  Init(kGeoNotice, false, mode, nullptr, true, /*freq_overlap=*/true);
  EnterGroup(126500102);
  // Clears the id that EnterGroup set. The check after the loop can then pass only if a validator
  // put the group back itself.
  CurNtc().CurGrpId = 0;
  // Twice: the second run purges what the first one found.
  for (int run = 0; run < 2; ++run) {
    // The second round starts with the findings of the first still in the table. Without the purge
    // the one expected line about 27M0G7W would be there twice.
    cValAssgn().ValAssgn(126500102);
    cValEmiss().ValEmiss(126500102);
  }
  EXPECT_EQ(CurNtc().CurGrpId, 126500102);
  // freq_mhz against freq_assgn and the power checks are checks of whole
  // notices; the length of the designation is not.
  EXPECT_EQ(FindingsOf(kGeoNotice, {"assgn", "emiss", "Emiss"}),
            std::vector<std::string>{"669|2|F|emiss.design_emi (designation of emission): must have nine "
                                     "characters|HES13E-DL|E|126500102|emiss|design_emi|27M0G7W|1"});
}

// The two groups are set up so that a bandwidth carried over from the first would give a false
// finding on the second: 126500102 has 8 MHz and lies in a slot, 126500103 has 30 MHz and must
// not.
TEST_P(ValAssgnEmissGoldenTest, EachGroupsEdgeSlotsFollowItsOwnBandwidth) {
  // 11705 MHz widened by 8 MHz lies in the 11700-11714 MHz slot; 14505 MHz
  // widened by 30 MHz leaves the 14500-14511.8 MHz slot, by 8 MHz it would not.
  notices_->Execute("UPDATE grp SET bdwdth = 8000 WHERE grp_id = 126500102");
  // The edit has no seq_no, so every assignment of the group moves to 11.705. The two columns must
  // agree: 11.705 in the row's unit is 11705 MHz, and 8 MHz around it spans 11701 to 11709.
  notices_->Execute("UPDATE assgn SET freq_assgn = 11.705, freq_mhz = 11705 WHERE grp_id = 126500102");
  notices_->Execute("UPDATE grp SET bdwdth = 30000 WHERE grp_id = 126500103");
  // Only the first row moves. With 30 MHz it spans 14490 to 14520 and leaves the slot on both
  // sides; with the 8 MHz of the other group it would span 14501 to 14509 and be reported.
  notices_->Execute("UPDATE assgn SET freq_assgn = 14505, freq_mhz = 14505 WHERE grp_id = 126500103 AND seq_no = 1");
  Init(kGeoNotice, true);
  // One validator for every group of the notice, the groups in turn.
  cValAssgn validator;
  RunHooks hooks;
  // The hook takes the place of the run's own call. Returning false leaves the step to the run,
  // and returning true says that it has been done here, so ValAssgn isn't called a second time on
  // another object.
  hooks.instead = [&](const RunStep& step) {
    if (step.entry != "ValAssgn") return false;
    // The same object is used for each group, which is the point of the test: whatever it keeps
    // between calls would show up in the next group's findings.
    validator.ValAssgn(step.grp_id);
    return true;
  };
  RunValidators(kGeoNotice, hooks);
  std::vector<std::string> slots;
  for (const std::string& line : FindingsOf(kGeoNotice, {"assgn"})) {
    // Searching backwards from position 0 can only match at the start, so this keeps the lines
    // that begin with rule 752, message 7. Other findings of the table play no part here.
    if (line.rfind("752|7|", 0) == 0) slots.push_back(line);
  }
  const std::string kSlot = "752|7|W|Assignment lies in the 11700-11714 MHz edge slot|HES13E-DL|E|126500102|assgn|";
  // Both rows of 126500102 are expected and nothing for 14505. A line for that carrier would mean
  // that the bandwidth of the group before was used.
  EXPECT_EQ(slots, (std::vector<std::string>{kSlot + "freq_assgn|11.705|1", kSlot + "freq_assgn|11.705|2"}));
}

// A group with no assignments and no emissions is no error for these two validators: they return
// without raising and without a finding.
TEST_P(ValAssgnEmissGoldenTest, AGroupWithoutRowsEndsQuietly) {
  notices_->Execute("DELETE FROM assgn WHERE grp_id = 126500101");
  notices_->Execute("DELETE FROM emiss WHERE grp_id = 126500101");
  Init(kGeoNotice);
  // The group must be current before the calls, or the validators would refuse it and the test
  // would see that refusal instead of the empty tables.
  EnterGroup(126500101);
  cValAssgn().ValAssgn(126500101);
  cValEmiss().ValEmiss(126500101);
  // Both spellings of the emission table are asked for, so that a run-time finding under "Emiss"
  // would be noticed as well as a rule finding.
  EXPECT_TRUE(FindingsOf(kGeoNotice, {"assgn", "emiss", "Emiss"}).empty());
}

TEST_P(ValAssgnEmissGoldenTest, AGroupValueTheChecksCannotReadStopsTheValidator) {
  // The group is current, but none of its values was published.
  Init(kGeoNotice);
  // The context is filled by hand in place of EnterGroup. The id makes the group pass the
  // validators' check of the current group, and the beam name and direction are what the findings
  // show; the group's other values stay unpublished.
  NoticeContext& ctx = CurNtc();
  ctx.CurGrpId = 126500103;
  ctx.CurBeamName = "HES13E-UL";
  ctx.CurEmiRcp = "R";
  const Error assgn = Raised([] { cValAssgn().ValAssgn(126500103); });
  EXPECT_EQ(assgn.Number(), 7700);
  // The number is that of a refused group, so this text is what proves that the validator got past
  // the group check and failed at a value the check needed.
  EXPECT_EQ(assgn.Description(), "Requested field not found");
  const Error emiss = Raised([] { cValEmiss().ValEmiss(126500103); });
  EXPECT_EQ(emiss.Number(), 7600);
  // Each validator stops at the first such failure. It leaves three records for one field and goes
  // on to no further row or rule.
  EXPECT_EQ(emiss.Description(), "Requested field not found");
  // The run-time finding of the check, the read's error, and the field's
  // administrative message.
  EXPECT_EQ(FindingsOf(kGeoNotice, {"assgn", "emiss", "Emiss"}),
            (std::vector<std::string>{
                "0|A|F|Validation of the group stopped: fatal error in "
                "assgn.freq_assgn|HES13E-UL|R|126500103|assgn|freq_assgn|14225|~",
                "0|A|F|Validation of the group stopped: fatal error in "
                "emiss.design_emi|HES13E-UL|R|126500103|Emiss|design_emi|36M0G7W--|~",
                "669||F|Value of a related field could not be read|HES13E-UL|R|126500103|emiss|design_emi|36M0G7W--|~",
                "669||F|Error:7600;Requested field not found|HES13E-UL|R|126500103|emiss|design_emi|36M0G7W--|~",
                "752||F|Notice-level value needed by the check could not be "
                "read|HES13E-UL|R|126500103|assgn|freq_assgn|14225|~",
                "752||F|Error:7700;Requested field not found|HES13E-UL|R|126500103|assgn|freq_assgn|14225|~"}));
}

// One pair of ranges is moved step by step through the answers: overlapping, touching, reversed,
// and a group with too many rows. The later steps build on the edits of the earlier ones, so their
// order matters.
TEST_P(ValAssgnEmissGoldenTest, TheAdvancePublicationRangesMustBeOrderedAndApart) {
  // Two ranges of beam ADVP, each its group's first and second assignment.
  notices_->Execute(
      "INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (11, 126500002, 'ADVP', 'E'), "
      "(12, 126500002, 'ADVP', 'E')");
  // Group 11 spans 14000 to 14100 and group 12 spans 14050 to 14200, so they share 14050 to 14100.
  notices_->Execute(
      "INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES (11, 1, 14000, 'M', 14000), "
      "(11, 2, 14100, 'M', 14100), (12, 1, 14050, 'M', 14050), (12, 2, 14200, 'M', 14200)");
  Init(kNonGeoNotice);
  // The zeros stand for no answer. Some steps below look only at the message number, and a number
  // other than 0 can't come from these defaults.
  struct Answer {
    bool found = false;
    int16_t rul_id = 0, msg = 0;
    std::string comp;
    int32_t grp = 0;
  };
  // A new validator and a new Answer for each question, so nothing from an earlier step can pass
  // for a result.
  const auto ask = [] {
    Answer a;
    Value value(14000.0);
    a.found = cValAssgn().ValAPIIBFreqOverlap(kNonGeoNotice, a.rul_id, a.msg, value, a.comp, a.grp);
    // The value goes in as 14000 and must come back blank when something is found, since such a
    // finding concerns two rows or a whole group and not one frequency.
    if (a.found) { EXPECT_EQ(basic::ToText(value), ""); }
    return a;
  };
  Answer a = ask();
  EXPECT_TRUE(a.found);
  EXPECT_EQ(a.rul_id, 6);
  EXPECT_EQ(a.msg, 2);
  // The text names both groups of the overlap, while the group id returned is that of the second,
  // whose range begins before the first one ends.
  EXPECT_EQ(a.comp, "11 and 12");
  EXPECT_EQ(a.grp, 12);

  // Group 12 now begins at 14100, exactly where group 11 ends. The comparison is strict, so a
  // shared end point is no overlap.
  notices_->Execute("UPDATE assgn SET freq_mhz = 14100 WHERE grp_id = 12 AND seq_no = 1");
  EXPECT_FALSE(ask().found) << "touching ranges";

  // Group 12 now runs from 14300 down to 14200. The reversed range is reported for that group
  // alone, as message 1, with both ends in the text.
  notices_->Execute("UPDATE assgn SET freq_mhz = 14300 WHERE grp_id = 12 AND seq_no = 1");
  a = ask();
  EXPECT_EQ(a.msg, 1);
  EXPECT_EQ(a.comp, "Freq from=14300 > Freq to= 14200");
  EXPECT_EQ(a.grp, 12);

  // A third row gives group 11 more than a first and a last frequency. Group 12 is still reversed,
  // but group 11 is the one answered, with its row count of 3 as the text.
  notices_->Execute("INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES (11, 3, 14150, 'M', 14150)");
  a = ask();
  EXPECT_EQ(a.msg, 3);
  EXPECT_EQ(a.comp, "3");
  EXPECT_EQ(a.grp, 11);
}

// FreqMhzOrder must sort as the engine does, because the validator can then take one read in
// seq_no order and derive the other. The second half, for files only, checks both orders when a
// row can't be loaded.
TEST_P(ValAssgnEmissGoldenTest, OneReadGivesTheEnginesFrequencyOrder) {
  // Ties and Nulls among a group's frequencies; the data source also holds
  // a NaN, which every read gives as Null: it sorts with the Nulls, as a
  // file's Null in its place does (the server's own order puts it after
  // every number, so the engine is asked to order it as Null).
  const bool file = GetParam() == TestBackend::Sqlite;
  notices_->Execute("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (11, 126500002, 'ORD', 'E')");
  // Rows 1, 4 and 7 tie at 14000, rows 2 and 5 are Null, row 6 is negative and row 3 is 13990.
  // With Nulls first and ties by seq_no the order is 2 5 6 3 1 4 7; where the NaN row 8 is added,
  // it follows 5.
  notices_->Execute(
      "INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES (11, 1, 14000, 'M', 14000), "
      "(11, 2, 1, 'M', NULL), (11, 3, 13990, 'M', 13990), (11, 4, 14000, 'M', 14000), (11, 5, 1, 'M', NULL), "
      "(11, 6, -5, 'M', -5), (11, 7, 14000, 'M', 14000)");
  if (!file) notices_->Execute("INSERT INTO assgn (grp_id, seq_no, freq_mhz) VALUES (11, 8, 'NaN')");
  const auto column = [&](const char* sql) {
    std::vector<Value> out;
    auto st = notices_->Prepare(sql);
    while (st->Step()) out.push_back(st->Get(0));
    return out;
  };
  // Read in seq_no order with numbers that run from 1 without a gap, so the value at position k
  // belongs to seq_no k + 1. The conversion below relies on that.
  const std::vector<Value> by_seq_no = column("SELECT freq_mhz FROM assgn WHERE grp_id = 11 ORDER BY seq_no");
  std::vector<int32_t> engine;
  for (const Value& v :
       column("SELECT seq_no FROM assgn WHERE grp_id = 11 ORDER BY NULLIF(freq_mhz, 'NaN'), seq_no")) {
    engine.push_back(basic::CLng(v));
  }
  // An empty result means that the values can't be ordered here and the engine has to do it. The
  // ASSERT that follows must stay fatal, as the loop after it dereferences the result.
  const std::optional<std::vector<size_t>> order = FreqMhzOrder(by_seq_no);
  ASSERT_TRUE(order);
  std::vector<int32_t> ours;
  for (size_t k : *order) ours.push_back(static_cast<int32_t>(k) + 1);
  EXPECT_EQ(ours, engine);
  EXPECT_EQ(ours.front(), 2) << "Nulls first on every engine";
  // Text in a file's frequency column: the engine orders it.
  EXPECT_FALSE(FreqMhzOrder(std::vector<Value>{Value(1.0), Value("x")}));
  // The rest stores text in number columns, which a SQLite file accepts, so the other backend ends
  // here.
  if (!file) return;

  // A row the record cannot load fails the order in which it comes first,
  // and only that one; elsewhere it keeps what loaded before it. The
  // validator's frequency order is the engine's.
  Init(kNonGeoNotice);
  const auto read = [] { return ValAssgnChecks::GroupReads(11, false); };
  // Row 2 comes first by frequency, since its freq_mhz is Null, but second by seq_no. So only the
  // frequency read fails, and the seq_no read still counts 7 rows.
  notices_->Execute("UPDATE assgn SET freq_assgn = 'x' WHERE grp_id = 11 AND seq_no = 2");
  EXPECT_EQ(read(), " E7:");
  {
    // The failed row keeps only what loaded before its failure, nothing of
    // the row before it.
    cValAssgn v;
    int16_t n = 0;
    int32_t nbr = 0;
    std::string src, dscr, flag = " ";
    v.GetAllAssgnData(11, n, nbr, src, dscr, flag);
    // Fatal on purpose: the checks below index rows 1 to 3, which must exist.
    ASSERT_EQ(n, 7);
    EXPECT_EQ(ValAssgnChecks::Kept(v, 1), "Double 14000|String \"M\"|Double 14000");
    // freq_assgn is the column that fails, and it loads before the other two, so all three stay
    // Empty. Values of row 1 here would mean that the record is reused without being cleared.
    EXPECT_EQ(ValAssgnChecks::Kept(v, 2), "Empty|Empty|Empty");
    EXPECT_EQ(ValAssgnChecks::Kept(v, 3), "Double 13990|String \"M\"|Double 13990");
  }
  notices_->Execute("UPDATE assgn SET freq_assgn = 1 WHERE grp_id = 11 AND seq_no = 2");
  // Now the bad row is the first by seq_no and the fifth by frequency, so the two outcomes change
  // places.
  notices_->Execute("UPDATE assgn SET freq_assgn = 'x' WHERE grp_id = 11 AND seq_no = 1");
  // The seq_no read has failed with a count of 0, and the frequency read lists all seven rows, the
  // bad row 1 in its usual place after 3.
  EXPECT_EQ(read(), "E 0: 2 5 6 3 1 4 7");
  // A text frequency sorts after the numbers, in the engine's own read.
  notices_->Execute("UPDATE assgn SET freq_assgn = 14000 WHERE grp_id = 11 AND seq_no = 1");
  notices_->Execute("UPDATE assgn SET freq_mhz = 'x' WHERE grp_id = 11 AND seq_no = 3");
  // Row 3 can't be loaded in either order, but it is first in neither, so both flags stay blank.
  // It moves from its place before the ties to the end of the list.
  EXPECT_EQ(read(), "  7: 2 5 6 1 4 7 3");
}

// The rows that a beam's reading keeps must give a validator the same result as its own read of
// the table. The result of its own read is taken first, and the two texts are then compared whole.
TEST_P(ValAssgnEmissGoldenTest, RowsTheBeamHandsOverLoadAsTheGroupsOwnRead) {
  // Values of each column's own type, and values the record's load changes
  // (a Null unit loads as ""; in a file, a frequency that is no number
  // fails its row, which keeps what loaded before it).
  const bool file = GetParam() == TestBackend::Sqlite;
  notices_->Execute("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (11, 126500002, 'ORD', 'E')");
  // Row 2 has a Null unit and a Null frequency, row 3 an empty unit, and row 4 a Null freq_assgn
  // beside a small freq_mhz. These are the values where a shortcut past the record's load could
  // give another type.
  notices_->Execute(
      "INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES (11, 1, 14000, 'M', 14000), "
      "(11, 2, 14.5, NULL, NULL), (11, 3, 13990, '', 13990), (11, 4, NULL, 'K', 0.007)");
  if (file) notices_->Execute("INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_mhz) VALUES (11, 5, 1, 'x')");
  Init(kNonGeoNotice);
  const auto read = [] { return ValAssgnChecks::GroupReads(11, true); };
  const std::string own = read();
  // Guards the comparison itself: it shows that the load really turned the Null unit into an empty
  // text while the Null frequency stayed Null.
  EXPECT_NE(own.find("Double 14.5|String \"\"|Null"), std::string::npos) << own;
  notices_->BeginTrans();
  BeamAssgnRanges(kNonGeoNotice, "ORD", "E");
  // Taking the rows uses them up. This call only proves that they were kept, so the beam has to be
  // read again before the validator can be given them.
  ASSERT_TRUE(TakeBeamAssgnRows(11)) << "the beam's reading keeps the group's rows";
  BeamAssgnRanges(kNonGeoNotice, "ORD", "E");
  const std::string handed_over = read();
  // If the validator had read the table itself, the rows would still be waiting and this call
  // would return true. Without this check the equal texts would prove nothing about the handover.
  EXPECT_FALSE(TakeBeamAssgnRows(11)) << "the validator took the beam's rows";
  notices_->CommitTrans();
  EXPECT_EQ(handed_over, own);
}

// Rows kept from the beam's reading must not hide a table that the group's own read would fail on.
// The flag has to be "E" both without and with that reading before it.
TEST_P(ValAssgnEmissGoldenTest, ATableLackingAColumnTheGroupsReadNamesFailsAfterTheBeamsReadingToo) {
  // The beam's reading does not select f_cmp_rec; the group's own read does.
  notices_->Execute("ALTER TABLE assgn DROP COLUMN f_cmp_rec");
  Init(kNonGeoNotice);
  const int32_t grp = Groups(kNonGeoNotice).front();
  // Returns only the flag of the seq_no read. Each call makes a fresh validator, so the second
  // answer can't be a leftover of the first.
  const auto flag = [grp] {
    cValAssgn v;
    int16_t n = 0;
    int32_t nbr = 0;
    std::string src, dscr, all = " ";
    v.GetAllAssgnData(grp, n, nbr, src, dscr, all);
    return all;
  };
  EXPECT_EQ(flag(), "E");
  notices_->BeginTrans();
  std::string beam_name, emi_rcp;
  {
    // The group's own beam and direction are looked up, so the reading below covers the very group
    // that the flag is asked for. The inner block ends the statement before the reading starts.
    auto st = notices_->Prepare("SELECT beam_name, emi_rcp FROM grp WHERE grp_id = ?");
    st->Bind(std::vector<Value>{Value(grp)});
    ASSERT_TRUE(st->Step());
    beam_name = basic::ToText(st->Get(0));
    emi_rcp = basic::ToText(st->Get(1));
  }
  // The beam's reading still works without the column and finds ranges, so the "E" that follows
  // comes from the group's read and not from a failed beam reading.
  EXPECT_FALSE(BeamAssgnRanges(kNonGeoNotice, beam_name, emi_rcp).empty());
  EXPECT_EQ(flag(), "E");
  notices_->Rollback();
}

// Creates the tests above once for each backend, with the backend in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, ValAssgnEmissGoldenTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
