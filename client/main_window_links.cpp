/*
 * Holds the main window's link table, zeroed at start, and fills a settings record with fixed
 * defaults that an installed reader may then override.
 */
#include "main_window_links.h"

zorv_mw_links mw_links = {};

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

// Defaults are written first so any field the reader leaves alone keeps its default; with no
// reader installed the record holds defaults only.
void mw_read_settings(zorv_mw_settings *out)
{
  zorv_mw_settings_defaults(out);
  if (mw_links.read_settings)
    mw_links.read_settings(out);
}
