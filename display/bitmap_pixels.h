#ifndef DISPLAY_BITMAP_PIXELS_H
#define DISPLAY_BITMAP_PIXELS_H

#include <stddef.h>

#include <wx/bitmap.h>
#include <wx/rawbmp.h>

#include "rgb_color.h"

// Direct access to a bitmap's pixels: rows of R, G, B, A bytes with the
// stride the toolkit reports. The data is handed back when this goes away.
class bitmap_pixels
{
 public:
  explicit bitmap_pixels(const wxBitmap &bitmap);
  bool ok() const { return base != NULL; }
  unsigned char *at(long long x, long long y) const { return base + (ptrdiff_t)y * stride + (ptrdiff_t)x * 4; }
  int width;
  int height;

 private:
  wxAlphaPixelData data;
  unsigned char *base;
  int stride;
};

// Colour components are taken as 0 to 255: only their low 8 bits count.
inline int channel(int value) { return value & 255; }

inline void put_rgb(unsigned char *p, const rgb_color &c)
{
  p[0] = (unsigned char)c.r;
  p[1] = (unsigned char)c.g;
  p[2] = (unsigned char)c.b;
}

// Logs a pixel-data failure of the named operation at log level 2 and above.
void log_pixel_failure(const char *message);

#endif
