// A bitmap the client draws on pixel by pixel. Index, in file order:
//   Pixel access            bitmap_pixels (the drawing surface's own pixels),
//                           paint_onto (the surface to the screen as it stands)
//   Clipping and blending   log_pixel_failure, clip_copy, copies_nothing,
//                           order_on_surface, blend
//   Whole bitmap            ConvertToImage, make_empty, copy_from
//   Pixels and shapes       SetPixel, Clear, ClearAlpha, DrawFilledRectangle,
//                           the gradient rectangles, DrawFilledCircle
//   Other bitmaps on it     DrawBitmapIgnoreAlpha, DrawBitmapUseAlpha
//   Text                    DrawTextGlyph(Transparent), DrawText(Transparent),
//                           blit_glyph, draw_text, GetTextExtent
#include "zorv_bitmap.h"

#include <math.h>
#include <string.h>

#include <algorithm>

#include "bitmap_pixels.h"
#include "debug_log.h"
#include "glyph_font.h"

#ifdef __WXGTK3__
// The few calls of the toolkit's drawing library that reach a surface's
// pixels; its headers are not needed for anything else.
extern "C" {
typedef struct _cairo_surface cairo_surface_t;
cairo_surface_t *cairo_get_target(cairo_t *cr);
void cairo_destroy(cairo_t *cr);
int cairo_surface_get_type(cairo_surface_t *surface);
void cairo_surface_flush(cairo_surface_t *surface);
void cairo_surface_mark_dirty(cairo_surface_t *surface);
int cairo_image_surface_get_format(cairo_surface_t *surface);
unsigned char *cairo_image_surface_get_data(cairo_surface_t *surface);
int cairo_image_surface_get_width(cairo_surface_t *surface);
int cairo_image_surface_get_height(cairo_surface_t *surface);
int cairo_image_surface_get_stride(cairo_surface_t *surface);
void cairo_set_source_surface(cairo_t *cr, cairo_surface_t *surface, double x, double y);
void cairo_paint(cairo_t *cr);
void cairo_save(cairo_t *cr);
void cairo_restore(cairo_t *cr);
typedef struct _cairo_pattern cairo_pattern_t;
cairo_pattern_t *cairo_get_source(cairo_t *cr);
void cairo_pattern_set_filter(cairo_pattern_t *pattern, int filter);
}

namespace
{
const int surface_type_image = 0;
const int filter_nearest = 3;  // CAIRO_FILTER_NEAREST
const int format_argb32 = 0;
}  // namespace

// The bitmap's own drawing surface: the toolkit paints it to the screen as
// it stands, where the raw pixel access of a toolkit bitmap would convert
// the whole surface on every paint.
bitmap_pixels::bitmap_pixels(const wxBitmap &bitmap)
    : pixel_width(0), pixel_height(0), context(nullptr), base(nullptr), stride(0)
{
  if (!bitmap.IsOk() || bitmap.GetDepth() != 32)
    return;
  context = bitmap.CairoCreate();
  if (!context)
    return;
  cairo_surface_t *surface = cairo_get_target(context);
  if (cairo_surface_get_type(surface) != surface_type_image ||
      cairo_image_surface_get_format(surface) != format_argb32)
  {
    cairo_destroy(context);
    context = nullptr;
    return;
  }
  cairo_surface_flush(surface);
  base = cairo_image_surface_get_data(surface);
  stride = cairo_image_surface_get_stride(surface);
  pixel_width = cairo_image_surface_get_width(surface);
  pixel_height = cairo_image_surface_get_height(surface);
}

bitmap_pixels::~bitmap_pixels()
{
  if (!context)
    return;
  cairo_surface_mark_dirty(cairo_get_target(context));
  cairo_destroy(context);
}

bool zorv_bitmap::paint_onto(cairo_t *cr) const
{
  cairo_t *own = IsOk() && cr ? CairoCreate() : nullptr;
  if (!own)
    return false;
  cairo_save(cr);
  cairo_set_source_surface(cr, cairo_get_target(own), 0, 0);
  // On a scaled screen each pixel becomes a block of its own colour, as
  // the toolkit draws a bitmap: a smoothing filter would blend the edge
  // pixels with whatever the screen held under the window before.
  cairo_pattern_set_filter(cairo_get_source(cr), filter_nearest);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_destroy(own);
  return true;
}
#else
bool zorv_bitmap::paint_onto(cairo_t *) const { return false; }

