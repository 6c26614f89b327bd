// The program run as a process on copies of the demo databases, as another
// program would start it: what a run writes, what a refused or failed run
// leaves (the notice database byte for byte as before), a kill half way,
// runs started together, and the user's ODBC file.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "BasicRuntime.h"
#include "DamagedFile.h"
#include "FixToolWarnings.h"
#include "ProgramRunner.h"
#include "Recordset.h"
#include "RefusedStatementCases.h"
#include "RefusedWaitCases.h"
#include "StoppedRunCases.h"
#include "cValInit.h"
#include "SqliteConnection.h"

namespace nimbrel {
namespace {

using test::ProgramRun;

class BatchProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    notices_ = test::CopyDemoSet(dir_);
  }

  // `more` adds sections (the waits of [Database]).
  void WriteSettings(const std::string& rules, const std::string& more = "") {
    test::WriteFile(dir_.File("QX_SOFT.ini"), test::DemoSettings(dir_, rules) + more);
  }

  std::string Line(const std::string& ntc_id) const {
    return test::BatchLine(notices_, ntc_id);
  }

  ProgramRun Start(std::vector<std::string> args) { return test::RunProgram(dir_, std::move(args)); }

  Value Scalar(const std::string& sql) {
    auto cn = SqliteConnection::Open(notices_, false, true);
    return cn->Scalar(sql);
  }
  int32_t Count(const std::string& sql) { return basic::CLng(Scalar(sql)); }

  // The notice's report is one complete run's: one header with its end
  // time, one summary, and as many history rows as runs completed.
  void ExpectOneCompleteReport(const std::string& ntc_id, int32_t completed_runs) {
    SCOPED_TRACE(ntc_id);
    EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_com WHERE d_end IS NOT NULL AND ntc_id = " + ntc_id), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_com WHERE ntc_id = " + ntc_id), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = " + ntc_id +
                    " AND (msg_txt LIKE '%NO ERRORS FOUND%' OR msg_txt LIKE '%ERRORS F/W%')"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM (SELECT val_no, rul_id, seq_no FROM vr_rep_det WHERE ntc_id = " + ntc_id +
                    " GROUP BY val_no, rul_id, seq_no HAVING count(*) > 1)"), 0) << "no finding twice";
    EXPECT_EQ(Count("SELECT count(*) FROM history WHERE ntc_id = " + ntc_id), completed_runs);
  }

  // Runs the statements on a connection of the test's own.
  void Execute(std::initializer_list<const char*> statements) {
    auto cn = SqliteConnection::Open(notices_, false, false);
    for (const char* sql : statements) cn->Execute(sql);
  }

  TempDir dir_;
  std::string notices_;
};

TEST_F(BatchProgramTest, TheEarthStationValidatorsRunOnAnEarthStation) {
  const ProgramRun run = Start({Line("126500007")});

  ASSERT_EQ(run.exit_code, 0) << run.err;
  for (const char* name : {"ValEstn", "ValEAntElev", "ValEAnt"}) {
    EXPECT_EQ(run.err.find(std::string(name) + ": skipped"), std::string::npos) << name;
  }
  // Its antennas became the current beams: no antenna finding, no missing group.
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 126500007 AND table_name IN "
                  "('e_stn', 'hor_elev', 'e_ant', 'e_ant_elev', 'grp') AND sever_code = 'F'"), 0);
}

TEST_F(BatchProgramTest, TheSystemValidatorRunsOnANonGeostationaryNotice) {
  const ProgramRun run = Start({Line("126500002")});

  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err.find("ValNonGeo: skipped"), std::string::npos) << run.err;
  EXPECT_GT(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 126500002 AND table_name = 'non_geo'"), 0);
}

TEST_F(BatchProgramTest, TheOrbitValidatorRunsOnAConstellation) {
  const ProgramRun run = Start({Line("126500006")});

  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err.find("ValOrbit: skipped"), std::string::npos) << run.err;
  // Its deliberate errors: an apogee below the perigee, a repeat period in part.
  EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 126500006 AND table_name = 'orbit' "
                  "AND sever_code = 'F' AND val_no IN (240, 248)"), 2);
}

