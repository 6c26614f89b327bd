#pragma once
// SatNameHistory: the earlier names of a satellite, read from the central
// database's table publication_satname_change (new_name, old_name), so that a
// notice filed under a new name still finds the notices of its network that
// were filed under an old one. Only one generation is followed: the earlier
// names of an earlier name are not looked up.
//
// The central database is a data source named in the settings file
// (QX_SOFT.ini, section [SQL SERVER]):
//   DataSource  the data-source name (no default: absent means not configured)
//   User        its login (absent: none is sent)
//   Password    the login's password (absent: none is sent; the data source's
//               own means apply: odbc.ini, the server's password file)
// The login is never logged or shown. The connection is opened read-only for
// one lookup and closed after it; a data source whose driver is SQLite is
// opened on its database file directly, as cDb does.
//
// Errors: Lookup shows "Cannot be connected to Sql Server." (critical icon)
// when no data source is configured and raises 3146 (source
// "SatNameHistory:Lookup"); an engine failure (server down, refused login,
// missing table) is shown with its description and raised again under the
// same source. A caller therefore never links on a partial name list.

#include <string>
#include <vector>

namespace nimbrel {

class SatNameHistory {
 public:
  // The trimmed name followed by each trimmed earlier name, in the order the
  // central database returns them.
  static std::vector<std::string> Lookup(const std::string& sat_name);
};

}  // namespace nimbrel