bitmap_pixels::bitmap_pixels(const wxBitmap &bitmap)
    : pixel_width(0), pixel_height(0), data(const_cast<wxBitmap &>(bitmap)), base(nullptr), stride(0)
{
  if (!bitmap.IsOk() || !data)
    return;
  wxAlphaPixelData::Iterator origin(data);
  base = (unsigned char *)origin.m_ptr;
  stride = data.GetRowStride();
  pixel_width = data.GetWidth();
  pixel_height = data.GetHeight();
}

bitmap_pixels::~bitmap_pixels() {}
#endif

void log_pixel_failure(const char *message)
{
  if (zorv_get_log_level() > 1)
    zorv_client_debug_log("%s", message);
}

namespace
{
// The part of a source of sw x sh placed at (x, y) that lies on a surface.
struct clipped_copy
{
  long long src_x, src_y, dst_x, dst_y, w, h;
};

bool copies_nothing(const clipped_copy &c) { return c.w <= 0 || c.h <= 0; }

clipped_copy clip_copy(int sw, int sh, long long x, long long y, int dw, int dh)
{
  clipped_copy c;
  c.src_x = x < 0 ? -x : 0;
  c.src_y = y < 0 ? -y : 0;
  c.dst_x = x + c.src_x;
  c.dst_y = y + c.src_y;
  c.w = std::min((long long)sw - c.src_x, (long long)dw - c.dst_x);
  c.h = std::min((long long)sh - c.src_y, (long long)dh - c.dst_y);
  return c;
}

// Puts a rectangle's corners in order; false when it lies wholly off a
// surface of width x height.
bool order_on_surface(int *x1, int *y1, int *x2, int *y2, int width, int height)
{
  if (*x1 > *x2)
    std::swap(*x1, *x2);
  if (*y1 > *y2)
    std::swap(*y1, *y2);
  return !(*x2 < 0 || *y2 < 0 || *x1 >= width || *y1 >= height);
}

rgb_color masked(const rgb_color &c) { return rgb_color{channel(c.r), channel(c.g), channel(c.b)}; }

// (a x (255 - c) + b x c) / 256 for each channel.
inline void blend(unsigned char *p, const rgb_color &a, const rgb_color &b, int c)
{
  p[PIXEL_R] = (unsigned char)((a.r * (255 - c) + b.r * c) / 256);
  p[PIXEL_G] = (unsigned char)((a.g * (255 - c) + b.g * c) / 256);
  p[PIXEL_B] = (unsigned char)((a.b * (255 - c) + b.b * c) / 256);
}
}  // namespace

zorv_bitmap::zorv_bitmap() { make_empty(16, 16); }

zorv_bitmap::zorv_bitmap(int w, int h) { make_empty(w, h); }

// An image with alpha is copied into a surface of the drawing form, its
// colours kept as they are; one without stays as the toolkit makes it.
zorv_bitmap::zorv_bitmap(const wxImage &image)
{
  if (!image.IsOk() || !image.HasAlpha())
  {
    wxBitmap::operator=(wxBitmap(image));
    return;
  }
  make_empty(image.GetWidth(), image.GetHeight());
  bitmap_pixels px(*this);
  if (!px.ok())
    return;
  const unsigned char *rgb = image.GetData(), *alpha = image.GetAlpha();
  for (int y = 0; y < px.height(); y++)
  {
    unsigned char *p = px.at(0, y);
    for (int x = 0; x < px.width(); x++, p += 4, rgb += 3)
    {
      put_rgb(p, rgb_color{rgb[0], rgb[1], rgb[2]});
      p[PIXEL_A] = *alpha++;
    }
  }
}

wxImage zorv_bitmap::ConvertToImage() const
{
  bitmap_pixels px(*this);
  if (!px.ok())
    return wxBitmap::ConvertToImage();
  wxImage image(px.width(), px.height(), false);
  image.InitAlpha();
  unsigned char *rgb = image.GetData(), *alpha = image.GetAlpha();
  for (int y = 0; y < px.height(); y++)
  {
    const unsigned char *p = px.at(0, y);
    for (int x = 0; x < px.width(); x++, p += 4)
    {
      *rgb++ = p[PIXEL_R];
      *rgb++ = p[PIXEL_G];
      *rgb++ = p[PIXEL_B];
      *alpha++ = p[PIXEL_A];
    }
  }
  return image;
}

zorv_bitmap::zorv_bitmap(const zorv_bitmap &other) : wxBitmap() { copy_from(other); }

void zorv_bitmap::make_empty(int w, int h)
{
  // The toolkit refuses empty bitmaps; a surface is at least one pixel.
  Create(w < 1 ? 1 : w, h < 1 ? 1 : h, 32);
  ClearAlpha();
}

