// The read-only report record sets (family F): the header of a notice's
// validation report and its findings, on both backends.
#include <gtest/gtest.h>

#include <string>

#include "BasicRuntime.h"
#include "RecordSetTestFixture.h"
#include "cvr_rep_commset.h"
#include "cvr_rep_detset.h"

namespace nimbrel {
namespace {

// Fills the validation report tables for two notices and checks what the record sets read back
// from them. SetUp stores one header and four findings for notice 5, plus one finding for notice 6
// that shows whether a selection stays inside its notice. The tests set any severity, where or
// orderby text on set_ first, since Init is what applies it, and then step through the selection
// with Keys or Reposition. Keys joins the findings into one string, so a single comparison covers
// both which rows came back and their order.
class ReportSetTest : public NoticeDatabaseTest {
 protected:
  void SetUp() override {
    NoticeDatabaseTest::SetUp();
    // The base SetUp can skip the test, but that returns only from the base method, so the inserts
    // below would still run without this check.
    if (IsSkipped()) return;
    Exec("INSERT INTO vr_rep_com (ntc_id, \"language\", spa_earth, oper_id, st_cur) VALUES (5, 'E', 'S', 'OP', '07')");
    struct Finding {
      int ntc_id, val_no;
      const char* rul_id;
      int seq_no;
      const char* sever;
      const char* table;
      const char* field;
      int seq_no_rec;
    };
    // The rows are listed out of their default order, so a correct read has to sort them. The
    // blanks around "notice" and "adm" are there for the trimming test.
    const Finding findings[] = {
        {5, 20, "R1", 1, "F", "notice  ", " adm", 1}, {5, 10, "R2", 1, "W", "grp", "bdwdth", 2},
        {5, 10, "R1", 2, "F", "grp", "area_no", 1},   {5, 30, "R1", 1, "W", "s_beam", "st_cur", 1},
        {6, 10, "R1", 1, "F", "grp", "bdwdth", 1},
    };
    for (const Finding& f : findings) {
      Exec("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, table_name, field_name, seq_no_rec, "
           "msg_txt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'text')",
           {Value(f.ntc_id), Value(int16_t(f.val_no)), Value(f.rul_id), Value(int16_t(f.seq_no)), Value(f.sever),
            Value(f.table), Value(f.field), Value(int16_t(f.seq_no_rec))});
    }
  }

  // "val_no/rul_id/seq_no" of every finding from the current one on.
  static std::string Keys(cvr_rep_detset& set) {
    // Reading starts at the current row and leaves the set at Eof, so a caller has to Init or
    // reposition before reading a record again.
    std::string out;
    while (!set.Eof()) {
      auto d = set.CurrentObject();
      out += basic::CStr(d->val_no()) + "/" + Text(d->rul_id()) + "/" + basic::CStr(d->seq_no()) + " ";
      set.Reposition("NEXT");
    }
    return out;
  }

