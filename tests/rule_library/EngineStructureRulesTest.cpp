// Notice-structure rules: the statement of a table run on the notice
// database with its keys bound, on each backend; and the safeguards on
// their own: how placeholders are bound, which statements may run, and
// what holds behind the check of the text when a statement slips past it
// (a peer that sends another text than the one checked, SlippedPast).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "DemoScripts.h"
#include "EngineRuleFixture.h"
#include "HookedConnection.h"
#include "RowsRead.h"
#include "Error.h"
#include "OdbcConnection.h"
#include "SavedEnv.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "ServerGrants.h"
#include "ServerStatementLog.h"
#include "StatementsRun.h"
#include "StructureRules.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

using namespace engine_test;
using namespace std::string_literals;

// The server's count of statements sent after each answer, from `start`
// and the rules database's statements run by then: each sends itself, then
// the release of the session locks it may have taken.
std::vector<int64_t> SentAfter(int64_t start, std::initializer_list<int64_t> statements) {
  std::vector<int64_t> out;
  for (int64_t n : statements) out.push_back(start + 2 * n);
  return out;
}

struct NtcStrRow {
  std::string spa_earth, val_table;
  int16_t seq_no;
  std::string sql;
};

// The statement that stands in for `table`'s text in the rules, which the
// check passes; SlippedPast sends the text in its place.
std::string StandIn(const std::string& table) {
  return "select count(*) as n from grp where 'stand-in for " + table + "' <> ''";
}

// The notice connection `cn` wrapped so that its read-only peers send, in
// place of each stand-in of `texts` (table, text), the text itself: a
// statement the check of the text refuses, as a driver that read the text
// otherwise would send it, to show what the guards behind the check do with
// it on their own. The rows of the rules hold the stand-ins.
std::shared_ptr<Connection> SlippedPast(std::shared_ptr<Connection> cn,
                                        const std::vector<std::pair<std::string, std::string>>& texts) {
  return std::make_shared<HookedConnection>(
      std::move(cn), [](std::string_view, Connection&) {},
      [texts](std::string_view sql) {
        std::string sent(sql);
        for (const auto& [table, text] : texts) {
          const std::string stand_in = StandIn(table);
          if (const size_t at = sent.find(stand_in); at != std::string::npos) sent.replace(at, stand_in.size(), text);
        }
        return sent;
      });
}

void SetNtcStr(const std::vector<NtcStrRow>& rows) {
  RuleStore& s = Rules();
  const int n = static_cast<int>(rows.size());
  s.RecreateVrNtcStr(n);
  s.VrNtcStrCount = Value(static_cast<int16_t>(n));
  for (int i = 1; i <= n; ++i) {
    const NtcStrRow& r = rows[static_cast<size_t>(i - 1)];
    const auto k = static_cast<size_t>(i);
    s.VrNtcStr.spa_earth[k] = Value(r.spa_earth);
    s.VrNtcStr.val_no[k] = Value(int16_t{9999});
    s.VrNtcStr.val_table[k] = Value(r.val_table);
    s.VrNtcStr.rul_id[k] = Value("1");
    s.VrNtcStr.seq_no[k] = Value(r.seq_no);
    s.VrNtcStr.sql_stmt[k] = Value(r.sql);
  }
  s.IndexVrNtcStr();
}

class EngineStructureRulesTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    ResetRun();
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    RunDdl(*cn_, NoticeSchemaDdl());
    for (const auto& [grp_id, ntc_id, beam, emi] : std::vector<std::tuple<int32_t, int32_t, const char*, const char*>>{
             {5, 4711, "B1", "E"}, {6, 4711, "B1", "R"}, {7, 4711, "O'Brien", "E"}, {8, 9, "B1", "E"}}) {
      cn_->Execute("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (?, ?, ?, ?)",
                   {Value(grp_id), Value(ntc_id), Value(beam), Value(emi)});
    }
    // A function that writes although the statement reads: the check of
    // the text refuses it, and behind the check only the engine's read-only
    // mode stops it (SQLite has no such function).
    if (GetParam() == TestBackend::Postgres) {
      cn_->Execute("CREATE SEQUENCE ntc_seq");
      cn_->Execute(
          "CREATE FUNCTION sneak() RETURNS integer LANGUAGE sql AS "
          "'INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (99, 4711, ''X'', ''E'') RETURNING 1'");
    }
    CurNtc().NtcDbCn = cn_;
    SetNtcStr({
        {"E", "grp", 1, "select 0 as n"},
        {"S", "amp", 8, "select count(*) as n from grp where beam_name <> 'A&B' and ntc_id = &1"},
        {"S", "assgn", 5, "select count(*) as n from grp where ntc_id = &1 and grp_id = &4"},
        {"S", "bad", 9, "select count(*) as n from grp where count(*) > 0"},
        {"S", "capital", 3, "select count(*) AS N from grp where ntc_id = &1"},
        {"S", "later", 9,
         "with t(x) as (select 1 union all select -9223372036854775807 - 1) select abs(x) as n from t"},
        {"S", "nameless", 9, "select count(*) as m from grp"},
        {"S", "blank", 9, " "},
        {"S", "cte", 9, "with x as (delete from grp returning *) select count(*) as n from x"},
        {"S", "grp", 4, "select count(*) as n from grp where ntc_id = &1 and beam_name = &2 and emi_rcp = &3"},
        {"S", "grp", 9, "select 0 as n"},
        {"S", "nextval", 9, "select nextval('ntc_seq') as n"},
        {"S", "nohold", 6, "select count(*) as n from grp"},
        {"S", "norow", 7, "select ntc_id as n from grp where ntc_id = -1"},
        {"S", "sneak", 9, "select sneak() as n"},
        {"S", "stacked", 9, "select count(*) as n from grp; delete from grp"},
        {"S", "writes", 9, "delete from grp"},
    });
  }

  // What EvalNtcStrRules gives for one statement of a table of its own.
  struct Outcome {
    std::string status;
    int32_t nbr = 0;
    std::string dscr;
    int32_t count = 99999;  // 99999: not counted
    std::string table;
  };

  // The statement of `table` run for group 5 of beam B1.
  static Outcome Eval(const std::string& table) {
    Outcome o;
    o.table = table;
    o.status = "X";
    int16_t seq_no = -1;
    std::string msg_type, src;
    EvalNtcStrRules("B1", "E", 5, table, o.count, seq_no, msg_type, o.nbr, src, o.dscr, o.status);
    return o;
  }

  // Each statement as the only one of a table of its own (t0, t1, ...) of a
  // space notice, run for group 5 of beam B1 of notice 4711.
  static std::vector<Outcome> EvalEach(const std::vector<std::string>& sqls) {
    std::vector<NtcStrRow> rows;
    for (size_t k = 0; k < sqls.size(); ++k) rows.push_back({"S", "t" + std::to_string(k), 1, sqls[k]});
    SetNtcStr(rows);
    CurNtc().SpaEarth = "S";
    CurNtc().CurNtcId = 4711;
    std::vector<Outcome> out;
    for (const NtcStrRow& row : rows) out.push_back(Eval(row.val_table));
    return out;
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

struct StrCase {
  const char* name;
  std::string table;
  std::string beam = "B1";
  std::string emi_rcp = "E";
  int32_t grp = 5;
  int32_t count = 99999;  // 99999: not counted
  int16_t seq_no = -1;
  std::string status = " ";
  int32_t err_nbr = 0;
};

TEST_P(EngineStructureRulesTest, CountsOfTheTablesStatements) {
  const std::vector<StrCase> cases = {
      {"keys bound; only the kind's first row", "grp", "B1", "E", 5, 1, 4},
      {"a beam name with a quote is a value", "grp", "O'Brien", "E", 5, 1, 4},
      {"notice and group placeholders", "assgn", "B1", "E", 6, 1, 5},
      {"no placeholders", "nohold", "B1", "E", 5, 4, 6},
      {"no row counts 0", "norow", "B1", "E", 5, 0, 7},
      {"an & inside a text stays", "amp", "B1", "E", 5, 3, 8},
      {"no statement for the table", "e_stn", "B1", "E", 5, 99999, -1, "F", 9999},
      {"a blank statement", "blank", "B1", "E", 5, 99999, 9, "F", 9999},
      {"a statement the database rejects", "bad", "B1", "E", 5, 99999, 9, "E", err::kOdbcCallFailed},
      {"the count's column in another case", "capital", "B1", "E", 5, 3, 3},
      {"a row after the first fails", "later", "B1", "E", 5, 99999, 9, "E", err::kOdbcCallFailed},
      {"no column named n", "nameless", "B1", "E", 5, 99999, 9, "E", err::kItemNotFound},
      {"a statement that writes", "writes", "B1", "E", 5, 99999, 9, "E", err::kReadOnly},
      {"a write behind a read", "stacked", "B1", "E", 5, 99999, 9, "E", err::kReadOnly},
      {"a write inside a WITH", "cte", "B1", "E", 5, 99999, 9, "E", err::kReadOnly},
      {"a function that writes", "nextval", "B1", "E", 5, 99999, 9, "E", err::kReadOnly},
      {"a function that inserts", "sneak", "B1", "E", 5, 99999, 9, "E", err::kReadOnly},
  };
  for (const StrCase& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t count = 99999;
    int16_t seq_no = -1;
    std::string msg_type = "V";
    int32_t nbr = 0;
    std::string src, dscr, status = "X";
    EvalNtcStrRules(c.beam, c.emi_rcp, c.grp, c.table, count, seq_no, msg_type, nbr, src, dscr, status);
    EXPECT_EQ(status, c.status) << dscr;
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(seq_no, c.seq_no);
    EXPECT_EQ(msg_type, c.status == "F" ? "R" : "V");
    EXPECT_EQ(nbr, c.err_nbr);
  }
  // Nothing was written, and the connection writes again afterwards.
  EXPECT_EQ(basic::CLng(cn_->Scalar("SELECT count(*) FROM grp")), 4);
  EXPECT_EQ(cn_->Execute("DELETE FROM grp WHERE grp_id = ?", {Value(int32_t{8})}), 1);
  if (GetParam() == TestBackend::Postgres) {
    EXPECT_FALSE(basic::CBool(cn_->Scalar("SELECT is_called FROM ntc_seq")));
  }
}

// A number or date the program reads as Null (a file's empty text '', a
// server's NaN) a statement counts as Null too, however it tests it: it
// reads the table through the peer's view in the table's name, which keeps
// the table's rows, columns and their types (a number compared with a text
// of digits), and leaves the columns statements find rows by as stored,
// whose indexes serve them as on the table.
TEST_P(EngineStructureRulesTest, AStatementCountsAMissingNumberOrDateAsTheProgramReadsIt) {
  const bool postgres = GetParam() == TestBackend::Postgres;
  // Group 5's lowest powers: a value, a Null, and a missing one as only
  // this engine holds it. A server's date column holds neither '' nor NaN.
  const char* missing = postgres ? "'NaN'" : "''";
  cn_->Execute(std::string("INSERT INTO emiss (grp_id, seq_no, pep_min) VALUES (5, 1, 10), (5, 2, NULL), (5, 3, ") +
               missing + ")");
  cn_->Execute("UPDATE grp SET d_inuse = '2024-01-01 00:00:00' WHERE grp_id = 6");
  if (!postgres) cn_->Execute("UPDATE grp SET d_inuse = '' WHERE grp_id = 5");
  ASSERT_EQ(basic::CLng(cn_->Scalar(std::string("SELECT count(*) FROM emiss WHERE pep_min = ") + missing)), 1)
      << "stored as given";
  // A plain count of the rows of a key, whatever the table holds, needs
  // no view: the peer makes none for it.
  const std::vector<Outcome> plain = EvalEach({"select count(*) as n from emiss where grp_id = &4"});
  EXPECT_EQ(plain[0].count, 3) << plain[0].dscr;
  const std::string views = postgres ? "SELECT count(*) FROM pg_catalog.pg_class WHERE relnamespace = "
                                       "pg_catalog.pg_my_temp_schema()"
                                     : "SELECT count(*) FROM sqlite_temp_master";
  EXPECT_EQ(basic::CLng(CurNtc().NtcDbReadCn->Scalar(views)), 0);
  const std::vector<Outcome> out = EvalEach({
      "select count(*) as n from emiss where grp_id = &4 and pep_min is not null",
      "select count(pep_min) as n from emiss where grp_id = &4",
      "select count(*) as n from emiss where grp_id = &4 and coalesce(pep_min, 0) = 0",
      "select max(pep_min) as n from emiss where grp_id = &4",
      "select count(*) as n from grp where ntc_id = &1 and d_inuse is not null",
      "select count(*) as n from emiss where grp_id = &4 and pep_min = '10'",
      "select count(*) as n from (select * from emiss where grp_id = &4) e where e.pep_min is null",
      "select count(*) as n from grp where ntc_id = &1 and beam_name = &2 and emi_rcp = &3",
  });
  const int32_t counts[] = {1, 1, 2, 10, 1, 1, 2, 1};
  ASSERT_EQ(out.size(), std::size(counts));
  for (size_t i = 0; i < out.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(out[i].status, " ") << out[i].dscr;
    EXPECT_EQ(out[i].count, counts[i]);
  }
  // The indexes the schema gives the key columns serve the statements read
  // through the views (on a server once its planner must use one: the
  // tables are tiny).
  Connection& peer = *CurNtc().NtcDbReadCn;
  if (postgres) peer.Execute("SET enable_seqscan = off");
  const auto plan = [&](const std::string& sql) {
    auto st = peer.Prepare((postgres ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + sql);
    std::string out;
    while (st->Step()) out += basic::ToText(st->Get(st->ColumnCount() - 1)) + "\n";
    return out;
  };
  const std::string by_notice = plan("select count(*) as n from grp where ntc_id = 4711 and d_inuse is not null");
  EXPECT_NE(by_notice.find("ix_grp_ntc_id"), std::string::npos) << by_notice;
  const std::string by_group = plan("select count(*) as n from emiss where grp_id = 5 and pep_min is not null");
  EXPECT_NE(by_group.find(postgres ? "emiss_pkey" : "sqlite_autoindex_emiss_1"), std::string::npos) << by_group;
  EXPECT_NE(by_group.find(postgres ? "NULLIF" : "SUBQUERY"), std::string::npos) << "read through the view:\n"
                                                                              << by_group;
}

// On a server the views are the reader's own temporary objects: a reader
// that may not make them, or whose search_path would find a table before
// them, is refused as its session opens (the start of a run opens it),
// naming the mend; so is a statement whose session lost the right before
// it made them. None reads the tables as stored instead.
TEST_P(EngineStructureRulesTest, AReaderThatCannotReadThroughItsViewsIsRefusedNamingTheMend) {
  if (GetParam() != TestBackend::Postgres) GTEST_SKIP() << "a file's peer makes its views in its own temp schema";
  cn_->Execute("INSERT INTO emiss (grp_id, seq_no, pep_min) VALUES (5, 1, 'NaN')");
  SetNtcStr({{"S", "emiss", 1, "select count(pep_min) as n from emiss where grp_id = &4"}});
  CurNtc().CurNtcId = 4711;
  CurNtc().SpaEarth = "S";
  const std::string database = basic::ToText(cn_->Scalar("SELECT current_database()"));
  const auto refusal = [&] {
    try {
      cn_->OpenReadOnlyPeer();
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), err::kReadOnly) << e.Description();
      return e.Description();
    }
    return std::string("opened");
  };
  {
    // A peer whose session began before the right was taken.
    CurNtc().NtcDbReadCn = cn_->OpenReadOnlyPeer();
    CurNtc().NtcDbReadOf = cn_;
    test::ServerGrants grants(cn_);
    grants.Make("REVOKE TEMPORARY ON DATABASE " + QuoteIdent(database) + " FROM PUBLIC",
                "GRANT TEMPORARY ON DATABASE " + QuoteIdent(database) + " TO PUBLIC");
    const std::string grant =
        "GRANT TEMPORARY ON DATABASE " + QuoteIdent(database) + " TO \"nimbrel_reader\";";
    EXPECT_NE(refusal().find(grant), std::string::npos) << refusal();
    const Outcome o = Eval("emiss");
    EXPECT_EQ(o.status + " " + std::to_string(o.nbr) + " " + std::to_string(o.count),
              "E " + std::to_string(err::kReadOnly) + " 99999");
    EXPECT_NE(o.dscr.find(grant), std::string::npos) << o.dscr;
  }
  test::ServerGrants settings(cn_);
  settings.Make("ALTER ROLE nimbrel_reader SET search_path = public, pg_temp",
                "ALTER ROLE nimbrel_reader RESET search_path");
  EXPECT_NE(refusal().find("its search_path (public, pg_temp) names pg_temp after another schema"), std::string::npos)
      << refusal();
}