void zorv_bitmap::copy_from(const wxBitmap &other)
{
  if (!other.IsOk())
  {
    make_empty(16, 16);
    return;
  }
  if (&other == this)
    return;
  bitmap_pixels src(other);
  if (!src.ok())
  {
    // Without alpha the toolkit's own copy keeps the depth.
    wxBitmap::operator=(other.GetSubBitmap(wxRect(0, 0, other.GetWidth(), other.GetHeight())));
    return;
  }
  Create(src.width(), src.height(), 32);
  bitmap_pixels dst(*this);
  if (!dst.ok())
    return;
  for (int y = 0; y < src.height(); y++)
    memcpy(dst.at(0, y), src.at(0, y), (size_t)src.width() * 4);
}

void zorv_bitmap::SetPixel(int x, int y, const rgb_color &color) { SetPixel(x, y, color.r, color.g, color.b); }

void zorv_bitmap::SetPixel(int x, int y, int r, int g, int b)
{
  bitmap_pixels px(*this);
  if (!px.ok() || x < 0 || y < 0 || x >= px.width() || y >= px.height())
    return;
  put_rgb(px.at(x, y), rgb_color{r, g, b});
}

void zorv_bitmap::Clear(const rgb_color &color)
{
  bitmap_pixels px(*this);
  if (!px.ok())
  {
    log_pixel_failure("Error in zorv_bitmap::Clear(), pixel data failed?\n");
    return;
  }
  fill_rectangle(0, 0, px.width() - 1, px.height() - 1, color, "Error in zorv_bitmap::Clear(), pixel data failed?\n");
}

void zorv_bitmap::ClearAlpha()
{
  bitmap_pixels px(*this);
  if (!px.ok())
  {
    log_pixel_failure("Error in zorv_bitmap::ClearAlpha(), pixel data failed?\n");
    return;
  }
  for (int y = 0; y < px.height(); y++)
  {
    unsigned char *p = px.at(0, y);
    for (int x = 0; x < px.width(); x++, p += 4)
      p[PIXEL_A] = 255;
  }
}

void zorv_bitmap::DrawFilledRectangle(int x1, int y1, int x2, int y2, const rgb_color &color)
{
  fill_rectangle(x1, y1, x2, y2, color, "Error in zorv_bitmap::DrawFilledRectangle(), pixel data failed?\n");
}

void zorv_bitmap::fill_rectangle(int x1, int y1, int x2, int y2, const rgb_color &color, const char *failure)
{
  bitmap_pixels px(*this);
  if (!px.ok())
  {
    log_pixel_failure(failure);
    return;
  }
  if (!order_on_surface(&x1, &y1, &x2, &y2, px.width(), px.height()))
    return;
  int left = std::max(x1, 0), right = std::min(x2, px.width() - 1);
  int top = std::max(y1, 0), bottom = std::min(y2, px.height() - 1);
  unsigned char pixel[4];
  put_rgb(pixel, color);
  pixel[PIXEL_A] = 255;
  // One row is filled pixel by pixel and copied to the others whole: a
  // panel clears its whole surface at every paint.
  unsigned char *first = px.at(left, top);
  size_t row = (size_t)(right - left + 1) * 4;
  for (size_t i = 0; i < row; i += 4)
    memcpy(first + i, pixel, 4);
  for (int y = top + 1; y <= bottom; y++)
    memcpy(px.at(left, y), first, row);
}

void zorv_bitmap::DrawXGradientRectangle(int x1, int y1, int x2, int y2, const rgb_color &color1,
                                         const rgb_color &color2)
{
  gradient_rectangle(x1, y1, x2, y2, color1, color2, true);
}

void zorv_bitmap::DrawYGradientRectangle(int x1, int y1, int x2, int y2, const rgb_color &color1,
                                         const rgb_color &color2)
{
  gradient_rectangle(x1, y1, x2, y2, color1, color2, false);
}

