// The real program against the loopback test game server: the main
// output's rows of text follow the text font, measured on the screen. The
// login switch to a record with a 12-point font, the Themes menu's Smaller
// Font, Bigger Font and Compact Font each lay the rows on the new font's
// grid (no row or letter overlaps its neighbour), and the record written
// at "//quit" holds the font size and the compact setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_session.h"
#include "screen_measure.h"

namespace
{
const int output_row = 300;

// Three rows of ten letters, each row its own line and no letter touching
// the next.
int on_its_grid(const text_grid &g)
{
  return g.rows == 3 && g.glyphs == 10 && g.pitch > g.ink_height && g.spacing > g.ink_width;
}

text_grid grid_of(const screen_shot &s) { return measure_text(s, find_output_box(s, output_row), is_green_ink); }

// Items of the Themes menu (Alt+T), as steps down from its first.
const int bigger_font = 5, smaller_font = 6, compact_font = 7;

struct font_step
{
  const char *name;
  int menu_steps;
  bool (*shown)(int pitch_before, int pitch_now);
};

const font_step steps[] = {
    {"Smaller Font", smaller_font, [](int b, int n) { return n < b; }},
    {"Bigger Font", bigger_font, [](int b, int n) { return n > b; }},
    {"Bigger Font again", bigger_font, [](int b, int n) { return n > b; }},
    // Compact lines are one pixel closer.
    {"Compact Font", compact_font, [](int b, int n) { return n == b - 1; }},
};
}  // namespace

TEST(FontGridEndToEnd, RowsFollowTheLoginFontAndTheFontMenuAndTheRecordKeepsIt)
{
  program_session s;
  std::string row = "send \\e[1m\\e[32mX X X X X X X X X X\\e[0m\\n\n";
  ASSERT_TRUE(s.start_server(row + row + row +
                             "wait measured\n"
                             "send ;slogin;Tarn;elogin;\\n\n"
                             "wait never-sent\n"));
  s.write_config_file("char_configs/Tarn.cfg",
                      "<single_config>\n<name>Tarn</name>\n<font_size>12</font_size>\n</single_config>\n");
  ASSERT_TRUE(s.start_program()) << s.context();

  // Before the login, the start font of 8 points.
  text_grid before;
  ASSERT_TRUE(s.wait_shot(
      [&](const screen_shot &now) {
        before = grid_of(now);
        return on_its_grid(before);
      },
      session_seconds(30)))
      << before.text() << "\n" << s.context();
  int pitch_at_8 = before.pitch;

  // The character's record brings 12 points.
  ASSERT_TRUE(s.type("measured"));
  ASSERT_TRUE(s.key("Return"));
  text_grid now;
  EXPECT_TRUE(s.wait_shot(
      [&](const screen_shot &shot) {
        now = grid_of(shot);
        return on_its_grid(now) && now.pitch > pitch_at_8 && now.spacing > before.spacing;
      },
      session_seconds(20)))
      << "at 8 points: " << before.text() << "\nafter the login: " << now.text() << "\n" << s.context();
  before = now;
  int pitch_at_12 = now.pitch;

  std::vector<int> pitches;
  for (const font_step &step : steps)
  {
    SCOPED_TRACE(step.name);
    ASSERT_TRUE(s.key(menu_keys("alt+t", step.menu_steps)));
    EXPECT_TRUE(s.wait_shot(
        [&](const screen_shot &shot) {
          now = grid_of(shot);
          return on_its_grid(now) && step.shown(before.pitch, now.pitch);
        },
        session_seconds(10)))
        << "before: " << before.text() << "\nnow: " << now.text();
    before = now;
    pitches.push_back(now.pitch);
  }
  // Smaller and then Bigger bring back the very grid of 12 points.
  EXPECT_EQ(pitch_at_12, pitches[1]);

  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  std::string record = read_file(s.config_file("char_configs/Tarn.cfg"));
  EXPECT_EQ("13", config_value(record, "font_size")) << record;
  EXPECT_EQ("1", config_value(record, "compact_mode")) << record;
  EXPECT_NE(std::string::npos, config_value(record, "font").find("13")) << record;
}
