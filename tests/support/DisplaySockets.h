#pragma once
// Display sockets for the tests of a window's display check: an X display
// that answers (a listening socket in the abstract namespace, where an X
// server listens beside its file), a Wayland compositor's socket, TCP ports
// that answer or refuse, and an X display number where nothing answers.
// A Wayland socket answers by taking the connection, which waits in the
// socket's backlog (long enough for every connection a test makes: none is
// accepted, and a full one would hold the next connection). An X socket
// speaks as much of the X protocol as a client's connect reads: it answers
// each connection's setup with a server of so many screens, or with a
// refusal (AnswerX11). The numbers of the displays that answer and of those
// where nothing does come from ranges of their own, so that test programs run
// at once never take one for the other.

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace nimbrel::test {

// The address of a local socket: a file, or a name in the abstract namespace.
inline socklen_t LocalAddress(const std::string& path, bool abstract, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  const size_t start = abstract ? 1 : 0;
  std::memcpy(address.sun_path + start, path.data(), path.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size() + (abstract ? 0 : 1));
}

// The reply of an X server to a connection's setup, in the byte order the
// client asked for ('l' little-endian, 'B' big-endian): success with
// `screens` screens of no depths, or, with none, a refusal with a reason.
inline std::string X11SetupReply(char order, int screens) {
  std::string out;
  const auto put = [&out, order](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      const int shift = order == 'B' ? 8 * (bytes - 1 - i) : 8 * i;
      out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
  };
  if (screens <= 0) {
    const std::string reason = "no access for this test.";  // 24 bytes: no padding
    put(0, 1), put(static_cast<uint32_t>(reason.size()), 1), put(11, 2), put(0, 2);
    put(static_cast<uint32_t>(reason.size() / 4), 2);
    return out + reason;
  }
  const std::string vendor = "fake";
  constexpr int kFixed = 32, kScreen = 40;
  put(1, 1), put(0, 1), put(11, 2), put(0, 2);
  put(static_cast<uint32_t>((kFixed + vendor.size() + kScreen * screens) / 4), 2);
  put(0, 4), put(0x00200000, 4), put(0x001FFFFF, 4), put(0, 4);       // release, resource ids, motion buffer
  put(static_cast<uint32_t>(vendor.size()), 2), put(0xFFFF, 2);         // vendor length, longest request
  put(static_cast<uint32_t>(screens), 1), put(0, 1), put(0, 1), put(0, 1);  // screens, formats, bit orders
  put(32, 1), put(32, 1), put(8, 1), put(255, 1), put(0, 4);             // scanline, keycodes, unused
  out += vendor;
  for (int i = 0; i < screens; ++i) {
    put(0x100 + i, 4), put(0x20, 4), put(0xFFFFFF, 4), put(0, 4), put(0, 4);  // root, colormap, pixels, masks
    put(640, 2), put(480, 2), put(170, 2), put(127, 2), put(1, 2), put(1, 2);  // sizes, colormaps
    put(0x21, 4), put(0, 1), put(0, 1), put(24, 1), put(0, 1);                  // visual, stores, depth, depths
  }
  return out;
}

class DisplaySocket {
 public:
  DisplaySocket() = default;
  ~DisplaySocket() {
    if (server_.joinable()) {
      shutdown(fd_, SHUT_RDWR);  // ends the accept below
      server_.join();
    }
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

  // From now on each connection's setup is answered as an X server of
  // `screens` screens answers it (none: as one that refuses the client),
  // one connection at a time, each closed after the reply.
  void AnswerX11(int screens) {
    server_ = std::thread([fd = fd_, screens] {
      for (;;) {
        const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0 && errno == EINTR) continue;
        if (client < 0) return;
        // The setup: byte order, version, and the lengths of the
        // authorization's name and data, each padded to 4 bytes.
        unsigned char head[12];
        if (ReadAll(client, head, sizeof head)) {
          const bool big = head[0] == 'B';
          const auto length = [&](int at) { return big ? head[at] << 8 | head[at + 1] : head[at + 1] << 8 | head[at]; };
          std::string authorization(static_cast<size_t>((length(6) + 3) / 4 * 4 + (length(8) + 3) / 4 * 4), '\0');
          if (ReadAll(client, authorization.data(), authorization.size())) {
            const std::string reply = X11SetupReply(static_cast<char>(head[0]), screens);
            [[maybe_unused]] const ssize_t sent = write(client, reply.data(), reply.size());
          }
        }
        close(client);
      }
    });
  }

 private:
  static bool ReadAll(int fd, void* buffer, size_t size) {
    for (size_t done = 0; done < size;) {
      const ssize_t n = read(fd, static_cast<char*>(buffer) + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  bool Open(int family, const sockaddr* address, socklen_t length, bool listening) {
    fd_ = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return fd_ >= 0 && bind(fd_, address, length) == 0 && (!listening || listen(fd_, SOMAXCONN) == 0);
  }

  int fd_ = -1;
  int port_ = 0;
  std::thread server_;
};

inline std::string X11SocketPath(int display) { return "/tmp/.X11-unix/X" + std::to_string(display); }

// An X display that answers, ":N", for as long as it lives: a server of
// `screens` screens, or (none) one that refuses every client.
class AnsweringX11Display {
 public:
  explicit AnsweringX11Display(int screens = 1) {
    for (int n = 4100; n < 4600 && name_.empty(); ++n) {
      socket_ = std::make_unique<DisplaySocket>();
      if (socket_->Local(X11SocketPath(n), true)) name_ = std::string(":").append(std::to_string(n));
    }
    if (!name_.empty()) socket_->AnswerX11(screens);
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
