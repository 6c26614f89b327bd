/*
 * Checks the history rows written for a notice after validation: how many, with which number and
 * status, and what happens when one cannot be saved. The tests put findings in the report table,
 * fill in the facts of the run and call WriteHistory, then read the history table back as one
 * string. The database type in the facts decides whether the status is taken from them or worked
 * out from the findings.
 */
#include "HistoryWriter.h"

#include <gtest/gtest.h>

#include "BasicRuntime.h"
#include "Error.h"
#include "FrontEndTestFiles.h"
#include "NoticeQueries.h"
#include "RecordingNotifier.h"
#include "Recordset.h"
#include "SqliteConnection.h"
#include "TamblinState.h"

namespace nimbrel {
namespace {

class HistoryWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cn_ = SqliteConnection::Open(test::CopyDemo(dir_, "demo_notices.db3"), false, false);
    ResetTamblinState();
    // Set after the reset, so that the global state and the NoticeQueries passed to the writer
    // share one connection to the demo copy.
    Tamblin().gCn = cn_;
    previous_ = Notifier::SetCurrent(notifier_);
    facts_.oper_id = "TESTER";
    facts_.version_lit = "6.0.0";
    facts_.rule_lib_date = basic::DateSerial(2011, 3, 3);
  }
  void TearDown() override {
    Notifier::SetCurrent(previous_);
    ResetTamblinState();
  }

  // Rule and sequence number are fixed, so val_no is what tells the findings of one notice apart.
  void AddFinding(int32_t ntc_id, int16_t val_no, const char* sever) {
    cn_->Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code) VALUES (?, ?, '1', 1, ?)",
                 {Value(ntc_id), Value(val_no), Value(sever)});
  }

  // "ntc_id seq_no st_cur oper_id|" per history row, in key order.
  std::string Rows() {
    auto rs = cn_->OpenRecordset("SELECT ntc_id, seq_no, st_cur, oper_id FROM history ORDER BY ntc_id, seq_no");
    std::string out;
    for (; !rs->Eof(); rs->MoveNext()) {
      out += basic::CStr(rs->Field(0)) + " " + basic::CStr(rs->Field(1)) + " " + basic::CStr(rs->Field(2)) + " " +
             basic::CStr(rs->Field(3)) + "|";
    }
    return out;
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
  HistoryFacts facts_;
};

TEST_F(HistoryWriterTest, DatabaseFileKeepsTheNoticeStatusAndCountsFindings) {
  AddFinding(126500001, 1, "F");
  AddFinding(126500001, 2, "W");
  AddFinding(126500001, 3, "W");
  facts_.db_type = "Access";
  facts_.cur_st = "07";
  HistoryWriter::WriteHistory(NoticeQueries(cn_), facts_, 126500001);
  EXPECT_EQ(Rows(), "126500001 1 07 TESTER|");
  // Reads without a WHERE clause, which is sound because Rows() has just shown that the table
  // holds a single row.
  const std::string text = basic::CStr(cn_->Scalar("SELECT hist_text FROM history"));
  EXPECT_TRUE(text.starts_with("NIMBREL ver. 6.0.0 , ")) << text;
  // One F and two W findings were added, hence 1/2.
  EXPECT_TRUE(text.ends_with("; Errors F/W: 1/2")) << text;
  EXPECT_NE(text.find("2011"), std::string::npos) << text;
}

TEST_F(HistoryWriterTest, ServerStatusFromTheCounts) {
  facts_.db_type = "Ingres";
  HistoryWriter::WriteHistory(NoticeQueries(cn_), facts_, 126500002);
  AddFinding(126500003, 1, "W");
  HistoryWriter::WriteHistory(NoticeQueries(cn_), facts_, 126500003);
  // cur_st is left unset, so the status comes from the findings: none gives 08, a single W gives
  // 31.
  EXPECT_EQ(Rows(), "126500002 1 08 TESTER|126500003 1 31 TESTER|");
}

TEST_F(HistoryWriterTest, SecondServerRowIsNumberedInTheNoticesOwnHistory) {
  // An id kept from another notice would number the second row 1 again and
  // collide with the first.
  facts_.db_type = "Ingres";
  HistoryWriter::WriteHistory(NoticeQueries(cn_), facts_, 200000005);
  // One call writes both rows for this id, first 08 and then 06, numbered 1 and 2.
  EXPECT_EQ(Rows(), "200000005 1 08 TESTER|200000005 2 06 TESTER|");
  EXPECT_TRUE(notifier_->Texts().empty());

  HistoryWriter::WriteHistory(NoticeQueries(cn_), facts_, 199999999);
  // This id gets one row only. It sorts first because Rows() orders by ntc_id, and the two earlier
  // rows are unchanged.
  EXPECT_EQ(Rows(), "199999999 1 08 TESTER|200000005 1 08 TESTER|200000005 2 06 TESTER|");
}

TEST_F(HistoryWriterTest, ARowThatCannotBeSavedIsToldTriedOnAndRaised) {
  // The first row is refused, the second still written, then the failure raised.
  cn_->Execute("CREATE TRIGGER injected BEFORE INSERT ON history WHEN NEW.st_cur = '08' "
               "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
  facts_.db_type = "Ingres";
  try {
    HistoryWriter::WriteHistory(NoticeQueries(cn_), facts_, 200000005);
    ADD_FAILURE() << "a history row that could not be saved passed unnoticed";
  } catch (const Error& e) {
    EXPECT_NE(e.Description().find("History save error for 200000005 ! "), std::string::npos) << e.Description();
    EXPECT_NE(e.Description().find("injected failure"), std::string::npos) << e.Description();
  }
  // The 06 row has number 1 here, not 2 as in the test above: the refused 08 row was not saved, so
  // it does not count towards the numbering.
  EXPECT_EQ(Rows(), "200000005 1 06 TESTER|");
  ASSERT_EQ(notifier_->Texts().size(), 1u);
  // rfind from position 0 matches only at the start, so the message must begin with this text,
  // while the raised description need only contain it.
  EXPECT_EQ(notifier_->Texts()[0].rfind("History save error for 200000005 ! ", 0), 0u) << notifier_->Texts()[0];
}

}  // namespace
}  // namespace nimbrel
