// Clearing earlier findings by scope and testing for fatal findings, run once
// per backend: each scope removes or finds exactly its own rows, and names
// with quotes are just names. Inside a run's transaction the answers come
// from the notice's fatal findings read once and what the run records, and
// must stay the database's.
#include "ReportScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "Error.h"
#include "HookedConnection.h"
#include "NoticeContext.h"
#include "OdbcConnection.h"
#include "Recordset.h"
#include "ReportTables.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "TestDatabases.h"
#include "cErrMsg.h"

namespace nimbrel {
namespace {

using Key = std::pair<int, int>;  // (val_no, seq_no) of a finding of notice 100

// The flag starts at "X", and the tests expect a successful call to leave it so; a failing one
// sets "E" and the error number.
struct Status {
  int32_t nbr = 0;
  std::string src, dscr;
  std::string flag = "X";
};

// The functions under test take no connection; they use the one SetDbConnections puts in the
// notice context. That context is shared, so it is reset before and after each test.
class ReportScopeTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, but TearDown still runs, so TearDown must
    // not rely on cn_.
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    ResetNoticeContext();
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    RunDdl(*cn_, TableDdl(NoticeSchemaDdl(), "vr_rep_det"));
    SetDbConnections(cn_, cn_, nullptr);
    PutEarlierReport();
  }

  void TearDown() override { ResetNoticeContext(); }

  // Deletes first, so a test can call it again to undo what an earlier case cleared or recorded.
  void PutEarlierReport() {
    cn_->Execute("DELETE FROM vr_rep_det");
    struct Row {
      int32_t ntc_id;
      int16_t val_no, seq_no;
      const char* sever;
      Value beam, emi_rcp, grp_id;
      const char* table;
      Value seq_no_rec;
    };
    const Value null = Value::Null();
    // Neighbouring rows differ in one respect at a time: severity, quoted beam, group, group row,
    // or Nulls in place of beam and group. The row of notice 200 copies the first of notice 100,
    // to catch a scope that forgets the notice.
    const Row rows[] = {
        {100, 10, 1, "F", Value("B1"), Value("E"), Value(5), "grp", null},
        {100, 10, 2, "W", Value("B1"), Value("E"), Value(5), "grp", null},
        {100, 11, 1, "F", Value("O'Hara"), Value("R"), Value(6), "s_beam", null},
        {100, 12, 1, "F", Value("B1"), Value("E"), Value(5), "assgn", Value(int16_t{1})},
        {100, 12, 2, "F", Value("B1"), Value("E"), Value(5), "assgn", Value(int16_t{2})},
        {100, 12, 3, "F", null, null, null, "assgn", null},
        {100, 13, 1, "F", Value("B1"), Value("E"), Value(7), "grp", null},
        {100, 14, 1, "W", Value("B1"), Value("E"), Value(5), "grp", null},
        {200, 10, 1, "F", Value("B1"), Value("E"), Value(5), "grp", null},
    };
    // Values are bound as parameters, so the quote in O'Hara and the Nulls need no treatment of
    // their own.
    for (const Row& r : rows) {
      cn_->Execute(
          "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, beam_name, emi_rcp, grp_id,"
          " table_name, seq_no_rec) VALUES (?, ?, '1', ?, ?, ?, ?, ?, ?, ?)",
          {Value(r.ntc_id), Value(r.val_no), Value(r.seq_no), Value(r.sever), r.beam, r.emi_rcp, r.grp_id,
           Value(r.table), r.seq_no_rec});
    }
  }

