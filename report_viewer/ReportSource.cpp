/*
 * Opens a database by trying its name as a regular file first, so a file in the working directory
 * wins over a data source of the same name.
 */
#include "ReportSource.h"

#include <sys/stat.h>

#include "Error.h"
#include "OdbcIni.h"
#include "SqliteConnection.h"
#include "cDb.h"

namespace nimbrel {
namespace {

constexpr char kSource[] = "ReportSource:OpenReadOnly";

// stat follows symbolic links, so a link to a regular file counts; a directory does not.
bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::shared_ptr<Connection> ReportSource::OpenReadOnly(const std::string& database) {
  if (IsFile(database)) return SqliteConnection::Open(database, /*create=*/false, /*read_only=*/true);
  // A slash marks a path: a missing data/a.db fails here without a data source lookup.
  if (database.find('/') != std::string::npos || !OdbcIni::IsDsnPresent(database)) {
    throw Error(err::kFileNotFound, kSource,
                "The database '" + database + "' was not found: it is neither a file nor a data source.");
  }
  cDb db;
  db.DsName(database);
  db.fReadonly(true);
  db.InitODBCConnection();
  if (!db.Cn()) throw Error(err::kFileNotFound, kSource, "The data source '" + database + "' cannot be opened.");
  return db.Cn();
}

}  // namespace nimbrel
