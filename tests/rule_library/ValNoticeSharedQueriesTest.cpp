// The shared notice queries on the demo non-geostationary notice, its
// groups changed where a case needs it.
#include "SharedNoticeQueries.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "ValidatorDemoFixture.h"
#include "cE_AS_STN.h"
#include "cE_AS_STNset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

using validator_test::kNonGeoNotice;

constexpr int32_t kDownGroup = 126500201;  // emission, EC, 11200-11450 MHz
constexpr int32_t kUpGroup = 126500202;    // reception, EC, 14000-14250 MHz

class ValNoticeSharedQueriesTest : public validator_test::ValidatorDemoFixture {
 protected:
  void SetUp() override {
    ValidatorDemoFixture::SetUp();
    if (IsSkipped()) return;
    Init(kNonGeoNotice);
  }
  void Classes(std::vector<const char*> classes) {
    notices_->Execute("DELETE FROM srv_cls WHERE grp_id = ?", {Value(kDownGroup)});
    int16_t seq = 0;
    for (const char* cls : classes) {
      notices_->Execute("INSERT INTO srv_cls (grp_id, seq_no, stn_cls) VALUES (?, ?, ?)",
                        {Value(kDownGroup), Value(++seq), Value(cls)});
    }
  }
};

TEST_P(ValNoticeSharedQueriesTest, StationClassesOfAGroup) {
  struct Case {
    std::vector<const char*> classes;
    bool es, no_other;
  };
  const Case cases[] = {
      {{}, false, true},
      {{"ES"}, true, false},
      {{"ED", "ET"}, false, true},
      {{"ED", "EC"}, false, false},
  };
  for (const Case& c : cases) {
    Classes(c.classes);
    EXPECT_EQ(HasSrvClsES(kDownGroup), c.es) << c.classes.size();
    EXPECT_EQ(HasOtherSrvCls(kDownGroup), c.no_other) << c.classes.size();
  }
}