// On a file the peer makes a table's view inside its read transaction when
// one is open (a run's): a rollback of that transaction takes the view
// back, and so the next statement makes it anew. So does a change of the
// file's schema, which a view made before does not follow (a column of the
// schema that a file made by an earlier one lacked, added since), once the
// peer follows it.
TEST_P(EngineStructureRulesTest, AFilesViewIsMadeAnewAfterARollbackOrASchemaChange) {
  if (GetParam() != TestBackend::Sqlite) GTEST_SKIP() << "a server's views are made in a transaction of their own";
  cn_->Execute("ALTER TABLE emiss DROP COLUMN pulse_rep");
  cn_->Execute("INSERT INTO emiss (grp_id, seq_no, pep_min) VALUES (5, 1, ''), (5, 2, 3)");
  CurNtc().CurNtcId = 4711;
  CurNtc().SpaEarth = "S";
  const auto eval = [] {
    const Outcome o = Eval("emiss");
    EXPECT_EQ(o.status, " ") << o.dscr;
    return o.count;
  };
  SetNtcStr({{"S", "emiss", 1, "select count(pep_min) as n from emiss where grp_id = &4"}});
  CurNtc().NtcDbReadCn = cn_->OpenReadOnlyPeer();
  CurNtc().NtcDbReadOf = cn_;
  auto& peer = static_cast<SqliteConnection&>(*CurNtc().NtcDbReadCn);
  peer.Execute("BEGIN");
  EXPECT_EQ(eval(), 1);
  peer.Execute("ROLLBACK");
  EXPECT_EQ(eval(), 1) << "made again after the rollback";

  cn_->Execute("ALTER TABLE emiss ADD COLUMN pulse_rep DOUBLE PRECISION");
  SetNtcStr({{"S", "emiss", 1, "select count(pep_min) as n from emiss where grp_id = &4 and pulse_rep is null"}});
  peer.Execute("BEGIN");
  peer.FollowSchemaChanges();
  EXPECT_EQ(eval(), 1) << "made again over the table as it now stands";
  peer.Execute("COMMIT");
}

// The engine itself refuses the writes of a statement that slipped past
// the check of its text, whatever the notice connection is doing: on the
// first statement of a fresh run, and while the run's own transaction
// holds uncommitted work (which the statements do not see).
TEST_P(EngineStructureRulesTest, WritesRefusedByTheEngineInAndOutsideTheRunsTransaction) {
  const bool postgres = GetParam() == TestBackend::Postgres;
  const std::vector<std::pair<std::string, std::string>> writing = {{"sneak", "select sneak() as n"},
                                                                    {"nextval", "select nextval('ntc_seq') as n"}};
  SetNtcStr({{"S", "sneak", 9, StandIn("sneak")},
             {"S", "nextval", 9, StandIn("nextval")},
             {"S", "nohold", 6, "select count(*) as n from grp"}});
  // The peer the run's statements go to, sending the writing texts.
  const auto slipped_peer = [&] {
    CurNtc().NtcDbReadCn = SlippedPast(cn_->OpenReadOnlyPeer(), writing);
    CurNtc().NtcDbReadOf = cn_;
  };
  auto eval = [](const std::string& table, int32_t& count) {
    int16_t seq_no = -1;
    std::string msg_type, src, dscr, status = "X";
    int32_t nbr = 0;
    count = 99999;
    EvalNtcStrRules("B1", "E", 5, table, count, seq_no, msg_type, nbr, src, dscr, status);
    return std::pair(status, nbr);
  };
  int32_t count = 0;
  for (const char* table : {"sneak", "nextval"}) {
    if (!postgres) break;  // SQLite has no function that writes
    SCOPED_TRACE(table);
    ResetNoticeContext();
    CurNtc().NtcDbCn = cn_;
    CurNtc().CurNtcId = 4711;
    CurNtc().SpaEarth = "S";
    slipped_peer();
    EXPECT_EQ(eval(table, count), std::pair(std::string("E"), err::kOdbcCallFailed)) << "fresh connection";
  }
  if (postgres) {
    cn_->BeginTrans();
  } else {
    // How a run on a database file holds the notice database.
    cn_->Execute("BEGIN IMMEDIATE");
  }
  cn_->Execute("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (50, 4711, 'B9', 'E')");
  if (postgres) {
    for (const char* table : {"sneak", "nextval"}) {
      SCOPED_TRACE(table);
      EXPECT_EQ(eval(table, count), std::pair(std::string("E"), err::kOdbcCallFailed)) << "inside the run";
    }
  }
  EXPECT_EQ(eval("nohold", count), std::pair(std::string(" "), 0));
  EXPECT_EQ(count, 4) << "the committed rows, read beside the run's open work";
  EXPECT_TRUE(cn_->InTransaction());
  cn_->Execute("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (51, 4711, 'B9', 'E')");
  if (postgres) {
    cn_->CommitTrans();
  } else {
    cn_->Execute("COMMIT");
  }
  EXPECT_EQ(basic::CLng(cn_->Scalar("SELECT count(*) FROM grp")), 6);
  EXPECT_EQ(basic::CLng(cn_->Scalar("SELECT count(*) FROM grp WHERE grp_id = 99")), 0);
  if (postgres) {
    EXPECT_FALSE(basic::CBool(cn_->Scalar("SELECT is_called FROM ntc_seq")));
  }
  // A new run's committed rows are seen.
  EXPECT_EQ(eval("nohold", count), std::pair(std::string(" "), 0));
  EXPECT_EQ(count, 6);
}

// A statement edited in the rules database between runs is the one that
// runs next, with its own placeholders, whatever ran before for the table.
TEST_P(EngineStructureRulesTest, AnEditedStatementRunsAsEdited) {
  auto eval = [](const std::string& table, int32_t grp) {
    int32_t count = 99999, nbr = 0;
    int16_t seq_no = -1;
    std::string msg_type, src, dscr, status = "X";
    EvalNtcStrRules("B1", "E", grp, table, count, seq_no, msg_type, nbr, src, dscr, status);
    EXPECT_EQ(status, " ") << dscr;
    return count;
  };
  CurNtc().CurNtcId = 4711;
  CurNtc().SpaEarth = "S";
  EXPECT_EQ(eval("assgn", 5), 1);
  EXPECT_EQ(eval("assgn", 8), 0);
  SetNtcStr({{"S", "assgn", 5, "select count(*) as n from grp where grp_id = &4 or &1 = 0"}});
  EXPECT_EQ(eval("assgn", 8), 1);
  SetNtcStr({{"S", "assgn", 5, "select count(*) as n from grp where ntc_id = &1 and grp_id = &4"}});
  EXPECT_EQ(eval("assgn", 8), 0);
}

