#ifndef DISPLAY_TOOLKIT_CHARACTER_SETTINGS_H
#define DISPLAY_TOOLKIT_CHARACTER_SETTINGS_H

// The one table of a character's settings (the numbers and flags of a
// VConfig record). Everything per setting is derived from it: the record's
// field, its leaf in the "char_configs/" file, its default and range, the
// settings view's accessor and the setter config_store::Set<Name>, its
// menu check item and mark, the status report it raises, the effect that
// applies it on screen, and the panels' copy (panel_settings_source.h). config/README.md
// has the recipe for adding one.
//
// It sits below the configuration because the input line and the panels,
// which read settings through their panel_settings_source, cannot see the
// configuration. The menu ids it names (config/menu_ids.h) and the effects
// are expanded only by the configuration and the window.
//
// Columns:
//   field    the record's field, and the leaf's name in the file
//   Name     the field in capitalised words: config_store::Set<Name>
//   check    what a read from a file keeps (VConfig::validate):
//              SETTING_FLAG   bit 0 only
//              SETTING_RANGE  low..high (as an unsigned difference), else fallback
//              SETTING_CLAMP  below low becomes low, above high becomes high
//              SETTING_ANY    every value
//   def      a fresh record's value (VConfig::set_defaults)
//   low, high, fallback   the range of SETTING_RANGE and SETTING_CLAMP
//   when     SETTING_ALWAYS: the setter stores and marks every time;
//            SETTING_IF_CHANGED: the same value does nothing at all
//   menu     its check item, checked while the value is 1:
//              SETTING_NO_MENU  none (radio items are marked by the effect)
//              SETTING_CHECK    marked by the setter and by the menu sync after a login or reset
//              SETTING_KEPT     marked by the setter and the menu sync; "Use Default Preferences" runs the setter
//              SETTING_CLICKED  marked by the menu sync only (the click marks it)
//              SETTING_OWN      as SETTING_CLICKED, and its item runs a command of its own
//   id       the check item's menu id, or 0
//   command  the name of the item's command (a toggle), or nullptr
//   report   1: the status report carries it, so the setter raises a new one
//   effect   what applies it on screen after a change (setting_effect below)
//
// The order is the order of the leaves in the file: never reorder, add at
// the end.
//
// field, Name, check, def, low, high, fallback, when, menu, id, command, report, effect
#define CHARACTER_SETTINGS(X)                                                                                          \
  X(keypad_walking, KeypadWalking, SETTING_FLAG, 1, 0, 1, 0, SETTING_ALWAYS, SETTING_KEPT, MENU_ID_NUMBER_PAD,        \
    "menu_toggle_number_pad", 0, SETTING_EFFECT_NONE)                                                                  \
  X(url_hotlinking, UrlHotlinking, SETTING_FLAG, 1, 0, 1, 0, SETTING_ALWAYS, SETTING_KEPT, MENU_ID_URL_LINKING,       \
    "menu_toggle_url_linking", 0, SETTING_EFFECT_NONE)                                                                 \
  X(compact_mode, CompactMode, SETTING_FLAG, 0, 0, 1, 0, SETTING_ALWAYS, SETTING_CHECK, MENU_ID_COMPACT_FONT,         \
    "menu_toggle_compact_font", 0, SETTING_EFFECT_TEXT_FONT)                                                           \
  X(local_echo, LocalEcho, SETTING_FLAG, 1, 0, 1, 0, SETTING_ALWAYS, SETTING_KEPT, MENU_ID_LOCAL_ECHO,                \
    "menu_toggle_local_echo", 0, SETTING_EFFECT_NONE)                                                                  \
  X(cmd_separator, CmdSeparator, SETTING_FLAG, 1, 0, 1, 0, SETTING_ALWAYS, SETTING_KEPT, MENU_ID_COMMAND_SEPARATOR,   \
    "menu_toggle_command_separator", 1, SETTING_EFFECT_NONE)                                                           \
  X(cmd_pushthrough, CmdPushthrough, SETTING_FLAG, 0, 0, 1, 0, SETTING_ALWAYS, SETTING_KEPT,                          \
    MENU_ID_SELECT_LAST_COMMAND, "menu_toggle_select_last_command", 0, SETTING_EFFECT_NONE)                            \
  X(hint_button_enable, HintButtonEnable, SETTING_FLAG, 1, 0, 1, 0, SETTING_IF_CHANGED, SETTING_CHECK,                \
    MENU_ID_HINT_BUTTONS, "menu_toggle_hint_buttons", 1, SETTING_EFFECT_PANELS)                                        \
  X(direction_button_enable, DirectionButtonEnable, SETTING_FLAG, 0, 0, 1, 0, SETTING_IF_CHANGED, SETTING_CHECK,      \
    MENU_ID_DIRECTION_BUTTONS, "menu_toggle_direction_buttons", 1, SETTING_EFFECT_PANELS)                              \
  X(fkey_button_display, FkeyButtonDisplay, SETTING_FLAG, 1, 0, 1, 0, SETTING_IF_CHANGED, SETTING_CHECK,              \
    MENU_ID_FKEY_BUTTONS, "menu_toggle_fkey_buttons", 1, SETTING_EFFECT_PANELS)                                        \
  X(button_tooltips, ButtonTooltips, SETTING_FLAG, 0, 0, 1, 0, SETTING_ALWAYS, SETTING_NO_MENU, 0, nullptr, 0,           \
    SETTING_EFFECT_NONE)                                                                                               \
  X(status_bar, StatusBar, SETTING_FLAG, 1, 0, 1, 0, SETTING_IF_CHANGED, SETTING_CHECK, MENU_ID_STATUS_BAR,           \
    "menu_toggle_status_bar", 1, SETTING_EFFECT_STATUS_BAR)                                                            \
  X(sky_bar, SkyBar, SETTING_FLAG, 1, 0, 1, 0, SETTING_IF_CHANGED, SETTING_CHECK, MENU_ID_SKY_BAR,                    \
    "menu_toggle_sky_bar", 1, SETTING_EFFECT_SKY_VIEW)                                                                 \
  X(exp_display, ExpDisplay, SETTING_FLAG, 1, 0, 1, 0, SETTING_IF_CHANGED, SETTING_CHECK, MENU_ID_EXP_BAR,            \
    "menu_toggle_exp_bar", 1, SETTING_EFFECT_VITALS_EXP)                                                               \
  X(hpbar_enable, HpbarEnable, SETTING_FLAG, 1, 0, 1, 0, SETTING_IF_CHANGED, SETTING_CHECK, MENU_ID_HP_BAR,           \
    "menu_toggle_hp_bar", 1, SETTING_EFFECT_VITALS_HP)                                                                 \
  X(hp_display, HpDisplay, SETTING_FLAG, 0, 0, 1, 0, SETTING_ALWAYS, SETTING_NO_MENU, 0, nullptr, 0,                     \
    SETTING_EFFECT_NONE)                                                                                               \
  X(enemy_hpbar_enable, EnemyHpbarEnable, SETTING_FLAG, 1, 0, 1, 0, SETTING_IF_CHANGED, SETTING_CHECK,                \
    MENU_ID_ENEMY_BAR, "menu_toggle_enemy_hp_bar", 1, SETTING_EFFECT_VITALS_ENEMY)                                     \
  X(enemy_hp_display, EnemyHpDisplay, SETTING_FLAG, 1, 0, 1, 0, SETTING_ALWAYS, SETTING_NO_MENU, 0, nullptr, 0,          \
    SETTING_EFFECT_NONE)                                                                                               \
  X(group_status_display, GroupStatusDisplay, SETTING_RANGE, 1, 0, 2, 0, SETTING_IF_CHANGED, SETTING_NO_MENU, 0,      \
    nullptr, 1, SETTING_EFFECT_GROUP_DISPLAY)                                                                             \
  X(group_status_inverted_bars, GroupStatusInvertedBars, SETTING_FLAG, 1, 0, 1, 0, SETTING_ALWAYS, SETTING_KEPT,      \
    MENU_ID_BAR_INVERT, "menu_toggle_bar_invert", 0, SETTING_EFFECT_REPAINT)                                           \
  X(popup_display, PopupDisplay, SETTING_FLAG, 1, 0, 1, 0, SETTING_IF_CHANGED, SETTING_CHECK, MENU_ID_POPUP_BUTTONS,  \
    "menu_toggle_popup_buttons", 1, SETTING_EFFECT_PANELS)                                                             \
  X(locking_scrollback_enable, LockingScrollbackEnable, SETTING_FLAG, 0, 0, 1, 0, SETTING_ALWAYS, SETTING_KEPT,       \
    MENU_ID_LOCKING_SCROLLBACK, "menu_toggle_locking_scrollback", 0, SETTING_EFFECT_NONE)                              \
  X(mw_scrollbar_enable, MwScrollbarEnable, SETTING_FLAG, 1, 0, 1, 0, SETTING_IF_CHANGED, SETTING_CHECK,              \
    MENU_ID_MAIN_SCROLLBAR, "menu_toggle_main_scrollbar", 0, SETTING_EFFECT_SCROLLBAR)                                 \
  X(current_layout, CurrentLayout, SETTING_CLAMP, 2, 0, 2, 0, SETTING_IF_CHANGED, SETTING_NO_MENU, 0, nullptr, 1,        \
    SETTING_EFFECT_LAYOUT)                                                                                             \
  X(current_theme, CurrentTheme, SETTING_ANY, 1, 0, 0, 0, SETTING_IF_CHANGED, SETTING_NO_MENU, 0, nullptr, 1,            \
    SETTING_EFFECT_BUTTON_THEME)                                                                                       \
  X(current_background_theme, CurrentBackgroundTheme, SETTING_ANY, 2, 0, 0, 0, SETTING_IF_CHANGED, SETTING_NO_MENU,   \
    0, nullptr, 1, SETTING_EFFECT_BACKGROUND_THEME)                                                                       \
  X(font_colors_setting, FontColorsSetting, SETTING_RANGE, 0, 0, 3, 0, SETTING_ALWAYS, SETTING_NO_MENU, 0, nullptr, 1,   \
    SETTING_EFFECT_COLOR_SCHEME)                                                                                       \
  X(theme_bg_setting, ThemeBgSetting, SETTING_RANGE, 3, 0, 5, 3, SETTING_IF_CHANGED, SETTING_NO_MENU, 0, nullptr, 1,     \
    SETTING_EFFECT_BACKGROUND_STYLE)                                                                                   \
  X(automap_docked, AutomapDocked, SETTING_FLAG, 1, 0, 1, 0, SETTING_ALWAYS, SETTING_OWN, MENU_ID_DOCKED_MAP, nullptr,   \
    1, SETTING_EFFECT_NONE)                                                                                            \
  X(automap_display, AutomapDisplay, SETTING_FLAG, 1, 0, 1, 0, SETTING_ALWAYS, SETTING_OWN, MENU_ID_AUTOMAP, nullptr, 1, \
    SETTING_EFFECT_NONE)                                                                                               \
  X(automap_size, AutomapSize, SETTING_RANGE, 9, 1, 400, 9, SETTING_ALWAYS, SETTING_NO_MENU, 0, nullptr, 0,              \
    SETTING_EFFECT_NONE)                                                                                               \
  X(input_height, InputHeight, SETTING_RANGE, 48, 24, 800, 48, SETTING_ALWAYS, SETTING_NO_MENU, 0, nullptr, 0,           \
    SETTING_EFFECT_NONE)                                                                                               \
  X(channel_window_enable, ChannelWindowEnable, SETTING_FLAG, 0, 0, 1, 0, SETTING_IF_CHANGED, SETTING_CLICKED,        \
    MENU_ID_CHANNEL_WINDOW, "menu_toggle_channel_window", 1, SETTING_EFFECT_CHANNEL_WINDOW)                            \
  X(channel_window_height, ChannelWindowHeight, SETTING_RANGE, 25, 10, 80, 25, SETTING_ALWAYS, SETTING_NO_MENU, 0,    \
    nullptr, 0, SETTING_EFFECT_NONE)                                                                                      \
  X(channel_window_dupe, ChannelWindowDupe, SETTING_FLAG, 1, 0, 1, 0, SETTING_ALWAYS, SETTING_CLICKED,                \
    MENU_ID_CHANNEL_DUPE, "menu_toggle_channel_dupe", 1, SETTING_EFFECT_NONE)                                          \
  X(colorflash_enable, ColorflashEnable, SETTING_FLAG, 1, 0, 1, 0, SETTING_ALWAYS, SETTING_CHECK,                     \
    MENU_ID_COLOR_FLASH, "menu_toggle_colorflash", 1, SETTING_EFFECT_NONE)

