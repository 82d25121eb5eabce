// The real program under a window manager: the undocked map's frame, which
// the program places itself, stands wholly on the screen, frame and all,
// when the player unticks Docked Map and at every start after that.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

#include "program_session.h"

namespace
{
#define SCREEN_WIDTH 1280  // tests/support/own_display.sh's screen
#define SCREEN_HEIGHT 1024

// The frame's outer box once the program is done, as "x,y WxH".
std::string map_box(program_session &s, int *fits)
{
  unsigned long map = s.wait_window("Brenmoor Map", session_seconds(30));
  int x = 0, y = 0, w = 0, h = 0;
  long extents[4] = {0, 0, 0, 0};
  *fits = 0;
  if (!map || !s.wait_idle(session_seconds(30)) || !s.window_place(map, &x, &y, &w, &h) ||
      !window_frame_extents(map, extents))
    return "no map frame";
  int outer_w = w + (int)(extents[0] + extents[1]), outer_h = h + (int)(extents[2] + extents[3]);
  *fits = x >= 0 && y >= 0 && x + outer_w <= SCREEN_WIDTH && y + outer_h <= SCREEN_HEIGHT;
  return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(outer_w) + "x" + std::to_string(outer_h);
}

const char *const map_script = "send ;slogin;Tarn;elogin;\\n\nwait vclstatus\nwait never-sent\n";
}  // namespace

// Docked Map unticked from the Maps menu, then Big Map, then two starts
// with both saved: each time the map frame fits the screen.
TEST(MapFramePlaceEndToEnd, UndockedMapFrameFitsTheScreenLiveAndAtEachStart)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  s.write_config_file("char_configs/Tarn.cfg", "<single_config>\n<name>Tarn</name>\n</single_config>\n");
  ASSERT_TRUE(s.start_server(map_script) && s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
  // Maps, Docked Map: its third item.
  ASSERT_TRUE(s.key(menu_keys("alt+m", 2)));
  int fits = 0;
  std::string box = map_box(s, &fits);
  EXPECT_TRUE(fits) << "unticked live: " << box;
  // Big Map: the frame grows where the window manager put it.
  ASSERT_TRUE(s.key(menu_keys("alt+m", 3)));
  box = map_box(s, &fits);
  EXPECT_TRUE(fits) << "Big Map live: " << box;
  for (int start = 1; start <= 2; start++)
  {
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
    ASSERT_EQ("0", config_value(read_file(s.config_file("char_configs/Tarn.cfg")), "automap_docked"));
    ASSERT_TRUE(s.start_server(map_script) && s.start_program()) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
    box = map_box(s, &fits);
    EXPECT_TRUE(fits) << "start " << start << ": " << box;
  }
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}
