/*
 * Collects the names a satellite has been filed under, for callers that match notices by name.
 * Lookup reads the data-source name from the settings, OpenCentral picks the engine for it, and
 * one bound query adds the old names behind the current one. Nothing is kept between calls, and a
 * failure is shown to the user before it is raised, so the caller need not show it again.
 */
#include "SatNameHistory.h"

#include <memory>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Error.h"
#include "Notifier.h"
#include "OdbcConnection.h"
#include "OdbcIni.h"
#include "ProcessDataSources.h"
#include "Recordset.h"
#include "SettingsFile.h"
#include "SqliteConnection.h"

namespace nimbrel {
namespace {

constexpr const char* kSource = "SatNameHistory:Lookup";
constexpr const char* kSection = "SQL SERVER";
constexpr int kCriticalIcon = 16;

std::string Setting(const char* key) { return basic::ToText(GetSettingsIni(kSection, key, "")); }

std::shared_ptr<Connection> OpenCentral(const std::string& dsn) {
  // A name this process gave a database file (a temporary data source).
  if (const auto file = ProcessDataSources::File(dsn)) {
    return SqliteConnection::Open(*file, /*create=*/false, /*read_only=*/true);
  }
  // The driver text is compared in lower case, so an entry such as "SQLite3" is recognised too;
  // what is not SQLite goes to the server with the login from the settings.
  const std::string driver = basic::LCase(OdbcIni::GetAttribute(dsn, "Driver"));
  if (driver.find("sqlite") != std::string::npos) {
    return SqliteConnection::Open(OdbcIni::GetAttribute(dsn, "Database"), /*create=*/false, /*read_only=*/true);
  }
  return OdbcConnection::Open(dsn, Setting("User"), Setting("Password"), /*read_only=*/true);
}

}  // namespace

std::vector<std::string> SatNameHistory::Lookup(const std::string& sat_name) {
  const std::string dsn = Setting("DataSource");
  if (dsn.empty()) {
    ShowMessage("Cannot be connected to Sql Server.\rPlease check if the M: drive is available or call your Administrator",
                "", msgbox::kOkOnly | kCriticalIcon);
    throw Error(err::kOdbcCallFailed, kSource, "No central database is configured ([SQL SERVER] DataSource).");
  }
  // The name itself goes in first, so a satellite without earlier names still gives a list of one.
  std::vector<std::string> names{basic::Trim(sat_name)};
  try {
    std::shared_ptr<Connection> central = OpenCentral(dsn);
    auto rs = central->OpenRecordset("SELECT old_name FROM publication_satname_change WHERE new_name = ?",
                                     RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(sat_name)});
    for (; !rs->Eof(); rs->MoveNext()) names.push_back(basic::Trim(basic::ToText(rs->Field("old_name"))));
    rs->Close();
  } catch (const Error& e) {
    // The connection never lets the password into its errors (OdbcConnection::Open).
    ShowMessage(e.Description(), "", msgbox::kOkOnly);
    throw Error(e.Number(), kSource, e.Description());
  }
  return names;
}

}  // namespace nimbrel
