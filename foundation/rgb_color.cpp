#include "rgb_color.h"

#include <math.h>

template <typename T>
static T to_quadrant(T a, bool dx_negative, bool dy_negative)
{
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
