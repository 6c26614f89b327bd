#pragma once
// Rules statements that a run refuses at its start, on a file as on a
// server, as the batch program says it: every text that once wrote past a
// statement's rollback, reached the server otherwise than checked or was
// refused by one engine only (large objects, advisory locks, a long error
// text, setseed, a replication slot, query_to_xml, a U& name, "@@identity",
// "/*/", ":beam", "@beam"), and one for each rule of the shape a statement
// must have. Each replaces the statement of one table of the kind "S" that
// the run of demo notice 126500001 takes.
#include <string>

#include "FrontEndTestFiles.h"
#include "SqliteConnection.h"
#include "Value.h"

namespace nimbrel::test {

struct RefusedStatement {
  const char* what;
  const char* table;   // the row of vr_ntc_str (spa_earth S, seq_no 1)
  std::string sql;
  std::string reason;  // as the refusal gives it
  const char* marker;  // in the text, and in nothing the program sends of its own
};

inline const std::string kListed =
    ": a statement may call only count, sum, min, max, avg, coalesce, nullif, abs, length, lower, upper, trim and "
    "substr, by their plain names";
inline const std::string kMisplaced = ", which a count of the notice's rows does not take there";
inline const std::string kGeo = "select count(*) as n from geo where ntc_id = &1";
inline const std::string kGrp = "select count(*) as n from grp where ntc_id = &1 and beam_name = &2 and emi_rcp = &3";

inline const RefusedStatement kRefusedStatements[] = {
    {"large objects", "geo", kGeo + " and lo_from_bytea(0, convert_to(repeat('x', 1000), 'UTF8')) > 0",
     "it holds the function \"lo_from_bytea\" at character 53" + kListed, "lo_from_bytea"},
    {"advisory locks under set_config", "geo",
     "select count(pg_advisory_unlock(g)) as n from geo, (select set_config('client_min_messages', 'error', true) "
     "as c) s, generate_series(1, 3000000) g where ntc_id = &1",
     "it holds the function \"pg_advisory_unlock\" at character 14" + kListed, "pg_advisory_unlock"},
    {"a long error text", "geo", kGeo + " and cast(repeat('x', 100000000) as integer) > 0",
     "it holds the function \"cast\" at character 53" + kListed, "100000000"},
    {"setseed", "geo", "select count(setseed(0.5)) as n from geo where ntc_id = &1",
     "it holds the function \"setseed\" at character 14" + kListed, "setseed"},
    {"a replication slot", "geo",
     "select count(pg_create_physical_replication_slot('nimbrel_kept', true)) as n from geo where ntc_id = &1",
     "it holds the function \"pg_create_physical_replication_slot\" at character 14" + kListed, "nimbrel_kept"},
    {"query_to_xml", "geo", kGeo + " and length(query_to_xml('select * from carrier_fr', true, true, '')) > 0",
     "it holds the function \"query_to_xml\" at character 60" + kListed, "query_to_xml"},
    {"a U& name", "geo", "select count(*) as n from U&\"carrier!005ffr\" UESCAPE '!' where grp_id > 0 and &1 > 0",
     "it holds a U& name or text at character 27: a name is written plain or in double quotes alone, a text '...' "
     "alone",
     "carrier!005ffr"},
    {"@@identity", "geo", kGeo + " and (@@identity' = '' or 1 in (select 1 as delete)) --'",
     "it holds \"@@\" at character 54, which no statement may hold, not even in a quoted text or a comment: the "
     "server's ODBC driver would turn \"@@identity\" into NULL and drop the character after it",
     "as delete"},
    {"/*/", "geo", kGeo + " /*/ */ for update of geo --*/",
     "it holds \"/*/\" at character 49, which no statement may hold, not even in a quoted text or a comment: the "
     "server's ODBC driver would read it as a comment opened and closed, where the server keeps the comment open",
     "update of geo"},
    {":beam", "grp", kGrp + " and beam_name <> :beam",
     "it holds the value name :beam at character 102: a value comes in through a placeholder &1 to &4", ":beam"},
    {"@beam", "grp", kGrp + " and beam_name <> @beam",
     "it holds the value name @beam at character 102: a value comes in through a placeholder &1 to &4", "@beam"},
    {"a view", "geo", "select count(*) as n from pg_roles where &1 > 0",
     "it holds the table \"pg_roles\" at character 27, which is no table of the notice database",
     "from pg_roles where"},
    {"a table with its schema", "geo", "select count(*) as n from public.geo where ntc_id = &1",
     "it holds \"public\" before the table \"geo\" at character 27: a table of the notice database is named alone, "
     "without a schema or catalog before it",
     "public.geo"},
    {"a listed function quoted", "geo", kGeo + " and \"lower\"(sat_name) <> ''",
     "it holds the function \"lower\" at character 53" + kListed, "\"lower\""},
    {"a listed function qualified", "geo", kGeo + " and pg_catalog.lower(sat_name) <> ''",
     "it holds the function \"pg_catalog.lower\" at character 53" + kListed, "pg_catalog.lower"},
    {"max of two", "geo", "select max(ntc_id, 0) as n from geo where ntc_id = &1",
     "it holds \"max\" with 2 values at character 8: a file takes it for the greatest of them, a server for an "
     "error; max takes one value",
     "max(ntc_id, 0)"},
    {"an E'' text", "geo", kGeo + " and sat_name <> E'x'",
     "it holds the text E'x' at character 65: a text is written '...' alone, without E, U&, B, X or N before it",
     "E'x'"},
    {"a hexadecimal number", "geo", kGeo + " and ntc_id <> 0x10",
     "it holds the number \"0x10\" at character 63, which is not written as decimal digits with an optional point "
     "and exponent",
     "0x10"},
    {"an & of no placeholder", "geo", kGeo + " and ntc_id <> &5",
     "it holds an \"&\" at character 63 that is no placeholder &1 to &4", "&5"},
    {"a cast by ::", "geo", kGeo + " and ntc_id::text <> ''",
     "it holds \":\" at character 59, which a count of the notice's rows does not take", "::text"},
    {"FOR UPDATE", "geo", kGeo + " for update", "it holds \"for\" at character 49" + kMisplaced, "for update"},
    {"a column of no notice table", "geo", kGeo + " and no_such_column = 1",
     "it holds the column \"no_such_column\" at character 53, which no table of the notice database has and the "
     "statement does not give",
     "no_such_column"},
    {"a dotted name of no column", "geo", kGeo + " and geo.n = 1",
     "it holds \"geo.n\" at character 53, which is no column of the table it names: the server may read it as a "
     "call of a function",
     "geo.n"},
    {"|| beside + without parentheses", "geo", kGeo + " and sat_name || 1 + 2 <> ''",
     "it holds \"+\" at character 67 where \"||\" and + - * / meet without parentheses, which the engines bind in "
     "another order",
     "1 + 2"},
    {"a WITH query named as a notice table", "geo",
     "with geo as (select 1 as ntc_id) select count(*) as n from geo where ntc_id = &1",
     "it holds \"geo\" at character 6, the name of a query of WITH, which is the name of a table of the notice "
     "database: the engines would not read the same rows under it",
     "with geo"},
    {"no SELECT", "geo", "delete from geo where ntc_id = &1",
     "it begins with \"delete\" at character 1, where a count of the notice's rows begins with SELECT or WITH",
     "delete from geo"},
    {"a comment the engines end at different places", "geo", kGeo + " -- c\r and 1 = 0",
     "it holds a comment that the server and a file end at different places", "and 1 = 0"},
};

// The rules database file `rules` as `all_rules` holds it, with case c's
// statement in its row.
inline void PutInRules(const std::string& rules, const std::string& all_rules, const RefusedStatement& c) {
  WriteFile(rules, all_rules);
  SqliteConnection::Open(rules, false, false)
      ->Execute("UPDATE vr_ntc_str SET sql_stmt = ? WHERE spa_earth = 'S' AND val_table = ?",
                {Value(c.sql), Value(c.table)});
}

}  // namespace nimbrel::test