// The colour runs in 8.8 fixed point; each drawn column (or row) adds one
// step before it is drawn, so the far colour itself is never reached.
void zorv_bitmap::gradient_rectangle(int x1, int y1, int x2, int y2, const rgb_color &color1,
                                     const rgb_color &color2, bool along_x)
{
  bitmap_pixels px(*this);
  if (!px.ok())
  {
    log_pixel_failure(along_x ? "Error in zorv_bitmap::DrawXGradientRectangle(), pixel data failed?\n"
                              : "Error in zorv_bitmap::DrawYGradientRectangle(), pixel data failed?\n");
    return;
  }
  if (!order_on_surface(&x1, &y1, &x2, &y2, px.width(), px.height()))
    return;
  rgb_color a = masked(color1), b = masked(color2);
  long long n = along_x ? (long long)x2 - x1 + 2 : (long long)y2 - y1 + 2;
  long long acc[3] = {a.r * 256LL, a.g * 256LL, a.b * 256LL};
  long long step[3] = {(b.r - a.r) * 256LL / n, (b.g - a.g) * 256LL / n, (b.b - a.b) * 256LL / n};
  int left = std::max(x1, 0), right = std::min(x2, px.width() - 1);
  int top = std::max(y1, 0), bottom = std::min(y2, px.height() - 1);
  int lines = along_x ? right - left + 1 : bottom - top + 1;
  for (int i = 0; i < lines; i++)
  {
    for (int c = 0; c < 3; c++)
      acc[c] += step[c];
    rgb_color shade{(int)(acc[0] >> 8), (int)(acc[1] >> 8), (int)(acc[2] >> 8)};
    if (along_x)
      for (int y = top; y <= bottom; y++)
        put_rgb(px.at(left + i, y), shade);
    else
    {
      unsigned char *p = px.at(left, top + i);
      for (int x = left; x <= right; x++, p += 4)
        put_rgb(p, shade);
    }
  }
}

// Rows from cy - r to cy + r, each half as wide as the square root of
// r x (r + 1) - dy x dy, in 64 bits so large radii never overflow.
void zorv_bitmap::DrawFilledCircle(int cx, int cy, int radius, const rgb_color &color)
{
  bitmap_pixels px(*this);
  if (!px.ok())
  {
    log_pixel_failure("Error in zorv_bitmap::DrawFilledCircle(), pixel data failed?\n");
    return;
  }
  long long r = radius < 0 ? 0 : radius;
  if ((long long)cy - r >= px.height() || (long long)cy + r < 0)
    return;
  long long first = std::max((long long)cy - r, 0LL), last = std::min((long long)cy + r, (long long)px.height() - 1);
  for (long long y = first; y <= last; y++)
  {
    long long q = std::max(r * (r + 1) - (y - cy) * (y - cy), 0LL);
    long long half = (long long)sqrt((double)q);
    while (half * half > q)
      half--;
    while ((half + 1) * (half + 1) <= q)
      half++;
    long long left = cx - half, right = cx + half;
    if (right < 0 || left >= px.width())
      continue;
    left = std::max(left, 0LL);
    right = std::min(right, (long long)px.width() - 1);
    unsigned char *p = px.at(left, y);
    for (long long x = left; x <= right; x++, p += 4)
    {
      put_rgb(p, color);
      p[PIXEL_A] = 255;
    }
  }
}

// Takes both bitmaps' pixels, clips the source placed at (x, y) to this
// surface and hands every covered pair of pixels to per_pixel(src, dst).
template <typename F>
static void for_each_placed_pixel(zorv_bitmap &dest, const wxBitmap &source, int x, int y,
                                  const char *dest_failure, const char *src_failure, F per_pixel)
{
  bitmap_pixels dst(dest);
  if (!dst.ok())
  {
    log_pixel_failure(dest_failure);
    return;
  }
  bitmap_pixels src(source);
  if (!src.ok())
  {
    log_pixel_failure(src_failure);
    return;
  }
  clipped_copy c = clip_copy(src.width(), src.height(), x, y, dst.width(), dst.height());
  if (copies_nothing(c))
    return;
  for (long long row = 0; row < c.h; row++)
  {
    const unsigned char *s = src.at(c.src_x, c.src_y + row);
    unsigned char *d = dst.at(c.dst_x, c.dst_y + row);
    for (long long i = 0; i < c.w; i++, s += 4, d += 4)
      per_pixel(s, d);
  }
}

void zorv_bitmap::DrawBitmapIgnoreAlpha(const wxBitmap &source, int x, int y)
{
  for_each_placed_pixel(*this, source, x, y,
                        "Error in zorv_bitmap::DrawBitmapIgnoreAlpha(), pixel data dest failed?\n",
                        "Error in zorv_bitmap::DrawBitmapIgnoreAlpha(), pixel data src failed?\n",
                        [](const unsigned char *s, unsigned char *d) { memmove(d, s, 4); });
}

// The source colour scaled by its alpha; the destination is not read.
void zorv_bitmap::DrawBitmapUseAlpha(const wxBitmap &source, int x, int y)
{
  for_each_placed_pixel(*this, source, x, y,
                        "Error in zorv_bitmap::DrawBitmapUseAlpha(), pixel data dest failed?\n",
                        "Error in zorv_bitmap::DrawBitmapUseAlpha(), pixel data src failed?\n",
                        [](const unsigned char *s, unsigned char *d) {
                          for (int k : {PIXEL_R, PIXEL_G, PIXEL_B})
                            d[k] = (unsigned char)((s[k] * s[PIXEL_A]) >> 8);
                        });
}

