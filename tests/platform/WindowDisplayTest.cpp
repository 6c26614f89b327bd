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
// the report viewer. A display answers when its socket takes a connection;
// an X server must then take the client and have the screen named.
TEST(WindowDisplayTest, WindowNeedsADisplayThatAnswers) {
  test::SavedEnv platform("QT_QPA_PLATFORM");
  test::SavedEnv display("DISPLAY");
  test::SavedEnv wayland("WAYLAND_DISPLAY");
  TempDir runtime_dir;
  test::SavedEnv runtime("XDG_RUNTIME_DIR", runtime_dir.Path());

  const test::AnsweringX11Display x11;
  ASSERT_FALSE(x11.Name().empty());
  const test::AnsweringX11Display two_screens(2);
  const test::AnsweringX11Display refusing_x11(0);
  ASSERT_FALSE(two_screens.Name().empty());
  ASSERT_FALSE(refusing_x11.Name().empty());
  const std::string silent = test::UnansweredX11Display();
  test::DisplaySocket compositor;
  ASSERT_TRUE(compositor.Local(runtime_dir.File("wayland-test"), false));
  test::DisplaySocket tcp_display;
  ASSERT_TRUE(tcp_display.Tcp(true));
  ASSERT_GT(tcp_display.Port(), 6000);
  tcp_display.AnswerX11(1);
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
    std::string refused = "";
  };
  const auto no_screen = [](const std::string& display, const char* screen) {
    return "the X server at DISPLAY=" + display + " has no screen " + screen;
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
      // An X server that answers but lacks the screen named, or refuses the
      // client: the toolkit's connect fails there too.
      {nullptr, x11.Name() + ".1", "", Kind::Unreachable, "", no_screen(x11.Name() + ".1", "1")},
      {nullptr, two_screens.Name() + ".1", "", Kind::Shown},
      {nullptr, two_screens.Name() + ".5", "", Kind::Unreachable, "", no_screen(two_screens.Name() + ".5", "5")},
      {nullptr, "tcp/" + on_tcp + ".3", "", Kind::Unreachable, "", no_screen("tcp/" + on_tcp + ".3", "3")},
      {nullptr, refusing_x11.Name(), "", Kind::Unreachable, "",
       "the X server at DISPLAY=" + refusing_x11.Name() + " refuses the connection"},
      {"xcb", x11.Name() + ".1", "", Kind::Unreachable, "", no_screen(x11.Name() + ".1", "1")},
      {nullptr, "", "wayland-test", Kind::Shown},
      {nullptr, "", runtime_dir.File("wayland-test"), Kind::Shown},
      {nullptr, "", "wayland-bogus", Kind::Unreachable, "WAYLAND_DISPLAY=wayland-bogus"},
      // The toolkit tries Wayland first, then the X display.
      {nullptr, x11.Name(), "wayland-bogus", Kind::Shown},
      {nullptr, silent, "wayland-test", Kind::Shown},
      {nullptr, silent, "wayland-bogus", Kind::Unreachable, "WAYLAND_DISPLAY=wayland-bogus and DISPLAY=" + silent},
      {nullptr, x11.Name() + ".1", "wayland-test", Kind::Shown},
      {nullptr, x11.Name() + ".1", "wayland-bogus", Kind::Unreachable, "WAYLAND_DISPLAY=wayland-bogus",
       no_screen(x11.Name() + ".1", "1")},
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
    EXPECT_EQ(found.refused, c.refused);
    EXPECT_EQ(WindowDisplay::Available(), c.expected == Kind::Shown);
  }

  // Both kinds of failure in one reason.
  EXPECT_EQ(WindowDisplay::Problem({Kind::Unreachable, "WAYLAND_DISPLAY=w", no_screen(":1.5", "5")}),
            "cannot reach its display: nothing answers at WAYLAND_DISPLAY=w, and the X server at DISPLAY=:1.5 has "
            "no screen 5");
  EXPECT_EQ(WindowDisplay::Problem({Kind::Unreachable, "", no_screen(":1.5", "5")}),
            "cannot reach its display: the X server at DISPLAY=:1.5 has no screen 5");

  // Without the session's runtime folder no Wayland display can be reached.
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("DISPLAY");
  setenv("WAYLAND_DISPLAY", "wayland-test", 1);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(WindowDisplay::Find().kind, Kind::Unreachable);
}

}  // namespace
}  // namespace nimbrel