TEST_P(ValNoticeSharedQueriesTest, AnAssignmentWhollyInsideANarrowWindow) {
  struct Case {
    const char* name;
    double freq;
    const char* sym;
    Value bdwdth;  // kHz
    bool emission, reception;
  };
  const Case cases[] = {
      {"11701 to 11709 MHz", 11705, "M", Value(int32_t{8000}), true, false},
      {"the same in kHz", 11705000, "K", Value(int32_t{8000}), true, false},
      {"the same in GHz", 11.705, "G", Value(int32_t{8000}), true, false},
      {"11699 to 11709 MHz", 11704, "M", Value(int32_t{10000}), false, false},
      {"from one window into the next", 12200, "M", Value(int32_t{10000}), false, false},
      {"14501 to 14511 MHz", 14506, "M", Value(int32_t{10000}), false, true},
      {"no bandwidth", 11705, "M", Value::Null(), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices_->Execute("UPDATE assgn SET freq_assgn = ?, freq_sym = ? WHERE grp_id = ?",
                      {Value(c.freq), Value(c.sym), Value(kDownGroup)});
    notices_->Execute("UPDATE grp SET bdwdth = ? WHERE grp_id = ?", {c.bdwdth, Value(kDownGroup)});
    EXPECT_EQ(GetAssgnBdwdth(kDownGroup, "E"), c.emission);
    EXPECT_EQ(GetAssgnBdwdth(kDownGroup, "R"), c.reception);
  }
}

TEST_P(ValNoticeSharedQueriesTest, NineElevenABandsOfTheNoticeABeamOrAGroup) {
  // Class EB receives 620-790 MHz under 9.11A (reference demo), emission.
  const auto result = [](int32_t ntc_id, const char* beam, const char* emi_rcp, int32_t grp_id) {
    std::string r = "-", src, dscr, status = " ";
    int32_t nbr = 0;
    FixNgR46NtcType(ntc_id, beam, emi_rcp, grp_id, r, nbr, src, dscr, status);
    EXPECT_EQ(status, " ") << dscr;
    return r;
  };
  EXPECT_EQ(result(0, " ", " ", 0), "E");
  EXPECT_EQ(result(kNonGeoNotice, " ", " ", 0), " ");

  notices_->Execute("UPDATE srv_cls SET stn_cls = 'EB' WHERE grp_id = ?", {Value(kDownGroup)});
  notices_->Execute("UPDATE freq SET freq_min = 700, freq_max = 720 WHERE grp_id = ?", {Value(kDownGroup)});
  EXPECT_EQ(result(kNonGeoNotice, " ", " ", 0), "Y");
  EXPECT_EQ(result(kNonGeoNotice, "ALT-KU-DL", "E", 0), "Y");
  EXPECT_EQ(result(kNonGeoNotice, "ALT-KU-UL", "R", 0), " ");
  EXPECT_EQ(result(kNonGeoNotice, " ", " ", kDownGroup), "Y");
  EXPECT_EQ(result(kNonGeoNotice, "ALT-KU-DL", "E", kUpGroup), " ");  // the group wins over the beam

  // Touching edges do not overlap.
  notices_->Execute("UPDATE freq SET freq_min = 790, freq_max = 800 WHERE grp_id = ?", {Value(kDownGroup)});
  EXPECT_EQ(result(kNonGeoNotice, " ", " ", kDownGroup), " ");
}

TEST_P(ValNoticeSharedQueriesTest, TheRowsOfANineElevenAQuestionCountInFrequencyOrder) {
  // Where one row meets a band and another has an edge that is no number,
  // the row of the lower freq_min answers; rows without an answer are
  // walked to the end. In a run's transaction too.
  if (GetParam() != TestBackend::Sqlite) GTEST_SKIP() << "a number column there holds no text";
  struct Case {
    double odd_row_min;  // the up-link group's extra row, freq_max no number
    const char* down_class;
    const char* result;
    const char* status;
  };
  const Case cases[] = {
      {100, "EB", " ", "E"},  // the odd row comes first
      {900, "EB", "Y", " "},  // the band is met first
      {900, "EC", " ", "E"},  // no band: every row is walked
  };
  notices_->Execute("UPDATE freq SET freq_min = 700, freq_max = 720 WHERE grp_id = ?", {Value(kDownGroup)});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.odd_row_min) + c.down_class);
    notices_->Execute("DELETE FROM freq WHERE grp_id = ? AND seq_no = 2", {Value(kUpGroup)});
    notices_->Execute("INSERT INTO freq (grp_id, seq_no, ntc_id, emi_rcp, beam_name, freq_min, freq_max) "
                      "VALUES (?, 2, ?, 'R', 'ALT-KU-UL', ?, 'none')",
                      {Value(kUpGroup), Value(kNonGeoNotice), Value(c.odd_row_min)});
    Classes({c.down_class});
    for (const bool in_run : {false, true}) {
      if (in_run) notices_->BeginTrans();
      std::string r = "-", src, dscr, status = " ";
      int32_t nbr = 0;
      FixNgR46NtcType(kNonGeoNotice, " ", " ", 0, r, nbr, src, dscr, status);
      EXPECT_EQ(r, c.result) << in_run;
      EXPECT_EQ(status, c.status) << in_run;
      if (in_run) notices_->Rollback();
    }
  }
}

// What one run asks of the shared queries, each asked twice as the
// validators do (the second may be answered from what the first read).
struct Answers {
  std::string group_band, beam_band, notice_band;
  size_t eb_groups = 0;
  int32_t beam_earth_stations = 0;
  Value beam_lowest, group_lowest, group_highest;
};

// The same value of the same kind.
bool Same(const Value& a, const Value& b) {
  return a.Type() == b.Type() && (a.IsNullOrEmpty() || basic::Equal(a, b));
}

bool Same(const Answers& a, const Answers& b) {
  return a.group_band == b.group_band && a.beam_band == b.beam_band && a.notice_band == b.notice_band &&
         a.eb_groups == b.eb_groups && a.beam_earth_stations == b.beam_earth_stations &&
         Same(a.beam_lowest, b.beam_lowest) && Same(a.group_lowest, b.group_lowest) &&
         Same(a.group_highest, b.group_highest);
}

