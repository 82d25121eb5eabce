// The one rule every window the program places goes through: a window that
// fits its screen's client area stays; one that does not is brought onto
// it, the same way whatever asked for the place.
#include <gtest/gtest.h>

#include <limits.h>

#include <string>

#include "window_placement.h"

namespace
{
std::string text(const window_box &b)
{
  return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.width) + "x" +
         std::to_string(b.height);
}
}  // namespace

// On a 1280x1024 screen, a 300x200 window: rows one under, at and one
// over each edge, places off the screen (which go 48 in from the corner,
// as a new popup stands), windows larger than the screen, negative places.
TEST(WindowPlacement, KeepsAPlaceThatFitsAndBringsAnyOtherOntoTheScreen)
{
  const window_box screen = {0, 0, 1280, 1024};
  struct
  {
    const char *what;
    window_box window, area;
    int scaled;
    window_box placed;
  } cases[] = {
      {"fits", {100, 100, 300, 200}, screen, 0, {100, 100, 300, 200}},
      {"right edge one under", {979, 100, 300, 200}, screen, 0, {979, 100, 300, 200}},
      {"right edge at", {980, 100, 300, 200}, screen, 0, {980, 100, 300, 200}},
      {"right edge one over", {981, 100, 300, 200}, screen, 0, {980, 100, 300, 200}},
      {"bottom edge one under", {100, 823, 300, 200}, screen, 0, {100, 823, 300, 200}},
      {"bottom edge at", {100, 824, 300, 200}, screen, 0, {100, 824, 300, 200}},
      {"bottom edge one over", {100, 825, 300, 200}, screen, 0, {100, 824, 300, 200}},
      // Half the window past the right edge is off the screen.
      {"half off the right, one under", {1129, 100, 300, 200}, screen, 0, {980, 100, 300, 200}},
      {"half off the right, at", {1130, 100, 300, 200}, screen, 0, {48, 100, 300, 200}},
      // A top edge within 20 pixels of the bottom leaves no title bar.
      {"near the bottom, one under", {100, 1003, 300, 200}, screen, 0, {100, 824, 300, 200}},
      {"near the bottom, at", {100, 1004, 300, 200}, screen, 0, {100, 48, 300, 200}},
      {"saved on a larger screen", {1500, 1200, 300, 200}, screen, 0, {48, 48, 300, 200}},
      {"a 200x90 popup past the bottom", {500, 1000, 200, 90}, screen, 0, {500, 934, 200, 90}},
      {"one over the left", {-1, 100, 300, 200}, screen, 0, {0, 100, 300, 200}},
      {"half off the left, one under", {-149, 100, 300, 200}, screen, 0, {0, 100, 300, 200}},
      {"half off the left, at", {-150, 100, 300, 200}, screen, 0, {48, 100, 300, 200}},
      {"one over the top", {100, -1, 300, 200}, screen, 0, {100, 48, 300, 200}},
      {"far negative", {INT_MIN, INT_MIN, 300, 200}, screen, 0, {48, 48, 300, 200}},
      {"far positive", {INT_MAX, INT_MAX, 300, 200}, screen, 0, {48, 48, 300, 200}},
      {"as wide as the screen", {0, 0, 1280, 1024}, screen, 0, {0, 0, 1280, 1024}},
      {"one wider and higher", {0, 0, 1281, 1025}, screen, 0, {0, 0, 1280, 1024}},
      {"larger, placed inside", {100, 50, 1400, 1100}, screen, 0, {0, 0, 1280, 1024}},
      {"larger, placed off", {1500, 1200, 1400, 1100}, screen, 0, {0, 0, 1280, 1024}},
      // A desktop's panel along the top: the area starts lower down.
      {"above a panel's area", {0, 0, 300, 200}, {0, 24, 1280, 1000}, 0, {0, 72, 300, 200}},
      {"inside a panel's area", {0, 24, 300, 200}, {0, 24, 1280, 1000}, 0, {0, 24, 300, 200}},
      {"a second screen to the right", {1500, 100, 300, 200}, {1280, 0, 800, 600}, 0, {1500, 100, 300, 200}},
      // At twice the scale a pixel of margin stays at the right and bottom;
      // the top left corner stays where it is.
      {"scaled, at the right edge", {980, 100, 300, 200}, screen, 1, {979, 100, 300, 200}},
      {"scaled, as large as the screen", {0, 0, 1280, 1024}, screen, 1, {0, 0, 1279, 1023}},
      {"scaled, in the corner", {0, 0, 300, 200}, screen, 1, {0, 0, 300, 200}},
      {"no area", {10, 10, 300, 200}, {0, 0, 0, 0}, 1, {10, 10, 300, 200}},
      {"an area of one pixel, scaled", {10, 10, 300, 200}, {0, 0, 1, 1}, 1, {10, 10, 300, 200}},
  };
  for (const auto &c : cases)
  {
    window_box placed = window_on_area(c.window, c.area, c.scaled);
    EXPECT_EQ(text(c.placed), text(placed)) << c.what << ": " << text(c.window) << " in " << text(c.area);
    // What the rule gives, it keeps: asked again there, nothing moves.
    if (c.area.width > 1)
    {
      EXPECT_EQ(text(placed), text(window_on_area(placed, c.area, c.scaled))) << c.what << ", asked again";
    }
  }
}

// An 800x600 screen: the same rule, the same corner.
TEST(WindowPlacement, SmallScreenBringsEveryWindowWhollyOnto)
{
  const window_box screen = {0, 0, 800, 600};
  struct
  {
    window_box window, placed;
  } cases[] = {
      {{1256, 1028, 300, 200}, {48, 48, 300, 200}},
      {{650, 500, 200, 90}, {600, 500, 200, 90}},
      {{700, 500, 200, 90}, {48, 500, 200, 90}},
      {{48, 48, 984, 728}, {0, 0, 800, 600}},
      {{0, 0, 800, 600}, {0, 0, 800, 600}},
  };
  for (const auto &c : cases)
  {
    window_box placed = window_on_area(c.window, screen, 0);
    EXPECT_EQ(text(c.placed), text(placed)) << text(c.window);
    EXPECT_GE(placed.x, 0);
    EXPECT_GE(placed.y, 0);
    EXPECT_LE(placed.x + placed.width, 800);
    EXPECT_LE(placed.y + placed.height, 600);
  }
}
