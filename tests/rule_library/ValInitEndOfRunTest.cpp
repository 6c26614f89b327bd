// The end of a run, once per backend: Termin's counts and summary finding,
// and UpdateStatus, which writes the notice's outcome on the central server
// database (the PostgreSQL data source, whose name ends in "ING") and
// nowhere else.
#include "cValInit.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "Error.h"
#include "NoticeContext.h"
#include "OdbcConnection.h"
#include "RecordingNotifier.h"
#include "Recordset.h"
#include "ReportTables.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "TamblinState.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

// Ids from 200000000 up pair with the id 200000000 below them: 200000100 - 200000000 = 100.
constexpr int32_t kPaired = 200000100;  // pairs with notice 100

// Columns of two tables, st_cur of com_el beside three of notice, so that one comparison shows
// whether both tables moved together.
struct NoticeStatus {
  std::string st_cur, st_prv, f_val, com_el_st_cur;
  bool operator==(const NoticeStatus&) const = default;
};

// Lets a failed EXPECT_EQ print the statuses field by field; without it gtest would dump the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const NoticeStatus& s) {
  return os << "{" << s.st_cur << "," << s.st_prv << "," << s.f_val << ", com_el " << s.com_el_st_cur << "}";
}

// Null gets a text of its own, so a column never written differs from one holding an empty or
// blank text.
std::string Shown(const Value& v) { return v.IsNull() ? "<null>" : basic::ToText(v); }

// A fresh database for each test. One connection, cn_, serves as the notice, rule and report
// database and as Tamblin's gCn, so whatever Termin and UpdateStatus write can be read back
// through it at once.
class ValInitEndOfRunTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    ResetNoticeContext();
    ResetTamblinState();
    // The notifier is process-wide: the one replaced here is kept for TearDown to put back.
    previous_notifier_ = Notifier::SetCurrent(notifier_);
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    for (const char* table : {"notice", "com_el", "vr_rep_com", "vr_rep_det"}) {
      RunDdl(*cn_, TableDdl(NoticeSchemaDdl(), table));
    }
    RunDdl(*cn_, TableDdl(RulesSchemaDdl(), "vr_val_msg"));
    // Messages 85 and 86 supply the opening words of the summaries expected below: 85 for a report
    // without findings, 86 for one with findings of whatever severity.
    cn_->Execute(
        "INSERT INTO vr_val_msg (\"language\", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code,"
        " msg_txt) VALUES ('E', 'B', 'all', 'B', 0, 'R', 85, 'I', 'Validation ended.'),"
        " ('E', 'B', 'all', 'B', 0, 'R', 86, 'I', 'Validation ended with findings.')");
    SetDbConnections(cn_, cn_, nullptr);
    NoticeContext& ctx = CurNtc();
    // The number that errors carry: AFailedSaveIsShownAndRaised expects this base, and the test of
    // a lost summary puts another in its place.
    ctx.ErrBase = cValInit::kErrBase;
    ctx.ValVersion = cValInit::kVersion;
    ctx.ValLanguage = "E";
    ctx.AdmMsgKey = ValMsgKey{"E", "B", "all", "B", 0, "A", 0};
    // UpdateStatus works on this connection, not on those of SetDbConnections; tests swap or drop
    // it to make the save fail.
    Tamblin().gCn = cn_;
    PutNotices();
  }

  void TearDown() override {
    Notifier::SetCurrent(previous_notifier_);
    ResetNoticeContext();
    ResetTamblinState();
  }

  // Notices 100 and its pair in status "07", with summary rows; no findings.
  void PutNotices() {
    // The tests with case tables call this again for each case, so the rows of the case before,
    // its summary among them, must go first.
    for (const char* table : {"DELETE FROM notice", "DELETE FROM com_el", "DELETE FROM vr_rep_det",
                              "DELETE FROM vr_rep_com"}) {
      cn_->Execute(table);
    }
    for (int32_t id : {100, kPaired}) {
      // st_prv and f_val stay Null, which is how the tests recognise a notice that UpdateStatus
      // has not touched.
      cn_->Execute("INSERT INTO notice (ntc_id, st_cur) VALUES (?, '07')", {Value(id)});
      cn_->Execute("INSERT INTO com_el (ntc_id, st_cur) VALUES (?, '07')", {Value(id)});
      cn_->Execute("INSERT INTO vr_rep_com (ntc_id) VALUES (?)", {Value(id)});
    }
  }

  // Adds count findings under one val_no and rule, numbered on from the notice's highest seq_no so
  // that successive calls do not collide: 2 fatal findings take 1 and 2, then 5 warnings take 3 to
  // 7. A count of 0 adds nothing.
  void AddFindings(int32_t ntc_id, const std::string& sever_code, int count) {
    const Value max = cn_->Scalar("SELECT max(seq_no) FROM vr_rep_det WHERE ntc_id = ?", {Value(ntc_id)});
    // max() over no rows is Null: the first finding of a notice gets number 1.
    const int first = max.IsNull() ? 1 : basic::CInt(max) + 1;
    for (int i = 0; i < count; ++i) {
      cn_->Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code) VALUES (?, 5, '1', ?, ?)",
                   {Value(ntc_id), Value(static_cast<int16_t>(first + i)), Value(sever_code)});
    }
  }

  NoticeStatus StatusOf(int32_t ntc_id) {
    auto rs = cn_->OpenRecordset("SELECT st_cur, st_prv, f_val FROM notice WHERE ntc_id = ?",
                                 RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(ntc_id)});
    return NoticeStatus{Shown(rs->Field(0)), Shown(rs->Field(1)), Shown(rs->Field(2)),
                        Shown(cn_->Scalar("SELECT st_cur FROM com_el WHERE ntc_id = ?", {Value(ntc_id)}))};
  }

  bool Server() { return GetParam() == TestBackend::Postgres; }

  // A second connection to the same database that refuses writes, while cn_ stays writable. SQLite
  // finds the database by its file name, hence create=false: it must exist already.
  std::shared_ptr<Connection> ReadOnlyConnection() {
    if (Server()) return OdbcConnection::Open(PostgresDsn(), "", "", /*read_only=*/true);
    return SqliteConnection::Open(cn_->Name(), /*create=*/false, /*read_only=*/true);
  }

  // Declared before cn_ because members are destroyed in reverse order: the fixture lets go of its
  // connection before the directory given to the database goes.
  TempDir dir_;
  std::shared_ptr<Connection> cn_;
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_notifier_;
};

