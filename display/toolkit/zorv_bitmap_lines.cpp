// Lines and polygons of the drawing surface. End points may lie anywhere:
// each walk starts at the first pixel inside the surface's range on its
// long axis and stops after the last, so far-off coordinates cost nothing.
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>

#include "bitmap_pixels.h"
#include "debug_log.h"
#include "zorv_bitmap.h"

namespace
{
// A Bresenham walk along the long axis. The error starts at error0; every
// step adds minor_delta, and once it reaches threshold the short axis moves
// one pixel and major_delta comes off. moves_after(k) is the number of short-axis
// moves made in the first k steps, so a walk can start anywhere along it.
class walk
{
 public:
  walk(long long major, long long minor, long long start_error, long long move_at)
      : major_delta(major), minor_delta(minor), error0(start_error), threshold(move_at)
  {
  }

  long long moves_after(long long k) const
  {
    if (k <= 0)
      return 0;
    __int128 s = (__int128)error0 + (__int128)k * minor_delta;
    if (s < threshold)
      return 0;
    // Never more than one move per step (an error that starts at the
    // threshold stays there on exact diagonals of length 1).
    return std::min(k, (long long)((s - threshold) / major_delta) + 1);
  }
  long long error_after(long long k) const
  {
    return (long long)((__int128)error0 + (__int128)k * minor_delta - (__int128)moves_after(k) * major_delta);
  }

 private:
  long long major_delta, minor_delta, error0, threshold;
};

// Step range [first, last] of a walk whose long-axis position is
// start + dir x k (k = 0..steps) that stays within 0..limit-1.
bool visible_steps(long long start, int dir, long long steps, long long limit, long long *first, long long *last)
{
  long long lo, hi;  // positions with 0 <= start + dir x k < limit
  if (dir > 0)
  {
    lo = -start;
    hi = limit - 1 - start;
  }
  else
  {
    lo = start - (limit - 1);
    hi = start;
  }
  *first = std::max(lo, 0LL);
  *last = std::min(hi, steps);
  return *first <= *last;
}

inline void plot(const bitmap_pixels &px, long long x, long long y, const rgb_color &c)
{
  if (x >= 0 && y >= 0 && x < px.width() && y < px.height())
    put_rgb(px.at(x, y), c);
}
}  // namespace

void zorv_bitmap::DrawLine(int x1, int y1, int x2, int y2, const rgb_color &color) { line(x1, y1, x2, y2, color); }

// Walks from the end with the smaller long-axis coordinate; the error starts
// at half the long delta and the short axis moves when it turns negative.
void zorv_bitmap::line(long long x1, long long y1, long long x2, long long y2, const rgb_color &color)
{
  bitmap_pixels px(*this);
  if (!px.ok())
    return;
  // Every pixel of the walk lies in the end points' bounding box.
  if (std::max(x1, x2) < 0 || std::max(y1, y2) < 0 || std::min(x1, x2) >= px.width() ||
      std::min(y1, y2) >= px.height())
    return;
  if (x1 == x2 && y1 == y2)
  {
    plot(px, x1, y1, color);
    return;
  }
  long long dx = llabs(x2 - x1), dy = llabs(y2 - y1);
  bool along_x = dy < dx;
  long long major_a = along_x ? x1 : y1, minor_a = along_x ? y1 : x1;
  long long major_b = along_x ? x2 : y2, minor_b = along_x ? y2 : x2;
  if (major_b < major_a)
  {
    std::swap(major_a, major_b);
    std::swap(minor_a, minor_b);
  }
  long long major_delta = along_x ? dx : dy, minor_delta = along_x ? dy : dx;
  int minor_dir = minor_b > minor_a ? 1 : -1;
  // Counting the error negated turns "below 0" into "reaches 1".
  walk w{major_delta, minor_delta, -(major_delta >> 1), 1};
  long long first, last;
  if (!visible_steps(major_a, 1, major_delta, along_x ? px.width() : px.height(), &first, &last))
    return;
  long long minor = minor_a + minor_dir * w.moves_after(first);
  long long error = w.error_after(first);
  for (long long k = first; k <= last; k++)
  {
    long long major = major_a + k;
    if (along_x)
      plot(px, major, minor, color);
    else
      plot(px, minor, major, color);
    error += minor_delta;
    if (error >= 1)
    {
      minor += minor_dir;
      error -= major_delta;
    }
  }
}

// Walks from the first point; each channel runs in a 16-bit 8.8 fixed-point
// accumulator, so the first pixel has colour1 exactly.
void zorv_bitmap::DrawGradientLine(int x1, int y1, int x2, int y2, const rgb_color &color1,
                                   const rgb_color &color2)
{
  bitmap_pixels px(*this);
  if (!px.ok())
    return;
  long long dx = llabs((long long)x2 - x1), dy = llabs((long long)y2 - y1);
  bool along_x = dy < dx;
  long long major_delta = along_x ? dx : dy, minor_delta = along_x ? dy : dx;
  long long major_a = along_x ? x1 : y1, minor_a = along_x ? y1 : x1;
  int major_dir = (along_x ? x2 >= x1 : y2 >= y1) ? 1 : -1;
  int minor_dir = (along_x ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  int a[3] = {channel(color1.r), channel(color1.g), channel(color1.b)};
  int b[3] = {channel(color2.r), channel(color2.g), channel(color2.b)};
  walk w{major_delta, minor_delta, -(major_delta / 2), 0};
  long long first, last;
  if (!visible_steps(major_a, major_dir, major_delta, along_x ? px.width() : px.height(), &first, &last))
    return;
  uint16_t acc[3], step[3];
  for (int c = 0; c < 3; c++)
  {
    step[c] = (uint16_t)((b[c] - a[c]) * 256LL / (major_delta + 1));
    acc[c] = (uint16_t)(a[c] * 256 + (uint16_t)((unsigned long long)first * step[c]));
  }
  long long minor = minor_a + minor_dir * w.moves_after(first);
  long long error = w.error_after(first);
  for (long long k = first; k <= last; k++)
  {
    long long major = major_a + major_dir * k;
    rgb_color shade{acc[0] >> 8, acc[1] >> 8, acc[2] >> 8};
    if (along_x)
      plot(px, major, minor, shade);
    else
      plot(px, minor, major, shade);
    error += minor_delta;
    if (error >= 0)
    {
      minor += minor_dir;
      error -= major_delta;
    }
    for (int c = 0; c < 3; c++)
      acc[c] = (uint16_t)(acc[c] + step[c]);
  }
}
