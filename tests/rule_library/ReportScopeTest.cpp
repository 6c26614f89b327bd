// Clearing earlier findings by scope and testing for fatal findings, run once
// per backend: each scope removes or finds exactly its own rows, and names
// with quotes are just names.
#include "ReportScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "Error.h"
#include "NoticeContext.h"
#include "Recordset.h"
#include "ReportTables.h"
#include "SchemaScripts.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

using Key = std::pair<int, int>;  // (val_no, seq_no) of a finding of notice 100

struct Status {
  int32_t nbr = 0;
  std::string src, dscr;
  std::string flag = "X";
};

class ReportScopeTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    ResetNoticeContext();
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    RunDdl(*cn_, TableDdl(NoticeSchemaDdl(), "vr_rep_det"));
    SetDbConnections(cn_, cn_, nullptr);
    Seed();
  }

  void TearDown() override { ResetNoticeContext(); }

  void Seed() {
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
    for (const Row& r : rows) {
      cn_->Execute(
          "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, beam_name, emi_rcp, grp_id,"
          " table_name, seq_no_rec) VALUES (?, ?, '1', ?, ?, ?, ?, ?, ?, ?)",
          {Value(r.ntc_id), Value(r.val_no), Value(r.seq_no), Value(r.sever), r.beam, r.emi_rcp, r.grp_id,
           Value(r.table), r.seq_no_rec});
    }
  }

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
  const std::set<Key> all{{10, 1}, {10, 2}, {11, 1}, {12, 1}, {12, 2}, {12, 3}, {13, 1}, {14, 1}};
  struct Case {
    const char* name;
    std::string table;  // passed, trimmed by the call
    std::function<void(std::string&, Status&)> clear;
    std::set<Key> removed;
  };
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
    Seed();
    std::string table = c.table;
    Status st;
    c.clear(table, st);
    EXPECT_EQ(st.flag, "X");
    EXPECT_EQ(table, basic::Trim(c.table));
    std::set<Key> expected;
    for (const Key& k : all) {
      if (!c.removed.count(k)) expected.insert(k);
    }
    EXPECT_EQ(Remaining(100), expected);
    EXPECT_EQ(Remaining(200), (std::set<Key>{{10, 1}}));
  }
}

TEST_P(ReportScopeTest, FatalFindingTestsAnswerPerScope) {
  using Test = std::function<void(bool&, Status&)>;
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
  };
  int index = 0;
  for (const auto& [test, exists] : cases) {
    SCOPED_TRACE(index++);
    bool answer = !exists;
    Status st;
    test(answer, st);
    EXPECT_EQ(answer, exists);
    EXPECT_EQ(st.flag, "X");
  }
}

TEST_P(ReportScopeTest, FailuresComeBackInTheStatus) {
  CurNtc().NtcDbCn.reset();
  Status st;
  std::string table = " grp ";
  ClearRepDetScopeGrp(100, table, 5, st.nbr, st.src, st.dscr, st.flag);
  EXPECT_EQ(st.flag, "E");
  EXPECT_EQ(st.nbr, err::kObjectNotSet);

  SetDbConnections(cn_, cn_, nullptr);
  cn_->Execute("DROP TABLE vr_rep_det");
  Status count_status;
  bool exists = true;
  CountFatalFindingsBeam(100, "B1", "E", 10, exists, count_status.nbr, count_status.src, count_status.dscr,
                         count_status.flag);
  EXPECT_EQ(count_status.flag, "E");
  EXPECT_EQ(count_status.nbr, err::kOdbcCallFailed);
  EXPECT_FALSE(exists);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportScopeTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
