#ifndef TESTS_SUPPORT_TYPING_FONTS_H
#define TESTS_SUPPORT_TYPING_FONTS_H

#include <memory>

#include "glyph_font.h"
#include "themes.h"

// The program's text and large button fonts (pinned to DejaVu Sans Mono)
// and the Blue theme, as start-up makes them; made once per test program.
// The fonts are kept here to the end: a later start-up in the same program
// points the live fonts at its own.
inline void make_typing_fonts_and_theme()
{
  static std::unique_ptr<zorv_glyph_font> typing_text, typing_button;
  if (!text_font)
  {
    typing_text = std::make_unique<zorv_glyph_font>(8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                                                    false, "DejaVu Sans Mono", wxFONTENCODING_DEFAULT);
    text_font = typing_text.get();
  }
  if (!button_font_large)
  {
    typing_button = std::make_unique<zorv_glyph_font>(8, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL,
                                                      wxFONTWEIGHT_NORMAL, false, "DejaVu Sans Mono",
                                                      wxFONTENCODING_DEFAULT);
    button_font_large = typing_button.get();
  }
  if (!current_button_theme)
  {
    create_all_themes();
    select_button_theme(THEME_INDEX_BLUE);
  }
}

#endif