  cvr_rep_detset set_;
};

TEST_P(ReportSetTest, FindingsReadBackInTheirDefaultOrderAndNarrowByTheKeysGiven) {
  struct Case {
    Value val_no, rul_id, seq_no;
    const char* keys;
  };
  // The default order compares the table name first and then seq_no_rec, so grp record 1 (10/R1/2)
  // comes before grp record 2 (10/R2/1), although the finding's own seq_no is higher.
  const Case cases[] = {
      // table_name, seq_no_rec, val_no, rul_id
      {Value::Null(), Value::Null(), Value::Null(), "10/R1/2 10/R2/1 20/R1/1 30/R1/1 "},
      {Value::Null(), Value("R2"), Value(1), "10/R1/2 10/R2/1 20/R1/1 30/R1/1 "},  // a Null val_no ignores the rest
      {Value(10), Value::Null(), Value(1), "10/R1/2 10/R2/1 "},
      {Value(10), Value("R1"), Value::Null(), "10/R1/2 "},
      {Value(10), Value("R1"), Value(1), ""},
      {Value(10), Value("R1' OR 'a'='a"), Value::Null(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Keys narrow from left to right and a Null ends the narrowing: 10, Null, 1 still returns both
    // findings of val_no 10. With all three given, 10/R1/1 finds nothing, because that rule's
    // finding has seq_no 2.
    set_.Init(5, c.val_no, c.rul_id, c.seq_no);
    EXPECT_EQ(Keys(set_), c.keys);
  }
}

TEST_P(ReportSetTest, FindingsLoadTableAndFieldFromTheNamedColumnsTrimmed) {
  // Notice 5 has a single finding with val_no 20, the one stored with padded names, so the current
  // record after Init is that one.
  set_.Init(5, Value(20), Value::Null(), Value::Null());
  auto d = set_.CurrentObject();
  EXPECT_EQ(Text(d->table()), "notice");
  EXPECT_EQ(Text(d->field()), "adm");
  EXPECT_EQ(Text(d->sever_code()), "F");
  EXPECT_EQ(d->ntc_id().NumberAsDouble(), 5);
}

TEST_P(ReportSetTest, SeverityIsABoundValue) {
  // The last value contains quotes and an OR. It matches no row because it is compared as one
  // whole string; as part of the SQL text it would change the condition.
  const std::pair<const char*, const char*> cases[] = {
      {"F", "10/R1/2 20/R1/1 "}, {"W", "10/R2/1 30/R1/1 "}, {"F' OR 'a'='a", ""}};
  for (const auto& [severity, keys] : cases) {
    SCOPED_TRACE(severity);
    set_.severity(severity);
    set_.Init(5, Value::Null(), Value::Null(), Value::Null());
    EXPECT_EQ(Keys(set_), keys);
  }
}

TEST_P(ReportSetTest, WhereAndOrderbyAreRewrittenForTheNamedColumnsAndChecked) {
  // AND binds tighter than OR, so both grp findings pass whatever their severity, and the s_beam
  // finding passes because its severity is W. Descending by field name gives st_cur, bdwdth,
  // area_no, hence 30/R1/1, 10/R2/1, 10/R1/2.
  set_.where("table = 'grp' OR table = 's_beam' AND sever_code = 'W'");
  set_.orderby("order by field desc, seq_no");
  set_.Init(5, Value::Null(), Value::Null(), Value::Null());
  // After Init the properties return the rewritten text, not the text that was assigned.
  EXPECT_EQ(set_.where(), "TABLE_NAME = 'grp' OR TABLE_NAME = 's_beam' AND sever_code = 'W'");
  EXPECT_EQ(set_.orderby(), "order by FIELD_NAME desc, seq_no");
  // The condition stays inside the notice: notice 6's grp finding is not read.
  EXPECT_EQ(Keys(set_), "30/R1/1 10/R2/1 10/R1/2 ");
}

TEST_P(ReportSetTest, WhereOrOrderbyOutsideTheGrammarIsRefusedBeforeAnythingOpens) {
  struct Case {
    const char* where;
    const char* orderby;
    const char* says;
  };
  const Case cases[] = {
      {"1=1", "", "Invalid WHERE text"},
      {"ntc_id = 6; DELETE FROM notice", "", "Invalid WHERE text"},
      {"table = 'grp') OR (1 = 1", "", "Invalid WHERE text"},
      {"field = 'adm'", "", "Invalid WHERE text"},  // field is rewritten in orderby only
      {"sever_code = sever_code", "", "Invalid WHERE text"},
      {"ntc_id IN (5, 6)", "", "Invalid WHERE text"},
      {"msg_txt = 'x' UNION SELECT * FROM notice", "", "Invalid WHERE text"},
      {"", "table, seq_no", "Invalid ORDER BY text"},  // it carries its own ORDER BY words
      {"", "order by 1", "Invalid ORDER BY text"},
      {"", "order by seq_no; DROP TABLE notice", "Invalid ORDER BY text"},
  };
  // Notice 6 has one finding and notice 5 has four, so a count that stays at 1 shows that a
  // refused Init left the earlier selection in place.
  set_.Init(6, Value::Null(), Value::Null(), Value::Null());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.where) + "|" + c.orderby);
    // Both texts are assigned in every case, because set_ is shared and would otherwise keep the
    // refused text of the case before.
    set_.where(c.where);
    set_.orderby(c.orderby);
    auto e = Caught([&] { set_.Init(5, Value::Null(), Value::Null(), Value::Null()); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), err::kInvalidCall);
    EXPECT_EQ(e->Source(), "cvr_rep_detset:Init");
    EXPECT_NE(e->Description().find(c.says), std::string::npos) << e->Description();
    EXPECT_EQ(set_.count(), 1);  // still notice 6's selection
  }
  // Two of the refused texts carry a DELETE or a DROP for the notice table; the table must still
  // exist and all five findings must remain.
  EXPECT_TRUE(cn_->TableExists("notice"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM vr_rep_det"), 5);
}

TEST_P(ReportSetTest, RepositionPassesOverFailures) {
  set_.Init(5, Value::Null(), Value::Null(), Value::Null());
  set_.Reposition("LAST");
  // A numeric text searches by notice number. Every row here belongs to notice 5, so the search
  // leaves the last row and stops at the first.
  set_.Reposition("5");
  EXPECT_EQ(set_.NoMatch(), 0);
  EXPECT_EQ(Text(set_.CurrentObject()->rul_id()), "R1");  // the first row
  EXPECT_EQ(basic::CStr(set_.CurrentObject()->seq_no()), "2");
  set_.Reposition("LAST");
  set_.Reposition("NEXT");
  set_.Reposition("NEXT");  // past the end: passed over
  EXPECT_EQ(set_.Eof(), -1);
  // No finding has notice number 0, so the search fails and NoMatch becomes -1, the Basic value
  // for True.
  set_.Reposition("six");   // no number: searches 0
  EXPECT_EQ(set_.NoMatch(), -1);
}

TEST_P(ReportSetTest, HeaderRowLoadsWithoutItsSpaceEarthFlag) {
  cvr_rep_commset header;
  header.Init(5);
  EXPECT_EQ(header.count(), 1);
  auto h = header.CurrentObject();
  EXPECT_EQ(Text(h->language()), "E");
  EXPECT_EQ(Text(h->oper_id()), "OP");
  // SetUp stored 'S' in this column, so an Empty value means that the load leaves the field out,
  // not that the data is missing. The search below loads the record again with the same result.
  EXPECT_TRUE(h->spa_earth().IsEmpty());
  header.Reposition("5");
  EXPECT_EQ(header.NoMatch(), 0);
  auto found = header.CurrentObject();
  EXPECT_TRUE(found->spa_earth().IsEmpty());
  header.Init(6);
  EXPECT_EQ(header.Eof(), -1);
  // An Init that selects nothing sets Eof but keeps the last loaded record, so CurrentObject alone
  // does not tell whether a row was found.
  EXPECT_EQ(header.CurrentObject(), found);
  header.Reposition("6");  // a search on an empty set changes nothing
  EXPECT_EQ(header.NoMatch(), 0);
}

// Without this the TEST_P bodies have no parameter to run with; each of them runs once for every
// backend that AllBackends supplies.
INSTANTIATE_TEST_SUITE_P(Backends, ReportSetTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
