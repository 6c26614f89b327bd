// The shape a notice-structure statement must have to be sent: whatever
// counts the notice's rows the way the demo's statements do passes; each
// rule of the reader refuses its own case, naming the word or sign and the
// character where it stands in the statement as stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Connection.h"
#include "DdlScript.h"
#include "DemoScripts.h"
#include "BasicRuntime.h"
#include "SchemaScripts.h"
#include "StructureRules.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

// Every statement of the demo's two rules databases passes.
TEST(CountStatementShapeTest, TheDemosStatementsPass) {
  TempDir dir;
  // Counts over both databases. The checks stand inside a loop over rows, so without this count an
  // empty vr_ntc_str would pass without anything having been tested.
  size_t statements = 0;
  for (const char* rules : {"rules", "plan_rules"}) {
    SCOPED_TRACE(rules);
    const std::shared_ptr<Connection> cn = OpenFreshDatabase(TestBackend::Sqlite, dir);
    RunDdl(*cn, RulesSchemaDdl());
    for (const std::string& script : test::DemoScripts(rules)) cn->ExecuteScript(script);
    // val_table takes no part in the check; it is read so that a failure can name the row. The
    // statement is column 1, counted from 0.
    auto st = cn->Prepare("SELECT val_table, sql_stmt FROM vr_ntc_str");
    while (st->Step()) {
      // The reader counts characters from 1 in the text it is given, so a reason printed here
      // counts from the first character that Trim leaves, not from any blanks stored before it.
      const std::string sql = basic::Trim(basic::ToText(st->Get(1)));
      // NtcStrProblem answers with the reason for a refusal, or with an empty text when the
      // statement may be sent. Comparing with "" instead of testing for emptiness puts the reason
      // itself into the failure message.
      EXPECT_EQ(NtcStrProblem(sql), "") << basic::ToText(st->Get(0)) << ": " << sql;
      ++statements;
    }
  }
  // A lower bound on the sum of both databases: new demo statements need no change here, while a
  // total of 40 or fewer is noticed.
  EXPECT_GT(statements, 40u);
}

// Counts written otherwise than the demo's, which both engines read alike.
TEST(CountStatementShapeTest, CountsOfTheNoticesRowsPass) {
  const std::string accepted[] = {
      "select count(*) as n from grp g inner join assgn a on a.grp_id = g.grp_id "
      "where g.ntc_id = &1 and g.beam_name = &2 and g.emi_rcp = &3",
      "select count(*) as n from grp left outer join emiss on emiss.grp_id = grp.grp_id, s_beam "
      "where s_beam.ntc_id = grp.ntc_id and grp.ntc_id=&1",
      "select coalesce(sum(seq_no), 0) as n from assgn where grp_id = &4",
      "select count(nullif(trim(beam_name), '')) as n from grp where ntc_id = &1",
      "with g as (select grp_id from grp where ntc_id = &1) select count(*) as n from g join assgn on assgn.grp_id = "
      "g.grp_id",
      "select count(*) as n\r\n-- the notice's groups\r\nfrom grp /* of one beam */\r\nwhere ntc_id = &1 and "
      "beam_name = &2 and emi_rcp = &3;\r\n",
      "SELECT COUNT(*) AS \"n\" FROM \"grp\" WHERE \"ntc_id\"=&1 AND &4 <> grp_id",
      "select count(*) as n from attch where ntc_id = &1 and \"extension\" <> 'pdf' and attch.\"extension\" <> ''",
      "select case when count(distinct beam_name) between 1 and 9 then 1 else 0 end as n from grp "
      "where ntc_id = &1 and emi_rcp in ('E', 'R') and beam_name not like 'X%' and beam_name is not null",
      "select count(*) as n from grp where exists (select 1 from assgn where assgn.grp_id = grp.grp_id) "
      "and grp_id not in (select grp_id from emiss) and ntc_id = &1",
      "select n from (select count(*) as n, beam_name from grp where ntc_id = &1 group by beam_name "
      "having count(*) > 1 order by 1 desc limit 1) q",
      "select max(length(upper(substr(beam_name, 1, 2)))) + min(abs(grp_id)) - avg(seq_no) * 2 as n "
      "from grp, assgn where grp.ntc_id = -&1",
      "select count(*) as n from grp where (lower(beam_name) || emi_rcp) = 'b1e' and ntc_id = &1 and "
      "beam_name <> 'it''s -- &2 /* :-) */'",
      "select count(*) as n from (select grp_id from assgn union select grp_id from emiss) u where u.grp_id = &4",
      "select count(*) as n from grp where substr(beam_name, 2) <> '' and trim(beam_name, 'x') <> '' and 1.5e3 > .5",
  };
  // A refused statement does not stop the loop, and it is printed with its reason because the
  // entries carry no name of their own.
  for (const std::string& sql : accepted) EXPECT_EQ(NtcStrProblem(sql), "") << sql;
}