Answers AskAsARunDoes() {
  Answers a;
  for (int time = 0; time < 2; ++time) {
    const auto band = [](const char* beam, const char* emi_rcp, int32_t grp_id) {
      std::string r = "-", src, dscr, status = " ";
      int32_t nbr = 0;
      FixNgR46NtcType(kNonGeoNotice, beam, emi_rcp, grp_id, r, nbr, src, dscr, status);
      EXPECT_EQ(status, " ") << dscr;
      return r;
    };
    Answers now;
    now.notice_band = band(" ", " ", 0);
    now.beam_band = band("ALT-KU-DL", "E", 0);
    now.group_band = band(" ", " ", kDownGroup);
    now.eb_groups = GroupsOfStationClasses(kNonGeoNotice, {"EB"}).size();
    now.beam_earth_stations = CountIssStations(kNonGeoNotice, "ALT-KU-DL", "E").earth;
    for (const GroupAssgnRange& range : BeamAssgnRanges(kNonGeoNotice, "ALT-KU-DL", "E")) {
      if (basic::CLng(range.grp_id) == kDownGroup) now.beam_lowest = range.min;
    }
    EXPECT_TRUE(ReadGroupAssgnRange(kDownGroup, now.group_lowest, now.group_highest));
    if (time == 1) {
      EXPECT_TRUE(Same(now, a)) << "a second question answered otherwise than the first";
    }
    a = now;
  }
  return a;
}

TEST_P(ValNoticeSharedQueriesTest, ANoticeEditedBetweenRunsIsReadAfresh) {
  // However the first run's transaction ended, the next run (and a question
  // outside any run) sees the rows as they are now.
  for (const bool committed : {true, false}) {
    SCOPED_TRACE(committed ? "committed" : "rolled back");
    notices_->Execute("UPDATE srv_cls SET stn_cls = 'EC' WHERE grp_id = ?", {Value(kDownGroup)});
    notices_->Execute("UPDATE freq SET freq_min = 11200, freq_max = 11450 WHERE grp_id = ?", {Value(kDownGroup)});
    notices_->Execute("UPDATE assgn SET freq_mhz = 11325 WHERE grp_id = ?", {Value(kDownGroup)});
    notices_->Execute("DELETE FROM e_as_stn WHERE grp_id = ? AND seq_no > 1", {Value(kDownGroup)});

    notices_->BeginTrans();
    const Answers before = AskAsARunDoes();
    committed ? notices_->CommitTrans() : notices_->Rollback();
    EXPECT_EQ(before.group_band, " ");
    EXPECT_EQ(before.beam_band, " ");
    EXPECT_EQ(before.eb_groups, 0u);
    EXPECT_DOUBLE_EQ(basic::CDbl(before.group_lowest), 11325);
    EXPECT_TRUE(Same(before.beam_lowest, before.group_lowest));

    // Class EB receives 620-790 MHz under 9.11A (reference demo), emission.
    notices_->Execute("UPDATE srv_cls SET stn_cls = 'EB' WHERE grp_id = ?", {Value(kDownGroup)});
    notices_->Execute("UPDATE freq SET freq_min = 700, freq_max = 720 WHERE grp_id = ?", {Value(kDownGroup)});
    notices_->Execute("UPDATE assgn SET freq_mhz = 710 WHERE grp_id = ?", {Value(kDownGroup)});
    notices_->Execute("INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type) VALUES (?, 2, 'EXTRA-UT', 'T')",
                      {Value(kDownGroup)});
    Answers expected = before;
    expected.group_band = expected.beam_band = expected.notice_band = "Y";
    expected.eb_groups = 1;
    expected.beam_earth_stations = before.beam_earth_stations + 1;

    const auto check = [&](const Answers& after) {
      EXPECT_EQ(after.group_band, expected.group_band);
      EXPECT_EQ(after.beam_band, expected.beam_band);
      EXPECT_EQ(after.notice_band, expected.notice_band);
      EXPECT_EQ(after.eb_groups, expected.eb_groups);
      EXPECT_EQ(after.beam_earth_stations, expected.beam_earth_stations);
      EXPECT_DOUBLE_EQ(basic::CDbl(after.group_lowest), 710);
      EXPECT_DOUBLE_EQ(basic::CDbl(after.group_highest), 710);
      EXPECT_DOUBLE_EQ(basic::CDbl(after.beam_lowest), 710);
    };
    check(AskAsARunDoes());
    notices_->BeginTrans();
    check(AskAsARunDoes());
    notices_->CommitTrans();
  }
}

