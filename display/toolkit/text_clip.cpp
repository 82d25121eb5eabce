/*
 * Counts how many leading bytes of a text fit a pixel width, adding glyph widths until the next
 * would overrun, then draws only that prefix.
 */
#include "text_clip.h"

#include <string.h>

#include "glyph_font.h"
#include "text_buffer.h"
#include "zorv_bitmap.h"

int glyph_text_fit(const zorv_glyph_font &font, const char *text, int width)
{
  if (!text || width <= 0)
    return 0;
  int used = 0, n = 0;
  for (; text[n]; n++)
  {
    int w = 0;
    font.GetGlyphExtent((unsigned char)text[n] & 127, &w, nullptr);
    if (used + w > width)
      break;
    used += w;
  }
  return n;
}

void draw_text_within(zorv_bitmap &surface, const zorv_glyph_font &font, const char *text, int x, int y, int right,
                      const rgb_color &color)
{
  // right - x + 1 counts both edge columns, so x 10 and right 19 give a width of 10 pixels.
  int n = glyph_text_fit(font, text, right - x + 1);
  if (n <= 0)
    return;
  // The whole text fits, so it is drawn from the caller's string without copying the prefix.
  if (!text[n])
  {
    surface.DrawTextTransparent(font, text, x, y, color);
    return;
  }
  zorv_text_buffer part;
  part.clear();
  for (int i = 0; i < n; i++)
    part.append_char(text[i]);
  surface.DrawTextTransparent(font, part.text(), x, y, color);
}
