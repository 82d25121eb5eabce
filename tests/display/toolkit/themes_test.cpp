// Theme tables and switching; no display needed.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "display_test_support.h"
#include "themes.h"

namespace
{
// The button colours written out again: one row per
// entry, one rrggbb column per theme in menu order.
const char *const button_rows[THEME_BUTTON_ENTRIES] = {
      "c00000 a06040 c0c000 90c000 00c000 3090c0 3030c0 c060c0 c0c0c0",
      "c00000 a06040 c0c000 90c000 00c000 3090c0 3030c0 c060c0 c0c0c0",
      "ffc000 a06040 ffff00 c0ff00 80ff80 40c0ff 4040ff ffc0ff c0c0c0",
      "500000 503020 606060 486000 005000 004050 000050 500050 505050",
      "ffffff ffffff ffffff ffffff ffffff ffffff ffff00 ffffff ffffff",
      "606060 606060 c0c000 90c000 306030 3090c0 3030c0 603060 808080",
      "400000 403020 404040 304000 004000 003040 000040 400040 404040",
      "ffffff ffffff ffffff ffffff ffffff ffffff ffff00 ffffff ffffff",
      "806000 806040 c0c000 90c000 008000 206080 202080 804080 606060",
      "300000 302010 303030 203000 003000 002030 000030 300030 303030",
      "ffffff ffffff ffffff ffffff ffffff ffffff ffff00 ffffff ffffff",
      "808080 808080 ffff00 c0ff00 408040 40c0ff 4040ff 804080 808080",
      "400000 403020 404040 304000 004000 003040 000040 400040 404040",
      "ffffff ffffff ffffff ffffff ffffff ffffff ffff00 ffffff ffffff",
      "404040 404040 808000 608000 204020 006080 000080 402040 404040",
      "300000 302010 303030 203000 003000 002030 000030 300030 202020",
      "c0c0c0 c0c0c0 c0c0c0 c0c0c0 c0c0c0 c0c0c0 c0c0c0 c0c0c0 c0c0c0",
      "808080 808080 ffff00 c0ff00 408040 00c0ff 0000ff 804080 808080",
      "300000 302010 303030 203000 003000 002030 000030 300030 303030",
      "ffffff ffffff ffffff ffffff ffffff ffffff ffff00 ffffff ffffff",
      "606060 606060 c0c000 90c000 306030 0090c0 0000c0 603060 606060",
      "200000 201810 202020 102000 002000 001820 000020 200020 202020",
      "ffffff ffffff ffffff ffffff ffffff ffffff ffff00 ffffff ffffff",
      "303030 303030 606030 486030 183018 184860 181860 301830 404040",
      "200000 201810 202020 102000 002000 001820 000020 200020 202020",
      "606060 606060 606060 606060 606060 606060 606060 606060 606060",
};

// One theme's expectations. The pointers refer to the global theme variables themselves, so they
// can be read after create_all_themes fills them.
struct named_theme
{
  const char *name;
  int index;
  const button_theme *const *button;
  const background_theme *const *background;
  background_theme colors;
};

// Listed in the same order as the columns of button_rows, so a theme's position doubles as its
// column. index is the number passed to the select functions.
const named_theme themes[] = {
    {"Red", 2, &button_theme_red, &background_theme_red, {{80, 0, 0}, {56, 0, 0}, {32, 0, 0}}},
    {"Brown", 40, &button_theme_brown, &background_theme_brown, {{80, 32, 16}, {56, 24, 16}, {32, 16, 8}}},
    {"Yellow", 0, &button_theme_yellow, &background_theme_yellow, {{80, 80, 0}, {56, 56, 0}, {32, 32, 0}}},
    {"YGreen", 50, &button_theme_ygreen, &background_theme_ygreen, {{48, 80, 0}, {32, 56, 0}, {16, 32, 0}}},
    {"Green", 60, &button_theme_green, &background_theme_green, {{0, 80, 0}, {0, 48, 0}, {0, 32, 0}}},
    {"Cyan", 70, &button_theme_cyan, &background_theme_cyan, {{0, 56, 80}, {0, 40, 64}, {0, 24, 48}}},
    {"Blue", 1, &button_theme_blue, &background_theme_blue, {{0, 0, 96}, {0, 0, 64}, {0, 0, 32}}},
    {"Purple", 80, &button_theme_purple, &background_theme_purple, {{80, 0, 80}, {56, 0, 56}, {32, 0, 32}}},
    {"Grey", 90, &button_theme_grey, &background_theme_grey, {{64, 64, 64}, {32, 32, 32}, {16, 16, 16}}},
};

// Compares only the three channels.
bool same(const rgb_color &a, const rgb_color &b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Each column takes 7 characters (six hex digits and a space), so column t starts at t * 7. A
// column reading 102030 gives red 0x10, green 0x20 and blue 0x30.
rgb_color hex_column(int entry, int column)
{
  unsigned v = 0;
  sscanf(button_rows[entry] + column * 7, "%6x", &v);
  return rgb_color{(int)(v >> 16), (int)(v >> 8) & 255, (int)v & 255};
}
}  // namespace

// Runs first: before create_all_themes nothing is there to switch to.
TEST(Themes, SwitchingBeforeTheThemesExistLogsAndStaysEmpty)
{
  // The theme globals persist for the whole process, so this check is only meaningful when no
  // earlier test has built them.
  if (button_theme_blue)
    GTEST_SKIP() << "themes already built in this process";
  captured_log log(2);
  select_background_theme(40);
  select_button_theme(60);
  // Without built themes, selecting leaves both current themes null and logs one error for each
  // call.
  EXPECT_EQ(nullptr, current_background_theme);
  EXPECT_EQ(nullptr, current_button_theme);
  std::string text = log.text();
  EXPECT_NE(std::string::npos, text.find("Error in switch_background_theme() - null theme for index 40.\n"));
  EXPECT_NE(std::string::npos, text.find("Error in switch_button_theme() - null theme for index 60.\n"));
}

TEST(Themes, TablesHoldEveryColour)
{
  create_all_themes();
  // t indexes both the themes table and the hex columns.
  for (int t = 0; t < 9; t++)
  {
    const named_theme &n = themes[t];
    ASSERT_NE(nullptr, *n.button) << n.name;
    ASSERT_NE(nullptr, *n.background) << n.name;
    for (int e = 0; e < THEME_BUTTON_ENTRIES; e++)
      EXPECT_TRUE(same(hex_column(e, t), (*n.button)->colors[e])) << n.name << " entry " << e;
    EXPECT_TRUE(same(n.colors.light, (*n.background)->light)) << n.name;
    EXPECT_TRUE(same(n.colors.middle, (*n.background)->middle)) << n.name;
    EXPECT_TRUE(same(n.colors.dark, (*n.background)->dark)) << n.name;
  }
  // The named entries point at the right rows.
  EXPECT_TRUE(same(rgb_color{0xff, 0xff, 0}, button_theme_blue->colors[THEME_LIT + THEME_LOOK_TEXT]));
  EXPECT_TRUE(same(rgb_color{0x60, 0x60, 0x60}, button_theme_red->colors[THEME_DISABLED + THEME_LOOK_TEXT]));
  EXPECT_TRUE(same(rgb_color{0x20, 0x20, 0x20}, button_theme_grey->colors[THEME_PRESSED + THEME_LOOK_FACE]));
}

TEST(Themes, IndexesSelectTheirThemesAndOthersAreBlue)
{
  // Each test builds the themes itself, so it does not rely on the table test having run first.
  create_all_themes();
  captured_log log(3);
  for (const named_theme &n : themes)
  {
    select_background_theme(n.index);
    select_button_theme(n.index);
    EXPECT_EQ(*n.background, current_background_theme) << n.name;
    EXPECT_EQ(*n.button, current_button_theme) << n.name;
  }
  // Indexes without a theme, including negative ones and INT_MIN, fall back to blue rather than to
  // null.
  for (int index : {7, -1, 3, 41, 1000, INT_MIN})
  {
    select_background_theme(index);
    select_button_theme(index);
    EXPECT_EQ(background_theme_blue, current_background_theme) << index;
    EXPECT_EQ(button_theme_blue, current_button_theme) << index;
  }
  // After the themes are built, no selection finds a null theme, so nothing of the kind is logged.
  EXPECT_EQ(std::string::npos, log.text().find("null theme")) << log.text();
}
