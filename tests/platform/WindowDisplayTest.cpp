#include "WindowDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DisplaySockets.h"
#include "SavedEnv.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

using Kind = WindowDisplay::Kind;

// Without a display a person could see, a program must not start a window
// that waits for ever, nor the toolkit, which aborts when none of the
// displays named answers: a start without batch keys then says so, as does
// the report viewer. A display answers when its socket takes a connection.
TEST(WindowDisplayTest, WindowNeedsADisplayThatAnswers) {
  test::SavedEnv platform("QT_QPA_PLATFORM");
  test::SavedEnv display("DISPLAY");
  test::SavedEnv wayland("WAYLAND_DISPLAY");
  TempDir runtime_dir;
  test::SavedEnv runtime("XDG_RUNTIME_DIR", runtime_dir.Path());

  const test::AnsweringX11Display x11;
  ASSERT_FALSE(x11.Name().empty());
  const std::string silent = test::UnansweredX11Display();
  test::DisplaySocket compositor;
  ASSERT_TRUE(compositor.Local(runtime_dir.File("wayland-test"), false));
  test::DisplaySocket tcp_display;
  ASSERT_TRUE(tcp_display.Tcp(true));
  ASSERT_GT(tcp_display.Port(), 6000);
  test::DisplaySocket refusing;
  ASSERT_TRUE(refusing.Tcp(false));
  const std::string on_tcp = "127.0.0.1:" + std::to_string(tcp_display.Port() - 6000);
  const std::string refused = "127.0.0.1:" + std::to_string(refusing.Port() - 6000);

  struct Case {
    const char* platform;
    std::string display;  // "": unset
    std::string wayland;
    Kind expected;
    std::string tried = "";
  };
  const Case cases[] = {
      {nullptr, "", "", Kind::None},
      {nullptr, x11.Name(), "", Kind::Shown},
      {nullptr, x11.Name() + ".0", "", Kind::Shown},
      {nullptr, "unix" + x11.Name(), "", Kind::Shown},
      {nullptr, on_tcp, "", Kind::Shown},
      {nullptr, "tcp/" + on_tcp, "", Kind::Shown},
      {nullptr, silent, "", Kind::Unreachable, "DISPLAY=" + silent},
      {nullptr, silent + ".0", "", Kind::Unreachable, "DISPLAY=" + silent + ".0"},
      {nullptr, refused, "", Kind::Unreachable, "DISPLAY=" + refused},
      {nullptr, "nodisplay", "", Kind::Unreachable, "DISPLAY=nodisplay"},
      {nullptr, x11.Name() + ".x", "", Kind::Unreachable, "DISPLAY=" + x11.Name() + ".x"},
      {nullptr, "", "wayland-test", Kind::Shown},
      {nullptr, "", runtime_dir.File("wayland-test"), Kind::Shown},
      {nullptr, "", "wayland-bogus", Kind::Unreachable, "WAYLAND_DISPLAY=wayland-bogus"},
      // The toolkit tries Wayland first, then the X display.
      {nullptr, x11.Name(), "wayland-bogus", Kind::Shown},
      {nullptr, silent, "wayland-test", Kind::Shown},
      {nullptr, silent, "wayland-bogus", Kind::Unreachable, "WAYLAND_DISPLAY=wayland-bogus and DISPLAY=" + silent},
      // Forms its X library reads in ways of its own are left to it.
      {nullptr, "/tmp/launch-test/org.x:0", "", Kind::Shown},
      {nullptr, "decnet::0", "", Kind::Shown},
      {"offscreen", x11.Name(), "", Kind::Unseen},
      {"minimal", "", "", Kind::Unseen},
      {"xcb", x11.Name(), "", Kind::Shown},
      {"xcb", silent, "wayland-test", Kind::Unreachable, "DISPLAY=" + silent},
      {"xcb", "", "", Kind::None},
      {"wayland", silent, "wayland-test", Kind::Shown},
      {"wayland;xcb", x11.Name(), "wayland-bogus", Kind::Shown},
      {"xcb;offscreen", silent, "", Kind::Unseen},
      {"vnc", "", "", Kind::Shown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.platform ? c.platform : "-") + " DISPLAY=" + c.display +
                 " WAYLAND_DISPLAY=" + c.wayland);
    c.platform ? setenv("QT_QPA_PLATFORM", c.platform, 1) : unsetenv("QT_QPA_PLATFORM");
    c.display.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", c.display.c_str(), 1);
    c.wayland.empty() ? unsetenv("WAYLAND_DISPLAY") : setenv("WAYLAND_DISPLAY", c.wayland.c_str(), 1);
    const WindowDisplay::Finding found = WindowDisplay::Find();
    EXPECT_EQ(found.kind, c.expected);
    EXPECT_EQ(found.tried, c.tried);
    EXPECT_EQ(WindowDisplay::Available(), c.expected == Kind::Shown);
  }

  // Without the session's runtime folder no Wayland display can be reached.
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("DISPLAY");
  setenv("WAYLAND_DISPLAY", "wayland-test", 1);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(WindowDisplay::Find().kind, Kind::Unreachable);
}

}  // namespace
}  // namespace nimbrel
