#pragma once
// WindowDisplay: whether a window this process shows can be seen by a
// person: a display named (DISPLAY, WAYLAND_DISPLAY) that answers, or a
// window platform chosen (QT_QPA_PLATFORM) that shows one. The offscreen
// and minimal platforms show nothing, so a window there would wait for a
// user who cannot exist; with no display, or only displays where nothing
// answers, the toolkit would abort at its start. The programs with a
// window ask before they start the toolkit and say what they lack.
//
// A display answers when its socket takes a connection: an X display's
// (":1", "unix:1", "host:1" on TCP port 6001, "tcp/host:1") or a Wayland
// compositor's (WAYLAND_DISPLAY under XDG_RUNTIME_DIR, or a path). An X
// server that answers is then asked, through the toolkit's own X library
// when it can be loaded, whether it takes the connection and has the screen
// the name asks for (":1.5"): without either the toolkit aborts too. As the
// toolkit does without a platform named, a Wayland display is tried before
// the X display, and either one that answers serves. A display name of a
// form not listed above is left to the toolkit to try. Reads the
// environment and connects to local or named sockets only (a display on
// another host is asked through the network, as the toolkit would); never
// raises.

#include <string>

namespace nimbrel {

class WindowDisplay {
 public:
  WindowDisplay() = delete;

  enum class Kind {
    Shown,        // a display answers, or a platform that shows windows by itself
    Unseen,       // the offscreen or minimal platform: drawn for no one
    None,         // no display named
    Unreachable,  // displays named, and none of them answers or takes the connection
  };

  struct Finding {
    Kind kind = Kind::None;
    // Unreachable: the displays where nothing answers, as "DISPLAY=:99",
    // joined by " and ".
    std::string tried;
    // Unreachable: what the X servers that answered refused, as "the X
    // server at DISPLAY=:1.5 has no screen 5", joined by " and ".
    std::string refused;
  };

  static Finding Find();
  // Find() gives Shown.
  static bool Available();
  // What a window lacks, to follow "the main window " or "the report viewer ":
  // "needs a display and there is none", or "cannot reach its display:
  // nothing answers at DISPLAY=:99" (", and the X server at DISPLAY=:1.5 has
  // no screen 5"); "" when it is Shown.
  static std::string Problem(const Finding& finding);
};

}  // namespace nimbrel
