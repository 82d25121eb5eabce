#ifndef TESTS_SUPPORT_TYPING_FONTS_H
#define TESTS_SUPPORT_TYPING_FONTS_H

#include "glyph_font.h"
#include "themes.h"

// The program's text and large button fonts (pinned to DejaVu Sans Mono)
// and the Blue theme, as start-up makes them; made once per test program.
inline void make_typing_fonts_and_theme()
{
  if (!text_font)
    text_font = new zorv_glyph_font(8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                                    "DejaVu Sans Mono", wxFONTENCODING_DEFAULT);
  if (!button_font_large)
    button_font_large = new zorv_glyph_font(8, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                                            false, "DejaVu Sans Mono", wxFONTENCODING_DEFAULT);
  if (!current_button_theme)
  {
    create_all_themes();
    select_button_theme(THEME_INDEX_BLUE);
  }
}

#endif