// The menu ids of check items added after the fixed ones (config/menu_ids.h
// numbers them from 120 on, in this order), one X(MENU_ID_...) each.
#define CHARACTER_SETTING_MENU_IDS(X)

// The settings the panels and the input line read through their
// panel_settings_source: X(accessor, field). The source's accessor is named
// for what the panel reads, which for a few is not the record's field.
#define PANEL_SETTINGS(X)                                                                                              \
  X(url_hotlinking, url_hotlinking)                                                                                    \
  X(compact_mode, compact_mode)                                                                                        \
  X(mw_scrollbar, mw_scrollbar_enable)                                                                                 \
  X(automap_display, automap_display)                                                                                  \
  X(group_display, group_status_display)                                                                               \
  X(group_inverted_bars, group_status_inverted_bars)                                                                   \
  X(current_layout, current_layout)                                                                                    \
  X(sky_bar, sky_bar)                                                                                                  \
  X(cmd_pushthrough, cmd_pushthrough)                                                                                  \
  X(keypad_walking, keypad_walking)                                                                                    \
  X(locking_scrollback_enable, locking_scrollback_enable)                                                              \
  X(stored_automap_cell_size, automap_size)                                                                            \
  X(hp_bars, hpbar_enable)                                                                                             \
  X(exp_shown, exp_display)                                                                                            \
  X(enemy_bar, enemy_hpbar_enable)

