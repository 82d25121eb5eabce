// The window's own snapshot of the settings in force.
#include "main_window_parts.h"

#include "system_config.h"
#include "vconfig.h"

namespace
{
// Copies every record setting the snapshot holds; the two system-wide switches are left for the
// callers to fill.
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
  // The record copy does not touch the two switches, so they start at 0 and then take the system
  // file's defaults.
  out->system_audio = 0;
  out->voting_reminders = 0;
  system_setting_default("system_audio_enable", &out->system_audio);
  system_setting_default("voting_reminders", &out->voting_reminders);
}

void mw_read_settings(zorv_mw_settings *out)
{
  const VConfig *r = system_config.current_char_cfg;
  // A missing current record falls back to the fresh defaults for every field.
  if (r)
    read_record(*r, out);
  else
    zorv_mw_settings_defaults(out);
  // The live system values replace the switches in both cases; for example, a default record with
  // sounds enabled in the system file reports system_audio 1.
  out->system_audio = system_config.system_audio_enable;
  out->voting_reminders = system_config.voting_reminders;
}
