// The main window's side of the game session, its tags and its command
// entry: the panels, the displays and the timers as the game uses them.
#include "window_game_host.h"

#include <wx/utils.h>

#include "ansi_display.h"
#include "color_scheme.h"
#include "main_window.h"
#include "main_window_parts.h"
#include "output_window.h"
#include "textctrl.h"
#include "vconfig.h"

// ---- The main output ----

void window_game_host::begin_system_message() { mw.begin_system_message(); }
void window_game_host::say(const char *text) { mw.say(text); }
zorv_ansi_display *window_game_host::main_output() { return mw.panels().main_output(); }

// ---- The session's host ----

void window_game_host::set_message_color(int bold_yellow)
{
  // A nonzero flag selects attribute 1 with yellow and zero selects attribute 0 with white; with
  // no main output the colour stays as it is.
  zorv_ansi_display *d = main_output();
  if (d)
    d->set_color(bold_yellow ? 1 : 0, bold_yellow ? ANSI_CODE_YELLOW : ANSI_CODE_WHITE);
}

void window_game_host::refresh_main_output()
{
  zorv_ansi_display *d = main_output();
  if (d)
    d->refresh_text();
}

// Begins one received piece: the output's pending-refresh flag and the channel panes' changed
// flags are cleared here, so that end_received_piece redraws only what changed in between.
void window_game_host::begin_received_piece()
{
  zorv_ansi_display *d = main_output();
  if (d)
    d->text.text_pending_refresh = 0;
  mw.panels().chat().channel_window_clear_changed_flags();
}

// The output is refreshed only if text set its pending flag since begin_received_piece, and only
// the channel panes flagged changed are refreshed; a piece of many lines thus costs at most one
// refresh per display.
void window_game_host::end_received_piece()
{
  zorv_ansi_display *d = main_output();
  if (d && d->text.text_pending_refresh)
    d->refresh_text();
  mw.panels().chat().channel_window_refresh_changed_panes();
}

void window_game_host::bell() { wxBell(); }
int window_game_host::input_echo_allowed() { return mw.panels().input().input_line_echo_allowed(); }
void window_game_host::set_input_password_mode(int on) { mw.panels().input().input_line_set_password_mode(on); }
void window_game_host::select_history_set(int set) { mw.panels().input().input_line_select_history_set(set); }
void window_game_host::clear_hint_buttons() { mw.panels().chat().clear_hint_buttons(); }
// Passing null to start_channel_divert is how a divert is ended.
void window_game_host::end_channel_divert() { mw.panels().chat().start_channel_divert(nullptr); }

// The title goes back to its fixed text, the automap is shown, the function keys are made
// inactive, and the status bar, vitals bar and group display are reset; vitals_changed is called
// only after the vitals reset.
void window_game_host::reset_game_panels()
{
  mw.SetTitle("Brenmoor");
  mw.show_automap();
  mw.panels().chat().fkey_manager_set_active(0);
  mw.panels().status().status_bar_reset();
  mw.panels().status().vitals_bar_reset();
  mw.panels().status().vitals_changed();
  mw.panels().status().group_display_reset();
}

// The hint buttons are cleared before the disconnected defaults are set, and the popups are
// destroyed before the layout, so the layout and the full repaint work on the panels as they are
// after the disconnect.
void window_game_host::show_disconnected_panels()
{
  mw.panels().automap().direction_buttons_enable(0);
  mw.panels().chat().clear_hint_buttons();
  mw.panels().chat().hint_buttons_set_disconnected_defaults();
  mw.panels().automap().automap_clear();
  mw.panels().status().destroy_popup_windows();
  mw.layout_panels();
  mw.Refresh(true);
}

// ---- The command entry's screen ----

void window_game_host::redraw_output() { mw.redraw_output(); }

// Every main-output command below does nothing when the window has no main output.
void window_game_host::reset_colors()
{
  zorv_ansi_display *d = main_output();
  if (d)
    d->reset_colors();
}

void window_game_host::set_colors(int attribute, int color)
{
  zorv_ansi_display *d = main_output();
  if (d)
    d->set_color(attribute, color);
}

void window_game_host::clear_output()
{
  zorv_ansi_display *d = main_output();
  if (d)
    d->clear();
}

// Filling the output runs the display's stress_test.
void window_game_host::fill_output()
{
  zorv_ansi_display *d = main_output();
  if (d)
    d->stress_test();
}

void window_game_host::unlock_scrollback()
{
  zorv_ansi_display *d = main_output();
  if (d)
    d->unlock_scrollback();
}

void window_game_host::clear_channel_windows() { mw.panels().chat().channel_window_remove_all(); }
void window_game_host::show_keyboard_help() { mw.the_menus().help().show_keyboard_help(); }
void window_game_host::show_version() { mw.the_menus().help().show_version(); }
void window_game_host::print_history() { mw.panels().input().input_line_print_history(); }
void window_game_host::send_ping() { mw.timers().send_ping(); }
void window_game_host::shut_down() { mw.timers().system_shutdown_handler(); }
