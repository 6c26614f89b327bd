#pragma once
// Helpers of the front-end tests: copies of the demo databases in a test's
// own folder, a settings file pointing at them, and private ODBC files, so
// that tests never touch the user's files and can run in parallel.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "TestDatabases.h"

namespace nimbrel::test {

inline std::string DemoFile(const std::string& name) { return std::string(NIMBREL_DEMO_DIR) + "/" + name; }

// Copies a demo database into dir under the same name; gives its path.
inline std::string CopyDemo(const TempDir& dir, const std::string& name) {
  const std::string to = dir.File(name);
  std::filesystem::copy_file(DemoFile(name), to, std::filesystem::copy_options::overwrite_existing);
  return to;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits up to tries x 50 ms for a file another process writes; gives what
// it holds then (nothing when it never came).
inline std::string WaitForFile(const std::string& path, int tries = 100) {
  for (int i = 0; i < tries && access(path.c_str(), F_OK) != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return ReadFile(path);
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A QX_SOFT.ini for the demo copies in dir; `rules` replaces the rules file.
inline std::string DemoSettings(const TempDir& dir, const std::string& rules) {
  return "[GLOBAL]\nPellidordb=" + dir.File("demo_reference.db3") + "\nVALDBV6=" + rules +
         "\nVALDBV6PLANS=" + dir.File("demo_plan_rules.db3") + "\n";
}

// Copies the four demo databases into dir and writes a QX_SOFT.ini for
// them; gives the notice database's path.
inline std::string CopyDemoSet(const TempDir& dir) {
  const std::string notices = CopyDemo(dir, "demo_notices.db3");
  for (const char* name : {"demo_rules.db3", "demo_plan_rules.db3", "demo_reference.db3"}) CopyDemo(dir, name);
  WriteFile(dir.File("QX_SOFT.ini"), DemoSettings(dir, dir.File("demo_rules.db3")));
  return notices;
}

// The batch key list of a run of one notice of a SQLite file.
inline std::string BatchLine(const std::string& notices, const std::string& ntc_id, const std::string& strapopt = "N") {
  return "ntc_id=" + ntc_id + ",dbtype=Access,dsn=,dbname=" + notices + ",kadrixfix=0,strapopt=" + strapopt +
         ",partmrg=0,skipapi=1,frqovlopt=N";
}

// Points this process's settings and ODBC files into dir.
inline void UsePrivateFiles(const TempDir& dir) {
  setenv("NIMBREL_INI", dir.File("QX_SOFT.ini").c_str(), 1);
  setenv("ODBCINI", dir.File("odbc.ini").c_str(), 1);
  setenv("ODBCSYSINI", dir.Path().c_str(), 1);
}

}  // namespace nimbrel::test
