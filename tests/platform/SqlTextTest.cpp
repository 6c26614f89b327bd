// What a connection learns of a statement from its text: which table a
// record set may write back to (a statement taken for a plain one would let
// a user's edit of a joined, grouped or distinct row reach a table row it
// does not stand for), and whether it reads or writes (a read taken for
// anything else runs unguarded on a server, where its failure ends the
// run's transaction; a write or lock taken for a read would be undone by
// the rollback of a later read that fails).
#include "SqlText.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

struct PlainCase {
  const char* sql;
  const char* table;  // "" where no table may be written
};

TEST(SqlTextTest, PlainSelectTableNamesTheOneTableOfAPlainSelection) {
  const PlainCase cases[] = {
      {"SELECT * FROM adm_assoc", "adm_assoc"},
      {"  select a, b from Adm_Assoc where ntc_id = ? order by adm", "adm_assoc"},
      {"SELECT *\n\tFROM\n grp\n  WHERE ntc_id = 1", "grp"},
      {"SELECT * FROM \"grp\" WHERE ntc_id = 1", "grp"},
      {"SELECT * FROM grp ORDER  BY grp_id", "grp"},
      {"SELECT * FROM grp ; ", "grp"},
      {"SELECT * FROM \"grp\"where ntc_id = 1", "grp"},
      {"SELECT * FROM \"Cased\" WHERE ntc_id = 1", "Cased"},
      {"SELECT datefrom, a.from_x FROM grp", "grp"},
      {"SELECT x fromage FROM grp", "grp"},
      {"SELECT \"from b where\" FROM grp", "grp"},
      {"SELECT * FROM grp WHERE grp_id IN (SELECT grp_id FROM assgn)", "grp"},
      {"SELECT DISTINCTROW FROM grp", "grp"},
      {"SELECT ALL beam_name FROM grp WHERE ntc_id = 1", "grp"},
      {"select all(beam_name) from grp", "grp"},
      {"SELECT ALL 'x' AS s FROM grp", ""},
      {"SELECT DISTINCT beam_name FROM grp", ""},
      {"select distinct(beam_name) FROM grp", ""},
      {"SELECT a.adm FROM adm_assoc a, memo m WHERE a.ntc_id = m.ntc_id", ""},
      {"SELECT * FROM grp g WHERE g.ntc_id = 1", ""},
      {"SELECT * FROM grp INNER JOIN assgn ON grp.grp_id = assgn.grp_id", ""},
      {"SELECT * FROM grp WHERE 1 = 1 UNION SELECT * FROM grp", ""},
      {"SELECT beam_name FROM grp WHERE ntc_id = 1 GROUP BY beam_name", ""},
      {"SELECT * FROM grp whereabouts", ""},
      {"SELECT * FROM grp ORDERBY grp_id", ""},
      {"SELECT count(*) FROM 1grp", ""},
      {"SELECT* FROM grp", ""},
      {"UPDATE grp SET ntc_id = 1", ""},
      {"WITH x AS (SELECT * FROM grp) SELECT * FROM x", ""},
      {"", ""},
      // A FROM of a sub-select, a comment or a literal before the selection's own.
      {"SELECT (SELECT max(seq_no) FROM assgn) AS m FROM grp WHERE ntc_id = 1", ""},
      {"SELECT a.k, a.v, (SELECT w FROM b WHERE b.k = a.k) AS w FROM a WHERE a.k = 1", ""},
      {"SELECT k /* FROM b WHERE */ FROM a", ""},
      {"SELECT k -- FROM b WHERE\n FROM a", ""},
      {"SELECT 'x FROM b WHERE' AS s, k FROM a", ""},
      {"SELECT $$ FROM b WHERE $$ AS s FROM a", ""},
      {"SELECT k, 'a literal' FROM a", ""},
  };
  for (const PlainCase& c : cases) {
    EXPECT_EQ(PlainSelectTable(c.sql, SqlReader::Engine::kServer), c.table) << c.sql;
    EXPECT_EQ(PlainSelectTable(c.sql, SqlReader::Engine::kFile), c.table) << c.sql;
  }
}

TEST(SqlTextTest, PlainSelectTableReadsQuotesAndCommentsAsTheEngineDoes) {
  // A FROM inside what the engine reads as a comment or text is none; one
  // that the engine reads as code is the selection's.
  EXPECT_EQ(PlainSelectTable("SELECT * FROM a -- x\r, b", SqlReader::Engine::kServer), "");
  EXPECT_EQ(PlainSelectTable("SELECT * FROM a -- x\r, b", SqlReader::Engine::kFile), "a");
  EXPECT_EQ(PlainSelectTable("SELECT * FROM a /* x /* y */ , b */ WHERE k = 1", SqlReader::Engine::kServer), "a");
  EXPECT_EQ(PlainSelectTable("SELECT * FROM a /* x /* y */ , b */ WHERE k = 1", SqlReader::Engine::kFile), "");
  EXPECT_EQ(PlainSelectTable("SELECT * FROM a WHERE k = $$ UNION $$", SqlReader::Engine::kServer), "a");
  EXPECT_EQ(PlainSelectTable("SELECT * FROM a WHERE k = 'x' UNION SELECT * FROM b", SqlReader::Engine::kServer), "");
  EXPECT_EQ(PlainSelectTable("SELECT * FROM a WHERE k = 1; DELETE FROM b", SqlReader::Engine::kServer), "");
}

