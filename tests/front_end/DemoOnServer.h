#pragma once
// The demo on the test server as a run of the program meets it: a fresh
// database loaded with the demo notice scripts, the demo rules and
// reference files beside it, copies of this process's ODBC files, and a
// settings file that logs on as the data source's own user (the test
// server trusts loopback).

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "DdlScript.h"
#include "DemoScripts.h"
#include "FrontEndTestFiles.h"
#include "OdbcIni.h"
#include "SchemaScripts.h"
#include "UserAccount.h"

namespace nimbrel::test {

// Gives the connection to the loaded database (of the data source `dsn`,
// the test server's first by default); `more_login` is added to the
// settings' [ServerLogin] section, which names the test server's reader
// role as StructureReader unless `more_login` names one.
inline std::shared_ptr<Connection> LoadDemoOnServer(TempDir& dir, const std::string& more_login = "",
                                                    const std::string& dsn = PostgresDsn()) {
  std::shared_ptr<Connection> cn = OpenFreshServerDatabase(dsn);
  RunDdl(*cn, NoticeSchemaDdl());
  for (const std::string& script : DemoScripts("notices")) cn->ExecuteScript(script);
  for (const char* name : {"demo_rules.db3", "demo_plan_rules.db3", "demo_reference.db3"}) CopyDemo(dir, name);
  const auto env_or = [](const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::string(v) : fallback;
  };
  const std::string sys_dir = env_or("ODBCSYSINI", "");
  std::filesystem::copy_file(env_or("ODBCINI", sys_dir + "/odbc.ini"), dir.File("odbc.ini"));
  std::filesystem::copy_file(sys_dir + "/odbcinst.ini", dir.File("odbcinst.ini"));
  const std::string login = OdbcIni::GetAttribute(dsn, "Username");
  WriteFile(dir.File("QX_SOFT.ini"), DemoSettings(dir, dir.File("demo_rules.db3")) + "[ServerLogin]\nServiceUser=" +
                                         UserAccount::Name() + "\nServiceLogin=" + login + "\nSharedUser=" + login +
                                         "\n" + more_login +
                                         (more_login.find("StructureReader=") == std::string::npos
                                              ? std::string("StructureReader=") + kReaderRole + "\n"
                                              : std::string()));
  return cn;
}

}  // namespace nimbrel::test
