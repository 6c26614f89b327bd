#pragma once
// ProcessDataSources: the data sources this process names for its database
// files (the temporary data sources of the run), held in memory only. The
// user's odbc.ini is never written for a file: runs started together would
// remove and rewrite each other's entries, a user without a writable home
// could not validate, and the file's round trip would trim its path. A name
// here hides a user data source of the same name for this process only.
//
// Names are compared ignoring case, as the driver manager compares them.
// Safe to use from several threads. Never raises.

#include <optional>
#include <string>

namespace nimbrel {

class ProcessDataSources {
 public:
  ProcessDataSources() = delete;

  // Names the file (kept exactly as given, blanks included) under dsn,
  // replacing what the name held.
  static void Add(const std::string& dsn, const std::string& file);
  // Forgets the name; false when it was not there.
  static bool Remove(const std::string& dsn);
  // The file named dsn, if this process named one.
  static std::optional<std::string> File(const std::string& dsn);
};

}  // namespace nimbrel
