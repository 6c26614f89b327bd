// The notice-structure statements of the rules database judged at the start
// of a run: whole runs of the demo notices through the run core on both
// backends, a statement of the rules changed. One that the run may take and
// would refuse when it reached it refuses the run before anything is
// written, naming its row and the reason the run would give; one the run
// never takes changes nothing of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoRunFixture.h"
#include "ServerStatementLog.h"

namespace nimbrel {
namespace {

using Expected = std::vector<std::string>;

class StructureStatementCheckTest : public test::DemoRunFixture {
 protected:
  // What a run may write of a notice, every column: its report header and
  // findings, its status and its history.
  std::string Kept(const std::string& ntc_id) {
    std::string out;
    std::shared_ptr<Connection> cn = Notices();
    for (const char* table : {"vr_rep_com", "vr_rep_det", "notice", "com_el", "history"}) {
      auto rs = cn->OpenRecordset(std::string("SELECT * FROM ") + table + " WHERE ntc_id = ?", RecordsetType::Snapshot,
                                  LockType::ReadOnly, std::vector<Value>{Value(basic::CLng(Value(ntc_id)))});
      std::vector<std::string> rows;
      for (; !rs->Eof(); rs->MoveNext()) {
        std::string row;
        for (int i = 0; i < rs->FieldCount(); ++i) row.append(basic::ToText(rs->Field(i))).append("|");
        rows.push_back(row);
      }
      std::sort(rows.begin(), rows.end());
      out.append(table).append(":\n");
      for (const std::string& row : rows) out.append(row).append("\n");
    }
    return out;
  }
};

// Each case's notice is first validated with the demo's rules: that
// complete report is the earlier one. Then the rules change: a statement
// the run takes (its kind's first row of a table a validator of the run
// checks) that the run would refuse, by its text or by the number of values
// the engine finds in it, ends the run at its start with the refusal, the
// window shown the same text, and the notice as the earlier run left it, a
// file byte for byte; a statement the run never takes (the other kind's, a
// later row of the table, a table no validator checks, a check a plan
// notice or the Article-7 path does not make, one the notice's type or
// provision rules out: the horizon of a station not of type S, the planes
// and provisions of a system under neither 9.11A nor RS46, a station of
// type R's emissions, provisions and publications, a station's horizon and
// minimum elevations under 9.7A) leaves the run's report as the demo's
// rules give it. The same tables of a notice whose type and provision
// take them are still judged.
TEST_P(StructureStatementCheckTest, AStatementIsJudgedAtTheStartOfARunThatMayTakeItAndOfNoOther) {
  const bool file = GetParam() == TestBackend::Sqlite;
  const std::string fills = ", which no statement may hold, not even in a quoted text or a comment: the server's ODBC "
                            "driver would take it for a value to fill in";
  const std::string splits = ", which only the end of the statement may hold, not even a quoted text or a comment: the "
                             "server's ODBC driver would split the statement there";
  const std::string bad = "select count(*) as n from grp where ntc_id = &1 -- which?";
  const auto set = [](const char* kind, const char* table, const std::string& sql) {
    return "UPDATE vr_ntc_str SET sql_stmt = '" + sql + "' WHERE spa_earth = '" + kind + "' AND val_table = '" +
           table + "'";
  };
  struct Case {
    const char* what;
    const char* ntc_id;
    std::vector<std::string> changes;  // of the rules
    const char* table = nullptr;       // the refused row's; nullptr: the run never takes it
    const char* kind = "";
    std::string reason = "";
    std::vector<std::string> notices = {};  // of the notice, before both runs
  };
  const auto prov = [](const char* ntc_id, const char* code) {
    return std::string("UPDATE notice SET prov = '") + code + "' WHERE ntc_id = " + ntc_id;
  };
  const Case cases[] = {
      {"a question in a comment after the groups' statement",
       "126500001",
       {"UPDATE vr_ntc_str SET sql_stmt = sql_stmt || ' -- which beam?' WHERE spa_earth = 'S' AND val_table = 'grp'"},
       "grp",
       "S",
       "it holds a \"?\" at character 98" + fills},
      {"a comment after the final ; of a group table's statement",
       "126500001",
       {set("S", "s_as_stn", "select count(*) as n from s_as_stn where grp_id = &4; -- per beam")},
       "s_as_stn",
       "S",
       "it holds a \";\" at character 53" + splits},
      {"a question in a pattern of the system's statement",
       "126500002",
       {set("S", "non_geo", "select count(*) as n from non_geo where ntc_id = &1 and sat_name not like ''X?%''")},
       "non_geo",
       "S",
       "it holds a \"?\" at character 77" + fills},
      {"a ; in a quoted text of an earth station's group table",
       "126500007",
       {set("E", "assgn", "select count(*) as n from assgn where grp_id = &4 and ''a;b'' <> ''''")},
       "assgn",
       "E",
       "it holds a \";\" at character 57" + splits},
      {"a comment left open in the antennas' statement",
       "126500007",
       {set("E", "e_ant", "select count(*) as n from e_ant where ntc_id = &1 /* of the station")},
       "e_ant",
       "E",
       "it holds a comment left open"},
      // On a server "@" is an absolute value, on a file a value to fill in:
      // refused on both.
      {"a name after @ in the groups' statement",
       "126500001",
       {set("S", "grp", "select count(*) as n from grp where @ntc_id = &1 and beam_name = &2 and emi_rcp = &3")},
       "grp",
       "S",
       "it holds the value name @ntc_id at character 37: a value comes in through a placeholder &1 to &4"},
      {"the earth stations' groups, for a space notice", "126500001", {set("E", "grp", bad)}},
      {"a later row of the groups' table",
       "126500001",
       {"INSERT INTO vr_ntc_str (spa_earth, val_no, val_table, rul_id, seq_no, ntc_code, emi_rcp, sql_stmt) "
        "VALUES ('S', 9999, 'grp', '1', 2, 'all', 'B', '" + bad + "')"}},
      {"a table no validator checks", "126500001", {set("S", "mod_char", bad)}},
      {"the straps and a group's table, for a plan notice", "126500005",
       {set("S", "strap", bad), set("S", "assgn", bad)}},
      {"the groups, for an Article-7 submission", "126500004", {set("S", "grp", bad)}},
      {"the horizon, for a station of type R", "126500010", {set("E", "hor_elev", bad)}},
      // What the notice's type, provision and plan leave out.
      {"the beams, for a plan notice, whose position check counts nothing", "126500005", {set("S", "s_beam", bad)}},
      {"the planes, satellites and provisions, for a system under neither 9.11A nor RS46",
       "126500006",
       {set("S", "orbit", bad), set("S", "phase", bad), set("S", "provn", bad)}},
      {.what = "the planes, for a system under 9.11A",
       .ntc_id = "126500006",
       .changes = {set("S", "orbit", bad)},
       .table = "orbit",
       .kind = "S",
       .reason = "it holds a \"?\" at character 57" + fills,
       .notices = {prov("126500006", "9.11A")}},
      {.what = "the provisions, for a system under RS46",
       .ntc_id = "126500006",
       .changes = {set("S", "provn", bad)},
       .table = "provn",
       .kind = "S",
       .reason = "it holds a \"?\" at character 57" + fills,
       .notices = {prov("126500006", "RS46")}},
      {"the emissions, provisions and publications, for a station of type R",
       "126500010",
       {set("E", "emiss", bad), set("E", "provn", bad), set("E", "gpub", bad)}},
      {"the publications, for a station of type S", "126500007", {set("E", "gpub", bad)}, "gpub", "E",
       "it holds a \"?\" at character 57" + fills},
      {.what = "the horizon and the antennas' minimum elevations, for a station under 9.7A",
       .ntc_id = "126500007",
       .changes = {set("E", "hor_elev", bad), set("E", "e_ant_elev", bad)},
       .notices = {prov("126500007", "9.7A")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    keep_notices_ = false;
    ASSERT_EQ(Run(c.ntc_id, {.notices = c.notices}).end, RunEnd::Completed);
    const Expected delivered = Rows(c.ntc_id);
    keep_notices_ = true;
    const std::string before = Kept(c.ntc_id);
    const std::string file_before = file ? test::ReadFile(notices_) : "";
    notifier_->Clear();

    const RunResult result = Run(c.ntc_id, {.notices = c.notices, .rules = c.changes});

    if (c.table == nullptr) {
      EXPECT_EQ(result.end, RunEnd::Completed) << result.reason;
      EXPECT_EQ(Rows(c.ntc_id), delivered);
      continue;
    }
    const std::string refusal = "The rules database " + dir_.File("demo_rules.db3") +
                                " holds a statement that the run would refuse, in the row of vr_ntc_str for table " +
                                c.table + " (spa_earth " + c.kind + ", seq_no 1): " + c.reason +
                                ". Nothing was validated or changed: mend the statement and validate again.";
    EXPECT_EQ(result.end, RunEnd::NotStarted);
    EXPECT_EQ(result.reason, refusal);
    EXPECT_EQ(notifier_->Texts(), Expected{refusal});
    EXPECT_EQ(Kept(c.ntc_id), before);
    if (file) {
      EXPECT_TRUE(test::ReadFile(notices_) == file_before) << "the notice file changed";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, StructureStatementCheckTest, AllBackends(), BackendParamName());

// What the server's log shows: a server's instance only.
class StructureStatementCheckPostgresTest : public StructureStatementCheckTest {};

// On a server the start of a run judges the number of values of each
// statement it may take by the ODBC driver's count, which the driver makes
// on the client: nothing of a statement reaches the server before the run
// sends it. The reader role's sessions log every message the server gets
// from them (each parse, bind and execute, each script). A run refused at
// its start by the text of the groups' statement has judged the count of
// the statements before it (the satellite's and the beams') on the
// reader's session, and none of them reached the server; with the groups'
// statement as the demo has it, the run sends them, and the log shows them
// parsed.
TEST_P(StructureStatementCheckPostgresTest, TheCountIsJudgedAtTheStartWithoutSendingAStatement) {
  const auto log_reader = [&](const char* setting) {
    cn_->Execute(std::string("ALTER ROLE ").append(kReaderRole).append(setting));
  };
  log_reader(" SET log_min_duration_statement = 0");
  const std::string counted =
      "UPDATE vr_ntc_str SET sql_stmt = replace(sql_stmt, 'count(*)', 'count(ntc_id)') WHERE spa_earth = 'S' AND "
      "val_table IN ('geo', 's_beam')";
  const std::string refused =
      "UPDATE vr_ntc_str SET sql_stmt = sql_stmt || ' -- which beam?' WHERE spa_earth = 'S' AND val_table = 'grp'";
  // Whether a message the log holds is one of those statements, as the
  // server parsed it.
  const auto parsed = [](const test::ServerStatementLog::Entry& e) {
    return e.message.find("count(ntc_id)") != std::string::npos && e.message.find(" parse ") != std::string::npos;
  };
  {
    test::ServerStatementLog log(*cn_);
    const RunResult result = Run("126500001", {.rules = {counted, refused}});
    EXPECT_EQ(result.end, RunEnd::NotStarted);
    EXPECT_NE(result.reason.find("in the row of vr_ntc_str for table grp"), std::string::npos) << result.reason;
    for (const auto& e : log.Since()) {
      EXPECT_EQ(e.message.find("count(ntc_id)"), std::string::npos) << "sent: " << e.message;
    }
  }
  test::ServerStatementLog log(*cn_);
  EXPECT_EQ(Run("126500001", {.rules = {counted}}).end, RunEnd::Completed);
  const std::vector<test::ServerStatementLog::Entry> entries = log.Since();
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), parsed)) << "the log shows what reaches the server";
  log_reader(" RESET log_min_duration_statement");
}

INSTANTIATE_TEST_SUITE_P(Server, StructureStatementCheckPostgresTest, ::testing::Values(TestBackend::Postgres),
                         BackendParamName());

}  // namespace
}  // namespace nimbrel
