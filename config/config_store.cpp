// Changing the current character's settings, and keeping the menu marks
// and the windows in step with them.
#include <stdio.h>
#include <string.h>

#include <wx/font.h>

#include "color_scheme.h"
#include "config_log.h"
#include "config_store.h"
#include "glyph_font.h"
#include "menu_ids.h"
#include "system_config.h"
#include "vconfig.h"

namespace {

struct theme_items
{
  int theme;
  int button_item;
  int background_item;
};

const theme_items theme_table[] = {
    {2, MENU_ID_BUTTON_RED, MENU_ID_BACKGROUND_RED},       {40, MENU_ID_BUTTON_BROWN, MENU_ID_BACKGROUND_BROWN},
    {0, MENU_ID_BUTTON_YELLOW, MENU_ID_BACKGROUND_YELLOW}, {50, MENU_ID_BUTTON_YGREEN, MENU_ID_BACKGROUND_YGREEN},
    {60, MENU_ID_BUTTON_GREEN, MENU_ID_BACKGROUND_GREEN},  {70, MENU_ID_BUTTON_CYAN, MENU_ID_BACKGROUND_CYAN},
    {1, MENU_ID_BUTTON_BLUE, MENU_ID_BACKGROUND_BLUE},     {80, MENU_ID_BUTTON_PURPLE, MENU_ID_BACKGROUND_PURPLE},
    {90, MENU_ID_BUTTON_GREY, MENU_ID_BACKGROUND_GREY}};

// Background style value -> radio item (Maze3 is 5 and Bubbles 4).
const int style_items[] = {MENU_ID_STYLE_NONE,  MENU_ID_STYLE_SOLID,   MENU_ID_STYLE_MAZE1,
                           MENU_ID_STYLE_MAZE2, MENU_ID_STYLE_BUBBLES, MENU_ID_STYLE_MAZE3};

const theme_items *theme_entry(int theme)
{
  for (const theme_items &entry : theme_table)
    if (entry.theme == theme)
      return &entry;
  return NULL;
}

VConfig *current() { return system_config.current_char_cfg; }

// Stores the value in the current record: 0 when there is none, or when
// only_if_changed is set and the value is already stored.
int store(int VConfig::*field, int value, int only_if_changed)
{
  VConfig *record = current();
  if (!record || (only_if_changed && record->*field == value))
    return 0;
  record->*field = value;
  return 1;
}

}  // namespace

void config_store::mark_style_item(int style)
{
  if (style >= 0 && style < (int)(sizeof(style_items) / sizeof(style_items[0])))
    effects.mark_menu_item(style_items[style], 1);
}

// The radio item of a three-way value (0, 1, 2), or nothing outside it.
void config_store::mark_radio(int value, int item0, int item1, int item2)
{
  const int items[] = {item0, item1, item2};
  if (value >= 0 && value <= 2)
    effects.mark_menu_item(items[value], 1);
}

// store, mark its check item (0 for none) and raise the status report.
int config_store::store_and_mark(int VConfig::*field, int value, int only_if_changed, int menu_item, int pending)
{
  if (!store(field, value, only_if_changed))
    return 0;
  if (menu_item)
    effects.mark_menu_item(menu_item, value);
  if (pending)
    effects.raise_status_report();
  return 1;
}

// A panel that is shown or hidden by the layout alone.
void config_store::panel_switch(int VConfig::*field, int value, int menu_item)
{
  if (store_and_mark(field, value, 1, menu_item, 1))
    effects.layout_and_refresh();
}

void config_store::show_vitals_bar_while_playing()
{
  VConfig *record = current();
  if (record && effects.is_playing())
    effects.show_vitals_bar(record->exp_display || record->hpbar_enable || record->enemy_hpbar_enable);
}

void config_store::vitals_switch(int VConfig::*field, int value, int menu_item, void (setting_effects::*flag)(int))
{
  if (!store_and_mark(field, value, 1, menu_item, 1))
    return;
  (effects.*flag)(value);
  show_vitals_bar_while_playing();
  effects.layout_and_refresh();
}

void config_store::theme_switch(int VConfig::*field, int value, int background)
{
  if (!store(field, value, 1))
    return;
  const theme_items *entry = theme_entry(value);
  if (entry)
    effects.mark_menu_item(background ? entry->background_item : entry->button_item, 1);
  effects.apply_themes(background);
  effects.raise_status_report();
}

