#ifndef DISPLAY_TOOLKIT_TEXT_CLIP_H
#define DISPLAY_TOOLKIT_TEXT_CLIP_H

#include "rgb_color.h"

class zorv_bitmap;
class zorv_glyph_font;

// How many leading bytes of the text fit in width pixels of the font
// (bytes without a glyph take no room); 0 for a nullptr text or no room.
int glyph_text_fit(const zorv_glyph_font &font, const char *text, int width);

// Draws over the existing pixels the leading part of the text that fits
// between x and right (inclusive): a text from the game never spills into
// its neighbours' area, however long it is.
void draw_text_within(zorv_bitmap &surface, const zorv_glyph_font &font, const char *text, int x, int y, int right,
                      const rgb_color &color);

#endif