TEST_P(ValNoticeSharedQueriesTest, AFailedReadInARunKeepsNothing) {
  // A question that fails fails again when asked again in the same run, and
  // the rows read after the fault is mended are the rows as they stand.
  if (GetParam() != TestBackend::Sqlite) GTEST_SKIP() << "a failed statement ends a server transaction";
  notices_->BeginTrans();
  notices_->Execute("ALTER TABLE srv_cls RENAME TO srv_cls_away");
  for (int time = 0; time < 2; ++time) {
    std::string r = "-", src, dscr, status = " ";
    int32_t nbr = 0;
    FixNgR46NtcType(kNonGeoNotice, " ", " ", kDownGroup, r, nbr, src, dscr, status);
    EXPECT_EQ(status, "E") << time;
    EXPECT_THROW(GroupsOfStationClasses(kNonGeoNotice, {"EC"}), std::exception) << time;
  }
  notices_->Execute("ALTER TABLE srv_cls_away RENAME TO srv_cls");
  notices_->Execute("UPDATE srv_cls SET stn_cls = 'EB' WHERE grp_id = ?", {Value(kDownGroup)});
  notices_->Execute("UPDATE freq SET freq_min = 700, freq_max = 720 WHERE grp_id = ?", {Value(kDownGroup)});
  std::string r = "-", src, dscr, status = " ";
  int32_t nbr = 0;
  FixNgR46NtcType(kNonGeoNotice, " ", " ", kDownGroup, r, nbr, src, dscr, status);
  EXPECT_EQ(r, "Y");
  EXPECT_EQ(status, " ") << dscr;
  EXPECT_EQ(GroupsOfStationClasses(kNonGeoNotice, {"EB"}).size(), 1u);
  notices_->Rollback();
}

TEST_P(ValNoticeSharedQueriesTest, EveryClassQuestionOfANoticeAnswersAsItsOwnQuery) {
  // Groups of several classes, of a Null class and of none, emission and
  // reception; then classes and codes alike but for case or a trailing
  // blank, which only the engine's collation decides. Each question's
  // groups and ranges are those its own query selects, in a run (asked
  // twice) and outside one.
  const Value ntc(kNonGeoNotice);
  notices_->Execute(
      "INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, freq_min, freq_max) VALUES (31, ?, 'CLS', 'E', 100, 200), "
      "(32, ?, 'CLS', 'R', 300, NULL), (33, ?, 'CLS', 'E', 1, 2), (34, ?, 'CLS', 'E', 3, 4), "
      "(35, ?, 'CLS', 'E', 35600, 35700)",
      {ntc, ntc, ntc, ntc, ntc});
  notices_->Execute(
      "INSERT INTO srv_cls (grp_id, seq_no, stn_cls) VALUES (31, 1, 'EC'), (31, 2, 'EB'), (32, 1, 'EC'), "
      "(33, 1, NULL), (35, 1, 'EH'), (35, 2, 'EO')");
  struct Question {
    std::vector<std::string_view> classes;
    bool emission_only;
  };
  const Question questions[] = {
      {{"EC"}, false}, {{"EB", "EV"}, false}, {{"EH", "EW", "EM"}, true}, {{"EC"}, true}, {{"EN", "EO", "EQ"}, false},
  };
  const auto ask = [](const Question& q) {
    std::vector<ClassGroup> groups;
    if (q.classes.size() == 1) groups = GroupsOfStationClasses(kNonGeoNotice, {q.classes[0]}, q.emission_only);
    if (q.classes.size() == 2) {
      groups = GroupsOfStationClasses(kNonGeoNotice, {q.classes[0], q.classes[1]}, q.emission_only);
    }
    if (q.classes.size() == 3) {
      groups = GroupsOfStationClasses(kNonGeoNotice, {q.classes[0], q.classes[1], q.classes[2]}, q.emission_only);
    }
    std::vector<std::string> lines;
    for (const ClassGroup& g : groups) {
      lines.push_back(std::to_string(g.grp_id) + "|" + g.freq_min.Debug() + "|" + g.freq_max.Debug());
    }
    return lines;
  };
  const auto own_query = [&](const Question& q) {
    std::string sql = "SELECT g.grp_id, g.freq_min, g.freq_max FROM grp g WHERE g.ntc_id = ?";
    if (q.emission_only) sql += " AND g.emi_rcp = 'E'";
    sql += " AND EXISTS (SELECT 1 FROM srv_cls s WHERE s.grp_id = g.grp_id AND s.stn_cls IN (";
    std::vector<Value> params{Value(kNonGeoNotice)};
    for (std::string_view cls : q.classes) {
      sql += params.size() == 1 ? "?" : ", ?";
      params.emplace_back(std::string(cls));
    }
    sql += ")) ORDER BY g.grp_id";
    auto st = notices_->Prepare(sql);
    st->Bind(params);
    std::vector<std::string> lines;
    while (st->Step()) {
      lines.push_back(std::to_string(basic::CLng(st->Get(0))) + "|" + st->Get(1).Debug() + "|" + st->Get(2).Debug());
    }
    return lines;
  };
  const auto all_alike = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const Question& q : questions) EXPECT_EQ(ask(q), own_query(q)) << q.classes.front() << q.emission_only;
    notices_->BeginTrans();
    for (int time = 0; time < 2; ++time) {
      for (const Question& q : questions) {
        EXPECT_EQ(ask(q), own_query(q)) << q.classes.front() << q.emission_only << " " << time;
      }
    }
    notices_->CommitTrans();
  };
  all_alike("plain classes");
  notices_->Execute("UPDATE srv_cls SET stn_cls = 'ec' WHERE grp_id = 32");
  notices_->Execute("UPDATE srv_cls SET stn_cls = 'EB ' WHERE grp_id = 31 AND seq_no = 2");
  notices_->Execute("UPDATE grp SET emi_rcp = 'e' WHERE grp_id = 35");
  all_alike("classes alike but for case or a blank");
}

