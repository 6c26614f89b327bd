/*
 * Starts a program through posix_spawn and leaves its end to a detached thread that waits for it.
 * Start first gathers the argument vector, the work folder and, when asked, a socket pair with a
 * changed environment; a failure before or at the spawn comes back as an errno in the object.
 * Copies of a DetachedProcess share the running flag and the parent's end of the socket, so
 * Running and Send answer alike through each copy.
 */
#include "DetachedProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

// Owns the parent's end of the socket pair. The copies of a DetachedProcess hold it through a
// shared_ptr, so the descriptor is closed once, when the last of them goes.
struct DetachedProcess::Channel {
  explicit Channel(int descriptor) : fd(descriptor) {}
  ~Channel() { close(fd); }
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  int fd;
};

bool DetachedProcess::Send(const std::string& text) const noexcept {
  // The flag falls only after the child has been reaped, so a child that has just ended can still
  // pass this test; the send below then reports it.
  if (!channel_ || !Running()) return false;
  // A stream socket may take only part of the text: of 10 bytes with 4 taken, the next turn sends
  // 6 from offset 4. An empty text sends nothing and gives true.
  for (size_t sent = 0; sent < text.size();) {
    // No SIGPIPE when the child has closed its end: the send fails instead.
    const ssize_t n = send(channel_->fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

DetachedProcess DetachedProcess::Start(const std::string& program, const std::vector<std::string>& args,
                                       const std::string& work_dir, const std::string& channel_variable) {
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
  // The pointers lead into the strings of owned, so they are taken only once it is full, and owned
  // must live until the spawn returns.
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
  // The child's end of the channel, and its environment naming it.
  int child_end = -1;
  std::vector<std::string> env_owned;
  std::vector<char*> envp;
  if (!channel_variable.empty()) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
      process.error_ = errno;
      return process;
    }
    process.channel_ = std::make_shared<Channel>(ends[0]);
    child_end = ends[1];
    if (child_end == kChildChannelFd) {
      // dup2 onto itself would leave it closed on exec.
      child_end = fcntl(ends[1], F_DUPFD_CLOEXEC, kChildChannelFd + 1);
      close(ends[1]);
      if (child_end < 0) {
        process.error_ = errno;
        process.channel_.reset();
        return process;
      }
    }
    // The copy made in the child at descriptor 3 has no close-on-exec flag, so it outlives the
    // exec while both original ends close there.
    posix_spawn_file_actions_adddup2(actions.Get(), child_end, kChildChannelFd);
    const std::string prefix = channel_variable + "=";
    for (char** e = environ; *e != nullptr; ++e) {
      // An inherited entry of the same name is left out, so the child finds the variable once. The
      // "=" in the prefix keeps a longer name that merely starts alike.
      if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) env_owned.emplace_back(*e);
    }
    env_owned.push_back(prefix + std::to_string(kChildChannelFd));
    for (std::string& e : env_owned) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, argv.data(),
                             envp.empty() ? environ : envp.data());
  // The parent must drop its copy of the child's end; while it stayed open, Send would not fail
  // when the child closes its own.
  if (child_end >= 0) close(child_end);
  if (rc != 0) {
    process.error_ = rc;
    process.channel_.reset();
    return process;
  }
  process.running_ = std::make_shared<std::atomic<bool>>(true);
  // The thread holds its own reference to the flag, so it can store the result even after the last
  // DetachedProcess is gone.
  std::thread([pid, running = process.running_] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    running->store(false);
  }).detach();
  return process;
}

}  // namespace nimbrel