  // The pair of val_no and seq_no is enough to identify a row, because the report is written with
  // the same rul_id throughout.
  std::set<Key> Remaining(int32_t ntc_id) {
    auto rs = cn_->OpenRecordset("SELECT val_no, seq_no FROM vr_rep_det WHERE ntc_id = ?", RecordsetType::Snapshot,
                                 LockType::ReadOnly, std::vector<Value>{Value(ntc_id)});
    std::set<Key> keys;
    for (; !rs->Eof(); rs->MoveNext()) keys.emplace(basic::CInt(rs->Field(0)), basic::CInt(rs->Field(1)));
    return keys;
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

TEST_P(ReportScopeTest, ClearingRemovesExactlyItsScope) {
  // Must match the notice 100 rows of PutEarlierReport; a row added there has to be added here
  // too.
  const std::set<Key> all{{10, 1}, {10, 2}, {11, 1}, {12, 1}, {12, 2}, {12, 3}, {13, 1}, {14, 1}};
  struct Case {
    const char* name;
    std::string table;  // passed, trimmed by the call
    // Takes the table name by reference, because the call trims the caller's string in place.
    std::function<void(std::string&, Status&)> clear;
    std::set<Key> removed;
  };
  // The group case leaves (12, 3), whose group is Null, and the row case removes just the finding
  // with row number 2. The beam "B1 " removes nothing: its trailing blank counts, although the
  // table name is trimmed.
  const Case cases[] = {
      {"table", "  grp  ",
       [](std::string& t, Status& s) { ClearRepDetScopeTable(100, t, s.nbr, s.src, s.dscr, s.flag); },
       {{10, 1}, {10, 2}, {13, 1}, {14, 1}}},
      {"beam with a quote", "s_beam",
       [](std::string& t, Status& s) {
         ClearRepDetScopeBeam(100, t, "O'Hara", "R", s.nbr, s.src, s.dscr, s.flag);
       },
       {{11, 1}}},
      {"beam matched with its blanks", "grp",
       [](std::string& t, Status& s) { ClearRepDetScopeBeam(100, t, "B1 ", "E", s.nbr, s.src, s.dscr, s.flag); },
       {}},
      {"group", " assgn",
       [](std::string& t, Status& s) { ClearRepDetScopeGrp(100, t, 5, s.nbr, s.src, s.dscr, s.flag); },
       {{12, 1}, {12, 2}}},
      {"group row", "assgn",
       [](std::string& t, Status& s) { ClearRepDetScopeGrpRec(100, t, 5, 2, s.nbr, s.src, s.dscr, s.flag); },
       {{12, 2}}},
      {"table without findings", "memo",
       [](std::string& t, Status& s) { ClearRepDetScopeTable(100, t, s.nbr, s.src, s.dscr, s.flag); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case deletes rows, so the full report is put back before the next one.
    PutEarlierReport();
    std::string table = c.table;
    Status st;
    c.clear(table, st);
    // Holds for the cases that match no row as well: clearing nothing is not an error.
    EXPECT_EQ(st.flag, "X");
    EXPECT_EQ(table, basic::Trim(c.table));
    std::set<Key> expected;
    // What should remain is computed from what should go: the group row case removes one of eight
    // keys and must leave seven. A call that deletes too much fails as surely as one that deletes
    // too little.
    for (const Key& k : all) {
      if (!c.removed.count(k)) expected.insert(k);
    }
    EXPECT_EQ(Remaining(100), expected);
    // This row has the same table, beam and group as (10, 1) of notice 100 and must survive each
    // case.
    EXPECT_EQ(Remaining(200), (std::set<Key>{{10, 1}}));
  }
}

TEST_P(ReportScopeTest, FatalFindingTestsAnswerPerScope) {
  using Test = std::function<void(bool&, Status&)>;
  // Most pairs ask about a stored finding and then change one part of the scope. Validation 14
  // holds just a warning, and group 0 finds (12, 3) with its Null group under 12 but nothing under
  // 10, where the rows belong to group 5.
  const std::pair<Test, bool> cases[] = {
      {[](bool& e, Status& s) { CountFatalFindingsNtc(100, 10, e, s.nbr, s.src, s.dscr, s.flag); }, true},
      {[](bool& e, Status& s) { CountFatalFindingsNtc(100, 14, e, s.nbr, s.src, s.dscr, s.flag); }, false},  // W
      {[](bool& e, Status& s) { CountFatalFindingsNtc(100, 99, e, s.nbr, s.src, s.dscr, s.flag); }, false},
      {[](bool& e, Status& s) { CountFatalFindingsNtc(300, 10, e, s.nbr, s.src, s.dscr, s.flag); }, false},
      {[](bool& e, Status& s) { CountFatalFindingsBeam(100, "O'Hara", "R", 11, e, s.nbr, s.src, s.dscr, s.flag); },
       true},
      {[](bool& e, Status& s) { CountFatalFindingsBeam(100, "B1", "R", 10, e, s.nbr, s.src, s.dscr, s.flag); },
       false},
      {[](bool& e, Status& s) { CountFatalFindingsBeam(100, " B1", "E", 10, e, s.nbr, s.src, s.dscr, s.flag); },
       false},
      {[](bool& e, Status& s) { CountFatalFindingsGrp(100, 5, 12, e, s.nbr, s.src, s.dscr, s.flag); }, true},
      {[](bool& e, Status& s) { CountFatalFindingsGrp(100, 7, 12, e, s.nbr, s.src, s.dscr, s.flag); }, false},
      {[](bool& e, Status& s) { CountFatalFindingsGrpRec(100, 5, 2, 12, e, s.nbr, s.src, s.dscr, s.flag); }, true},
      {[](bool& e, Status& s) { CountFatalFindingsGrpRec(100, 5, 9, 12, e, s.nbr, s.src, s.dscr, s.flag); },
       false},
      {[](bool& e, Status& s) { CountFatalFindingsGrpRec(100, 5, 1, 10, e, s.nbr, s.src, s.dscr, s.flag); },
       false},  // rows without a group-row number never match
      // Group 0 is the findings stored without a group.
      {[](bool& e, Status& s) { CountFatalFindingsGrp(100, 0, 12, e, s.nbr, s.src, s.dscr, s.flag); }, true},
      {[](bool& e, Status& s) { CountFatalFindingsGrp(100, 0, 10, e, s.nbr, s.src, s.dscr, s.flag); }, false},
      // A severity stored in lower case is fatal all the same, in every scope.
      {[](bool& e, Status& s) { CountFatalFindingsNtc(100, 15, e, s.nbr, s.src, s.dscr, s.flag); }, true},
      {[](bool& e, Status& s) { CountFatalFindingsBeam(100, "b2", "e", 15, e, s.nbr, s.src, s.dscr, s.flag); },
       true},
      {[](bool& e, Status& s) { CountFatalFindingsGrp(100, 8, 15, e, s.nbr, s.src, s.dscr, s.flag); }, true},
      {[](bool& e, Status& s) { CountFatalFindingsGrpRec(100, 8, 3, 15, e, s.nbr, s.src, s.dscr, s.flag); }, true},
  };
  // The one row with severity 'f'. The beam question asks for it as "b2" and "e" while B2 and E
  // are stored, so it also shows that case is ignored in beam and direction.
  cn_->Execute(
      "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, beam_name, emi_rcp, grp_id, table_name,"
      " seq_no_rec) VALUES (100, 15, '1', 1, 'f', 'B2', 'E', 8, 'grp', 3)");
  int index = 0;
  for (const auto& [test, exists] : cases) {
    SCOPED_TRACE(index++);
    // Starts as the opposite of the expected answer, so a call that never writes its result fails
    // the check.
    bool answer = !exists;
    Status st;
    test(answer, st);
    EXPECT_EQ(answer, exists);
    EXPECT_EQ(st.flag, "X");
  }
}

TEST_P(ReportScopeTest, FailuresComeBackInTheStatus) {
  // With no connection in the context, the call has to report the missing object through its
  // status instead of throwing.
  CurNtc().NtcDbCn.reset();
  Status st;
  std::string table = " grp ";
  ClearRepDetScopeGrp(100, table, 5, st.nbr, st.src, st.dscr, st.flag);
  EXPECT_EQ(st.flag, "E");
  EXPECT_EQ(st.nbr, err::kObjectNotSet);

  // The context gets its connection back first, so that the next failure comes from the database
  // and not from the missing object.
  SetDbConnections(cn_, cn_, nullptr);
  cn_->Execute("DROP TABLE vr_rep_det");
  Status count_status;
  // Starts as true to show that a failing question sets the answer to false and does not leave the
  // caller's old value.
  bool exists = true;
  CountFatalFindingsBeam(100, "B1", "E", 10, exists, count_status.nbr, count_status.src, count_status.dscr,
                         count_status.flag);
  EXPECT_EQ(count_status.flag, "E");
  EXPECT_EQ(count_status.nbr, err::kOdbcCallFailed);
  EXPECT_FALSE(exists);
}

// TEST_P bodies run only for the parameters given here, so this line is what repeats the suite for
// each backend.
INSTANTIATE_TEST_SUITE_P(Backends, ReportScopeTest, AllBackends(), BackendParamName());

// Counts the fatal-finding questions that reach the database and the
// readings of a notice's fatal findings, through a connection that passes
// everything else to the one it wraps.
struct FatalFindingReads {
  int questions = 0;
  int readings = 0;

  // Recognises the two kinds of query by fragments of their text. If the wording of those
  // statements changes, the counters stay at 0 and the fragments here must follow.
  void Count(std::string_view sql) {
    if (sql.find("LIMIT 1) first_fatal") != std::string_view::npos) ++questions;
    if (sql.find("seq_no_rec FROM vr_rep_det WHERE ntc_id = ? AND sever_code = 'F'") != std::string_view::npos) ++readings;
  }
};

// The questions of a run inside its transaction, where the answers are
// kept: the earlier report plus what the recorder stores meanwhile.
class FatalFindingsInARunTest : public ReportScopeTest {
 protected:
  void SetUp() override {
    ReportScopeTest::SetUp();
    // A skip in the base SetUp returns from that function alone. Without this check the next line
    // would dereference a null cn_.
    if (IsSkipped()) return;
    RunDdl(*cn_, TableDdl(RulesSchemaDdl(), "vr_val_msg"));
    // Three messages that differ only in number and severity, so a test chooses the severity of a
    // finding through the message number it records.
    for (const auto& [seq_no, sever] : {std::pair{1, "F"}, std::pair{2, "W"}, std::pair{3, "f"}}) {
      cn_->Execute(
          "INSERT INTO vr_val_msg (\"language\", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code,"
          " msg_txt) VALUES ('E', 'S', 'SN', 'B', 150, '1', ?, ?, 'Out of range')",
          {Value(int16_t(seq_no)), Value(sever)});
    }
    // Shared with the hook below, so the counters stay valid for as long as the connection can
    // call it.
    reads_ = std::make_shared<FatalFindingReads>();
    counting_ = std::make_shared<HookedConnection>(
        cn_, [reads = reads_](std::string_view sql, Connection&) { reads->Count(sql); });
    // Replaces the connections the base class set, so questions and recordings pass the counter.
    // PutEarlierReport still writes through cn_ and is not counted, yet it works on the same
    // underlying connection.
    SetDbConnections(counting_, counting_, nullptr);
    NoticeContext& ctx = CurNtc();
    // Language and space or earth setting agree with the vr_val_msg rows inserted above, under
    // which the recorder finds its messages.
    ctx.ValLanguage = "E";
    ctx.SpaEarth = "S";
  }

  // A finding of val_no 150 of notice 100: message 1 fatal, 2 a warning,
  // 3 fatal in lower case.
  void Record(int16_t msg, const std::string& beam, const std::string& emi_rcp, int32_t grp_id,
              const Value& seq_no_rec) {
    // Goes through the real recorder and not a plain INSERT, because the recorder is what keeps
    // the answers of a run up to date. A failed assertion here ends this helper, not the calling
    // test.
    Status st;
    cErrMsg().CreateValMsg(100, 150, "SN", "1", "E", msg, beam, emi_rcp, grp_id, "assgn", "freq", Value("1"),
                           seq_no_rec, st.nbr, st.src, st.dscr, st.flag);
    ASSERT_EQ(st.flag, "X") << st.dscr;
  }

  std::shared_ptr<FatalFindingReads> reads_;
  std::shared_ptr<HookedConnection> counting_;
};

// A question and the scope it names.
struct Asked {
  const char* name;
  std::function<void(bool&, Status&)> ask;
};

// Checks the status with EXPECT, since ASSERT needs a function that returns void; a failed
// question is reported by name and its answer returned all the same.
bool Answer(const Asked& q) {
  bool exists = false;
  Status st;
  q.ask(exists, st);
  EXPECT_EQ(st.flag, "X") << q.name << ": " << st.dscr;
  return exists;
}

// Questions that a finding on beam b1, direction r, group 5, row 9 should or should not answer,
// each differing from it in one part of its scope. The earlier report has nothing under 150, so
// they start out false.
std::vector<Asked> QuestionsOf150() {
  return {
      {"notice", [](bool& e, Status& s) { CountFatalFindingsNtc(100, 150, e, s.nbr, s.src, s.dscr, s.flag); }},
      {"other notice", [](bool& e, Status& s) { CountFatalFindingsNtc(200, 150, e, s.nbr, s.src, s.dscr, s.flag); }},
      {"beam in other case",
       [](bool& e, Status& s) { CountFatalFindingsBeam(100, "B1", "R", 150, e, s.nbr, s.src, s.dscr, s.flag); }},
      {"beam with a blank",
       [](bool& e, Status& s) { CountFatalFindingsBeam(100, "B1 ", "R", 150, e, s.nbr, s.src, s.dscr, s.flag); }},
      {"other direction",
       [](bool& e, Status& s) { CountFatalFindingsBeam(100, "b1", "E", 150, e, s.nbr, s.src, s.dscr, s.flag); }},
      {"accented beam",
       [](bool& e, Status& s) { CountFatalFindingsBeam(100, "\xC3\xA9" "1", "R", 150, e, s.nbr, s.src, s.dscr, s.flag); }},
      {"group", [](bool& e, Status& s) { CountFatalFindingsGrp(100, 5, 150, e, s.nbr, s.src, s.dscr, s.flag); }},
      {"group with a warning",
       [](bool& e, Status& s) { CountFatalFindingsGrp(100, 6, 150, e, s.nbr, s.src, s.dscr, s.flag); }},
      {"group in lower case",
       [](bool& e, Status& s) { CountFatalFindingsGrp(100, 8, 150, e, s.nbr, s.src, s.dscr, s.flag); }},
      {"group row",
       [](bool& e, Status& s) { CountFatalFindingsGrpRec(100, 5, 9, 150, e, s.nbr, s.src, s.dscr, s.flag); }},
      {"other group row",
       [](bool& e, Status& s) { CountFatalFindingsGrpRec(100, 5, 8, 150, e, s.nbr, s.src, s.dscr, s.flag); }},
      {"group row without a number",
       [](bool& e, Status& s) { CountFatalFindingsGrpRec(100, 8, 0, 150, e, s.nbr, s.src, s.dscr, s.flag); }},
  };
}

TEST_P(FatalFindingsInARunTest, AFindingRecordedMidRunIsSeenByTheNextQuestion) {
  const std::vector<Asked> questions = QuestionsOf150();
  // The questions that name a beam: other case, blank, other direction and accented. The count has
  // to follow the list in QuestionsOf150.
  const int beam_questions = 4;
  counting_->BeginTrans();
  for (const Asked& q : questions) EXPECT_FALSE(Answer(q)) << q.name;
  // Each notice's fatal findings are read once; only the accented beam,
  // whose case each engine folds its own way, is asked of the database.
  EXPECT_EQ(reads_->readings, 2);
  EXPECT_EQ(reads_->questions, 1);

  // Stored in lower case and asked for as B1 and R, so the kept answers must ignore case as the
  // database queries do.
  Record(1, "b1", "r", 5, Value(int16_t{9}));
  Record(2, "B1", "E", 6, Value(int16_t{9}));  // a warning changes no answer
  Record(3, "B2", "E", 8, Value::Null());
  std::map<std::string, bool> in_run;
  for (const Asked& q : questions) in_run[q.name] = Answer(q);
  // The first finding answers for the notice, its beam, group 5 and row 9; the third adds group 8.
  // Its row number is Null, which does not equal the 0 asked for, so the last question stays
  // false.
  const std::map<std::string, bool> expected{
      {"notice", true},          {"other notice", false},        {"beam in other case", true},
      {"beam with a blank", false}, {"other direction", false},  {"accented beam", false},
      {"group", true},           {"group with a warning", false}, {"group in lower case", true},
      {"group row", true},       {"other group row", false},     {"group row without a number", false}};
  EXPECT_EQ(in_run, expected);
  // The recorded findings were added to what was already read, so no notice is read again. The one
  // new question is the accented beam, asked a second time.
  EXPECT_EQ(reads_->readings, 2);
  EXPECT_EQ(reads_->questions, 2);

  // A fatal finding on such a beam leaves the notice's beam questions to
  // the database.
  Record(1, "\xC3\x89" "1", "R", 7, Value::Null());
  for (const Asked& q : questions) in_run[q.name] = Answer(q);
  // Two questions had reached the database before; now the four beam questions do too, which makes
  // six. The notice, group and row questions are still answered from memory.
  EXPECT_EQ(reads_->questions, 2 + beam_questions);
  counting_->CommitTrans();

  // Outside the transaction every question reaches the database: the same
  // answers.
  for (const Asked& q : questions) EXPECT_EQ(Answer(q), in_run[q.name]) << q.name;
}

// The same question asked again right after a finding was stored: a
// warning leaves the answer, a fatal finding changes it.
TEST_P(FatalFindingsInARunTest, TheSameQuestionAfterAFindingSeesIt) {
  for (const Asked& q : QuestionsOf150()) {
    const std::string name = q.name;
    // Beam and other-scope questions are left out: the findings recorded below fall into exactly
    // these three scopes.
    if (name != "notice" && name != "group" && name != "group row") continue;
    SCOPED_TRACE(name);
    // Each question gets its own transaction, rolled back at the end, so that the next one starts
    // without the findings recorded here.
    counting_->BeginTrans();
    EXPECT_FALSE(Answer(q));
    // Asked twice so that the answer is already known when the findings arrive; a remembered "no"
    // must not outlive the fatal one.
    EXPECT_FALSE(Answer(q));
    // Same scope as the fatal finding below, with only the message differing, so the change of
    // answer can come from nothing but the severity.
    Record(2, "B1", "R", 5, Value(int16_t{9}));
    EXPECT_FALSE(Answer(q));
    Record(1, "B1", "R", 5, Value(int16_t{9}));
    EXPECT_TRUE(Answer(q));
    counting_->Rollback();
  }
  // Neither the repeated questions nor the ones after a recording went to the database, so the new
  // answer came from what the run keeps.
  EXPECT_EQ(reads_->questions, 0);
}

// Each way a run's report loses findings other than by recording: the
// answer known before is not given after.
TEST_P(FatalFindingsInARunTest, ClearingAndRollingBackAreSeen) {
  // One question about a finding recorded during the run and one about a finding of the earlier
  // report. Together they show whether an undo step drops too much or too little.
  const Asked group_row{"group row",
                        [](bool& e, Status& s) { CountFatalFindingsGrpRec(100, 5, 9, 150, e, s.nbr, s.src, s.dscr, s.flag); }};
  const Asked earlier{"earlier group row",
                      [](bool& e, Status& s) { CountFatalFindingsGrpRec(100, 5, 2, 12, e, s.nbr, s.src, s.dscr, s.flag); }};
  struct Case {
    const char* name;
    std::function<void()> undo;
    // The answers expected once undo has run.
    bool recorded_after, earlier_after;
  };
  // Clearing group 5 of assgn removes both findings. Clearing row 9 of grp removes neither, as
  // both lie in assgn. A rollback, whole or to the savepoint, takes back the recorded finding and
  // keeps the earlier one; a commit keeps both.
  const Case cases[] = {
      {"group cleared",
       [] {
         Status st;
         std::string table = "assgn";
         ClearRepDetScopeGrp(100, table, 5, st.nbr, st.src, st.dscr, st.flag);
       },
       false, false},
      {"group row of another table cleared",
       [] {
         Status st;
         std::string table = "grp";
         ClearRepDetScopeGrpRec(100, table, 5, 9, st.nbr, st.src, st.dscr, st.flag);
       },
       true, true},
      {"notice's report cleared", [] { ClearRepDet(100); }, false, false},
      {"rolled back, begun again",
       [this] {
         counting_->Rollback();
         counting_->BeginTrans();
       },
       false, true},
      {"rolled back to a savepoint",
       [this] { counting_->RollbackToSavepoint("before_finding"); },
       false, true},
      {"committed, begun again",
       [this] {
         // After the commit the finding belongs to the stored report, so the new transaction has
         // to find it there.
         counting_->CommitTrans();
         counting_->BeginTrans();
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs outside a transaction, so it also removes what the previous case may have committed.
    PutEarlierReport();
    counting_->BeginTrans();
    // Set before the finding is recorded, so that rolling back to it takes back that finding and
    // nothing of the earlier report.
    counting_->Savepoint("before_finding");
    // Both answers are asked for before the undo step, so that there is something remembered that
    // could wrongly be given again.
    EXPECT_FALSE(Answer(group_row));
    EXPECT_TRUE(Answer(earlier));
    Record(1, "B1", "R", 5, Value(int16_t{9}));
    EXPECT_TRUE(Answer(group_row));
    c.undo();
    EXPECT_EQ(Answer(group_row), c.recorded_after);
    EXPECT_EQ(Answer(earlier), c.earlier_after);
    // Ends the case's transaction, so that the report can be rewritten and a new transaction begun
    // for the next one.
    if (counting_->InTransaction()) counting_->Rollback();
  }
}

// A report the cache cannot read is asked question by question inside a
// run too, so that its failures reach the caller as they always did.
TEST_P(FatalFindingsInARunTest, AReportWithoutItsTableFailsAsBefore) {
  counting_->BeginTrans();
  // Dropping a table is transactional in SQLite and PostgreSQL alike, so the rollback at the end
  // brings it back.
  counting_->Execute("DROP TABLE vr_rep_det");
  Status st;
  bool exists = true;
  CountFatalFindingsGrp(100, 5, 12, exists, st.nbr, st.src, st.dscr, st.flag);
  EXPECT_EQ(st.flag, "E");
  EXPECT_EQ(st.nbr, err::kOdbcCallFailed);
  EXPECT_FALSE(exists);
  // The failure must come from the single question: no reading of the whole notice is counted, and
  // one question is.
  EXPECT_EQ(reads_->readings, 0);
  EXPECT_EQ(reads_->questions, 1);
  counting_->Rollback();
}

// Outside a transaction another connection may write between two
// questions: each question asks the database.
TEST_P(FatalFindingsInARunTest, AnotherConnectionsFindingIsSeenOutsideARun) {
  const Asked group{"group",
                    [](bool& e, Status& s) { CountFatalFindingsGrp(100, 5, 150, e, s.nbr, s.src, s.dscr, s.flag); }};
  // A second connection to the same database, whose writes never pass the counter or the recorder;
  // only asking the database again can reveal them.
  std::shared_ptr<Connection> other;
  if (GetParam() == TestBackend::Sqlite) {
    // Opened by the name of the existing database and with create off, so a wrong name cannot
    // quietly produce a new, empty one.
    other = SqliteConnection::Open(cn_->Name(), /*create=*/false, /*read_only=*/false);
  } else {
    other = OdbcConnection::Open(PostgresDsn(), "", "", /*read_only=*/false);
  }
  EXPECT_FALSE(Answer(group));
  // No transaction is open on this connection, so the insert is committed at once and visible to
  // the first connection.
  other->Execute(
      "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, grp_id, table_name)"
      " VALUES (100, 150, '1', 1, 'F', 5, 'assgn')");
  EXPECT_TRUE(Answer(group));
  // Both questions reached the database; had the first answer been kept, the second would still be
  // false.
  EXPECT_EQ(reads_->questions, 2);
}

// The derived fixture is a suite of its own, so the instantiation for ReportScopeTest does not
// cover it.
INSTANTIATE_TEST_SUITE_P(Backends, FatalFindingsInARunTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
