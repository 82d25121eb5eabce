/*
 * Builds a sparse list of the pixels that glyphs touch on one text surface, and later replays that
 * list over any background colour. begin sizes a per-pixel index, add_glyph records or blends each
 * touched pixel through at, finish drops the index and groups touched rows into areas, and
 * composite fills the background and writes the recorded pixels. A pixel that would need two
 * coverage blends clears is_exact; composite then refuses the layer and the caller draws the text
 * itself.
 */
#include "glyph_layer.h"

#include <string.h>

#include "bitmap_pixels.h"
#include "glyph_font.h"

namespace
{
// Pixels are kept with 16-bit coordinates.
const int LAYER_MAX_SIDE = 65535;

rgb_color masked(const rgb_color &c) { return rgb_color{channel(c.r), channel(c.g), channel(c.b)}; }

// (a x (255 - c) + b x c) / 256 for one channel: the blend of the drawing
// surface, so that the layer gives its pixels exactly.
inline int mix(int a, int b, int c) { return (a * (255 - c) + b * c) / 256; }
}  // namespace

void glyph_layer::begin(int w, int h)
{
  inks.clear();
  areas.clear();
  surface_width = w < 0 ? 0 : w;
  surface_height = h < 0 ? 0 : h;
  // Sides past 65535 would not fit ink's uint16_t coordinates, so such a layer is never exact and
  // gets no index.
  is_exact = surface_width <= LAYER_MAX_SIDE && surface_height <= LAYER_MAX_SIDE;
  index.assign(is_exact ? (size_t)surface_width * (size_t)surface_height : 0, -1);
}

glyph_layer::ink *glyph_layer::at(int x, int y, bool *fresh)
{
  int32_t &i = index[(size_t)y * (size_t)surface_width + (size_t)x];
  *fresh = i < 0;
  if (i < 0)
  {
    i = (int32_t)inks.size();
    // A new record starts black with cover 0; add_glyph then sets both.
    inks.push_back(ink{(uint16_t)x, (uint16_t)y, 0, 0, 0, 0});
  }
  return &inks[(size_t)i];
}

void glyph_layer::add_glyph(const zorv_glyph_coverage &glyph, int x, int y, const rgb_color &foreground,
                            const rgb_color *background)
{
  if (!is_exact)
    return;
  // Without a background only rows from ink_top to ink_bottom can hold ink; with one, every row of
  // the box is painted.
  int first_row = background ? 0 : glyph.ink_top, end_row = background ? glyph.height : glyph.ink_bottom;
  // The part of the glyph's rows that lies on the surface.
  long long sx = x < 0 ? -(long long)x : 0, sy = (long long)y + first_row < 0 ? -((long long)y + first_row) : 0;
  // Clip example: x = -3 and width 10 on a surface 100 wide give sx 3, dx 0 and w 7. The long long
  // arithmetic keeps these sums from overflowing int.
  long long dx = x + sx, dy = (long long)y + first_row + sy;
  long long w = (long long)glyph.width - sx, h = (long long)(end_row - first_row) - sy;
  if (w > surface_width - dx)
    w = surface_width - dx;
  if (h > surface_height - dy)
    h = surface_height - dy;
  if (w <= 0 || h <= 0)
    return;
  rgb_color fg = masked(foreground);
  rgb_color bg = background ? masked(*background) : rgb_black;
  for (long long row = 0; row < h; row++)
  {
    const unsigned char *s = &glyph.cover[(size_t)(first_row + sy + row) * glyph.width + sx];
    for (long long i = 0; i < w; i++)
    {
      int cover = s[i];
      if (!background && cover == 0)
        continue;
      bool fresh;
      ink *p = at((int)(dx + i), (int)(dy + row), &fresh);
      if (background)
      {
        // The selection background: a colour of its own.
        p->cover = 0;
        // Cover 255 from black towards 255 gives 65025 / 256 = 254, the same sum composite uses
        // for a blended pixel.
        p->r = (uint8_t)(cover ? mix(bg.r, fg.r, cover) : bg.r);
        p->g = (uint8_t)(cover ? mix(bg.g, fg.g, cover) : bg.g);
        p->b = (uint8_t)(cover ? mix(bg.b, fg.b, cover) : bg.b);
      }
      else if (fresh)
      {
        p->cover = (uint8_t)cover;
        p->r = (uint8_t)fg.r;
        p->g = (uint8_t)fg.g;
        p->b = (uint8_t)fg.b;
      }
      else if (p->cover == 0)
      {
        // Text over a pixel with a colour of its own folds into that colour, so the pixel stays
        // cover 0.
        p->r = (uint8_t)mix(p->r, fg.r, cover);
        p->g = (uint8_t)mix(p->g, fg.g, cover);
        p->b = (uint8_t)mix(p->b, fg.b, cover);
      }
      else
      {
        // A blend over a blend of the background: not one of the two forms.
        is_exact = 0;
        // The records made so far stay, but composite refuses the layer.
        return;
      }
    }
  }
}

