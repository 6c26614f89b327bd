#include "WindowDisplay.h"

#include <dlfcn.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace nimbrel {
namespace {

constexpr int kX11TcpPortBase = 6000;
constexpr char kX11SocketBase[] = "/tmp/.X11-unix/X";
// The compositor's socket the Wayland library connects to when
// WAYLAND_DISPLAY is not set.
constexpr char kWaylandDefault[] = "wayland-0";

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A socket, closed when it goes.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int Fd() const noexcept { return fd_; }

 private:
  int fd_;
};

bool Connects(int family, int protocol, const sockaddr* address, socklen_t length) {
  const Socket s(socket(family, SOCK_STREAM | SOCK_CLOEXEC, protocol));
  return s.Fd() >= 0 && connect(s.Fd(), address, length) == 0;
}

// A local socket: a file, or a name in the abstract namespace (which the X
// server listens on beside its file).
bool LocalAnswers(std::string_view path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const size_t start = abstract ? 1 : 0;
  if (start + path.size() >= sizeof address.sun_path) return false;  // no such socket can be reached
  std::memcpy(address.sun_path + start, path.data(), path.size());
  const auto length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size() + (abstract ? 0 : 1));
  return Connects(AF_UNIX, 0, reinterpret_cast<const sockaddr*>(&address), length);
}

bool TcpAnswers(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool answers = false;
  for (const addrinfo* a = found; a != nullptr && !answers; a = a->ai_next) {
    answers = Connects(a->ai_family, a->ai_protocol, a->ai_addr, a->ai_addrlen);
  }
  freeaddrinfo(found);
  return answers;
}

std::optional<int> Number(std::string_view digits) {
  int value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, ec] = std::from_chars(digits.data(), end, value);
  if (digits.empty() || digits.front() == '-' || ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The screen a display name asks for: what follows the display number's dot.
std::string ScreenOf(std::string_view name) {
  const size_t colon = name.rfind(':');
  const size_t dot = colon == std::string_view::npos ? colon : name.find('.', colon);
  return dot == std::string_view::npos ? "0" : std::string(name.substr(dot + 1));
}

// What the X server at a display that answers says to the connection the
// toolkit would make: its X library's own connect, which reads the user's
// authorization and checks that the server has the screen named (":1.5"
// asks for screen 5). A server that refuses, or lacks the screen, makes the
// toolkit abort at its start; "" when the connection is made, or when the
// library cannot be loaded (then the toolkit has no X platform to try
// either, and says so itself). The library is opened at run time so that a
// program without a window never maps it.
std::string X11Refusal(const std::string& name) {
  constexpr int kInvalidScreen = 6;  // XCB_CONN_CLOSED_INVALID_SCREEN
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  void* library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return {};
  const auto connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
  const auto has_error = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
  const auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
  std::string refusal;
  if (connect != nullptr && has_error != nullptr && disconnect != nullptr) {
    int screen = 0;
    // Never null: a failed connect gives a connection that carries the error.
    void* connection = connect(name.c_str(), &screen);
    const int error = has_error(connection);
    disconnect(connection);
    if (error == kInvalidScreen) {
      refusal = "the X server at DISPLAY=" + name + " has no screen " + ScreenOf(name);
    } else if (error != 0) {
      refusal = "the X server at DISPLAY=" + name + " refuses the connection";
    }
  }
  dlclose(library);
  return refusal;
}

// Whether the X display `name` ([protocol/][host]:display[.screen]) answers;
// nothing for the forms the toolkit's X library reads in ways of its own
// (a socket path, DECnet's "host::0", a protocol other than unix or TCP).
std::optional<bool> X11Answers(std::string_view name) {
  if (name.starts_with('/')) return std::nullopt;
  std::string_view protocol;
  if (const size_t slash = name.find('/'); slash != std::string_view::npos) {
    protocol = name.substr(0, slash);
    name.remove_prefix(slash + 1);
  }
  const size_t colon = name.rfind(':');
  if (colon == std::string_view::npos) return false;  // no display number: the library takes no such name
  const std::string_view host = name.substr(0, colon);
  if (host.ends_with(':')) return std::nullopt;
  const std::string_view rest = name.substr(colon + 1);
  const size_t dot = rest.find('.');
  const std::optional<int> display = Number(rest.substr(0, dot));
  if (!display || (dot != std::string_view::npos && !Number(rest.substr(dot + 1)))) return false;

  if (!host.empty() && host != "unix" && protocol != "unix") {
    if (!protocol.empty() && protocol != "tcp" && protocol != "inet" && protocol != "inet6") return std::nullopt;
    std::string address(host);
    if (address.size() > 2 && address.front() == '[' && address.back() == ']') {
      address = address.substr(1, address.size() - 2);  // an IPv6 address
    }
    const long port = kX11TcpPortBase + static_cast<long>(*display);
    return port <= 65535 && TcpAnswers(address, static_cast<int>(port));
  }
  if (!protocol.empty() && protocol != "unix") return std::nullopt;
  const std::string path = kX11SocketBase + std::to_string(*display);
  return LocalAnswers(path, true) || LocalAnswers(path, false);
}

// Whether the Wayland display `name` answers: a path, or a socket of the
// session's runtime folder (without XDG_RUNTIME_DIR the library finds none).
bool WaylandAnswers(const std::string& name) {
  if (name.starts_with('/')) return LocalAnswers(name, false);
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  return !runtime.empty() && LocalAnswers(runtime + "/" + name, false);
}

// The displays tried, and whether one of them answered.
class Attempts {
 public:
  // DISPLAY, when it names one.
  bool X11() {
    const std::string name = Env("DISPLAY");
    if (name.empty()) return false;
    const std::optional<bool> answers = X11Answers(name);
    if (!Tried("DISPLAY", name, answers.value_or(true))) return false;
    if (!answers) return true;  // a form its library reads its own way: left to it
    std::string refusal = X11Refusal(name);
    if (refusal.empty()) return true;
    refused_.push_back(std::move(refusal));
    return false;
  }
  // WAYLAND_DISPLAY, else `fallback` when not empty.
  bool Wayland(const char* fallback) {
    std::string name = Env("WAYLAND_DISPLAY");
    if (name.empty()) name = fallback;
    return !name.empty() && Tried("WAYLAND_DISPLAY", name, WaylandAnswers(name));
  }
  WindowDisplay::Finding Outcome() const {
    if (tried_.empty() && refused_.empty()) return {WindowDisplay::Kind::None, {}, {}};
    const auto joined = [](const std::vector<std::string>& parts) {
      std::string text;
      for (const std::string& part : parts) text += (text.empty() ? "" : " and ") + part;
      return text;
    };
    return {WindowDisplay::Kind::Unreachable, joined(tried_), joined(refused_)};
  }

 private:
  bool Tried(const char* variable, const std::string& name, bool answers) {
    if (!answers) tried_.push_back(std::string(variable) + "=" + name);
    return answers;
  }

  std::vector<std::string> tried_;
  std::vector<std::string> refused_;
};

}  // namespace