void config_store::SetFontFrom(const wxFont &font)
{
  if (current())
    current()->take_text_font(font);
}

void config_store::SetButtonFontFrom(const wxFont &font)
{
  if (current())
    current()->take_button_font(font);
}


void config_store::SetSystemAudio(int value)
{
  if (system_config.system_audio_enable == value)
    return;
  system_config.system_audio_enable = value;
  effects.raise_status_report();
  if (!value)
    effects.stop_audio();
  else if (!effects.start_audio())
  {
    config_log(1, "VConfig::SetSystemAudio() - unable to start audio.  Disabling.\n");
    SetSystemAudio(0);
  }
  effects.mark_menu_item(MENU_ID_ENABLE_SOUNDS, system_config.system_audio_enable);
}

void config_store::SetKeypadWalking(int value) { store_and_mark(&VConfig::keypad_walking, value, 0, MENU_ID_NUMBER_PAD, 0); }
void config_store::SetUrlHotlinking(int value) { store_and_mark(&VConfig::url_hotlinking, value, 0, MENU_ID_URL_LINKING, 0); }

void config_store::SetCompactMode(int value)
{
  if (store_and_mark(&VConfig::compact_mode, value, 0, MENU_ID_COMPACT_FONT, 0))
    effects.apply_text_font();
}

void config_store::SetCmdPushthrough(int value)
{
  store_and_mark(&VConfig::cmd_pushthrough, value, 0, MENU_ID_SELECT_LAST_COMMAND, 0);
}
void config_store::SetLocalEcho(int value) { store_and_mark(&VConfig::local_echo, value, 0, MENU_ID_LOCAL_ECHO, 0); }
void config_store::SetCmdSeparator(int value)
{
  store_and_mark(&VConfig::cmd_separator, value, 0, MENU_ID_COMMAND_SEPARATOR, 1);
}
void config_store::SetButtonTooltips(int value) { store_and_mark(&VConfig::button_tooltips, value, 0, 0, 0); }
void config_store::SetDirectionButtonEnable(int value)
{
  panel_switch(&VConfig::direction_button_enable, value, MENU_ID_DIRECTION_BUTTONS);
}
void config_store::SetHintButtonEnable(int value) { panel_switch(&VConfig::hint_button_enable, value, MENU_ID_HINT_BUTTONS); }
void config_store::SetFkeyButtonDisplay(int value) { panel_switch(&VConfig::fkey_button_display, value, MENU_ID_FKEY_BUTTONS); }
void config_store::SetPopupDisplay(int value) { panel_switch(&VConfig::popup_display, value, MENU_ID_POPUP_BUTTONS); }

void config_store::SetStatusBar(int value)
{
  if (!store_and_mark(&VConfig::status_bar, value, 1, MENU_ID_STATUS_BAR, 1))
    return;
  if (effects.is_playing())
    effects.show_status_bar(value);
  effects.layout_and_refresh();
}

void config_store::SetSkyBar(int value)
{
  if (!store_and_mark(&VConfig::sky_bar, value, 1, MENU_ID_SKY_BAR, 1))
    return;
  if (effects.is_playing())
    effects.show_sky_view(value);
  effects.layout_and_refresh();
}

void config_store::SetExpDisplay(int value)
{
  vitals_switch(&VConfig::exp_display, value, MENU_ID_EXP_BAR, &setting_effects::set_vitals_exp);
}
void config_store::SetHpbarEnable(int value)
{
  vitals_switch(&VConfig::hpbar_enable, value, MENU_ID_HP_BAR, &setting_effects::set_vitals_hp);
}
void config_store::SetEnemyHpbarEnable(int value)
{
  vitals_switch(&VConfig::enemy_hpbar_enable, value, MENU_ID_ENEMY_BAR, &setting_effects::set_vitals_enemy);
}

void config_store::SetMwScrollbarEnable(int value)
{
  if (!store_and_mark(&VConfig::mw_scrollbar_enable, value, 1, MENU_ID_MAIN_SCROLLBAR, 0))
    return;
  effects.apply_scrollbar();
  effects.repaint();
}

void config_store::SetLockingScrollbackEnable(int value)
{
  store_and_mark(&VConfig::locking_scrollback_enable, value, 0, MENU_ID_LOCKING_SCROLLBACK, 0);
}

