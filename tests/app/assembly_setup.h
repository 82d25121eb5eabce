#ifndef TESTS_APP_ASSEMBLY_SETUP_H
#define TESTS_APP_ASSEMBLY_SETUP_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "app.h"
#include "config_dir.h"
#include "glyph_font.h"
#include "test_helpers.h"

// What the program's own assembly needs before its main window is built,
// as start-up prepares it, for the tests that build that assembly.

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

// The configuration directory in a HOME of the test program's own, set up
// once per process (the directory cannot change afterwards); its path in
// *dir.
inline void use_test_config_directory(std::string *dir)
{
  static temp_dir home;
  if (!zorv_client_get_config_directory() || !*zorv_client_get_config_directory())
  {
    setenv("HOME", home.path().c_str(), 1);
    ASSERT_TRUE(zorv_client_set_up_config_directory("Brenmoor"));
  }
  *dir = zorv_client_get_config_directory();
}

#endif
