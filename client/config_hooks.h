#ifndef CLIENT_CONFIG_HOOKS_H
#define CLIENT_CONFIG_HOOKS_H

#include "text_buffer.h"

class zorv_glyph_font;

// Where a setting change reaches the rest of the client. Each kind of
// effect goes through one function here; the main window, its menus, the
// panels and the audio output plug their own handlers into config_hooks
// once they exist. Until then each default handler only writes a trace line
// at log level 2.

// What a setter asks of the windows (the value's meaning is given per item).
enum config_panel_action
{
  CONFIG_LAYOUT_AND_REFRESH,    // lay the panels out and repaint the main window
  CONFIG_APPLY_TEXT_FONT,       // hand the text font to every text pane
  CONFIG_SHOW_STATUS_BAR,       // value: show (1) or hide (0)
  CONFIG_SHOW_SKY_VIEW,         // value: show or hide the sky view in the status bar
  CONFIG_VITALS_EXP_FLAG,       // value: the vitals bar's experience-bar flag
  CONFIG_VITALS_HP_FLAG,        // value: the vitals bar's health-bar flag
  CONFIG_VITALS_ENEMY_FLAG,     // value: the vitals bar's enemy-bar flag
  CONFIG_SHOW_VITALS_BAR,       // value: show or hide the vitals bar
  CONFIG_HIDE_GROUP_DISPLAY,    // hide the group display
  CONFIG_APPLY_SCROLLBAR,       // apply the main scroll bar setting
  CONFIG_REPAINT,               // repaint the main window
  CONFIG_APPLY_LAYOUT,          // dock the automap and group display, rebuild the background, lay out, repaint
  CONFIG_APPLY_THEMES,          // value: 1 rebuilds the background picture too
  CONFIG_SHOW_CHANNEL_WINDOW,   // value: show or hide the channel window
  CONFIG_SET_AUTOMAP_SIZE,      // value: the automap's cell size
  CONFIG_ENABLE_MAP_SIZE_ITEMS, // value: enable (1) or disable the map size menu items
  CONFIG_SHOW_AUTOMAP,          // show or hide the automap as the record says
  CONFIG_APPLY_WINDOW_FONTS,    // run the main window's text-font and button-font appliers
  CONFIG_FLASH_HINT_BUTTONS,    // flash the hint buttons ("config" tag)
  CONFIG_FLASH_POPUP_BUTTONS,   // flash the popup buttons ("config" tag)
  CONFIG_PANEL_ACTION_COUNT
};

struct zorv_config_hooks
{
  void (*mark_menu_item)(int id, int checked);
  void (*raise_status_report)();
  int (*is_playing)();  // 1 while the main window's game state is "playing"
  void (*panel_action)(int action, int value);
  int (*start_audio)();  // 1 when the audio output started
  void (*stop_audio)();
  // A glyph font took a new face or size: its glyphs must be drawn again.
  void (*glyph_font_changed)(zorv_glyph_font *font);
};

// The handlers in use; members may be replaced one by one.
extern zorv_config_hooks config_hooks;
// The logging defaults.
extern const zorv_config_hooks config_default_hooks;

void config_mark_menu_item(int id, int checked);
void config_raise_status_report();
int config_is_playing();
void config_panel(int action, int value);
int config_start_audio();
void config_stop_audio();
void config_glyph_font_changed(zorv_glyph_font *font);

// A line in the debug log when the log level is at least min_level.
void config_log(int min_level, const char *format, ...) ZORV_PRINTF(2, 3);

#endif