TEST_P(ValInitEndOfRunTest, TerminCountsTheFindingsAndRecordsTheSummary) {
  struct Case {
    int fatal, warning, other;
    const char* text;
  };
  // Findings of another severity (" " when their message row is missing,
  // "?" when it has none) never make a report free of errors: they count
  // under their own heading, apart from the fatal and warning counts.
  const Case cases[] = {
      {0, 0, 0, "Validation ended. v6.2.1; NO ERRORS FOUND"},
      {0, 0, 3, "Validation ended with findings. v6.2.1; ERRORS F/W: 0/0; OTHER FINDINGS: 3"},
      {2, 5, 2, "Validation ended with findings. v6.2.1; ERRORS F/W: 2/5; OTHER FINDINGS: 2"},
      {1, 0, 0, "Validation ended with findings. v6.2.1; ERRORS F/W: 1/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PutNotices();
    AddFindings(100, "F", c.fatal);
    AddFindings(100, "W", c.warning);
    // The other findings are split between both odd severities, the odd one going to "?": 3 become
    // 2 of "?" and 1 of " ".
    AddFindings(100, "?", (c.other + 1) / 2);
    AddFindings(100, " ", c.other / 2);
    cValInit end;
    end.Termin(100);
    EXPECT_EQ(end.FatalCount(), c.fatal);
    EXPECT_EQ(end.WarningCount(), c.warning);
    EXPECT_TRUE(cn_->Scalar("SELECT d_end FROM vr_rep_com WHERE ntc_id = 100").IsDate());
    // Termin closes the report of its own notice alone; the pair's stays open.
    EXPECT_TRUE(cn_->Scalar("SELECT d_end FROM vr_rep_com WHERE ntc_id = ?", {Value(kPaired)}).IsNull());

    // AddFindings writes under val_no 5, so val_no 0 selects the summary alone. The count below is
    // needed because the recordset checks look at the first row only.
    auto rs = cn_->OpenRecordset("SELECT * FROM vr_rep_det WHERE ntc_id = 100 AND val_no = 0",
                                 RecordsetType::Snapshot, LockType::ReadOnly);
    ASSERT_EQ(basic::CDbl(cn_->Scalar("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 100 AND val_no = 0")), 1);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Field("rul_id").RawString(), " ");
    EXPECT_EQ(rs->Field("msg_txt").RawString(), c.text);
    EXPECT_EQ(rs->Field("sever_code").RawString(), "I");
    // A summary belongs to no beam, group or field: these columns are Null, while the text columns
    // checked after them hold one blank.
    for (const char* column : {"beam_name", "emi_rcp", "grp_id", "seq_no_rec"}) {
      EXPECT_TRUE(rs->Field(column).IsNull()) << column;
    }
    for (const char* column : {"table_name", "field_name", "value_val"}) {
      EXPECT_EQ(rs->Field(column).RawString(), " ") << column;
    }
  }
}

