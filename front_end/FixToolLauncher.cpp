/*
 * Runs the fix tool named in the settings and waits for it. RunFixThings checks the name, writes
 * the database and notice id to the settings section, and only then starts the tool, which finds
 * them there. The wait status goes back undecoded, and HowItEnded turns it into words.
 */
#include "FixToolLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "IniFile.h"
#include "Notifier.h"

extern char** environ;

namespace nimbrel {
namespace {

// One more than the 50 characters a name may have.
constexpr size_t kExeNameBuffer = 51;

// The length is compared first: for a shorter s the subtraction would wrap round and substr would
// throw.
bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

std::string FixToolLauncher::GetPrintExeName(const IniFile& settings, const std::string& section) {
  return settings.GetString(section, "EXEName", "", kExeNameBuffer);
}

std::optional<int> FixToolLauncher::RunFixThings(const IniFile& settings, const std::string& dsn,
                                                 const std::string& db_name, int32_t ntc_id) {
  const std::string exe = GetPrintExeName(settings, kSection);
  if (exe.empty()) {
    ShowMessage(kNotInstalled, "Nimbrel_V6");
    return std::nullopt;
  }
  if (exe.front() != '/') {
    ShowMessage("KadrixFixDB is not started: EXEName must be an absolute path (" + exe + ").", "Nimbrel_V6");
    return std::nullopt;
  }
  // A data-source name such as "XING" is written itself; with any other ending the database file
  // name is written. The comparison is case-sensitive, so "xing" does not count.
  settings.WriteString(kSection, "CurDatabase", EndsWith(dsn, "ING") ? dsn : db_name);
  settings.WriteString(kSection, "Ntc_id", std::to_string(ntc_id));
  return ExecuteAndWait(exe, kArgument);
}

std::optional<int> FixToolLauncher::ExecuteAndWait(const std::string& program, const std::string& argument) {
  // The argument vector takes pointers to non-const characters, hence the local copies of both
  // strings.
  std::string arg0 = program;
  std::string arg1 = argument;
  std::vector<char*> argv = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
  int status = 0;
  // A signal caught by this process can interrupt the wait without the tool having ended, so EINTR
  // waits again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  return status;
}

// The status is the raw value of waitpid, not the exit code: on Linux 256 reads as "exit code 1"
// and 9 as "signal 9 (Killed)".
std::string FixToolLauncher::HowItEnded(int wait_status) {
  if (WIFEXITED(wait_status)) return "exit code " + std::to_string(WEXITSTATUS(wait_status));
  if (WIFSIGNALED(wait_status)) {
    const int signal = WTERMSIG(wait_status);
    return "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  }
  return "wait status " + std::to_string(wait_status);
}

}  // namespace nimbrel
