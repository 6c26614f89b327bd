// Notice and group links and the regulatory dates of cRegulatoryDates, on a
// small network of notices: an API filed under the satellite's old name, a
// coordination request and a notification under its new name, and notices
// that must never be linked (another position, another status).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "Error.h"
#include "IniFile.h"
#include "Notifier.h"
#include "RecordingNotifier.h"
#include "Recordset.h"
#include "TamblinTestSupport.h"
#include "cRegulatoryDates.h"

namespace nimbrel {
namespace {

using testing_support::OpenNoticeDb;
using testing_support::TamblinFixture;

Value Day(int y, int m, int d) { return Value::Date(basic::DateSerial(y, m, d)); }
std::string Iso(const Value& v) { return v.IsNull() ? "null" : basic::IsoDate(basic::CDate(v), false); }

class RegulatoryDatesTest : public TamblinFixture {
 protected:
  void SetUp() override {
    TamblinFixture::SetUp();
    if (IsSkipped()) return;
    db_ = OpenNoticeDb(GetParam(), dir_, "NimbrelCentral");
    cn_ = db_->Cn();
    Tamblin().gCn = cn_;
    // The central database of earlier satellite names is a configured data
    // source: here the notice database's own, reached by its data-source name.
    cn_->Execute("CREATE TABLE publication_satname_change (new_name VARCHAR(20), old_name VARCHAR(20))");
    cn_->Execute("INSERT INTO publication_satname_change VALUES ('ASTRA-X', 'OLDSAT ')");
    IniFile::Settings().WriteString("SQL SERVER", "DataSource", db_->DsName());
    previous_ = Notifier::SetCurrent(notes_);
  }
  void TearDown() override {
    Notifier::SetCurrent(previous_);
    TamblinFixture::TearDown();
  }

  void Notice(int32_t id, const std::string& sat, const std::string& rsn, const Value& long_nom,
              const std::string& prov = "", const std::string& st_cur = "50", const std::string& ntc_type = "G") {
    cn_->Execute("INSERT INTO com_el (ntc_id, sat_name, ntf_rsn, ntc_type, prov, st_cur, long_nom, act_code)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, NULL)",
                 {Value(id), Value(sat), Value(rsn), Value(ntc_type), Value(prov), Value(st_cur), long_nom});
    cn_->Execute("INSERT INTO notice (ntc_id, ntf_rsn, ntc_type, prov, st_cur) VALUES (?, ?, ?, ?, ?)",
                 {Value(id), Value(rsn), Value(ntc_type), Value(prov), Value(st_cur)});
  }
  void Beam(int32_t ntc, const std::string& name, const std::string& emi_rcp) {
    cn_->Execute("INSERT INTO s_beam (ntc_id, emi_rcp, beam_name) VALUES (?, ?, ?)",
                 {Value(ntc), Value(emi_rcp), Value(name)});
  }
  void Group(int32_t grp, int32_t ntc, const std::string& beam, const std::string& emi_rcp, const Value& fmin,
             const Value& fmax, const Value& d_rcv = Value::Null(), const Value& d_wic = Value::Null()) {
    cn_->Execute(
        "INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, freq_min, freq_max, d_rcv, d_wic, d_prot_eff)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {Value(grp), Value(ntc), Value(beam), Value(emi_rcp), fmin, fmax, d_rcv, d_wic, Day(2001, 1, 1)});
  }
  void Date(int32_t grp, int16_t seq, const std::string& kind, const Value& day) {
    cn_->Execute("INSERT INTO fdg_ref (grp_id, seq_no, d_type, d_fdg_rev) VALUES (?, ?, ?, ?)",
                 {Value(grp), Value(seq), Value(kind), day});
  }
  // The group's dates of a kind, in seq_no order, as ISO days.
  std::vector<std::string> Dates(int32_t grp, const std::string& kind) {
    std::vector<std::string> out;
    auto rs = cn_->OpenRecordset("SELECT d_fdg_rev FROM fdg_ref WHERE grp_id = ? AND d_type = ? ORDER BY seq_no",
                                 RecordsetType::Snapshot, LockType::ReadOnly,
                                 std::vector<Value>{Value(grp), Value(kind)});
    for (; !rs->Eof(); rs->MoveNext()) out.push_back(Iso(rs->Field("d_fdg_rev")));
    return out;
  }
  std::vector<std::string> Rows(const std::string& sql, int32_t id) {
    std::vector<std::string> out;
    auto rs = cn_->OpenRecordset(sql, RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(id)});
    for (; !rs->Eof(); rs->MoveNext()) {
      std::string row;
      for (int i = 0; i < rs->FieldCount(); ++i) row.append(i ? "," : "").append(basic::ToText(rs->Field(i)));
      out.push_back(row);
    }
    return out;
  }
  std::vector<std::string> NoticeLinks(int32_t id) {
    return Rows("SELECT lnk_ntc_id, ntf_rsn, lnkntf_rsn FROM ntc_lnk WHERE ntc_id = ? ORDER BY lnk_ntc_id", id);
  }
  std::vector<std::string> GroupLinks(int32_t id) {
    return Rows("SELECT grp_id, lnk_grp_id, lnk_ntc_id, ntf_rsn, lnk_ntf_rsn FROM grp_lnk WHERE ntc_id = ?"
                " ORDER BY grp_id, lnk_grp_id", id);
  }
  bool Build(int32_t id) {
    cRegulatoryDates dates;
    dates.Init(id);
    return dates.BuildRegulatoryDates_new(id);
  }

