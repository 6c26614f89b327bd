#pragma once
// DatabaseWaits: how long the system waits on a database, from the settings
// file's section [Database]:
//   LockWaitSeconds          how long a run waits for a database file that
//                            another run or program holds locked (from
//                            the file's opening on), and on a server for
//                            another run of the same notice, however short
//                            the statement timeout (default 60; 0 or less:
//                            the default)
//   StatementTimeoutSeconds  longest time one statement may run on a data
//                            source before the server ends it, or on a
//                            file before the engine is stopped
//                            (SqliteStatementClock) (default 300; 0 or
//                            less: the default); 10 s later a call to a
//                            data source still out is overdue
//                            (OdbcConnection)
// cDb applies both to every connection it opens (a file's busy time from
// its opening on). Never raises.

#include <chrono>

namespace nimbrel {

class Connection;
class IniFile;

struct DatabaseWaits {
  static constexpr int kDefaultLockWaitSeconds = 60;
  static constexpr int kDefaultStatementTimeoutSeconds = 300;

  std::chrono::seconds lock_wait{kDefaultLockWaitSeconds};
  std::chrono::seconds statement_timeout{kDefaultStatementTimeoutSeconds};

  static DatabaseWaits FromSettings(const IniFile& settings);
  // FromSettings of the current settings file.
  static DatabaseWaits Current();
  // Gives the connection these waits.
  void ApplyTo(Connection& cn) const;
};

}  // namespace nimbrel