TEST(SqlTextTest, EffectTellsAPlainReadFromAWriteWhateverItsFirstWord) {
  struct Case {
    const char* sql;
    StatementEffect effect;
  };
  using enum StatementEffect;
  const Case cases[] = {
      {"SELECT * FROM grp", kRead},
      {"  select a FROM t WHERE b = 'for update'", kRead},
      {"SELECT a FROM t WHERE b = $$ FOR SHARE $$ -- for update\n", kRead},
      {"SELECT a FROM t /* FOR UPDATE */", kRead},
      {"WITH up AS (SELECT * FROM strap) SELECT * FROM up", kRead},
      {"with recursive n(k) as (select 1 union all select k + 1 from n where k < 3) select k from n", kRead},
      {"(SELECT a FROM t) UNION (SELECT a FROM u)", kRead},
      {"((select 1))", kRead},
      {"-- the notice\nSELECT 1", kRead},
      {"VALUES (1), (2)", kRead},
      // A lock a rollback would let go, a table made: neither.
      {"SELECT * FROM notice WHERE ntc_id = ? FOR UPDATE", kOther},
      {"SELECT * FROM notice FOR NO KEY UPDATE", kOther},
      {"(SELECT * FROM notice FOR SHARE)", kOther},
      {"WITH n AS (SELECT * FROM notice) SELECT * FROM n FOR KEY SHARE", kOther},
      {"SELECT * INTO kept FROM grp", kOther},
      // A second statement, whatever the first: only a closing ";" is not one.
      {"SELECT 1; DROP TABLE grp", kOther},
      {"select 1 ; set role postgres", kOther},
      {"SELECT 1;", kRead},
      {"SELECT 1; ; -- done", kRead},
      // A quoted text the server continues on the next line, an E'' one
      // still: the delete behind it is code.
      {"select E'x'\n'\\'' as n from strap; delete from strap; -- '", kOther},
      // Writes, through a WITH too.
      {"INSERT INTO vr_rep_det (ntc_id) VALUES (?)", kWrite},
      {"update grp set ntc_id = 1", kWrite},
      {"DELETE FROM grp", kWrite},
      {"MERGE INTO grp USING x ON true WHEN MATCHED THEN DELETE", kWrite},
      {"WITH gone AS (DELETE FROM grp RETURNING *) SELECT count(*) FROM gone", kWrite},
      {"WITH n AS (SELECT 1) INSERT INTO t SELECT * FROM n", kWrite},
      // Everything else, and what cannot be read.
      {"SAVEPOINT nimbrel_guard", kOther},
      {"SET statement_timeout = 0", kOther},
      {"CREATE TABLE t (a INTEGER)", kOther},
      {"SELECT 'open", kOther},
      {"", kOther},
  };
  for (const Case& c : cases) EXPECT_EQ(EffectOf(c.sql, SqlReader::Engine::kServer), c.effect) << c.sql;
  // A comment a carriage return ends on the server runs to the end of a file's text.
  EXPECT_EQ(EffectOf("SELECT 1 -- x\rFOR UPDATE", SqlReader::Engine::kServer), kOther);
  EXPECT_EQ(EffectOf("SELECT 1 -- x\rFOR UPDATE", SqlReader::Engine::kFile), kRead);
}

TEST(SqlTextTest, BeginsWithWordReadsPastBlanksAndComments) {
  EXPECT_TRUE(BeginsWithWord("  /* x */ Rollback TO SAVEPOINT a", "rollback", SqlReader::Engine::kServer));
  EXPECT_FALSE(BeginsWithWord("RollbackX", "rollback", SqlReader::Engine::kServer));
  EXPECT_FALSE(BeginsWithWord("-- x\rROLLBACK", "rollback", SqlReader::Engine::kFile));
}

TEST(SqlTextTest, WithFirstColumnPutsTheColumnFirst) {
  for (const SqlReader::Engine engine : {SqlReader::Engine::kServer, SqlReader::Engine::kFile}) {
    EXPECT_EQ(WithFirstColumn("  select * FROM memo WHERE ntc_id = 1", "memo.rowid AS k", engine),
              "SELECT memo.rowid AS k, * FROM memo WHERE ntc_id = 1");
    EXPECT_EQ(WithFirstColumn("SELECT\ntxt FROM memo", "memo.rowid AS k", engine),
              "SELECT memo.rowid AS k, txt FROM memo");
    // Behind ALL, which stands before the whole list.
    EXPECT_EQ(WithFirstColumn("select all txt FROM memo", "memo.rowid AS k", engine),
              "SELECT ALL memo.rowid AS k, txt FROM memo");
    EXPECT_EQ(WithFirstColumn("SELECT ALL(txt) FROM memo", "memo.rowid AS k", engine),
              "SELECT ALL memo.rowid AS k, (txt) FROM memo");
  }
}

}  // namespace
}  // namespace nimbrel
