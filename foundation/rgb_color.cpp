/*
 * Defines the named colours and turns a position difference into an angle 0..360, using the
 * first-quadrant angle from atan and the signs of the two components.
 */
#include "rgb_color.h"

#include <math.h>

// Constant-initialised: ready before any constructor of another file runs.
const rgb_color rgb_white = {255, 255, 255};
const rgb_color rgb_light_grey = {192, 192, 192};
const rgb_color rgb_grey = {128, 128, 128};
const rgb_color rgb_dark_grey = {64, 64, 64};
const rgb_color rgb_black = {0, 0, 0};
const rgb_color rgb_magenta = {255, 0, 255};
const rgb_color rgb_blue = {0, 0, 255};
const rgb_color rgb_cyan = {0, 255, 255};
const rgb_color rgb_green = {0, 255, 0};
const rgb_color rgb_yellow = {255, 255, 0};
const rgb_color rgb_red = {255, 0, 0};

template <typename T>
static T to_quadrant(T a, bool dx_negative, bool dy_negative)
{
  // Example: dx = -1 and dy = -1 give a = 45, then 45 - 180 = -135, which wraps to 225. A value of
  // exactly 360 is kept.
  T value = a;
  if (!dx_negative && dy_negative)
    value = -a;
  else if (dx_negative && dy_negative)
    value = a - 180;
  else if (dx_negative)
    value = 180 - a;
  while (value < 0)
    value += 360;
  while (value > 360)
    value -= 360;
  return value;
}

int zorv_direction_from_delta(int dx, int dy)
{
  if (dx == 0 && dy == 0)
    return 90;
  // The 0.001 keeps dx = 0 from dividing by zero. For example, dx 0 and dy 5 give atan(5000),
  // about 89.99 degrees, which rounds to 90.
  double a = floor(atan(fabs((double)dy / ((double)dx + 0.001))) * 360.0 / 6.2832 + 0.5);
  return to_quadrant((int)a, dx < 0, dy < 0);
}

double zorv_angle_from_delta(double dx, double dy)
{
  if (dx == 0)
    return dy >= 0 ? 90.0 : 270.0;
  double a = atan(fabs(dy / dx)) * 180.0 / 3.141592654;
  return to_quadrant(a, dx < 0, dy < 0);
}
