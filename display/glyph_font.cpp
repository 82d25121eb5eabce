/*
 * Defines the three shared glyph-font pointers, which start NULL, and a constructor that passes
 * all its arguments on to the font it initialises.
 */
#include "glyph_font.h"

zorv_glyph_font *text_font = NULL;
zorv_glyph_font *button_font_small = NULL;
zorv_glyph_font *button_font_large = NULL;

zorv_glyph_font::zorv_glyph_font(int point_size, wxFontFamily family, wxFontStyle style,
                                 wxFontWeight weight, bool underlined, const wxString &face_name,
                                 wxFontEncoding encoding)
    : font(point_size, family, style, weight, underlined, face_name, encoding)
{
}
