#pragma once
// OdbcIni: the current user's ODBC data sources, through the unixODBC
// installer library in user mode: the file $ODBCINI, else ~/.odbc.ini. System
// data sources are never read or written here. The driver a data source
// names is looked up in odbcinst.ini ($ODBCSYSINI) only when it is opened.
//
// The functions report failure by their result (false, or "" for a missing
// attribute) and never raise. Names, keys and values that would break the
// file's format (line breaks, NULs, brackets in names, '=' in keys) are
// refused with false.

#include <map>
#include <string>

namespace nimbrel {

class OdbcIni {
 public:
  OdbcIni() = delete;

  // Adds or replaces the data source dsn for the driver (a name from
  // odbcinst.ini, or a driver library path) with these attributes.
  static bool WriteDsn(const std::string& dsn, const std::string& driver,
                       const std::map<std::string, std::string>& attributes);
  // Removes the data source; true also when there was none.
  static bool RemoveDsn(const std::string& dsn);
  // Whether the user has a data source of that name (compared ignoring case).
  static bool IsDsnPresent(const std::string& dsn);
  // An attribute of a user data source; "" when it or the data source is absent.
  static std::string GetAttribute(const std::string& dsn, const std::string& key);
};

}  // namespace nimbrel
