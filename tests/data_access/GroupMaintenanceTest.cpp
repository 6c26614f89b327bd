// Group maintenance: renumbering and moving whole groups with every row that
// names them, the group's and beam's frequency ranges, selection by station
// name and the sensor type, on both backends.
#include <gtest/gtest.h>

#include <string>

#include "BasicRuntime.h"
#include "OrphanWalk.h"
#include "RecordSetTestFixture.h"
#include "cGRPset.h"

namespace nimbrel {
namespace {

// The tests either fill a whole notice, to check that dependent rows follow their group, or insert
// a few rows by hand where exact values matter.
class GroupMaintenanceTest : public NoticeDatabaseTest {
 protected:
  // The tests rely on this giving notice 100 the groups 11 and 12, with group 11 on beam B1.
  static constexpr FilledNotice kNotice{100, 11, 12, 100, 12, "PK1"};

  // Adds up the rows that name a group in eight tables; c2i_aggr is searched by its down-link
  // column. The tests compare the sum before and after a renumbering, so the single table counts
  // do not matter. The names are literals put into the SQL, while the id is bound.
  int64_t Named(int32_t grp_id) {
    int64_t n = 0;
    for (const auto& [table, column] : {std::pair{"carrier_fr", "grp_id"}, std::pair{"fdg_ref", "grp_id"},
                                        std::pair{"freq", "grp_id"}, std::pair{"mask_lnk1", "grp_id"},
                                        std::pair{"ovrl_epm", "grp_id"}, std::pair{"c2i_aggr", "grp_id_dn"},
                                        std::pair{"diag_grp", "grp_id"}, std::pair{"grp_lnk", "grp_id"}}) {
      n += Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE " + column + " = ?", {Value(grp_id)});
    }
    return n;
  }
};

TEST_P(GroupMaintenanceTest, RenumberCarriesEveryRowThatNamesTheGroup) {
  FillWholeNotice(*cn_, kNotice);
  const auto before = TableCounts(*cn_);
  // The orphans found beforehand are the yardstick: the renumbering must add none, whether or not
  // the filled notice has some of its own.
  const auto strays = FindOrphans(*cn_);
  const int64_t named = Named(11);
  cGRPset set;
  set.Renumgrp_id(11, 51);
  // Equal counts in the tables show that rows were changed in place, neither dropped nor doubled.
  EXPECT_EQ(TableCounts(*cn_), before);
  EXPECT_EQ(Named(11), 0);
  EXPECT_EQ(Named(51), named);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grp WHERE grp_id = 51 AND ntc_id = 100 AND beam_name = 'B1'"), 1);
  EXPECT_EQ(FindOrphans(*cn_), strays);
}

TEST_P(GroupMaintenanceTest, RenumberThatCannotFinishLeavesTheGroupWhole) {
  FillWholeNotice(*cn_, kNotice);
  const auto before = TableCounts(*cn_);
  cGRPset set;
  // The new id is taken: nothing moves.
  EXPECT_NE(ErrorNumber([&] { set.Renumgrp_id(11, 12); }), 0);
  EXPECT_EQ(TableCounts(*cn_), before);
  // An id that names no group changes nothing.
  Exec("INSERT INTO fdg_ref (grp_id, seq_no) VALUES (77, 1)");
  // Group 77 has a dependent row but no grp row, so the renumbering must stop before it touches
  // the dependants.
  set.Renumgrp_id(77, 78);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM fdg_ref WHERE grp_id = 77"), 1);
}

TEST_P(GroupMaintenanceTest, MoveCarriesTheNoticeIdsAndTheBeamRanges) {
  FillWholeNotice(*cn_, kNotice);
  Exec("INSERT INTO notice (ntc_id, ntc_type) VALUES (200, 'G')");
  // The target notice needs the beam before the move, as its range is what gets updated. It starts
  // at 0 to 0, and the old notice's beams are set to 1 to 2, so the 20 expected below can be
  // neither a leftover nor a copy of the old beam's range.
  Exec("INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, freq_min, freq_max) VALUES (200, 'E', 'B1', 0, 0)");
  Exec("UPDATE s_beam SET freq_min = 1, freq_max = 2 WHERE ntc_id = 100");
  // A link seen from the other side: group 12 stays in notice 100, but the linked group 11 moves.
  Exec("INSERT INTO grp_lnk (grp_id, lnk_grp_id, ntc_id, lnk_ntc_id) VALUES (12, 11, 100, 100)");
  cGRPset set;
  set.MoveGroup(11, 200);
  for (const char* table : {"grp", "freq", "mask_lnk1", "mask_lnk2", "cmr_grp_lnk", "grp_lnk"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE grp_id = 11 AND ntc_id <> 200"), 0);
  }
  // Only the notice id of the linked side changes in group 12's row.
  EXPECT_EQ(Count("SELECT lnk_ntc_id FROM grp_lnk WHERE grp_id = 12"), 200);
  EXPECT_EQ(Count("SELECT freq_max FROM s_beam WHERE ntc_id = 200"), 20);
  // The group keeps its id in a move, so a row that names it by grp_id is still found under 11.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM fdg_ref WHERE grp_id = 11"), 1);
}

TEST_P(GroupMaintenanceTest, FrequencyRangesFollowTheFreqRows) {
  Exec("INSERT INTO notice (ntc_id, ntc_type) VALUES (1, 'G'), (2, 'E')");
  // The stored ranges are deliberately unlike the freq rows, so an update that did nothing would
  // show.
  Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, freq_min, freq_max) VALUES (1, 1, 'B', 'E', 1, 2), "
       "(2, 2, 'B', 'E', 1, 2), (3, 1, 'B', 'E', 5, 6)");
  Exec("INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, freq_min, freq_max) VALUES (1, 'E', 'B', 0, 0), "
       "(2, 'E', 'B', 0, 0)");
  Exec("INSERT INTO freq (grp_id, seq_no, ntc_id, beam_name, emi_rcp, freq_min, freq_max) VALUES "
       "(1, 1, 1, 'B', 'E', 10700, 10950), (1, 2, 1, 'B', 'E', 11200, 11450), (2, 1, 2, 'B', 'E', 5, 7)");
  cGRPset set;
  set.UpdateGroupFreqMinMax(1);
  set.UpdateGroupFreqMinMax(3);  // no freq rows: the stored range stays
  // Group 1 has 10700 to 10950 and 11200 to 11450; the result is the lowest minimum and the
  // highest maximum, and the gap between is not recorded.
  EXPECT_EQ(Count("SELECT freq_min FROM grp WHERE grp_id = 1"), 10700);
  EXPECT_EQ(Count("SELECT freq_max FROM grp WHERE grp_id = 1"), 11450);
  EXPECT_EQ(Count("SELECT freq_max FROM grp WHERE grp_id = 3"), 6);
  // Groups 1 and 3 share this beam, and group 1's 11450 outweighs the 6 stored for group 3.
  set.UpdateGrpsBeamFreqMinMax(1);
  set.UpdateGrpsBeamFreqMinMax(2);  // an earth-station notice: nothing
  EXPECT_EQ(Count("SELECT freq_max FROM s_beam WHERE ntc_id = 1"), 11450);
  EXPECT_EQ(Count("SELECT freq_max FROM s_beam WHERE ntc_id = 2"), 0);
  // The last argument stands for a table; text that is more than a name raises kInvalidCall.
  EXPECT_EQ(ErrorNumber([&] { set.UpdateBeamFreqMinMax(1, "B", "E", Value("s_beam; DROP TABLE grp")); }),
            err::kInvalidCall);
}

TEST_P(GroupMaintenanceTest, StationNameSelectionAndSensorType) {
  // Group 4 is inserted before group 3, yet the selection must begin with 3. The doubled quote is
  // SQL's way of writing O'HARE.
  Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, area_name, sr_type) VALUES (4, 1, 'B', 'E', 'O''HARE', "
       "'P'), (3, 1, 'B', 'E', 'O''HARE', NULL), (5, 1, 'B', 'E', 'X', NULL)");
  cGRPset set;
  // The name is passed with its bare apostrophe; the selection must cope with it without the
  // caller doubling it.
  set.InitRS49("B", "E", 1, "O'HARE");
  EXPECT_EQ(set.count(), 2);
  EXPECT_EQ(basic::CLng(set.CurrentObject()->grp_id()), 3);
  EXPECT_EQ(set.GetGroupSensor_type(4, ""), "P");
  // A Null type and a group that does not exist both give an empty string, so a caller cannot tell
  // them apart by the result.
  EXPECT_EQ(set.GetGroupSensor_type(3, ""), "");
  EXPECT_EQ(set.GetGroupSensor_type(99, ""), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, GroupMaintenanceTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
