// The main window's background picture: its styles painted with the
// current background theme. The window's own side (rebuilding it, painting
// it, the logo and web address in a free corner and the click on them) is
// main_window_background.cpp.
#include "main_background.h"

#include <stdio.h>

#include "random.h"
#include "themes.h"
#include "zorv_bitmap.h"

zorv_random background_random;

namespace
{
const rgb_color black = {0, 0, 0};

const background_theme &theme()
{
  static const background_theme fallback = {{128, 128, 128}, {64, 64, 64}, {32, 32, 32}};
  return current_background_theme ? *current_background_theme : fallback;
}

void restart_row(uint32_t seed)
{
  background_random.restore();
  background_random.mix_seed((int)seed);
}

// A 5-pixel stroke from the cell's corner in one of four directions.
void maze_stroke(zorv_bitmap *b, int x0, int y0, uint32_t r, const rgb_color &color)
{
  static const int dx[] = {5, 0, -5, 0};
  static const int dy[] = {0, 5, 0, -5};
  int d = (int)(r & 3);
  b->DrawLine(x0, y0, x0 + dx[d], y0 + dy[d], color);
}

void paint_maze(zorv_bitmap *b, int style, int w, int h)
{
  const background_theme &t = theme();
  for (int y0 = 0; y0 < h; y0 += 5)
  {
    restart_row(y0);
    for (int x0 = 0; x0 < w; x0 += 5)
    {
      uint32_t r = background_random.next();
      if (style == BACKGROUND_STYLE_MAZE1)
        maze_stroke(b, x0, y0, r, t.middle);
      else if (style == BACKGROUND_STYLE_MAZE3)
      {
        const rgb_color &color = (r & 2) ? t.middle : t.light;
        if (r & 1)
          b->DrawLine(x0, y0, x0 + 5, y0 + 5, color);
        else
          b->DrawLine(x0 + 5, y0, x0, y0 + 5, color);
      }
      else
        maze_stroke(b, x0, y0, r, (r & 0x1C) ? t.middle : t.light);
    }
  }
}

void paint_bubbles(zorv_bitmap *b, int w, int h)
{
  const background_theme &t = theme();
  int w16 = (w + 15) / 16 * 16;
  // The seeds run past 2^31 in tall windows: they wrap as 32-bit unsigned
  // numbers, which is what the generator mixes in.
  uint32_t pass_seed = 169135679u;
  for (int i = 1; i <= 4; i++, pass_seed += 137u)
  {
    const rgb_color &color = i <= 2 ? t.dark : (i == 3 ? t.middle : t.light);
    uint32_t row_seed = pass_seed;
    for (int y = 0; y < h; y += 16, row_seed += ((uint32_t)i + 1234566u) * 16u)
    {
      restart_row(row_seed);
      for (int x = -16; x <= w16 - 16; x += 16)
      {
        uint32_t a = background_random.next();
        uint32_t c2 = background_random.next();
        uint32_t c = background_random.next();
        int cx = x + (int)(a & 15), cy = y + (int)(c2 & 15);
        int s = (int)(c & 15) / 4;
        b->DrawFilledCircle(cx, cy, s + 2, color);
        b->DrawFilledCircle(cx, cy, s + 1, black);
      }
    }
  }
}

}  // namespace

void clear_to_black(zorv_bitmap *bitmap)
{
  if (bitmap)
    bitmap->Clear(black);
}

void clear_to_background(zorv_bitmap *bitmap)
{
  if (bitmap)
    bitmap->Clear(theme().dark);
}

void paint_background(zorv_bitmap *bitmap, int style)
{
  if (!bitmap)
    return;
  if (style == BACKGROUND_STYLE_SOLID)
  {
    clear_to_background(bitmap);
    return;
  }
  clear_to_black(bitmap);
  int w = bitmap->GetWidth(), h = bitmap->GetHeight();
  if (style == BACKGROUND_STYLE_NONE)
    return;
  if (style == BACKGROUND_STYLE_BUBBLES)
    paint_bubbles(bitmap, w, h);
  else
    paint_maze(bitmap, style == BACKGROUND_STYLE_MAZE1 || style == BACKGROUND_STYLE_MAZE3 ? style
                                                                                        : BACKGROUND_STYLE_MAZE2,
               w, h);
}

int background_side(int client_side, int old_side)
{
  int side = client_side > old_side ? client_side : old_side;
  if (side < 0)
    side = 0;
  return side / 256 * 256 + 256;
}

int inside_link(int x, int y, int left, int top, int width, int height)
{
  return x > left && x < left + width && y > top && y < top + height;
}