// A run that keeps earlier rows (mode "O") finds the summary of the run
// before: a summary is no finding.
TEST_P(ValInitEndOfRunTest, AnEarlierSummaryIsNoFinding) {
  cValInit().Termin(100);
  // Meets the summary row of the first call, of severity "I". Were it counted, this text would end
  // in "OTHER FINDINGS: 1" and only one row would match below.
  cValInit().Termin(100);
  EXPECT_EQ(basic::CLng(cn_->Scalar("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 100 AND msg_txt = "
                                    "'Validation ended. v6.2.1; NO ERRORS FOUND'")),
            2);
}

TEST_P(ValInitEndOfRunTest, ASummaryThatCannotBeRecordedRaisesTheRunningBase) {
  AddFindings(100, "F", 1);
  CurNtc().ErrBase = 7720;  // the base of the class that ran last
  // Takes away the connection the summary is written through; cn_ itself stays open.
  CurNtc().ValDbCn.reset();
  cValInit end;
  try {
    end.Termin(100);
    FAIL() << "the lost summary was not raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), 7720);
    EXPECT_EQ(e.Source().rfind("Routine CreateRunTimeMsgParam in cErrMsg class;  ", 0), 0u) << e.Source();
  }
  // The findings were counted before the summary was attempted, so the count outlives the failure.
  EXPECT_EQ(end.FatalCount(), 1);
}

// A large earth-station notice passes 32,767 findings: counted whole.
TEST_P(ValInitEndOfRunTest, CountsPast32767AreExact) {
  // 32768 is one past the 16-bit limit: the first pair passes it in a single count, the second
  // only in the sum of both, the third has a fatal count well beyond it.
  for (const auto& [fatal, warning] : {std::pair{0, 32768}, std::pair{16384, 16384}, std::pair{40001, 3}}) {
    SCOPED_TRACE(fatal);
    PutNotices();
    // Many findings at once, spread over val_no so that seq_no stays 16-bit.
    auto add = [this](int count, char sever_code) {
      const std::string letter(1, sever_code);
      // Row i runs from 0 to count - 1 and gets val_no i / 1000 and seq_no i % 1000 + 1: i = 40000
      // gives 40 and 1. The letter is also the rule id, which keeps fatal and warning rows with
      // the same two numbers apart.
      cn_->Execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code) "
                   "SELECT 100, i / 1000, '" + letter + "', i % 1000 + 1, '" + letter + "' FROM n",
                   {Value(count - 1)});
    };
    // The recursion yields its starting row i = 0 whatever the limit, so a count of 0 would still
    // insert one finding.
    if (fatal > 0) add(fatal, 'F');
    add(warning, 'W');
    cValInit end;
    end.Termin(100);
    EXPECT_EQ(end.FatalCount(), fatal);
    EXPECT_EQ(end.WarningCount(), warning);
    // The first 1000 findings of each severity have val_no 0 here, so the blank rule id is what
    // singles out the summary.
    EXPECT_EQ(basic::CStr(cn_->Scalar("SELECT msg_txt FROM vr_rep_det WHERE ntc_id = 100 AND val_no = 0 AND rul_id = ' '")),
              fmt::format("Validation ended with findings. v6.2.1; ERRORS F/W: {}/{}", fatal, warning));
  }
}

