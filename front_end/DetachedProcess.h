#pragma once
// DetachedProcess: starts another program (the report viewer, a document
// viewer, the sound player) without waiting for it. The program gets an
// argument vector through posix_spawn, never a command line a shell reads,
// and must be named by an absolute path: a relative name would depend on
// the folder the program was started from. A work folder is set for the
// child alone; this process's current folder never changes.
//
// A thread reaps the child when it ends, so no zombie is left; Running()
// tells whether it is still there. Never raises.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace nimbrel {

class DetachedProcess {
 public:
  // error: 0 when started, else the errno of the failed start (ENOENT also
  // for a name that is not an absolute path).
  static DetachedProcess Start(const std::string& program, const std::vector<std::string>& args,
                               const std::string& work_dir = {});

  int Error() const noexcept { return error_; }
  bool Running() const noexcept { return running_ && running_->load(); }

 private:
  int error_ = 0;
  std::shared_ptr<std::atomic<bool>> running_;
};

}  // namespace nimbrel