// A glyph's green byte is its coverage of the pixel.
void zorv_bitmap::DrawTextGlyph(const zorv_bitmap &glyph, int x, int y, const rgb_color &foreground,
                                const rgb_color &background)
{
  rgb_color fg = masked(foreground), bg = masked(background);
  for_each_placed_pixel(*this, glyph, x, y, "Error in zorv_bitmap::DrawTextGlyph(), pixel data dest failed?\n",
                        "Error in zorv_bitmap::DrawTextGlyph(), pixel data src failed?\n",
                        [&](const unsigned char *s, unsigned char *d) {
                          if (s[PIXEL_G] == 0)
                            put_rgb(d, bg);
                          else
                            blend(d, bg, fg, s[PIXEL_G]);
                        });
}

void zorv_bitmap::DrawTextGlyphTransparent(const zorv_bitmap &glyph, int x, int y, const rgb_color &foreground)
{
  rgb_color fg = masked(foreground);
  for_each_placed_pixel(*this, glyph, x, y,
                        "Error in zorv_bitmap::DrawTextGlyphTransparent(), pixel data dest failed?\n",
                        "Error in zorv_bitmap::DrawTextGlyphTransparent(), pixel data src failed?\n",
                        [&](const unsigned char *s, unsigned char *d) {
                          if (s[PIXEL_G] != 0)
                            blend(d, get_rgb(d), fg, s[PIXEL_G]);
                        });
}

void zorv_bitmap::DrawText(const zorv_glyph_font &font, const char *text, int x, int y,
                           const rgb_color &foreground, const rgb_color &background)
{
  draw_text(font, text, x, y, foreground, &background);
}

void zorv_bitmap::DrawTextTransparent(const zorv_glyph_font &font, const char *text, int x, int y,
                                      const rgb_color &foreground)
{
  draw_text(font, text, x, y, foreground, nullptr);
}

void blit_glyph(const bitmap_pixels &px, const zorv_glyph_coverage &glyph, int x, int y,
                const rgb_color &foreground, const rgb_color *background)
{
  int first_row = background ? 0 : glyph.ink_top, end_row = background ? glyph.height : glyph.ink_bottom;
  clipped_copy c = clip_copy(glyph.width, end_row - first_row, x, (long long)y + first_row, px.width(), px.height());
  if (copies_nothing(c))
    return;
  rgb_color fg = masked(foreground);
  rgb_color bg = background ? masked(*background) : rgb_black;
  for (long long row = 0; row < c.h; row++)
  {
    const unsigned char *s = &glyph.cover[(size_t)(first_row + c.src_y + row) * glyph.width + c.src_x];
    unsigned char *d = px.at(c.dst_x, c.dst_y + row);
    for (long long i = 0; i < c.w; i++, d += 4)
    {
      int cover = s[i];
      if (background)
      {
        if (cover == 0)
          put_rgb(d, bg);
        else
          blend(d, bg, fg, cover);
      }
      else if (cover != 0)
        blend(d, get_rgb(d), fg, cover);
    }
  }
}

// One glyph per byte, looked up by its low 7 bits; bytes without a glyph
// are skipped without advancing. Stops once past the right edge. The
// pixels are taken once for the whole text.
void zorv_bitmap::draw_text(const zorv_glyph_font &font, const char *text, int x, int y,
                            const rgb_color &foreground, const rgb_color *background)
{
  int width = GetWidth();
  if (!text || y > GetHeight() || x > width)
    return;
  bitmap_pixels px(*this);
  if (!px.ok())
  {
    log_pixel_failure(background ? "Error in zorv_bitmap::DrawTextGlyph(), pixel data dest failed?\n"
                                 : "Error in zorv_bitmap::DrawTextGlyphTransparent(), pixel data dest failed?\n");
    return;
  }
  for (const unsigned char *p = (const unsigned char *)text; *p && x < width; p++)
  {
    const zorv_glyph_coverage *glyph = font.coverage(*p & 127);
    if (!glyph)
      continue;
    blit_glyph(px, *glyph, x, y, foreground, background);
    x += glyph->width;
  }
}

void zorv_bitmap::GetTextExtent(const zorv_glyph_font &font, const char *text, int *width, int *height) const
{
  font.GetTextExtent(text, width, height);
}
