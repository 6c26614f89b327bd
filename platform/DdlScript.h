#pragma once
// DDL scripts of the schema folder are written once, in the SQLite dialect
// with text columns declared "VARCHAR(n) COLLATE NOCASE" or
// "TEXT COLLATE NOCASE" (a file compares them folding A to Z only, and
// orders them byte by byte) and, rarely, "VARCHAR(n)" or "TEXT" (compared
// and ordered byte by byte). On a server (PostgreSQL) the first become
// CITEXT COLLATE "C" and the others take COLLATE "C": whatever the
// database's locale, the server then orders, compares with "<", takes
// MIN/MAX and upper()/lower() of them as a file does, each expression
// keeping its column's collation. Equality (and DISTINCT, GROUP BY) of a
// citext column folds case under the database's own locale, whatever the
// column's collation: only a database whose LC_CTYPE is C folds A to Z
// alone as a file does (docs/server.md).
//
// A type is adapted where it declares a column, as a file reads the script
// (SqlReader): right after a column name that follows "(" or ","; one
// with a collation of its own other than NOCASE is left as it is, as is
// any other text, a comment's or a quoted text's included.

#include <string>
#include <string_view>

#include "Connection.h"

namespace nimbrel {

// The script as the connection's engine needs it.
std::string AdaptDdl(std::string_view ddl, Backend backend);

// Runs a DDL script on the connection, adapted to its engine.
void RunDdl(Connection& cn, std::string_view ddl);

}  // namespace nimbrel
