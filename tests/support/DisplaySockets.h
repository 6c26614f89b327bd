#pragma once
// Display sockets for the tests of a window's display check: an X display
// that answers (a listening socket in the abstract namespace, where an X
// server listens beside its file), a Wayland compositor's socket, TCP ports
// that answer or refuse, and an X display number where nothing answers.
// Nothing here speaks a display's protocol: answering is taking the
// connection, which waits in the socket's backlog (long enough for every
// connection a test makes: none is accepted, and a full one would hold the
// next connection). The numbers of the displays that answer and of those where
// nothing does come from ranges of their own, so that test programs run at
// once never take one for the other.

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

namespace nimbrel::test {

// The address of a local socket: a file, or a name in the abstract namespace.
inline socklen_t LocalAddress(const std::string& path, bool abstract, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  const size_t start = abstract ? 1 : 0;
  std::memcpy(address.sun_path + start, path.data(), path.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size() + (abstract ? 0 : 1));
}

class DisplaySocket {
 public:
  DisplaySocket() = default;
  ~DisplaySocket() {
    if (fd_ >= 0) close(fd_);
  }
  DisplaySocket(const DisplaySocket&) = delete;
  DisplaySocket& operator=(const DisplaySocket&) = delete;

  // Listens at a local socket: a file, or a name in the abstract namespace.
  // False when the name is taken.
  bool Local(const std::string& path, bool abstract) {
    sockaddr_un address;
    const socklen_t length = LocalAddress(path, abstract, address);
    return Open(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, true);
  }
  // A TCP port of 127.0.0.1: listening, or only bound, so that a connection is refused.
  bool Tcp(bool listening) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!Open(AF_INET, reinterpret_cast<const sockaddr*>(&address), sizeof address, listening)) return false;
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    return true;
  }
  int Port() const noexcept { return port_; }

 private:
  bool Open(int family, const sockaddr* address, socklen_t length, bool listening) {
    fd_ = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return fd_ >= 0 && bind(fd_, address, length) == 0 && (!listening || listen(fd_, SOMAXCONN) == 0);
  }

  int fd_ = -1;
  int port_ = 0;
};

inline std::string X11SocketPath(int display) { return "/tmp/.X11-unix/X" + std::to_string(display); }

// An X display that answers, ":N", for as long as it lives.
class AnsweringX11Display {
 public:
  AnsweringX11Display() {
    for (int n = 4100; n < 4600 && name_.empty(); ++n) {
      socket_ = std::make_unique<DisplaySocket>();
      if (socket_->Local(X11SocketPath(n), true)) name_ = std::string(":").append(std::to_string(n));
    }
  }
  const std::string& Name() const noexcept { return name_; }

 private:
  std::unique_ptr<DisplaySocket> socket_;
  std::string name_;
};

// ":N" for an X display where nothing answers: neither its abstract nor its
// file socket takes a connection.
inline std::string UnansweredX11Display() {
  const auto answers = [](const std::string& path, bool abstract) {
    sockaddr_un address;
    const socklen_t length = LocalAddress(path, abstract, address);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected = fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    if (fd >= 0) close(fd);
    return connected;
  };
  for (int n = 4600; n < 5000; ++n) {
    if (!answers(X11SocketPath(n), true) && !answers(X11SocketPath(n), false)) {
      return std::string(":").append(std::to_string(n));
    }
  }
  return ":4999";
}

}  // namespace nimbrel::test
