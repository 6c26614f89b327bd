/*
 * Builds a new SQLite file by running a DDL script in one transaction and returns the connection
 * still open.
 */
#include "DatabaseFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include "DdlScript.h"
#include "Error.h"
#include "SchemaScripts.h"

namespace nimbrel {

std::shared_ptr<SqliteConnection> CreateDatabaseFile(const std::string& path, std::string_view ddl) {
  struct stat st {};
  // The catch below unlinks path, so a file already there must be refused first, or a failing
  // script would delete it.
  if (::stat(path.c_str(), &st) == 0) {
    throw Error(58, "CreateDatabaseFile", "File already exists: '" + path + "'.");
  }
  auto cn = SqliteConnection::Open(path, /*create=*/true, /*read_only=*/false);
  try {
    cn->BeginTrans();
    RunDdl(*cn, ddl);
    cn->CommitTrans();
  } catch (...) {
    cn.reset();
    ::unlink(path.c_str());
    throw;
  }
  return cn;
}

std::shared_ptr<SqliteConnection> CreateNoticeDatabaseFile(const std::string& path) {
  return CreateDatabaseFile(path, NoticeSchemaDdl());
}

}  // namespace nimbrel