void config_store::SetGroupStatusDisplay(int value)
{
  if (!store(&VConfig::group_status_display, value, 1))
    return;
  mark_radio(value, MENU_ID_GROUP_OFF, MENU_ID_GROUP_VERTICAL, MENU_ID_GROUP_HORIZONTAL);
  if (value == 0)
    effects.hide_group_display();
  effects.layout_and_refresh();
  effects.raise_status_report();
}

// The scheme radio item and the scheme in force for text that arrives.
void config_store::select_font_colors()
{
  VConfig *r = current();
  if (!r)
    return;
  const int items[] = {MENU_ID_FONT_COLORS_DEFAULT, MENU_ID_FONT_COLORS_BRIGHT, MENU_ID_FONT_COLORS_ZMUD,
                       MENU_ID_FONT_COLORS_GMUD};
  if (r->font_colors_setting >= 0 && r->font_colors_setting <= 3)
    effects.mark_menu_item(items[r->font_colors_setting], 1);
  ansi_select_scheme(r->font_colors_setting);
}

void config_store::SetGroupStatusInvertedBars(int value)
{
  // The group display and the vitals bar draw their bars by it: all of
  // them again, not only what the menu covered.
  if (store_and_mark(&VConfig::group_status_inverted_bars, value, 0, MENU_ID_BAR_INVERT, 0))
    effects.repaint();
}

void config_store::SetCurrentLayout(int value)
{
  if (!store(&VConfig::current_layout, value, 1))
    return;
  mark_radio(value, MENU_ID_LAYOUT_EMBEDDED, MENU_ID_LAYOUT_LEFT_TOP, MENU_ID_LAYOUT_LEFT_BOTTOM);
  effects.apply_layout();
  effects.raise_status_report();
}

void config_store::SetCurrentTheme(int value) { theme_switch(&VConfig::current_theme, value, 0); }
void config_store::SetCurrentBackgroundTheme(int value) { theme_switch(&VConfig::current_background_theme, value, 1); }

// The scheme takes effect for the text that arrives from now on.
void config_store::SetFontColorsSetting(int value)
{
  if (store_and_mark(&VConfig::font_colors_setting, value, 0, 0, 1))
    ansi_select_scheme(value);
}

void config_store::SetThemeBgSetting(int value)
{
  if (!store(&VConfig::theme_bg_setting, value, 1))
    return;
  mark_style_item(value);
  effects.apply_themes(1);
  effects.raise_status_report();
}

void config_store::SetAutomapDocked(int value) { store_and_mark(&VConfig::automap_docked, value, 0, 0, 1); }
void config_store::SetAutomapDisplay(int value) { store_and_mark(&VConfig::automap_display, value, 0, 0, 1); }
void config_store::SetAutomapSize(int value) { store_and_mark(&VConfig::automap_size, value, 0, 0, 0); }
void config_store::SetInputHeight(int value) { store_and_mark(&VConfig::input_height, value, 0, 0, 0); }

void config_store::SetChannelWindowEnable(int value)
{
  if (!store_and_mark(&VConfig::channel_window_enable, value, 1, 0, 1))
    return;
  effects.show_channel_window(value);
  effects.layout_and_refresh();
}

void config_store::SetChannelWindowHeight(int value) { store_and_mark(&VConfig::channel_window_height, value, 0, 0, 0); }
void config_store::SetChannelWindowDupe(int value) { store_and_mark(&VConfig::channel_window_dupe, value, 0, 0, 1); }
void config_store::SetColorflashEnable(int value)
{
  store_and_mark(&VConfig::colorflash_enable, value, 0, MENU_ID_COLOR_FLASH, 1);
}

void config_store::apply_font()
{
  VConfig::apply_font();
  effects.glyph_font_changed(text_font);
  effects.glyph_font_changed(button_font_small);
  effects.glyph_font_changed(button_font_large);
}

void config_store::sync_theme_menus()
{
  VConfig *record = current();
  if (record)
  {
    const theme_items *button = theme_entry(record->current_theme);
    if (button)
      effects.mark_menu_item(button->button_item, 1);
    const theme_items *background = theme_entry(record->current_background_theme);
    if (background)
      effects.mark_menu_item(background->background_item, 1);
    mark_style_item(record->theme_bg_setting);
  }
  effects.apply_themes(0);
  effects.raise_status_report();
}

