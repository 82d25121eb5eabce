/*
 * Checks the named rgb_color constants channel by channel, and the two helpers that turn an x,y
 * delta into degrees counted from +x toward +y.
 */
#include <gtest/gtest.h>

#include "rgb_color.h"

TEST(RgbColor, NamedColours)
{
  struct
  {
    const rgb_color *c;
    int r, g, b;
  } cases[] = {
      {&rgb_white, 255, 255, 255}, {&rgb_light_grey, 192, 192, 192}, {&rgb_grey, 128, 128, 128},
      {&rgb_dark_grey, 64, 64, 64}, {&rgb_black, 0, 0, 0},           {&rgb_magenta, 255, 0, 255},
      {&rgb_blue, 0, 0, 255},       {&rgb_cyan, 0, 255, 255},         {&rgb_green, 0, 255, 0},
      {&rgb_yellow, 255, 255, 0},   {&rgb_red, 255, 0, 0},
  };
  for (auto &c : cases)
  {
    EXPECT_EQ(c.r, c.c->r);
    EXPECT_EQ(c.g, c.c->g);
    EXPECT_EQ(c.b, c.c->b);
  }
}

TEST(RgbColor, AnglesFromDeltas)
{
  struct
  {
    int dx, dy, angle;
  } cases[] = {
      {0, 0, 90},  {1, 0, 0},   {0, 1, 90},   {-1, 0, 180}, {0, -1, 270},
      {1, 1, 45},  {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}, {1000000, -1, 0},
  };
  // A zero delta yields 90, and (1000000,-1), a hair below 360, must come back as 0 rather than
  // 360.
  for (auto &c : cases)
    EXPECT_EQ(c.angle, zorv_direction_from_delta(c.dx, c.dy)) << c.dx << "," << c.dy;
  EXPECT_DOUBLE_EQ(90.0, zorv_angle_from_delta(0, 0));
  EXPECT_DOUBLE_EQ(270.0, zorv_angle_from_delta(0, -2));
  EXPECT_DOUBLE_EQ(180.0, zorv_angle_from_delta(-3, 0));
  EXPECT_NEAR(45.0, zorv_angle_from_delta(2, 2), 1e-6);
  EXPECT_NEAR(225.0, zorv_angle_from_delta(-2, -2), 1e-6);
  // atan2(-1, 2) is about -26.565051 degrees; adding 360 gives 333.434949.
  EXPECT_NEAR(333.434948, zorv_angle_from_delta(2, -1), 1e-5);
}
