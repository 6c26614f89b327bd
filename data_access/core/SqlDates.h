#pragma once
// SQL date literals, for the few statements that must carry a date as text
// (values are otherwise bound as parameters). The literal is the one the
// connection's engine reads as that day at midnight; the time of day is
// dropped. A SQLite file: '2024-03-05 00:00:00' (the text its bound dates
// are stored as, so literals and bound values compare equal); an ODBC data
// source: the ODBC escape {ts '2024-03-05 00:00:00'}, which the driver turns
// into its engine's own literal. No connection is left without a literal.

#include <string>

#include "Connection.h"

namespace nimbrel {

// For the shared connection (91, object not set, before one is set).
std::string FormatSqlDate(double date);
std::string FormatSqlDate(double date, const Connection& cn);

}  // namespace nimbrel