  // API 100 under the old name, coordination 200 and notification 300 under
  // the new one, all at 57.5 degrees; 400 sits at 57.3 degrees and 500 is not
  // in status 50, so neither is ever linked.
  void Network() {
    Notice(100, "OLDSAT", "A", Value(57.5f), "S9.1B");
    Beam(100, "DOWN1", "E");
    Group(1001, 100, "DOWN1", "E", Value(21500.0), Value(21800.0), Day(2000, 2, 29));
    Group(1002, 100, "DOWN1", "E", Value(10700.0), Value(10950.0), Day(2000, 2, 29));
    Notice(200, "ASTRA-X", "C", Value(57.5f));
    Beam(200, "DOWN1", "E");
    Group(2001, 200, "DOWN1", "E", Value(21400.0), Value(22000.0), Day(2003, 1, 31));
    Group(2002, 200, "DOWN1", "E", Value(10950.0), Value(11200.0), Day(2003, 1, 31));  // touches 1002 only
    Group(2003, 200, "DOWN1", "E", Value::Null(), Value(11200.0), Day(2003, 1, 31));
    Notice(400, "ASTRA-X", "A", Value(57.3f), "S9.1A");
    Notice(500, "ASTRA-X", "A", Value(57.5f), "S9.1A", "07");
  }