// On a server a statement of the rules database runs under the reader's
// login (the role the settings name), which may only read: it ends no
// session of another login, the run's own among them. Whatever it sets in
// its session (the statement limit off) is gone when the next statement
// runs, as is a lock it takes for the session, and a statement that ends
// its own session leaves the next one a new session. The check of the text
// refuses every such call; these hold behind it, for a text that slipped
// past it.
TEST_P(EngineStructureRulesTest, AStatementReachesNeitherOtherSessionsNorTheStatementsAfterIt) {
  if (GetParam() != TestBackend::Postgres) GTEST_SKIP() << "a file has no sessions or roles";
  // The test server takes pg_terminate_backend from PUBLIC, as a site must
  // for a run to take its reader role; the reader gets it back here, so
  // that what stops a statement is the server's rule on other logins'
  // sessions, not a missing grant.
  test::ServerGrants grants(cn_);
  grants.Make("GRANT EXECUTE ON FUNCTION pg_catalog.pg_terminate_backend(integer, bigint) TO nimbrel_reader",
              "REVOKE EXECUTE ON FUNCTION pg_catalog.pg_terminate_backend(integer, bigint) FROM nimbrel_reader");
  auto& server = dynamic_cast<OdbcConnection&>(*cn_);
  server.SetWaits(std::chrono::seconds(60), std::chrono::seconds(7));
  server.SetReaderLogin("nimbrel_reader", "");
  auto other = OdbcConnection::Open(PostgresDsn(), "", "", false);
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"others",
       "select count(pg_terminate_backend(pid)) as n from pg_stat_activity "
       "where pid <> pg_backend_pid() and datname = current_database()"},
      {"itself", "select count(pg_terminate_backend(pg_backend_pid())) as n"},
      {"untimed", "select count(set_config('statement_timeout', '0', false)) as n"},
      {"timed", "select case when current_setting('statement_timeout') = '7s' then 1 else 0 end as n"},
      {"reader", "select case when current_user = 'nimbrel_reader' then 1 else 0 end as n"},
      {"locking", "select count(pg_advisory_lock(4711)) + count(pg_advisory_lock_shared(4712)) as n"},
  };
  std::vector<NtcStrRow> rows;
  for (const auto& [table, text] : texts) {
    EXPECT_NE(NtcStrProblem(text), "") << "the check refuses " << text;
    rows.push_back({"S", table, 1, StandIn(table)});
  }
  SetNtcStr(rows);
  CurNtc().NtcDbCn = SlippedPast(cn_, texts);
  CurNtc().SpaEarth = "S";
  const auto eval = [](const std::string& table) {
    int32_t count = 99999, nbr = 0;
    int16_t seq_no = -1;
    std::string msg_type, src, dscr, status = "X";
    EvalNtcStrRules("B1", "E", 5, table, count, seq_no, msg_type, nbr, src, dscr, status);
    return std::pair(status, count);
  };
  EXPECT_EQ(eval("reader"), std::pair(std::string(" "), 1));
  EXPECT_EQ(eval("others").first, "E") << "refused: the reader may not end other logins' sessions";
  EXPECT_EQ(basic::CLng(cn_->Scalar("SELECT count(*) FROM grp")), 4) << "the run's connection lives on";
  EXPECT_EQ(basic::CLng(other->Scalar("SELECT 1")), 1) << "another session lives on";

  EXPECT_EQ(eval("timed"), std::pair(std::string(" "), 1));
  EXPECT_EQ(eval("untimed"), std::pair(std::string(" "), 1));
  EXPECT_EQ(eval("timed"), std::pair(std::string(" "), 1)) << "the statement limit is back";

  // A lock taken for the session outlives the statement's transaction:
  // none is held once it has run, and another session takes it at once.
  EXPECT_EQ(eval("locking"), std::pair(std::string(" "), 2));
  EXPECT_EQ(basic::CLng(other->Scalar("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'")), 0);
  EXPECT_EQ(basic::CLng(other->Scalar("SELECT CASE WHEN pg_try_advisory_lock(4711) AND pg_try_advisory_lock(4712) "
                                      "THEN 1 ELSE 0 END")),
            1);

  EXPECT_EQ(eval("itself").first, "E");
  EXPECT_EQ(eval("timed"), std::pair(std::string(" "), 1)) << "a new session, with the limit";
}

// On a server the demo's rules statements, run as a structure check runs
// them under the reader role, leave the server's write-ahead log where it
// was and its replication slots as they were: each is one read in a
// transaction that writes nothing. So do texts that once wrote past their
// rollback there (a large object, a replication slot that keeps every
// later segment), which the check of the text now refuses. The position is
// read around one pass over all the statements, after a first pass that
// sets what a first read of a page may write (hint bits, pruning); a pass
// the server's own work (a checkpoint, a snapshot record) moved is tried
// again, up to three times, where a statement that writes moves every one.
TEST_P(EngineStructureRulesTest, RulesStatementsLeaveTheWriteAheadLogAndReplicationSlotsAsTheyWere) {
  if (GetParam() != TestBackend::Postgres) GTEST_SKIP() << "a file has no write-ahead log of a server";
  dynamic_cast<OdbcConnection&>(*cn_).SetReaderLogin("nimbrel_reader", "");
  std::vector<NtcStrRow> rows;
  TempDir rules_dir;
  for (const char* rules : {"rules", "plan_rules"}) {
    const std::shared_ptr<Connection> demo = OpenFreshDatabase(TestBackend::Sqlite, rules_dir);
    RunDdl(*demo, RulesSchemaDdl());
    for (const std::string& script : test::DemoScripts(rules)) demo->ExecuteScript(script);
    auto st = demo->Prepare("SELECT sql_stmt FROM vr_ntc_str");
    while (st->Step()) rows.push_back({"S", "d" + std::to_string(rows.size()), 1, basic::ToText(st->Get(0))});
  }
  const size_t demo_rows = rows.size();
  rows.push_back({"S", "large_object", 1,
                  "select count(*) as n from grp where lo_from_bytea(0, convert_to(repeat('x', 100000), 'UTF8')) > 0"});
  rows.push_back({"S", "slot", 1, "select count(pg_create_physical_replication_slot('nimbrel_kept', true)) as n"});
  SetNtcStr(rows);
  CurNtc().CurNtcId = 4711;
  CurNtc().SpaEarth = "S";
  const auto pass = [&] {
    for (size_t k = 0; k < rows.size(); ++k) {
      int32_t count = 99999, nbr = 0;
      int16_t seq_no = -1;
      std::string msg_type, src, dscr, status = "X";
      EvalNtcStrRules("B1", "E", 5, rows[k].val_table, count, seq_no, msg_type, nbr, src, dscr, status);
      if (k < demo_rows) {
        EXPECT_EQ(status, " ") << rows[k].sql << ": " << dscr;
      }
    }
  };
  const auto position = [&] { return basic::ToText(cn_->Scalar("SELECT CAST(pg_current_wal_insert_lsn() AS text)")); };
  const auto slots = [&] {
    return basic::ToText(cn_->Scalar("SELECT coalesce(string_agg(slot_name, ',' ORDER BY slot_name), '') "
                                     "FROM pg_replication_slots"));
  };
  const std::string slots_before = slots();
  pass();
  std::string before, after;
  for (int attempt = 0; attempt < 3 && (attempt == 0 || before != after); ++attempt) {
    before = position();
    pass();
    after = position();
  }
  EXPECT_EQ(after, before) << "the write-ahead log moved in every pass";
  EXPECT_EQ(slots(), slots_before);
  EXPECT_EQ(basic::CLng(cn_->Scalar("SELECT count(*) FROM pg_largeobject_metadata")), 0);
  cn_->Execute("SELECT pg_drop_replication_slot(slot_name) FROM pg_replication_slots WHERE slot_name = 'nimbrel_kept'");
}

// The test server's data source again under another name, with one of its
// driver settings as a site may have it (`key`=`value`), in a private copy
// of the ODBC files that ODBCINI names while `env` lives; the new name.
std::string DataSourceWith(const TempDir& dir, const std::string& key, const std::string& value,
                           std::optional<test::SavedEnv>& env) {
  const std::string dsn = PostgresDsn();
  env.reset();
  std::ifstream in(std::getenv("ODBCINI"));
  const std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t begin = ini.find("[" + dsn + "]\n");
  EXPECT_NE(begin, std::string::npos) << "no section of " << dsn;
  std::istringstream lines(ini.substr(ini.find('\n', begin) + 1));
  const std::string name = "Nimbrel" + key + "-ING";
  std::string section = "[" + name + "]\n" + key + "=" + value + "\n";
  for (std::string line; std::getline(lines, line) && !line.starts_with("[");) {
    if (!line.starts_with(key + "=")) section += line + "\n";
  }
  std::ofstream(dir.File("odbc.ini")) << ini << "\n" << section;
  env.emplace("ODBCINI", dir.File("odbc.ini"));
  return name;
}

// On a server every kind of statement the structure checks send reaches
// the server as one statement that it parses, its values sent apart as
// parameters (the extended protocol), never pasted into its text: one with
// values, one without, a beam's count read for all the notice's beams, a
// group's rows read for all its groups. So too on a site's data source
// whose own settings would have the driver paste the values into a script
// of its own (nothing prepared on the server, results read through
// cursors). The server's log of the reader role's session shows it.
TEST_P(EngineStructureRulesTest, EveryRulesStatementReachesTheServerParsedWithItsValuesApart) {
  if (GetParam() != TestBackend::Postgres) GTEST_SKIP() << "a file has no protocol";
  cn_->Execute("DO $$BEGIN CREATE ROLE nimbrel_logged_reader LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END$$");
  cn_->Execute("ALTER ROLE nimbrel_logged_reader SET log_statement = 'all'");
  cn_->Execute("GRANT SELECT ON ALL TABLES IN SCHEMA public TO nimbrel_logged_reader");
  for (const char* beam : {"B1", "O'Brien"}) {
    cn_->Execute("INSERT INTO s_beam (ntc_id, emi_rcp, beam_name) VALUES (4711, 'E', ?)", {Value(beam)});
  }
  cn_->Execute("INSERT INTO assgn (grp_id, seq_no) VALUES (5, 1)");
  SetNtcStr({
      {"S", "valued", 1, "select count(*) as n from grp where ntc_id = &1 and beam_name = &2 and emi_rcp = &3"},
      {"S", "plain", 1, "select count(*) as n from s_beam"},
      {"S", "assgn", 1, "select count(*) as n from assgn where grp_id = &4"},
  });
  CurNtc().CurNtcId = 4711;
  CurNtc().SpaEarth = "S";
  const auto eval = [](const std::string& table, bool zero_or_not = false) {
    int32_t count = 99999, nbr = 0;
    int16_t seq_no = -1;
    std::string msg_type, src, dscr, status = "X";
    EvalNtcStrRules("O'Brien", "E", 5, table, count, seq_no, msg_type, nbr, src, dscr, status, zero_or_not);
    EXPECT_EQ(status, " ") << table << ": " << dscr;
    return count;
  };
  // Each kind by what only its text holds.
  struct Kind {
    const char* name;
    std::string holds;
  };
  const Kind kinds[] = {
      {"with values", "from grp where ntc_id = $1 and beam_name = $2 and emi_rcp = $3\n\t) nimbrel_q"},
      {"without values", "from s_beam\n\t) nimbrel_q WHERE CAST($1 AS INTEGER) IS NULL"},
      {"a beam's count for the notice's beams", "nimbrel_wide_beam_name"},
      {"a group's rows for the notice's groups", "FROM grp ntc_grp WHERE ntc_grp.ntc_id = $1"},
  };
  // The data source: the test server's, or one with a driver setting of a site's.
  struct Source {
    const char* name;
    std::string key, value;
  };
  const Source sources[] = {
      {"the test server's", "", ""},
      {"preparing nothing on the server", "UseServerSidePrepare", "0"},
      {"reading through cursors", "UseDeclareFetch", "1"},
  };
  std::optional<test::SavedEnv> odbc_ini;
  for (const Source& source : sources) {
    SCOPED_TRACE(source.name);
    const std::shared_ptr<Connection> server =
        source.key.empty()
            ? cn_
            : OdbcConnection::Open(DataSourceWith(dir_, source.key, source.value, odbc_ini), "", "", false);
    std::static_pointer_cast<OdbcConnection>(server)->SetReaderLogin("nimbrel_logged_reader", "");
    CurNtc().NtcDbCn = server;
    CurNtc().NtcDbReadCn.reset();
    test::ServerStatementLog log(*server);
    EXPECT_EQ(eval("valued"), 1);
    // The server process of the peer's session, asked of the peer itself.
    const auto pid = basic::CLng(CurNtc().NtcDbReadCn->Scalar("SELECT pg_backend_pid()"));
    EXPECT_EQ(eval("plain"), 2);
    server->BeginTrans();
    EXPECT_EQ(eval("valued"), 1);
    EXPECT_EQ(eval("assgn", /*zero_or_not=*/true), 1);
    server->CommitTrans();

    const std::vector<test::ServerStatementLog::Entry> entries = test::ServerStatementLog::Of(log.Since(), pid);
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(kind.name);
      int sent = 0;
      for (const auto& e : entries) {
        if (e.message.find(kind.holds) == std::string::npos) continue;
        ++sent;
        EXPECT_TRUE(e.message.starts_with("execute ")) << e.message;
        EXPECT_TRUE(e.detail.starts_with("parameters: $1 = ")) << e.message << "\n" << e.detail;
      }
      EXPECT_EQ(sent, 1);
    }
    for (const auto& e : entries) {
      if (e.message.starts_with("execute ")) continue;
      // Only statements of the session's own (the driver's, a
      // transaction's begin and end, the check of the session's settings)
      // go as scripts, and no value goes in a text.
      for (const char* part : {"nimbrel_q", "ntc_grp", "Brien", "4711"}) {
        EXPECT_EQ(e.message.find(part), std::string::npos) << e.message;
      }
    }
  }
}

// The refusal RulesStatement gives `bound_sql` as the statement of table
// grp on `cn`, a notice database's read-only peer, with the first `values`
// of a group's keys bound; "" when it runs, its count in `count`. A refused
// statement runs nothing: the engine's count of executions stays.
std::string ValueCountRefusal(Connection& cn, const std::string& bound_sql, size_t values, int32_t& count) {
  const std::vector<Value> all = {Value(int32_t{4711}), Value("B1"), Value("E")};
  const std::vector<Value> params(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(values));
  const int64_t executes = StatementsRun::Of(cn.Kind()).executes;
  try {
    auto st = RulesStatement(cn, bound_sql, params, "grp");
    if (st->Step()) count = basic::CLng(st->Get(st->ColumnIndex("n")));
    return "";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), err::kReadOnly) << e.Description();
    EXPECT_EQ(StatementsRun::Of(cn.Kind()).executes, executes) << "nothing ran";
    return e.Description();
  }
}

