#include "WindowDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "SavedEnv.h"

namespace nimbrel {
namespace {

// Without a display a person could see, a program must not start a window
// that waits for ever (a start without batch keys then says so, as does the
// report viewer).
TEST(WindowDisplayTest, WindowNeedsADisplayAPersonCanSee) {
  test::SavedEnv platform("QT_QPA_PLATFORM");
  test::SavedEnv display("DISPLAY");
  test::SavedEnv wayland("WAYLAND_DISPLAY");
  struct Case {
    const char* platform;
    const char* display;
    const char* wayland;
    bool expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, false}, {nullptr, ":0", nullptr, true},       {nullptr, "", nullptr, false},
      {nullptr, nullptr, "wayland-0", true}, {"offscreen", ":0", nullptr, false}, {"minimal", ":0", nullptr, false},
      {"xcb", ":0", nullptr, true},          {"vnc", nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    c.platform ? setenv("QT_QPA_PLATFORM", c.platform, 1) : unsetenv("QT_QPA_PLATFORM");
    c.display ? setenv("DISPLAY", c.display, 1) : unsetenv("DISPLAY");
    c.wayland ? setenv("WAYLAND_DISPLAY", c.wayland, 1) : unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(WindowDisplay::Available(), c.expected)
        << (c.platform ? c.platform : "-") << " " << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-");
  }
}

}  // namespace
}  // namespace nimbrel
