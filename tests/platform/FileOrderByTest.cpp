// A server orders rows as a database file does: Nulls first when ascending
// and last when descending, whatever the text's ORDER BY looks like, and
// without a word added where the server reads no order.
#include "FileOrderBy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "Statement.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

TEST(FileOrderByTest, EveryOrderTermGetsTheFilesNullPlacement) {
  struct Case {
    const char* sql;
    const char* server;
  };
  const Case cases[] = {
      {"SELECT * FROM provn WHERE grp_id = ?", "SELECT * FROM provn WHERE grp_id = ?"},
      {"SELECT * FROM provn ORDER BY seq_no", "SELECT * FROM provn ORDER BY seq_no NULLS FIRST"},
      {"SELECT * FROM provn WHERE grp_id = ? ORDER BY coord_prov, agree_st DESC, seq_no, adm",
       "SELECT * FROM provn WHERE grp_id = ? ORDER BY coord_prov NULLS FIRST, agree_st DESC NULLS LAST, seq_no NULLS "
       "FIRST, adm NULLS FIRST"},
      {"select * from grp g order by g.beam_name asc, \"grp_id\" desc",
       "select * from grp g order by g.beam_name asc NULLS FIRST, \"grp_id\" desc NULLS LAST"},
      // A term that says its own placement or order, an expression, a position.
      {"SELECT a FROM t ORDER BY a NULLS LAST, ctry COLLATE \"x\", lower(ctry), 2, b USING >",
       "SELECT a FROM t ORDER BY a NULLS LAST, ctry COLLATE \"x\" NULLS FIRST, lower(ctry) NULLS FIRST, 2 NULLS "
       "FIRST, b USING >"},
      // Terms stand as written, whatever the select list: a distinct list, a
      // union, an alias with or without AS that shares a column's name, a
      // DISTINCT in a sub-query only.
      {"SELECT DISTINCT stn_cls FROM srv_cls ORDER BY stn_cls", "SELECT DISTINCT stn_cls FROM srv_cls ORDER BY stn_cls NULLS FIRST"},
      {"SELECT ctry FROM a UNION SELECT ctry FROM b ORDER BY ctry",
       "SELECT ctry FROM a UNION SELECT ctry FROM b ORDER BY ctry NULLS FIRST"},
      {"SELECT length(adm) AS ctry FROM t ORDER BY ctry", "SELECT length(adm) AS ctry FROM t ORDER BY ctry NULLS FIRST"},
      {"SELECT adm sat_name FROM s_as_stn ORDER BY sat_name",
       "SELECT adm sat_name FROM s_as_stn ORDER BY sat_name NULLS FIRST"},
      {"SELECT sat_name FROM s_as_stn WHERE grp_id IN (SELECT DISTINCT grp_id FROM grp) ORDER BY sat_name",
       "SELECT sat_name FROM s_as_stn WHERE grp_id IN (SELECT DISTINCT grp_id FROM grp) ORDER BY sat_name NULLS FIRST"},
      // Orders inside a window, an aggregate, a subquery; what ends a list.
      {"SELECT row_number() OVER (ORDER BY emi_rcp, beam_name ROWS UNBOUNDED PRECEDING) FROM s_beam",
       "SELECT row_number() OVER (ORDER BY emi_rcp NULLS FIRST, beam_name NULLS FIRST ROWS UNBOUNDED PRECEDING) FROM "
       "s_beam"},
      {"SELECT string_agg(adm, ',' ORDER BY seq_no DESC) FROM (SELECT * FROM provn ORDER BY grp_id LIMIT 5) x",
       "SELECT string_agg(adm, ',' ORDER BY seq_no DESC NULLS LAST) FROM (SELECT * FROM provn ORDER BY grp_id NULLS "
       "FIRST LIMIT 5) x"},
      {"SELECT * FROM notice WHERE ntc_id = ? ORDER BY ntc_id FOR UPDATE",
       "SELECT * FROM notice WHERE ntc_id = ? ORDER BY ntc_id NULLS FIRST FOR UPDATE"},
      // What a statement around the query says after its order: the
      // placement goes where the term ends. A type's name in a term is
      // still the term's.
      {"INSERT INTO kept SELECT * FROM provn ORDER BY seq_no ON CONFLICT DO NOTHING",
       "INSERT INTO kept SELECT * FROM provn ORDER BY seq_no NULLS FIRST ON CONFLICT DO NOTHING"},
      {"INSERT INTO kept SELECT * FROM provn ORDER BY seq_no DESC on conflict (grp_id) DO UPDATE SET adm = 'x'",
       "INSERT INTO kept SELECT * FROM provn ORDER BY seq_no DESC NULLS LAST on conflict (grp_id) DO UPDATE SET adm "
       "= 'x'"},
      {"CREATE VIEW v AS SELECT * FROM provn ORDER BY seq_no WITH CHECK OPTION",
       "CREATE VIEW v AS SELECT * FROM provn ORDER BY seq_no NULLS FIRST WITH CHECK OPTION"},
      {"CREATE VIEW v AS SELECT * FROM provn ORDER BY seq_no WITH LOCAL CHECK OPTION",
       "CREATE VIEW v AS SELECT * FROM provn ORDER BY seq_no NULLS FIRST WITH LOCAL CHECK OPTION"},
      {"CREATE TABLE k AS SELECT * FROM provn ORDER BY seq_no WITH NO DATA",
       "CREATE TABLE k AS SELECT * FROM provn ORDER BY seq_no NULLS FIRST WITH NO DATA"},
      {"CREATE MATERIALIZED VIEW k AS SELECT * FROM provn ORDER BY seq_no with data",
       "CREATE MATERIALIZED VIEW k AS SELECT * FROM provn ORDER BY seq_no NULLS FIRST with data"},
      {"SELECT * FROM t ORDER BY d::timestamp with time zone, e",
       "SELECT * FROM t ORDER BY d::timestamp with time zone NULLS FIRST, e NULLS FIRST"},
      // Words inside literals, quoted names and comments are not read, in
      // every form the server reads.
      {"SELECT 'order by x' FROM t -- order by y\nORDER BY /* order by */ seq_no;",
       "SELECT 'order by x' FROM t -- order by y\nORDER BY /* order by */ seq_no NULLS FIRST;"},
      {"SELECT \"order by\" FROM t ORDER BY \"a\"\"b\"", "SELECT \"order by\" FROM t ORDER BY \"a\"\"b\" NULLS FIRST"},
      {"SELECT E'it\\'s order by' FROM t ORDER BY seq_no",
       "SELECT E'it\\'s order by' FROM t ORDER BY seq_no NULLS FIRST"},
      {"select count(*) as n from strap where ntc_id = ? and $$ order by $$ <> ''",
       "select count(*) as n from strap where ntc_id = ? and $$ order by $$ <> ''"},
      {"SELECT $q$ ORDER BY a $$ $q$ FROM t", "SELECT $q$ ORDER BY a $$ $q$ FROM t"},
      {"SELECT a FROM t /* x /* y */ ORDER BY sat_name */ ORDER BY ntc_id",
       "SELECT a FROM t /* x /* y */ ORDER BY sat_name */ ORDER BY ntc_id NULLS FIRST"},
      {"SELECT a FROM t -- ORDER BY b\rORDER BY ntc_id", "SELECT a FROM t -- ORDER BY b\rORDER BY ntc_id NULLS FIRST"},
      // A text that cannot be read is left as it is.
      {"SELECT 'open FROM t ORDER BY seq_no", "SELECT 'open FROM t ORDER BY seq_no"},
      {"SELECT 1e'x' FROM t ORDER BY seq_no", "SELECT 1e'x' FROM t ORDER BY seq_no"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileOrderBy::AsOnFile(c.sql), c.server) << c.sql;
}

// The same statement gives the same order on both engines.
class FileOrderOnEveryEngineTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    // Text compares by the column's own collation, as the schema declares it.
    RunDdl(*cn_, "CREATE TABLE provn (grp_id INTEGER, seq_no SMALLINT, coord_prov VARCHAR(12) COLLATE NOCASE);\n");
    const struct {
      int16_t seq;
      const char* prov;
    } rows[] = {{3, "b-2"}, {0, nullptr}, {1, "B_1"}, {2, "a.9"}, {-1, "A-9"}, {4, "_x"}};
    for (const auto& r : rows) {
      cn_->Execute("INSERT INTO provn (grp_id, seq_no, coord_prov) VALUES (1, ?, ?)",
                   {r.seq == 0 ? Value::Null() : Value(r.seq), r.prov == nullptr ? Value::Null() : Value(r.prov)});
    }
  }

  std::vector<std::string> Read(const std::string& sql) {
    auto st = cn_->Prepare(sql);
    std::vector<std::string> out;
    while (st->Step()) out.push_back(basic::ToText(st->Get(0)));
    return out;
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

TEST_P(FileOrderOnEveryEngineTest, NullsAndTextSortAsOnAFile) {
  EXPECT_EQ(Read("SELECT seq_no FROM provn ORDER BY seq_no"), (std::vector<std::string>{"", "-1", "1", "2", "3", "4"}));
  EXPECT_EQ(Read("SELECT seq_no FROM provn ORDER BY seq_no DESC"),
            (std::vector<std::string>{"4", "3", "2", "1", "-1", ""}));
  // Case-blind, by bytes: '-' (2D) < '.' (2E) < '_' (5F) < letters, folded
  // to lower case (61..7A).
  EXPECT_EQ(Read("SELECT coord_prov FROM provn ORDER BY coord_prov, seq_no"),
            (std::vector<std::string>{"", "_x", "A-9", "a.9", "b-2", "B_1"}));
  EXPECT_EQ(Read("SELECT coord_prov FROM provn p ORDER BY p.coord_prov DESC"),
            (std::vector<std::string>{"B_1", "b-2", "a.9", "A-9", "_x", ""}));
}

// A query ordered inside a statement that says more after its order runs
// as the engine would run it unordered: the placement makes no statement
// one the engine refuses.
TEST_P(FileOrderOnEveryEngineTest, AnOrderedQueryInsideAStatementStillRuns) {
  const bool server = cn_->SqlDialect().server;
  RunDdl(*cn_, "CREATE TABLE kept (seq_no SMALLINT PRIMARY KEY, coord_prov VARCHAR(12) COLLATE NOCASE);\n");
  cn_->Execute("INSERT INTO kept (seq_no, coord_prov) VALUES (3, 'old')");
  // The WHERE tells a file's reader that the ON is no join's.
  cn_->Execute("INSERT INTO kept (seq_no, coord_prov) SELECT seq_no, coord_prov FROM provn WHERE seq_no IS NOT NULL "
               "ORDER BY seq_no ON CONFLICT DO NOTHING");
  EXPECT_EQ(Read("SELECT coord_prov FROM kept ORDER BY seq_no"),
            (std::vector<std::string>{"A-9", "B_1", "a.9", "old", "_x"}));
  if (!server) return;  // a file has no CHECK OPTION and no CREATE TABLE AS ... WITH DATA
  cn_->Execute("CREATE VIEW kept_view AS SELECT * FROM kept ORDER BY coord_prov WITH CHECK OPTION");
  cn_->Execute("CREATE TABLE kept_empty AS SELECT * FROM kept ORDER BY seq_no DESC WITH NO DATA");
  EXPECT_EQ(Read("SELECT coord_prov FROM kept_view"), (std::vector<std::string>{"_x", "A-9", "a.9", "B_1", "old"}));
  EXPECT_EQ(Read("SELECT count(*) FROM kept_empty"), (std::vector<std::string>{"0"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, FileOrderOnEveryEngineTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
