// Changing the current character's settings, and keeping the menu marks
// and the windows in step with them.
#include <stdio.h>
#include <string.h>

#include <wx/font.h>

#include "audio_output.h"
#include "color_scheme.h"
#include "config_log.h"
#include "config_set_aside.h"
#include "config_store.h"
#include "menu_ids.h"
#include "setting_menus.h"
#include "setting_table.h"
#include "system_config.h"
#include "text_buffer.h"
#include "vconfig.h"

VConfig *config_store::current() const { return configuration.current_char_cfg; }

int config_store::store(int setting, int value, int only_if_changed)
{
  VConfig *record = current();
  if (!record || (only_if_changed && record->setting(setting) == value))
    return 0;
  record->set_setting(setting, value);
  return 1;
}

// The radio item of a value chosen from a list; nothing for a value without one.
void config_store::mark_radio(int setting, int value)
{
  int item = setting_radio_item(setting, value);
  if (item)
    menus->mark_menu_item(item, 1);
}

void config_store::show_vitals_bar_while_playing()
{
  if (settings.has_record() && effects.report.is_playing())
    effects.status.show_vitals_bar(settings.exp_display() || settings.hpbar_enable() || settings.enemy_hpbar_enable());
}

void config_store::show_playing_settings()
{
  int enemy = settings.enemy_hpbar_enable(), exp = settings.exp_display(), hp = settings.hpbar_enable();
  effects.status.show_status_bar(settings.status_bar());
  effects.status.show_sky_view(settings.sky_bar());
  effects.status.show_vitals_bar(enemy || exp || hp);
  effects.status.show_vitals_enemy(enemy);
  effects.status.show_vitals_exp(exp);
  effects.status.show_vitals_hp(hp);
}

// The layout shows or hides the channel window as the setting says.
void config_store::show_channel_window() { effects.window.layout_and_refresh(); }

void config_store::vitals_switch(int value, void (status_settings::*flag)(int))
{
  (effects.status.*flag)(value);
  show_vitals_bar_while_playing();
  effects.window.layout_and_refresh();
}

void config_store::set(int setting, int value)
{
  const setting_info *row = setting_at(setting);
  if (!row)
    return;
  value = setting_stored_value(*row, value);
  // A value stored again as it was (the automap handing back its cell size
  // as a record is applied) is no change.
  int changed = current() && current()->setting(setting) != value;
  if (!store(setting, value, row->when == SETTING_IF_CHANGED))
    return;
  if (changed)
    note_change();
  if (row->menu == SETTING_CHECK || row->menu == SETTING_KEPT)
    menus->mark_menu_item(row->menu_id, value);
  if (row->report)
    effects.report.set_status_report_pending(1);
  apply_effect(row->effect, value);
}

// What a changed setting asks of the screen; the value is already stored.
void config_store::apply_effect(int effect, int value)
{
  switch (effect)
  {
    case SETTING_EFFECT_TEXT_FONT: effects.window.apply_text_font(); break;
    case SETTING_EFFECT_PANELS: effects.window.layout_and_refresh(); break;
    case SETTING_EFFECT_STATUS_BAR:
      if (effects.report.is_playing())
        effects.status.show_status_bar(value);
      effects.window.layout_and_refresh();
      break;
    case SETTING_EFFECT_SKY_VIEW:
      if (effects.report.is_playing())
        effects.status.show_sky_view(value);
      effects.window.layout_and_refresh();
      break;
    case SETTING_EFFECT_VITALS_EXP: vitals_switch(value, &status_settings::show_vitals_exp); break;
    case SETTING_EFFECT_VITALS_HP: vitals_switch(value, &status_settings::show_vitals_hp); break;
    case SETTING_EFFECT_VITALS_ENEMY: vitals_switch(value, &status_settings::show_vitals_enemy); break;
    case SETTING_EFFECT_SCROLLBAR:
      effects.window.apply_scrollbar_setting();
      effects.window.repaint();
      break;
    // The group display and the vitals bar draw their bars by it: all of
    // them again, not only what the menu covered.
    case SETTING_EFFECT_REPAINT: effects.window.repaint(); break;
    case SETTING_EFFECT_GROUP_DISPLAY:
      mark_radio(SETTING_group_status_display, value);
      if (value == 0)
        effects.status.hide_group_display();
      effects.window.layout_and_refresh();
      break;
    case SETTING_EFFECT_LAYOUT:
      mark_radio(SETTING_current_layout, value);
      effects.window.apply_layout();
      break;
    case SETTING_EFFECT_BUTTON_THEME:
      mark_radio(SETTING_current_theme, value);
      effects.window.apply_themes(0);
      break;
    case SETTING_EFFECT_BACKGROUND_THEME:
      mark_radio(SETTING_current_background_theme, value);
      effects.window.apply_themes(1);
      break;
    case SETTING_EFFECT_BACKGROUND_STYLE:
      mark_radio(SETTING_theme_bg_setting, value);
      effects.window.apply_themes(1);
      break;
    // The scheme takes effect for the text that arrives from now on.
    case SETTING_EFFECT_COLOR_SCHEME: ansi_select_scheme(value); break;
    case SETTING_EFFECT_CHANNEL_WINDOW:
      show_channel_window();
      effects.window.layout_and_refresh();
      break;
    default: break;
  }
}

