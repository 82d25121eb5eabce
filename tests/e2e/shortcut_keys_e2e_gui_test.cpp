// The real program against the loopback test game server, given real X
// key events: every Ctrl shortcut of the input line that acts on a window
// (the automap, a popup window, the map size, the input and channel
// heights, the text font) changes the window as its menu command does, the
// text is laid on the new font's grid, and the record written at "//quit"
// holds the new sizes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "program_session.h"
#include "screen_measure.h"

namespace
{
// What the cases look at: the main output's frame, its rows of green
// text, the popup window and what the game was told about it.
struct view
{
  output_box box;
  text_grid grid;
  int popup_shown = 0;
  int opens = 0;
  int closes = 0;
};

// A row that crosses the main output in every case below.
const int output_row = 300;

view look(program_session &s, const screen_shot &shot)
{
  view v;
  v.box = find_output_box(shot, output_row);
  v.grid = measure_text(shot, v.box, is_green_ink);
  v.popup_shown = s.find_window("Chat") != 0;
  v.opens = s.count_sent_starting("vclwindow open ");
  v.closes = s.count_sent_starting("vclwindow close ");
  return v;
}

std::string describe(const view &v)
{
  return v.box.text() + "; " + v.grid.text() + "; popup " + std::to_string(v.popup_shown) + " opens " +
         std::to_string(v.opens) + " closes " + std::to_string(v.closes);
}

// Three rows of ten letters, each row its own line and no letter touching
// the next: the text is laid on the grid of the font it is drawn in.
int on_its_grid(const view &v)
{
  const text_grid &g = v.grid;
  return g.rows == 3 && g.glyphs == 10 && g.pitch > g.ink_height && g.spacing > g.ink_width;
}

struct shortcut_case
{
  const char *keys;
  const char *effect;
  std::function<int(const view &before, const view &now)> shown;
};

int same_height(const view &a, const view &b) { return a.box.top == b.box.top && a.box.bottom == b.box.bottom; }

const shortcut_case cases[] = {
    {"ctrl+1", "popup window 1 opens",
     [](const view &b, const view &n) { return n.popup_shown && n.opens == b.opens + 1; }},
    {"ctrl+1", "popup window 1 closes",
     [](const view &b, const view &n) { return !n.popup_shown && n.closes == b.closes + 1; }},
    // The docked automap stands in the left column: hidden, the main
    // output takes its place; shown again, it gives it back.
    {"ctrl+m", "automap hidden",
     [](const view &b, const view &n) { return n.box.left < b.box.left && same_height(b, n); }},
    {"ctrl+shift+1", "automap shown",
     [](const view &b, const view &n) { return n.box.left > b.box.left && same_height(b, n); }},
    {"ctrl+bracketleft", "map smaller", [](const view &b, const view &n) { return n.box.left < b.box.left; }},
    {"ctrl+bracketright", "map larger", [](const view &b, const view &n) { return n.box.left > b.box.left; }},
    {"ctrl+bracketright", "map larger again", [](const view &b, const view &n) { return n.box.left > b.box.left; }},
    // The channel window takes its share of what the input line leaves.
    {"ctrl+shift+bracketright", "input line 12 pixels higher",
     [](const view &b, const view &n) { return n.box.bottom == b.box.bottom - 12; }},
    {"ctrl+shift+equal", "channel window higher",
     [](const view &b, const view &n) { return n.box.top > b.box.top && n.box.bottom == b.box.bottom; }},
    {"ctrl+equal", "bigger font", [](const view &b, const view &n) { return n.grid.pitch > b.grid.pitch; }},
    {"ctrl+KP_Add", "bigger font again", [](const view &b, const view &n) { return n.grid.pitch > b.grid.pitch; }},
    {"ctrl+minus", "smaller font",
     [](const view &b, const view &n) { return n.grid.pitch > 0 && n.grid.pitch < b.grid.pitch; }},
};

}  // namespace

TEST(ShortcutKeysEndToEnd, EveryWindowShortcutChangesTheWindowAndTheSavedRecord)
{
  program_session s;
  std::string row = "send \\e[1m\\e[32mX X X X X X X X X X\\e[0m\\n\n";
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\n"
                             "wait vclstatus\n"
                             "send ;swindow_create;chat\\nChat\\n40 10\\nlook\\n;ewindow_create;\n" +
                             row + row + row + "wait never-sent\n"));
  // The channel window is on, so that its height shows; the font starts
  // at 8 points.
  s.write_config_file("char_configs/Tarn.cfg", "<single_config>\n<name>Tarn</name>\n<font_size>8</font_size>\n"
                                               "<channel_window_enable>1</channel_window_enable>\n"
                                               "</single_config>\n");
  ASSERT_TRUE(s.start_program()) << s.context();
  // The first key opens the popup the game makes after the login.
  ASSERT_TRUE(s.wait_script_handled("never-sent", session_seconds(30))) << s.context();
  view before;
  screen_shot shot;
  ASSERT_TRUE(s.wait_shot(
      [&](const screen_shot &now) {
        before = look(s, now);
        // Logged in: the channel window stands above the main output.
        return before.box.found() && before.box.top > 60 && on_its_grid(before);
      },
      session_seconds(30), &shot))
      << describe(before) << "\n" << s.context();

  for (const shortcut_case &c : cases)
  {
    SCOPED_TRACE(std::string(c.keys) + ": " + c.effect);
    ASSERT_TRUE(s.key(c.keys));
    view now;
    EXPECT_TRUE(s.wait_shot(
        [&](const screen_shot &shot_now) {
          now = look(s, shot_now);
          return c.shown(before, now) && on_its_grid(now);
        },
        session_seconds(10)))
        << "before: " << describe(before) << "\nnow: " << describe(now);
    before = now;
  }

  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  std::string record = read_file(s.config_file("char_configs/Tarn.cfg"));
  EXPECT_EQ("1", config_value(record, "automap_display")) << record;
  EXPECT_EQ("11", config_value(record, "automap_size")) << record;
  EXPECT_EQ("60", config_value(record, "input_height")) << record;
  EXPECT_EQ("30", config_value(record, "channel_window_height")) << record;
  EXPECT_EQ("9", config_value(record, "font_size")) << record;
}