TEST_P(ValNoticeSharedQueriesTest, ABeamsWholeAssignmentsGiveTheAggregatesRangesAndEachGroupsRows) {
  // Ties, Nulls, a group of Nulls only, a group without assignments; the
  // data source also holds a NaN, which every read gives as Null: it counts
  // in no range, as a file's Null in its place does (the server's own
  // aggregate takes it for the highest number, so it is asked to take it
  // as Null).
  const bool file = GetParam() == TestBackend::Sqlite;
  const Value ntc(kNonGeoNotice);
  notices_->Execute(
      "INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (21, ?, 'RNG', 'E'), (22, ?, 'RNG', 'E'), "
      "(23, ?, 'RNG', 'E'), (24, ?, 'RNG', 'E')",
      {ntc, ntc, ntc, ntc});
  notices_->Execute(
      "INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz, f_cmp_rec) VALUES "
      "(21, 1, 14000, 'M', 14000, 'Y'), (21, 2, 1, 'M', NULL, NULL), (21, 3, 13990, 'M', 13990, ''), "
      "(21, 4, 14, 'G', 14000, NULL), (22, 1, NULL, NULL, NULL, NULL), (22, 2, 5, 'K', NULL, NULL), "
      "(23, 2, 7, 'M', 7, NULL), (23, 1, -5, 'M', -5, NULL)");
  if (!file) notices_->Execute("INSERT INTO assgn (grp_id, seq_no, freq_mhz) VALUES (23, 3, 'NaN')");
  const auto rows = [&](const std::string& sql, std::vector<Value> params = {}) {
    std::vector<std::string> out;
    auto st = notices_->Prepare(sql);
    st->Bind(params);
    while (st->Step()) {
      std::string line;
      for (int k = 0; k < st->ColumnCount(); ++k) line += st->Get(k).Debug() + "|";
      out.push_back(line);
    }
    return out;
  };
  const auto aggregate = [&] {
    return rows(
        "SELECT g.grp_id, min(NULLIF(a.freq_mhz, 'NaN')), max(NULLIF(a.freq_mhz, 'NaN')) FROM assgn a, grp g "
        "WHERE a.grp_id = g.grp_id AND g.beam_name = 'RNG' GROUP BY g.grp_id ORDER BY g.grp_id");
  };
  const auto ours = [] {
    std::vector<std::string> out;
    for (const GroupAssgnRange& r : BeamAssgnRanges(kNonGeoNotice, "RNG", "E")) {
      out.push_back(r.grp_id.Debug() + "|" + r.min.Debug() + "|" + r.max.Debug() + "|");
    }
    return out;
  };
  notices_->BeginTrans();
  EXPECT_FALSE(GroupHasKeptAssgn(21)) << "before the beam is read";
  EXPECT_EQ(ours(), aggregate());
  // The groups the reading found assignments of, none other.
  for (const int32_t grp : {21, 22, 23}) EXPECT_TRUE(GroupHasKeptAssgn(grp)) << grp;
  for (const int32_t grp : {24, 25}) EXPECT_FALSE(GroupHasKeptAssgn(grp)) << grp;
  for (const int32_t grp : {21, 22, 23}) {
    SCOPED_TRACE(grp);
    const std::optional<std::vector<AssgnRowValues>> kept = TakeBeamAssgnRows(grp);
    ASSERT_TRUE(kept);
    std::vector<std::string> lines;
    for (const AssgnRowValues& row : *kept) {
      std::string line;
      for (const Value& v : row) line += v.Debug() + "|";
      lines.push_back(line);
    }
    EXPECT_EQ(lines, rows("SELECT seq_no, freq_assgn, freq_sym, freq_mhz FROM assgn "
                          "WHERE grp_id = ? ORDER BY seq_no",
                          {Value(grp)}));
    EXPECT_FALSE(TakeBeamAssgnRows(grp)) << "handed over once";
  }
  EXPECT_FALSE(TakeBeamAssgnRows(24));
  if (file) {
    // Text in a file's frequency column: the engine's aggregate compares it.
    notices_->Execute("UPDATE assgn SET freq_mhz = 'x' WHERE grp_id = 23 AND seq_no = 2");
    EXPECT_EQ(ours(), aggregate());
    EXPECT_TRUE(TakeBeamAssgnRows(23));
  }
  EXPECT_TRUE(GroupHasKeptAssgn(21)) << "the rows handed over, the fact kept";
  notices_->Rollback();
  // Outside a transaction nothing is kept.
  EXPECT_FALSE(GroupHasKeptAssgn(21));
  EXPECT_EQ(ours(), aggregate());
  EXPECT_FALSE(TakeBeamAssgnRows(21));
  EXPECT_FALSE(GroupHasKeptAssgn(21));
}

