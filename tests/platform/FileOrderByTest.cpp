// A server orders rows as a database file does: Nulls first when ascending
// and last when descending, text by its bytes (case-blind text with ASCII
// letters folded), whatever the text's ORDER BY looks like.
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

TEST(FileOrderByTest, EveryOrderTermGetsTheFilesNullPlacementAndTextTermsTheFilesComparison) {
  struct Case {
    const char* sql;
    const char* server;
  };
  const Case cases[] = {
      {"SELECT * FROM provn WHERE grp_id = ?", "SELECT * FROM provn WHERE grp_id = ?"},
      {"SELECT * FROM provn ORDER BY seq_no", "SELECT * FROM provn ORDER BY seq_no NULLS FIRST"},
      // Text columns of the schema compare by bytes; a qualified or quoted one too.
      {"SELECT * FROM provn WHERE grp_id = ? ORDER BY coord_prov, agree_st DESC, seq_no, adm",
       "SELECT * FROM provn WHERE grp_id = ? ORDER BY coord_prov COLLATE \"C\" NULLS FIRST, agree_st COLLATE \"C\" "
       "DESC NULLS LAST, seq_no NULLS FIRST, adm COLLATE \"C\" NULLS FIRST"},
      {"select * from grp g order by g.beam_name asc, \"grp_id\" desc",
       "select * from grp g order by g.beam_name COLLATE \"C\" asc NULLS FIRST, \"grp_id\" desc NULLS LAST"},
      // A term that says its own placement or collation, an expression, a position.
      {"SELECT a FROM t ORDER BY a NULLS LAST, ctry COLLATE \"x\", lower(ctry), 2",
       "SELECT a FROM t ORDER BY a NULLS LAST, ctry COLLATE \"x\" NULLS FIRST, lower(ctry) NULLS FIRST, 2 NULLS "
       "FIRST"},
      // Where a term must stand as the select list has it: no collation.
      {"SELECT DISTINCT stn_cls FROM srv_cls ORDER BY stn_cls", "SELECT DISTINCT stn_cls FROM srv_cls ORDER BY stn_cls NULLS FIRST"},
      {"SELECT ctry FROM a UNION SELECT ctry FROM b ORDER BY ctry",
       "SELECT ctry FROM a UNION SELECT ctry FROM b ORDER BY ctry NULLS FIRST"},
      {"SELECT length(adm) AS ctry FROM t ORDER BY ctry", "SELECT length(adm) AS ctry FROM t ORDER BY ctry NULLS FIRST"},
      // Orders inside a window, an aggregate, a subquery; what ends a list.
      {"SELECT row_number() OVER (ORDER BY emi_rcp, beam_name ROWS UNBOUNDED PRECEDING) FROM s_beam",
       "SELECT row_number() OVER (ORDER BY emi_rcp COLLATE \"C\" NULLS FIRST, beam_name COLLATE \"C\" NULLS FIRST "
       "ROWS UNBOUNDED PRECEDING) FROM s_beam"},
      {"SELECT string_agg(adm, ',' ORDER BY seq_no DESC) FROM (SELECT * FROM provn ORDER BY grp_id LIMIT 5) x",
       "SELECT string_agg(adm, ',' ORDER BY seq_no DESC NULLS LAST) FROM (SELECT * FROM provn ORDER BY grp_id NULLS "
       "FIRST LIMIT 5) x"},
      {"SELECT * FROM notice WHERE ntc_id = ? ORDER BY ntc_id FOR UPDATE",
       "SELECT * FROM notice WHERE ntc_id = ? ORDER BY ntc_id NULLS FIRST FOR UPDATE"},
      // Words inside literals, quoted names and comments are not read.
      {"SELECT 'order by x' FROM t -- order by y\nORDER BY /* order by */ seq_no;",
       "SELECT 'order by x' FROM t -- order by y\nORDER BY /* order by */ seq_no NULLS FIRST;"},
      {"SELECT \"order by\" FROM t ORDER BY \"a\"\"b\"", "SELECT \"order by\" FROM t ORDER BY \"a\"\"b\" NULLS FIRST"},
      {"SELECT E'it\\'s' FROM t ORDER BY seq_no", "SELECT E'it\\'s' FROM t ORDER BY seq_no NULLS FIRST"},
      // A text that cannot be read is left as it is.
      {"SELECT 'open FROM t ORDER BY seq_no", "SELECT 'open FROM t ORDER BY seq_no"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileOrderBy::AsOnFile(c.sql), c.server) << c.sql;
}

TEST(FileOrderByTest, TextColumnsAreThoseTheSchemasTypeAsTextEverywhere) {
  for (const char* text : {"coord_prov", "beam_name", "ctry", "sat_name", "stn_cls", "rul_id"}) {
    EXPECT_TRUE(FileOrderBy::TextColumn(text)) << text;
  }
  for (const char* other : {"grp_id", "seq_no", "freq_mhz", "d_val", "no_such_column"}) {
    EXPECT_FALSE(FileOrderBy::TextColumn(other)) << other;
  }
}

// The same statement gives the same order on both engines.
class FileOrderOnEveryEngineTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    RunDdl(*cn_, "CREATE TABLE provn (grp_id INTEGER, seq_no SMALLINT, coord_prov VARCHAR(12) COLLATE NOCASE);\n");
    // A server whose text compares by a language's rules (punctuation
    // weighed after letters, case as a last resort), as most are.
    if (GetParam() == TestBackend::Postgres) {
      cn_->Execute("ALTER TABLE provn ALTER COLUMN coord_prov TYPE citext COLLATE \"und-x-icu\"");
    }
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

INSTANTIATE_TEST_SUITE_P(Backends, FileOrderOnEveryEngineTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