void config_store::sync_setting_menus()
{
  VConfig *r = current();
  if (!r)
    return;
  mark_radio(r->current_layout, MENU_ID_LAYOUT_EMBEDDED, MENU_ID_LAYOUT_LEFT_TOP, MENU_ID_LAYOUT_LEFT_BOTTOM);
  mark_radio(r->group_status_display, MENU_ID_GROUP_OFF, MENU_ID_GROUP_VERTICAL, MENU_ID_GROUP_HORIZONTAL);
  // A record with the group display off shows none, as at a start.
  if (r->group_status_display == 0)
    effects.hide_group_display();
  const int marks1[][2] = {{MENU_ID_STATUS_BAR, r->status_bar},
                           {MENU_ID_SKY_BAR, r->sky_bar},
                           {MENU_ID_HP_BAR, r->hpbar_enable},
                           {MENU_ID_ENEMY_BAR, r->enemy_hpbar_enable},
                           {MENU_ID_EXP_BAR, r->exp_display}};
  for (const auto &mark : marks1)
    effects.mark_menu_item(mark[0], mark[1]);
  show_vitals_bar_while_playing();
  if (effects.is_playing())
    effects.show_status_bar(r->status_bar);
  const int marks2[][2] = {{MENU_ID_COLOR_FLASH, r->colorflash_enable},
                           {MENU_ID_CHANNEL_WINDOW, r->channel_window_enable},
                           {MENU_ID_CHANNEL_DUPE, r->channel_window_dupe}};
  for (const auto &mark : marks2)
    effects.mark_menu_item(mark[0], mark[1]);
  effects.show_channel_window(r->channel_window_enable);
  const int marks3[][2] = {{MENU_ID_POPUP_BUTTONS, r->popup_display},     {MENU_ID_FKEY_BUTTONS, r->fkey_button_display},
                           {MENU_ID_DIRECTION_BUTTONS, r->direction_button_enable},
                           {MENU_ID_HINT_BUTTONS, r->hint_button_enable}, {MENU_ID_MAIN_SCROLLBAR, r->mw_scrollbar_enable},
                           {MENU_ID_COMPACT_FONT, r->compact_mode},       {MENU_ID_AUTOMAP, r->automap_display},
                           {MENU_ID_DOCKED_MAP, r->automap_docked}};
  for (const auto &mark : marks3)
    effects.mark_menu_item(mark[0], mark[1]);
  effects.set_automap_size(r->automap_size);
  effects.enable_map_size_items(r->automap_display ? 1 : 0);
  effects.show_automap(r->automap_display);
  effects.apply_scrollbar();
  effects.apply_layout();
  effects.raise_status_report();
}

void config_store::reset_settings()
{
  VConfig *r = current();
  if (!r)
    return;
  r->set_defaults();
  SetCmdPushthrough(r->cmd_pushthrough);
  SetLocalEcho(r->local_echo);
  SetCmdSeparator(r->cmd_separator);
  SetKeypadWalking(r->keypad_walking);
  SetLockingScrollbackEnable(r->locking_scrollback_enable);
  SetUrlHotlinking(r->url_hotlinking);
  SetChannelWindowDupe(r->channel_window_dupe);
  SetColorflashEnable(r->colorflash_enable);
  SetGroupStatusInvertedBars(r->group_status_inverted_bars);
  // The defaults look as a start with them does: themes, scheme, the
  // compact line pitch and the layout all follow the record.
  apply_current_record();
}

void config_store::login_select_record(const char *name)
{
  // The popups' places belong to the record they were shown with; a new
  // record made from it starts with them.
  VConfig *was = system_config.current_char_cfg;
  if (was)
    effects.save_popup_places();
  system_config.current_char_cfg = VConfig::login_record(name ? name : "", was);
  if (system_config.current_char_cfg == was)
    return;
  effects.place_popups_from_record();
  // The game's text that follows the login in the same read comes in the
  // record's colours, before the rest of the record is applied.
  select_font_colors();
}

void config_store::apply_current_record()
{
  select_font_colors();
  sync_theme_menus();
  sync_setting_menus();
  apply_font();
  effects.apply_window_fonts();
  effects.apply_layout();
}

void config_store::login_config_switch(const char *name)
{
  login_select_record(name);
  apply_current_record();
}