// The station as the record set reads it, for comparison.
std::shared_ptr<cE_AS_STN> RecordSetRow(int32_t grp_id, int16_t seq_no) {
  cTamblinParam param;
  param.Cn(CurNtc().NtcDbCn);
  cE_AS_STNset set;
  set.Init(Value(grp_id), Value(seq_no));
  return set.CurrentObject();
}

constexpr int32_t kStationGroup = 126500103;  // the geostationary up-link group's station KERLAN-1

TEST_P(ValNoticeSharedQueriesTest, AStationReadsAsTheRecordSetReadsIt) {
  // Blank and Null texts, a Single column given a whole number, an Integer
  // column given a fraction, and the demo row as delivered.
  notices_->Execute(
      "INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type, ctry, lat_deg, gain, bmwdth, pattern_id, ant_diam) "
      "VALUES (?, 2, '', NULL, 'F', 45, 38, NULL, 2.6, 1.25)",
      {Value(kStationGroup)});
  for (int16_t seq_no : {int16_t{1}, int16_t{2}, int16_t{7}}) {
    const std::shared_ptr<cE_AS_STN> expected = RecordSetRow(kStationGroup, seq_no);
    const std::shared_ptr<cE_AS_STN> read = ReadEAsStnRow(kStationGroup, seq_no);
    ASSERT_EQ(read == nullptr, expected == nullptr) << seq_no;
    if (!read) continue;
    for (size_t c = 0; c < std::size(cE_AS_STN::kColumns); ++c) {
      const Value& want = expected->At(c);
      const Value& got = read->At(c);
      const std::string_view name = cE_AS_STN::kColumns[c].name;
      EXPECT_EQ(got.Type(), want.Type()) << seq_no << " " << name;
      EXPECT_EQ(basic::ToText(got), basic::ToText(want)) << seq_no << " " << name;
    }
  }
  EXPECT_EQ(basic::ToText(ReadEAsStnRow(kStationGroup, 1)->stn_name()), "KERLAN-1");
}

