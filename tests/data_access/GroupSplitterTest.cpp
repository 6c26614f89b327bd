/*
 * Checks how the two splitters count cost units, find provisions and divide groups by frequency
 * range and station class, on both backends. A test stores ranges and groups through the fixture,
 * gives the splitter a notice id, and then calls an analysis or SplitGroups; without that id both
 * raise an error. Analysis leaves its results in the splitter, as totals and as one record per
 * group in grp_CRunit_col. Splitting writes to the database, so those tests compare the groups,
 * the frequencies or a dump of the database from before and after. The ranges come from different
 * tables: rf_cr_freqrnge and rf_split_freq for csplitter, rf_cr_freq_rnge_482 for cSplitter_482.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CostRecoveryFixture.h"
#include "Error.h"
#include "RecordingNotifier.h"
#include "cSplitter_482.h"
#include "csplitter.h"

namespace nimbrel {
namespace {

using testing_support::CaughtError;
using testing_support::GroupSpec;
using Lines = std::vector<std::string>;

// The notices come from the base class. The tests treat 5001 as geostationary, 5002 as
// non-geostationary and 5003 as a modification, and add groups and ranges to them.
class GroupSplitterTest : public testing_support::CostRecoveryFixture {};

// ---- units -------------------------------------------------------------------

struct UnitCase {
  const char* name;
  GroupSpec group;
  // Expected counters of the group's record; cr_unit is the product of the other three, so one
  // zero among them makes it zero.
  int32_t emiss, freq, stncls, cr_unit;
};

TEST_P(GroupSplitterTest, UnitsAreNonSensorEmissionsTimesAssignmentsTimesClasses) {
  // Fields left out take the GroupSpec defaults, and the expected numbers depend on them: the
  // sensor case names no class and still expects one. A suppressed group has its counters at zero
  // as well, not just the product, while a group without assignments keeps its emission and its
  // three classes.
  const UnitCase cases[] = {
      {"two emissions, three assignments, two classes",
       {.grp_id = 1, .freqs = {10800, 10900, 11000}, .classes = {"EC", "TC"}, .emissions = 2},
       2,
       3,
       2,
       12},
      {"sensor emissions only", {.grp_id = 2, .freqs = {10800}, .emissions = 0, .sensors = 2}, 0, 1, 1, 0},
      {"a sensor beside a real emission",
       {.grp_id = 3, .freqs = {10800, 10900}, .classes = {"EC"}, .emissions = 1, .sensors = 1},
       1,
       2,
       1,
       2},
      {"no bandwidth still counts", {.grp_id = 4, .freqs = {10800}, .bdwdth = Value::Null()}, 1, 1, 1, 1},
      {"a suppressed group counts nothing",
       {.grp_id = 5, .freqs = {10800, 10900}, .emissions = 3, .act_code = "S"},
       0,
       0,
       0,
       0},
      {"no assignment", {.grp_id = 6, .freqs = {}, .classes = {"EC", "EI", "TC"}}, 1, 0, 3, 0},
  };
  // All six groups go into one notice and are analysed in one pass, so the splitter's own totals
  // must be the sums over the cases, here 12 + 0 + 2 + 1 + 0 + 0 = 15 units.
  int32_t total = 0;
  for (const UnitCase& c : cases) {
    AddGroup(c.group);
    total += c.cr_unit;
  }
  csplitter splitter;
  splitter.ntc_id(5001);
  splitter.AnalyzeNotice();
  // Groups that come to zero units still get a record. This is an ASSERT because the loop below
  // looks up all six.
  ASSERT_EQ(splitter.grp_CRunit_col()->Count(), 6);
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Records are found by the group id written as text, not by position.
    const auto rec = splitter.grp_CRunit_col()->Item(std::to_string(c.group.grp_id));
    EXPECT_EQ(rec->emiss_ctr(), c.emiss);
    EXPECT_EQ(rec->freq_ctr(), c.freq);
    EXPECT_EQ(rec->stncls_ctr(), c.stncls);
    EXPECT_EQ(rec->cr_unit(), c.cr_unit);
  }
  EXPECT_EQ(splitter.cr_units(), total);
  EXPECT_EQ(splitter.emiss_ctr(), 2 + 0 + 1 + 1 + 0 + 1);
  // The group of no bandwidth has no category and no provisions.
  EXPECT_EQ(splitter.grp_CRunit_col()->Item("4")->cr_cat(), 0);
}

// Of the three groups only the one flagged "Y" counts, with one emission, two assignments and one
// class making 2 units; a blank flag is the same as none. A group that is not counted still has a
// record, with zero units.
TEST_P(GroupSplitterTest, AModifiedNoticeCountsOnlyTheGroupsFlaggedForCostRecovery) {
  AddGroup({.grp_id = 1, .ntc_id = 5003, .freqs = {10800}});
  AddGroup({.grp_id = 2, .ntc_id = 5003, .freqs = {10800}, .f_cost_rec = Value(" ")});
  AddGroup({.grp_id = 3, .ntc_id = 5003, .freqs = {10800, 10900}, .f_cost_rec = Value("Y")});
  csplitter splitter;
  splitter.ntc_id(5003);
  splitter.AnalyzeNotice();
  EXPECT_EQ(splitter.cr_units(), 2);
  EXPECT_EQ(splitter.grp_CRunit_col()->Item("1")->cr_unit(), 0);
}

// ---- range lookup and provisions -----------------------------------------------

TEST_P(GroupSplitterTest, ARangeThatOnlyTouchesTheBandDoesNotApply) {
  // 5000 kHz at 11000 MHz is the band 10997.5 to 11002.5.
  AddRange("rf_cr_freqrnge", 1, 10900, 10997.5, Value("9.11"));
  // Starts 0.1 MHz below the band's upper edge, so it overlaps and applies. The range before it
  // ends exactly on the lower edge, which is not an overlap.
  AddRange("rf_cr_freqrnge", 2, 11002.4, 11500, Value("CA"));
  // Covers the whole band, yet its 9.21 is missing from the result: the final "N" rules the range
  // out.
  AddRange("rf_cr_freqrnge", 3, 10000, 12000, Value("9.21"), {}, Value("N"));
  AddGroup({.grp_id = 1, .freqs = {11000}});
  csplitter splitter;
  splitter.ntc_id(5001);
  EXPECT_EQ(splitter.AnalyzeNotice(), "CA,");
  EXPECT_EQ(splitter.grp_CRunit_col()->Item("1")->provn(), "CA,");
}

TEST_P(GroupSplitterTest, ANineElevenARangeIsPreferredAndLabelsComeInTheirOrder) {
  // Both tables get the same four ranges, so the result does not depend on which of them is looked
  // up.
  for (const char* table : {"rf_cr_freqrnge", "rf_split_freq"}) {
    AddRange(table, 4, 10700, 11700, Value("CA"));
    // The leading S is dropped in the result, which reads 9.11A.
    AddRange(table, 5, 10700, 11700, Value("S9.11A"));
    AddRange(table, 6, 12000, 12500, Value("RES77"));
    AddRange(table, 7, 12000, 12500, Value("9.11"));
  }
  AddGroup({.grp_id = 1, .freqs = {11000}});
  AddGroup({.grp_id = 2, .freqs = {12200}});
  csplitter splitter;
  splitter.ntc_id(5001);
  // Group 1 lies in the CA and the 9.11A range and reports 9.11A alone. Group 2 lies in RES77 and
  // 9.11 and reports both, 9.11 first although its range has the higher number. The notice joins
  // the labels of its groups, each followed by a comma.
  EXPECT_EQ(splitter.AnalyzeNotice(), "9.11A,9.11,RES77,");
  EXPECT_EQ(splitter.grp_CRunit_col()->Item("1")->provn(), "9.11A,");
  EXPECT_EQ(splitter.grp_CRunit_col()->Item("2")->provn(), "9.11,RES77,");
}

TEST_P(GroupSplitterTest, SpaceOnlyGroupsArePricedAsTheOthersWhenTheNoticeHasEarthClasses) {
  AddGroup({.grp_id = 1, .freqs = {10800}, .classes = {"TC"}});
  {
    // The first analysis must run before the second group is stored, since the category depends on
    // the other groups of the notice.
    csplitter alone;
    alone.ntc_id(5001);
    alone.AnalyzeNotice();
    EXPECT_EQ(alone.grp_CRunit_col()->Item("1")->cr_cat(), 5);
  }
  AddGroup({.grp_id = 2, .freqs = {10800}, .classes = {"EC"}});
  csplitter both;
  both.ntc_id(5001);
  both.AnalyzeNotice();
  // Group 1 itself has not changed; the EC class of group 2 alone takes it from category 5 to 2.
  EXPECT_EQ(both.grp_CRunit_col()->Item("1")->cr_cat(), 2);
  EXPECT_EQ(both.grp_CRunit_col()->Item("2")->cr_cat(), 2);
}

TEST_P(GroupSplitterTest, AnalysisRefusesANoticeOrGroupIdOfZero) {
  csplitter splitter;
  const Error notice = CaughtError([&] { splitter.AnalyzeNotice(); });
  EXPECT_EQ(notice.Number(), 30);
  EXPECT_EQ(notice.Description(), "Ntc Id not specified");
  int32_t none = 0;
  EXPECT_EQ(CaughtError([&] { splitter.AnalyzeGroup(none); }).Description(), "Group Id not specified");
  // Splitting has the same precondition as the analysis and raises the same number 30.
  EXPECT_EQ(CaughtError([&] { splitter.SplitGroups(); }).Number(), 30);
}

TEST_P(GroupSplitterTest, OneGroupIsAnalysedAlone) {
  for (const char* table : {"rf_cr_freqrnge", "rf_split_freq"}) AddRange(table, 1, 10700, 11700, Value("9.11A"));
  AddGroup({.grp_id = 1, .freqs = {10800, 10900}, .classes = {"EC", "TC"}});
  AddGroup({.grp_id = 2, .freqs = {10800}, .bdwdth = Value::Null()});
  csplitter splitter;
  // An id that names no group is no error: the result is empty, no record is made and the counters
  // stay as they were.
  int32_t missing = 99;
  EXPECT_EQ(splitter.AnalyzeGroup(missing), "");
  EXPECT_EQ(splitter.grp_CRunit_col()->Count(), 0);
  EXPECT_EQ(splitter.stncls_ctr(), 0);
  int32_t no_bandwidth = 2;
  // A group without bandwidth gets no record here, whereas AnalyzeNotice keeps one for it with
  // category 0.
  EXPECT_EQ(splitter.AnalyzeGroup(no_bandwidth), "");
  EXPECT_EQ(splitter.grp_CRunit_col()->Count(), 0);
  int32_t id = 1;
  EXPECT_EQ(splitter.AnalyzeGroup(id), "9.11A,");
  const auto rec = splitter.grp_CRunit_col()->Item("1");
  // One emission, two assignments and two classes.
  EXPECT_EQ(rec->cr_unit(), 4);
  EXPECT_EQ(rec->cr_cat(), 3);
  EXPECT_EQ(rec->beam_name(), "");
  // The group of no bandwidth once, the analysed group's classes twice.
  EXPECT_EQ(splitter.stncls_ctr(), 1 + 2 + 2);
}

TEST_P(GroupSplitterTest, CountsAndClassListsOfANotice) {
  AddGroup({.grp_id = 1, .freqs = {10800, 10900}, .classes = {"EC", "TC"}});
  AddGroup({.grp_id = 2, .freqs = {11000}, .classes = {"EC"}});
  csplitter splitter;
  int32_t id = 5001;
  // The table name is accepted in either case. The assignments are counted over the groups of the
  // notice, 2 + 1 = 3, and text that is more than a table name raises error 5.
  std::string grp = "GRP", assgn = "assgn", lower = "grp", hostile = "assgn; DROP TABLE grp";
  EXPECT_EQ(splitter.Countrows(id, grp), 2);
  EXPECT_EQ(splitter.Countrows(id, assgn), 3);
  EXPECT_EQ(splitter.Countrows(id, lower), 2);
  EXPECT_EQ(testing_support::ErrorNumber([&] { splitter.Countrows(id, hostile); }), 5);
  int32_t g = 1;
  EXPECT_EQ(splitter.GetStnClsforGrp(g).size(), 6u);  // "EC,TC," in either order
}

// ---- splitting ------------------------------------------------------------------------

TEST_P(GroupSplitterTest, AssignmentsInTwoRangesMakeTwoGroupsThatKeepEveryAssignment) {
  AddRange("rf_split_freq", 1, 10700, 11000, Value("9.11A"), {"EC"});
  AddRange("rf_split_freq", 2, 11200, 11450, Value("RES77"), {"EC"});
  // The assignment in the middle belongs to the other range, so the split has to leave a gap in
  // the numbering of the first group.
  AddGroup({.grp_id = 1, .freqs = {10800, 11300, 10900}});
  const Lines before = NoticeFrequencies(5001);
  std::vector<int32_t> told;
  csplitter splitter;
  splitter.ntc_id(5001);
  // The callback has to be registered before SplitGroups, which does the reporting.
  splitter.OnGrpanalyzed([&](int32_t id) { told.push_back(id); });
  splitter.SplitGroups();
  // Counts the groups added, not the resulting parts: two parts, one of them new.
  EXPECT_EQ(basic::CInt(splitter.split_ctr()), 1);
  EXPECT_EQ(NoticeFrequencies(5001), before);
  const Lines groups = Groups(5001);
  ASSERT_EQ(groups.size(), 2u);
  // A line gives the group's label, its assignments as number@frequency and its classes.
  // Assignment 3 at 10900 has become number 2, closing the gap left by 11300.
  EXPECT_EQ(groups[0], "911A: 1@10800 2@10900 | EC");
  EXPECT_EQ(groups[1], "77: 1@11300 | EC");
  // Only the group that was analysed is reported, not the copy made from it.
  EXPECT_EQ(told, std::vector<int32_t>{1});
}

// The link values of the assignments a group keeps follow them through its
// renumbering (link_epm, ovrl_epm on the down side and, from group 7, on the
// up side); those of the assignment that leaves for the copy go with it
// from this group, and the copy is made without link values.
TEST_P(GroupSplitterTest, ASplitKeepsTheLinkValuesOfTheAssignmentsAGroupKeeps) {
  AddRange("rf_split_freq", 1, 10700, 11000, Value("9.11A"), {"EC"});
  AddRange("rf_split_freq", 2, 11200, 11450, Value("RES77"), {"EC"});
  AddGroup({.grp_id = 1, .freqs = {10800, 11300, 10900}});
  // Lies in another notice, so it is not split; its link rows change only where they name group 1.
  AddGroup({.grp_id = 7, .ntc_id = 5002, .freqs = {10800}});
  // The stored value repeats the assignment's old number, and for the up side 10 more than it, so
  // a row can still be traced to its assignment after the renumbering.
  for (int16_t seq = 1; seq <= 3; ++seq) {
    cn().Execute("INSERT INTO link_epm (grp_id, seq_e_as, seq_assgn, seq_emiss, epm) VALUES (1, 1, ?, 1, ?)",
                 {Value(seq), Value(seq)});
    cn().Execute("INSERT INTO ovrl_epm (grp_id, grp_id_up, seq_e_as_dn, seq_asn_dn, seq_emi_dn, seq_asn_up, "
                 "seq_emi_up, oepm) VALUES (1, 7, 1, ?, 1, 1, 1, ?)",
                 {Value(seq), Value(seq)});
    cn().Execute("INSERT INTO ovrl_epm (grp_id, grp_id_up, seq_e_as_dn, seq_asn_dn, seq_emi_dn, seq_asn_up, "
                 "seq_emi_up, oepm) VALUES (7, 1, 1, 1, 1, ?, 1, ?)",
                 {Value(seq), Value(static_cast<int16_t>(10 + seq))});
  }
  csplitter splitter;
  splitter.ntc_id(5001);
  splitter.SplitGroups();
  // Fixes the starting point for the links: old assignments 1 and 3 stay as 1 and 2, and old
  // assignment 2 has left.
  ASSERT_EQ(Groups(5001), (Lines{"911A: 1@10800 2@10900 | EC", "77: 1@11300 | EC"}));
  Lines links;
  // The last two queries read the same ovrl_epm rows from either end, so a row appears twice:
  // value 13 shows as down side of group 7 with number 1 and as up side of group 1 with number 2.
  for (const char* sql : {"SELECT 'link_epm', grp_id, epm, seq_assgn FROM link_epm",
                          "SELECT 'ovrl_epm down', grp_id, oepm, seq_asn_dn FROM ovrl_epm",
                          "SELECT 'ovrl_epm up', grp_id_up, oepm, seq_asn_up FROM ovrl_epm"}) {
    for (const std::vector<Value>& row : ReadRows(cn(), sql, {}).rows) {
      links.push_back(basic::CStr(row[0]) + " " + basic::CStr(row[1]) + ": " + basic::CStr(Value(basic::CInt(row[2]))) +
                      ">" + basic::CStr(row[3]));
    }
  }
  // The queries set no order, so the lines are sorted before they are compared.
  std::sort(links.begin(), links.end());
  // Value 3 now stands at number 2, having followed its assignment. Values 2 and 12 are gone with
  // the assignment at 11300, and no line names the new group.
  EXPECT_EQ(links, (Lines{"link_epm 1: 1>1", "link_epm 1: 3>2", "ovrl_epm down 1: 1>1", "ovrl_epm down 1: 3>2",
                          "ovrl_epm down 7: 11>1", "ovrl_epm down 7: 13>1", "ovrl_epm up 1: 11>1",
                          "ovrl_epm up 1: 13>2", "ovrl_epm up 7: 1>1", "ovrl_epm up 7: 3>1"}));
}

TEST_P(GroupSplitterTest, ARangeOfSomeClassesSplitsTheGroupByClass) {
  AddRange("rf_split_freq", 1, 10700, 11000, Value("9.11A"), {"EC"});
  AddGroup({.grp_id = 1, .freqs = {10800}, .classes = {"EC", "TC"}});
  const auto untouched = testing_support::DumpDatabase(cn());
  {
    csplitter stats;
    stats.ntc_id(5001);
    // With -1, Basic's True, SplitGroups only counts and writes nothing. The counter then gives 2
    // where the real split below gives 1, so the two figures do not compare directly.
    stats.getstats(-1);
    stats.SplitGroups();
    EXPECT_EQ(basic::CInt(stats.split_ctr()), 2);
    EXPECT_EQ(testing_support::DumpDatabase(cn()), untouched);
  }
  csplitter splitter;
  splitter.ntc_id(5001);
  splitter.SplitGroups();
  EXPECT_EQ(basic::CInt(splitter.split_ctr()), 1);
  // The range names EC only, so EC goes with the label 911A and TC forms a group without one; the
  // single assignment is present in both.
  EXPECT_EQ(Groups(5001), (Lines{"-: 1@10800 | TC", "911A: 1@10800 | EC"}));
}

// The range names EC only and group 1 also has TC, yet nothing is split: unlike the single
// assignment of the test before, two assignments in the same range hold the group together. Group
// 2, without assignments, is left alone too.
TEST_P(GroupSplitterTest, TwoAssignmentsInOneRangeStayTogether) {
  AddRange("rf_split_freq", 1, 10700, 11000, Value("9.11A"), {"EC"});
  AddGroup({.grp_id = 1, .freqs = {10800, 10900}, .classes = {"EC", "TC"}});
  AddGroup({.grp_id = 2, .freqs = {}, .classes = {"EC", "TC"}});
  const auto untouched = testing_support::DumpDatabase(cn());
  csplitter splitter;
  splitter.ntc_id(5001);
  splitter.SplitGroups();
  EXPECT_EQ(basic::CInt(splitter.split_ctr()), 0);
  EXPECT_EQ(testing_support::DumpDatabase(cn()), untouched);
}

// The assignment lies in both ranges. EC belongs to the first only, TD to the second only and TC
// to both, which makes three parts and so two new groups. The groups still list all three classes.
TEST_P(GroupSplitterTest, OverlappingRangesPartitionTheClassesOfOneAssignment) {
  AddRange("rf_split_freq", 1, 10700, 11000, Value("9.11"), {"EC", "TC"});
  AddRange("rf_split_freq", 2, 10750, 11100, Value("CA"), {"TC", "TD"});
  AddGroup({.grp_id = 1, .freqs = {10800}, .classes = {"EC", "TC", "TD"}});
  csplitter splitter;
  splitter.ntc_id(5001);
  splitter.SplitGroups();
  EXPECT_EQ(basic::CInt(splitter.split_ctr()), 2);
  EXPECT_EQ(Groups(5001), (Lines{"911-: 1@10800 | EC TC TD", "CA: 1@10800 | EC TC TD", "911-: 1@10800 | EC TC TD"}));
}

// Splitting a split notice again changes nothing: the partitioned group and
// its two copies are each one part of the same split, and the groups of a
// two-range split lie in one range each.
TEST_P(GroupSplitterTest, ASecondSplitAddsNoGroupIdenticalToAnExistingOne) {
  AddRange("rf_split_freq", 1, 10700, 11000, Value("9.11"), {"EC", "TC"});
  AddRange("rf_split_freq", 2, 10750, 11100, Value("CA"), {"TC", "TD"});
  AddGroup({.grp_id = 1, .freqs = {10800}, .classes = {"EC", "TC", "TD"}});
  // 10720 lies only in the first range and 11050 only in the second, so this group gives one copy.
  // With the two copies of group 1 that makes five groups.
  AddGroup({.grp_id = 2, .freqs = {10720, 11050}, .classes = {"TC"}});
  csplitter first;
  first.ntc_id(5001);
  first.SplitGroups();
  ASSERT_EQ(Groups(5001), (Lines{"911-: 1@10800 | EC TC TD", "911-: 1@10720 | TC", "CA: 1@10800 | EC TC TD",
                                 "911-: 1@10800 | EC TC TD", "CA: 1@11050 | TC"}));
  // Taken after the first split: the second must leave this state alone, not the original one.
  const auto once = testing_support::DumpDatabase(cn());
  std::vector<int32_t> told;
  csplitter second;
  second.ntc_id(5001);
  second.OnGrpanalyzed([&](int32_t id) { told.push_back(id); });
  second.SplitGroups();
  EXPECT_EQ(basic::CInt(second.split_ctr()), 0);
  EXPECT_EQ(testing_support::DumpDatabase(cn()), once);
  // The groups are reported although none was split, so the callback tells of an analysed group,
  // not of a change.
  EXPECT_EQ(told.size(), 5u);
}

// One assignment in the first range only and one in both: the first split
// keeps both in the group of the first range and copies the second into a
// group for each other part; splitting those copies again finds every part
// already there.
TEST_P(GroupSplitterTest, ASecondSplitOfTheCopiesOfAnAssignmentInTwoRangesAddsNothing) {
  AddRange("rf_split_freq", 1, 10700, 11000, Value("9.11"), {"EC", "TC"});
  AddRange("rf_split_freq", 2, 10750, 11100, Value("CA"), {"TC", "TD"});
  // 10720 lies in the first range only, while 10800 lies in both.
  AddGroup({.grp_id = 1, .freqs = {10720, 10800}, .classes = {"EC", "TC", "TD"}});
  csplitter first;
  first.ntc_id(5001);
  first.SplitGroups();
  // The assignment at 10800 now stands in three groups, so the notice's list of frequencies grows
  // in this kind of split.
  ASSERT_EQ(Groups(5001), (Lines{"911-: 1@10720 2@10800 | EC TC TD", "CA: 1@10800 | EC TC TD",
                                 "911-: 1@10800 | EC TC TD"}));
  const auto once = testing_support::DumpDatabase(cn());
  csplitter second;
  second.ntc_id(5001);
  second.SplitGroups();
  EXPECT_EQ(basic::CInt(second.split_ctr()), 0);
  EXPECT_EQ(testing_support::DumpDatabase(cn()), once);
}

TEST_P(GroupSplitterTest, ANoticeInAClosedStatusIsNotSplit) {
  cn().Execute("UPDATE notice SET st_cur = '50' WHERE ntc_id = 5001");
  // The same ranges and frequencies would divide the group in an open notice, so only the status
  // can hold the split back.
  AddRange("rf_split_freq", 1, 10700, 11000, Value("9.11A"), {"EC"});
  AddRange("rf_split_freq", 2, 11200, 11450, Value("RES77"), {"EC"});
  AddGroup({.grp_id = 1, .freqs = {10800, 11300}});
  const auto untouched = testing_support::DumpDatabase(cn());
  bool told = false;
  csplitter splitter;
  splitter.ntc_id(5001);
  splitter.OnGrpanalyzed([&](int32_t) { told = true; });
  splitter.SplitGroups();
  EXPECT_EQ(testing_support::DumpDatabase(cn()), untouched);
  // Not even an analysed group is reported: a closed notice is passed over as a whole.
  EXPECT_FALSE(told);
}

TEST_P(GroupSplitterTest, EarthClassesCAndIAreSplitApartInTheirServiceClasses) {
  AddGroup({.grp_id = 1, .freqs = {10800}, .classes = {"EC", "EI"}});
  csplitter splitter;
  splitter.ntc_id(5001);
  // Needs no ranges: the classes alone decide, and success is told by the returned text.
  EXPECT_EQ(splitter.SplitonSTNCLS(), "ok split notice");
  EXPECT_EQ(Groups(5001), (Lines{"-: 1@10800 | EC", "-: 1@10800 | EI"}));
}

// A split that fails half-way (here the copy of the second group is refused,
// as a full disk or a lost server would refuse it) leaves the notice as it
// was, the first group's split included, and tells of no group.
TEST_P(GroupSplitterTest, AFailedSplitLeavesTheNoticeAsItWas) {
  AddRange("rf_split_freq", 1, 10700, 11000, Value("9.11A"), {"EC"});
  AddRange("rf_split_freq", 2, 11200, 11450, Value("RES77"), {"EC"});
  // The two groups would get their copies as 3 and 4. The trigger lets 3 pass and refuses 4, so
  // the failure comes when the first group has already been split.
  AddGroup({.grp_id = 1, .freqs = {10800, 11300}});
  AddGroup({.grp_id = 2, .freqs = {10900, 11400}});
  // SQLite takes the condition and the error in the trigger itself; PostgreSQL needs a trigger
  // function to hold them.
  if (GetParam() == TestBackend::Sqlite) {
    cn().Execute(
        "CREATE TRIGGER injected_failure BEFORE INSERT ON grp WHEN NEW.grp_id > 3 "
        "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
  } else {
    cn().Execute(
        "CREATE FUNCTION injected_failure() RETURNS trigger AS $$ BEGIN IF NEW.grp_id > 3 THEN "
        "RAISE EXCEPTION 'injected failure'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    cn().Execute(
        "CREATE TRIGGER injected_failure BEFORE INSERT ON grp FOR EACH ROW EXECUTE FUNCTION injected_failure()");
  }
  const auto before = testing_support::DumpDatabase(cn());
  bool told = false;
  csplitter splitter;
  splitter.ntc_id(5001);
  splitter.OnGrpanalyzed([&](int32_t) { told = true; });
  CaughtError([&] { splitter.SplitGroups(); });
  // The failed split must also end its own transaction, or later work on the connection would run
  // inside it.
  EXPECT_FALSE(cn().InTransaction());
  EXPECT_EQ(testing_support::DumpDatabase(cn()), before);
  // Group 1 had been split when the failure came, so reports have to wait until the whole notice
  // has succeeded.
  EXPECT_FALSE(told);
}

// ---- the later scheme ------------------------------------------------------------------

TEST_P(GroupSplitterTest, ASplitKeepsAnAssignmentThatLiesInNoRange) {
  AddRange("rf_cr_freq_rnge_482", 1, 10700, 11000, Value("9.11A"), {"EC"});
  AddRange("rf_cr_freq_rnge_482", 2, 11200, 11450, Value("9.21"), {"EC"});
  // 12500 lies in neither range. It must end up in a group of its own without a label instead of
  // being dropped, which makes three groups out of one.
  AddGroup({.grp_id = 1, .ntc_id = 5002, .freqs = {10800, 12500, 11300}});
  const Lines before = NoticeFrequencies(5002);
  cSplitter_482 splitter;
  splitter.ntc_id(5002);
  splitter.SplitGroups();
  EXPECT_EQ(NoticeFrequencies(5002), before);
  EXPECT_EQ(Groups(5002), (Lines{"9.11A: 1@10800 | EC", "-: 1@12500 | EC", "9.21: 1@11300 | EC"}));
}

TEST_P(GroupSplitterTest, LaterSchemeSplitsRestrictEachPartToItsRangesClasses) {
  AddRange("rf_cr_freq_rnge_482", 1, 10700, 11000, Value("9.11A"), {"EC"});
  AddRange("rf_cr_freq_rnge_482", 2, 11200, 11450, Value("9.21"), {"TC"});
  // Each assignment lies in one range, and that range names one of the two classes: the part at
  // 10800 keeps EC only and the part at 11300 TC only.
  AddGroup({.grp_id = 1, .ntc_id = 5001, .freqs = {10800, 11300}, .classes = {"EC", "TC"}});
  const Lines before = NoticeFrequencies(5001);
  cSplitter_482 splitter;
  splitter.ntc_id(5001);
  splitter.SplitGroups();
  EXPECT_EQ(NoticeFrequencies(5001), before);
  EXPECT_EQ(Groups(5001), (Lines{"9.11A: 1@10800 | EC", "9.21: 1@11300 | TC"}));
}

TEST_P(GroupSplitterTest, LaterSchemeProvisionsOfRangesAndOfTheGeostationaryOrbit) {
  AddRange("rf_cr_freq_rnge_482", 10, 10000, 12000, Value("9.11A"), {"EC"});
  AddRange("rf_cr_freq_rnge_482", 11, 10500, 11500, Value("9.21"), {"EC"});
  AddRange("rf_cr_freq_rnge_482", 12, 12000, 12600, Value("9.12"), {"EC"});
  AddRange("rf_cr_freq_rnge_482", 13, 12100, 12600, Value("9.11A"), {"EC", "TC"});
  // 11000 lies in the first two ranges, both for EC, and the later one takes the single entry:
  // 9.21 and not 9.11A.
  AddGroup({.grp_id = 1, .ntc_id = 5002, .freqs = {11000}});  // same classes: one entry
  // The two ranges around 12300 have different class lists, so both labels stay, in the order of
  // the ranges.
  AddGroup({.grp_id = 2, .ntc_id = 5002, .freqs = {12300}, .classes = {"EC", "TC"}});
  // Lies in none of the ranges, so its 9.7 can only come from the notice being geostationary.
  AddGroup({.grp_id = 3, .ntc_id = 5001, .freqs = {14000}});
  cSplitter_482 ngso;
  ngso.ntc_id(5002);
  // The labels are joined by commas with none at the end, unlike the lists of csplitter.
  EXPECT_EQ(ngso.AnalyzeNotice(), "9.21,9.12,9.11A");
  EXPECT_EQ(ngso.grp_CRunit_col()->Item("1")->provn(), "9.21");
  EXPECT_EQ(ngso.grp_CRunit_col()->Item("2")->provn(), "9.12,9.11A");
  EXPECT_EQ(ngso.grp_CRunit_col()->Item("1")->cr_cat(), 0);
  cSplitter_482 gso;
  gso.ntc_id(5001);
  EXPECT_EQ(gso.AnalyzeNotice(), "9.7");
  EXPECT_EQ(gso.grp_CRunit_col()->Item("3")->provn(), "9.7");
}

TEST_P(GroupSplitterTest, TechnicalExaminationTakesTheCoordinationProvisions) {
  AddGroup({.grp_id = 1, .ntc_id = 5002, .freqs = {11000}, .classes = {"EA"}});
  // The examination works from these rows rather than from ranges, of which the test adds none.
  // The part after the slash is cut off, so 9.21/B and 9.21/C both count as 9.21, and the 9.12 row
  // with state "Z" is left out.
  cn().Execute(
      "INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st) VALUES (1, 1, '9.21/B', 'A'), (1, 2, '9.21/C', 'T'), "
      "(1, 3, '9.21', 'Q'), (1, 4, '9.12', 'Z'), (1, 5, '9.11A', 'B')");
  cSplitter_482 standard;
  standard.ntc_id(5002);
  standard.AnalyzeNotice();
  // The usual analysis gives this group no units, while the examination below gives it one from
  // the same rows.
  EXPECT_EQ(standard.cr_units(), 0);
  cSplitter_482 exam;
  exam.ntc_id(5002);
  const std::string provisions = basic::CStr(exam.AnalyzeNotice_TechExam());
  EXPECT_EQ(exam.cr_units(), 1);
  const std::string group = exam.grp_CRunit_col()->Item("1")->provn();
  EXPECT_NE(group.find("9.21"), std::string::npos);
  EXPECT_EQ(group.find("9.21/"), std::string::npos);
  EXPECT_EQ(group.find("9.12"), std::string::npos);
  // "9.11A" is added at the end whatever the set holds.
  EXPECT_EQ(provisions.substr(provisions.size() - 6), ",9.11A");
  // The examination leaves finding_type unset, so a caller has to expect Empty here.
  EXPECT_TRUE(exam.finding_type().IsEmpty());
}

// Runs the tests above once for each backend; GetParam tells a test which one it has, as the
// trigger set-up needs to know.
INSTANTIATE_TEST_SUITE_P(Backends, GroupSplitterTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
