// The real program against the loopback test game server, logged in as a
// character saved with the Embedded layout: the docked automap floats at
// the main output's top right, two cells in from its edges, with the group
// display under it inside the main output; the game's "config" tags make the
// hint buttons and the popup buttons flash; the Main Scrollbar option hides
// the bar at once and the text takes its width; the record written at
// "//quit" keeps the layout and the option.
#include <gtest/gtest.h>

#include <string>

#include "program_session.h"
#include "screen_measure.h"

namespace
{
const int output_row = 300;
// The Blue button theme's panel colour: the automap panel's frame.
const unsigned map_frame = 0x3030c0;
// The group display's health bar.
const unsigned health_bar = 0xa00000;
const int cell = 9;

struct rect
{
  int left = -1, top = -1, right = -1, bottom = -1;
  int found() const { return left >= 0; }
  std::string text() const
  {
    return "(" + std::to_string(left) + "," + std::to_string(top) + ")-(" + std::to_string(right) + "," +
           std::to_string(bottom) + ")";
  }
};

// The bounding box of the pixels of one colour inside the main output.
rect colour_box(const screen_shot &s, const output_box &b, unsigned colour)
{
  rect r;
  for (int y = b.top + 1; y < b.bottom; y++)
    for (int x = b.left + 1; x < b.right; x++)
      if (s.at(x, y) == colour)
      {
        if (r.left < 0 || x < r.left)
          r.left = x;
        if (r.top < 0)
          r.top = y;
        if (x > r.right)
          r.right = x;
        r.bottom = y;
      }
  return r;
}

// The topmost frame of that colour inside the main output (the automap
// panel; the group display's frame below it has the same colour). Its
// corner pixels are black, so the top line starts one pixel in.
rect top_frame(const screen_shot &s, const output_box &b, unsigned colour)
{
  rect r, all = colour_box(s, b, colour);
  if (!all.found())
    return r;
  r.top = all.top;
  int x = b.left + 1;
  while (x < b.right && s.at(x, r.top) != colour)
    x++;
  r.left = x - 1;
  while (s.at(x + 1, r.top) == colour)
    x++;
  r.right = x + 1;
  int y = r.top + 1;
  while (s.at(r.left, y + 1) == colour)
    y++;
  r.bottom = y + 1;
  return r;
}

// The main output's text area lies inside its two-pixel frame.
int text_top(const output_box &b) { return b.top + 2; }
int text_right(const output_box &b) { return b.right - 1; }

// Waits until a strip of the window differs from the shot before, then
// until it differs from that too: two steps of a flash (its light and dark
// borders), neither of them the calm look.
int flashes(program_session &s, const screen_shot &before, int x0, int y0, int x1, int y1)
{
  screen_shot first;
  return s.wait_shot([&](const screen_shot &now) { return now.changed(before, x0, y0, x1, y1) > 20; },
                     session_seconds(5), &first) &&
         s.wait_shot(
             [&](const screen_shot &now) {
               return now.changed(first, x0, y0, x1, y1) > 20 && now.changed(before, x0, y0, x1, y1) > 20;
             },
             session_seconds(5));
}
}  // namespace

TEST(PanelRequestsEndToEnd, EmbeddedLayoutFlashesAndScrollbarOnTheRealWindow)
{
  program_session s;
  std::string row = "send \\e[1m\\e[32mX X X X X X X X X X\\e[0m\\n\n";
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\n"
                             "wait vclstatus\n"
                             "send ;sb1;Look\\nlook;eb1;\n"
                             "send ;swindow_create;chat\\nChat\\n40 10\\nlook\\n;ewindow_create;\n"
                             "send ;sgroup;100 120 50 80 30 40 Tarn\\n100 120 50 80 30 40 Guard;egroup;\n" +
                             row + row + row +
                             "wait flash hints\n"
                             "send ;sconfig;hint_buttons flash;econfig;\n"
                             "wait flash popups\n"
                             "send ;sconfig;popup_buttons flash;econfig;\n"
                             "wait never-sent\n"));
  s.write_config_file("char_configs/Tarn.cfg", "<single_config>\n<name>Tarn</name>\n<font_size>8</font_size>\n"
                                               "<current_layout>0</current_layout>\n"
                                               "<automap_display>1</automap_display>\n"
                                               "<automap_docked>1</automap_docked>\n"
                                               "<automap_size>9</automap_size>\n"
                                               "</single_config>\n");
  ASSERT_TRUE(s.start_program()) << s.context();

  // Logged in, the group shown, the text on screen.
  screen_shot shot;
  output_box box;
  rect map, group;
  auto measure = [&](const screen_shot &now) {
    box = find_output_box(now, output_row);
    map = top_frame(now, box, map_frame);
    group = colour_box(now, box, health_bar);
    return box.found() && measure_text(now, box, is_green_ink).rows == 3 && map.found() && group.found();
  };
  int ready = s.wait_shot(measure, session_seconds(30), &shot);
  ASSERT_TRUE(ready) << box.text() << " map " << map.text() << " group " << group.text() << "\n" << s.context();
  auto placed = [&] { return box.text() + " map " + map.text() + " group " + group.text(); };
  // Embedded: the main output starts at the window's left edge.
  EXPECT_LE(box.left, 2) << placed();
  // The automap two cells in from the text's top and right edges, the
  // group display under it inside the main output.
  EXPECT_EQ(2 * cell, map.top - text_top(box)) << placed();
  EXPECT_EQ(2 * cell, text_right(box) - (map.right + 1)) << placed();
  EXPECT_GT(group.top, map.bottom) << placed();
  EXPECT_GE(group.left, map.left) << placed();
  EXPECT_LE(group.right, map.right) << placed();

  // The game's flash requests: the hint button column at the right, the
  // bottom row with the popup button.
  ASSERT_TRUE(s.type("flash hints"));
  ASSERT_TRUE(s.key("Return"));
  screen_shot calm = s.shot();
  EXPECT_TRUE(flashes(s, calm, shot.width - 100, 25, shot.width, 80)) << "hint buttons";
  ASSERT_TRUE(s.type("flash popups"));
  ASSERT_TRUE(s.key("Return"));
  calm = s.shot();
  EXPECT_TRUE(flashes(s, calm, 0, shot.height - 46, shot.width, shot.height)) << "popup buttons";

  // Main Scrollbar off (Ctrl+Shift+9 runs its menu command): at once the
  // text takes the bar's width and the automap keeps its margin.
  output_box with_bar = box;
  ASSERT_TRUE(s.key("ctrl+shift+9"));
  EXPECT_TRUE(s.wait_shot([&](const screen_shot &now) { return measure(now) && box.right > with_bar.right; },
                          session_seconds(10)))
      << placed();
  EXPECT_EQ(2 * cell, text_right(box) - (map.right + 1)) << placed();

  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  std::string record = read_file(s.config_file("char_configs/Tarn.cfg"));
  EXPECT_EQ("0", config_value(record, "current_layout")) << record;
  EXPECT_EQ("0", config_value(record, "mw_scrollbar_enable")) << record;
}
