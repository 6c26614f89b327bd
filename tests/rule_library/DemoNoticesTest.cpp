// The demo notices that the later validators build on load on both
// backends with the rows of every table their validators walk, and a run
// starts on each; without the deliberate errors that the validators add,
// the notice validator finds nothing in them, and each of the last three
// takes the path it is there for.
#include <gtest/gtest.h>

#include "ValidatorDemoFixture.h"
#include "cValNotice.h"

namespace nimbrel {
namespace {

using namespace validator_test;

class DemoNoticesTest : public ValidatorDemoFixture {
 protected:
  int64_t Rows(const std::string& sql, int32_t ntc_id) {
    return basic::CLng(notices_->Scalar(sql, {Value(ntc_id)}));
  }
  int64_t NoticeRows(const char* table, int32_t ntc_id) {
    return Rows(std::string("SELECT count(*) FROM ") + table + " WHERE ntc_id = ?", ntc_id);
  }
  int64_t GroupRows(const char* table, int32_t ntc_id) {
    return Rows(std::string("SELECT count(*) FROM ") + table +
                    " WHERE grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = ?)",
                ntc_id);
  }
};

TEST_P(DemoNoticesTest, EachNewNoticeHasTheRowsOfItsPath) {
  struct Case {
    int32_t ntc_id;
    std::vector<std::pair<const char*, int64_t>> notice_rows;
    std::vector<std::pair<const char*, int64_t>> group_rows;
  };
  const Case cases[] = {
      {kPlanNotice,
       {{"geo", 1}, {"s_beam", 2}, {"grp", 3}, {"pl_strap", 5}, {"ntc_lnk", 2}, {"strap", 6}, {"ngma", 3},
        {"adm_assoc", 1}},
       {{"assgn", 4}, {"emiss", 3}, {"mod_char", 3}, {"provn", 5}, {"gpub", 3}, {"srv_cls", 3}, {"srv_area", 3},
        {"s_as_stn", 1}, {"e_as_stn", 2}, {"e_srvcls", 2}}},
      {kConstellationNotice,
       {{"non_geo", 1}, {"sat_oper", 2}, {"orbit", 3}, {"phase", 6}, {"orbit_lnk", 12}, {"s_beam", 2}, {"grp", 2}},
       {{"assgn", 2}, {"emiss", 2}, {"e_as_stn", 2}}},
      {kEarthAntennaNotice,
       {{"e_stn", 1}, {"e_ant", 2}, {"e_ant_elev", 8}, {"hor_elev", 12}, {"grp", 2}},
       {{"assgn", 2}, {"emiss", 2}, {"provn", 2}, {"gpub", 2}}},
      {kStrapNotice,
       {{"geo", 1}, {"s_beam", 2}, {"grp", 3}, {"strap", 8}, {"ngma", 3}, {"pl_strap", 0}, {"ntc_lnk", 0}},
       {{"assgn", 10}, {"emiss", 3}, {"provn", 3}, {"gpub", 6}, {"e_as_stn", 3}, {"e_srvcls", 3}}},
      {kApiNotice,
       {{"non_geo", 1}, {"sat_oper", 0}, {"orbit", 2}, {"phase", 4}, {"orbit_lnk", 8}, {"s_beam", 2}, {"grp", 2}},
       {{"assgn", 2}, {"emiss", 2}, {"gpub", 2}, {"e_as_stn", 2}}},
      {kRadioAstronomyNotice,
       {{"e_stn", 1}, {"e_ant", 1}, {"hor_elev", 0}, {"e_ant_elev", 0}, {"grp", 1}},
       {{"assgn", 1}, {"emiss", 0}, {"provn", 0}, {"gpub", 0}, {"srv_cls", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ntc_id);
    for (const auto& [table, rows] : c.notice_rows) EXPECT_EQ(NoticeRows(table, c.ntc_id), rows) << table;
    for (const auto& [table, rows] : c.group_rows) EXPECT_EQ(GroupRows(table, c.ntc_id), rows) << table;
  }
}

TEST_P(DemoNoticesTest, TheNoticeValidatorFindsNothingInTheNewNotices) {
  for (const int32_t ntc_id : {kPlanNotice, kConstellationNotice, kEarthAntennaNotice, kStrapNotice, kApiNotice,
                               kRadioAstronomyNotice}) {
    SCOPED_TRACE(ntc_id);
    TearDown();
    ValidatorDemoFixture::SetUp();
    Init(ntc_id);
    EXPECT_EQ(CurNtc().CurNtcId, ntc_id);
    EXPECT_EQ(CurNtc().PlanMode, ntc_id == kPlanNotice);
    EXPECT_EQ(CurNtc().IsEarthNtc, ntc_id == kEarthAntennaNotice || ntc_id == kRadioAstronomyNotice);
    cValNotice().ValNotice(ntc_id);
    EXPECT_EQ(Findings(ntc_id), std::vector<std::string>{});
  }
}

// The last three notices are there for paths no other demo notice takes:
// the strap link check outside plan mode, an advance publication, a type R
// earth station.
TEST_P(DemoNoticesTest, TheLastNoticesTakeThePathsTheyAreThereFor) {
  Init(kStrapNotice);
  cValNotice().ValNotice(kStrapNotice);
  EXPECT_FALSE(CurNtc().PlanMode);
  EXPECT_TRUE(CurNtc().IsGeoNtc);
  EXPECT_TRUE(CurNtc().StrapLinkChk) << "a provision of the strap list, with the straps option";

  TearDown();
  ValidatorDemoFixture::SetUp();
  Init(kApiNotice);
  cValNotice().ValNotice(kApiNotice);
  EXPECT_TRUE(CurNtc().IsNonGeoNtc);
  EXPECT_TRUE(CurNtc().IsApiNtc);
  EXPECT_TRUE(CurNtc().IsApiIa);

  TearDown();
  ValidatorDemoFixture::SetUp();
  Init(kRadioAstronomyNotice);
  cValNotice().ValNotice(kRadioAstronomyNotice);
  EXPECT_TRUE(CurNtc().IsEarthNtc);
  EXPECT_TRUE(CurNtc().IsTypeR);
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoNoticesTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