enum setting_check
{
  SETTING_ANY,
  SETTING_FLAG,
  SETTING_RANGE,
  SETTING_CLAMP
};

enum setting_when
{
  SETTING_ALWAYS,
  SETTING_IF_CHANGED
};

enum setting_menu
{
  SETTING_NO_MENU,
  SETTING_CHECK,
  SETTING_KEPT,
  SETTING_CLICKED,
  SETTING_OWN
};

// What applies a changed setting on screen (config_store.cpp carries each
// out through the part it changes, one of its setting_receivers).
enum setting_effect
{
  SETTING_EFFECT_NONE,              // read where it is used, nothing to redo
  SETTING_EFFECT_TEXT_FONT,         // the text font to every text pane again
  SETTING_EFFECT_PANELS,            // lay the panels out and repaint
  SETTING_EFFECT_STATUS_BAR,        // while playing show or hide the status bar; lay out
  SETTING_EFFECT_SKY_VIEW,          // while playing show or hide the sky view; lay out
  SETTING_EFFECT_VITALS_EXP,        // the vitals bar's experience bar, the bar itself; lay out
  SETTING_EFFECT_VITALS_HP,         // its health bars, the same
  SETTING_EFFECT_VITALS_ENEMY,      // its enemy bar, the same
  SETTING_EFFECT_SCROLLBAR,         // the main output's scroll bar, repaint
  SETTING_EFFECT_REPAINT,           // repaint everything
  SETTING_EFFECT_GROUP_DISPLAY,     // its radio item; 0 hides the group display; lay out
  SETTING_EFFECT_LAYOUT,            // its radio item; the layout again
  SETTING_EFFECT_BUTTON_THEME,      // its radio item; the themes again
  SETTING_EFFECT_BACKGROUND_THEME,  // its radio item; the themes and the background again
  SETTING_EFFECT_BACKGROUND_STYLE,  // its radio item; the themes and the background again
  SETTING_EFFECT_COLOR_SCHEME,      // the colour scheme of the text that arrives from now on
  SETTING_EFFECT_CHANNEL_WINDOW     // show or hide the channel window; lay out
};

// A setting by its place in the table: SETTING_<field>.
enum setting_id
{
#define CHARACTER_SETTING_ID(field, ...) SETTING_##field,
  CHARACTER_SETTINGS(CHARACTER_SETTING_ID)
#undef CHARACTER_SETTING_ID
  SETTING_COUNT
};

#endif
