#pragma once
// LockWaits: while a connection waits for a database file that another
// program holds locked, it tells its own thread's listener which file it
// waits for and how long it will still wait. The window installs one on the
// thread that runs a validation (Scope) and shows the wait in its status
// line; a thread without a listener is told nothing.
//
// The listener runs on the waiting thread, many times a second during a
// wait: it must be quick, must not raise, and must not use the connection
// that waits.

#include <chrono>
#include <functional>
#include <string>

namespace nimbrel {

class LockWaits {
 public:
  using Listener = std::function<void(const std::string& file, std::chrono::milliseconds left)>;

  // Installs `listener` for this thread while it lives; the one before comes back.
  class Scope {
   public:
    explicit Scope(Listener listener);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Listener previous_;
  };

  // Called by a connection that waits for `file`: `left` is what remains of its wait.
  static void Tell(const std::string& file, std::chrono::milliseconds left) noexcept;
};

}  // namespace nimbrel
