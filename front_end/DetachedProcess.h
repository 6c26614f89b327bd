#pragma once
// DetachedProcess: starts another program (the report viewer, the sound
// player) without waiting for it. The program gets an
// argument vector through posix_spawn, never a command line a shell reads,
// and must be named by an absolute path: a relative name would depend on
// the folder the program was started from. A work folder is set for the
// child alone; this process's current folder never changes.
//
// A thread reaps the child when it ends, so no zombie is left; Running()
// tells whether it is still there. Never raises.
//
// A child started with a channel gets one end of a private socket as its
// file descriptor 3, named by the environment variable given; Send() writes
// to the other end, which this process keeps as long as a copy of the
// DetachedProcess lives (no other child inherits it).

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace nimbrel {

class DetachedProcess {
 public:
  // error: 0 when started, else the errno of the failed start (ENOENT also
  // for a name that is not an absolute path).
  // channel_variable: when not empty, the child gets a channel and this
  // variable, set to "3", in its environment.
  static DetachedProcess Start(const std::string& program, const std::vector<std::string>& args,
                               const std::string& work_dir = {}, const std::string& channel_variable = {});

  int Error() const noexcept { return error_; }
  bool Running() const noexcept { return running_ && running_->load(); }
  // Writes `text` to the child's channel; false without a channel or when
  // the child no longer reads it.
  bool Send(const std::string& text) const noexcept;

  static constexpr int kChildChannelFd = 3;

 private:
  struct Channel;
  int error_ = 0;
  std::shared_ptr<std::atomic<bool>> running_;
  std::shared_ptr<Channel> channel_;
};

}  // namespace nimbrel
