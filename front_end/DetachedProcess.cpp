#include "DetachedProcess.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace nimbrel {
namespace {

// Frees the file actions whatever way the start goes.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

DetachedProcess DetachedProcess::Start(const std::string& program, const std::vector<std::string>& args,
                                       const std::string& work_dir) {
  DetachedProcess process;
  if (program.empty() || program.front() != '/') {
    process.error_ = ENOENT;
    return process;
  }
  std::vector<std::string> owned;
  owned.reserve(args.size() + 1);
  owned.push_back(program);
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);

  FileActions actions;
  if (!work_dir.empty()) {
    const int rc = posix_spawn_file_actions_addchdir_np(actions.Get(), work_dir.c_str());
    if (rc != 0) {
      process.error_ = rc;
      return process;
    }
  }
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ);
  if (rc != 0) {
    process.error_ = rc;
    return process;
  }
  process.running_ = std::make_shared<std::atomic<bool>>(true);
  std::thread([pid, running = process.running_] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    running->store(false);
  }).detach();
  return process;
}

}  // namespace nimbrel
