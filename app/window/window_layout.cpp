/*
 * Places the main window's panels and carries each settings change (themes, fonts, scroll bar,
 * docking) to the panels it touches, most of them ending in layout_and_refresh so the new sizes
 * are laid out and the frame repainted. layout_panels is the one path to placement: it waits while
 * deferred says so, falls back to the last saved client size when the window reports a zero side,
 * refreshes the background and has the panel set place everything for the current settings and
 * game state. on_resize keeps the saved size, which both drops repeated size events and feeds that
 * fallback.
 */
#include "window_layout.h"

#include <wx/event.h>

#include "ansi_display.h"
#include "configured_themes.h"
#include "debug_log.h"
#include "deferred_effects.h"
#include "embedded_window.h"
#include "game_session.h"
#include "glyph_font.h"
#include "line_edit.h"
#include "main_window.h"
#include "main_window_parts.h"
#include "output_window.h"
#include "panel_set.h"

void window_layout::layout_panels()
{
  if (deferred.defer_layout())
    return;
  int W, H;
  frame.GetClientSize(&W, &H);
  // A zero side is not laid out against: the size on_resize last saved stands in, which is -1 by
  // -1 before any.
  if (W == 0 || H == 0)
  {
    W = saved_client_width;
    H = saved_client_height;
  }
  zorv_mw_settings now;
  mw_read_settings(settings, &now);
  // With 0 the picture is only made anew when the window outgrew it or its style or theme changed.
  frame.rebuild_background(0);
  panels.place(now, W, H, session.game_state());
}

void window_layout::layout_and_refresh()
{
  layout_panels();
  frame.Refresh(true);
}

void window_layout::repaint() { frame.Refresh(true); }

// The theme pointers switch first: every panel drawn again after it draws
// with the new theme, none with the one before.
void window_layout::apply_themes(int rebuild)
{
  switch_themes(settings);
  panels.automap().automap_panels_apply_themes();
  panels.chat().chat_panels_regenerate();
  panels.status().popup_manager_regenerate_buttons();
  // 1 forces a new picture even when the size and style are the same.
  if (rebuild)
    frame.rebuild_background(1);
  layout_and_refresh();
}

void window_layout::apply_text_font()
{
  if (!text_font)
    return;
  zorv_ansi_display *output = panels.main_output();
  if (output)
    output->change_font(text_font);
  if (panels.input().line())
    panels.input().line()->apply_font();
  panels.status().popup_manager_change_font(text_font);
  panels.chat().chat_panels_apply_text_font();
  panels.automap().automap_panels_fonts_changed();
  layout_and_refresh();
}

void window_layout::apply_button_font()
{
  panels.automap().automap_panels_fonts_changed();
  panels.chat().chat_panels_regenerate();
  panels.status().status_panels_button_font_changed();
  layout_and_refresh();
}

void window_layout::apply_scrollbar_setting()
{
  // The main output reads the setting when it lays itself out.
  zorv_embedded_window *output = panels.main_output();
  if (output)
    output->on_resize(false);
}

void window_layout::apply_layout()
{
  panels.automap().automap_dock();
  panels.status().group_display_dock();
  layout_and_refresh();
}

void window_layout::on_resize(wxSizeEvent &)
{
  // Fitting comes before the constructed check, so size events that arrive while the parts are
  // still being built still keep the new window inside the work area.
  frame.fit_first_window();
  if (!frame.constructed())
  {
    if (zorv_log_verbose())
      zorv_client_debug_log(
          "zorv_mw::OnResize() - windows bug triggered, constructor not yet finished.  Ignoring.\n");
    return;
  }
  int W, H;
  frame.GetClientSize(&W, &H);
  // The size already laid out: nothing to do.
  if (W == saved_client_width && H == saved_client_height)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("zorv_mw::OnResize() - ignoring double resize.\n");
    return;
  }
  // A zero side is not saved, so the fallback in layout_panels keeps the last real size; the
  // layout still runs.
  if (W != 0 && H != 0)
  {
    saved_client_width = W;
    saved_client_height = H;
  }
  layout_and_refresh();
}

void window_layout::on_focus(wxFocusEvent &) { focus_input_line(); }

void window_layout::focus_input_line()
{
  if (panels.input().line())
    panels.input().line()->SetFocus();
}
