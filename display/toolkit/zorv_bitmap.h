#ifndef DISPLAY_TOOLKIT_ZORV_BITMAP_H
#define DISPLAY_TOOLKIT_ZORV_BITMAP_H

#include <wx/bitmap.h>
#include <wx/image.h>

#include "rgb_color.h"

class zorv_glyph_font;
typedef struct _cairo cairo_t;

struct zorv_point
{
  int x;
  int y;
};

// Polygons take at most this many points less one.
#define ZORV_POLYGON_MAX_POINTS 1000

// The one drawing surface: a 32-bit bitmap with alpha whose operations work
// on the raw pixels. Every operation clips to the surface. Only the fills,
// ClearAlpha and DrawBitmapIgnoreAlpha write alpha; the rest write R, G, B.
class zorv_bitmap : public wxBitmap
{
 public:
  zorv_bitmap();  // 16 x 16
  zorv_bitmap(int w, int h);
  // Depth comes from the image, so images with alpha keep it.
  explicit zorv_bitmap(const wxImage &image);
  // An independent copy of the other bitmap's pixels.
  zorv_bitmap(const zorv_bitmap &other);
  zorv_bitmap &operator=(const zorv_bitmap &) = delete;
  void copy_from(const wxBitmap &other);
  // The pixels as they are stored, alpha included.
  wxImage ConvertToImage() const override;
  // Paints the bitmap at 0, 0 onto a drawing context of the toolkit (a
  // paint's); false when it cannot.
  bool paint_onto(cairo_t *cr) const;

  void SetPixel(int x, int y, const rgb_color &color);
  void SetPixel(int x, int y, int r, int g, int b);
  void Clear(const rgb_color &color);
  void ClearAlpha();
  void DrawFilledRectangle(int x1, int y1, int x2, int y2, const rgb_color &color);
  void DrawXGradientRectangle(int x1, int y1, int x2, int y2, const rgb_color &color1, const rgb_color &color2);
  void DrawYGradientRectangle(int x1, int y1, int x2, int y2, const rgb_color &color1, const rgb_color &color2);
  void DrawFilledCircle(int cx, int cy, int radius, const rgb_color &color);
  void DrawLine(int x1, int y1, int x2, int y2, const rgb_color &color);
  void DrawGradientLine(int x1, int y1, int x2, int y2, const rgb_color &color1, const rgb_color &color2);
  void DrawPolygon(int count, const zorv_point *points, int x_offset, int y_offset, const rgb_color &outline,
                   const rgb_color &fill);
  void DrawBitmapIgnoreAlpha(const wxBitmap &source, int x, int y);
  void DrawBitmapUseAlpha(const wxBitmap &source, int x, int y);
  void DrawTextGlyph(const zorv_bitmap &glyph, int x, int y, const rgb_color &foreground,
                     const rgb_color &background);
  void DrawTextGlyphTransparent(const zorv_bitmap &glyph, int x, int y, const rgb_color &foreground);
  void DrawText(const zorv_glyph_font &font, const char *text, int x, int y, const rgb_color &foreground,
                const rgb_color &background);
  void DrawTextTransparent(const zorv_glyph_font &font, const char *text, int x, int y,
                           const rgb_color &foreground);
  void GetTextExtent(const zorv_glyph_font &font, const char *text, int *width, int *height) const;

 private:
  void make_empty(int w, int h);
  void draw_text(const zorv_glyph_font &font, const char *text, int x, int y, const rgb_color &foreground,
                 const rgb_color *background);
  void fill_rectangle(int x1, int y1, int x2, int y2, const rgb_color &color, const char *failure);
  void gradient_rectangle(int x1, int y1, int x2, int y2, const rgb_color &color1, const rgb_color &color2,
                          bool along_x);
  // Lines with 64-bit end points, so offsets never overflow.
  void line(long long x1, long long y1, long long x2, long long y2, const rgb_color &color);
};

#endif
