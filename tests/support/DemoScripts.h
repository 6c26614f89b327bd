#pragma once
// The SQL scripts the demo databases are built from, read from the source
// tree, for tests that build a demo database on a backend of their own.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace nimbrel::test {

inline std::string ExampleScript(const std::string& name) {
  std::ifstream in(std::string(NIMBREL_SOURCE_DIR) + "/examples/" + name);
  if (!in) throw std::runtime_error("cannot read " + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The base scripts of a demo database, as the demo databases are built:
// the plan rules are demo_rules.sql with the differences of
// demo_plan_rules.sql.
inline std::vector<std::string> DemoBaseScripts(const std::string& name) {
  std::vector<std::string> scripts;
  if (name == "plan_rules") scripts.push_back(ExampleScript("demo_rules.sql"));
  scripts.push_back(ExampleScript("demo_" + name + ".sql"));
  return scripts;
}

// The base scripts and then examples/<name>.d/*.sql, with
// examples/all_rules.d/*.sql for both rules databases, in file-name order,
// as the demo databases are built.
inline std::vector<std::string> DemoScripts(const std::string& name) {
  std::vector<std::string> scripts = DemoBaseScripts(name);
  std::vector<std::string> folders{name + ".d"};
  if (name == "rules" || name == "plan_rules") folders.push_back("all_rules.d");
  std::vector<std::pair<std::string, std::string>> parts;  // file name, folder
  for (const std::string& folder : folders) {
    const std::filesystem::path dir = std::filesystem::path(NIMBREL_SOURCE_DIR) / "examples" / folder;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() == ".sql") parts.emplace_back(entry.path().filename().string(), folder);
    }
  }
  std::sort(parts.begin(), parts.end());
  for (const auto& [file, folder] : parts) scripts.push_back(ExampleScript(folder + "/" + file));
  return scripts;
}

}  // namespace nimbrel::test