void config_store::note_change()
{
  if (current() && !game_changes)
    current()->player_changed();
}

void config_store::SetFontFrom(const wxFont &font)
{
  if (current())
    current()->take_text_font(font);
  note_change();
}

void config_store::SetButtonFontFrom(const wxFont &font)
{
  if (current())
    current()->take_button_font(font);
  note_change();
}


// The player who ticked Enable Sounds sees it untick, and why.
static void tell_audio_failed()
{
  const char *why = audio_start_failure();
  zorv_text_buffer notice;
  notice.append("\nSounds could not be started: ");
  notice.append(why && *why ? why : "no audio output could be opened");
  notice.append(".\nEnable Sounds is off again.\n");
  config_add_notice(notice.text());
}

void config_store::SetSystemAudio(int value)
{
  if (configuration.system_audio_enable == value)
    return;
  configuration.system_audio_enable = value;
  effects.report.set_status_report_pending(1);
  if (!value)
    effects.audio.stop_audio();
  else if (!effects.audio.start_audio())
  {
    config_log(1, "config_store::SetSystemAudio() - unable to start audio.  Disabling.\n");
    tell_audio_failed();
    SetSystemAudio(0);
  }
  menus->mark_menu_item(MENU_ID_ENABLE_SOUNDS, configuration.system_audio_enable);
}

// The scheme radio item and the scheme in force for text that arrives.
void config_store::select_font_colors()
{
  if (!settings.has_record())
    return;
  mark_radio(SETTING_font_colors_setting, settings.font_colors_setting());
  ansi_select_scheme(settings.font_colors_setting());
}

void config_store::apply_record_themes()
{
  effects.window.apply_themes(0);
  effects.report.set_status_report_pending(1);
}

void config_store::sync_setting_menus()
{
  if (!settings.has_record())
    return;
  // Every item a setting shows, those only their setter marks too: after
  // a switch to another character the menus show what is in force, as a
  // start with its record does, and never the marks of the character
  // before.
  mark_setting_menus(settings, *menus);
  // A record with the group display off shows none, as at a start.
  if (settings.group_status_display() == 0)
    effects.status.hide_group_display();
  // While playing, the status bar, its sky view and the vitals bar with
  // its three bars as the login shows them: a record with one of them
  // off before leaves it hidden or blank otherwise.
  if (effects.report.is_playing())
    show_playing_settings();
  show_channel_window();
  effects.map.automap_set_cell_size(settings.automap_size());
  menus->enable_map_size_items(settings.automap_display() ? 1 : 0);
  effects.map.show_automap();
  effects.window.apply_scrollbar_setting();
  effects.window.apply_layout();
  effects.report.set_status_report_pending(1);
}

void config_store::reset_settings()
{
  VConfig *r = current();
  if (!r)
    return;
  r->set_defaults();
  note_change();
  // The marks the menu sync leaves alone follow the defaults through
  // their setters.
  int count = 0;
  const setting_info *rows = setting_table(&count);
  for (int i = 0; i < count; i++)
    if (rows[i].menu == SETTING_KEPT)
      set(i, r->setting(i));
  // The defaults look as a start with them does: themes, scheme, the
  // compact line pitch and the layout all follow the record.
  apply_current_record();
}

void config_store::login_select_record(const char *name)
{
  // The popups' places belong to the record they were shown with; a new
  // record made from it starts with them.
  VConfig *was = configuration.current_char_cfg;
  if (was)
    effects.popups.save_popup_places();
  configuration.current_char_cfg = VConfig::login_record(name ? name : "", was);
  if (configuration.current_char_cfg == was)
    return;
  effects.popups.place_popups_from_record();
  // The game's text that follows the login in the same read comes in the
  // record's colours, before the rest of the record is applied.
  select_font_colors();
}

void config_store::apply_current_record()
{
  select_font_colors();
  apply_record_themes();
  sync_setting_menus();
  // The live fonts follow the record; the window hands them to its panels.
  VConfig::apply_font();
  effects.window.apply_text_font();
  effects.window.apply_button_font();
  effects.window.apply_layout();
}

void config_store::login_config_switch(const char *name)
{
  login_select_record(name);
  apply_current_record();
}
