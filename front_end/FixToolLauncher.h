#pragma once
// FixToolLauncher: starts the station-database fix tool before a run on a
// database file and waits for its end. The tool is named by [KadrixFIXV6]
// EXEName of the settings file (at most 50 characters); the launch writes
// CurDatabase and Ntc_id into the same section for the tool to read.
//
// The tool starts through posix_spawn with the argument vector
// {EXEName, "Feldane_V6"}: no shell reads the name, so blanks or shell
// characters in it stay part of the path. A name that is not an absolute
// path is refused (a relative one would be looked up from wherever the run
// was started). Nothing is read back from the tool; its exit status is
// returned for the log only. Never raises; tells the user through the
// Notifier.

#include <cstdint>
#include <optional>
#include <string>

namespace nimbrel {

class IniFile;

class FixToolLauncher {
 public:
  static constexpr const char* kSection = "KadrixFIXV6";
  static constexpr const char* kArgument = "Feldane_V6";
  // The message of a launch without a tool named (two blanks after the full stop).
  static constexpr const char* kNotInstalled = "KADRIXFIXDB not installed.  Please install it and try again.";

  // The launch: cur_database is the data-source name of a server database
  // (ending in "ING") or the database file. Gives the tool's wait status, or
  // nothing when the tool was not started.
  static std::optional<int> RunFixThings(const IniFile& settings, const std::string& dsn,
                                         const std::string& db_name, int32_t ntc_id);
  // EXEName of the section, at most 50 characters; "" when absent.
  static std::string GetPrintExeName(const IniFile& settings, const std::string& section);
  // Starts program with its arguments and waits for its end; nothing when it
  // could not be started.
  static std::optional<int> ExecuteAndWait(const std::string& program, const std::string& argument);
  // How a tool ended, from its wait status, in a user's words: "exit code 3",
  // "signal 9 (Killed)". Only "exit code 0" is a tool that succeeded.
  static std::string HowItEnded(int wait_status);
};

}  // namespace nimbrel
