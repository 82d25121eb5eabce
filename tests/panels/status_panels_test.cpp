// The window-free logic of the status bar, sky view, vitals bar and group
// display: tag payloads, rings and layouts.
#include <gtest/gtest.h>

#include <string>

#include "group_display.h"
#include "sky_display.h"
#include "status_bar.h"
#include "vitals_bar.h"

namespace
{
// Turns the STATUS_ICONS flags into a string of '0' and '1' so a whole result can be compared at
// once.
std::string flags_of(const char *data)
{
  int f[STATUS_ICONS];
  parse_status_icons(data, f);
  std::string s;
  for (int v : f)
    s += v ? '1' : '0';
  return s;
}

TEST(StatusBarLogic, IconsFromTheirCharacters)
{
  // Only a '1' sets a flag, and only the first five characters are read. So "1xyz1trailing" gives
  // 10001, while null and empty input both give all zeros.
  EXPECT_EQ("10000", flags_of("1"));
  EXPECT_EQ("01101", flags_of("01101"));
  EXPECT_EQ("00000", flags_of(""));
  EXPECT_EQ("00000", flags_of(nullptr));
  EXPECT_EQ("10001", flags_of("1xyz1trailing"));
}

// The average covers the last four entries. (100+200+300+400)/4 = 250, then adding 500 drops the
// 100, giving (200+300+400+500)/4 = 350. Four INT_MAX entries must average to INT_MAX, so the sum
// cannot be kept in a plain int.
TEST(StatusBarLogic, PingRingAveragesTheLastFour)
{
  ping_ring r;
  ping_ring_clear(&r);
  for (int ms : {100, 200, 300, 400})
    ping_ring_add(&r, ms);
  EXPECT_EQ(250, r.average);
  ping_ring_add(&r, 500);
  EXPECT_EQ(350, r.average);
  EXPECT_EQ(4, r.count);
  // Huge round trips neither overflow the sum nor go negative.
  for (int i = 0; i < 4; i++)
    ping_ring_add(&r, 2147483647);
  EXPECT_EQ(2147483647, r.average);
  ping_ring_add(&r, -5);
  EXPECT_GE(r.average, 0);
}

TEST(StatusBarLogic, SkystatePayloads)
{
  sky_state s = {};
  zorv_text_buffer t;
  // The digits of the first word set the outdoors, visible and cloudy flags. Terrain and minute
  // follow, and the rest of the line up to a newline becomes the text.
  ASSERT_EQ(SKYSTATE_OK, parse_skystate("11 5 720 12:00 pm", &s, &t));
  EXPECT_EQ(1, s.outdoors);
  EXPECT_EQ(1, s.visible);
  EXPECT_EQ(0, s.cloudy);
  EXPECT_EQ(5, s.terrain);
  EXPECT_EQ(720, s.minute);
  EXPECT_STREQ("12:00 pm", t.text());

  ASSERT_EQ(SKYSTATE_OK, parse_skystate("x 5 720", &s, &t));
  EXPECT_EQ(0, s.outdoors + s.visible + s.cloudy);
  EXPECT_STREQ("", t.text());
  ASSERT_EQ(SKYSTATE_OK, parse_skystate("111 -3 +10 dusk\nignored", &s, &t));
  EXPECT_EQ(1, s.cloudy);
  EXPECT_EQ(-3, s.terrain);
  EXPECT_STREQ("dusk", t.text());

  // A failed parse must leave the minute and the text exactly as the last good parse set them.
  sky_state before = s;
  EXPECT_EQ(SKYSTATE_BAD_TERRAIN, parse_skystate("11 x 720", &s, &t));
  EXPECT_EQ(SKYSTATE_BAD_MINUTE, parse_skystate("11 5 noon", &s, &t));
  EXPECT_EQ(SKYSTATE_BAD_MINUTE, parse_skystate("11 5", &s, &t));
  EXPECT_EQ(before.minute, s.minute);
  EXPECT_STREQ("dusk", t.text());
}

TEST(StatusBarLogic, LayoutMovesRightWhenNarrow)
{
  // Laid out from the right: lock 579..600, a 10-pixel gap, ping 519..569, a gap, time 459..509.
  // The text sits at (21 - 11) / 2 = 5.
  status_bar_geometry g = status_bar_layout(600, 21, 21, 50, 11, 50);
  EXPECT_EQ(600, g.lock_right);
  EXPECT_EQ(579, g.lock_left);
  EXPECT_EQ(569, g.ping_right);
  EXPECT_EQ(519, g.ping_left);
  EXPECT_EQ(509, g.time_right);
  EXPECT_EQ(459, g.time_left);
  EXPECT_EQ(349, g.sky_width);
  EXPECT_EQ(5, g.text_y);

  // At width 200 the sky width stops at 21, and time_left stays 110 past it at 131. The boxes then
  // run on past the given width: time 131..181, ping 191..241, lock 251..272.
  g = status_bar_layout(200, 21, 21, 50, 11, 50);
  EXPECT_EQ(131, g.time_left);
  EXPECT_EQ(50 + 131, g.time_right);
  EXPECT_EQ(50 + 141, g.ping_left);
  EXPECT_EQ(21, g.sky_width);
  EXPECT_EQ(g.lock_left + 21, g.lock_right);
}

// In all three cases below, star_factor equals 255 minus the blue component: 0 at noon (blue 255),
// 255 at midnight (blue 0), 130 at minute 397 (blue 125).
TEST(SkyLogic, ColoursByTimeOfDay)
{
  sky_light noon = sky_light_at(720, 1, 0);
  EXPECT_EQ(85, noon.sky.r);
  EXPECT_EQ(170, noon.sky.g);
  EXPECT_EQ(255, noon.sky.b);
  EXPECT_EQ(0, noon.star_factor);
  sky_light cloudy = sky_light_at(720, 1, 1);
  EXPECT_EQ(69, cloudy.sky.r);
  EXPECT_EQ(138, cloudy.sky.g);
  EXPECT_EQ(208, cloudy.sky.b);
  sky_light night = sky_light_at(0, 1, 0);
  EXPECT_EQ(0, night.sky.b);
  EXPECT_EQ(255, night.star_factor);
  sky_light dawn = sky_light_at(397, 1, 0);  // x = 37 * 255 = 9435, d = 125
  EXPECT_EQ(9435 / 225, dawn.sky.r);
  EXPECT_EQ(2 * 125 / 3, dawn.sky.g);
  EXPECT_EQ(125, dawn.sky.b);
  EXPECT_EQ(130, dawn.star_factor);

  rgb_color glow;
  EXPECT_EQ(0, sky_glow_at(720, noon.sky, &glow));
  EXPECT_EQ(1, sky_glow_at(405, dawn.sky, &glow));  // k = 255
  EXPECT_EQ(255, glow.r);
  EXPECT_EQ(2, sky_glow_at(1100, noon.sky, &glow));
  EXPECT_STREQ("You can't see the sky from here.", sky_tooltip(1, 0, 0));
  EXPECT_STREQ("It is cloudy and overcast.", sky_tooltip(1, 1, 1));
  EXPECT_STREQ("You can see the clear sky from here.", sky_tooltip(0, 1, 0));
}

// On success type_or_offset is the member's type; on failure it is the offset parse_group_line
// reports, and name is left null.
struct group_case
{
  const char *line;
  int ok;
  int type_or_offset;
  const char *name;
};

TEST(GroupLogic, LinesOfTheGroupTag)
{
  // A leading '-' or '.' before the name gives type 2 or 1 and is stripped. "\n" or "\r\n" ends
  // the name, but a lone trailing '\r' is kept. A newline before the sixth number counts as a
  // missing field.
  const group_case cases[] = {
      {"100 120 50 80 30 40 Tarn", 1, 0, "Tarn"},
      {"100 120 50 80 30 40", 1, 0, ""},
      {"1 2 3 4 5 6 -Guard\nnext", 1, 2, "Guard"},
      {"1 2 3 4 5 6 .Pet\r\n", 1, 1, "Pet"},
      {"1 2 3 4 5 6 -", 1, 2, ""},
      {"1 2 3 4 5 6 Name\r", 1, 0, "Name\r"},
      {"1 2 3 4 5", 0, 5, nullptr},
      {"1 2 x 4 5 6", 0, 2, nullptr},
      {"", 0, 0, nullptr},
      {"1 2 3 4 5\n6 Tarn", 0, 5, nullptr},
  };
  for (const group_case &c : cases)
  {
    zorv_group_member m;
    int offset = -1;
    int ok = parse_group_line(c.line, &m, &offset);
    EXPECT_EQ(c.ok, ok) << c.line;
    if (ok)
    {
      EXPECT_EQ(c.type_or_offset, m.type) << c.line;
      EXPECT_STREQ(c.name, m.name.text()) << c.line;
    }
    else
      EXPECT_EQ(c.type_or_offset, offset) << c.line;
  }
  // A 7000-character name is accepted but cut to 5999 characters.
  std::string long_name = "1 2 3 4 5 6 " + std::string(7000, 'n');
  zorv_group_member m;
  int offset;
  ASSERT_TRUE(parse_group_line(long_name.c_str(), &m, &offset));
  EXPECT_EQ(5999, m.name.length());

  const char *text = "a\nb\n";
  // Returns the text after the next newline, or nullptr when nothing follows the last one.
  EXPECT_STREQ("b\n", next_group_line(text));
  EXPECT_EQ(nullptr, next_group_line(next_group_line(text)));
}

// The fill is clamped to 0..20 and becomes full when the maximum is 0. The INT_MAX and INT_MIN
// cases need the value-times-width product to avoid int overflow.
TEST(GroupLogic, BarFillStaysInsideTheBar)
{
  EXPECT_EQ(20, group_bar_fill(150, 100, 20));
  EXPECT_EQ(10, group_bar_fill(50, 100, 20));
  EXPECT_EQ(0, group_bar_fill(-5, 100, 20));
  EXPECT_EQ(20, group_bar_fill(5, 0, 20));
  EXPECT_EQ(20, group_bar_fill(2147483647, 2147483647, 20));
  EXPECT_EQ(0, group_bar_fill(-2147483647 - 1, 1, 20));
}

vitals_text_metrics sample_metrics()
{
  vitals_text_metrics m = {};
  // Three text levels with four widths each; level 0's first three widths add up to 312.
  const int widths[3][4] = {{96, 108, 108, 66}, {84, 84, 84, 54}, {60, 60, 60, 54}};
  for (int l = 0; l < 3; l++)
    for (int i = 0; i < 4; i++)
      m.widths[l][i] = widths[l][i];
  m.text_height = 11;
  m.exp_only_height = 11;
  return m;
}

TEST(VitalsLogic, TextLevelsFallBackWithWidth)
{
  vitals_text_metrics m = sample_metrics();
  vitals_layout l = {};
  // Level 0 at width 1000: each bar is (1000 - 312 - 20) / 3 = 222 wide, so mana_x = 222 + 96 + 10
  // = 328 and move_x = 328 + 222 + 108 = 658.
  vitals_compute_layout(1000, 21, 1, 0, 0, m, &l);
  EXPECT_EQ(0, l.text_level);
  EXPECT_EQ((1000 - 312 - 20) / 3, l.bar_width);
  EXPECT_EQ(10, l.hp_x);
  EXPECT_EQ(l.bar_width + 96 + 10, l.mana_x);
  EXPECT_EQ(l.mana_x + l.bar_width + 108, l.move_x);
  EXPECT_EQ(l.move_x, l.exp_x);

  vitals_compute_layout(500, 21, 1, 1, 0, m, &l);  // four columns
  EXPECT_EQ(2, l.text_level);
  vitals_compute_layout(100, 21, 1, 1, 0, m, &l);
  EXPECT_EQ(3, l.text_level);
  EXPECT_EQ(15, l.bar_width);
  EXPECT_EQ(85, l.exp_x);

  // With height 42, row two holds the experience bar at y 5 and the other bars move down to 26 (21
  // + 5). Each row's text is centred the same way, 21 pixels apart.
  vitals_compute_layout(300, 42, 1, 0, 1, m, &l);  // two rows
  EXPECT_EQ(10, l.bar_height);
  EXPECT_EQ(5, l.row2_y);
  EXPECT_EQ(26, l.bar_y);
  EXPECT_EQ((21 - 11) / 2, l.row2_text_y);
  EXPECT_EQ(l.row2_text_y + 21, l.text_y);

  // Experience only: the level follows the width after the bar, whatever
  // an earlier layout left (a start lays the bar out narrow first).
  struct
  {
    int width, left_before, level;
  } exp_only[] = {{300, 3, 0}, {300, 1, 0}, {200, 0, 1}, {90, 0, 3}};
  // text_level is preset to a stale value each time, to show that the level comes only from the
  // width. The bar takes two thirds of the width: 300 gives 200, and 90 gives 60.
  for (const auto &c : exp_only)
  {
    SCOPED_TRACE(c.width);
    l.text_level = c.left_before;
    vitals_compute_layout(c.width, 21, 0, 1, 0, m, &l);
    EXPECT_EQ(c.level, l.text_level);
    EXPECT_EQ(10, l.exp_x);
    EXPECT_EQ(2 * c.width / 3, l.bar_width);
  }
}
}  // namespace