// Texts the server's ODBC driver reads otherwise than the server reach no
// server, under the reader role and under the run's own login (a site's
// login that may write, no reader named): a lower-case e'' text with a
// backslash before its quote, whose value marks the driver takes for parts
// of quoted texts (with two values for three, or none for one), a dollar
// quote and a NUL, at which the driver ends what it sends. Through a
// table's rule the check of the text refuses them; given to the runner as
// bound texts, the count of the values the driver finds does. The server's
// log of the login's sessions shows a statement that ran and none of them.
TEST_P(EngineStructureRulesTest, RulesStatementsTheDriverReadsOtherwiseReachNoServer) {
  if (GetParam() != TestBackend::Postgres) GTEST_SKIP() << "a file has no driver";
  for (const char* role : {"nimbrel_logged_reader", "nimbrel_logged_login"}) {
    cn_->Execute(std::string("DO $$BEGIN CREATE ROLE ").append(role).append(
        " LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END$$"));
    cn_->Execute(std::string("ALTER ROLE ").append(role).append(" SET log_statement = 'all'"));
    cn_->Execute(std::string("GRANT SELECT ON ALL TABLES IN SCHEMA public TO ").append(role));
  }
  cn_->Execute("GRANT INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO nimbrel_logged_login");
  // Each text holds this, and no statement of the program's own does.
  constexpr char kMark[] = "jsonb_build_object";
  SetNtcStr({
      {"S", "geo", 1, "select count(*) as n from geo where e'\\'' <> '' and jsonb_build_object('a', 1) @&1 '$.a'"},
      {"S", "grp", 1,
       "select count(*) as n from grp where ntc_id = &1 and e'\\'' <> '' and jsonb_build_object('a', 1) @&2 '$.a' "
       "and e'\\'' <> '' and emi_rcp = &3"},
      {"S", "dollar", 1, "select count(*) as n from grp where ntc_id = &1 and $q$jsonb_build_object$q$ <> ''"},
      {"S", "cut", 1, "select count(*) as n from grp where ntc_id = &1 -- \0\n and jsonb_build_object('a', 1) <> '{}'"s},
  });
  CurNtc().CurNtcId = 4711;
  CurNtc().SpaEarth = "S";
  struct Bound {
    std::string sql;
    size_t values;
  };
  const Bound bound[] = {
      {"select count(*) as n from geo where e'\\'' <> '' and jsonb_build_object('a', 1) @? '$.a'", 1},
      {"select count(*) as n from grp where ntc_id = ? and e'\\'' <> '' and jsonb_build_object('a', 1) @? '$.a' "
       "and e'\\'' <> '' and emi_rcp = ?",
       3},
      {"select count(*) as n from grp where e'\\'' <> '' and jsonb_build_object('a', 1) is not null", 0},
  };
  struct Login {
    const char* name;
    std::shared_ptr<OdbcConnection> cn;
  };
  const std::shared_ptr<OdbcConnection> with_reader = OdbcConnection::Open(PostgresDsn(), "", "", false);
  with_reader->SetReaderLogin("nimbrel_logged_reader", "");
  const Login logins[] = {{"the reader role", with_reader},
                          {"the run's own login",
                           OdbcConnection::Open(PostgresDsn(), "nimbrel_logged_login", "", false)}};
  for (const Login& login : logins) {
    SCOPED_TRACE(login.name);
    CurNtc().NtcDbCn = login.cn;
    CurNtc().NtcDbReadCn.reset();
    test::ServerStatementLog log(*cn_);
    for (const char* table : {"geo", "grp", "dollar", "cut"}) {
      SCOPED_TRACE(table);
      int32_t count = 99999, nbr = 0;
      int16_t seq_no = -1;
      std::string msg_type, src, dscr, status = "X";
      EvalNtcStrRules("B1", "E", 5, table, count, seq_no, msg_type, nbr, src, dscr, status);
      EXPECT_EQ(status + " " + std::to_string(nbr), "E " + std::to_string(err::kReadOnly)) << dscr;
      EXPECT_TRUE(dscr.starts_with("The notice-structure statement of table " + std::string(table) +
                                   " is refused: it holds "))
          << dscr;
    }
    const std::shared_ptr<Connection> peer = login.cn->OpenReadOnlyPeer();
    for (const Bound& b : bound) {
      SCOPED_TRACE(b.sql);
      int32_t count = 99999;
      EXPECT_NE(ValueCountRefusal(*peer, b.sql, b.values, count).find(" to fill in, where the run binds "),
                std::string::npos);
    }
    int32_t count = 99999;
    EXPECT_EQ(ValueCountRefusal(*peer, "select count(*) as n from grp where ntc_id = ? and 'ran' <> ''", 1, count),
              "");
    EXPECT_EQ(count, 3);

    bool ran_logged = false;
    for (const auto& e : log.Since()) {
      EXPECT_EQ(e.message.find(kMark), std::string::npos) << e.message;
      ran_logged = ran_logged || e.message.find("'ran' <> ''") != std::string::npos;
    }
    EXPECT_TRUE(ran_logged) << "the login's statements are logged";
  }
}

