#pragma once
// Creating database files: a new SQLite file holding the tables of a DDL
// script (NoticeSchemaDdl() for an empty notice database). The file must not
// exist yet; when any statement fails the file is removed again, so a failed
// creation leaves nothing behind. Raises nimbrel::Error: 58 when the file
// exists, 3146 with the engine's text when the script fails.

#include <memory>
#include <string>
#include <string_view>

#include "SqliteConnection.h"

namespace nimbrel {

std::shared_ptr<SqliteConnection> CreateDatabaseFile(const std::string& path, std::string_view ddl);

// An empty notice database: every table of the notice schema.
std::shared_ptr<SqliteConnection> CreateNoticeDatabaseFile(const std::string& path);

}  // namespace nimbrel
