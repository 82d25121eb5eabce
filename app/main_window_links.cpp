/*
 * Builds the main window's settings snapshot and provides client_parts, the program's own
 * implementation of main_window_parts. The snapshot copies the current character record's fields,
 * or a freshly defaulted record's fields when there is none, and then takes the two system-wide
 * switches from the live system configuration. Each client_parts method forwards to a piece of the
 * window or to a global function. The output and panel calls do nothing while that piece is
 * absent.
 */
#include "main_window_links.h"

#include "ansi_display.h"
#include "audio_output.h"
#include "main_window.h"
#include "output_window.h"
#include "popup_manager.h"
#include "status_bar.h"
#include "system_config.h"
#include "vconfig.h"

namespace
{
// Copies each record setting the snapshot holds; system_audio and voting_reminders are not copied
// here, so every caller sets them itself.
void read_record(const VConfig &r, zorv_mw_settings *out)
{
  out->cmd_separator = r.cmd_separator;
  out->direction_button_enable = r.direction_button_enable;
  out->hint_button_enable = r.hint_button_enable;
  out->fkey_button_display = r.fkey_button_display;
  out->status_bar = r.status_bar;
  out->sky_bar = r.sky_bar;
  out->exp_display = r.exp_display;
  out->hpbar_enable = r.hpbar_enable;
  out->enemy_hpbar_enable = r.enemy_hpbar_enable;
  out->popup_display = r.popup_display;
  out->group_status_display = r.group_status_display;
  out->current_layout = r.current_layout;
  out->automap_display = r.automap_display;
  out->automap_docked = r.automap_docked;
  out->channel_window_enable = r.channel_window_enable;
  out->channel_window_height = r.channel_window_height;
  out->channel_window_dupe = r.channel_window_dupe;
  out->colorflash_enable = r.colorflash_enable;
  out->font_colors_setting = r.font_colors_setting;
  out->current_theme = r.current_theme;
  out->current_background_theme = r.current_background_theme;
  out->theme_bg_setting = r.theme_bg_setting;
  out->input_height = r.input_height;
}
}  // namespace

// A fresh record's values come from the configuration's defaults table,
// the sound and voting switches from the system file's.
void zorv_mw_settings_defaults(zorv_mw_settings *out)
{
  VConfig fresh;
  fresh.set_defaults();
  read_record(fresh, out);
  // read_record leaves the two system-wide switches untouched, so they are zeroed and then given
  // the system file's defaults.
  out->system_audio = 0;
  out->voting_reminders = 0;
  system_setting_default("system_audio_enable", &out->system_audio);
  system_setting_default("voting_reminders", &out->voting_reminders);
}

void mw_read_settings(zorv_mw_settings *out)
{
  const VConfig *r = system_config.current_char_cfg;
  // With no current character record, the whole snapshot, switches included, comes from the fresh
  // defaults.
  if (r)
    read_record(*r, out);
  else
    zorv_mw_settings_defaults(out);
  // The live system values then overwrite the switches in both cases, so the defaults' switch
  // values never reach the caller.
  out->system_audio = system_config.system_audio_enable;
  out->voting_reminders = system_config.voting_reminders;
}

void client_parts::output_add_text(zorv_mw &mw, const char *text)
{
  // A missing main output makes each output call do nothing, and output_has_partial_line then
  // reports 0.
  zorv_ansi_display *d = mw.panels().main_output();
  if (d)
    d->add_text(text);
}

void client_parts::output_begin_system_message(zorv_mw &mw)
{
  zorv_ansi_display *d = mw.panels().main_output();
  if (!d)
    return;
  // The colours are reset before the newline is added, so the message begins on its own line in
  // the reset colours.
  d->unlock_scrollback();
  d->reset_colors();
  d->add_text("\n");
}

void client_parts::output_redraw(zorv_mw &mw)
{
  zorv_ansi_display *d = mw.panels().main_output();
  if (d)
    d->refresh_text();
}

int client_parts::output_has_partial_line(zorv_mw &mw)
{
  zorv_ansi_display *d = mw.panels().main_output();
  return d ? d->has_partial_line() : 0;
}

void client_parts::output_flush_line(zorv_mw &mw)
{
  zorv_ansi_display *d = mw.panels().main_output();
  if (d)
    d->flush_line();
}

void client_parts::connection_tick(zorv_mw &mw, int) { mw.socket_tick(); }
void client_parts::connection_send_line(zorv_mw &mw, const char *line) { mw.send_line(line); }

void client_parts::process_command_line(zorv_mw &mw, const char *line, int local_echo)
{
  mw.process_command_line(line, local_echo, LINE_FROM_CLIENT);
}

void client_parts::verify_program_exit(zorv_mw &mw) { mw.verify_program_exit(); }
// The global-scope qualifier calls the free function of the same name; without it the call would
// resolve to this member and recurse.
int client_parts::save_system_config() { return ::save_system_config(); }
int client_parts::start_audio() { return ::start_audio(); }
void client_parts::release_audio() { ::release_audio(); }

void client_parts::save_popup_geometry(zorv_mw &mw)
{
  // The popup manager and status bar are checked before use, so these panel calls do nothing while
  // that piece is not there.
  if (mw.panels().status().popup_manager())
    mw.panels().status().popup_manager()->save_window_geometry();
}

void client_parts::destroy_popup_windows(zorv_mw &mw)
{
  if (mw.panels().status().popup_manager())
    mw.panels().status().popup_manager()->destroy_all();
}

void client_parts::status_bar_ping_sample(zorv_mw &mw, int milliseconds)
{
  if (mw.panels().status().status_bar())
    mw.panels().status().status_bar()->add_ping_sample(milliseconds);
}

void client_parts::status_bar_refresh(zorv_mw &mw)
{
  if (mw.panels().status().status_bar())
    mw.panels().status().status_bar()->invalidate();
}