TEST_F(BatchProgramTest, ValidatesADemoNoticeAndWritesReportAndHistory) {
  const ProgramRun run = Start({"--print-report", Line("126500001")});

  ASSERT_EQ(run.exit_code, 0) << run.err;
  // A terminal's words, not the window's Report button.
  EXPECT_NE(run.out.find("Validation completed with findings: they are in the notice's report\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("press Report"), std::string::npos) << run.out;
  // Every validator the status names as not run was logged as skipped.
  const std::string kNotRun = "Not validated (validator not built yet): ";
  if (const size_t at = run.out.find(kNotRun); at != std::string::npos) {
    EXPECT_GT(at, run.out.find("Report of notice")) << "said after the report, as the run's last line";
    const size_t from = at + kNotRun.size();
    std::string names = run.out.substr(from, run.out.find('\n', from) - from);
    for (size_t p = 0; p < names.size();) {
      const size_t comma = names.find(", ", p);
      const std::string name = names.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
      EXPECT_NE(run.err.find(name + ": skipped, validator not built yet"), std::string::npos) << name;
      p = comma == std::string::npos ? names.size() : comma + 2;
    }
  }
  EXPECT_NE(run.out.find("Report of notice 126500001"), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("ValSBeam: skipped"), std::string::npos) << "the beams are validated";
  EXPECT_EQ(run.err.find("ValGeo: skipped"), std::string::npos) << "the position is validated";
  EXPECT_EQ(run.err.find("ValGrp: skipped"), std::string::npos) << "the groups are validated";
  for (const char* name : {"ValAssgn", "ValEmiss", "ValModChar", "ValProvn", "ValGPub", "ValSAsStn", "ValEAsStn"}) {
    EXPECT_EQ(run.err.find(std::string(name) + ": skipped"), std::string::npos) << name;
  }
  EXPECT_GT(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 126500001 AND table_name IN "
                  "('grp', 'srv_cls', 'srv_area') AND val_no <> 0"), 0) << "with the groups' findings";

  EXPECT_EQ(basic::CLng(Scalar("SELECT count(*) FROM vr_rep_com WHERE ntc_id = 126500001")), 1);
  const std::string summary = basic::CStr(Scalar(
      "SELECT msg_txt FROM vr_rep_det WHERE ntc_id = 126500001 AND (msg_txt LIKE '%NO ERRORS FOUND%' "
      "OR msg_txt LIKE '%ERRORS F/W%')"));
  EXPECT_FALSE(summary.empty());
  EXPECT_NE(run.out.find(summary), std::string::npos) << "the printed report holds the summary";

  EXPECT_EQ(basic::CLng(Scalar("SELECT count(*) FROM history WHERE ntc_id = 126500001")), 1);
  EXPECT_EQ(basic::CStr(Scalar("SELECT st_cur FROM history WHERE ntc_id = 126500001")), "07");
  const std::string text = basic::CStr(Scalar("SELECT hist_text FROM history WHERE ntc_id = 126500001"));
  // One version, the build's, in the history and the summary; the rule
  // library's date is a real day even when its file is not found.
  EXPECT_TRUE(text.starts_with(std::string("NIMBREL ver. ") + cValInit::kVersion + " , ")) << text;
  EXPECT_NE(summary.find(std::string("v") + cValInit::kVersion + ";"), std::string::npos) << summary;
  EXPECT_EQ(text.find("1899"), std::string::npos) << text;
  EXPECT_EQ(text.find("12/30/"), std::string::npos) << text;
  EXPECT_EQ(text.find("30/12/"), std::string::npos) << text;
}

// Each refusal is said once, as one line in the user's words that names the
// file or data source at fault, and changes nothing.
TEST_F(BatchProgramTest, RefusalsSayTheirReasonOnceAndLeaveTheNoticeDatabaseAsItWas) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string message;                 // the whole of standard error, without "nimbrel: " and the line end
    std::string settings = "";           // empty: the demo settings
  };
  const std::string ini = dir_.File("QX_SOFT.ini");
  const std::string demo_settings = test::DemoSettings(dir_, dir_.File("demo_rules.db3"));
  const auto line_on = [&](const std::string& dbname) {
    std::string line = Line("126500001");
    return line.replace(line.find(notices_), notices_.size(), dbname);
  };
  const std::string missing = dir_.File("missing.db3");
  const std::string empty = dir_.File("empty.db3");
  test::WriteFile(empty, "");
  const std::string text = dir_.File("text.db3");
  test::WriteFile(text, "ntc_id;adm\n126500001;F\n");
  const std::string folder = dir_.File("folder.db3");
  std::filesystem::create_directory(folder);
  // A notice database without the groups of its notices.
  const std::string no_grp = dir_.File("no_grp.db3");
  std::filesystem::copy_file(notices_, no_grp);
  SqliteConnection::Open(no_grp, false, false)->Execute("DROP TABLE grp");
  const std::string no_grp_before = test::ReadFile(no_grp);
  // One made from the schema, its version row not yet added.
  const std::string no_version = dir_.File("no_version.db3");
  std::filesystem::copy_file(notices_, no_version);
  SqliteConnection::Open(no_version, false, false)->Execute("DELETE FROM kadrix_ooak");
  const std::string keys = "ntc_id, dbtype, dsn, dbname, kadrixfix, strapopt, partmrg, skipapi, frqovlopt";
  const std::string plan_rules = dir_.File("demo_plan_rules.db3");
  const std::string other_rules = dir_.File("demo_rules.db3");
  const std::string help = " (see nimbrel --help)";

  const Case cases[] = {
      {"keys missing", {"ntc_id=126500001,dbtype=Access,kadrixfix=0,strapopt=N,partmrg=0,skipapi=1,frqovlopt=N"},
       "invalid batch line: missing keys: dsn, dbname" + help},
      {"a switch that is no number", {Line("126500001").replace(Line("126500001").find("kadrixfix=0"), 11, "kadrixfix=on")},
       "invalid batch line: kadrixfix must be a whole number from -32768 to 32767 (0 off, any other on): 'on'" + help},
      {"an unknown key", {Line("126500001") + ",dbnam=x"},
       "invalid batch line: unknown key 'dbnam' (the keys: ntc_id, dbtype, dsn, dbname, halvexdbname, kadrixfix, "
       "strapopt, partmrg, skipapi, qxuser, frqovlopt)" + help},
      {"a report without keys", {"--print-report"}, "--print-report needs the batch keys " + keys + help},
      {"a mistyped option", {"--print-reprot", Line("126500001")},
       "unknown option '--print-reprot'; the options are --print-report, --version, --help and -h" + help},
      {"an option alone", {"-x"},
       "unknown option '-x'; the options are --print-report, --version, --help and -h" + help},
      {"notice id of ten digits", {Line("1234567890")},
       "invalid batch line: ntc_id must be a notice id of 1 to 9 digits: '1234567890'" + help},
      {"notice id with a fraction", {Line("126500001.6")},
       "invalid batch line: ntc_id must be a notice id of 1 to 9 digits: '126500001.6'" + help},
      {"notice id 0", {Line("0")}, "invalid batch line: ntc_id must be a notice id of 1 to 9 digits: '0'" + help},
      {"unknown notice id", {Line("4711")}, "Notice 4711 was not found in the notice database " + notices_ + "."},
      {"missing database", {line_on(missing)}, "The notice database " + missing + " does not exist."},
      {"a path with control characters", {line_on(dir_.File("a\x1b[2Jb.db3"))},
       "The notice database " + dir_.File("a\\x1B[2Jb.db3") + " does not exist."},
      {"an empty file", {line_on(empty)}, "The notice database " + empty + " is empty (0 bytes): it is not a database."},
      {"a text file", {line_on(text)}, "The notice database " + text + " is not a SQLite database file."},
      {"a folder", {line_on(folder)}, "The notice database " + folder + " is a folder, not a database file."},
      {"a notice database without grp", {line_on(no_grp)}, "The notice database " + no_grp + " lacks the table(s) grp."},
      {"a notice database without its version row", {line_on(no_version)},
       "The notice database " + no_version + " has no version row: its table kadrix_ooak is empty. After making a "
       "notice database from schema/notice.sql, add it: INSERT INTO kadrix_ooak (version_no, version_no_sub) VALUES "
       "(6, 2) (see the README)."},
      {"no data source", {"ntc_id=1,dbtype=Ingres,dsn=,dbname=,kadrixfix=0,strapopt=N,partmrg=0,skipapi=1,frqovlopt=N"},
       "No data source given: dsn= is empty."},
      {"an unknown data source",
       {"ntc_id=1,dbtype=Ingres,dsn=NOSUCH-ING,dbname=,kadrixfix=0,strapopt=N,partmrg=0,skipapi=1,frqovlopt=N"},
       "The notice data source NOSUCH-ING is not defined: no entry of that name in odbc.ini ($ODBCINI, ~/.odbc.ini) "
       "or the system's ODBC data sources."},
      {"a server's data source whose name does not end in ING",
       {"ntc_id=1,dbtype=Ingres,dsn=MyNotices,dbname=,kadrixfix=0,strapopt=N,partmrg=0,skipapi=1,frqovlopt=N"},
       "The notice data source MyNotices cannot be opened. A server's data source is opened only under a name that "
       "ends in ING, in capitals: any other name is taken for a database file's. Rename it in odbc.ini (MyNotices-ING, "
       "say) and validate again."},
      {"a missing diagram database", {Line("126500001") + ",halvexdbname=" + missing},
       "The diagram database (halvexdbname) " + missing + " does not exist."},
      {"a diagram database without the library's folder", {Line("126500001") + ",halvexdbname=" + no_grp},
       "A diagram database is given (halvexdbname), but the diagram library has no work folder: [HALVEX] WorkDir "
       "of " + ini + " is missing or empty."},
      {"a missing rules database", {Line("126500001")},
       "The rules database " + missing + " does not exist (named by [GLOBAL] VALDBV6 of " + ini + ").",
       test::DemoSettings(dir_, missing)},
      // A rules database of the other kind would stop the run half way,
      // its report replaced by a partial one.
      {"the plan notices' rules named for the other notices", {Line("126500001")},
       "The rules database " + plan_rules + " (named by [GLOBAL] VALDBV6 of " + ini + ") is one of plan notices (its "
       "vr_ooak.f_plan is P), and the notice is not a plan notice: name the rules database of the other notices "
       "there.",
       test::DemoSettings(dir_, plan_rules)},
      {"the other notices' rules named for plan notices", {Line("126500005")},
       "The rules database " + other_rules + " (named by [GLOBAL] VALDBV6PLANS of " + ini + ") is not one of plan "
       "notices (its vr_ooak.f_plan is not P), and the notice is a plan notice: name the rules database of plan "
       "notices there.",
       "[GLOBAL]\nPellidordb=" + dir_.File("demo_reference.db3") + "\nVALDBV6=" + other_rules + "\nVALDBV6PLANS=" +
           other_rules + "\n"},
      {"a missing reference database", {Line("126500001")},
       "The reference database " + missing + " does not exist (named by [GLOBAL] Pellidordb of " + ini + ").",
       "[GLOBAL]\nPellidordb=" + missing + "\n"},
      {"settings without a reference database", {Line("126500001")},
       "The settings file " + ini + " names no reference database: [GLOBAL] Pellidordb is missing or empty.",
       "[GLOBAL]\nVALDBV6=" + dir_.File("demo_rules.db3") + "\n"},
      {"settings that are no settings file", {Line("126500001")},
       "The settings file " + ini + " is not a settings file: it holds no [section] lines of text.",
       std::string("SQLite format 3\0\x10\0\x01\x01", 22)},
  };
  // A server's data source defined under a name without the server's mark.
  test::WriteFile(dir_.File("odbc.ini"), "[MyNotices]\nDriver = PostgreSQL Unicode\nServername = localhost\n");
  const std::string before = test::ReadFile(notices_);
  for (const Case& c : cases) {
    test::WriteFile(ini, c.settings.empty() ? demo_settings : c.settings);
    const ProgramRun run = Start(c.args);
    EXPECT_EQ(run.exit_code, 2) << c.name << "\n" << run.err;
    EXPECT_EQ(run.err, "nimbrel: " + c.message + "\n") << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_TRUE(test::ReadFile(notices_) == before) << c.name << ": the notice database changed";
  }
  EXPECT_FALSE(std::filesystem::exists(missing)) << "a missing file is not made";
  EXPECT_EQ(std::filesystem::file_size(empty), 0u);
  EXPECT_TRUE(test::ReadFile(no_grp) == no_grp_before) << "nothing written before the refusal";
}

