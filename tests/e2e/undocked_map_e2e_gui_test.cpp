// The real program under a window manager with the map undocked: the
// "Brenmoor Map" frame floats on the main window. Undocked live through
// the Maps menu it shows above the main window; after "//quit" and a start
// with that setting saved it must too, not mapped first and covered.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>

#include "program_session.h"
#include "test_helpers.h"

namespace
{
// Where a top-level window's frame (the window manager's, or the window
// itself when unmanaged) stands in the root window's stacking order, bottom
// first; -1 when it is not found.
int stacking_index(unsigned long window)
{
  Display *display = XOpenDisplay(nullptr);
  if (!display)
    return -1;
  Window root = DefaultRootWindow(display), top = window;
  for (;;)
  {
    Window r = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, top, &r, &parent, &children, &count))
    {
      top = 0;
      break;
    }
    if (children)
      XFree(children);
    if (parent == root || parent == 0)
      break;
    top = parent;
  }
  int index = -1;
  Window r = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (top && XQueryTree(display, root, &r, &parent, &children, &count))
    for (unsigned i = 0; i < count; i++)
      if (children[i] == top)
        index = (int)i;
  if (children)
    XFree(children);
  XCloseDisplay(display);
  return index;
}

const char *const map_script = "send ;slogin;Tarn;elogin;\\n\n"
                               "wait vclstatus\n"
                               "wait never-sent\n";
}  // namespace

TEST(UndockedMapEndToEnd, MapFrameStandsAboveTheMainWindowLiveAndAfterARestart)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  s.write_config_file("char_configs/Tarn.cfg", "<single_config>\n<name>Tarn</name>\n</single_config>\n");
  ASSERT_TRUE(s.start_server(map_script) && s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
  // Maps, Docked Map: its third item.
  ASSERT_TRUE(s.key(menu_keys("alt+m", 2)));
  unsigned long map = s.wait_window("Brenmoor Map", session_seconds(30));
  ASSERT_TRUE(map) << s.context();
  EXPECT_TRUE(wait_until([&] { return stacking_index(map) > stacking_index(s.window()); }, session_seconds(10)))
      << "live: map " << stacking_index(map) << ", main window " << stacking_index(s.window());
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  ASSERT_EQ("0", config_value(read_file(s.config_file("char_configs/Tarn.cfg")), "automap_docked"));

  ASSERT_TRUE(s.start_server(map_script) && s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
  map = s.wait_window("Brenmoor Map", session_seconds(30));
  ASSERT_TRUE(map) << s.context();
  EXPECT_TRUE(wait_until([&] { return stacking_index(map) > stacking_index(s.window()); }, session_seconds(10)))
      << "after a restart: map " << stacking_index(map) << ", main window " << stacking_index(s.window());
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}
