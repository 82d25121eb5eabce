#ifndef DISPLAY_TOOLKIT_BITMAP_PIXELS_H
#define DISPLAY_TOOLKIT_BITMAP_PIXELS_H

#include <stddef.h>

#include <wx/bitmap.h>
#include <wx/rawbmp.h>

#include "rgb_color.h"

#ifdef __WXGTK3__
typedef struct _cairo cairo_t;
#endif

// Where each channel sits in a 4-byte pixel. Surfaces keep their pixels in
// the toolkit's own drawing form (a 32-bit word holding A, R, G, B from the
// top byte down), so that copying a back buffer to the screen converts
// nothing; the bytes are read as plain, not premultiplied, colour.
#if defined(__WXGTK3__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
enum { PIXEL_R = 2, PIXEL_G = 1, PIXEL_B = 0, PIXEL_A = 3 };
#elif defined(__WXGTK3__)
enum { PIXEL_R = 1, PIXEL_G = 2, PIXEL_B = 3, PIXEL_A = 0 };
#else
enum { PIXEL_R = 0, PIXEL_G = 1, PIXEL_B = 2, PIXEL_A = 3 };
#endif

// Direct access to a 32-bit bitmap's pixels, rows of 4-byte pixels with
// the stride the toolkit reports. The data is handed back (and the toolkit
// told it changed) when this goes away. A bitmap without alpha is refused.
class bitmap_pixels
{
 public:
  explicit bitmap_pixels(const wxBitmap &bitmap);
  ~bitmap_pixels();
  bitmap_pixels(const bitmap_pixels &) = delete;
  bitmap_pixels &operator=(const bitmap_pixels &) = delete;
  bool ok() const { return base != nullptr; }
  unsigned char *at(long long x, long long y) const { return base + (ptrdiff_t)y * stride + (ptrdiff_t)x * 4; }
  int row_stride() const { return stride; }
  int width() const { return pixel_width; }
  int height() const { return pixel_height; }

 private:
  int pixel_width;
  int pixel_height;
#ifdef __WXGTK3__
  cairo_t *context;
#else
  wxAlphaPixelData data;
#endif
  unsigned char *base;
  int stride;
};

// Colour components are taken as 0 to 255: only their low 8 bits count.
inline int channel(int value) { return value & 255; }

inline void put_rgb(unsigned char *p, const rgb_color &c)
{
  p[PIXEL_R] = (unsigned char)c.r;
  p[PIXEL_G] = (unsigned char)c.g;
  p[PIXEL_B] = (unsigned char)c.b;
}

inline rgb_color get_rgb(const unsigned char *p) { return rgb_color{p[PIXEL_R], p[PIXEL_G], p[PIXEL_B]}; }

// Logs a pixel-data failure of the named operation at log level 2 and above.
void log_pixel_failure(const char *message);

#endif
