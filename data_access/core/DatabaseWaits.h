#pragma once
// DatabaseWaits: how long the system waits on a database, from the settings
// file's section [Database]:
//   LockWaitSeconds          how long a run waits for a database file that
//                            another run or program holds locked (from
//                            the file's opening on), and on a server for
//                            another run of the same notice, however short
//                            the statement timeout (default 60)
//   StatementTimeoutSeconds  longest time one statement may run on a data
//                            source before the server ends it, or on a
//                            file before the engine is stopped
//                            (SqliteStatementClock) (default 300); 10 s
//                            later a call to a data source still out is
//                            overdue (OdbcConnection)
// Each is a whole number of seconds from 1 to kMaxSeconds, the longest wait
// both engines take. An absent entry, or one with nothing after '=' (which
// the settings file's writer treats as no entry), keeps its default; any
// other value is refused, on a file as on a server, before a database is
// opened with it.
// cDb applies both to every connection it opens (a file's busy time from
// its opening on).
//
// Errors: FromSettings and Current raise nimbrel::Error 5 (source
// "DatabaseWaits") with the text Problem gives when an entry is refused.

#include <chrono>
#include <string>

namespace nimbrel {

class Connection;
class IniFile;

struct DatabaseWaits {
  static constexpr int kDefaultLockWaitSeconds = 60;
  static constexpr int kDefaultStatementTimeoutSeconds = 300;
  // A server takes its lock and statement timeouts in milliseconds of a
  // signed 32-bit count, as a file's engine takes its busy time: 2^31 - 1
  // ms, in whole seconds.
  static constexpr int kMaxSeconds = 2147483;

  std::chrono::seconds lock_wait{kDefaultLockWaitSeconds};
  std::chrono::seconds statement_timeout{kDefaultStatementTimeoutSeconds};

  static DatabaseWaits FromSettings(const IniFile& settings);
  // FromSettings of the current settings file.
  static DatabaseWaits Current();
  // Current() for a message that quotes the waits of a connection opened
  // with them: an entry refused since then (the file was edited) gives its
  // default, so that saying why a wait ran out never fails. Never raises.
  static DatabaseWaits CurrentForMessage() noexcept;
  // Why the settings' waits are refused, naming the entry, the range it
  // must be in and the settings file; "" when they are taken.
  static std::string Problem(const IniFile& settings);

  // Gives the connection these waits.
  void ApplyTo(Connection& cn) const;
};

}  // namespace nimbrel