WindowDisplay::Finding WindowDisplay::Find() {
  Attempts attempts;
  const std::string platform = Env("QT_QPA_PLATFORM");
  if (platform.empty()) {
    if (attempts.Wayland("") || attempts.X11()) return {Kind::Shown, {}, {}};
    return attempts.Outcome();
  }
  // The platforms named ("xcb", "wayland;xcb", "xcb:option=value"), tried
  // in their order until one starts.
  for (size_t at = 0; at <= platform.size();) {
    const size_t end = std::min(platform.find(';', at), platform.size());
    const std::string_view entry = std::string_view(platform).substr(at, end - at);
    const std::string_view name = entry.substr(0, entry.find(':'));
    at = end + 1;
    if (name.starts_with("offscreen") || name.starts_with("minimal")) return {Kind::Unseen, {}, {}};
    if (name == "xcb") {
      if (attempts.X11()) return {Kind::Shown, {}, {}};
    } else if (name.starts_with("wayland")) {
      if (attempts.Wayland(kWaylandDefault)) return {Kind::Shown, {}, {}};
    } else if (!name.empty()) {
      return {Kind::Shown, {}, {}};  // a platform with a screen of its own (vnc, eglfs, linuxfb)
    }
  }
  return attempts.Outcome();
}

bool WindowDisplay::Available() { return Find().kind == Kind::Shown; }

std::string WindowDisplay::Problem(const Finding& finding) {
  switch (finding.kind) {
    case Kind::Shown:
      return {};
    case Kind::Unreachable: {
      std::string why = finding.tried.empty() ? "" : "nothing answers at " + finding.tried;
      if (!finding.refused.empty()) why += (why.empty() ? "" : ", and ") + finding.refused;
      return "cannot reach its display: " + why;
    }
    case Kind::Unseen:
    case Kind::None:
      break;
  }
  return "needs a display and there is none";
}

}  // namespace nimbrel