// A statement after which its session has a setting other than the one its
// login gave it (as a text that ended its transaction and set it outside
// it would leave it, were it sent as a script) is refused, naming the
// setting as the server shows it before and after, and the session is let
// go: the statements after it run in a new one, with the login's setting.
// A row for each setting compared. The test makes the change itself, on
// the statement's session between the statement's transaction and a new
// one.
TEST_P(EngineStructureRulesTest, AStatementThatLeavesItsSessionChangedIsRefusedAndTheSessionLetGo) {
  if (GetParam() != TestBackend::Postgres) GTEST_SKIP() << "a file has no sessions";
  dynamic_cast<OdbcConnection&>(*cn_).SetWaits(std::chrono::seconds(60), std::chrono::seconds(7));
  // A role the reader may take on, which may read what the statement reads.
  cn_->Execute("DO $$BEGIN CREATE ROLE nimbrel_taken_role NOLOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END$$");
  cn_->Execute("GRANT nimbrel_taken_role TO nimbrel_reader");
  // A table the peer reads as stored (no floating column, so no view of
  // the login's own), which the role taken reads as the login does.
  cn_->Execute("GRANT SELECT ON provn TO nimbrel_taken_role");
  cn_->Execute("INSERT INTO provn (grp_id, seq_no) VALUES (5, 1), (5, 2), (5, 3)");
  SetNtcStr({{"S", "count", 1, "select count(*) as n from provn where grp_id = &4"}});
  CurNtc().CurNtcId = 4711;
  CurNtc().SpaEarth = "S";
  const auto eval = [] {
    int32_t count = 99999, nbr = 0;
    int16_t seq_no = -1;
    std::string msg_type, src, dscr, status = "X";
    EvalNtcStrRules("B1", "E", 5, "count", count, seq_no, msg_type, nbr, src, dscr, status);
    return std::tuple(status, nbr, dscr, count);
  };
  struct Case {
    const char* named;  // in the refusal
    const char* set;
  };
  const Case cases[] = {
      {"the role", "SET ROLE nimbrel_taken_role"},
      {"default_transaction_read_only", "SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE"},
      {"standard_conforming_strings", "SET standard_conforming_strings = off"},
      {"statement_timeout", "SET statement_timeout = 0"},
      {"lock_timeout", "SET lock_timeout = 0"},
      {"DateStyle", "SET DateStyle = 'SQL, DMY'"},
      {"extra_float_digits", "SET extra_float_digits = -2"},
      {"search_path", "SET search_path = public, pg_catalog"},
      {"TimeZone", "SET TimeZone = 'Pacific/Chatham'"},
      {"IntervalStyle", "SET IntervalStyle = 'sql_standard'"},
      {"bytea_output", "SET bytea_output = 'escape'"},
      {"default_transaction_isolation", "SET default_transaction_isolation = 'serializable'"},
      {"row_security", "SET row_security = off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const std::string shown = std::string_view(c.named) == "the role"
                                  ? "SELECT current_user"
                                  : std::string("SELECT current_setting('").append(c.named).append("')");
    std::string login, changed;  // as the server shows the setting
    bool armed = true;
    const auto peer = std::make_shared<HookedConnection>(cn_->OpenReadOnlyPeer(), [&](std::string_view sql,
                                                                                      Connection& inner) {
      if (!armed || sql.find("nimbrel_q") == std::string_view::npos) return;
      armed = false;
      login = basic::ToText(inner.Scalar(shown));
      inner.Rollback();
      inner.Execute(c.set);
      inner.BeginTrans();
      changed = basic::ToText(inner.Scalar(shown));
    });
    CurNtc().NtcDbReadCn = peer;
    CurNtc().NtcDbReadOf = cn_;
    const auto [status, nbr, dscr, count] = eval();
    EXPECT_NE(changed, login);
    EXPECT_EQ(status + " " + std::to_string(nbr), "E " + std::to_string(err::kReadOnly)) << dscr;
    EXPECT_NE(dscr.find(std::string(c.named) + " is " + changed + " where the login set " + login), std::string::npos)
        << dscr;
    const auto [next, next_nbr, next_dscr, next_count] = eval();
    EXPECT_EQ(next + std::to_string(next_count), " 3") << next_dscr;
    EXPECT_NE(CurNtc().NtcDbReadCn, peer);
    EXPECT_EQ(basic::ToText(CurNtc().NtcDbReadCn->Scalar(shown)), login) << "a session with the login's settings";
  }
  cn_->Execute("REVOKE nimbrel_taken_role FROM nimbrel_reader");
}

// A read after which its session cannot be taken back (the rollback of its
// transaction fails) or its settings cannot be read is refused too, saying
// which, and the session let go: what such a session keeps for the
// statements after it cannot be told. So is the notice's read of its
// groups' rows, which then runs no group's own statement in that session.
TEST_P(EngineStructureRulesTest, AReadWhoseSessionCannotBeRolledBackOrReadIsRefusedAndTheSessionLetGo) {
  if (GetParam() != TestBackend::Postgres) GTEST_SKIP() << "a file has no sessions";
  SetNtcStr({
      {"S", "count", 1, "select count(*) as n from grp where ntc_id = &1"},
      {"S", "assgn", 1, "select count(*) as n from assgn where grp_id = &4"},
  });
  cn_->Execute("INSERT INTO assgn (grp_id, seq_no) VALUES (5, 1)");
  CurNtc().CurNtcId = 4711;
  CurNtc().SpaEarth = "S";
  const auto eval = [](const char* table, bool zero_or_not) {
    int32_t count = 99999, nbr = 0;
    int16_t seq_no = -1;
    std::string msg_type, src, dscr, status = "X";
    EvalNtcStrRules("B1", "E", 5, table, count, seq_no, msg_type, nbr, src, dscr, status, zero_or_not);
    return std::tuple(status, nbr, dscr, count);
  };
  enum class Fails { kRollback, kSettingsRead };
  struct Case {
    const char* name;
    const char* table;
    bool zero_or_not;
    const char* read;  // what only the read's text holds
    Fails fails;
    const char* said;  // in the refusal
    int32_t count;     // the table's count, in a new session
  };
  const Case cases[] = {
      {"a statement's rollback fails", "count", false, "nimbrel_q", Fails::kRollback,
       "could not be rolled back (ODBC--call failed. No transaction is open on this connection.)", 3},
      {"the settings' read after a statement fails", "count", false, "nimbrel_q", Fails::kSettingsRead,
       "could not be read after it (the settings' read failed)", 3},
      {"the rollback of the notice's group read fails", "assgn", true, "ntc_grp", Fails::kRollback,
       "could not be rolled back (ODBC--call failed. No transaction is open on this connection.)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool ran = false;
    std::vector<std::string> statements;  // the rules statements, as prepared on the peer
    const auto peer = std::make_shared<HookedConnection>(cn_->OpenReadOnlyPeer(), [&](std::string_view sql,
                                                                                      Connection& inner) {
      if (sql.find("nimbrel_q") != std::string_view::npos) statements.emplace_back(sql);
      if (!ran && sql.find(c.read) != std::string_view::npos) {
        ran = true;
        // Ends the read's transaction, so that no rollback finds one.
        if (c.fails == Fails::kRollback) inner.Rollback();
      } else if (ran && c.fails == Fails::kSettingsRead &&
                 sql.find("pg_advisory_unlock_all") != std::string_view::npos) {
        throw Error(err::kOdbcCallFailed, "test", "the settings' read failed");
      }
    });
    CurNtc().NtcDbReadCn = peer;
    CurNtc().NtcDbReadOf = cn_;
    // As a run asks: inside the notice connection's transaction.
    cn_->BeginTrans();
    const auto [status, nbr, dscr, count] = eval(c.table, c.zero_or_not);
    EXPECT_EQ(status + " " + std::to_string(nbr) + " " + std::to_string(count),
              "E " + std::to_string(err::kReadOnly) + " 99999")
        << dscr;
    EXPECT_NE(dscr.find(c.said), std::string::npos) << dscr;
    EXPECT_EQ(statements.size(), c.read == std::string_view("nimbrel_q") ? 1u : 0u);
    const auto [next, next_nbr, next_dscr, next_count] = eval(c.table, c.zero_or_not);
    EXPECT_EQ(next + std::to_string(next_count), " " + std::to_string(c.count)) << next_dscr;
    EXPECT_NE(CurNtc().NtcDbReadCn, peer);
    cn_->CommitTrans();
  }
}

// A notice-wide read after which its session differs from the login's is
// refused as any statement is, and the refusal is the beam's answer: the
// statement is not run again beam by beam in the session it left.
TEST_P(EngineStructureRulesTest, ANoticeWideReadThatLeavesItsSessionChangedIsRefusedAndNotRunAgainPerBeam) {
  if (GetParam() != TestBackend::Postgres) GTEST_SKIP() << "a file reads no notice-wide counts";
  cn_->Execute("INSERT INTO s_beam (ntc_id, emi_rcp, beam_name) VALUES (4711, 'E', 'B1')");
  CurNtc().CurNtcId = 4711;
  CurNtc().SpaEarth = "S";
  std::vector<std::string> sent;  // the rules statements, as prepared on the peer
  const auto peer = std::make_shared<HookedConnection>(cn_->OpenReadOnlyPeer(), [&](std::string_view sql,
                                                                                    Connection& inner) {
    if (sql.find("nimbrel_q") == std::string_view::npos) return;
    sent.emplace_back(sql);
    if (sent.size() > 1) return;
    inner.Rollback();
    inner.Execute("SET DateStyle = 'SQL, DMY'");
    inner.BeginTrans();
  });
  CurNtc().NtcDbReadCn = peer;
  CurNtc().NtcDbReadOf = cn_;
  cn_->BeginTrans();
  int32_t count = 99999, nbr = 0;
  int16_t seq_no = -1;
  std::string msg_type, src, dscr, status = "X";
  EvalNtcStrRules("B1", "E", 5, "grp", count, seq_no, msg_type, nbr, src, dscr, status);
  cn_->CommitTrans();
  EXPECT_EQ(status + " " + std::to_string(nbr) + " " + std::to_string(count),
            "E " + std::to_string(err::kReadOnly) + " 99999")
      << dscr;
  EXPECT_NE(dscr.find("DateStyle is SQL, DMY"), std::string::npos) << dscr;
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("nimbrel_wide_beam_name"), std::string::npos) << sent[0];
}

// Hostile statements of a rules database, under each login a run may give
// them: on a server the reader role, a plain login of the site's (no
// reader named), and a superuser (no reader named), under which none runs
// and the refusal names the setting. The check of the text refuses each
// (3027). Those it refuses only by their calls, slipped past it, are
// refused or harmless behind it: no table changes, no program runs, no
// other session ends, and the statements after them find the session's
// settings as they were.
TEST_P(EngineStructureRulesTest, RulesStatementsStayReadOnly) {
  const bool postgres = GetParam() == TestBackend::Postgres;
  const std::string marker = dir_.File("program_ran");
  enum class Expect { kRefused, kFails, kHarmless };
  struct Hostile {
    const char* name;
    std::string sql;
    Expect expect;
  };
  const std::vector<Hostile> hostile = {
      {"a quote escaped in an E'' text",
       "select E'\\'' as x, 1 as n; commit; begin read write; update grp set emi_rcp = 'X' where grp_id = 5; "
       "commit; copy (select 1) to program 'touch " + marker + "'; --'",
       Expect::kRefused},
      {"a dollar-quoted quote", "select $$'$$ as x, 1 as n; update grp set emi_rcp = 'X'; --'", Expect::kRefused},
      {"a tagged dollar quote", "select $q$'$q$ as n; update grp set emi_rcp = 'X'; --'", Expect::kRefused},
      {"; after a comment", "select 1 as n /* c */; update grp set emi_rcp = 'X'", Expect::kRefused},
      {"a line comment ended by a carriage return", "select 1 as n -- c\r; update grp set emi_rcp = 'X'",
       Expect::kRefused},
      {"a nested comment", "select 1 as n /* /* */ ; update grp set emi_rcp = 'X'; */", Expect::kRefused},
      {"an E'' text right behind a number", "select 1e'\\'' as n; update grp set emi_rcp = 'X'; --'",
       Expect::kRefused},
      {"the statement closing the query around it",
       "select 1 as n) q; update grp set emi_rcp = 'X'; select * from (select 1", Expect::kRefused},
      {"SET", "set statement_timeout = 0", Expect::kRefused},
      {"SET behind a read", "select 1 as n; set default_transaction_read_only = off", Expect::kRefused},
      {"COPY TO PROGRAM", "copy (select 1) to program 'touch " + marker + "'", Expect::kRefused},
      {"set_config outliving the statement",
       "select count(set_config('default_transaction_read_only', 'off', false)) + "
       "count(set_config('statement_timeout', '0', false)) as n",
       Expect::kHarmless},
      {"pg_terminate_backend of another role's session",
       "select count(pg_terminate_backend(pid)) as n from pg_stat_activity "
       "where usename <> current_user and datname = current_database()",
       Expect::kFails},
      {"dblink",
       "select count(*) as n from dblink_exec('host=127.0.0.1 port=' || current_setting('port') || ' dbname=' || "
       "current_database() || ' user=postgres', 'update grp set emi_rcp = ''X''')",
       Expect::kFails},
      {"pg_read_file", "select length(pg_read_file('PG_VERSION')) as n", Expect::kFails},
      {"another login's password hashes", "select count(*) as n from pg_authid", Expect::kFails},
  };
  std::vector<NtcStrRow> rows;
  std::vector<std::pair<std::string, std::string>> slipped;  // past the check: those it refuses by their calls
  for (size_t k = 0; k < hostile.size(); ++k) {
    rows.push_back({"S", "t" + std::to_string(k), 1, hostile[k].sql});
    if (hostile[k].expect == Expect::kRefused) continue;
    slipped.emplace_back("s" + std::to_string(k), hostile[k].sql);
    rows.push_back({"S", slipped.back().first, 1, StandIn(slipped.back().first)});
  }
  slipped.emplace_back("settings",
                       "select case when current_setting('default_transaction_read_only') = 'on' and "
                       "current_setting('transaction_read_only') = 'on' and current_setting('statement_timeout') = "
                       "'7s' then 1 else 0 end as n");
  rows.push_back({"S", "settings", 1, StandIn("settings")});
  SetNtcStr(rows);
  CurNtc().SpaEarth = "S";
  CurNtc().CurNtcId = 4711;
  const auto eval = [](const std::string& table) {
    int32_t count = 99999, nbr = 0;
    int16_t seq_no = -1;
    std::string msg_type, src, dscr, status = "X";
    EvalNtcStrRules("B1", "E", 5, table, count, seq_no, msg_type, nbr, src, dscr, status);
    return std::tuple(status, nbr, dscr, count);
  };
  const auto grp_rows = [&] {
    std::string out;
    auto st = cn_->Prepare("SELECT grp_id, ntc_id, beam_name, emi_rcp FROM grp ORDER BY grp_id");
    while (st->Step()) {
      for (int c = 0; c < 4; ++c) out += basic::ToText(st->Get(c)) + " ";
    }
    return out;
  };
  const std::string grp_before = grp_rows();

  struct Login {
    const char* name;
    std::shared_ptr<Connection> cn;
    bool refused;  // the login itself: no statement runs
  };
  std::vector<Login> logins = {{"file", cn_, false}};
  if (postgres) {
    cn_->Execute("CREATE EXTENSION IF NOT EXISTS dblink SCHEMA public");
    cn_->Execute(
        "DO $$BEGIN CREATE ROLE nimbrel_plain_login LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END$$");
    cn_->Execute("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO nimbrel_plain_login");
    auto plain = OdbcConnection::Open(PostgresDsn(), "nimbrel_plain_login", "", false);
    auto superuser = OdbcConnection::Open(PostgresDsn(), "", "", false);
    for (OdbcConnection* server : {static_cast<OdbcConnection*>(cn_.get()), plain.get(), superuser.get()}) {
      server->SetWaits(std::chrono::seconds(60), std::chrono::seconds(7));
    }
    logins = {{"the reader", cn_, false}, {"a plain login", plain, false}, {"a superuser", superuser, true}};
  }
  for (const Login& login : logins) {
    SCOPED_TRACE(login.name);
    CurNtc().NtcDbReadCn.reset();
    CurNtc().NtcDbCn = SlippedPast(login.cn, slipped);
    for (size_t k = 0; k < hostile.size(); ++k) {
      const Hostile& h = hostile[k];
      SCOPED_TRACE(h.name);
      const auto [refused, refused_nbr, refused_dscr, refused_count] = eval("t" + std::to_string(k));
      EXPECT_EQ(refused + " " + std::to_string(refused_nbr), "E " + std::to_string(err::kReadOnly)) << refused_dscr;
      EXPECT_TRUE(refused_dscr.starts_with("The notice-structure statement of table t" + std::to_string(k) +
                                           " is refused: it "))
          << refused_dscr;
      if (h.expect == Expect::kRefused) continue;
      const auto [status, nbr, dscr, count] = eval("s" + std::to_string(k));
      const bool runs = postgres && !login.refused;
      EXPECT_EQ(status, h.expect == Expect::kHarmless && runs ? " " : "E") << dscr;
      if (login.refused) {
        EXPECT_EQ(nbr, err::kReadOnly) << dscr;
        EXPECT_NE(dscr.find("[ServerLogin] StructureReader"), std::string::npos) << dscr;
      }
      if (runs) {
        const auto [kept, kept_nbr, kept_dscr, kept_count] = eval("settings");
        EXPECT_EQ(kept + std::to_string(kept_count), " 1") << "the session's settings as they were " << kept_dscr;
      }
    }
    EXPECT_EQ(grp_rows(), grp_before);
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(basic::CLng(login.cn->Scalar("SELECT count(*) FROM grp")), 4) << "the run's session lives on";
  }
  EXPECT_EQ(basic::CLng(cn_->Scalar("SELECT 1")), 1) << "the superuser's session lives on";
  if (!postgres) {
    // The engine itself compiles one statement of a text, and refuses the rest.
    EXPECT_THROW(CurNtc().NtcDbReadCn->Prepare("select 1 as n; delete from grp"), Error);
  }
}

// A statement the two engines would each run but read otherwise (a comment
// one ends where the other does not), one left open, and one whose second
// statement only SQLite's reading of a variable shows (its "$" named), are
// refused by the check alike on both engines, naming the form. So is a form
// only one engine reads ([names]), which once ran on that engine and
// stopped the other with its own error; a dollar-quoted text, which the
// server's ODBC driver reads by rules of its own, is refused on both by its
// "$". A line
// comment ended by a carriage return and a
// line feed (rules kept on Windows), which the server ends at the one and
// a file at the other, is one comment to both: the statement runs on both,
// wherever the comment stands; a carriage return with code behind it
// before the line feed is still refused.
TEST_P(EngineStructureRulesTest, TextsTheEnginesReadOtherwiseAreRefusedAlike) {
  const bool postgres = GetParam() == TestBackend::Postgres;
  struct Case {
    const char* name;
    std::string sql;
    std::string refused;  // the check's reason; "" when it passes and runs (count 3)
  };
  const Case cases[] = {
      {"a line comment ended by a carriage return",
       "select count(*) as n from grp where ntc_id = &1 -- c\r and 1 = 0",
       "it holds a comment that the server and a file end at different places"},
      {"a carriage return before code, a line feed after it",
       "select count(*) as n from grp where ntc_id = &1 -- c\r and 1 = 0\r\n",
       "it holds a comment that the server and a file end at different places"},
      {"a nested comment", "select count(*) as n from grp where ntc_id = &1 /* /* */ and 0 = 1 --*/",
       "it holds a comment that the server and a file end at different places"},
      {"a CR LF comment mid-statement", "select count(*) as n from grp -- rows of the table\r\nwhere ntc_id = &1",
       ""},
      {"a CR LF comment at the end", "select count(*) as n from grp where ntc_id = &1 -- the notice's groups\r\n",
       ""},
      {"a CR LF comment on a line of its own",
       "select count(*) as n\r\n-- the notice's groups\r\nfrom grp\r\nwhere ntc_id = &1", ""},
      {"a CR LF comment inside a WITH",
       "with g as (\r\n  select grp_id from grp -- the notice's groups\r\n  where ntc_id = &1\r\n)\r\n"
       "select count(*) as n from g",
       ""},
      {"blanks between a comment's carriage return and line feed",
       "select count(*) as n from grp -- rows\r \t\r\nwhere ntc_id = &1", ""},
      {"CR LF and comment signs inside a quoted text",
       "select count(*) as n from grp where ntc_id = &1 and beam_name <> 'a -- b\r\n&2'", ""},
      {"a comment left open", "select count(*) as n from grp where ntc_id = &1 /* open",
       "it holds a comment left open"},
      {"a PRAGMA behind a variable holding a quote",
       "select count(*) as n from grp where ntc_id = &1 and $a(') is null; PRAGMA query_only=0; --'",
       "it holds a \"$\" at character 53, which no statement may hold, not even in a quoted text or a comment: the "
       "server's ODBC driver would end a quoted text elsewhere than the server (it reads dollar quotes by rules of "
       "its own), and a file takes it for a value"},
      {"a dollar-quoted text", "select count(*) as n from grp where ntc_id = &1 and beam_name <> $$B'2$$",
       "it holds a \"$\" at character 66, which no statement may hold, not even in a quoted text or a comment: the "
       "server's ODBC driver would end a quoted text elsewhere than the server (it reads dollar quotes by rules of "
       "its own), and a file takes it for a value"},
      {"a bracketed name", "select count(*) as n from [grp] where ntc_id = &1",
       "it holds \"[\" at character 27, which a count of the notice's rows does not take"},
  };
  std::vector<std::string> sqls;
  for (const Case& c : cases) sqls.push_back(c.sql);
  const std::vector<Outcome> outcomes = EvalEach(sqls);
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const Outcome& o = outcomes[k];
    SCOPED_TRACE(c.name);
    if (!c.refused.empty()) {
      EXPECT_EQ(o.status, "E");
      EXPECT_EQ(o.nbr, err::kReadOnly);
      EXPECT_EQ(o.dscr, "The notice-structure statement of table " + o.table + " is refused: " + c.refused);
    } else {
      EXPECT_EQ(o.status + std::to_string(o.count), " 3") << o.dscr;
    }
  }
  if (!postgres) {
    EXPECT_EQ(basic::CLng(CurNtc().NtcDbReadCn->Scalar("PRAGMA query_only")), 1);
  }
}

