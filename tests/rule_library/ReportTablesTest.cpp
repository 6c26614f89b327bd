// The report steps at the start of a run, once per backend: missing report
// tables are created, the notice's earlier rows cleared by mode, the header
// row written once, and a failing step recorded and raised.
#include "ReportTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "Error.h"
#include "NoticeContext.h"
#include "Recordset.h"
#include "SchemaScripts.h"
#include "TestDatabases.h"
#include "cErrMsg.h"
#include "cValInit.h"

namespace nimbrel {
namespace {

// Runs the report preparation of cValInit against a freshly made database of each backend and
// reads the outcome back with plain SQL. SetUp creates just the notice and vr_val_msg tables, so
// each test decides whether vr_rep_com and vr_rep_det exist before PrepareReportTables is called.
// That call takes no connection: it finds the database through the shared notice context, which is
// why SetUp fills the context and TearDown resets it. Failures are checked twice, as the raised
// Error and as a row in vr_rep_det.
class ReportTablesTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    ResetNoticeContext();
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    RunDdl(*cn_, TableDdl(NoticeSchemaDdl(), "notice"));
    RunDdl(*cn_, TableDdl(RulesSchemaDdl(), "vr_val_msg"));
    // The failing-step test expects this text in its finding. Language, kind, notice code, emi_rcp
    // and val_no equal those of AdmMsgKey below; rule id 'R' and sequence number 4 differ from the
    // key's 'A' and 0.
    cn_->Execute(
        "INSERT INTO vr_val_msg (\"language\", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code,"
        " msg_txt) VALUES ('E', 'B', 'all', 'B', 0, 'R', 4, 'F', 'Report header not cleared')");
    SetDbConnections(cn_, cn_, nullptr);
    NoticeContext& ctx = CurNtc();
    ctx.ErrBase = cValInit::kErrBase;
    ctx.ValLanguage = "E";
    ctx.AdmMsgKey = ValMsgKey{"E", "B", "all", "B", 0, "A", 0};
    ctx.CurMsgEmiRcp = " ";
  }

  void TearDown() override { ResetNoticeContext(); }

  void CreateReportTables() {
    RunDdl(*cn_, TableDdl(NoticeSchemaDdl(), "vr_rep_com"));
    RunDdl(*cn_, TableDdl(NoticeSchemaDdl(), "vr_rep_det"));
  }

  // Picks one of two fixed statements, so a table name other than vr_rep_com counts the rows of
  // vr_rep_det.
  int64_t Count(const std::string& table, int32_t ntc_id) {
    const std::string sql = table == "vr_rep_com" ? "SELECT count(*) FROM vr_rep_com WHERE ntc_id = ?"
                                                  : "SELECT count(*) FROM vr_rep_det WHERE ntc_id = ?";
    return static_cast<int64_t>(basic::CDbl(cn_->Scalar(sql, {Value(ntc_id)})));
  }