  std::shared_ptr<cDb> db_;
  std::shared_ptr<Connection> cn_;
  std::shared_ptr<RecordingNotifier> notes_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
};

TEST_P(RegulatoryDatesTest, BuildBeforeInitFails) {
  cRegulatoryDates dates;
  int32_t id = 100;
  EXPECT_FALSE(dates.BuildRegulatoryDates_new(id));
  EXPECT_EQ(notes_->Texts(), std::vector<std::string>{"Build Regulatory Dates failed because Init was not called."});
}

// API dates against the month arithmetic and the tables of intervals: G is
// d_rcv + 84 months, or d_wic + 108 months before 1997-11-22; H is d_rcv + 24
// months; the end of February clamps.
TEST_P(RegulatoryDatesTest, ApiDatesFollowTheIntervalsWithTheMonthEndClamp) {
  Notice(100, "OLDSAT", "A", Value(57.5f), "S9.1B");
  Beam(100, "DOWN1", "E");
  Group(1001, 100, "DOWN1", "E", Value(21500.0), Value(21800.0), Day(1997, 11, 21), Day(1997, 3, 1));
  Group(1002, 100, "DOWN1", "E", Value(21500.0), Value(21800.0), Day(1997, 11, 22), Day(1997, 3, 1));
  Group(1003, 100, "DOWN1", "E", Value(21500.0), Value(21800.0), Day(2000, 2, 29));
  Date(1003, 1, "G", Day(1990, 1, 1));  // updated in place
  ASSERT_TRUE(Build(100)) << ::testing::PrintToString(notes_->Texts());
  EXPECT_EQ(Dates(1001, "G"), std::vector<std::string>{"2006-03-01"});
  EXPECT_EQ(Dates(1001, "H"), std::vector<std::string>{"1999-11-21"});
  EXPECT_EQ(Dates(1002, "G"), std::vector<std::string>{"2004-11-22"});
  EXPECT_EQ(Dates(1002, "H"), std::vector<std::string>{"1999-11-22"});
  EXPECT_EQ(Dates(1003, "G"), std::vector<std::string>{"2007-02-28"});
  EXPECT_EQ(Dates(1003, "H"), std::vector<std::string>{"2002-02-28"});
  EXPECT_TRUE(cn_->Scalar("SELECT d_prot_eff FROM grp WHERE grp_id = 1003").IsNull());
  // Run again: the same rows, updated in place.
  ASSERT_TRUE(Build(100));
  EXPECT_EQ(Dates(1003, "G"), std::vector<std::string>{"2007-02-28"});
  EXPECT_EQ(Dates(1003, "H"), std::vector<std::string>{"2002-02-28"});
}

TEST_P(RegulatoryDatesTest, ApiCoordinationStatusDecidesTheHDates) {
  struct Case {
    std::string prov;
    bool ok;
    bool h_in_advp;
    bool h_in_other;
  } cases[] = {{"S9.1A", true, false, false},
               {"9.2/IB", true, true, true},
               {"S9.1/IA,IB", true, true, false},
               {"S9.9", false, false, false},
               {"", false, false, false}};
  int32_t id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prov);
    cn_->Execute("DELETE FROM fdg_ref");
    cn_->Execute("DELETE FROM grp");
    cn_->Execute("DELETE FROM s_beam");
    cn_->Execute("DELETE FROM com_el");
    cn_->Execute("DELETE FROM notice");
    notes_->Clear();
    Notice(id, "OLDSAT", "A", Value(57.5f), c.prov);
    Beam(id, "ADVP", "R");
    Beam(id, "DOWN1", "E");
    Group(1001, id, "ADVP", "R", Value(14000.0), Value(14500.0), Day(2000, 2, 29));
    Group(1002, id, "DOWN1", "E", Value(11000.0), Value(11500.0), Day(2000, 2, 29));
    EXPECT_EQ(Build(id), c.ok);
    EXPECT_EQ(Dates(1001, "H").size(), c.h_in_advp ? 1u : 0u);
    EXPECT_EQ(Dates(1002, "H").size(), c.h_in_other ? 1u : 0u);
    if (!c.ok) {
      EXPECT_EQ(notes_->Texts(), (std::vector<std::string>{
                                     "Cannot define if the API is under coordination or not; ntc_id: 100",
                                     "notice.prov not correct; ntc_id: 100"}));
    }
  }
}

TEST_P(RegulatoryDatesTest, ApiGroupWithoutPublicationDateStopsTheBuild) {
  Notice(100, "OLDSAT", "A", Value(57.5f), "S9.1A");
  Beam(100, "DOWN1", "E");
  Group(1001, 100, "DOWN1", "E", Value(21500.0), Value(21800.0), Day(1997, 11, 21));
  Group(1002, 100, "DOWN1", "E", Value(21500.0), Value(21800.0), Day(2000, 1, 1));
  EXPECT_FALSE(Build(100));
  EXPECT_EQ(notes_->Texts(), std::vector<std::string>{"No d_rcv for Grp 1001"});
  EXPECT_TRUE(Dates(1002, "G").empty());
}

