#pragma once
// Values of the settings' database waits ([Database] LockWaitSeconds and
// StatementTimeoutSeconds) that the program refuses at its start, on a file
// as on a server, from the window as from the batch line: anything but a
// whole number of seconds from 1 to 2147483, the longest wait both engines
// take (a server refuses 2147484 s as a timeout, where a file took it; a
// text, 0 or a negative value once stood for the default unsaid).
#include <string>

namespace nimbrel::test {

struct RefusedWait {
  const char* key;
  const char* value;
};

inline constexpr RefusedWait kRefusedWaits[] = {
    {"StatementTimeoutSeconds", "2147484"},
    {"LockWaitSeconds", "2147484"},
    {"StatementTimeoutSeconds", "abc"},
    {"LockWaitSeconds", "0"},
    {"StatementTimeoutSeconds", "-5"},
    {"LockWaitSeconds", "1.5"},
};

// The waits at the top of the range, which both engines take.
inline constexpr char kLongestWaits[] = "[Database]\nLockWaitSeconds=2147483\nStatementTimeoutSeconds=2147483\n";

// The settings section that holds the case's entry.
inline std::string RefusedWaitSection(const RefusedWait& c) {
  return std::string("[Database]\n") + c.key + "=" + c.value + "\n";
}

// What the refusal says: the entry as written, its range, the settings file.
inline std::string RefusedWaitText(const std::string& settings_file, const RefusedWait& c) {
  return "The settings file " + settings_file + " holds [Database] " + c.key + "=" + c.value +
         ": it must be a whole number of seconds from 1 to 2147483";
}

}  // namespace nimbrel::test
