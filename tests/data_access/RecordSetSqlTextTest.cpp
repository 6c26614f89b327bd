// The checks that callers' ORDER BY and WHERE texts pass before they reach
// SQL: what is accepted comes out rebuilt with bound literals; everything
// else is refused with error 5.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordSetSqlText.h"
#include "RecordSetTestFixture.h"

namespace nimbrel {
namespace {

using RecordSetSqlTextTest = NoticeDatabaseTest;

// Runs CheckedOrderBy and CheckedWhereText over lists of accepted and refused texts. No rows are
// inserted, since the checks depend on the schema and not on data. Both functions take the
// connection and a table name, and a column passes only if that table has it. Accepted texts must
// match the rebuilt SQL exactly, and refused ones must raise an error carrying the source the
// caller passed in.
TEST_P(RecordSetSqlTextTest, OrderByListsOfTheTablesColumns) {
  // Names match in any case and come out quoted in lower case. A direction appears only where the
  // text gave one.
  const std::pair<const char*, const char*> accepted[] = {
      {"adm", "\"adm\""},
      {"  ADM  DESC ,ntc_id asc", "\"adm\" DESC, \"ntc_id\" ASC"},
      {"Ntc_Id,adm", "\"ntc_id\", \"adm\""},
  };
  for (const auto& [text, sql] : accepted) {
    EXPECT_EQ(CheckedOrderBy(*cn_, "adm_assoc", text, "src"), sql) << text;
  }
  // With the last argument true the text must begin with ORDER BY, which is dropped from the
  // result; the bare seq_no at the end of this test is refused for lacking it.
  EXPECT_EQ(CheckedOrderBy(*cn_, "vr_rep_det", "ORDER BY table_name desc", "src", true), "\"table_name\" DESC");

  // st_cur is a real column, but of notice and not of adm_assoc.
  const char* refused[] = {"", " ", "adm,", ",adm", "adm desc desc", "adm asc, ", "st_cur",
                           "adm; DELETE FROM adm_assoc", "adm/*", "adm collate nocase", "lower(adm)",
                           "1", "'adm'", "adm\n--"};
  for (const char* text : refused) {
    auto e = Caught([&] { CheckedOrderBy(*cn_, "adm_assoc", text, "cX:Init"); });
    ASSERT_TRUE(e) << text;
    EXPECT_EQ(e->Number(), err::kInvalidCall);
    EXPECT_EQ(e->Source(), "cX:Init");
    EXPECT_NE(e->Description().find(text), std::string::npos);  // names the text it refused
  }
  EXPECT_EQ(ErrorNumber([&] { CheckedOrderBy(*cn_, "vr_rep_det", "seq_no", "src", true); }), err::kInvalidCall);
}

TEST_P(RecordSetSqlTextTest, WhereConditionsWithBoundLiterals) {
  struct Case {
    const char* text;
    const char* sql;
    std::vector<Value> params;
  };
  // Literals become typed parameters: 3 stays an integer, -1.5e1 becomes -15.0, and a doubled
  // quote becomes a single one. IS NULL binds nothing, and != is rewritten as <>. In the last case
  // the doubled quotes keep the OR inside one string, so there is one parameter.
  const Case accepted[] = {
      {"seq_no = 3", "\"seq_no\" = ?", {Value(3)}},
      {"val_no >= -1.5e1", "\"val_no\" >= ?", {Value(-15.0)}},
      {"rul_id = 'it''s' and seq_no <> 2", "\"rul_id\" = ? AND \"seq_no\" <> ?", {Value("it's"), Value(2)}},
      {"NOT (grp_id is null OR grp_id != 4)", "NOT (\"grp_id\" IS NULL OR \"grp_id\" <> ?)", {Value(4)}},
      {"msg_txt not like '%x%' or beam_name is not null", "\"msg_txt\" NOT LIKE ? OR \"beam_name\" IS NOT NULL",
       {Value("%x%")}},
      {"table_name = 'a;b'' OR ''1''=''1'", "\"table_name\" = ?", {Value("a;b' OR '1'='1")}},
  };
  for (const Case& c : accepted) {
    SCOPED_TRACE(c.text);
    CheckedWhere w = CheckedWhereText(*cn_, "vr_rep_det", c.text, "src");
    EXPECT_EQ(w.sql, c.sql);
    // Must stop the test on a mismatch, because the loop below indexes w.params by the expected
    // size.
    ASSERT_EQ(w.params.size(), c.params.size());
    for (size_t i = 0; i < c.params.size(); ++i) EXPECT_TRUE(w.params[i].SameAs(c.params[i])) << w.params[i].Debug();
  }

  // A condition needs the column on the left and a literal on the right, and LIKE needs a string.
  // The last text wraps a valid comparison in many parentheses, while the single level in the
  // accepted list passes.
  const char* refused[] = {"",
                           "seq_no",
                           "seq_no = ",
                           "seq_no = seq_no",
                           "3 = seq_no",
                           "seq_no = 3 AND",
                           "(seq_no = 3",
                           "seq_no = 3)",
                           "seq_no = 'open",
                           "nosuch = 1",
                           "seq_no = 1; DROP TABLE notice",
                           "seq_no = 1 -- x",
                           "seq_no IN (1, 2)",
                           "seq_no BETWEEN 1 AND 2",
                           "seq_no = (SELECT 1)",
                           "seq_no = 1 UNION SELECT * FROM notice",
                           "seq_no LIKE 3",
                           "seq_no ! 3",
                           "and = 1",
                           "((((((((((((((((((((((((((((((((((seq_no = 1))))))))))))))))))))))))))))))))))"};
  for (const char* text : refused) {
    auto e = Caught([&] { CheckedWhereText(*cn_, "vr_rep_det", text, "cX:Init"); });
    ASSERT_TRUE(e) << text;
    EXPECT_EQ(e->Number(), err::kInvalidCall) << text;
    EXPECT_EQ(e->Source(), "cX:Init");
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordSetSqlTextTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