// Above 200000000 a notice's action codes say what changed: an added notice
// is dated throughout; a modified one only in its added groups of modified
// beams and its uncoded groups of added beams; any other in nothing.
TEST_P(RegulatoryDatesTest, HighRangeNoticesDateOnlyWhatTheirActionCodesMark) {
  constexpr int32_t kId = 200000100;
  struct Case {
    const char* act_code;
    std::vector<int32_t> dated;
  } cases[] = {{"", {}}, {"A", {11, 12, 21, 22, 31}}, {"M", {11, 21}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.act_code);
    for (const char* t : {"fdg_ref", "grp", "s_beam", "com_el", "notice"}) cn_->Execute(std::string("DELETE FROM ") + t);
    Notice(kId, "OLDSAT", "A", Value(57.5f), "S9.1A");
    cn_->Execute("UPDATE com_el SET act_code = ?", {Value(c.act_code)});
    struct G {
      int32_t grp;
      const char* beam;
      const char* beam_act;
      const char* grp_act;
    } groups[] = {{11, "B1", "M", "A"}, {12, "B1", "M", ""}, {21, "B2", "A", ""}, {22, "B2", "A", "M"}, {31, "B3", "", ""}};
    for (const G& g : groups) {
      if (cn_->Scalar("SELECT COUNT(*) FROM s_beam WHERE beam_name = ?", {Value(g.beam)}).NumberAsDouble() == 0) {
        Beam(kId, g.beam, "E");
        cn_->Execute("UPDATE s_beam SET act_code = ? WHERE beam_name = ?", {Value(g.beam_act), Value(g.beam)});
      }
      Group(g.grp, kId, g.beam, "E", Value(11000.0), Value(11500.0), Day(2000, 2, 29));
      cn_->Execute("UPDATE grp SET act_code = ? WHERE grp_id = ?", {Value(g.grp_act), Value(g.grp)});
    }
    ASSERT_TRUE(Build(kId)) << ::testing::PrintToString(notes_->Texts());
    std::vector<int32_t> dated;
    for (const G& g : groups) {
      if (!Dates(g.grp, "G").empty()) dated.push_back(g.grp);
    }
    EXPECT_EQ(dated, c.dated);
  }
}

// A modified group keeps the G date it has; one without gets a new one.
TEST_P(RegulatoryDatesTest, ModifiedGroupKeepsItsGDate) {
  Notice(100, "OLDSAT", "A", Value(57.5f), "S9.1A");
  Beam(100, "DOWN1", "E");
  Group(1001, 100, "DOWN1", "E", Value(11000.0), Value(11500.0), Day(2000, 2, 29));
  Group(1002, 100, "DOWN1", "E", Value(11000.0), Value(11500.0), Day(2000, 2, 29));
  cn_->Execute("UPDATE grp SET act_code = 'M'");
  Date(1001, 1, "G", Day(2001, 5, 5));
  ASSERT_TRUE(Build(100));
  EXPECT_EQ(Dates(1001, "G"), std::vector<std::string>{"2001-05-05"});
  EXPECT_EQ(Dates(1002, "G"), std::vector<std::string>{"2007-02-28"});
}

// Links one way: a coordination request finds its API through the API's old
// name, only at its own position and only in status 50; its groups link to
// the API's groups whose ranges overlap (touching or Null ranges do not).
TEST_P(RegulatoryDatesTest, CoordinationLinksToItsApiAndOverlappingGroups) {
  Network();
  cRegulatoryDates dates;
  int32_t id = 200;
  dates.Init(id);
  ASSERT_TRUE(dates.BuildNoticeLink(id));
  EXPECT_EQ(NoticeLinks(200), std::vector<std::string>{"100,C,A"});
  ASSERT_TRUE(dates.BuildGroupLinks(id));
  EXPECT_EQ(GroupLinks(200), std::vector<std::string>{"2001,1001,100,C,A"});
  // Rebuilding gives the same rows.
  ASSERT_TRUE(dates.BuildNoticeLink(id));
  ASSERT_TRUE(dates.BuildGroupLinks(id));
  EXPECT_EQ(NoticeLinks(200), std::vector<std::string>{"100,C,A"});
  EXPECT_EQ(GroupLinks(200), std::vector<std::string>{"2001,1001,100,C,A"});
}

