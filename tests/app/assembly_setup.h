#ifndef TESTS_APP_ASSEMBLY_SETUP_H
#define TESTS_APP_ASSEMBLY_SETUP_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include <wx/app.h>

#include "app.h"
#include "config_dir.h"
#include "configured_themes.h"
#include "glyph_font.h"
#include "main_loop.h"
#include "test_main_hooks.h"
#include "client_assembly.h"
#include "system_config.h"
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

// The main loop booted once per test program.
inline void boot_main_loop_once()
{
  static int booted = 0;
  if (!booted)
  {
    ASSERT_TRUE(booted = zorv_server_main_boot(&test_hooks, nullptr, 0));
  }
}

// The live fonts (process-wide) as a window's test found them. A test that
// changes them (the size steps, a font dialog's choice) would otherwise
// leave every later test of its program drawing at its size: the close
// puts them back.
struct live_fonts_at_open
{
  wxFont text, small, large;
  int text_size = 0;
  int taken = 0;
};
inline live_fonts_at_open &fonts_at_open()
{
  static live_fonts_at_open fonts;
  return fonts;
}

inline void restore_live_font(zorv_glyph_font *font, const wxFont &was)
{
  if (font && was.IsOk() && font->GetNativeFontInfoDesc() != was.GetNativeFontInfoDesc())
    font->SetFromFont(was);
}

// The main window of a start on a HOME without a system file (the unnamed
// fresh record), built as start-up builds it.
inline client_assembly *open_fresh_window(main_window_parts &parts)
{
  live_fonts_at_open &fonts = fonts_at_open();
  fonts.taken = text_font && button_font_small && button_font_large;
  if (fonts.taken)
  {
    fonts.text = *text_font;
    fonts.small = *button_font_small;
    fonts.large = *button_font_large;
    fonts.text_size = text_font_size;
  }
  reset_system_config();
  VConfig::setup_default_config("");
  switch_themes(settings_view(system_config));
  client_assembly *mw = &client_assembly::open(system_config, parts, "Brenmoor", wxDefaultPosition, wxSize(984, 728));
  mw->delayed_initialization();
  return mw;
}

inline void close_fresh_window(client_assembly *mw)
{
  mw->timers().tick_timer().Stop();
  mw->timers().set_shutdown_countdown(0);
  mw->window().Destroy();
  wxTheApp->Yield(true);
  reset_system_config();
  live_fonts_at_open &fonts = fonts_at_open();
  if (fonts.taken)
  {
    restore_live_font(text_font, fonts.text);
    restore_live_font(button_font_small, fonts.small);
    restore_live_font(button_font_large, fonts.large);
    text_font_size = fonts.text_size;
    fonts.taken = 0;
  }
}

#endif
