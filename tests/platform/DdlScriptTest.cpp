// The schema's DDL as a server gets it: its text columns declared so that
// the server orders and compares them as a file does, whatever the
// database's locale; and the command docs/server.md gives for making the
// notice tables by hand, which must give what the program makes.
#include "DdlScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "Statement.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

TEST(DdlScriptTest, ServerTextColumnsOrderByteByByte) {
  const struct {
    const char* ddl;
    const char* server;
  } cases[] = {
      {"CREATE TABLE t (\n    name VARCHAR(12) COLLATE NOCASE,\n    notes TEXT COLLATE NOCASE NOT NULL\n);",
       "CREATE TABLE t (\n    name CITEXT COLLATE \"C\",\n    notes CITEXT COLLATE \"C\" NOT NULL\n);"},
      // Binary text on a file stays case-sensitive, and byte-ordered.
      {"CREATE TABLE t (a VARCHAR(8), b TEXT NOT NULL, c INTEGER)",
       "CREATE TABLE t (a VARCHAR(8) COLLATE \"C\", b TEXT COLLATE \"C\" NOT NULL, c INTEGER)"},
      {"CREATE TABLE t (\"comment\" VARCHAR ( 254 ) collate nocase,id INTEGER,x text)",
       "CREATE TABLE t (\"comment\" CITEXT COLLATE \"C\",id INTEGER,x text COLLATE \"C\")"},
      // A collation of its own is kept; names holding a type's letters, a
      // cast and a comment that declares no column are not columns.
      {"CREATE TABLE t (code TEXT COLLATE \"POSIX\", text_id INTEGER);",
       "CREATE TABLE t (code TEXT COLLATE \"POSIX\", text_id INTEGER);"},
      {"CREATE TABLE mod_char (textual INTEGER);\n-- every TEXT COLLATE NOCASE and VARCHAR(9) of a name\n"
       "CREATE INDEX ix ON t (CAST(a AS TEXT));",
       "CREATE TABLE mod_char (textual INTEGER);\n-- every TEXT COLLATE NOCASE and VARCHAR(9) of a name\n"
       "CREATE INDEX ix ON t (CAST(a AS TEXT));"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AdaptDdl(c.ddl, Backend::Odbc), c.server) << c.ddl;
    EXPECT_EQ(AdaptDdl(c.ddl, Backend::Sqlite), c.ddl);
  }
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// docs/server.md makes the notice tables with a sed command: run as written
// (in a folder holding a copy of schema/notice.sql), it gives the script the
// program itself runs on a server.
TEST(DdlScriptTest, TheDocumentedCommandGivesTheServerSchema) {
  const std::string docs = ReadText(std::string(NIMBREL_SOURCE_DIR) + "/docs/server.md");
  std::istringstream lines(docs);
  std::string command;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("    sed ")) command = line.substr(4);
  }
  ASSERT_FALSE(command.empty()) << "docs/server.md shows no sed command";
  ASSERT_NE(command.find("schema/notice.sql > notice-server.sql"), std::string::npos) << command;
  TempDir dir;
  std::filesystem::create_directory(dir.File("schema"));
  std::filesystem::copy_file(std::string(NIMBREL_SOURCE_DIR) + "/schema/notice.sql", dir.File("schema/notice.sql"));
  const std::string shell = "cd '" + dir.Path() + "' && " + command;
  ASSERT_EQ(std::system(shell.c_str()), 0) << shell;
  const std::string made = ReadText(dir.File("notice-server.sql"));
  EXPECT_EQ(made, AdaptDdl(NoticeSchemaDdl(), Backend::Odbc));
  EXPECT_EQ(made.find("COLLATE NOCASE"), std::string::npos);
}

// The same statements over the same rows, on a file and on a server
// database made with the schema's DDL: each answer the file's, on a
// database of the locale C and on one of the ICU locale en-US. The names
// differ in the case of A to Z, in punctuation, and have letters beyond
// A to Z, which a file neither folds nor sorts among A to Z.
class DdlScriptServerPostgresTest : public ::testing::Test {
 protected:
  static constexpr char kTable[] =
      "CREATE TABLE stn (id INTEGER, name VARCHAR(20) COLLATE NOCASE, code TEXT);\n";

  static void Fill(Connection& cn) {
    RunDdl(cn, kTable);
    int id = 0;
    for (const char* name : {"b-2", "B_1", "a.9", "Zeta", "\xc3\x89" "clair", "eve", "Eve", "z\xc3\xa8" "bre"}) {
      ++id;
      cn.Execute("INSERT INTO stn (id, name, code) VALUES (?, ?, ?)", {Value(id), Value(name), Value(name)});
    }
  }

  static std::string Answer(Connection& cn, const std::string& sql) {
    auto st = cn.Prepare(sql);
    std::string out;
    while (st->Step()) {
      for (int i = 0; i < st->ColumnCount(); ++i) out += basic::ToText(st->Get(i)) + "|";
      out += "\n";
    }
    return out;
  }
};

TEST_F(DdlScriptServerPostgresTest, TextOrdersAndComparesAsOnAFile) {
  NIMBREL_SKIP_UNLESS_AVAILABLE(TestBackend::Postgres);
  const struct {
    const char* sql;
    // Folds case: on a server only a database whose own locale folds A to
    // Z alone answers as a file (citext folds by the database's locale,
    // whatever the column's collation).
    bool folds;
  } cases[] = {
      {"SELECT min(name), max(name), min(code), max(code) FROM stn", false},
      {"SELECT id FROM stn WHERE name < 'b' ORDER BY id", false},
      {"SELECT id FROM stn WHERE code > 'Z' ORDER BY id", false},
      {"SELECT upper(name), lower(code), upper(name || '-x') FROM stn ORDER BY id", false},
      {"SELECT id FROM stn WHERE name LIKE '\xc3\xa9%' OR name LIKE 'E%' ORDER BY id", false},
      {"SELECT id FROM stn WHERE name = 'EVE' OR code = 'eve' ORDER BY id", false},
      {"SELECT name FROM stn ORDER BY name, id", false},
      {"SELECT DISTINCT code FROM stn ORDER BY code", false},
      {"SELECT id FROM stn WHERE name = '\xc3\xa9" "CLAIR' OR name = 'Z\xc3\x88" "BRE' ORDER BY id", true},
  };
  TempDir dir;
  auto file = SqliteConnection::Open(dir.File("stn.db3"), /*create=*/true, /*read_only=*/false);
  Fill(*file);
  for (const std::string& dsn : {PostgresDsn(), PostgresIcuDsn()}) {
    if (dsn.empty()) continue;
    SCOPED_TRACE(dsn);
    auto server = OpenFreshServerDatabase(dsn);
    Fill(*server);
    for (const auto& c : cases) {
      if (c.folds && dsn == PostgresIcuDsn()) continue;
      EXPECT_EQ(Answer(*server, c.sql), Answer(*file, c.sql)) << c.sql;
    }
  }
}

}  // namespace
}  // namespace nimbrel