// A coordination request whose com_el row lacks the satellite name, the
// stage or the notice type is refused by Init, naming the field; the build
// that follows writes nothing and keeps the links built before.
TEST_P(RegulatoryDatesTest, InitRefusesANoticeWithoutTheValuesItsLinksNeed) {
  Network();
  {
    cRegulatoryDates earlier;
    int32_t id = 200;
    earlier.Init(id);
    ASSERT_TRUE(earlier.BuildNoticeLink(id));
  }
  const std::vector<std::string> links = NoticeLinks(200);
  ASSERT_EQ(links, std::vector<std::string>{"100,C,A"});
  for (const char* field : {"sat_name", "ntf_rsn", "ntc_type"}) {
    SCOPED_TRACE(field);
    cn_->Execute("UPDATE com_el SET sat_name = 'ASTRA-X', ntf_rsn = 'C', ntc_type = 'G' WHERE ntc_id = 200");
    cn_->Execute(std::string("UPDATE com_el SET ") + field + " = NULL WHERE ntc_id = 200");
    notes_->Clear();
    cRegulatoryDates dates;
    int32_t id = 200;
    const Error refused = testing_support::CaughtError([&] { dates.Init(id); });
    EXPECT_EQ(refused.Number(), err::kInvalidUseOfNull);
    EXPECT_NE(refused.Description().find(field), std::string::npos) << refused.Description();
    EXPECT_FALSE(dates.BuildRegulatoryDates_new(id));
    EXPECT_EQ(notes_->Texts(), std::vector<std::string>{"Build Regulatory Dates failed because Init was not called."});
    EXPECT_EQ(NoticeLinks(200), links);
  }
}

// And the other way: an API leaves its notice links alone and links its
// groups to those of the coordination requests its links name.
TEST_P(RegulatoryDatesTest, ApiLinksItsGroupsToTheCoordinationItsLinksName) {
  Network();
  cn_->Execute("INSERT INTO ntc_lnk (ntc_id, lnk_ntc_id, ntf_rsn, lnkntf_rsn) VALUES (100, 200, 'A', 'C')");
  cRegulatoryDates dates;
  int32_t id = 100;
  dates.Init(id);
  ASSERT_TRUE(dates.BuildNoticeLink(id));
  EXPECT_EQ(NoticeLinks(100), std::vector<std::string>{"200,A,C"});
  ASSERT_TRUE(dates.BuildGroupLinks(id));
  EXPECT_EQ(GroupLinks(100), std::vector<std::string>{"1001,2001,200,A,C"});
}

// Without a coordination request in status 50 a notification is linked to its
// API alone, which is enough only for a notice of type N.
TEST_P(RegulatoryDatesTest, NotificationWithoutCoordinationNeedsTypeN) {
  Network();
  cn_->Execute("UPDATE com_el SET st_cur = '07' WHERE ntc_id = 200");
  Notice(300, "ASTRA-X", "N", Value(57.5f), "", "50", "N");
  Notice(301, "ASTRA-X", "N", Value(57.5f), "", "50", "G");
  for (int32_t id : {300, 301}) {
    SCOPED_TRACE(id);
    cRegulatoryDates dates;
    dates.Init(id);
    EXPECT_EQ(dates.BuildNoticeLink(id), id == 300);
    EXPECT_EQ(NoticeLinks(id), std::vector<std::string>{"100,N,A"});
  }
}

TEST_P(RegulatoryDatesTest, NoCentralDatabaseConfiguredLinksNothing) {
  Network();
  IniFile::Settings().WriteString("SQL SERVER", "DataSource", "");
  cRegulatoryDates dates;
  int32_t id = 200;
  dates.Init(id);
  EXPECT_FALSE(dates.BuildNoticeLink(id));
  ASSERT_EQ(notes_->Texts().size(), 2u);
  EXPECT_EQ(notes_->Texts()[0].rfind("Cannot be connected to Sql Server.", 0), 0u);
  EXPECT_EQ(notes_->Texts()[1].rfind("Error storing ntc_lnk for notice: 200\r", 0), 0u);
  EXPECT_TRUE(NoticeLinks(200).empty());
}