// A statement of the rules database that the run would refuse when it
// reached it ends the run at its start, said once, naming the row and the
// reason: the notice's earlier report, status and history stay byte for
// byte, where the run used to stop at the first beam with the report
// replaced. So for the groups' statement with a "?" in a comment after it,
// and with a name after a ":", which a file takes for a value to fill in
// and a server for its syntax error: both refused by the text.
TEST_F(BatchProgramTest, AStatementTheRunWouldRefuseEndsItAtItsStartAndKeepsTheEarlierReport) {
  ASSERT_EQ(Start({Line("126500001")}).exit_code, 0);
  const std::string before = test::ReadFile(notices_);
  const std::string rules = dir_.File("demo_rules.db3");
  const std::string all_rules = test::ReadFile(rules);
  struct Case {
    const char* appended;  // to the groups' statement
    const char* reason;
  };
  const Case cases[] = {
      {" -- which beam?",
       "it holds a \"?\" at character 98, which no statement may hold, not even in a quoted text or a comment: the "
       "server's ODBC driver would take it for a value to fill in"},
      {" and beam_name <> :beam",
       "it holds the value name :beam at character 102: a value comes in through a placeholder &1 to &4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appended);
    test::WriteFile(rules, all_rules);
    SqliteConnection::Open(rules, false, false)
        ->Execute("UPDATE vr_ntc_str SET sql_stmt = sql_stmt || ? WHERE spa_earth = 'S' AND val_table = 'grp'",
                  {Value(c.appended)});

    const ProgramRun run = Start({"--print-report", Line("126500001")});

    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_EQ(run.err, "nimbrel: The rules database " + rules + " holds a statement that the run would refuse, in the "
                       "row of vr_ntc_str for table grp (spa_earth S, seq_no 1): " + c.reason +
                       ". Nothing was validated or changed: mend the statement and validate again.\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(test::ReadFile(notices_) == before) << "the notice database changed";
  }
}

// A statement that is no count of the notice's rows as the run's own
// reading has it, each of the table shared with the server's test, ends
// the run at its start (exit 2), naming the row, the word and where it
// stands; the notice database stays byte for byte as the earlier run left
// it.
TEST_F(BatchProgramTest, StatementsOfNoCountsShapeAreRefusedAtTheStartAndTheEarlierReportStays) {
  ASSERT_EQ(Start({Line("126500001")}).exit_code, 0);
  const std::string before = test::ReadFile(notices_);
  const std::string rules = dir_.File("demo_rules.db3");
  const std::string all_rules = test::ReadFile(rules);
  for (const test::RefusedStatement& c : test::kRefusedStatements) {
    SCOPED_TRACE(c.what);
    test::PutInRules(rules, all_rules, c);

    const ProgramRun run = Start({"--print-report", Line("126500001")});

    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_EQ(run.err, "nimbrel: The rules database " + rules + " holds a statement that the run would refuse, in the "
                       "row of vr_ntc_str for table " + c.table + " (spa_earth S, seq_no 1): " + c.reason +
                       ". Nothing was validated or changed: mend the statement and validate again.\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(test::ReadFile(notices_) == before) << "the notice database changed";
  }
  test::WriteFile(rules, all_rules);
}

// The settings file itself: missing, a folder.
TEST_F(BatchProgramTest, ASettingsFileThatCannotServeIsNamed) {
  const std::string ini = dir_.File("QX_SOFT.ini");
  std::filesystem::remove(ini);
  const ProgramRun missing = Start({Line("126500001")});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.err, "nimbrel: The settings file " + ini +
                             " does not exist (looked for at $NIMBREL_INI, else $XDG_CONFIG_HOME/nimbrel/QX_SOFT.ini, "
                             "else ~/.config/nimbrel/QX_SOFT.ini).\n");
  std::filesystem::create_directory(ini);
  const ProgramRun folder = Start({Line("126500001")});
  EXPECT_EQ(folder.exit_code, 2);
  EXPECT_EQ(folder.err, "nimbrel: The settings file " + ini + " is a folder, not a file.\n");
}

// Blanks around the keys and values, and a fix tool asked for that the
// site does not have, that cannot start or that fails: the run goes on, said
// once as a warning that names the setting and how the tool ended.
TEST_F(BatchProgramTest, ALineWithBlanksAndAFixToolThatDoesNotRunStillRuns) {
  std::string line = Line("126500001");
  line.replace(line.find("kadrixfix=0"), 11, "kadrixfix=1");
  line.replace(line.find(",dbname="), 8, ", dbname = ");
  const std::string ini = dir_.File("QX_SOFT.ini");
  const std::string missing_tool = dir_.File("no_such_tool");
  const std::string failing_tool = dir_.File("fails");
  test::WriteFile(failing_tool, "#!/bin/sh\nexit 3\n");
  chmod(failing_tool.c_str(), 0700);
  for (const auto& [tool, warning] : test::FixToolWarnings(ini, missing_tool, failing_tool)) {
    WriteSettings(dir_.File("demo_rules.db3"), tool.empty() ? "" : "[KadrixFIXV6]\nEXEName=" + tool + "\n");
    const ProgramRun run = Start({line});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const size_t at = run.err.find("nimbrel: " + warning + "\n");
    EXPECT_NE(at, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(warning, at + 10), std::string::npos) << "said once\n" << run.err;
    EXPECT_EQ(run.err.find("KADRIXFIXDB", run.err.find("KADRIXFIXDB") + 1), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("ended with status"), std::string::npos) << "no raw wait status\n" << run.err;
  }
}

// A launcher's switches as Basic writes True (-1) or a check box its grey
// state (2): the run takes them for on (the fix tool asked for, here
// without one set up) and runs.
TEST_F(BatchProgramTest, AnyNonZeroSwitchIsOn) {
  std::string line = Line("126500001");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"kadrixfix=0", "kadrixfix=-1"},
                                 {"partmrg=0", "partmrg=2"}, {"skipapi=1", "skipapi=-1"}}) {
    line.replace(line.find(from), from.size(), to);
  }
  const ProgramRun run = Start({line});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("warning: KADRIXFIXDB not installed."), std::string::npos) << run.err;
}

