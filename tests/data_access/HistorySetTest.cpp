// The history record set (family C2 with `order`), on both backends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "SettingsFile.h"
#include "cHISTORYset.h"

namespace nimbrel {
namespace {

// Notice 10 starts with history rows 1 to 4 and notice 20 with none, which gives the numbering
// tests a filled and an empty start. The history rows carry status '01', unlike either notice, so
// a status copied from the notice can be told apart. Tests go through Init or AddNew, the current
// record and Save, then read the table back.
class HistorySetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    if (IsSkipped()) return;
    Exec("INSERT INTO notice (ntc_id, st_cur) VALUES (10, '07')");
    Exec("INSERT INTO notice (ntc_id, st_cur) VALUES (20, '05')");
    for (int seq : {1, 2, 3, 4}) {
      Exec("INSERT INTO history (ntc_id, seq_no, oper_id, st_cur, hist_text) VALUES (10, ?, 'OP', '01', ?)",
           {Value(int16_t(seq)), Value("event " + std::to_string(seq))});
    }
  }

  // Walks from the current row to the end and joins the numbers, so rows 4, 3, 2, 1 give "4321".
  // The set is left past its last row: call Init again before using its current record.
  static std::string Seqs(cHISTORYset& set) {
    std::string out;
    while (!set.Eof()) {
      out += basic::CStr(set.CurrentObject()->seq_no());
      set.Reposition("NEXT");
    }
    return out;
  }
  int64_t Rows(int32_t ntc_id) { return Count("SELECT COUNT(*) FROM history WHERE ntc_id = ?", {Value(ntc_id)}); }

  cHISTORYset set_;
};

TEST_P(HistorySetTest, ListsNewestFirstUnlessOrderSaysOtherwise) {
  EXPECT_EQ(set_.order(), "desc");
  struct Case {
    const char* order;
    const char* seqs;
  };
  // The match on "desc" is exact: an empty order and the upper-case "DESC" both list from 1
  // upwards.
  const Case cases[] = {{"desc", "4321"}, {"asc", "1234"}, {"", "1234"}, {"DESC", "1234"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    set_.order(c.order);
    set_.Init(Value(10), Value::Null());
    EXPECT_EQ(Seqs(set_), c.seqs);
  }
}

TEST_P(HistorySetTest, AddNewNumbersTheNewRowAndSaveWritesIt) {
  struct Case {
    int32_t ntc_id;
    int expected_seq;
  };
  // Numbering goes on from the notice's own rows: none for notice 20 gives 1, and 1 to 4 for
  // notice 10 gives 5.
  for (const Case c : {Case{20, 1}, Case{10, 5}}) {
    SCOPED_TRACE(c.ntc_id);
    cHISTORYset set;
    set.AddNew(c.ntc_id);
    auto h = set.CurrentObject();
    EXPECT_EQ(h->seq_no().NumberAsDouble(), c.expected_seq);
    // Int drops the time of day, so the new record must hold today's date with no fraction.
    EXPECT_EQ(h->d_hist().RawDouble(), basic::Int(basic::Now()));
    EXPECT_EQ(Text(h->oper_id()), basic::Left(basic::UCase(GetNetUserName()), 8));
    h->hist_text(Value("validated"));
    set.Save();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM history WHERE ntc_id = ? AND seq_no = ? AND hist_text = 'validated'",
                    {Value(c.ntc_id), Value(c.expected_seq)}),
              1);
  }
}

TEST_P(HistorySetTest, SaveFillsAnEmptyStatusAndAZeroDate) {
  struct Case {
    Value st_cur;
    const char* written;
  };
  // An empty or Null status takes the notice's st_cur, '05' for notice 20, while a given '08' is
  // kept.
  const Case cases[] = {{Value(""), "05"}, {Value::Null(), "05"}, {Value("08"), "08"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.st_cur.Debug());
    // Clearing the rows makes AddNew number each case's row 1, which the later Init(20, 1) depends
    // on.
    Exec("DELETE FROM history WHERE ntc_id = 20");
    cHISTORYset set;
    set.AddNew(20);
    auto h = set.CurrentObject();
    h->st_cur(c.st_cur);
    h->d_hist(Value::Date(0));
    set.Save();
    EXPECT_EQ(Text(h->st_cur()), c.written);  // the record too
    EXPECT_EQ(h->d_hist().RawDouble(), basic::Int(basic::Now()));
    // Reading the row again shows that the filled values went to the table as well as to the
    // record in memory.
    set.Init(Value(20), Value(1));
    EXPECT_EQ(Text(set.CurrentObject()->st_cur()), c.written);
    EXPECT_EQ(set.CurrentObject()->d_hist().RawDouble(), basic::Int(basic::Now()));
  }
}

