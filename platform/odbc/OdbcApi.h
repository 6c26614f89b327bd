#pragma once
// The thin layer over the ODBC C API that the ODBC classes share (internal
// to the platform library): the process's one environment handle, statement
// handle ownership, driver diagnostics turned into nimbrel::Error 3146, and
// text. The wide ("W") API is used throughout and text is converted here
// between UTF-8 and UTF-16, so that no text passes through the process
// locale's code page on its way to or from the driver.

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Error.h"
#include "OdbcWatchdog.h"

namespace nimbrel::odbc {

// The ODBC 3 environment of the process, made on first use and freed at exit.
// Raises 3146 when the driver manager cannot make one.
SQLHENV Environment();

// Frees a statement handle under its connection's watchdog: a driver may
// ask the server to deallocate the prepared statement and wait for the
// answer (PostgreSQL's does), which a stopped server never gives.
struct StatementFree {
  OdbcWatchdog* watchdog = nullptr;
  void operator()(SQLHSTMT stmt) const noexcept;
};
using StatementHandle = std::unique_ptr<void, StatementFree>;

// A new statement handle on dbc, freed under `watchdog` (which must outlive
// it); raises 3146 on failure.
StatementHandle NewStatement(SQLHDBC dbc, OdbcWatchdog& watchdog, const std::string& source);

// The diagnostic records of a handle, first first. Never empty: a failure
// without any record yields one generic record.
std::vector<EngineError> Diagnostics(SQLSMALLINT handle_type, SQLHANDLE handle);

// 3146 with the handle's diagnostics.
[[noreturn]] void Raise(SQLSMALLINT handle_type, SQLHANDLE handle, const std::string& source);
// 3146 with one record made here, for failures found before the driver is called.
[[noreturn]] void RaiseOwn(const std::string& source, std::string text, std::string sqlstate);

// Raises unless rc is SQL_SUCCESS, SQL_SUCCESS_WITH_INFO or SQL_NO_DATA.
inline void Check(SQLRETURN rc, SQLSMALLINT handle_type, SQLHANDLE handle, const std::string& source) {
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) Raise(handle_type, handle, source);
}

// NUL-terminated UTF-16 of UTF-8 text; malformed bytes become U+FFFD.
std::vector<SQLWCHAR> Wide(std::string_view utf8);
// UTF-8 of `length` UTF-16 units; unpaired surrogates become U+FFFD.
std::string Narrow(const SQLWCHAR* text, size_t length);
// The same into out (replacing its content, keeping its storage).
void NarrowInto(const SQLWCHAR* text, size_t length, std::string& out);
// ASCII lower case (identifiers of the catalog).
std::string Lower(std::string_view text);

// Column `column` of the current row of stmt as UTF-8 text in out; false
// (out untouched) for SQL NULL. Reads in pieces through `buffer`, which the
// caller keeps so that rows reuse it.
bool ReadText(SQLHSTMT stmt, SQLUSMALLINT column, std::vector<SQLWCHAR>& buffer, std::string& out,
              const std::string& source);

}  // namespace nimbrel::odbc