TEST_F(BatchProgramTest, HelpSaysWhatEachKeyDoesWithAnExample) {
  for (const char* option : {"--help", "-h"}) {
    const ProgramRun run = Start({option});
    EXPECT_EQ(run.exit_code, 0) << option;
    for (const char* key : {"ntc_id=", "dbtype=", "dsn=", "dbname=", "halvexdbname=", "kadrixfix=", "strapopt=",
                            "partmrg=", "skipapi=", "qxuser=", "frqovlopt="}) {
      EXPECT_NE(run.out.find(std::string("\n  ") + key), std::string::npos) << option << ": a line of " << key;
    }
    // The switches take what the line takes, and no more.
    EXPECT_NE(run.out.find("kadrixfix, partmrg and skipapi take a whole number from -32768 to 32767"),
              std::string::npos) << run.out;
    // A partial merge skips what lacks both marks, not either.
    EXPECT_NE(run.out.find("skip the beams and groups whose act_code and f_fdg_reqd are both\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("nimbrel --print-report ntc_id=126500001,dbtype=Access,dsn=,dbname=/data/notices.db3,"
                           "kadrixfix=0,strapopt=N,partmrg=0,skipapi=1,frqovlopt=N\n"),
              std::string::npos) << run.out;
  }
}

TEST_F(BatchProgramTest, RunThatFailsBeforeItsReportEndsAbnormallyAndChangesNothing) {
  ASSERT_EQ(Start({Line("126500001")}).exit_code, 0);
  // A notice database that refuses the report's header: the validation
  // context cannot start, and the earlier report stays.
  Execute({"CREATE TRIGGER injected BEFORE INSERT ON vr_rep_com BEGIN SELECT RAISE(ABORT, 'injected failure'); END"});
  const std::string before = test::ReadFile(notices_);
  const ProgramRun run = Start({"--print-report", Line("126500001")});
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_NE(run.out.find("Abnormal termination - run-time or critical error; the earlier report is unchanged"),
            std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Report of notice"), std::string::npos) << "the earlier report is not this run's";
  EXPECT_NE(run.err.find("Error no:7000; Problems initializing Validation (cValInit): "), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Nothing of the run was kept: the earlier report is unchanged"), std::string::npos)
      << run.err;
  EXPECT_TRUE(test::ReadFile(notices_) == before) << "the notice database changed";
}

// ALTAIR-NG's two planes both lack their repeat period: the printed report
// tells the two findings apart by the plane.
TEST_F(BatchProgramTest, ThePrintedReportNamesThePlaneOfAnOrbitFinding) {
  const ProgramRun run = Start({"--print-report", Line("126500002")});

  ASSERT_EQ(run.exit_code, 0) << run.err;
  for (const char* plane : {"plane 1", "plane 2"}) {
    EXPECT_NE(run.out.find(fmt::format("F   orbit        rpt_prd_ss     {:<16} {:<12} {:<9} {:<13} Repeat period missing",
                                       " ", "", "", plane)),
              std::string::npos) << plane << "\n" << run.out;
  }
}

// A value holding a terminal's escape sequences (retitle the window, clear
// the screen) reaches the terminal as text: in the printed report, and in
// the line that says where a run stopped on it.
TEST_F(BatchProgramTest, ControlCharactersOfAValueReachTheTerminalEscaped) {
  const std::string rules = dir_.File("demo_rules.db3");
  const std::string all_rules = test::ReadFile(rules);
  Execute({"UPDATE provn SET adm = char(27) || ']0;owned' || char(7) || char(27) || '[2J' WHERE grp_id = 126500701"});
  const std::string shown = "\\x1B]0;owned\\x07\\x1B[2J";

  const ProgramRun run = Start({"--print-report", Line("126500007")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("provn        adm            " + shown + " "), std::string::npos) << run.out;

  // The rules lack the field: the run stops at the first row's value.
  test::DropFieldRow(rules, {"provn", 126500007, "provn", "adm", "", ""});
  const ProgramRun stopped = Start({"--print-report", Line("126500007")});
  test::WriteFile(rules, all_rules);
  EXPECT_EQ(stopped.exit_code, 1) << stopped.err;
  EXPECT_NE(stopped.err.find("it stopped at table provn, field adm"), std::string::npos) << stopped.err;
  EXPECT_NE(stopped.out.find("provn        adm            " + shown + " "), std::string::npos) << stopped.out;

  for (const ProgramRun* r : {&run, &stopped}) {
    EXPECT_EQ((r->out + r->err).find_first_of("\x1b\x07"), std::string::npos) << "a raw control character";
  }
}

// A validator that ends the run by its own error handling, at each stage:
// what the run found up to there is committed with the finding that says
// where it stopped, and nothing of the end steps; the next run is whole.
TEST_F(BatchProgramTest, AStoppedRunKeepsTheFindingsBeforeItAndSaysWhereItStopped) {
  const std::string rules = dir_.File("demo_rules.db3");
  const std::string all_rules = test::ReadFile(rules);
  for (const test::StoppedRunCase& c : test::kStoppedRunCases) {
    SCOPED_TRACE(c.stage);
    notices_ = test::CopyDemo(dir_, "demo_notices.db3");
    const std::string id = std::to_string(c.ntc_id);
    const auto count = [&](const std::string& where) {
      return Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = " + id + " AND " + where);
    };
    ASSERT_EQ(Start({Line(id)}).exit_code, 0);
    test::DropFieldRow(rules, c);
    const ProgramRun run = Start({"--print-report", Line(id)});
    test::WriteFile(rules, all_rules);

    EXPECT_EQ(run.exit_code, 1) << run.err;
    // The rules database is at fault, not the notice's value: every line
    // says so, and none quotes the value as where the run stopped.
    EXPECT_NE(run.out.find(fmt::format("Abnormal termination - the rules database has no rule for table {}, field "
                                       "{}; check validation report", c.table, c.field)),
              std::string::npos) << run.out;
    EXPECT_NE(run.err.find("nimbrel: the run ended abnormally: Error no:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(fmt::format("; The rules database {} has no rule for table {}, field {}: the run cannot "
                                       "validate that field. Add the rule to the rules database and validate "
                                       "again\n", rules, c.table, c.field)),
              std::string::npos) << run.err;
    EXPECT_NE(run.err.find(fmt::format("nimbrel: it stopped at table {}, field {}", c.table, c.field)),
              std::string::npos) << run.err;
    EXPECT_NE(run.err.find(fmt::format(": the rules database {} has no rule for this field\n", rules)),
              std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("value '"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Error when getting data"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Run-Time or Critical Error"), std::string::npos) << "said once\n" << run.err;
    EXPECT_NE(run.out.find(fmt::format("ENDED ABNORMALLY: no end time, no summary; the findings are those written "
                                       "before it stopped\nStopped at table {}, field {}", c.table, c.field)),
              std::string::npos) << "the printed header names where it stopped\n" << run.out;
    EXPECT_NE(run.out.find(fmt::format(": the rules database {} has no rule for this field\nFindings: ", rules)),
              std::string::npos) << "and why\n" << run.out;
    EXPECT_NE(run.out.find(fmt::format(" {:<12} {:<14} ", c.earlier_table, c.earlier_field)), std::string::npos)
        << "the printed report shows the earlier finding\n" << run.out;

    EXPECT_EQ(Count("SELECT count(*) FROM vr_rep_com WHERE d_end IS NULL AND ntc_id = " + id), 1)
        << "this run's header, without an end";
    EXPECT_EQ(count("rul_id = 'A' AND table_name = '" + std::string(c.table) + "' AND field_name = '" + c.field +
                    "'"), 1) << "the administrative finding of the stop";
    EXPECT_EQ(count("table_name = '" + std::string(c.table) + "' AND field_name = '" + c.field + "'"), 1)
        << "no finding of the field but the administrative one";
    EXPECT_EQ(count("(rul_id = 'RDB' OR value_val = 'demo_rules.db3')"), 0) << "no finding of the run's own";
    EXPECT_GE(count("table_name = '" + std::string(c.earlier_table) + "' AND field_name = '" + c.earlier_field +
                    "'"), 1) << "the earlier finding";
    EXPECT_EQ(count("(msg_txt LIKE '%NO ERRORS FOUND%' OR msg_txt LIKE '%ERRORS F/W%')"), 0) << "no summary";
    EXPECT_EQ(Count("SELECT count(*) FROM history WHERE ntc_id = " + id), 1) << "only the earlier run's row";

    ASSERT_EQ(Start({Line(id)}).exit_code, 0);
    ExpectOneCompleteReport(id, 2);
  }
}

// A text in a number column of a notice loaded by SQL: the run ends with
// the error it always ended with, and the line that says where it stopped,
// on the terminal and atop the printed report, names the value at fault:
// its table, field, value, group and row. Here as a user meets them; every
// reader that meets such a value, on both engines, in DemoRunFindingsTest.
TEST_F(BatchProgramTest, ATextInANumberColumnIsNamedWhereTheRunStopped) {
  struct Case {
    const char* change;
    const char* reason;
    const char* at;
  };
  const Case cases[] = {
      {"UPDATE assgn SET freq_mhz = 'abc' WHERE grp_id = 126500101 AND seq_no = 2", "Error no:13; Type mismatch",
       "at table assgn, field freq_mhz, value 'abc', beam HES13E-DL, group 126500101, row 2: "},
      {"UPDATE emiss SET pep_max = 'abc' WHERE grp_id = 126500101 AND seq_no = 1",
       "Error no:7600; Emiss data couldn't be taken; Routine name GetAllEmissData in Emiss class ",
       "at table emiss, field pep_max, value 'abc', beam HES13E-DL, group 126500101, row 1: "},
      {"UPDATE assgn SET freq_assgn = 'abc' WHERE grp_id = 126500101 AND seq_no = 1",
       "Error no:7700; assgn data couldn't be taken; Routine name GetAllAssgnData in assgn class ",
       "at table assgn, field freq_assgn, value 'abc', beam HES13E-DL, group 126500101, row 1: "},
      {"UPDATE grp SET freq_min = 'abc' WHERE grp_id = 126500101",
       "Error no:7700; Invalid GrpId - as parameter - in assgn class ",
       "at table grp, field freq_min, value 'abc', beam HES13E-DL, group 126500101: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    notices_ = test::CopyDemo(dir_, "demo_notices.db3");
    Execute({c.change});
    const ProgramRun run = Start({"--print-report", Line("126500001")});
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_NE(run.err.find(std::string("nimbrel: the run ended abnormally: ") + c.reason + "\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(std::string("nimbrel: it stopped ") + c.at), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(std::string("\nStopped ") + c.at), std::string::npos) << run.out;
  }
}

// A file path holding a comma, given quoted.
TEST_F(BatchProgramTest, QuotedDatabasePathMayHoldAComma) {
  const std::string folder = dir_.File("a,b");
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(notices_, folder + "/notices.db3");
  std::string line = Line("126500001");
  line.replace(line.find(notices_), notices_.size(), "\"" + folder + "/notices.db3\"");
  const ProgramRun run = Start({line});
  EXPECT_NE(run.exit_code, 2) << run.err;
  auto cn = SqliteConnection::Open(folder + "/notices.db3", false, true);
  EXPECT_EQ(basic::CLng(cn->Scalar("SELECT count(*) FROM vr_rep_com WHERE ntc_id = 126500001")), 1);
}

TEST_F(BatchProgramTest, NoArgumentsIsNoBatchRun) {
  const ProgramRun run = Start({});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("batch keys"), std::string::npos) << run.err;
}

TEST_F(BatchProgramTest, AWriteThatFailsEndsTheRunAbnormallyAndKeepsTheEarlierReport) {
  // Notice 126500002 has fatal findings; its earlier report is a complete run's.
  ASSERT_EQ(Start({Line("126500002")}).exit_code, 0);
  struct Case {
    const char* step;
    const char* trigger;
  };
  const Case cases[] = {
      {"a fatal finding", "CREATE TRIGGER injected BEFORE INSERT ON vr_rep_det WHEN NEW.sever_code = 'F' "
                          "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"},
      {"the summary", "CREATE TRIGGER injected BEFORE INSERT ON vr_rep_det WHEN NEW.msg_txt LIKE 'v%ERRORS F/W%' "
                      "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"},
      {"the end time", "CREATE TRIGGER injected BEFORE UPDATE ON vr_rep_com "
                       "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"},
      {"the history row", "CREATE TRIGGER injected BEFORE INSERT ON history "
                          "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"},
  };
  for (const Case& c : cases) {
    Execute({"DROP TRIGGER IF EXISTS injected", c.trigger});
    const std::string before = test::ReadFile(notices_);
    const ProgramRun run = Start({"--print-report", Line("126500002")});
    EXPECT_EQ(run.exit_code, 1) << c.step << "\n" << run.err;
    EXPECT_EQ(run.out.find("Validation completed"), std::string::npos) << c.step << "\n" << run.out;
    EXPECT_EQ(run.out.find("Report of notice"), std::string::npos) << c.step << ": the earlier report is not this run's";
    EXPECT_NE(run.err.find("injected failure"), std::string::npos) << c.step << "\n" << run.err;
    EXPECT_TRUE(test::ReadFile(notices_) == before) << c.step << ": the notice database changed";
  }
}

// A file with a damaged page in a table the run reads: the engine's error
// number and text, then what failed, the read of that table (not the
// finding that could not be stored after it, nor a notice that is not
// there); the file is left as it was.
TEST_F(BatchProgramTest, ADamagedTableIsNamedAndTheFileIsLeftAsItWas) {
  struct Case {
    std::string table;
    int exit_code;
    std::string message;  // after "nimbrel: ", {file} standing for the damaged copy
  };
  const std::string engine = "Error no:3146; ODBC--call failed. database disk image is malformed";
  const std::string not_kept = ". Nothing of the run was kept: the earlier report is unchanged";
  const Case cases[] = {
      {"grp", 1, "the run ended abnormally: " + engine + " (the read of table grp failed)" + not_kept},
      {"assgn", 1, "the run ended abnormally: " + engine + " (the read of table assgn failed)" + not_kept},
      {"notice", 2, "Notice 126500001 could not be looked up in the notice database {file}: " + engine +
                        " (the read of table notice failed)."},
  };
  ASSERT_EQ(Start({Line("126500001")}).exit_code, 0) << "an earlier report";
  for (const Case& c : cases) {
    const std::string damaged = dir_.File("damaged_" + c.table + ".db3");
    std::filesystem::copy_file(notices_, damaged);
    test::DamageTable(damaged, c.table);
    const std::string before = test::ReadFile(damaged);
    std::string line = Line("126500001");
    line.replace(line.find(notices_), notices_.size(), damaged);
    std::string message = c.message;
    if (const size_t at = message.find("{file}"); at != std::string::npos) message.replace(at, 6, damaged);

    const ProgramRun run = Start({line});

    EXPECT_EQ(run.exit_code, c.exit_code) << c.table << "\n" << run.err;
    EXPECT_NE(run.err.find("nimbrel: " + message + "\n"), std::string::npos) << c.table << "\n" << run.err;
    EXPECT_TRUE(test::ReadFile(damaged) == before) << c.table << ": the notice database changed";
  }
}

TEST_F(BatchProgramTest, ALockHeldByAnotherConnectionEndsTheRunWithoutChangingTheFile) {
  ASSERT_EQ(Start({Line("126500001")}).exit_code, 0);
  WriteSettings(dir_.File("demo_rules.db3"), "[Database]\nLockWaitSeconds=1\n");
  const std::string before = test::ReadFile(notices_);
  auto other = SqliteConnection::Open(notices_, false, false);

  // Another program writing the file: the run waits, then refuses before it starts.
  other->BeginTrans();
  const ProgramRun refused = Start({Line("126500001")});
  other->Rollback();
  EXPECT_EQ(refused.exit_code, 2) << refused.err;
  EXPECT_NE(refused.err.find("is busy: another run or program kept it locked for 1 s"), std::string::npos)
      << refused.err;
  EXPECT_TRUE(test::ReadFile(notices_) == before);

  // Another program reading the file all along: the run cannot write its
  // report into the file, and ends abnormally with nothing changed.
  other->Execute("BEGIN");
  other->Scalar("SELECT count(*) FROM notice");
  const ProgramRun blocked = Start({Line("126500001")});
  other->Execute("COMMIT");
  EXPECT_EQ(blocked.exit_code, 1) << blocked.err;
  EXPECT_NE(blocked.err.find("database is locked"), std::string::npos) << blocked.err;
  EXPECT_EQ(blocked.out.find("Validation completed"), std::string::npos) << blocked.out;
  EXPECT_TRUE(test::ReadFile(notices_) == before);
}

TEST_F(BatchProgramTest, AKilledRunLeavesTheEarlierReport) {
  ASSERT_EQ(Start({Line("126500002")}).exit_code, 0);
  const std::string before = test::ReadFile(notices_);
  // A reader keeps the run from committing, so that it is surely half way
  // (its journal written) when it is killed.
  auto reader = SqliteConnection::Open(notices_, false, true);
  reader->Execute("BEGIN");
  reader->Scalar("SELECT count(*) FROM notice");
  const test::StartedProgram started = test::StartProgram(dir_, {Line("126500002")}, "killed");
  const std::string journal = notices_ + "-journal";
  while (!std::filesystem::exists(journal) && waitpid(started.pid, nullptr, WNOHANG) == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(std::filesystem::exists(journal)) << "the run ended before it wrote";
  kill(started.pid, SIGKILL);
  EXPECT_EQ(test::WaitProgram(started).exit_code, -1);
  reader->Execute("COMMIT");
  reader.reset();

  // The next opening rolls back what the killed run left in the file.
  SqliteConnection::Open(notices_, false, false)->Scalar("SELECT count(*) FROM vr_rep_com");
  EXPECT_TRUE(test::ReadFile(notices_) == before) << "the killed run left changes";
  ExpectOneCompleteReport("126500002", 1);
}

TEST_F(BatchProgramTest, RunsStartedTogetherEachEndWithOneCompleteReport) {
  struct Case {
    const char* name;
    std::vector<std::string> notices;
  };
  const Case cases[] = {
      {"four notices of one file", {"126500001", "126500002", "126500003", "126500004"}},
      {"one notice four times", {"126500002", "126500002", "126500002", "126500002"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices_ = test::CopyDemo(dir_, "demo_notices.db3");
    std::vector<test::StartedProgram> started;
    for (size_t i = 0; i < c.notices.size(); ++i) {
      started.push_back(test::StartProgram(dir_, {Line(c.notices[i])}, "run" + std::to_string(i)));
    }
    std::map<std::string, int32_t> completed;
    for (const test::StartedProgram& s : started) {
      const ProgramRun run = test::WaitProgram(s);
      EXPECT_EQ(run.exit_code, 0) << run.err;
      EXPECT_EQ(run.err.find("Data source"), std::string::npos) << run.err;
      if (run.exit_code == 0) ++completed[c.notices[&s - started.data()]];
    }
    for (const auto& [ntc_id, runs] : completed) ExpectOneCompleteReport(ntc_id, runs);
  }
}

TEST_F(BatchProgramTest, TheUsersOdbcFileStaysAsItWas) {
  // A data source of the user's under the name the run gives its files.
  const std::string users = "[SQLITEDSN]\nDriver = SQLite3 ODBC driver\nDATABASE = " + dir_.File("mine.db3") +
                            "\n\n[PELLIDOR]\nDriver = SQLite3 ODBC driver\nDATABASE = /nowhere.db3\n";
  test::WriteFile(dir_.File("odbc.ini"), users);
  const ProgramRun run = Start({Line("126500001")});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(test::ReadFile(dir_.File("odbc.ini")), users);

  // Without a file of the user's, none is written.
  std::filesystem::remove(dir_.File("odbc.ini"));
  EXPECT_EQ(Start({Line("126500001")}).exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("odbc.ini")));
}

TEST_F(BatchProgramTest, WhatTheRunNeedsIsCheckedBeforeTheEarlierReportIsTouched) {
  ASSERT_EQ(Start({Line("126500001")}).exit_code, 0);
  struct Case {
    std::string name;
    std::string database;  // the demo copy that loses what the run needs
    std::string statement;
    std::string message;
  };
  const Case cases[] = {
      {"rules without messages", "demo_rules.db3", "DROP TABLE vr_val_msg", "lacks the table(s) vr_val_msg"},
      {"rules without message texts", "demo_rules.db3", "DELETE FROM vr_val_msg",
       "holds no message texts (its table vr_val_msg is empty)"},
      {"reference without field formats", "demo_reference.db3", "DROP TABLE rf_morvik",
       "lacks the table(s) rf_morvik"},
      {"notice database without history", "demo_notices.db3", "DROP TABLE history", "lacks the table(s) history"},
  };
  for (const Case& c : cases) {
    const std::string file = dir_.File(c.database);
    const std::string kept = test::ReadFile(file);
    SqliteConnection::Open(file, false, false)->Execute(c.statement);
    const std::string before = test::ReadFile(notices_);
    const ProgramRun run = Start({Line("126500001")});
    EXPECT_EQ(run.exit_code, 2) << c.name << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << "\n" << run.err;
    EXPECT_TRUE(test::ReadFile(notices_) == before) << c.name << ": the notice database changed";
    test::WriteFile(file, kept);
  }
}

// A notice file the user may not write, or one in a folder the user may
// not write (where the file's journal goes): refused before the run, with
// the file as it was. The superuser, who passes permissions, runs the
// program without the capabilities that let it (see AsBoundByPermissions).
TEST_F(BatchProgramTest, ANoticeFileThatCannotBeWrittenIsRefusedBeforeTheRun) {
  bool available = false;
  const std::vector<std::string> launcher = test::AsBoundByPermissions(available);
  if (!available) GTEST_SKIP() << "the superuser passes permissions here and has no setpriv to drop that";
  namespace fs = std::filesystem;
  const fs::path folder = dir_.File("closed");
  fs::create_directory(folder);
  const std::string in_folder = (folder / "notices.db3").string();
  fs::copy_file(notices_, in_folder);
  struct Case {
    const char* name;
    std::string file;
    fs::path closed;     // what loses its write permission
    const char* reason;
  };
  const Case cases[] = {
      {"a read-only file", notices_, notices_, "read only"},
      {"a writable file in a read-only folder", in_folder, folder, "cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = test::ReadFile(c.file);
    const fs::perms kept = fs::status(c.closed).permissions();
    fs::permissions(c.closed, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const ProgramRun run =
        test::WaitProgram(test::StartProgram(dir_, {test::BatchLine(c.file, "126500001")}, "std", {}, launcher));
    fs::permissions(c.closed, kept);
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_TRUE(test::ReadFile(c.file) == before);
    EXPECT_FALSE(fs::exists(c.file + "-journal"));
  }
}

// A file that another program holds locked when the run opens it: the
// opening waits [Database] LockWaitSeconds as every later step does, and
// past it the run is refused as busy, with the file as it was; a lock let
// go within the wait lets the run go on.
TEST_F(BatchProgramTest, AFileLockedAtItsOpeningWaitsTheLockWait) {
  auto other = SqliteConnection::Open(notices_, false, false);
  other->Execute("BEGIN EXCLUSIVE");
  WriteSettings(dir_.File("demo_rules.db3"), "[Database]\nLockWaitSeconds=1\n");
  const ProgramRun refused = Start({Line("126500001")});
  EXPECT_EQ(refused.exit_code, 2) << refused.err;
  EXPECT_NE(refused.err.find("The notice database " + notices_ +
                             " is busy: another run or program kept it locked for 1 s ([Database] LockWaitSeconds)"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.err.find("cannot be opened"), std::string::npos) << refused.err;

  // Longer than the opening used to wait whatever the setting.
  WriteSettings(dir_.File("demo_rules.db3"), "[Database]\nLockWaitSeconds=30\n");
  const test::StartedProgram started = test::StartProgram(dir_, {Line("126500001")}, "waited");
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  other->Execute("ROLLBACK");
  const ProgramRun waited = test::WaitProgram(started);
  EXPECT_EQ(waited.exit_code, 0) << waited.err;
  ExpectOneCompleteReport("126500001", 1);
}

// Database waits out of the range both engines take are refused before any
// database is opened, naming the entry, its range and the settings file,
// with the notice database as it was; the top of the range is taken.
TEST_F(BatchProgramTest, DatabaseWaitsOutOfRangeAreRefusedAtStart) {
  const std::string before = test::ReadFile(notices_);
  for (const test::RefusedWait& c : test::kRefusedWaits) {
    SCOPED_TRACE(test::RefusedWaitSection(c));
    WriteSettings(dir_.File("demo_rules.db3"), test::RefusedWaitSection(c));
    const ProgramRun run = Start({Line("126500001")});
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(run.err.find(test::RefusedWaitText(dir_.File("QX_SOFT.ini"), c)), std::string::npos) << run.err;
    EXPECT_TRUE(test::ReadFile(notices_) == before) << "the file changed";
  }
  WriteSettings(dir_.File("demo_rules.db3"), test::kLongestWaits);
  const ProgramRun longest = Start({Line("126500001")});
  EXPECT_EQ(longest.exit_code, 0) << longest.err;
  ExpectOneCompleteReport("126500001", 1);
}

// A rules database that lost one message text: the finding is kept, with
// the severity " " and the text of 22 question marks its missing row gives,
// and the summary counts it under its own heading instead of calling the
// report free of errors (the plan notice's one finding, e_as_stn.lat_deg 95).
TEST_F(BatchProgramTest, AFindingWhoseMessageTextIsMissingIsCountedAllTheSame) {
  SqliteConnection::Open(dir_.File("demo_plan_rules.db3"), false, false)
      ->Execute("DELETE FROM vr_val_msg WHERE val_no = 689 AND rul_id = '2'");
  const ProgramRun run = Start({"--print-report", Line("126500004")});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  auto cn = SqliteConnection::Open(notices_, false, true);
  auto rs = cn->OpenRecordset(
      "SELECT val_no, rul_id, seq_no, sever_code, table_name, field_name, value_val, msg_txt FROM vr_rep_det "
      "WHERE ntc_id = 126500004 ORDER BY val_no",
      RecordsetType::Snapshot, LockType::ReadOnly);
  std::vector<std::string> rows;
  for (; !rs->Eof(); rs->MoveNext()) {
    std::string row;
    for (int i = 0; i < rs->FieldCount(); ++i) row += basic::ToText(rs->Field(i)) + "|";
    rows.push_back(row);
  }
  const std::string summary =
      fmt::format("Validation ended: v{}; ERRORS F/W: 0/0; OTHER FINDINGS: 1", cValInit::kVersion);
  EXPECT_EQ(rows, (std::vector<std::string>{"0| |1| | | | |" + summary + "|",
                                            "689|2|1| |e_as_stn|lat_deg|95|??????????????????????|"}));
  EXPECT_NE(run.out.find(summary), std::string::npos) << run.out;
}

}  // namespace
}  // namespace nimbrel