// One case per rule of the reader: the reason names what does not fit and
// the character where it stands (counted in characters: "ñ" and "é" are
// one each).
TEST(CountStatementShapeTest, EachRuleRefusesByNameAndPlace) {
  // The thirteen functions a statement may call, in the reader's own order and wording: a change
  // to its list must be made here too. Being on the list is not enough: "count" in double quotes
  // and pg_catalog.lower are refused with this same text, because the name must be plain. The text
  // begins with a colon since it follows the position, as in: it holds the function "cast" at
  // character 37.
  const std::string listed =
      ": a statement may call only count, sum, min, max, avg, coalesce, nullif, abs, length, lower, upper, trim and "
      "substr, by their plain names";
  // For a word or sign that does not fit at the point where it stands, though it may elsewhere. In
  // 1 = 1 = 1 the first = at character 39 is taken and the second, at 43, is refused.
  const std::string misplaced = ", which a count of the notice's rows does not take there";
  const std::string anywhere = ", which no statement may hold, not even in a quoted text or a comment: ";
  // Shared by the marks : and @. A doubled colon is told apart from a value name: ntc_id::text is
  // refused for the : at character 43, right after the six characters of ntc_id that begin at 37,
  // with a reason of its own.
  const std::string value_name = ": a value comes in through a placeholder &1 to &4";
  // The cases try E and X. U& has a reason of its own, which speaks of names as well as texts, so
  // the case with U&"grp" does not use this ending.
  const std::string prefixed = ": a text is written '...' alone, without E, U&, B, X or N before it";
  struct Case {
    const char* rule;
    // A std::string, as one statement is built at run time from 100 opening and 100 closing
    // parentheses. The first of them stands at character 37, so the refusal at 103 falls on the
    // 67th. The depth of 200 in that reason is therefore not a count of parentheses alone.
    std::string sql;
    // Compared in full, so rewording a message in the reader means changing it here as well.
    std::string reason;
  };
  // Where a statement breaks more than one rule, the expected reason fixes which one is named: in
  // the CAST case it is cast at character 37, not repeat at 42, though repeat is off the list as
  // well. The beginning "select count(*) as n from grp where " is 36 characters long, which is why
  // so many reasons point at character 37; a new case with that beginning can count on from there.
  const Case cases[] = {
      {"a function off the list", "select count(*) as n from grp where lo_from_bytea(0, '') is null",
       "it holds the function \"lo_from_bytea\" at character 37" + listed},
      {"another function off the list",
       "select count(*) as n from grp where length(query_to_xml('select 1', true, true, '')) > 0",
       "it holds the function \"query_to_xml\" at character 44" + listed},
      {"CAST", "select count(*) as n from grp where cast(repeat('x', 10) as integer) > 0",
       "it holds the function \"cast\" at character 37" + listed},
      {"a listed function quoted", "select \"count\"(*) as n from grp",
       "it holds the function \"count\" at character 8" + listed},
      {"a listed function qualified", "select count(*) as n from grp where pg_catalog.lower(beam_name) = 'b'",
       "it holds the function \"pg_catalog.lower\" at character 37" + listed},
      {"max of two", "select max(grp_id, 1) as n from grp",
       "it holds \"max\" with 2 values at character 8: a file takes it for the greatest of them, a server for an "
       "error; max takes one value"},
      {"coalesce of one", "select count(*) as n from grp where coalesce(beam_name) = 'B'",
       "it holds \"coalesce\" with 1 value at character 37, where both engines take two or more"},
      {"substr from 0", "select count(*) as n from grp where substr(beam_name, 0, 1) = 'B'",
       "it holds \"substr\" at character 37 whose start is not a whole number of 1 or more written as such, which "
       "the engines read otherwise before 1"},
      {"a table off the schema", "select count(*) as n from pg_class",
       "it holds the table \"pg_class\" at character 27, which is no table of the notice database"},
      {"a table with its schema", "select count(*) as n from public.grp",
       "it holds \"public\" before the table \"grp\" at character 27: a table of the notice database is named alone, "
       "without a schema or catalog before it"},
      {"a U& name", "select count(*) as n from U&\"grp\"",
       "it holds a U& name or text at character 27: a name is written plain or in double quotes alone, a text '...' "
       "alone"},
      {"a function in place of a table", "select count(*) as n from generate_series(1, 3)",
       "it holds the function \"generate_series\" at character 27 in place of a table: a statement reads tables of "
       "the notice database alone"},
      {"a quoted name not as the schema spells it", "select count(*) as n from \"GRP\"",
       "it holds the quoted name \"GRP\" at character 27, which is no name as the notice schema spells its names "
       "(lower-case ASCII letters, digits and \"_\"): both engines would not find the same table or column"},
      {"an E'' text", "select count(*) as n from grp where beam_name <> E'x'",
       "it holds the text E'x' at character 50" + prefixed},
      {"an X'' text", "select count(*) as n from grp where beam_name <> X'41'",
       "it holds the text X'41' at character 50" + prefixed},
      {"a hexadecimal number", "select count(*) as n from grp where ntc_id = 0x10",
       "it holds the number \"0x10\" at character 46, which is not written as decimal digits with an optional point "
       "and exponent"},
      {"@@", "select count(*) as n from geo where ntc_id = &1 and (@@identity' = '' or 1 in (select 1 as delete)) --'",
       "it holds \"@@\" at character 54" + anywhere +
           "the server's ODBC driver would turn \"@@identity\" into NULL and drop the character after it"},
      {"/*/", "select count(*) as n from geo where ntc_id = &1 /*/ and 1 = 0 */",
       "it holds \"/*/\" at character 49" + anywhere +
           "the server's ODBC driver would read it as a comment opened and closed, where the server keeps the "
           "comment open"},
      {":name", "select count(*) as n from grp where ntc_id = &1 and beam_name <> :beam",
       "it holds the value name :beam at character 66" + value_name},
      {"@name", "select count(*) as n from grp where ntc_id = &1 and beam_name <> @beam",
       "it holds the value name @beam at character 66" + value_name},
      {"an & apart from its digit", "select count(*) as n from grp where ntc_id = & 1",
       "it holds an \"&\" at character 46 that is no placeholder &1 to &4"},
      {"&5", "select count(*) as n from grp where ntc_id = &5",
       "it holds an \"&\" at character 46 that is no placeholder &1 to &4"},
      {"::", "select count(*) as n from grp where ntc_id::text = '1'",
       "it holds \":\" at character 43, which a count of the notice's rows does not take"},
      {"%", "select count(*) as n from grp where grp_id % 2 = 0",
       "it holds the operator \"%\" at character 44, which is not one of = <> != < > <= >= + - * / || that both "
       "engines read alike"},
      {"a query that calls itself",
       "with recursive c(x) as (select 1 union all select x + 1 from c where x < 3) select count(*) as n from c",
       "it holds \"recursive\" at character 6: a query of WITH may not call itself, since a count of the notice's "
       "rows reads its tables, not rows a query makes up"},
      {"a query that calls itself without RECURSIVE, as a file allows",
       "with c(x) as (select 1 union all select x + 1 from c where x < 3) select count(*) as n from c",
       "it holds the table \"c\" at character 52, which is no table of the notice database"},
      {"FOR UPDATE", "select count(*) as n from grp where ntc_id = &1 for update",
       "it holds \"for\" at character 49" + misplaced},
      {"INTO", "select count(*) as n into t from grp", "it holds \"into\" at character 22" + misplaced},
      {"LATERAL", "select count(*) as n from grp, lateral (select 1) x", "it holds \"lateral\" at character 32" + misplaced},
      {"a window", "select count(*) over () as n from grp", "it holds \"over\" at character 17" + misplaced},
      {"NATURAL JOIN", "select count(*) as n from grp natural join assgn",
       "it holds \"natural\" at character 31" + misplaced},
      {"HAVING without GROUP BY", "select count(*) as n from grp having count(*) > 0",
       "it holds \"having\" at character 31" + misplaced},
      {"a query in FROM without a name", "select count(*) as n from (select 1 as x) where 1 = 1",
       "it holds \"where\" at character 43" + misplaced},
      {"a value keyword of the server", "select count(*) as n from grp where beam_name = current_user",
       "it holds \"current_user\" at character 49" + misplaced},
      {"a column of no notice table", "select count(*) as n from grp where foo = 1",
       "it holds the column \"foo\" at character 37, which no table of the notice database has and the statement "
       "does not give"},
      {"a dotted name of no column of its table", "select count(*) as n from grp where grp.n = 1",
       "it holds \"grp.n\" at character 37, which is no column of the table it names: the server may read it as a "
       "call of a function"},
      {"a dotted name of no table read", "select count(*) as n from grp where g.ntc_id = &1",
       "it holds \"g.ntc_id\" at character 37, where \"g\" is no table, query or alias the statement reads from"},
      {"a column with its schema", "select count(*) as n from grp where public.grp.ntc_id = &1",
       "it holds \"public.grp.\" at character 37: a column is named alone or after its table's name or alias, "
       "without a schema or catalog"},
      {"a WITH query named as a notice table", "with grp as (select 1 as x) select count(*) as n from grp",
       "it holds \"grp\" at character 6, the name of a query of WITH, which is the name of a table of the notice "
       "database: the engines would not read the same rows under it"},
      {"|| and + without parentheses", "select count(*) as n from grp where beam_name || 1 + 2 = 'x3'",
       "it holds \"+\" at character 52 where \"||\" and + - * / meet without parentheses, which the engines bind in "
       "another order"},
      {"two comparisons chained", "select count(*) as n from grp where 1 = 1 = 1",
       "it holds \"=\" at character 43" + misplaced},
      {"not a SELECT", "delete from grp",
       "it begins with \"delete\" at character 1, where a count of the notice's rows begins with SELECT or WITH"},
      {"a statement in parentheses", "(select count(*) as n from grp)",
       "it begins with \"(\" at character 1, where a count of the notice's rows begins with SELECT or WITH"},
      {"an end before the statement is whole", "select count(*) as n from",
       "it ends after \"from\" at character 22, where a count of the notice's rows is not complete"},
      {"an empty IN list", "select count(*) as n from grp where ntc_id in ()",
       "it holds \")\" at character 48" + misplaced},
      {"LIMIT of a placeholder", "select count(*) as n from grp where ntc_id = &1 limit &1",
       "it holds \"&1\" at character 55" + misplaced},
      {"a name beyond ASCII", "select count(*) as \u00f1 from grp",
       "it holds the name \"\u00f1\" at character 20, which is not written in ASCII letters, digits and \"_\" alone"},
      {"a column after a character of two bytes",
       "select count(*) as n from grp where beam_name <> '\u00e9' and ntc_id = &1 and x = 1",
       "it holds the column \"x\" at character 74, which no table of the notice database has and the statement does "
       "not give"},
      {"a comment the engines end at different places", "select count(*) as n from grp where ntc_id = &1 -- c\r and 1 = 0",
       "it holds a comment that the server and a file end at different places"},
      {"no statement at all", "-- nothing", "it is empty"},
      {"parentheses deeper than a count needs",
       "select count(*) as n from grp where " + std::string(100, '(') + "1 = 1" + std::string(100, ')'),
       "it holds \"(\" at character 103, nested more than 200 deep, deeper than a count needs"},
  };
  // The reader takes just the statement, without a connection, so the cases do not depend on one
  // another and a new one may go anywhere in the list.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // The position is part of the comparison. In the case with é the column x stands at character
    // 74; a count of UTF-8 bytes would give 75, since é takes two.
    EXPECT_EQ(NtcStrProblem(c.sql), c.reason) << c.sql;
  }
}

}  // namespace
}  // namespace nimbrel