TEST_P(RegulatoryDatesTest, UnreachableCentralDatabaseLinksNothingAndHidesThePassword) {
  Network();
  IniFile::Settings().WriteString("SQL SERVER", "DataSource", "NimbrelNoSuchCentral");
  IniFile::Settings().WriteString("SQL SERVER", "User", "velma");
  IniFile::Settings().WriteString("SQL SERVER", "Password", "s3cret-pw");
  cRegulatoryDates dates;
  int32_t id = 200;
  dates.Init(id);
  EXPECT_FALSE(dates.BuildNoticeLink(id));
  ASSERT_EQ(notes_->Texts().size(), 2u);
  EXPECT_EQ(notes_->Texts()[1].rfind("Error storing ntc_lnk for notice: 200\r", 0), 0u);
  for (const std::string& text : notes_->Texts()) EXPECT_EQ(text.find("s3cret-pw"), std::string::npos) << text;
  EXPECT_TRUE(NoticeLinks(200).empty());
}

// A coordination request takes the G dates of its linked API groups (the
// first of several differing ones, each group reported once however many
// dates it is offered) and an O date for its groups inside 21.4-22 GHz.
TEST_P(RegulatoryDatesTest, CoordinationCopiesGDatesAndReportsDuplicatesOnce) {
  Network();
  Group(1003, 100, "DOWN1", "E", Value(21600.0), Value(21700.0), Day(2000, 2, 29));
  Group(1004, 100, "DOWN1", "E", Value(21600.0), Value(21700.0), Day(2000, 2, 29));
  Date(1001, 1, "G", Day(2007, 2, 28));
  Date(1003, 1, "G", Day(2007, 3, 1));
  Date(1004, 1, "G", Day(2007, 3, 2));
  ASSERT_TRUE(Build(200)) << ::testing::PrintToString(notes_->Texts());
  EXPECT_EQ(Dates(2001, "G"), std::vector<std::string>{"2007-02-28"});
  EXPECT_EQ(Dates(2001, "O"), std::vector<std::string>{"2003-01-31"});
  EXPECT_TRUE(Dates(2002, "O").empty());
  EXPECT_EQ(notes_->Texts(), std::vector<std::string>{
                                 "Hey!  1 group(s) have duplicate G dates with different date values!  Please verify."});
  // Under Res553 the band groups get E dates.
  cn_->Execute("UPDATE com_el SET prov = 'Res553' WHERE ntc_id = 200");
  ASSERT_TRUE(Build(200));
  EXPECT_EQ(Dates(2001, "E"), std::vector<std::string>{"2003-01-31"});
  EXPECT_EQ(Dates(2001, "G"), std::vector<std::string>{"2007-02-28"});
}

// The G step's failure is not hidden by the band step's success.
TEST_P(RegulatoryDatesTest, FailedGStepFailsTheBuild) {
  Network();
  EXPECT_FALSE(Build(200));
  EXPECT_EQ(notes_->Texts(), std::vector<std::string>{"Create G Dates failed - no G dates found for API"});
  EXPECT_EQ(Dates(2001, "O"), std::vector<std::string>{"2003-01-31"});
}

TEST_P(RegulatoryDatesTest, NotificationGivesNDatesToLinkedCoordinationGroups) {
  Network();
  Date(1001, 1, "G", Day(2007, 2, 28));
  Notice(300, "ASTRA-X", "N", Value(57.5f));
  Beam(300, "DOWN1", "E");
  Group(3001, 300, "DOWN1", "E", Value(21500.0), Value(21700.0), Day(2005, 5, 31));
  Date(2001, 1, "N", Day(2004, 1, 1));  // kept
  ASSERT_TRUE(Build(300)) << ::testing::PrintToString(notes_->Texts());
  EXPECT_EQ(NoticeLinks(300), (std::vector<std::string>{"100,N,A", "200,N,C"}));
  EXPECT_EQ(Dates(3001, "G"), std::vector<std::string>{"2007-02-28"});
  EXPECT_EQ(Dates(3001, "O"), std::vector<std::string>{"2005-05-31"});
  EXPECT_EQ(Dates(2001, "N"), std::vector<std::string>{"2004-01-01"});
  cn_->Execute("DELETE FROM fdg_ref WHERE grp_id = 2001");
  ASSERT_TRUE(Build(300));
  EXPECT_EQ(Dates(2001, "N"), std::vector<std::string>{"2005-05-31"});
}

INSTANTIATE_TEST_SUITE_P(Backends, RegulatoryDatesTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