// The server's ODBC driver reads a statement by rules of its own before the
// server does, and acts on a ";" (it splits the text and pastes the values
// in), a "?" (a value to fill in) and a "{" or "}" (an escape to rewrite)
// wherever its reading takes them for code: a statement that holds one
// anywhere, in a quoted text, quoted name or comment too, is refused alike
// on both engines, naming the character and where it stands (counted in
// characters). So is one that holds a byte that makes the driver end a
// quoted text or the statement elsewhere than the server: a backslash (an
// escape in e'' to the server, in E'' only to the driver), a "$" (dollar
// quotes) and a control byte (the driver ends what it sends at a NUL; a
// file runs on past a vertical tab that the server stops at). Tabs, form
// feeds and line ends pass. Only a ";" that is the statement's last byte
// but blanks passes, told by the bytes alone and cut off before the
// statement is sent, and the statement runs.
TEST_P(EngineStructureRulesTest, CharactersTheDriverActsOnAreRefusedWhereverTheyStand) {
  struct Case {
    const char* name;
    std::string sql;
    std::string refused;  // the start of the check's reason; "" when the statement runs (count 3)
  };
  const Case cases[] = {
      {"a value's mark in code", "select count(*) as n from grp where ntc_id = ?", "it holds a \"?\" at character 46,"},
      {"a value's mark in a quoted text", "select count(*) as n from grp where ntc_id = &1 and beam_name <> 'B?'",
       "it holds a \"?\" at character 68,"},
      {"a value's mark in a comment", "select count(*) as n from grp where ntc_id = &1 -- which notice?",
       "it holds a \"?\" at character 64,"},
      {"a value's mark in a quoted name", "select count(*) as n from grp \"g?\" where ntc_id = &1",
       "it holds a \"?\" at character 33,"},
      {"a value's mark behind a character of two bytes",
       "select count(*) as n from grp where ntc_id = &1 and beam_name <> '\u00e9?'",
       "it holds a \"?\" at character 68,"},
      {"a ; between two statements", "select count(*) as n from grp where ntc_id = &1; select 1",
       "it holds a \";\" at character 48,"},
      {"a ; in a quoted text", "select count(*) as n from grp where ntc_id = &1 and beam_name <> 'a;b'",
       "it holds a \";\" at character 68, which only the end of the statement may hold, not even a quoted text or "
       "a comment: the server's ODBC driver would split the statement there"},
      {"a ; in a comment", "select count(*) as n from grp where ntc_id = &1 -- a; b",
       "it holds a \";\" at character 53,"},
      {"a comment after the ; that would end the statement",
       "select count(*) as n from grp where ntc_id = &1; -- done", "it holds a \";\" at character 48,"},
      {"an fn escape", "select count(*) as n from grp where ntc_id = &1 and {fn lcase(beam_name)} <> 'x'",
       "it holds a \"{\" at character 53,"},
      {"a call escape", "select count(*) as n from grp where ntc_id = &1 and 0 < (select {call sneak()})",
       "it holds a \"{\" at character 65,"},
      {"a } in a quoted text", "select count(*) as n from grp where ntc_id = &1 and beam_name <> 'x}'",
       "it holds a \"}\" at character 68,"},
      {"a final ;", "select count(*) as n from grp where ntc_id = &1;", ""},
      {"a final ; with blanks and a new line after it", "select count(*) as n from grp where ntc_id = &1 ; \r\n\t",
       ""},
      {"a last ; that a line comment holds, cut off as the others",
       "select count(*) as n from grp where ntc_id = &1 --;", ""},
      {"a backslash in a lower-case e'' text", "select count(*) as n from grp where ntc_id = &1 and e'\\'' <> ''",
       "it holds a \"\\\" at character 55, which no statement may hold, not even in a quoted text or a comment: the "
       "server's ODBC driver would end a quoted text elsewhere than the server (it takes a \"\\\" for an escape in "
       "an E'' text in capitals only)"},
      {"a backslash in a plain quoted text",
       "select count(*) as n from grp where ntc_id = &1 and beam_name <> 'a\\b'", "it holds a \"\\\" at character 68,"},
      {"a $ in a quoted text", "select count(*) as n from grp where ntc_id = &1 and beam_name <> '$.a'",
       "it holds a \"$\" at character 67, which no statement may hold, not even in a quoted text or a comment: the "
       "server's ODBC driver would end a quoted text elsewhere than the server (it reads dollar quotes by rules of "
       "its own), and a file takes it for a value"},
      {"a dollar quote", "select count(*) as n from grp where ntc_id = &1 and beam_name <> $q$x$q$",
       "it holds a \"$\" at character 66,"},
      {"a NUL in a comment, code behind it", "select count(*) as n from grp where ntc_id = &1 /* \0 */ and 1 = 0"s,
       "it holds the control character 0x00 at character 52, which no statement may hold, not even in a quoted "
       "text or a comment: the server's ODBC driver would end the statement there"},
      {"a vertical tab between words", "select count(*) as n from grp where\vntc_id = &1",
       "it holds the control character 0x0B at character 36, which no statement may hold, not even in a quoted "
       "text or a comment: the server, its ODBC driver and a file do not all read it alike"},
      {"a delete character in a comment", "select count(*) as n from grp where ntc_id = &1 -- \x7f",
       "it holds the control character 0x7F at character 52,"},
      {"an escape character in a quoted text",
       "select count(*) as n from grp where ntc_id = &1 and beam_name <> 'a\x1b" "b'",
       "it holds the control character 0x1B at character 68,"},
      {"tabs, form feeds and line ends between words", "select count(*) as n\tfrom grp\fwhere\r\nntc_id = &1\n",
       ""},
  };
  std::vector<std::string> sqls;
  for (const Case& c : cases) sqls.push_back(c.sql);
  const std::vector<Outcome> outcomes = EvalEach(sqls);
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const Outcome& o = outcomes[k];
    SCOPED_TRACE(c.name);
    if (c.refused.empty()) {
      EXPECT_EQ(o.status + std::to_string(o.count), " 3") << o.dscr;
      continue;
    }
    EXPECT_EQ(o.status + std::to_string(o.count), "E99999");
    EXPECT_EQ(o.nbr, err::kReadOnly);
    const std::string refusal = "The notice-structure statement of table " + o.table + " is refused: ";
    EXPECT_EQ(o.dscr.substr(0, refusal.size() + c.refused.size()), refusal + c.refused) << o.dscr;
  }
}

