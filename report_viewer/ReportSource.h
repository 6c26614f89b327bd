#pragma once
// ReportSource: opens the database the viewer was given, read-only, through
// the system's database layer: an existing file as a SQLite database file,
// any other name as a data source of the user's ODBC setup (a data source
// whose driver is SQLite reaches its file, others the driver manager). The
// viewer only reads; the engines refuse it writes (SQLite opens the file
// read-only, PostgreSQL a read-only session).
//
// Raises nimbrel::Error: 3024 when the name is neither a file nor a data
// source; the engine's error (3146 and others) when the database cannot be
// opened. The caller owns the connection it gets.

#include <memory>
#include <string>

namespace nimbrel {

class Connection;

class ReportSource {
 public:
  static std::shared_ptr<Connection> OpenReadOnly(const std::string& database);
};

}  // namespace nimbrel
