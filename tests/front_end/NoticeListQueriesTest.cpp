/*
 * Checks the queries behind the notice and satellite lists against a throwaway copy of the demo
 * database, and the text of one list line without a database. The fixture opens a copy for each of
 * its tests, so a test may delete and insert rows freely. The demo rows pin exact lists and names,
 * a generated com_el table pins the list's length and filters, and the line formatter is fed its
 * column values directly.
 */
#include "NoticeListQueries.h"

#include <gtest/gtest.h>

#include "Connection.h"
#include "FrontEndTestFiles.h"
#include "SqliteConnection.h"

namespace nimbrel {
namespace {

class NoticeListQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override { cn_ = SqliteConnection::Open(test::CopyDemo(dir_, "demo_notices.db3"), false, false); }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

TEST_F(NoticeListQueriesTest, ListsTheDemoNotices) {
  EXPECT_EQ(NoticeListQueries::NoticeIds(*cn_, false),
            (std::vector<std::string>{"126500001", "126500002", "126500003", "126500004", "126500005", "126500006",
                                      "126500007", "126500008", "126500009", "126500010"}));
  EXPECT_EQ(NoticeListQueries::DbValType(*cn_), "BOTH");  // 126500005 has a plan id
  bool plan = false;
  EXPECT_EQ(NoticeListQueries::ShowNoticeInfo(*cn_, " 126500003", plan), "KERLAN-1");
  EXPECT_FALSE(plan);
  EXPECT_EQ(NoticeListQueries::ShowNoticeInfo(*cn_, "126500004", plan), "MERIDIAN-33W");
  EXPECT_TRUE(plan);
  // plan is still true from 126500004, so this shows that the unknown id did not write to it.
  EXPECT_EQ(NoticeListQueries::ShowNoticeInfo(*cn_, "4711", plan), "");
  EXPECT_TRUE(plan) << "an id without a summary row leaves the kind alone";
  // A text that is no whole number names no notice (126500003.6 is not 126500004).
  for (const char* text : {"126500003.6", "1.265e8", "-126500003", "126500003 1"}) {
    // Reset on each pass: rounding 126500003.6 would reach the plan notice 126500004 and turn this
    // true.
    plan = false;
    EXPECT_EQ(NoticeListQueries::ShowNoticeInfo(*cn_, text, plan), "") << text;
    EXPECT_FALSE(plan) << text;
  }
  EXPECT_EQ(NoticeListQueries::SatNames(*cn_),
            (std::vector<std::string>{"ALDEBARAN-7W", "ALTAIR-NG", "BOREAL-NG", "HESPERIA-13E", "MERIDIAN-33W",
                                      "POLARIS-LEO", "VEGA-30W"}));
  EXPECT_EQ(NoticeListQueries::SatNotices(*cn_, " HESPERIA-13E "),
            (std::vector<std::string>{"126500001 Notif Geo (13.00\xC2\xB0)", "126500003 Notif S:KERLAN-1"}));
  // The apostrophe has to reach the query as part of the name; pasted into the SQL text it would
  // end the literal early.
  EXPECT_TRUE(NoticeListQueries::SatNotices(*cn_, "O'HARA").empty());
}

TEST_F(NoticeListQueriesTest, ListHoldsAtMost51IdsAndServerFilters) {
  cn_->Execute("DELETE FROM com_el");
  for (int i = 1; i <= 70; ++i) {
    // Every seventh in another status, every fifth of reason "A", the last ones at 200000000 and above.
    const int32_t id = i <= 60 ? 1000 + i : 200000000 + i;
    // i = 35 gets both status 02 and reason A, the one row up to 60 that both filters hit; i = 61
    // becomes 200000061.
    cn_->Execute("INSERT INTO com_el (ntc_id, st_cur, ntf_rsn, d_rcv) VALUES (?, ?, ?, '2024-01-01')",
                 {Value(id), Value(i % 7 == 0 ? "02" : "07"), Value(i % 5 == 0 ? "A" : (i % 2 ? "C" : "n"))});
  }
  const auto file_ids = NoticeListQueries::NoticeIds(*cn_, false);
  ASSERT_EQ(file_ids.size(), 51u);
  EXPECT_EQ(file_ids.front(), "1001");
  EXPECT_EQ(file_ids.back(), "1051");

  const auto server_ids = NoticeListQueries::NoticeIds(*cn_, true);
  for (const std::string& id : server_ids) {
    const int i = std::stoi(id) - 1000;
    EXPECT_TRUE(i % 7 != 0 && i % 5 != 0 && i <= 60) << id;
  }
  EXPECT_EQ(server_ids.size(), 41u);  // 60 below the limit, less 8 in status 02, less 12 of reason A, plus 1 counted twice
}

TEST(NoticeLineTest, ShowsIdReasonAndKind) {
  const Value null;
  struct Case {
    Value rsn, type, long_nom, stn, sat;
    std::string line;
  };
  // The id is padded to nine digits. D reads as C does, an unknown or null reason gives question
  // marks, and FSS lacks the padding to five characters that API and BSS have. A T notice names
  // its station, or its satellite when the station is null.
  const Case cases[] = {
      {Value("N"), Value("G"), Value(12.5), null, Value("S"), "000000042 Notif Geo (12.50\xC2\xB0)"},
      {Value("C"), Value("N"), null, null, Value("S"), "000000042 Coord NonGeo"},
      {Value("D"), Value("T"), null, Value("STN"), Value("S"), "000000042 Coord T:STN"},
      {Value("U"), Value("T"), null, null, Value("SAT"), "000000042 Res49 T:SAT"},
      {Value("A"), Value("N"), null, null, null, "000000042 API   NonGeo"},
      {Value("B"), Value("N"), null, null, null, "000000042 BSS   NonGeo"},
      {Value("F"), Value("N"), null, null, null, "000000042 FSS NonGeo"},
      {Value("X"), Value("N"), null, null, null, "000000042 ????? NonGeo"},
      {null, Value("N"), null, null, null, "000000042 ????? NonGeo"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoticeListQueries::NoticeLine(42, c.rsn, c.type, c.long_nom, c.stn, c.sat), c.line);
  }
}

}  // namespace
}  // namespace nimbrel