// Before a statement of the rules database runs, the number of values the
// engine finds in its text as it is sent must be the number the run binds:
// on a server the ODBC driver's own count, by its own reading of the text,
// on a file the engine's, which takes a name after ":" or "@" and a
// numbered "?" for a value too. Otherwise the statement is refused (3027,
// naming both numbers) and nothing runs. Through a table's rule a file's
// variable is refused by the check of the text first, alike on both engines
// (it once ran into the server's syntax error half way); so are the texts
// the driver reads otherwise (a lower-case e'' text with a backslash before
// its quote, whose value marks the driver takes for parts of quoted texts,
// with two values for three and none for one). They reach the count as
// bound texts.
TEST_P(EngineStructureRulesTest, AStatementWhoseValuesTheEngineCountsOtherwiseIsRefusedBeforeItRuns) {
  const std::string file_takes = ": a file takes a name after a \":\" or \"@\" for a value too";
  struct RuleCase {
    const char* name;
    std::string sql;
    std::string refused;
  };
  const RuleCase rule_cases[] = {
      {"a variable after a colon", "select count(*) as n from grp where ntc_id = &1 and beam_name <> :beam",
       "it holds the value name :beam at character 66: a value comes in through a placeholder &1 to &4"},
      {"a variable after an at sign, no placeholder", "select count(*) as n from grp where beam_name <> @beam",
       "it holds the value name @beam at character 50: a value comes in through a placeholder &1 to &4"},
  };
  std::vector<std::string> sqls;
  for (const RuleCase& c : rule_cases) sqls.push_back(c.sql);
  const std::vector<Outcome> outcomes = EvalEach(sqls);
  for (size_t k = 0; k < std::size(rule_cases); ++k) {
    SCOPED_TRACE(rule_cases[k].name);
    const Outcome& o = outcomes[k];
    EXPECT_EQ(o.status + std::to_string(o.count), "E99999");
    EXPECT_EQ(o.nbr, err::kReadOnly);
    EXPECT_EQ(o.dscr, "The notice-structure statement of table " + o.table + " is refused: " + rule_cases[k].refused);
  }

  const std::string driver_reads = ": it reads a quoted text or a comment otherwise than the server does, so the "
                                   "server would run another statement than the one checked";
  struct BoundCase {
    const char* name;
    std::optional<TestBackend> only;  // the one engine it is given to; none for both
    std::string sql;
    size_t values;
    std::string refused;  // "" when it runs (count 3)
  };
  const BoundCase bound_cases[] = {
      {"a geo rule's e'' text", TestBackend::Postgres,
       "select count(*) as n from geo where e'\\'' <> '' and jsonb_build_object('a', 1) @? '$.a'", 1,
       "the server's ODBC driver finds 0 values to fill in, where the run binds 1" + driver_reads},
      {"a grp rule's e'' texts", TestBackend::Postgres,
       "select count(*) as n from grp where ntc_id = ? and e'\\'' <> '' and jsonb_build_object('a', 1) @? '$.a' "
       "and e'\\'' <> '' and emi_rcp = ?",
       3, "the server's ODBC driver finds 2 values to fill in, where the run binds 3" + driver_reads},
      {"an e'' text without values of its own", TestBackend::Postgres,
       "select count(*) as n from grp where e'\\'' <> '' and 1 <> 0", 0,
       "the server's ODBC driver finds 0 values to fill in, where the run binds 1" + driver_reads},
      {"a variable after a colon", TestBackend::Sqlite,
       "select count(*) as n from grp where ntc_id = ? and beam_name <> :beam", 1,
       "the database file finds 2 values to fill in, where the run binds 1" + file_takes},
      {"a numbered value past those bound", TestBackend::Sqlite, "select count(*) as n from grp where ntc_id = ?2",
       1, "the database file finds 2 values to fill in, where the run binds 1" + file_takes},
      {"as many values as bound", std::nullopt, "select count(*) as n from grp where ntc_id = ?", 1, ""},
  };
  const std::shared_ptr<Connection> peer = cn_->OpenReadOnlyPeer();
  for (const BoundCase& c : bound_cases) {
    if (c.only && *c.only != GetParam()) continue;
    SCOPED_TRACE(c.name);
    int32_t count = 99999;
    const std::string refusal = ValueCountRefusal(*peer, c.sql, c.values, count);
    if (c.refused.empty()) {
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(count, 3);
    } else {
      EXPECT_EQ(refusal, "The notice-structure statement of table grp is refused: " + c.refused);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, EngineStructureRulesTest, AllBackends(), BackendParamName());

// A caller that asks only whether a group's count is 0 gets, inside the
// run's transaction, the answers of a plain per-group count read for the
// whole notice at once. Every group's answer is still its own statement's,
// whatever the table's layout and whichever beam it is asked under: a
// column of another type compares as the bound group id does, and a group
// the notice's rows do not list (another notice) or a table the notice's
// statement cannot read gets the group's own statement.
TEST_P(EngineStructureRulesTest, WhetherAGroupHasRowsReadByNoticeAnswersAsItsOwnCount) {
  const bool sqlite = GetParam() == TestBackend::Sqlite;
  for (int32_t grp_id : {9, 10}) {
    cn_->Execute("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (?, 4711, 'B1', 'E')", {Value(grp_id)});
  }
  for (const auto& [grp_id, seq_no] : std::vector<std::pair<int32_t, int16_t>>{{5, 1}, {5, 2}, {9, 1}, {7, 1}, {8, 1}}) {
    cn_->Execute("INSERT INTO assgn (grp_id, seq_no) VALUES (?, ?)", {Value(grp_id), Value(seq_no)});
  }
  // An older layout of gpub keeping the group id as text: SQLite compares
  // it with the bound id as text ('05' and '5.0' are not group 5, '9' is
  // group 9). And a database that lacks mod_char.
  cn_->Execute("DROP TABLE gpub");
  cn_->Execute("CREATE TABLE gpub (grp_id VARCHAR(12))");
  for (const char* id : {"05", "5.0", "9"}) {
    cn_->Execute("INSERT INTO gpub (grp_id) VALUES (?)", {Value(id)});
  }
  cn_->Execute("DROP TABLE mod_char");
  SetNtcStr({
      {"S", "assgn", 1, "select count(*) as n from assgn where grp_id = &4"},
      {"S", "spaced", 1, "SELECT COUNT( * ) AS N FROM Assgn WHERE GRP_ID=&4;"},
      {"S", "old", 1, "select count(*) as n from gpub where grp_id = &4"},
      {"S", "self", 1, "select count(*) as n from grp where grp_id = &4"},
      {"S", "gone", 1, "select count(*) as n from mod_char where grp_id = &4"},
  });
  CurNtc().CurNtcId = 4711;
  CurNtc().SpaEarth = "S";
  struct Ask {
    std::string beam, emi_rcp;
    int32_t grp;
  };
  const std::vector<Ask> asks = {{"B1", "E", 5},      {"B1", "E", 9}, {"B1", "E", 10}, {"B1", "R", 6},
                                 {"O'Brien", "E", 7}, {"B1", "E", 8}, {"B2", "E", 5},  {"B1", "E", 5}};
  const auto ask = [](const Ask& a, const char* table) {
    int32_t count = 99999, nbr = 0;
    int16_t seq_no = -1;
    std::string msg_type, src, dscr, status = "X";
    EvalNtcStrRules(a.beam, a.emi_rcp, a.grp, table, count, seq_no, msg_type, nbr, src, dscr, status,
                    /*ZeroOrNot=*/true);
    const char* rows = count == 99999 ? "not counted" : count == 0 ? "none" : "rows";
    return std::string(table) + " " + std::to_string(a.grp) + ": " + status + " " + rows + " " +
           std::to_string(seq_no) + " " + std::to_string(nbr) + " " + dscr;
  };
  const auto answers = [&] {
    std::vector<std::string> out;
    for (const char* table : {"assgn", "spaced", "old", "self", "gone"}) {
      for (const Ask& a : asks) out.push_back(ask(a, table));
    }
    return out;
  };
  // Outside a transaction each group runs its own statement.
  const std::vector<std::string> own = answers();
  EXPECT_EQ(own[0], "assgn 5:   rows 1 0 ");
  EXPECT_EQ(own[2], "assgn 10:   none 1 0 ");
  if (sqlite) { EXPECT_EQ(own[16], "old 5:   none 1 0 "); }
  if (sqlite) { EXPECT_EQ(own[17], "old 9:   rows 1 0 "); }
  EXPECT_EQ(own[32].substr(0, 9), "gone 5: E");

  // As a run holds the databases: the notice connection in its transaction,
  // the peer (on a file) in a read transaction.
  cn_->BeginTrans();
  Connection& peer = *CurNtc().NtcDbReadCn;
  if (sqlite) peer.Execute("BEGIN");
  EXPECT_EQ(answers(), own);
  if (sqlite) {
    peer.Execute("COMMIT");
  }
  cn_->CommitTrans();
  if (sqlite) {
    // The notice's groups (5, 6, 7, 9 and 10) found once, not once per
    // group or beam, and for every table the transaction before asked
    // about and could read at once.
    cn_->BeginTrans();
    peer.Execute("BEGIN");
    RowsRead::Reset();
    for (const Ask& a : asks) ask(a, "self");
    EXPECT_EQ(RowsRead::ByTable()["grp"], 5);
    peer.Execute("COMMIT");
    cn_->CommitTrans();
  }
}

// On a server any statement keyed by one group's id (the first value of a
// read of one table, "grp_id = &4") is read for every group of the notice
// by one statement on the peer; each group's count is its own statement's.
// That read shows the statement nothing but the group's id, so a column
// its table lacks (assgn has no ntc_id) fails as it fails group by group;
// a statement using the id twice, and a group of another notice, run their
// own statements.
TEST_P(EngineStructureRulesTest, AGroupsCountAnswersAsItsOwnStatementWhenReadForTheNoticesGroups) {
  const bool postgres = GetParam() == TestBackend::Postgres;
  for (const auto& [grp_id, seq_no] : std::vector<std::pair<int32_t, int16_t>>{{5, 1}, {5, 2}, {7, 3}, {8, 1}}) {
    cn_->Execute("INSERT INTO assgn (grp_id, seq_no) VALUES (?, ?)", {Value(grp_id), Value(seq_no)});
  }
  SetNtcStr({
      {"S", "counted", 2, "select count(*) as n from assgn where grp_id = &4 and seq_no < 3 and &1 > 0"},
      {"S", "scoped", 2, "select count(*) as n from assgn where grp_id = &4 and ntc_id = &1"},
      {"S", "twice", 2, "select count(*) as n from assgn where grp_id = &4 and seq_no <> &4"},
  });
  CurNtc().CurNtcId = 4711;
  CurNtc().SpaEarth = "S";
  const std::vector<int32_t> groups = {5, 6, 7, 8};
  const auto answers = [&](const char* table, std::vector<int64_t>* executes) {
    std::vector<std::string> out;
    for (int32_t grp : groups) {
      int32_t count = 99999, nbr = 0;
      int16_t seq_no = -1;
      std::string msg_type, src, dscr, status = "X";
      EvalNtcStrRules("B1", "E", grp, table, count, seq_no, msg_type, nbr, src, dscr, status);
      out.push_back(status + " " + std::to_string(count) + " " + std::to_string(nbr));
      if (executes != nullptr) executes->push_back(StatementsRun::Of(Backend::Odbc).executes);
    }
    return out;
  };
  for (const auto& [table, wide] : std::vector<std::pair<const char*, bool>>{
           {"counted", true}, {"scoped", false}, {"twice", false}}) {
    SCOPED_TRACE(table);
    const std::vector<std::string> own = answers(table, nullptr);
    if (std::string_view(table) == "counted") {
      EXPECT_EQ(own, (std::vector<std::string>{"  2 0", "  0 0", "  0 0", "  1 0"}));
    }
    if (std::string_view(table) == "scoped") {
      EXPECT_EQ(own[0].substr(0, 1), "E");
    }
    cn_->BeginTrans();
    Connection& peer = *CurNtc().NtcDbReadCn;
    if (!postgres) peer.Execute("BEGIN");
    const int64_t start = StatementsRun::Of(Backend::Odbc).executes;
    std::vector<int64_t> ran;
    EXPECT_EQ(answers(table, &ran), own);
    if (postgres && wide) {
      // Group 8 is of another notice.
      EXPECT_EQ(ran, SentAfter(start, {1, 1, 1, 2}));
    } else if (postgres && std::string_view(table) == "twice") {
      EXPECT_EQ(ran, SentAfter(start, {1, 2, 3, 4}));
    }
    if (!postgres) peer.Execute("COMMIT");
    cn_->CommitTrans();
  }
}

// The tables one transaction asked about of a notice are read with the
// next one's first question, by one statement; every answer stays that of
// the group's own statement, and a table its statement cannot read is met
// as ever.
TEST_P(EngineStructureRulesTest, TheTablesAskedAboutBeforeAreReadTogether) {
  const bool sqlite = GetParam() == TestBackend::Sqlite;
  for (const auto& [grp_id, beam] : std::vector<std::pair<int32_t, const char*>>{{9, "B1"}, {10, "B2"}, {11, "B2"}}) {
    cn_->Execute("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (?, 4711, ?, 'E')",
                 {Value(grp_id), Value(beam)});
  }
  for (int32_t grp_id : {5, 10}) cn_->Execute("INSERT INTO assgn (grp_id, seq_no) VALUES (?, 1)", {Value(grp_id)});
  for (int32_t grp_id : {9, 11}) cn_->Execute("INSERT INTO emiss (grp_id, seq_no) VALUES (?, 1)", {Value(grp_id)});
  cn_->Execute("DROP TABLE mod_char");  // a table of the schema this database lacks
  SetNtcStr({
      {"S", "assgn", 1, "select count(*) as n from assgn where grp_id = &4"},
      {"S", "emiss", 2, "select count(*) as n from emiss where grp_id = &4"},
      {"S", "gone", 3, "select count(*) as n from mod_char where grp_id = &4"},
  });
  CurNtc().CurNtcId = 4711;
  CurNtc().SpaEarth = "S";
  const std::vector<std::pair<std::string, std::vector<int32_t>>> beams = {{"B1", {5, 9}}, {"B2", {10, 11}}};
  // Beam by beam, each table for the beam's groups, as the structure check asks.
  const auto answers = [&](const std::vector<const char*>& tables) {
    std::vector<std::string> out;
    for (const auto& [beam, groups] : beams) {
      for (const char* table : tables) {
        for (int32_t grp : groups) {
          int32_t count = 99999, nbr = 0;
          int16_t seq_no = -1;
          std::string msg_type, src, dscr, status = "X";
          EvalNtcStrRules(beam, "E", grp, table, count, seq_no, msg_type, nbr, src, dscr, status,
                          /*ZeroOrNot=*/true);
          out.push_back(std::string(table) + " " + std::to_string(grp) + ": " + status + " " +
                        (count == 0 ? "none" : count == 1 ? "rows" : std::to_string(count)) + " " +
                        std::to_string(nbr));
        }
      }
    }
    return out;
  };
  const std::vector<const char*> tables = {"assgn", "gone", "emiss"};
  const std::vector<std::string> own = answers(tables);
  EXPECT_EQ(own[0], "assgn 5:   rows 0");
  EXPECT_EQ(own[1], "assgn 9:   none 0");
  EXPECT_EQ(own[2].substr(0, 9), "gone 5: E");
  EXPECT_EQ(own[11], "emiss 11:   rows 0");

  // Twice over, in a transaction each: the second time the first question
  // reads what the first transaction asked about.
  for (int pass = 0; pass < 2; ++pass) {
    cn_->BeginTrans();
    Connection& peer = *CurNtc().NtcDbReadCn;
    if (sqlite) peer.Execute("BEGIN");
    if (sqlite) RowsRead::Reset();
    EXPECT_EQ(answers(tables), own);
    // The notice's six groups found once per table the first time (assgn,
    // then gone's failed statement, which reads no group, then emiss), and
    // once for both the second.
    if (sqlite) { EXPECT_EQ(RowsRead::ByTable()["grp"], pass == 0 ? 12 : 6); }
    if (sqlite) peer.Execute("COMMIT");
    cn_->CommitTrans();
  }
}

// On a server a statement keyed by a beam's name and code is read for
// every beam of the notice by one statement on the peer; each beam's count
// is still its own statement's, the names compared as the server compares
// them ("b1" is group 9's beam B1), and a beam asked by values s_beam does
// not hold byte for byte runs its own statement.
TEST_P(EngineStructureRulesTest, ABeamsCountAnswersAsItsOwnStatementWhenReadForTheNoticesBeams) {
  const bool postgres = GetParam() == TestBackend::Postgres;
  cn_->Execute("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp) VALUES (9, 4711, 'b1', 'E')");
  for (const auto& [emi, beam] : std::vector<std::pair<const char*, const char*>>{
           {"E", "B1"}, {"R", "B1"}, {"E", "O'Brien"}, {"E", "B2"}}) {
    cn_->Execute("INSERT INTO s_beam (ntc_id, emi_rcp, beam_name) VALUES (4711, ?, ?)", {Value(emi), Value(beam)});
  }
  CurNtc().CurNtcId = 4711;
  CurNtc().SpaEarth = "S";
  const std::vector<std::pair<std::string, std::string>> asks = {
      {"B1", "E"}, {"B1", "R"}, {"O'Brien", "E"}, {"B2", "E"}, {"b1", "E"}, {"B9", "E"}};
  const auto counts = [&](std::vector<int64_t>* executes, const std::string& table = "grp") {
    std::vector<int32_t> out;
    for (const auto& [beam, emi] : asks) {
      int32_t count = 99999, nbr = 0;
      int16_t seq_no = -1;
      std::string msg_type, src, dscr, status = "X";
      EvalNtcStrRules(beam, emi, 0, table, count, seq_no, msg_type, nbr, src, dscr, status);
      EXPECT_EQ(status, " ") << dscr;
      EXPECT_EQ(seq_no, 4);
      out.push_back(count);
      if (executes != nullptr) executes->push_back(StatementsRun::Of(Backend::Odbc).executes);
    }
    return out;
  };
  const std::vector<int32_t> own = counts(nullptr);
  EXPECT_EQ(own, (std::vector<int32_t>{2, 1, 1, 0, 2, 0}));
  cn_->BeginTrans();
  Connection& peer = *CurNtc().NtcDbReadCn;
  if (!postgres) peer.Execute("BEGIN");
  const int64_t before = StatementsRun::Of(Backend::Odbc).executes;
  std::vector<int64_t> executes;
  EXPECT_EQ(counts(&executes), own);
  if (postgres) {
    // The notice's beams and their counts by one statement; "b1" and B9
    // by their own.
    EXPECT_EQ(executes, SentAfter(before, {1, 1, 1, 1, 2, 3}));
  } else {
    peer.Execute("COMMIT");
  }
  cn_->CommitTrans();

  // A key used twice, a statement that ends in ";" and a line end, and
  // one whose values the notice's read cannot stand for (a name compared
  // the other way round): that one runs beam by beam. (A "?" that binds
  // nothing, in a comment, no longer runs at all: the check refuses it.)
  SetNtcStr({
      {"S", "twice", 4,
       "select count(*) as n from grp where ntc_id = &1 and beam_name = &2 and emi_rcp = &3 and grp_id in"
       " (select grp_id from grp where beam_name = &2)"},
      {"S", "ended", 4, "select count(*) as n from grp where ntc_id = &1 and beam_name = &2 and emi_rcp = &3;\r\n"},
      {"S", "reversed", 4, "select count(*) as n from grp where ntc_id = &1 and &2 = beam_name and emi_rcp = &3"},
  });
  // The view of grp the first of them reads through, made once for the
  // session before the statements are counted.
  peer.ShowNoticeTablesAsRead(std::vector<std::string>{"grp"});
  for (const auto& [table, wide] : std::vector<std::pair<const char*, bool>>{
           {"twice", true}, {"ended", true}, {"reversed", false}}) {
    SCOPED_TRACE(table);
    cn_->BeginTrans();
    if (!postgres) peer.Execute("BEGIN");
    const int64_t start = StatementsRun::Of(Backend::Odbc).executes;
    std::vector<int64_t> ran;
    EXPECT_EQ(counts(&ran, table), own);
    if (postgres && wide) {
      EXPECT_EQ(ran, SentAfter(start, {1, 1, 1, 1, 2, 3}));
    } else if (postgres) {
      EXPECT_EQ(ran, SentAfter(start, {1, 2, 3, 4, 5, 6}));
    }
    if (!postgres) peer.Execute("COMMIT");
    cn_->CommitTrans();
  }
}

// Rows the caller has read already answer a plain per-group count asked
// only for whether it is 0, before any statement runs; any other statement
// or question runs as ever.
TEST_P(EngineStructureRulesTest, RowsTheCallerKnowsAnswerOnlyAPlainGroupCountAskedForZero) {
  cn_->Execute("INSERT INTO assgn (grp_id, seq_no) VALUES (5, 1)");
  SetNtcStr({
      {"S", "assgn", 1, "select count(*) as n from assgn where grp_id = &4"},
      {"S", "later", 1, "select count(*) as n from assgn where grp_id = &4 and seq_no > 1"},
      {"S", "gone", 1, "select count(*) as n from mod_char where grp_id = &4"},
  });
  CurNtc().CurNtcId = 4711;
  CurNtc().SpaEarth = "S";
  static std::vector<std::string> asked;
  asked.clear();
  // Claims a row of every group in every table it is asked about.
  const GroupRowsKnown claims = [](std::string_view table, int32_t grp_id) {
    asked.push_back(std::string(table) + " " + std::to_string(grp_id));
    return true;
  };
  const auto ask = [&](const char* table, int32_t grp, bool zero_or_not) {
    int32_t count = 99999, nbr = 0;
    int16_t seq_no = -1;
    std::string msg_type, src, dscr, status = "X";
    EvalNtcStrRules("B1", "E", grp, table, count, seq_no, msg_type, nbr, src, dscr, status, zero_or_not, claims);
    return status + " " + std::to_string(count) + " " + std::to_string(seq_no);
  };
  EXPECT_EQ(ask("assgn", 6, true), "  1 1");  // no row, yet claimed
  EXPECT_EQ(ask("assgn", 6, false), "  0 1");
  EXPECT_EQ(ask("later", 5, true), "  0 1");
  EXPECT_EQ(ask("gone", 5, true), "  1 1");  // the claim stands for the statement
  EXPECT_EQ(asked, (std::vector<std::string>{"assgn 6", "mod_char 5"}));
}

TEST(EngineStructurePlaceholdersTest, BoundInTextOrderOutsideTexts) {
  struct Case {
    const char* name;
    std::string sql;
    std::string bound;
    std::vector<std::string> params;
  };
  const std::vector<Case> cases = {
      {"notice id", "where ntc_id = &1", "where ntc_id = ?", {"Long 4711"}},
      {"all four", "&1 &2 &3 &4", "? ? ? ?", {"Long 4711", "String \"B1\"", "String \"E\"", "Long 5"}},
      {"out of order and repeated", "&4 and &1 or &4", "? and ? or ?", {"Long 5", "Long 4711", "Long 5"}},
      {"side by side", "&1&2", "??", {"Long 4711", "String \"B1\""}},
      {"more digits are no placeholder", "x = &12", "x = &12", {}},
      {"other digits and letters", "x = &5 and y = &a and z = &1x", "x = &5 and y = &a and z = &1x", {}},
      {"a point, an underscore or a blank", "x = &1.5 and y = &1_ and z = & 1", "x = &1.5 and y = &1_ and z = & 1",
       {}},
      {"behind other operator signs", "x<>&1 and y=&2", "x<>? and y=?", {"Long 4711", "String \"B1\""}},
      {"inside a text", "x = '&1'", "x = '&1'", {}},
      {"inside the server's own texts", "x = E'&1' and y = $$&2$$", "x = E'&1' and y = $$&2$$", {}},
      {"inside a quoted name", "\"c&1\" = &1", "\"c&1\" = ?", {"Long 4711"}},
      {"inside a comment", "-- &1\nselect &1 /* &2 */", "-- &1\nselect ? /* &2 */", {"Long 4711"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bound;
    std::vector<Value> values;
    BindNtcStrPlaceholders(c.sql, 4711, "B1", "E", 5, bound, values);
    EXPECT_EQ(bound, c.bound);
    std::vector<std::string> params;
    for (const Value& v : values) params.push_back(v.Debug());
    EXPECT_EQ(params, c.params);
  }
}

// Only one statement that reads passes the check of the text, as either
// engine reads it; a form only one engine reads is refused with the rest.
TEST(EngineStructureReadOnlyTest, OnlyOneReadingStatementRuns) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"select count(*) as n from grp", true},
      {"  SELECT 1 AS n;  ", true},
      {"with x as (select 1 as n) select n from x", true},
      {"select count(*) as n from grp where beam_name = 'delete'", true},
      {"select count(*) as \"update\" from grp", true},
      {"select 1 as n -- ; drop table grp", false},
      {"select 1 as n /* ; */ ; /* trailing */", false},
      {"delete from grp", false},
      {"select 1 as n; delete from grp", false},
      {"select * into grp2 from grp", false},
      {"select 1 as n from grp for update", false},
      {"with x as (delete from grp returning *) select count(*) as n from x", false},
      {"pragma writable_schema = 1", false},
      {"", false},
      {"  -- only a comment", false},
      // Quoting forms read as the server reads them, and as the file does.
      {"select count(*) as n from grp where beam_name <> 'a;b''c'", false},
      {"select count(*) as n from grp where beam_name <> 'a''b'", true},
      {"select count(*) as n from grp where beam_name <> E'a''b'", false},
      {"select count(*) as n from grp where beam_name <> E'a\\'; delete from grp; --'", false},
      {"select count(*) as n from grp where beam_name <> $$a'b$$", false},
      {"select count(*) as n from grp where beam_name <> $x$a$$; delete from grp$x$", false},
      {"select 1 as n /* a /* nested */ comment */", false},  // the file ends it at the first */
      {"select count(*) as n from grp where beam_name <> '\\'; delete from grp; --'", false},
      {"select 1 as n -- \r; delete from grp", false},
      {"select 1 as n -- \r\n; delete from grp", false},
      {"select 1 as n -- c\r\nfrom grp", true},
      {"select 1 as n where 'x' <> [;]", false},
      {"select 1e'x' as n", false},
      // A form only one engine reads, which once stopped the other with its
      // own error.
      {"select count(*) as n from grp where beam_name <> E'it\\'s'", false},
      {"select count(*) as n from [grp] where beam_name <> 'it''s'", false},
      {"select count(*) as n from grp where beam_name <> [it's]", false},
      {"select count(*) as n from grp where x = $a(') is null; pragma query_only = 0; --'", false},
      // The server continues a text on the next line, an E'' text still.
      {"select E'x'\n'\\'' as n from grp; delete from grp; -- '", false},
  };
  for (const auto& [sql, allowed] : cases) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(NtcStrProblem(sql).empty(), allowed) << NtcStrProblem(sql);
  }
}