TEST_P(ValInitEndOfRunTest, UpdateStatusWritesTheOutcomeOnTheServerDatabaseOnly) {
  ASSERT_EQ(cValInit::IsServerDatabase(*cn_), Server());
  const NoticeStatus untouched{"07", "<null>", "<null>", "07"};
  struct Case {
    const char* name;
    int32_t ntc_id;
    int fatal, warning;
    bool termin;
    NoticeStatus notice, paired;  // 100 and its pair, on the server database
  };
  // Fatal findings outrank warnings (F over W), and either gives status 31. Without findings the
  // validated notice gets 08, and the notice 100 below a validated pair gets 06. Validating 100
  // leaves its pair alone. The old 07 moves to st_prv. In the last case the four fatal findings go
  // unseen: UpdateStatus goes by the counts Termin gathered, still 0 here, and does not read the
  // report.
  const Case cases[] = {
      {"fatal", 100, 1, 3, true, {"31", "07", "F", "31"}, untouched},
      {"warnings on the pair", kPaired, 0, 2, true, {"31", "07", "W", "31"}, {"31", "07", "W", "31"}},
      {"clean on the pair", kPaired, 0, 0, true, {"06", "07", "C", "06"}, {"08", "07", "C", "08"}},
      {"before Termin", 100, 4, 0, false, {"08", "07", "C", "08"}, untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutNotices();
    AddFindings(c.ntc_id, "F", c.fatal);
    AddFindings(c.ntc_id, "W", c.warning);
    cValInit end;
    if (c.termin) end.Termin(c.ntc_id);
    end.UpdateStatus(c.ntc_id);
    EXPECT_EQ(StatusOf(100), Server() ? c.notice : untouched);
    EXPECT_EQ(StatusOf(kPaired), Server() ? c.paired : untouched);
    const Value d_upd = cn_->Scalar("SELECT d_upd FROM notice WHERE ntc_id = ?", {Value(c.ntc_id)});
    if (Server()) {
      ASSERT_TRUE(d_upd.IsDate());
      EXPECT_EQ(d_upd.RawDouble(), basic::Today());
      EXPECT_EQ(cn_->Scalar("SELECT d_st_cur FROM notice WHERE ntc_id = ?", {Value(c.ntc_id)}).RawDouble(),
                basic::Today());
    } else {
      EXPECT_TRUE(d_upd.IsNull());
    }
  }
  // Neither a successful save nor a database left alone tells the user anything.
  EXPECT_TRUE(notifier_->Messages().empty());
}

TEST_P(ValInitEndOfRunTest, AFailedSaveIsShownAndRaised) {
  Tamblin().gCn = ReadOnlyConnection();
  try {
    cValInit().UpdateStatus(100);
    // Reached on SQLite only: UpdateStatus writes nothing there, so a read-only connection does
    // not matter.
    EXPECT_FALSE(Server()) << "the failed save was not raised";
  } catch (const Error& e) {
    EXPECT_TRUE(Server());
    EXPECT_EQ(e.Number(), cValInit::kErrBase);
    EXPECT_EQ(e.Description(), "Notice save error for 100 ! Database or Recordset not updatable.");
  }
  EXPECT_EQ(notifier_->Texts(), Server() ? std::vector<std::string>{"Notice save error for 100 ! Database or "
                                                                    "Recordset not updatable."}
                                         : std::vector<std::string>{});
  Tamblin().gCn = cn_;
  // The failed save left nothing half done: both tables are as PutNotices filled them.
  EXPECT_EQ(StatusOf(100), (NoticeStatus{"07", "<null>", "<null>", "07"}));
}

// A CRD notice whose base notice is not in the database (here 999, and 0
// for the id 200000000 itself): the CRD notice takes its outcome, the user
// is told the base notice's status was not updated, and nothing is raised.
TEST_P(ValInitEndOfRunTest, APairedNoticeWithoutARowIsToldOfAndNotRaised) {
  for (const int32_t ntc_id : {200000999, 200000000}) {
    SCOPED_TRACE(ntc_id);
    PutNotices();
    // Otherwise the message about the first id would still be counted for the second.
    notifier_->Clear();
    cn_->Execute("INSERT INTO notice (ntc_id, st_cur) VALUES (?, '07')", {Value(ntc_id)});
    cn_->Execute("INSERT INTO com_el (ntc_id, st_cur) VALUES (?, '07')", {Value(ntc_id)});
    cn_->Execute("INSERT INTO vr_rep_com (ntc_id) VALUES (?)", {Value(ntc_id)});
    AddFindings(ntc_id, "W", 1);
    cValInit end;
    end.Termin(ntc_id);
    EXPECT_NO_THROW(end.UpdateStatus(ntc_id));
    const int32_t paired = ntc_id - 200000000;
    const NoticeStatus expected =
        Server() ? NoticeStatus{"31", "07", "W", "31"} : NoticeStatus{"07", "<null>", "<null>", "07"};
    EXPECT_EQ(StatusOf(ntc_id), expected);
    // The missing base notice is not created on the way.
    EXPECT_EQ(basic::CLng(cn_->Scalar("SELECT count(*) FROM notice WHERE ntc_id = ?", {Value(paired)})), 0);
    if (!Server()) {
      EXPECT_TRUE(notifier_->Messages().empty());
      continue;
    }
    ASSERT_EQ(notifier_->Messages().size(), 1u);
    EXPECT_EQ(notifier_->Messages()[0].title, "Notice status");
    EXPECT_EQ(notifier_->Messages()[0].text,
              fmt::format("Notice save error for {0} ! Notice {0}, paired with notice {1} (a notice of id 200000000 "
                          "and above shares its outcome with the notice 200000000 below it), has no row: its status "
                          "was not updated.",
                          paired, ntc_id));
  }
}

TEST_P(ValInitEndOfRunTest, ANoticeWithoutARowOrAConnectionRaises) {
  // The number of the error UpdateStatus raised, or 0 when it returned normally.
  auto number = [](int32_t ntc_id) {
    try {
      cValInit().UpdateStatus(ntc_id);
    } catch (const Error& e) {
      return e.Number();
    }
    return 0;
  };
  // Without a row only the server database raises, since elsewhere the notice is not written.
  EXPECT_EQ(number(4711), Server() ? err::kObjectNotSet : 0);
  Tamblin().gCn.reset();
  // Without a connection both backends raise, although notice 100 has its row: there is nothing to
  // tell the kind of database from.
  EXPECT_EQ(number(100), err::kObjectNotSet);
}

INSTANTIATE_TEST_SUITE_P(Backends, ValInitEndOfRunTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
