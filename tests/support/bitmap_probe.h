/*
 * Helpers for tests to read, find and write single pixels of a wxBitmap through bitmap_pixels,
 * using the PIXEL_R, PIXEL_G, PIXEL_B and PIXEL_A channel offsets.
 */
#ifndef TESTS_SUPPORT_BITMAP_PROBE_H
#define TESTS_SUPPORT_BITMAP_PROBE_H

#include <set>
#include <utility>

#include "bitmap_pixels.h"
#include "zorv_bitmap.h"

struct rgba
{
  int r, g, b, a;
  bool operator==(const rgba &o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline std::ostream &operator<<(std::ostream &os, const rgba &p)
{
  return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// Reads one pixel back from the raw data.
inline rgba pixel_at(const wxBitmap &bmp, int x, int y)
{
  bitmap_pixels px(bmp);
  // A bitmap that cannot be read, or a point outside it, gives (-1,-1,-1,-1), which no real 0–255
  // channel can equal.
  if (!px.ok() || x < 0 || y < 0 || x >= px.width() || y >= px.height())
    return rgba{-1, -1, -1, -1};
  const unsigned char *p = px.at(x, y);
  return rgba{p[PIXEL_R], p[PIXEL_G], p[PIXEL_B], p[PIXEL_A]};
}

// Alpha 255 lets a colour be compared with pixel_at's result for a fully opaque pixel.
inline rgba opaque(const rgb_color &c) { return rgba{c.r, c.g, c.b, 255}; }

// Every pixel whose colour equals c.
inline std::set<std::pair<int, int>> pixels_of(const wxBitmap &bmp, const rgb_color &c)
{
  std::set<std::pair<int, int>> found;
  bitmap_pixels px(bmp);
  for (int y = 0; y < px.height(); y++)
    for (int x = 0; x < px.width(); x++)
    {
      const unsigned char *p = px.at(x, y);
      // Alpha is not compared, so a pixel matches at any transparency.
      if (p[PIXEL_R] == c.r && p[PIXEL_G] == c.g && p[PIXEL_B] == c.b)
        found.insert({x, y});
    }
  return found;
}

// Writes raw RGBA into a pixel, alpha included.
inline void poke(wxBitmap &bmp, int x, int y, rgba v)
{
  bitmap_pixels px(bmp);
  unsigned char *p = px.at(x, y);
  // Each component is cast to unsigned char, so values outside 0..255 wrap, e.g. 256 is stored as
  // 0.
  p[PIXEL_R] = (unsigned char)v.r;
  p[PIXEL_G] = (unsigned char)v.g;
  p[PIXEL_B] = (unsigned char)v.b;
  p[PIXEL_A] = (unsigned char)v.a;
}

#endif
