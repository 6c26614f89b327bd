// What the program says, when it opens a server database, of a database
// that folds or orders the notice tables' text otherwise than a file: on
// the test server's database of the locale C and on its database of the
// ICU locale en-US, with the tables as the project's schema makes them and
// with a text column that sorts by a locale.
#include "ServerLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DdlScript.h"
#include "RunNeeds.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

constexpr char kFolds[] = "folds the case of letters beyond A to Z";

TEST(ServerLocalePostgresTest, NamesADatabaseThatFoldsOrSortsOtherwiseThanAFile) {
  NIMBREL_SKIP_UNLESS_AVAILABLE(TestBackend::Postgres);
  if (PostgresIcuDsn().empty()) GTEST_SKIP() << "no server database of the ICU locale (NIMBREL_TEST_PG_ICU_DSN)";
  const struct {
    const char* name;
    std::string dsn;
    // Made after the schema: columns that sort by a locale.
    std::vector<std::string> changes;
    bool folds;
    const char* sorting;  // the tables named as sorting by the locale, "" for none
  } cases[] = {
      {"locale C", PostgresDsn(), {}, false, ""},
      {"locale C, a column of the ICU locale", PostgresDsn(),
       {"ALTER TABLE grp ALTER COLUMN beam_name TYPE citext COLLATE \"en-x-icu\""}, false, "grp"},
      {"ICU locale", PostgresIcuDsn(), {}, true, ""},
      {"ICU locale, columns of the database's default", PostgresIcuDsn(),
       {"ALTER TABLE s_beam ALTER COLUMN beam_name TYPE citext COLLATE \"default\"",
        "ALTER TABLE e_as_stn ALTER COLUMN stn_name TYPE text COLLATE \"default\""},
       true, "e_as_stn, s_beam"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto cn = OpenFreshServerDatabase(c.dsn);
    RunDdl(*cn, NoticeSchemaDdl());
    for (const std::string& change : c.changes) cn->Execute(change);
    const std::string said = ServerLocale::Difference(*cn, "Ingres: " + c.dsn, RunNeeds::AnyRunsNoticeTables());
    EXPECT_EQ(said.find(kFolds) != std::string::npos, c.folds) << said;
    const std::string sorting =
        std::string("The text columns of ") + c.sorting + " of the notice database Ingres: " + c.dsn + " sort by";
    EXPECT_EQ(said.find(sorting) != std::string::npos, *c.sorting != '\0') << said;
    EXPECT_EQ(said.empty(), !c.folds && *c.sorting == '\0') << said;
  }
  TempDir dir;
  auto file = SqliteConnection::Open(dir.File("notices.db3"), /*create=*/true, /*read_only=*/false);
  RunDdl(*file, NoticeSchemaDdl());
  EXPECT_EQ(ServerLocale::Difference(*file, "notices.db3", RunNeeds::AnyRunsNoticeTables()), "");
}

}  // namespace
}  // namespace nimbrel
