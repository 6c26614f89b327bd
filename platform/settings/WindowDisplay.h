#pragma once
// WindowDisplay: whether a window this process shows can be seen by a
// person: a display named (DISPLAY, WAYLAND_DISPLAY), or a window platform
// chosen (QT_QPA_PLATFORM) that shows one. The offscreen and minimal
// platforms show nothing, so a window there would wait for a user who
// cannot exist; with neither, the toolkit would abort at its start. The
// programs with a window ask before they start the toolkit and say that
// they need a display. Reads the environment only; never raises.

namespace nimbrel {

class WindowDisplay {
 public:
  WindowDisplay() = delete;

  static bool Available();
};

}  // namespace nimbrel