void glyph_layer::finish()
{
  std::vector<int32_t>().swap(index);
  areas.clear();
  if (!is_exact)
    return;
  // The rightmost touched pixel of each row, -1 for none.
  std::vector<int> right((size_t)surface_height, -1);
  for (const ink &k : inks)
    if (k.x > right[k.y])
      right[k.y] = k.x;
  for (int y = 0; y < surface_height; y++)
  {
    if (right[(size_t)y] < 0)
      continue;
    // Consecutive touched rows share one area whose x2 is the widest row: rows 5 and 6 with
    // rightmost pixels 40 and 52 give {0, 5, 52, 6}.
    if (!areas.empty() && areas.back().y2 == y - 1)
    {
      areas.back().y2 = y;
      if (right[(size_t)y] > areas.back().x2)
        areas.back().x2 = right[(size_t)y];
    }
    else
      areas.push_back(area{0, y, right[(size_t)y], y});
  }
}

int glyph_layer::composite(const bitmap_pixels &px, const rgb_color &background, int rows_with_ink) const
{
  if (!is_exact || px.width() != surface_width || px.height() != surface_height || surface_width <= 0 ||
      surface_height <= 0)
    return 0;
  rgb_color bg = masked(background);
  std::vector<unsigned char> row((size_t)surface_width * 4);
  for (int x = 0; x < surface_width; x++)
  {
    put_rgb(&row[(size_t)x * 4], bg);
    row[(size_t)x * 4 + PIXEL_A] = 255;
  }
  // Areas come only from finish, as begin clears them, so this form needs finish to have run
  // first.
  if (rows_with_ink)
  {
    for (const area &a : areas)
      for (int y = a.y1; y <= a.y2; y++)
        memcpy(px.at(0, y), row.data(), row.size());
  }
  else
    for (int y = 0; y < surface_height; y++)
      memcpy(px.at(0, y), row.data(), row.size());
  // What the background contributes to each coverage, per channel.
  int tr[256], tg[256], tb[256];
  // Same sum as mix, computed once per coverage, so blended pixels match the blit to the bit.
  for (int c = 0; c < 256; c++)
  {
    tr[c] = bg.r * (255 - c);
    tg[c] = bg.g * (255 - c);
    tb[c] = bg.b * (255 - c);
  }
  for (const ink &k : inks)
  {
    unsigned char *p = px.at(k.x, k.y);
    if (k.cover == 0)
    {
      p[PIXEL_R] = k.r;
      p[PIXEL_G] = k.g;
      p[PIXEL_B] = k.b;
    }
    else
    {
      p[PIXEL_R] = (unsigned char)((tr[k.cover] + k.r * k.cover) / 256);
      p[PIXEL_G] = (unsigned char)((tg[k.cover] + k.g * k.cover) / 256);
      p[PIXEL_B] = (unsigned char)((tb[k.cover] + k.b * k.cover) / 256);
    }
  }
  return 1;
}

void glyph_layer::release()
{
  // Swapping with empty vectors frees their capacity, which clear would keep.
  std::vector<ink>().swap(inks);
  std::vector<area>().swap(areas);
  std::vector<int32_t>().swap(index);
  surface_width = surface_height = 0;
  is_exact = 0;
}
