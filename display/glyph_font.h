#ifndef DISPLAY_GLYPH_FONT_H
#define DISPLAY_GLYPH_FONT_H

#include <wx/font.h>

// A font with its printable glyphs drawn once, ready to copy onto bitmaps.
class zorv_glyph_font
{
 public:
  zorv_glyph_font(int point_size, wxFontFamily family, wxFontStyle style, wxFontWeight weight,
                  bool underlined, const wxString &face_name, wxFontEncoding encoding);
  wxFont font;
};

extern zorv_glyph_font *text_font;
extern zorv_glyph_font *button_font_small;
extern zorv_glyph_font *button_font_large;

#endif
