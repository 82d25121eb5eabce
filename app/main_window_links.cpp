#include "main_window_links.h"

#include "ansi_display.h"
#include "audio_output.h"
#include "main_window.h"
#include "popup_manager.h"
#include "status_bar.h"
#include "system_config.h"
#include "vconfig.h"

void zorv_mw_settings_defaults(zorv_mw_settings *out)
{
  out->system_audio = 1;
  out->voting_reminders = 1;
  out->cmd_separator = 1;
  out->direction_button_enable = 0;
  out->hint_button_enable = 1;
  out->fkey_button_display = 1;
  out->status_bar = 1;
  out->sky_bar = 1;
  out->exp_display = 1;
  out->hpbar_enable = 1;
  out->enemy_hpbar_enable = 1;
  out->popup_display = 1;
  out->group_status_display = 1;
  out->current_layout = 2;
  out->automap_display = 1;
  out->automap_docked = 1;
  out->channel_window_enable = 0;
  out->channel_window_height = 25;
  out->channel_window_dupe = 1;
  out->colorflash_enable = 1;
  out->font_colors_setting = 0;
  out->current_theme = 1;
  out->current_background_theme = 2;
  out->theme_bg_setting = 3;
  out->input_height = 48;
}

void mw_read_settings(zorv_mw_settings *out)
{
  zorv_mw_settings_defaults(out);
  const VConfig *r = system_config.current_char_cfg;
  out->system_audio = system_config.system_audio_enable;
  out->voting_reminders = system_config.voting_reminders;
  if (!r)
    return;
  out->cmd_separator = r->cmd_separator;
  out->direction_button_enable = r->direction_button_enable;
  out->hint_button_enable = r->hint_button_enable;
  out->fkey_button_display = r->fkey_button_display;
  out->status_bar = r->status_bar;
  out->sky_bar = r->sky_bar;
  out->exp_display = r->exp_display;
  out->hpbar_enable = r->hpbar_enable;
  out->enemy_hpbar_enable = r->enemy_hpbar_enable;
  out->popup_display = r->popup_display;
  out->group_status_display = r->group_status_display;
  out->current_layout = r->current_layout;
  out->automap_display = r->automap_display;
  out->automap_docked = r->automap_docked;
  out->channel_window_enable = r->channel_window_enable;
  out->channel_window_height = r->channel_window_height;
  out->channel_window_dupe = r->channel_window_dupe;
  out->colorflash_enable = r->colorflash_enable;
  out->font_colors_setting = r->font_colors_setting;
  out->current_theme = r->current_theme;
  out->current_background_theme = r->current_background_theme;
  out->theme_bg_setting = r->theme_bg_setting;
  out->input_height = r->input_height;
}

void client_parts::output_add_text(zorv_mw &mw, const char *text)
{
  zorv_ansi_display *d = mw.main_display();
  if (d)
    d->add_text(text);
}

void client_parts::output_begin_system_message(zorv_mw &mw)
{
  zorv_ansi_display *d = mw.main_display();
  if (!d)
    return;
  d->unlock_scrollback();
  d->reset_colors();
  d->add_text("\n");
}

void client_parts::output_redraw(zorv_mw &mw)
{
  zorv_ansi_display *d = mw.main_display();
  if (d)
    d->refresh_text();
}

int client_parts::output_has_partial_line(zorv_mw &mw)
{
  zorv_ansi_display *d = mw.main_display();
  return d ? d->has_partial_line() : 0;
}

void client_parts::output_flush_line(zorv_mw &mw)
{
  zorv_ansi_display *d = mw.main_display();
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
int client_parts::save_system_config() { return ::save_system_config(); }
int client_parts::start_audio() { return ::start_audio(); }
void client_parts::release_audio() { ::release_audio(); }

void client_parts::save_popup_geometry(zorv_mw &mw)
{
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
