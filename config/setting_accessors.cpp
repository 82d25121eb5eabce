// Reading and changing the current character's settings, and keeping the
// menu marks and the windows in step with them.
#include <stdio.h>
#include <string.h>

#include <wx/font.h>

#include "color_scheme.h"
#include "config_hooks.h"
#include "glyph_font.h"
#include "system_config.h"
#include "vconfig.h"

namespace {

// Menu item ids.
enum
{
  MENU_LAYOUT_EMBEDDED = 7,
  MENU_LAYOUT_LEFT_TOP = 8,
  MENU_LAYOUT_LEFT_BOTTOM = 9,
  MENU_POPUP_BUTTONS = 10,
  MENU_HINT_BUTTONS = 11,
  MENU_DIRECTION_BUTTONS = 12,
  MENU_FKEY_BUTTONS = 13,
  MENU_STATUS_BAR = 14,
  MENU_SKY_BAR = 15,
  MENU_HP_BAR = 16,
  MENU_EXP_BAR = 17,
  MENU_ENEMY_BAR = 18,
  MENU_GROUP_OFF = 19,
  MENU_GROUP_HORIZONTAL = 20,
  MENU_GROUP_VERTICAL = 21,
  MENU_BAR_INVERT = 22,
  MENU_CHANNEL_WINDOW = 23,
  MENU_CHANNEL_DUPE = 24,
  MENU_COLOR_FLASH = 25,
  MENU_SELECT_LAST_COMMAND = 26,
  MENU_COMMAND_SEPARATOR = 27,
  MENU_LOCAL_ECHO = 28,
  MENU_NUMBER_PAD = 29,
  MENU_MAIN_SCROLLBAR = 30,
  MENU_LOCKING_SCROLLBACK = 31,
  MENU_URL_LINKING = 32,
  MENU_COMPACT_FONT = 33,
  MENU_ENABLE_SOUNDS = 34,
  MENU_AUTOMAP = 69,
  MENU_DOCKED_MAP = 70
};

struct theme_items
{
  int theme;
  int button_item;
  int background_item;
};

const theme_items theme_table[] = {{2, 45, 36},  {40, 46, 37}, {0, 47, 38},  {50, 48, 39}, {60, 49, 40},
                                   {70, 50, 41}, {1, 51, 42},  {80, 52, 43}, {90, 53, 44}};

// Background style value -> radio item (Maze3 is 5 and Bubbles 4).
const int style_items[] = {54, 55, 56, 57, 59, 58};

const theme_items *theme_entry(int theme)
{
  for (const theme_items &entry : theme_table)
    if (entry.theme == theme)
      return &entry;
  return NULL;
}

void mark_style_item(int style)
{
  if (style >= 0 && style < (int)(sizeof(style_items) / sizeof(style_items[0])))
    config_effects().mark_menu_item(style_items[style], 1);
}

// The radio item of a three-way value (0, 1, 2), or nothing outside it.
void mark_radio(int value, int item0, int item1, int item2)
{
  const int items[] = {item0, item1, item2};
  if (value >= 0 && value <= 2)
    config_effects().mark_menu_item(items[value], 1);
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

// store, mark its check item (0 for none) and raise the status report.
int store_and_mark(int VConfig::*field, int value, int only_if_changed, int menu_item, int pending)
{
  if (!store(field, value, only_if_changed))
    return 0;
  if (menu_item)
    config_effects().mark_menu_item(menu_item, value);
  if (pending)
    config_effects().raise_status_report();
  return 1;
}

void layout_and_refresh() { config_effects().layout_and_refresh(); }

// A panel that is shown or hidden by the layout alone.
void panel_switch(int VConfig::*field, int value, int menu_item)
{
  if (store_and_mark(field, value, 1, menu_item, 1))
    layout_and_refresh();
}

void show_vitals_bar_while_playing()
{
  VConfig *record = current();
  if (record && config_effects().is_playing())
    config_effects().show_vitals_bar(record->exp_display || record->hpbar_enable || record->enemy_hpbar_enable);
}

void vitals_switch(int VConfig::*field, int value, int menu_item, void (setting_effects::*flag)(int))
{
  if (!store_and_mark(field, value, 1, menu_item, 1))
    return;
  (config_effects().*flag)(value);
  show_vitals_bar_while_playing();
  layout_and_refresh();
}

void theme_switch(int VConfig::*field, int value, int background)
{
  if (!store(field, value, 1))
    return;
  const theme_items *entry = theme_entry(value);
  if (entry)
    config_effects().mark_menu_item(background ? entry->background_item : entry->button_item, 1);
  config_effects().apply_themes(background);
  config_effects().raise_status_report();
}

// Gives a live font the record's face (when its description reads) and size.
void apply_description(zorv_glyph_font *glyphs, const char *description, int size)
{
  if (!glyphs)
    return;
  wxFont parsed;
  if (description && *description && parsed.SetNativeFontInfo(wxString(description)) && parsed.IsOk())
  {
    parsed.SetPointSize(size);
    glyphs->SetFromFont(parsed);
  }
  else
    glyphs->SetPointSize(size);
  config_effects().glyph_font_changed(glyphs);
}

}  // namespace

#define CONFIG_GETTER(Name, field) \
  int VConfig::Get##Name() { return current() ? current()->field : 0; }

CONFIG_GETTER(FontSize, font_size)
CONFIG_GETTER(ButtonFontSize, button_font_size)
CONFIG_GETTER(KeypadWalking, keypad_walking)
CONFIG_GETTER(UrlHotlinking, url_hotlinking)
CONFIG_GETTER(CompactMode, compact_mode)
CONFIG_GETTER(CmdPushthrough, cmd_pushthrough)
CONFIG_GETTER(LocalEcho, local_echo)
CONFIG_GETTER(CmdSeparator, cmd_separator)
CONFIG_GETTER(ButtonTooltips, button_tooltips)
CONFIG_GETTER(DirectionButtonEnable, direction_button_enable)
CONFIG_GETTER(HintButtonEnable, hint_button_enable)
CONFIG_GETTER(FkeyButtonDisplay, fkey_button_display)
CONFIG_GETTER(StatusBar, status_bar)
CONFIG_GETTER(SkyBar, sky_bar)
CONFIG_GETTER(ExpDisplay, exp_display)
CONFIG_GETTER(HpbarEnable, hpbar_enable)
CONFIG_GETTER(EnemyHpbarEnable, enemy_hpbar_enable)
CONFIG_GETTER(PopupDisplay, popup_display)
CONFIG_GETTER(MwScrollbarEnable, mw_scrollbar_enable)
CONFIG_GETTER(LockingScrollbackEnable, locking_scrollback_enable)
CONFIG_GETTER(GroupStatusDisplay, group_status_display)
CONFIG_GETTER(GroupStatusInvertedBars, group_status_inverted_bars)
CONFIG_GETTER(CurrentLayout, current_layout)
CONFIG_GETTER(CurrentTheme, current_theme)
CONFIG_GETTER(CurrentBackgroundTheme, current_background_theme)
CONFIG_GETTER(FontColorsSetting, font_colors_setting)
CONFIG_GETTER(ThemeBgSetting, theme_bg_setting)
CONFIG_GETTER(AutomapDocked, automap_docked)
CONFIG_GETTER(AutomapDisplay, automap_display)
CONFIG_GETTER(AutomapSize, automap_size)
CONFIG_GETTER(InputHeight, input_height)
CONFIG_GETTER(ChannelWindowEnable, channel_window_enable)
CONFIG_GETTER(ChannelWindowHeight, channel_window_height)
CONFIG_GETTER(ChannelWindowDupe, channel_window_dupe)
CONFIG_GETTER(ColorflashEnable, colorflash_enable)

const char *VConfig::GetFont() { return current() && current()->font ? current()->font : "junk"; }
const char *VConfig::GetButtonFont() { return current() && current()->button_font ? current()->button_font : "junk"; }

void VConfig::SetFontFrom(const wxFont &font)
{
  if (current())
    current()->take_text_font(font);
}

void VConfig::SetButtonFontFrom(const wxFont &font)
{
  if (current())
    current()->take_button_font(font);
}

int VConfig::GetSystemAudio() { return system_config.system_audio_enable; }

void VConfig::SetSystemAudio(int value)
{
  if (system_config.system_audio_enable == value)
    return;
  system_config.system_audio_enable = value;
  config_effects().raise_status_report();
  if (!value)
    config_effects().stop_audio();
  else if (!config_effects().start_audio())
  {
    config_log(1, "VConfig::SetSystemAudio() - unable to start audio.  Disabling.\n");
    SetSystemAudio(0);
  }
  config_effects().mark_menu_item(MENU_ENABLE_SOUNDS, system_config.system_audio_enable);
}

void VConfig::SetKeypadWalking(int value) { store_and_mark(&VConfig::keypad_walking, value, 0, MENU_NUMBER_PAD, 0); }
void VConfig::SetUrlHotlinking(int value) { store_and_mark(&VConfig::url_hotlinking, value, 0, MENU_URL_LINKING, 0); }

void VConfig::SetCompactMode(int value)
{
  if (store_and_mark(&VConfig::compact_mode, value, 0, MENU_COMPACT_FONT, 0))
    config_effects().apply_text_font();
}

void VConfig::SetCmdPushthrough(int value)
{
  store_and_mark(&VConfig::cmd_pushthrough, value, 0, MENU_SELECT_LAST_COMMAND, 0);
}
void VConfig::SetLocalEcho(int value) { store_and_mark(&VConfig::local_echo, value, 0, MENU_LOCAL_ECHO, 0); }
void VConfig::SetCmdSeparator(int value)
{
  store_and_mark(&VConfig::cmd_separator, value, 0, MENU_COMMAND_SEPARATOR, 1);
}
void VConfig::SetButtonTooltips(int value) { store_and_mark(&VConfig::button_tooltips, value, 0, 0, 0); }
void VConfig::SetDirectionButtonEnable(int value)
{
  panel_switch(&VConfig::direction_button_enable, value, MENU_DIRECTION_BUTTONS);
}
void VConfig::SetHintButtonEnable(int value) { panel_switch(&VConfig::hint_button_enable, value, MENU_HINT_BUTTONS); }
void VConfig::SetFkeyButtonDisplay(int value) { panel_switch(&VConfig::fkey_button_display, value, MENU_FKEY_BUTTONS); }
void VConfig::SetPopupDisplay(int value) { panel_switch(&VConfig::popup_display, value, MENU_POPUP_BUTTONS); }

void VConfig::SetStatusBar(int value)
{
  if (!store_and_mark(&VConfig::status_bar, value, 1, MENU_STATUS_BAR, 1))
    return;
  if (config_effects().is_playing())
    config_effects().show_status_bar(value);
  layout_and_refresh();
}

void VConfig::SetSkyBar(int value)
{
  if (!store_and_mark(&VConfig::sky_bar, value, 1, MENU_SKY_BAR, 1))
    return;
  if (config_effects().is_playing())
    config_effects().show_sky_view(value);
  layout_and_refresh();
}

void VConfig::SetExpDisplay(int value)
{
  vitals_switch(&VConfig::exp_display, value, MENU_EXP_BAR, &setting_effects::set_vitals_exp);
}
void VConfig::SetHpbarEnable(int value)
{
  vitals_switch(&VConfig::hpbar_enable, value, MENU_HP_BAR, &setting_effects::set_vitals_hp);
}
void VConfig::SetEnemyHpbarEnable(int value)
{
  vitals_switch(&VConfig::enemy_hpbar_enable, value, MENU_ENEMY_BAR, &setting_effects::set_vitals_enemy);
}

void VConfig::SetMwScrollbarEnable(int value)
{
  if (!store_and_mark(&VConfig::mw_scrollbar_enable, value, 1, MENU_MAIN_SCROLLBAR, 0))
    return;
  config_effects().apply_scrollbar();
  config_effects().repaint();
}

void VConfig::SetLockingScrollbackEnable(int value)
{
  store_and_mark(&VConfig::locking_scrollback_enable, value, 0, MENU_LOCKING_SCROLLBACK, 0);
}

void VConfig::SetGroupStatusDisplay(int value)
{
  if (!store(&VConfig::group_status_display, value, 1))
    return;
  mark_radio(value, MENU_GROUP_OFF, MENU_GROUP_VERTICAL, MENU_GROUP_HORIZONTAL);
  if (value == 0)
    config_effects().hide_group_display();
  layout_and_refresh();
  config_effects().raise_status_report();
}

void VConfig::SetGroupStatusInvertedBars(int value)
{
  store_and_mark(&VConfig::group_status_inverted_bars, value, 0, MENU_BAR_INVERT, 0);
}

void VConfig::SetCurrentLayout(int value)
{
  if (!store(&VConfig::current_layout, value, 1))
    return;
  mark_radio(value, MENU_LAYOUT_EMBEDDED, MENU_LAYOUT_LEFT_TOP, MENU_LAYOUT_LEFT_BOTTOM);
  config_effects().apply_layout();
  config_effects().raise_status_report();
}

void VConfig::SetCurrentTheme(int value) { theme_switch(&VConfig::current_theme, value, 0); }
void VConfig::SetCurrentBackgroundTheme(int value) { theme_switch(&VConfig::current_background_theme, value, 1); }

// The scheme takes effect for the text that arrives from now on.
void VConfig::SetFontColorsSetting(int value)
{
  if (store_and_mark(&VConfig::font_colors_setting, value, 0, 0, 1))
    ansi_select_scheme(value);
}

void VConfig::SetThemeBgSetting(int value)
{
  if (!store(&VConfig::theme_bg_setting, value, 1))
    return;
  mark_style_item(value);
  config_effects().apply_themes(1);
  config_effects().raise_status_report();
}

void VConfig::SetAutomapDocked(int value) { store_and_mark(&VConfig::automap_docked, value, 0, 0, 1); }
void VConfig::SetAutomapDisplay(int value) { store_and_mark(&VConfig::automap_display, value, 0, 0, 1); }
void VConfig::SetAutomapSize(int value) { store_and_mark(&VConfig::automap_size, value, 0, 0, 0); }
void VConfig::SetInputHeight(int value) { store_and_mark(&VConfig::input_height, value, 0, 0, 0); }

void VConfig::SetChannelWindowEnable(int value)
{
  if (!store_and_mark(&VConfig::channel_window_enable, value, 1, 0, 1))
    return;
  config_effects().show_channel_window(value);
  layout_and_refresh();
}

void VConfig::SetChannelWindowHeight(int value) { store_and_mark(&VConfig::channel_window_height, value, 0, 0, 0); }
void VConfig::SetChannelWindowDupe(int value) { store_and_mark(&VConfig::channel_window_dupe, value, 0, 0, 1); }
void VConfig::SetColorflashEnable(int value)
{
  store_and_mark(&VConfig::colorflash_enable, value, 0, MENU_COLOR_FLASH, 1);
}

void VConfig::apply_font()
{
  VConfig *record = current();
  if (!record)
  {
    config_log(1, "Error in VConfig::apply_font(), null current_char_cfg.\n");
    return;
  }
  text_font_size = record->font_size;
  apply_description(text_font, record->font, text_font_size);
  apply_description(button_font_small, record->button_font, record->button_font_size);
  apply_description(button_font_large, record->button_font, record->button_font_size + 2);
}

void sync_theme_menus()
{
  VConfig *record = current();
  if (record)
  {
    const theme_items *button = theme_entry(record->current_theme);
    if (button)
      config_effects().mark_menu_item(button->button_item, 1);
    const theme_items *background = theme_entry(record->current_background_theme);
    if (background)
      config_effects().mark_menu_item(background->background_item, 1);
    mark_style_item(record->theme_bg_setting);
  }
  config_effects().apply_themes(0);
  config_effects().raise_status_report();
}

void sync_setting_menus()
{
  VConfig *r = current();
  if (!r)
    return;
  mark_radio(r->current_layout, MENU_LAYOUT_EMBEDDED, MENU_LAYOUT_LEFT_TOP, MENU_LAYOUT_LEFT_BOTTOM);
  mark_radio(r->group_status_display, MENU_GROUP_OFF, MENU_GROUP_VERTICAL, MENU_GROUP_HORIZONTAL);
  const int marks1[][2] = {{MENU_STATUS_BAR, r->status_bar},
                           {MENU_SKY_BAR, r->sky_bar},
                           {MENU_HP_BAR, r->hpbar_enable},
                           {MENU_ENEMY_BAR, r->enemy_hpbar_enable},
                           {MENU_EXP_BAR, r->exp_display}};
  for (const auto &mark : marks1)
    config_effects().mark_menu_item(mark[0], mark[1]);
  show_vitals_bar_while_playing();
  if (config_effects().is_playing())
    config_effects().show_status_bar(r->status_bar);
  const int marks2[][2] = {{MENU_COLOR_FLASH, r->colorflash_enable},
                           {MENU_CHANNEL_WINDOW, r->channel_window_enable},
                           {MENU_CHANNEL_DUPE, r->channel_window_dupe}};
  for (const auto &mark : marks2)
    config_effects().mark_menu_item(mark[0], mark[1]);
  config_effects().show_channel_window(r->channel_window_enable);
  const int marks3[][2] = {{MENU_POPUP_BUTTONS, r->popup_display},     {MENU_FKEY_BUTTONS, r->fkey_button_display},
                           {MENU_DIRECTION_BUTTONS, r->direction_button_enable},
                           {MENU_HINT_BUTTONS, r->hint_button_enable}, {MENU_MAIN_SCROLLBAR, r->mw_scrollbar_enable},
                           {MENU_COMPACT_FONT, r->compact_mode},       {MENU_AUTOMAP, r->automap_display},
                           {MENU_DOCKED_MAP, r->automap_docked}};
  for (const auto &mark : marks3)
    config_effects().mark_menu_item(mark[0], mark[1]);
  config_effects().set_automap_size(r->automap_size);
  config_effects().enable_map_size_items(r->automap_display ? 1 : 0);
  config_effects().show_automap(r->automap_display);
  config_effects().apply_scrollbar();
  config_effects().apply_layout();
  config_effects().raise_status_report();
}

void reset_settings()
{
  VConfig *r = current();
  if (!r)
    return;
  r->set_defaults();
  VConfig::SetCmdPushthrough(r->cmd_pushthrough);
  VConfig::SetLocalEcho(r->local_echo);
  VConfig::SetCmdSeparator(r->cmd_separator);
  VConfig::SetKeypadWalking(r->keypad_walking);
  VConfig::SetLockingScrollbackEnable(r->locking_scrollback_enable);
  VConfig::SetUrlHotlinking(r->url_hotlinking);
  VConfig::SetChannelWindowDupe(r->channel_window_dupe);
  VConfig::SetColorflashEnable(r->colorflash_enable);
  sync_setting_menus();
}

// Names are cut to the record's size before they are compared or stored, so
// a long name finds the record it made.
popup_geometry get_popup_geometry(const char *name)
{
  popup_geometry result;
  memset(&result, 0, sizeof(result));
  snprintf(result.name, sizeof(result.name), "%s", name ? name : "");
  result.x = 48;
  result.y = 48;
  VConfig *record = current();
  for (const popup_geometry *p = record ? record->popups : NULL; p; p = p->next)
    if (strcmp(p->name, result.name) == 0)
    {
      result.x = p->x;
      result.y = p->y;
      result.cols = p->cols;
      result.rows = p->rows;
      result.width = p->width;
      result.height = p->height;
      break;
    }
  result.next = NULL;
  return result;
}

void set_popup_geometry(const popup_geometry &value)
{
  VConfig *record = current();
  if (!record)
    return;
  char name[POPUP_NAME_SIZE];
  snprintf(name, sizeof(name), "%.*s", POPUP_NAME_SIZE - 1, value.name);
  popup_geometry *p = record->popups;
  while (p && strcmp(p->name, name) != 0)
    p = p->next;
  if (!p)
  {
    p = new popup_geometry();
    memcpy(p->name, name, sizeof(name));
    p->next = record->popups;
    record->popups = p;
  }
  p->x = value.x;
  p->y = value.y;
  p->cols = value.cols;
  p->rows = value.rows;
  p->width = value.width;
  p->height = value.height;
}