TEST_P(HistorySetTest, RemoveALLDeletesFromTheCurrentRow) {
  set_.order("asc");
  set_.Init(Value(10), Value::Null());
  // In ascending order the last row is number 4, so RemoveALL from here deletes one row and leaves
  // three. After a new Init it starts at the first row and clears the notice.
  set_.Reposition("LAST");
  set_.RemoveALL();
  EXPECT_EQ(Rows(10), 3);
  set_.Init(Value(10), Value::Null());
  set_.RemoveALL();
  EXPECT_EQ(Rows(10), 0);
}

TEST_P(HistorySetTest, RepositionSearchesTheLeadingNumber) {
  set_.Init(Value(10), Value::Null());
  // Text after the number is ignored, so "3 rows" finds row 3. Text without a number searches for
  // 0, which no row has, and the set ends up at Eof.
  set_.Reposition("3 rows");
  EXPECT_EQ(set_.NoMatch(), 0);
  EXPECT_EQ(set_.CurrentObject()->seq_no().NumberAsDouble(), 3);
  set_.Reposition("abc");  // seq_no 0
  EXPECT_EQ(set_.NoMatch(), -1);
  EXPECT_EQ(set_.Eof(), -1);
}

TEST_P(HistorySetTest, MergeOptionRefusesWithTheClassesOwnSources) {
  set_.Init(Value(10), Value::Null());
  Tamblin().gMergeOption = true;
  // RemoveALL reports the same source as Remove, so the source alone does not tell the two calls
  // apart.
  const std::pair<std::function<void()>, const char*> calls[] = {
      {[&] { set_.AddNew(10); }, "chistoryset:AddNew"},
      {[&] { set_.AddNew_hist_del(10); }, "chistoryset:AddNew_hist_del"},
      {[&] { set_.Remove(); }, "chistoryset:REMOVE"},
      {[&] { set_.RemoveALL(); }, "chistoryset:REMOVE"},
  };
  for (const auto& [call, source] : calls) {
    SCOPED_TRACE(source);
    auto e = Caught(call);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), err::kObjectErrorBase + 532);
    EXPECT_EQ(e->Source(), source);
  }
  EXPECT_EQ(Rows(10), 4);
}

TEST_P(HistorySetTest, DeletedHistoryTableTakesTheSameMembers) {
  set_.AddNew_hist_del(10);
  EXPECT_EQ(set_.CurrentObject()->seq_no().NumberAsDouble(), 1);  // numbered within hist_del
  set_.CurrentObject()->hist_text(Value("deleted"));
  // Save writes to the table AddNew_hist_del chose: the row turns up in hist_del and history keeps
  // its four.
  set_.Save();
  cHISTORYset deleted;
  deleted.Init_hist_del(Value(10), Value::Null());
  EXPECT_EQ(deleted.count(), 1);
  EXPECT_EQ(Text(deleted.CurrentObject()->hist_text()), "deleted");
  EXPECT_EQ(Rows(10), 4);
}

TEST_P(HistorySetTest, RenumberingGivesTheRowsOneTwoThree) {
  // Rows 2 and 4 remain and become 1 and 2. Finding "event 4" under number 2 shows that the rows
  // keep their order and their text.
  Exec("DELETE FROM history WHERE ntc_id = 10 AND seq_no IN (1, 3)");
  set_.Renumseq_no(10);
  set_.order("asc");
  set_.Init(Value(10), Value::Null());
  EXPECT_EQ(Seqs(set_), "12");
  set_.Init(Value(10), Value(2));
  EXPECT_EQ(Text(set_.CurrentObject()->hist_text()), "event 4");
}

INSTANTIATE_TEST_SUITE_P(Backends, HistorySetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
