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

namespace
{
// The view is at the end already: scrolling there again would only set the
// scroll bar once more.
int shows_end(zorv_ansi_display *display)
{
  const zorv_scrollback_model &m = display->textctrl->model;
  int end = m.top_anchored ? m.current_line + 1 - m.get_visible_line_count() : m.current_line;
  return m.view_line == end;
}
}  // namespace

void textctrl_parse_colorflash(zorv_ansi_display *display, const char *data)
{
  if (display)
    display->textctrl->parse_colorflash(data);
}

// ---- The main output ----

void window_game_host::begin_system_message() { mw.begin_system_message(); }
void window_game_host::say(const char *text) { mw.say(text); }
zorv_ansi_display *window_game_host::main_output() { return mw.panels().main_output(); }

// ---- The session's host ----

void window_game_host::set_message_color(int bold_yellow)
{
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

void window_game_host::begin_received_piece()
{
  zorv_ansi_display *d = main_output();
  if (d)
    d->text.text_pending_refresh = 0;
  mw.panels().chat().channel_window_clear_changed_flags();
}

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
void window_game_host::clear_hint_buttons() { mw.panels().chat().hint_buttons_clear_all(); }
void window_game_host::end_channel_divert() { mw.panels().chat().channel_window_set_divert_channel(NULL); }

void window_game_host::reset_game_panels()
{
  mw.SetTitle("Brenmoor");
  mw.show_automap();
  mw.panels().chat().fkey_manager_set_active(0);
  mw.panels().status().status_bar_reset();
  mw.panels().status().vitals_bar_reset();
  mw.panels().status().vitals_bar_repaint();
  mw.panels().status().group_display_reset();
}

void window_game_host::show_disconnected_panels()
{
  mw.panels().automap().direction_buttons_enable_all(0);
  mw.panels().chat().hint_buttons_clear_all();
  mw.panels().chat().hint_buttons_set_disconnected_defaults();
  mw.panels().automap().automap_clear();
  parts.destroy_popup_windows();
  mw.layout_panels();
  mw.Refresh(true);
}

// ---- The tags' receivers ----

void window_game_host::text_to(zorv_ansi_display *display, const char *run, int length)
{
  display->process_text(run, length);
}

void window_game_host::channel_text(const char *run, int length)
{
  mw.panels().chat().channel_window_process_text(run, length);
}

void window_game_host::reset_colors(zorv_ansi_display *display) { display->reset_colors(); }
void window_game_host::refresh(zorv_ansi_display *display) { display->refresh_text(); }
void window_game_host::refresh_after_piece(zorv_ansi_display *display) { display->text.text_pending_refresh = 1; }

zorv_ansi_display *window_game_host::find_popup(const char *name)
{
  return mw.panels().status().popup_manager_find_display(name);
}

void window_game_host::create_popup(const char *data) { mw.panels().status().popup_manager_create_window(data); }

void window_game_host::hold_and_clear(zorv_ansi_display *display)
{
  display->suspend_updates();
  display->clear();
}

int window_game_host::is_held(zorv_ansi_display *display) { return display->text.suspended; }

void window_game_host::release_in_place(zorv_ansi_display *display)
{
  // The scroll bar must be current before its position is taken.
  display->refresh_text();
  int position = display->get_scroll_position();
  display->resume_updates();
  display->set_scroll_position(position);
}

void window_game_host::release(zorv_ansi_display *display) { display->resume_updates(); }

void window_game_host::follow_end(zorv_ansi_display *display)
{
  if (!shows_end(display))
    display->scroll_to_bottom();
}

void window_game_host::colorflash(zorv_ansi_display *display, const char *data)
{
  textctrl_parse_colorflash(display, data);
}

void window_game_host::channel_divert(const char *channel)
{
  mw.panels().chat().channel_window_set_divert_channel(channel);
}

void window_game_host::channel_undivert() { mw.panels().chat().channel_window_stop_divert(); }

void window_game_host::character_named(const char *name)
{
  zorv_text_buffer title;
  title.append("Brenmoor - Player ");
  title.append(name);
  mw.deferred().set_title_soon(title.text);
  // The record is in force at once; what it shows waits for the tick,
  // so a run of logins costs one application of the last one.
  mw.settings_store().login_select_record(name);
  mw.timers().show_messages_now();
  mw.deferred().apply_record_soon();
}

void window_game_host::show_playing_panels()
{
  mw.panels().input().input_line_select_history_set(2);
  mw.show_automap();
  mw.panels().chat().fkey_manager_set_active(1);
  mw.settings_store().show_playing_settings();
  mw.layout_panels();
  mw.Refresh(true);
}

void window_game_host::automap_data(const char *data, int length)
{
  mw.panels().automap().automap_renderer_handle_socket_data(data, length);
}

void window_game_host::automap_walkfail(const char *data, int length)
{
  mw.panels().automap().automap_renderer_process_walkfail(data, length);
}

void window_game_host::area_name(const char *name) { mw.panels().automap().automap_window_set_area_name(name); }
void window_game_host::combat(int on) { mw.panels().automap().automap_window_set_combat(on); }
void window_game_host::direction_buttons_enable(int on) { mw.panels().automap().direction_buttons_enable_all(on); }

void window_game_host::exits(int mask)
{
  mw.panels().automap().direction_buttons_set_exits(mask);
  mw.panels().automap().automap_renderer_set_exit_mask(mask);
}

void window_game_host::vitals_changed() { mw.panels().status().vitals_bar_repaint(); }
void window_game_host::show_vitals_bar(int on) { mw.setting_effects_receiver().show_vitals_bar(on); }
void window_game_host::show_vitals_enemy(int on) { mw.setting_effects_receiver().set_vitals_enemy(on); }

void window_game_host::group_update(const char *data)
{
  if (mw.panels().status().group_display_parse_update(data))
  {
    mw.deferred().group_dock_soon();
    mw.layout_panels();
  }
}

void window_game_host::sky_state(const char *data) { mw.panels().status().status_bar_update_sky_display(data); }
void window_game_host::status_icons(const char *data) { mw.panels().status().status_bar_set_status_icons(data); }

void window_game_host::hint_button(const char *name, const char *data)
{
  mw.panels().chat().hint_buttons_setup_button(name, data);
}

void window_game_host::fkey_button(const char *name, const char *data)
{
  mw.panels().chat().fkey_manager_setup_button(name, data);
}

void window_game_host::sound(const char *data) { soundpack_parse_audio_tag(data); }
void window_game_host::ping_reply() { mw.timers().ping_reply(); }
void window_game_host::config_command(const char *data) { mw.the_menus().panel_config().config_cmd_process(data); }
void window_game_host::identity_changed() { mw.deferred().request_config_save(); }

// ---- The command entry's screen ----

void window_game_host::redraw_output() { mw.redraw_output(); }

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
