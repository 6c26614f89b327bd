#pragma once
// Runs the program as another program would, for the tests that start it as
// a process (they get NIMBREL_PROGRAM, the built program's path).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "FrontEndTestFiles.h"

extern char** environ;

namespace nimbrel::test {

// What a run of the program left: its exit status and its two streams.
struct ProgramRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// A started program: its process id and where its two streams go.
struct StartedProgram {
  pid_t pid = -1;
  std::string out_file;
  std::string err_file;
};

// Starts the program as another program would, with this process's
// environment but for its settings and ODBC files, which point into dir,
// and with the NAME=value entries of extra_env added;
// its streams go to files named after `name` in dir. `launcher` (a program
// with its arguments) starts it when given. Does not wait.
inline StartedProgram StartProgram(const TempDir& dir, std::vector<std::string> args,
                                   const std::string& name = "std", const std::vector<std::string>& extra_env = {},
                                   const std::vector<std::string>& launcher = {}) {
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v(*e);
    const bool replaced = std::any_of(extra_env.begin(), extra_env.end(), [&](const std::string& e) {
      return v.starts_with(std::string_view(e).substr(0, e.find('=') + 1));
    });
    if (!replaced && !v.starts_with("NIMBREL_INI=") && !v.starts_with("ODBCINI=") && !v.starts_with("ODBCSYSINI=")) {
      env_text.emplace_back(v);
    }
  }
  env_text.push_back("NIMBREL_INI=" + dir.File("QX_SOFT.ini"));
  env_text.push_back("ODBCINI=" + dir.File("odbc.ini"));
  env_text.push_back("ODBCSYSINI=" + dir.Path());
  env_text.insert(env_text.end(), extra_env.begin(), extra_env.end());
  std::vector<char*> envp;
  for (std::string& s : env_text) envp.push_back(s.data());
  envp.push_back(nullptr);

  args.insert(args.begin(), NIMBREL_PROGRAM);
  args.insert(args.begin(), launcher.begin(), launcher.end());
  std::vector<char*> argv;
  for (std::string& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);

  StartedProgram started;
  started.out_file = dir.File(name + "out.txt");
  started.err_file = dir.File(name + "err.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, started.out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, started.err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, args.front().c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc == 0) started.pid = pid;
  return started;
}

// Waits for a started program; exit_code -1 when it did not exit by itself
// (killed) or never started.
inline ProgramRun WaitProgram(const StartedProgram& started) {
  ProgramRun run;
  if (started.pid <= 0) return run;
  int status = 0;
  waitpid(started.pid, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(started.out_file);
  run.err = ReadFile(started.err_file);
  return run;
}

// Runs the program (see StartProgram) and waits for it.
inline ProgramRun RunProgram(const TempDir& dir, std::vector<std::string> args) {
  return WaitProgram(StartProgram(dir, std::move(args)));
}

// What starts the program bound by the files' permissions as a user is: for
// the superuser, who passes them, setpriv without the capabilities that let
// it (the program then writes only what its owner may: it owns the test's
// files); for anyone else nothing. Empty with `available` false when the
// superuser has no setpriv.
inline std::vector<std::string> AsBoundByPermissions(bool& available) {
  available = true;
  if (geteuid() != 0) return {};
  constexpr char kSetpriv[] = "/usr/bin/setpriv";
  available = access(kSetpriv, X_OK) == 0;
  return {kSetpriv, "--bounding-set=-dac_override,-dac_read_search,-fowner", "--"};
}

}  // namespace nimbrel::test
