// Which table a record set may write back to is read from its statement's
// text: a statement taken for a plain one would let a user's edit of a
// joined, grouped or distinct row reach a table row it does not stand for.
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
  for (const PlainCase& c : cases) EXPECT_EQ(PlainSelectTable(c.sql), c.table) << c.sql;
}

TEST(SqlTextTest, WithFirstColumnPutsTheColumnFirst) {
  EXPECT_EQ(WithFirstColumn("  select * FROM memo WHERE ntc_id = 1", "memo.rowid AS k"),
            "SELECT memo.rowid AS k, * FROM memo WHERE ntc_id = 1");
  EXPECT_EQ(WithFirstColumn("SELECT\ntxt FROM memo", "memo.rowid AS k"), "SELECT memo.rowid AS k, txt FROM memo");
}

}  // namespace
}  // namespace nimbrel