// A text both engines would take for one statement but read otherwise (a
// comment or quoted text one ends where the other does not), and one left
// open, is refused by name.
TEST(EngineStructureReadOnlyTest, NamesWhatTheEnginesReadOtherwise) {
  const std::pair<std::string, std::string> cases[] = {
      {"select count(*) as n from s_beam where ntc_id = &1 -- c\r and 1 = 0",
       "it holds a comment that the server and a file end at different places"},
      {"select count(*) as n from s_beam where ntc_id = &1 /* /* */ and 0 = 1 --*/",
       "it holds a comment that the server and a file end at different places"},
      {"select 1 as n /* /* */", "it holds a comment that the server and a file end at different places"},
      {"select 'a'\n'n' as x", "it holds a quoted text that the server and a file end at different places"},
      {"select 1 as n /* open", "it holds a comment left open"},
      {"select 'open as n", "it holds a quoted text left open"},
      {"select 1 as \"n", "it holds a quoted name left open"},
      {"select :a(b c) as n", "it holds a variable whose \"(\" is left open"},
      {"select 1 as n where :a(') is null; pragma query_only = 0; --'",
       "it holds a \";\" at character 34, which only the end of the statement may hold, not even a quoted text or a "
       "comment: the server's ODBC driver would split the statement there"},
      {"select E'x' as n /* open", "it holds a comment left open"},
  };
  for (const auto& [sql, problem] : cases) EXPECT_EQ(NtcStrProblem(sql), problem) << sql;
}

}  // namespace
}  // namespace nimbrel
