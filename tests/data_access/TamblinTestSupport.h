#pragma once
// What the tamblindb tests share: private ODBC and settings files, a clean
// library-wide state, and a notice database opened through a cDb on either
// backend.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "DdlScript.h"
#include "Error.h"
#include "OdbcIni.h"
#include "SchemaScripts.h"
#include "TamblinState.h"
#include "TestDatabases.h"
#include "UserAccount.h"
#include "cDb.h"

namespace nimbrel::testing_support {

// Points ODBCINI and ODBCSYSINI at files of this process when the run did
// not (the PostgreSQL runs name their own): no test touches the user's or
// the system's data sources. Set once, since the installer caches what it read.
inline void UsePrivateOdbcFiles() {
  static const bool done = [] {
    const char* ini = std::getenv("ODBCINI");
    if (ini != nullptr && *ini != '\0') return true;
    static TempDir dir;  // lives as long as the process
    setenv("ODBCINI", dir.File("odbc.ini").c_str(), 1);
    setenv("ODBCSYSINI", dir.Path().c_str(), 1);
    return true;
  }();
  (void)done;
}

// Runs the test with its own, empty settings file ($NIMBREL_INI).
class ScopedSettingsFile {
 public:
  explicit ScopedSettingsFile(const TempDir& dir) : path_(dir.File("QX_SOFT.ini")) {
    if (const char* old = std::getenv("NIMBREL_INI")) previous_ = old;
    setenv("NIMBREL_INI", path_.c_str(), 1);
  }
  ~ScopedSettingsFile() {
    if (previous_) {
      setenv("NIMBREL_INI", previous_->c_str(), 1);
    } else {
      unsetenv("NIMBREL_INI");
    }
  }
  ScopedSettingsFile(const ScopedSettingsFile&) = delete;
  ScopedSettingsFile& operator=(const ScopedSettingsFile&) = delete;
  const std::string& Path() const noexcept { return path_; }

 private:
  std::string path_;
  std::optional<std::string> previous_;
};

// The number of the error f raises; 0 when it raises none.
inline int32_t ErrorNumber(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.Number();
  }
  return 0;
}

// The error f raises; fails the test when it raises none.
inline Error CaughtError(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e;
  }
  ADD_FAILURE() << "no error raised";
  return Error(0, "", "");
}

// The attributes of the test server's data source, to register other names
// for the same server (or, with another port, for a server that is down).
inline std::map<std::string, std::string> PostgresDsnAttributes(const std::string& port = {}) {
  std::map<std::string, std::string> attributes;
  for (const char* key : {"Description", "Servername", "Port", "Database", "Username", "BoolsAsChar",
                          "TextAsLongVarchar", "UnknownsAsLongVarchar", "MaxVarcharSize", "MaxLongVarcharSize",
                          "UseServerSidePrepare", "LFConversion", "Protocol", "ReadOnly"}) {
    std::string value = OdbcIni::GetAttribute(PostgresDsn(), key);
    if (!value.empty()) attributes[key] = value;
  }
  if (!port.empty()) attributes["Port"] = port;
  return attributes;
}

// A fresh, empty notice database on the backend, opened through a cDb the way
// the front end opens one: a SQLite file through a temporary data source
// named `dsn`, the PostgreSQL data source as the logged-on user "postgres".
// `setup` runs on the new database before the cDb opens it.
inline std::shared_ptr<cDb> OpenNoticeDb(TestBackend backend, TempDir& dir, const std::string& dsn = "NimbrelTmp",
                                         const std::function<void(Connection&)>& setup = {}) {
  auto db = std::make_shared<cDb>();
  std::shared_ptr<Connection> fresh = OpenFreshDatabase(backend, dir);
  RunDdl(*fresh, NoticeSchemaDdl());
  if (setup) setup(*fresh);
  if (backend == TestBackend::Sqlite) {
    const std::string file = fresh->Name();
    fresh.reset();
    db->DsName(dsn);
    db->DBName(file);
    db->AddTempODBCDsn();
    db->NTUserid(Value("NONAME"));
  } else {
    db->DsName(PostgresDsn());
    db->NTUserid(Value("POSTGRES"));
  }
  db->InitConnection();
  return db;
}

// Each test starts and ends with a clean library-wide state and its own
// settings file; the ODBC files are the process's private ones.
class TamblinFixture : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    UsePrivateOdbcFiles();
    ResetTamblinState();
  }
  void TearDown() override {
    ResetTamblinState();
    UserAccount::ClearOverride();
  }

  TempDir dir_;
  ScopedSettingsFile settings_{dir_};
};

}  // namespace nimbrel::testing_support
