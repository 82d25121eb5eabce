// The glyph layer against the drawing surface itself: glyphs placed on it
// and then put over a background give the very pixels that blitting the
// same glyphs over that background gives, including glyphs cut at the
// edges and a glyph blended over a selected one; a pixel two glyphs blend
// over the background is refused, so the caller draws the text instead.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "bitmap_pixels.h"
#include "glyph_font.h"
#include "glyph_layer.h"
#include "zorv_bitmap.h"

namespace
{
// A glyph of w x h whose coverage runs through every value, with empty
// rows above and below its ink.
zorv_glyph_coverage ramp_glyph(int w, int h, int seed)
{
  zorv_glyph_coverage g;
  g.width = w;
  g.height = h;
  g.ink_top = 1;
  g.ink_bottom = h - 1;
  g.cover.assign((size_t)w * h, 0);
  for (int y = g.ink_top; y < g.ink_bottom; y++)
    for (int x = 0; x < w; x++)
      g.cover[(size_t)y * w + x] = (unsigned char)((seed + 37 * x + 101 * y) % 256);
  return g;
}

struct placed
{
  int x, y;
  rgb_color fg;
  int selected;
};

bool same_pixels(const zorv_bitmap &a, const zorv_bitmap &b)
{
  bitmap_pixels pa(a), pb(b);
  if (!pa.ok() || !pb.ok())
    return false;
  for (int y = 0; y < pa.height(); y++)
    if (memcmp(pa.at(0, y), pb.at(0, y), (size_t)pa.width() * 4) != 0)
      return false;
  return true;
}
}  // namespace

TEST(GlyphLayer, GivesThePixelsOfTheGlyphsBlittedOverEachBackground)
{
  const int w = 40, h = 24;
  zorv_glyph_coverage glyph = ramp_glyph(9, 14, 3);
  const rgb_color selection = {64, 64, 64};
  struct
  {
    const char *what;
    std::vector<placed> glyphs;
    int exact;
  } cases[] = {
      {"side by side", {{1, 2, {255, 85, 85}, 0}, {10, 2, {0, 170, 0}, 0}, {19, 2, {170, 136, 0}, 1}}, 1},
      {"cut at every edge", {{-4, -5, {255, 255, 255}, 0}, {35, 18, {0, 0, 204}, 1}, {-3, 16, {1, 2, 3}, 0}}, 1},
      {"over a selected glyph", {{5, 5, {170, 0, 204}, 1}, {5, 12, {255, 255, 85}, 0}}, 1},
      {"a selected glyph over another", {{5, 5, {170, 0, 204}, 0}, {7, 9, {255, 255, 85}, 1}}, 1},
      {"two blends over the background", {{5, 5, {170, 0, 204}, 0}, {5, 9, {255, 255, 85}, 0}}, 0},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.what);
    glyph_layer layer;
    layer.begin(w, h);
    for (const placed &p : c.glyphs)
      layer.add_glyph(glyph, p.x, p.y, p.fg, p.selected ? &selection : nullptr);
    layer.finish();
    EXPECT_EQ(c.exact, layer.exact());
    for (rgb_color background : {rgb_color{0, 0, 0}, rgb_color{255, 128, 0}, rgb_color{16, 32, 64}})
    {
      zorv_bitmap drawn(w, h), composed(w, h);
      drawn.Clear(background);
      {
        bitmap_pixels px(drawn);
        ASSERT_TRUE(px.ok());
        for (const placed &p : c.glyphs)
          blit_glyph(px, glyph, p.x, p.y, p.fg, p.selected ? &selection : nullptr);
      }
      composed.Clear(rgb_color{9, 9, 9});
      int done;
      {
        bitmap_pixels px(composed);
        done = layer.composite(px, background);
      }
      EXPECT_EQ(c.exact, done);
      if (done)
      {
        EXPECT_TRUE(same_pixels(drawn, composed)) << background.r << "," << background.g << "," << background.b;
      }
    }
  }
}

TEST(GlyphLayer, RefusesASurfaceOfAnotherSize)
{
  zorv_glyph_coverage glyph = ramp_glyph(5, 6, 0);
  glyph_layer layer;
  layer.begin(20, 10);
  layer.add_glyph(glyph, 2, 2, rgb_white, nullptr);
  layer.finish();
  zorv_bitmap other(21, 10);
  bitmap_pixels px(other);
  EXPECT_EQ(0, layer.composite(px, rgb_black));
  layer.release();
  EXPECT_EQ(0u, layer.size());
  EXPECT_EQ(0, layer.exact());
}
