/*
 * Checks what is left in the notice database when a run fails inside a transaction. Rows are
 * written to two report tables and to the notice itself, then FailedRunTransaction::End closes the
 * transaction. The counts afterwards tell which writes outlived it.
 */
#include "FailedRunTransaction.h"

#include <gtest/gtest.h>

#include "BasicRuntime.h"
#include "FrontEndTestFiles.h"
#include "SqliteConnection.h"

namespace nimbrel {
namespace {

TEST(FailedRunTransactionTest, KeepsTheReportRowsAndRollsBackTheRest) {
  TempDir dir;
  auto cn = SqliteConnection::Open(test::CopyDemo(dir, "demo_notices.db3"), false, false);
  cn->Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code) VALUES (126500001, 1, '1', 1, 'F')");
  auto count = [&cn](const char* sql) { return basic::CLng(cn->Scalar(sql)); };

  cn->BeginTrans();
  cn->Execute("INSERT INTO vr_rep_com (ntc_id, oper_id) VALUES (126500001, 'TESTER')");
  cn->Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code) VALUES (126500001, 2, '1', 1, 'W')");
  cn->Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code) VALUES (126500002, 2, '1', 1, 'W')");
  cn->Execute("UPDATE notice SET st_cur = '31' WHERE ntc_id = 126500001");

  EXPECT_EQ(FailedRunTransaction::End(*cn, 126500001), "");

  // The counts below use the same connection, which would see uncommitted rows too, so they prove
  // something only once the transaction is over.
  EXPECT_FALSE(cn->InTransaction());
  // One row was saved before BeginTrans (val_no 1) and one inside it (val_no 2): 1 + 1 = 2.
  EXPECT_EQ(count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 126500001"), 2);
  EXPECT_EQ(count("SELECT count(*) FROM vr_rep_com WHERE ntc_id = 126500001"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 126500002"), 0) << "another notice's rows go";
  EXPECT_EQ(basic::CStr(cn->Scalar("SELECT st_cur FROM notice WHERE ntc_id = 126500001")), "07");
}

TEST(FailedRunTransactionTest, WithoutATransactionNothingChanges) {
  TempDir dir;
  auto cn = SqliteConnection::Open(test::CopyDemo(dir, "demo_notices.db3"), false, false);
  EXPECT_EQ(FailedRunTransaction::End(*cn, 126500001), "");
  EXPECT_FALSE(cn->InTransaction());
}

}  // namespace
}  // namespace nimbrel
