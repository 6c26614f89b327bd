#pragma once
// DDL scripts of the schema folder are written once, in the SQLite dialect
// with text columns declared "VARCHAR(n) COLLATE NOCASE" or
// "TEXT COLLATE NOCASE". On a server (PostgreSQL) those become citext, so
// that text compares without regard to case on both engines.

#include <string>
#include <string_view>

#include "Connection.h"

namespace nimbrel {

// The script as the connection's engine needs it.
std::string AdaptDdl(std::string_view ddl, Backend backend);

// Runs a DDL script on the connection, adapted to its engine.
void RunDdl(Connection& cn, std::string_view ddl);

}  // namespace nimbrel
