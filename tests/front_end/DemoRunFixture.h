#pragma once
// A whole run of a demo notice through the run core, on the test's backend:
// the demo notice database as its file is built (SQLite) or loaded with the
// same scripts (the PostgreSQL data source), the demo rules and reference
// files beside it. A test changes the demo data, runs a notice with every
// validator, and reads the rows of the report; each run starts from the
// demo as delivered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "DemoOnServer.h"
#include "DemoScripts.h"
#include "FrontEndTestFiles.h"
#include "OdbcIni.h"
#include "Recordset.h"
#include "RecordingNotifier.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "TamblinState.h"
#include "UserAccount.h"
#include "ValidationRun.h"

namespace nimbrel::test {

// Changes of the demo before a run, by database.
struct DemoChanges {
  std::vector<std::string> notices = {};    // on the notice database of the backend
  std::vector<std::string> rules = {};      // on the demo rules file (and the plan rules file)
  std::vector<std::string> reference = {};  // on the demo reference file
};

class DemoRunFixture : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    for (const char* name : {"NIMBREL_INI", "ODBCINI", "ODBCSYSINI"}) {
      if (const char* v = std::getenv(name)) saved_env_.emplace_back(name, v);
    }
    options_.fix_things = false;
    options_.oper_id = "TESTER";
    if (GetParam() == TestBackend::Sqlite) {
      notices_ = CopyDemoSet(dir_);
    } else {
      cn_ = LoadDemoOnServer(dir_);
      options_.db_type = "Ingres";
      options_.dsn = PostgresDsn();
    }
    for (const char* name : {"demo_notices.db3", "demo_rules.db3", "demo_plan_rules.db3", "demo_reference.db3"}) {
      if (std::filesystem::exists(dir_.File(name))) {
        std::filesystem::copy_file(dir_.File(name), dir_.File(std::string("pristine_") + name));
      }
    }
    UsePrivateFiles(dir_);
    ResetTamblinState();
    previous_ = Notifier::SetCurrent(notifier_);
  }
  void TearDown() override {
    if (previous_) Notifier::SetCurrent(previous_);
    ResetTamblinState();
    for (const char* name : {"NIMBREL_INI", "ODBCINI", "ODBCSYSINI"}) unsetenv(name);
    for (const auto& [name, value] : saved_env_) setenv(name.c_str(), value.c_str(), 1);
  }

  // The notice database as a test reads it.
  std::shared_ptr<Connection> Notices() {
    return GetParam() == TestBackend::Sqlite ? SqliteConnection::Open(notices_, false, false) : cn_;
  }

  // Runs the notice on the demo as delivered with the changes made first;
  // the report the run left stays to be read.
  RunResult Run(const std::string& ntc_id, const DemoChanges& changes = {}) {
    if (GetParam() == TestBackend::Sqlite && !keep_notices_) {
      std::filesystem::copy_file(dir_.File("pristine_demo_notices.db3"), notices_,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    std::shared_ptr<Connection> cn = Notices();
    const std::set<std::string> touched = TablesOf(changes.notices);
    if (GetParam() == TestBackend::Postgres) {
      for (const std::string& table : touched) {
        cn->Execute("CREATE TEMP TABLE " + Kept(table) + " AS SELECT * FROM " + QuoteIdent(table));
      }
    }
    for (const std::string& sql : changes.notices) cn->Execute(sql);
    for (const char* rules : {"demo_rules.db3", "demo_plan_rules.db3"}) {
      for (const std::string& sql : changes.rules) SqliteConnection::Open(dir_.File(rules), false, false)->Execute(sql);
    }
    for (const std::string& sql : changes.reference) {
      SqliteConnection::Open(dir_.File("demo_reference.db3"), false, false)->Execute(sql);
    }
    RunResult result;
    {
      ValidationRun run(ValidatorEntries::Built(), [](const std::string&) {});
      EXPECT_TRUE(run.OpenReferenceDatabase(dir_.File("demo_reference.db3")));
      EXPECT_TRUE(run.OpenNoticeDatabase(options_, notices_));
      if (before_run_) before_run_(*run.NoticeConnection());
      result = run.Run(options_, ntc_id);
      status_ = run.Status();
    }
    Restore(*cn, touched);
    return result;
  }

  // The notice's report rows that `where` picks (a condition of the test's
  // own), in the report's key order: val_no|rul_id|seq_no|sever_code|beam|
  // grp_id|seq_no_rec|value|message.
  std::vector<std::string> Rows(const std::string& ntc_id, const std::string& where = "1 = 1") {
    std::vector<std::string> rows;
    auto rs = Notices()->OpenRecordset(
        "SELECT val_no, rul_id, seq_no, sever_code, beam_name, grp_id, seq_no_rec, value_val, msg_txt "
        "FROM vr_rep_det WHERE ntc_id = ? AND (" + where + ") ORDER BY val_no, rul_id, seq_no",
        RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(basic::CLng(Value(ntc_id)))});
    for (; !rs->Eof(); rs->MoveNext()) {
      std::string row;
      for (int i = 0; i < rs->FieldCount(); ++i) row.append(i == 0 ? "" : "|").append(basic::ToText(rs->Field(i)));
      rows.push_back(row);
    }
    return rows;
  }

  // The rows of one field of one table.
  std::vector<std::string> FieldRows(const std::string& ntc_id, const std::string& table, const std::string& field) {
    return Rows(ntc_id, "table_name = '" + table + "' AND field_name = '" + field + "'");
  }

  TempDir dir_;
  std::shared_ptr<Connection> cn_;  // the server's notice database
  std::string notices_;             // the file's, on SQLite
  RunOptions options_;
  std::string status_;              // the run's status line
  // Called with the run's own notice connection before it runs, when set.
  std::function<void(Connection&)> before_run_;
  // True: a run on the file starts from what the last run left (its report
  // among it), as a run on the server always does.
  bool keep_notices_ = false;
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();

 private:
  static std::string Kept(const std::string& table) { return "kept_" + table; }

  // The tables the statements change (the first table each names).
  static std::set<std::string> TablesOf(const std::vector<std::string>& statements) {
    static const std::regex kTable(R"((?:UPDATE|INSERT\s+INTO|DELETE\s+FROM)\s+([A-Za-z_0-9]+))", std::regex::icase);
    std::set<std::string> tables;
    for (const std::string& sql : statements) {
      std::smatch m;
      if (std::regex_search(sql, m, kTable)) tables.insert(basic::LCase(m[1].str()));
    }
    return tables;
  }

  // The server's changed tables as the demo delivers them, and the rules
  // and reference files (the file notice database is copied anew before
  // each run).
  void Restore(Connection& cn, const std::set<std::string>& touched) {
    if (GetParam() == TestBackend::Postgres) {
      for (const std::string& table : touched) {
        cn.Execute("DELETE FROM " + QuoteIdent(table));
        cn.Execute("INSERT INTO " + QuoteIdent(table) + " SELECT * FROM " + Kept(table));
        cn.Execute("DROP TABLE " + Kept(table));
      }
    }
    for (const char* name : {"demo_rules.db3", "demo_plan_rules.db3", "demo_reference.db3"}) {
      std::filesystem::copy_file(dir_.File(std::string("pristine_") + name), dir_.File(name),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

  std::shared_ptr<Notifier> previous_;
  std::vector<std::pair<std::string, std::string>> saved_env_;
};

}  // namespace nimbrel::test
