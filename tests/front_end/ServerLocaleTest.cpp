// What the program says, when it opens a server database, of a database
// that folds or orders the notice tables' text otherwise than a file: on
// the test server's database of the locale C and on its database of the
// ICU locale en-US, with the tables as the project's schema makes them and
// with a text column that sorts by a locale; and as the batch program says
// it.
#include "ServerLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DdlScript.h"
#include "DemoOnServer.h"
#include "ProgramRunner.h"
#include "RunNeeds.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

TEST(ServerLocalePostgresTest, NamesADatabaseThatFoldsOrSortsOtherwiseThanAFile) {
  NIMBREL_SKIP_UNLESS_AVAILABLE(TestBackend::Postgres);
  if (PostgresIcuDsn().empty()) GTEST_SKIP() << "no server database of the ICU locale (NIMBREL_TEST_PG_ICU_DSN)";
  const std::string c_db = "Ingres: " + PostgresDsn();
  const std::string icu_db = "Ingres: " + PostgresIcuDsn();
  const std::string folds = " folds the case of letters beyond A to Z (its locale is ICU en-US), where";
  const struct {
    const char* name;
    std::string dsn;
    // Made after the schema: columns that sort by a locale, or by bytes
    // under a collation of another name.
    std::vector<std::string> changes;
    // How each message begins, in order.
    std::vector<std::string> said;
  } cases[] = {
      {"locale C", PostgresDsn(), {}, {}},
      {"locale C, a column of the ICU locale", PostgresDsn(),
       {"ALTER TABLE grp ALTER COLUMN beam_name TYPE citext COLLATE \"en-x-icu\""},
       {"The text columns of grp of the notice database " + c_db + " sort by the locale of their collation (ICU en), "
        "where"}},
      {"locale C, columns of libc's locale C under other names", PostgresDsn(),
       {"CREATE COLLATION bytes (provider = libc, locale = 'C')",
        "ALTER TABLE grp ALTER COLUMN beam_name TYPE citext COLLATE bytes",
        "ALTER TABLE s_beam ALTER COLUMN beam_name TYPE citext COLLATE \"POSIX\""},
       {}},
      {"ICU locale", PostgresIcuDsn(), {}, {"The notice database " + icu_db + folds}},
      {"ICU locale, columns of the database's default and of libc's C", PostgresIcuDsn(),
       {"ALTER TABLE s_beam ALTER COLUMN beam_name TYPE citext COLLATE \"default\"",
        "ALTER TABLE e_as_stn ALTER COLUMN stn_name TYPE text COLLATE \"default\"",
        "CREATE COLLATION bytes (provider = libc, locale = 'C')",
        "ALTER TABLE grp ALTER COLUMN beam_name TYPE citext COLLATE bytes"},
       {"The notice database " + icu_db + folds,
        "The text columns of e_as_stn, s_beam of the notice database " + icu_db +
            " sort by the locale of their collation (ICU en-US), where"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto cn = OpenFreshServerDatabase(c.dsn);
    RunDdl(*cn, NoticeSchemaDdl());
    for (const std::string& change : c.changes) cn->Execute(change);
    const std::vector<std::string> said =
        ServerLocale::Differences(*cn, "Ingres: " + c.dsn, RunNeeds::AnyRunsNoticeTables());
    ASSERT_EQ(said.size(), c.said.size()) << ::testing::PrintToString(said);
    for (size_t i = 0; i < said.size(); ++i) EXPECT_TRUE(said[i].starts_with(c.said[i])) << said[i];
  }
  TempDir dir;
  auto file = SqliteConnection::Open(dir.File("notices.db3"), /*create=*/true, /*read_only=*/false);
  RunDdl(*file, NoticeSchemaDdl());
  EXPECT_TRUE(ServerLocale::Differences(*file, "notices.db3", RunNeeds::AnyRunsNoticeTables()).empty());
}

// The batch program says each difference on a line of its own, as it says
// everything else.
TEST(ServerLocalePostgresTest, TheBatchProgramSaysEachDifferenceOnALineOfItsOwn) {
  NIMBREL_SKIP_UNLESS_AVAILABLE(TestBackend::Postgres);
  if (PostgresIcuDsn().empty()) GTEST_SKIP() << "no server database of the ICU locale (NIMBREL_TEST_PG_ICU_DSN)";
  TempDir dir;
  auto cn = test::LoadDemoOnServer(dir, "", PostgresIcuDsn());
  cn->Execute("ALTER TABLE s_beam ALTER COLUMN beam_name TYPE citext COLLATE \"default\"");
  const test::ProgramRun run = test::RunProgram(
      dir, {"ntc_id=126500001,dbtype=Ingres,dsn=" + PostgresIcuDsn() +
            ",dbname=,kadrixfix=0,strapopt=N,partmrg=0,skipapi=1,qxuser=N,frqovlopt=N"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::string db = "Ingres: " + PostgresIcuDsn();
  for (const std::string& line :
       {"nimbrel: The notice database " + db + " folds the case of letters beyond A to Z",
        "nimbrel: The text columns of s_beam of the notice database " + db + " sort by the locale"}) {
    const size_t at = run.err.find(line);
    ASSERT_NE(at, std::string::npos) << run.err;
    EXPECT_TRUE(at == 0 || run.err[at - 1] == '\n') << "at the start of a line\n" << run.err;
  }
}

}  // namespace
}  // namespace nimbrel