TEST_P(ValNoticeSharedQueriesTest, AGroupsStationsReadTogetherInARunReadAsTheRecordSetReadsThem) {
  // In the run's transaction the group's stations are read at once; each
  // station is the record set's row of its key, none for a missing key.
  const auto same_as_record_set = [](int16_t seq_no) {
    const std::shared_ptr<cE_AS_STN> expected = RecordSetRow(kStationGroup, seq_no);
    const std::shared_ptr<cE_AS_STN> read = ReadEAsStnRow(kStationGroup, seq_no);
    ASSERT_EQ(read == nullptr, expected == nullptr) << seq_no;
    if (!read) return;
    for (size_t c = 0; c < std::size(cE_AS_STN::kColumns); ++c) {
      EXPECT_EQ(read->At(c).Type(), expected->At(c).Type()) << seq_no << " " << cE_AS_STN::kColumns[c].name;
      EXPECT_EQ(basic::ToText(read->At(c)), basic::ToText(expected->At(c))) << seq_no << " " << c;
    }
  };
  notices_->Execute(
      "INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type, ctry, gain, pattern_id) "
      "VALUES (?, 2, '', 'P', ' ', 38, 2.6), (?, 4, 'FOURTH', 'T', 'F', NULL, 3)",
      {Value(kStationGroup), Value(kStationGroup)});
  notices_->BeginTrans();
  for (int16_t seq_no : {int16_t{4}, int16_t{1}, int16_t{3}, int16_t{2}, int16_t{-1}}) same_as_record_set(seq_no);
  notices_->CommitTrans();

  // A station whose value its column cannot take (a text in a number
  // column, which only SQLite stores) fails alone, as the record set fails
  // on it; the group's other stations still read.
  if (GetParam() == TestBackend::Sqlite) {
    notices_->Execute("UPDATE e_as_stn SET gain = 'wide' WHERE grp_id = ? AND seq_no = 4", {Value(kStationGroup)});
    notices_->BeginTrans();
    same_as_record_set(1);
    const Error expected = Raised([] { RecordSetRow(kStationGroup, 4); });
    const Error got = Raised([] { ReadEAsStnRow(kStationGroup, 4); });
    EXPECT_NE(expected.Number(), 0);
    EXPECT_EQ(got.Number(), expected.Number());
    EXPECT_EQ(got.Description(), expected.Description());
    same_as_record_set(2);
    notices_->CommitTrans();
  }

  // What the next run reads is the row as it stands then.
  notices_->Execute("UPDATE e_as_stn SET stn_name = 'RENAMED', gain = 40 WHERE grp_id = ? AND seq_no = 4",
                    {Value(kStationGroup)});
  notices_->BeginTrans();
  EXPECT_EQ(basic::ToText(ReadEAsStnRow(kStationGroup, 4)->stn_name()), "RENAMED");
  same_as_record_set(4);
  notices_->CommitTrans();
}

TEST_P(ValNoticeSharedQueriesTest, AStationTableWithoutAColumnOfTheRecordFailsAsTheRecordSetDoes) {
  // An older layout without a column the record loads: the record set's
  // error, not a quietly missing value.
  notices_->Execute("ALTER TABLE e_as_stn DROP COLUMN clim_zone");
  const Error expected = Raised([] { RecordSetRow(kStationGroup, 1); });
  const Error got = Raised([] { ReadEAsStnRow(kStationGroup, 1); });
  EXPECT_EQ(got.Number(), expected.Number());
  EXPECT_EQ(got.Source(), expected.Source());
  EXPECT_EQ(got.Description(), expected.Description());

  // The loader gives the failure to its caller as a triple, members untouched.
  Value long_deg = Value("kept");
  const EAsStnField fields[] = {{cE_AS_STN::long_deg_col, &long_deg, "LongDeg"}};
  int16_t seq_no = 0;
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  LoadEAsStn("Test:GetEAsStnData", 126500001, "B", "R", kStationGroup, 1, seq_no, fields, nbr, src, dscr, flag);
  EXPECT_EQ(flag, "E");
  EXPECT_EQ(nbr, expected.Number());
  EXPECT_EQ(dscr, expected.Description());
  EXPECT_EQ(basic::ToText(long_deg), "kept");
}

TEST_P(ValNoticeSharedQueriesTest, AStationWithoutARowFailsWithTheCallersSource) {
  Value long_deg;
  const EAsStnField fields[] = {{cE_AS_STN::long_deg_col, &long_deg, "LongDeg"}};
  int16_t seq_no = 0;
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  LoadEAsStn("Test:GetEAsStnData", 126500001, "B", "R", kStationGroup, 9, seq_no, fields, nbr, src, dscr, flag);
  EXPECT_EQ(flag, "E");
  EXPECT_EQ(nbr, err::kObjectNotSet);
  EXPECT_EQ(src, "Test:GetEAsStnData");

  flag = " ";
  LoadEAsStn("Test:GetEAsStnData", 126500001, "B", "R", kStationGroup, 1, seq_no, fields, nbr, src, dscr, flag);
  EXPECT_EQ(flag, " ");
  EXPECT_EQ(seq_no, 1);
  EXPECT_EQ(basic::CDbl(long_deg), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, ValNoticeSharedQueriesTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
