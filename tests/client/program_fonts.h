#ifndef TESTS_CLIENT_PROGRAM_FONTS_H
#define TESTS_CLIENT_PROGRAM_FONTS_H

#include "app.h"
#include "glyph_font.h"

// The program's three fonts as start-up makes them, the face pinned so
// that glyph measures are stable; made once per test program.
inline void make_program_fonts()
{
  const wxString face = "DejaVu Sans Mono";
  if (!text_font)
    text_font = new zorv_glyph_font(text_font_size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                                    false, face, wxFONTENCODING_DEFAULT);
  if (!button_font_small)
    button_font_small = new zorv_glyph_font(6, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                                            face, wxFONTENCODING_DEFAULT);
  if (!button_font_large)
    button_font_large = new zorv_glyph_font(8, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                                            face, wxFONTENCODING_DEFAULT);
}

#endif