  std::string OperId(int32_t ntc_id) {
    return basic::ToText(cn_->Scalar("SELECT oper_id FROM vr_rep_com WHERE ntc_id = ?", {Value(ntc_id)}));
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

TEST_P(ReportTablesTest, ARunOnADatabaseWithoutReportTablesCreatesThem) {
  ASSERT_FALSE(cn_->TableExists("vr_rep_com"));
  ASSERT_FALSE(cn_->TableExists("vr_rep_det"));
  cValInit().PrepareReportTables(100, "B", "oper1");
  // Both checks compare whole vectors, so the order of the columns and of the key parts matters as
  // well as their names.
  EXPECT_EQ(cn_->TableColumns("vr_rep_com"),
            (std::vector<std::string>{"ntc_id", "language", "spa_earth", "oper_id", "st_cur", "d_val", "d_start",
                                      "d_end"}));
  EXPECT_EQ(cn_->PrimaryKey("vr_rep_det"), (std::vector<std::string>{"ntc_id", "val_no", "rul_id", "seq_no"}));

  auto rs = cn_->OpenRecordset("SELECT * FROM vr_rep_com WHERE ntc_id = 100", RecordsetType::Snapshot,
                               LockType::ReadOnly);
  ASSERT_FALSE(rs->Eof());
  EXPECT_EQ(rs->Field("language").RawString(), "E");
  EXPECT_EQ(rs->Field("oper_id").RawString(), "oper1");
  EXPECT_TRUE(rs->Field("d_val").IsDate());
  EXPECT_TRUE(rs->Field("d_start").IsDate());
  EXPECT_TRUE(rs->Field("d_end").IsNull());

  // The tables the run made take findings, and a second run keeps them.
  int32_t nbr = 0;
  std::string src, dscr, flag;
  cErrMsg().CreateAdmMsg(100, " ", " ", 0, "notice", " ", Value(" "), 1, nbr, src, dscr, flag);
  EXPECT_EQ(flag, " ") << dscr;
  EXPECT_EQ(Count("vr_rep_det", 100), 1);
  // The marker has to survive the call: on an existing table CreateRepDetTable leaves the flag as
  // it was given and keeps the one finding.
  flag = "X";
  CreateRepDetTable(nbr, src, dscr, flag);
  EXPECT_EQ(flag, "X");
  EXPECT_EQ(Count("vr_rep_det", 100), 1);
}

TEST_P(ReportTablesTest, EarlierRowsAreClearedInModeBOnly) {
  struct Case {
    const char* mode;
    bool cleared;
  };
  // ' B' with a leading blank keeps the earlier rows, so the mode is compared as it stands,
  // without trimming.
  for (const Case c : {Case{"B", true}, Case{"O", false}, Case{" B", false}}) {
    SCOPED_TRACE(c.mode);
    // Notice 200's rows survive each case, so without the drop the next insert into vr_rep_det
    // would break its primary key.
    cn_->Execute("DROP TABLE IF EXISTS vr_rep_com");
    cn_->Execute("DROP TABLE IF EXISTS vr_rep_det");
    CreateReportTables();
    for (int32_t ntc_id : {100, 200}) {
      cn_->Execute("INSERT INTO vr_rep_com (ntc_id, oper_id) VALUES (?, 'old')", {Value(ntc_id)});
      cn_->Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no) VALUES (?, 5, '1', 1)",
                   {Value(ntc_id)});
    }
    cValInit().PrepareReportTables(100, c.mode, "new");
    // In mode B the old finding goes (1 to 0) and the header is replaced: its count is 1 either
    // way, so oper_id has to tell 'new' from 'old'.
    EXPECT_EQ(Count("vr_rep_det", 100), c.cleared ? 0 : 1);
    EXPECT_EQ(Count("vr_rep_com", 100), 1);
    EXPECT_EQ(OperId(100), c.cleared ? "new" : "old");  // an existing header row is left alone
    EXPECT_EQ(Count("vr_rep_det", 200), 1);
    EXPECT_EQ(OperId(200), "old");
  }
}

TEST_P(ReportTablesTest, AFailingStepIsRecordedThenRaised) {
  // A header table whose rows cannot be deleted.
  RunDdl(*cn_, TableDdl(NoticeSchemaDdl(), "vr_rep_det"));
  // Some databases pass a DELETE on a simple view through to its table. DISTINCT rules that out,
  // so the clearing fails on each backend.
  cn_->Execute("CREATE VIEW vr_rep_com AS SELECT DISTINCT ntc_id FROM notice");
  cn_->Execute("INSERT INTO notice (ntc_id) VALUES (100)");
  // The finding takes its val_no from the context, so 17 must come back from vr_rep_det below.
  CurNtc().CurValNo = 17;
  try {
    cValInit().PrepareReportTables(100, "B", "oper1");
    FAIL() << "the failed clearing was not raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), cValInit::kErrBase);
    EXPECT_EQ(e.Source(), "Function ClearRepComm in Init class failed  ");
    // The database's own reason: the table is a view.
    EXPECT_EQ(e.Description().rfind("The notice's earlier report could not be cleared from table vr_rep_com: ", 0), 0u)
        << e.Description();
    EXPECT_NE(e.Description().find("view"), std::string::npos) << e.Description();
  }
  EXPECT_EQ(CurNtc().CurRulId, "R");
  auto rs = cn_->OpenRecordset("SELECT * FROM vr_rep_det WHERE ntc_id = 100", RecordsetType::Snapshot,
                               LockType::ReadOnly);
  ASSERT_EQ(Count("vr_rep_det", 100), 1);
  ASSERT_FALSE(rs->Eof());
  EXPECT_EQ(basic::CInt(rs->Field("val_no")), 17);
  EXPECT_EQ(rs->Field("rul_id").RawString(), "R");
  EXPECT_EQ(rs->Field("msg_txt").RawString(), "Report header not cleared");
  EXPECT_EQ(rs->Field("table_name").RawString(), "vr_rep_com");
}

TEST_P(ReportTablesTest, WhenTheFindingCannotBeStoredTheRecordersErrorIsRaised) {
  // Without this connection the tables cannot be created and the failure cannot be recorded
  // either, so the error that arrives names CreateRunTimeMsg instead of the creating step.
  CurNtc().NtcDbCn.reset();
  try {
    cValInit().PrepareReportTables(100, "B", "oper1");
    FAIL() << "the failed creation was not raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), cValInit::kErrBase);
    EXPECT_EQ(e.Source().rfind("Routine CreateRunTimeMsg in cErrMsg class;  ", 0), 0u) << e.Source();
  }
  EXPECT_EQ(CurNtc().CurErrNbr, err::kObjectNotSet);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportTablesTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
