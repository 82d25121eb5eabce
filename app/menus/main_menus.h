#ifndef APP_MAIN_MENUS_H
#define APP_MAIN_MENUS_H

#include <wx/event.h>

#include "file_commands.h"
#include "help_commands.h"
#include "menu_ids.h"
#include "panel_config_commands.h"
#include "view_commands.h"
#include "menu_peers.h"
#include "setting_effects.h"

class config_store;
class settings_view;
class wxMenuBar;

// A setting's accessor on the settings view, and its setter on the store.
typedef int (settings_view::*menu_toggle_getter)() const;
typedef void (config_store::*menu_toggle_setter)(int);

// A check item that flips one setting of the current record.
struct menu_toggle
{
  int id;
  const char *command;  // the command's name, as the menus name it
  menu_toggle_getter get;
  menu_toggle_setter set;
};

// Every toggle item: the settings' check items in the order of their table
// (character_settings.h), then the sound switch; *count their number.
const menu_toggle *menu_toggle_table(int *count);

// The main window's menus: the menu bar (built once, then changed only by
// its marks and the popup manager), the command of every menu id, the
// toggles, and the commands the menus share with the keyboard, the "//"
// commands and the "config" tag. The assembly owns it; the frame hands it
// every menu id. The menus reach the rest of the program only through the
// peers they are given when they are made, each command class through the
// sides it uses. It marks its items for the configuration store, which is
// made before it and given it once both exist (menu_settings).
class main_menus final : public menu_settings
{
 public:
  // The settings' other sides its commands act on: the window (layout,
  // fonts), the map, and the hint and popup buttons the "config" tag flashes.
  main_menus(const menu_peers &peers, config_store &config, window_settings &screen, map_settings &map,
             chat_settings &chat, status_settings &status);
  main_menus(const main_menus &) = delete;
  main_menus &operator=(const main_menus &) = delete;

  // Builds the menus into the menu bar, sets every mark from the current
  // record and builds the confirmation dialogs.
  void attach();
  // The window's menu bar (nullptr before attach); the frame owns it once set.
  wxMenuBar *bar() { return menu_bar; }

  // ---- menu ids ----
  // The event table's entry for every menu id.
  void menu_event(wxCommandEvent &event);
  // 1 when the id has a command.
  int run_menu_command(int id);

  // ---- marks ----
  void mark_menu_item(int id, int checked) override;
  void enable_map_size_items(int enable) override;

  // ---- Preferences ----
  // Flips the setting of a toggle item (menu_toggle_table); 0 for another id.
  int toggle_setting(int id);
  // Stores the value of a radio item (setting_radio_of_item,
  // config/setting_menus.h); 0 for another id.
  int choose_setting_value(int id);
  void menu_use_default_preferences();

  // ---- the other menus ----
  file_commands &file() { return file_menu; }
  view_commands &view() { return view_menu; }
  help_commands &help() { return help_menu; }
  panel_config_commands &panel_config() { return config_tag; }

 private:
  // Commands that take the id, by range; 0 for an id outside them.
  int run_range_command(int id);

  // The Popups menu's items are the window's.
  menu_window &window;
  config_store &config;
  wxMenuBar *menu_bar = nullptr;
  file_commands file_menu;
  view_commands view_menu;
  help_commands help_menu;
  panel_config_commands config_tag;
};

// Menu entries of the main window's event table, one id each, in table
// order: 1 to 9, 11, 12, 13, 10, 16, 14, 15, 17, 18, 19, 21, 20, 22 to 109
// and 111 (110, the greyed placeholder of the Popups menu, has none). The
// block of the check items of settings added later is bound to the same
// handler by the window's constructor (main_window.cpp), so the table
// keeps its designed entries.
#define ZORV_MW_MENU(id) EVT_MENU(id, zorv_mw::menu_event)
#define ZORV_MW_MENU_EVENT_ENTRIES                                                                                    \
  ZORV_MW_MENU(MENU_ID_CONNECT) ZORV_MW_MENU(MENU_ID_DISCONNECT) ZORV_MW_MENU(MENU_ID_SAVE_LOGFILE)                   \
  ZORV_MW_MENU(MENU_ID_SAVE_AND_QUIT) ZORV_MW_MENU(MENU_ID_EXIT) ZORV_MW_MENU(MENU_ID_CLEAR_SCROLLBACK)               \
  ZORV_MW_MENU(MENU_ID_LAYOUT_EMBEDDED) ZORV_MW_MENU(MENU_ID_LAYOUT_LEFT_TOP)                                         \
  ZORV_MW_MENU(MENU_ID_LAYOUT_LEFT_BOTTOM) ZORV_MW_MENU(MENU_ID_HINT_BUTTONS)                                         \
  ZORV_MW_MENU(MENU_ID_DIRECTION_BUTTONS) ZORV_MW_MENU(MENU_ID_FKEY_BUTTONS)                                          \
  ZORV_MW_MENU(MENU_ID_POPUP_BUTTONS) ZORV_MW_MENU(MENU_ID_HP_BAR) ZORV_MW_MENU(MENU_ID_STATUS_BAR)                   \
  ZORV_MW_MENU(MENU_ID_SKY_BAR) ZORV_MW_MENU(MENU_ID_EXP_BAR) ZORV_MW_MENU(MENU_ID_ENEMY_BAR)                         \
  ZORV_MW_MENU(MENU_ID_GROUP_OFF) ZORV_MW_MENU(MENU_ID_GROUP_VERTICAL) ZORV_MW_MENU(MENU_ID_GROUP_HORIZONTAL)         \
  ZORV_MW_MENU(MENU_ID_BAR_INVERT) ZORV_MW_MENU(MENU_ID_CHANNEL_WINDOW) ZORV_MW_MENU(MENU_ID_CHANNEL_DUPE)            \
  ZORV_MW_MENU(MENU_ID_COLOR_FLASH) ZORV_MW_MENU(MENU_ID_SELECT_LAST_COMMAND)                                         \
  ZORV_MW_MENU(MENU_ID_COMMAND_SEPARATOR) ZORV_MW_MENU(MENU_ID_LOCAL_ECHO) ZORV_MW_MENU(MENU_ID_NUMBER_PAD)           \
  ZORV_MW_MENU(MENU_ID_MAIN_SCROLLBAR) ZORV_MW_MENU(MENU_ID_LOCKING_SCROLLBACK)                                       \
  ZORV_MW_MENU(MENU_ID_URL_LINKING) ZORV_MW_MENU(MENU_ID_COMPACT_FONT) ZORV_MW_MENU(MENU_ID_ENABLE_SOUNDS)            \
  ZORV_MW_MENU(MENU_ID_DEFAULT_PREFERENCES) ZORV_MW_MENU(MENU_ID_BACKGROUND_RED)                                      \
  ZORV_MW_MENU(MENU_ID_BACKGROUND_BROWN) ZORV_MW_MENU(MENU_ID_BACKGROUND_YELLOW)                                      \
  ZORV_MW_MENU(MENU_ID_BACKGROUND_YGREEN) ZORV_MW_MENU(MENU_ID_BACKGROUND_GREEN)                                      \
  ZORV_MW_MENU(MENU_ID_BACKGROUND_CYAN) ZORV_MW_MENU(MENU_ID_BACKGROUND_BLUE)                                         \
  ZORV_MW_MENU(MENU_ID_BACKGROUND_PURPLE) ZORV_MW_MENU(MENU_ID_BACKGROUND_GREY)                                       \
  ZORV_MW_MENU(MENU_ID_BUTTON_RED) ZORV_MW_MENU(MENU_ID_BUTTON_BROWN) ZORV_MW_MENU(MENU_ID_BUTTON_YELLOW)             \
  ZORV_MW_MENU(MENU_ID_BUTTON_YGREEN) ZORV_MW_MENU(MENU_ID_BUTTON_GREEN) ZORV_MW_MENU(MENU_ID_BUTTON_CYAN)            \
  ZORV_MW_MENU(MENU_ID_BUTTON_BLUE) ZORV_MW_MENU(MENU_ID_BUTTON_PURPLE) ZORV_MW_MENU(MENU_ID_BUTTON_GREY)             \
  ZORV_MW_MENU(MENU_ID_STYLE_NONE) ZORV_MW_MENU(MENU_ID_STYLE_SOLID) ZORV_MW_MENU(MENU_ID_STYLE_MAZE1)                \
  ZORV_MW_MENU(MENU_ID_STYLE_MAZE2) ZORV_MW_MENU(MENU_ID_STYLE_MAZE3) ZORV_MW_MENU(MENU_ID_STYLE_BUBBLES)             \
  ZORV_MW_MENU(MENU_ID_DEFAULT_COLORS) ZORV_MW_MENU(MENU_ID_FONT_COLORS_DEFAULT)                                      \
  ZORV_MW_MENU(MENU_ID_FONT_COLORS_ZMUD) ZORV_MW_MENU(MENU_ID_FONT_COLORS_GMUD)                                       \
  ZORV_MW_MENU(MENU_ID_FONT_COLORS_BRIGHT) ZORV_MW_MENU(MENU_ID_BIGGER_FONT) ZORV_MW_MENU(MENU_ID_SMALLER_FONT)       \
  ZORV_MW_MENU(MENU_ID_CHANGE_FONT) ZORV_MW_MENU(MENU_ID_CHANGE_BUTTON_FONT) ZORV_MW_MENU(MENU_ID_AUTOMAP)            \
  ZORV_MW_MENU(MENU_ID_DOCKED_MAP) ZORV_MW_MENU(MENU_ID_BIG_MAP) ZORV_MW_MENU(MENU_ID_MEDIUM_MAP)                     \
  ZORV_MW_MENU(MENU_ID_SMALL_MAP) ZORV_MW_MENU(MENU_ID_INCREASE_MAP) ZORV_MW_MENU(MENU_ID_DECREASE_MAP)               \
  ZORV_MW_MENU(MENU_ID_KEYBOARD_HELP) ZORV_MW_MENU(MENU_ID_BASIC_COMMANDS) ZORV_MW_MENU(MENU_ID_MORE_COMMANDS)        \
  ZORV_MW_MENU(MENU_ID_WEB_SITE) ZORV_MW_MENU(MENU_ID_WEB_FORUMS) ZORV_MW_MENU(MENU_ID_WEB_GUIDES)                    \
  ZORV_MW_MENU(MENU_ID_WEB_HELP_SEARCH) ZORV_MW_MENU(MENU_ID_WEB_MAPS) ZORV_MW_MENU(MENU_ID_WEB_SHOPS)                \
  ZORV_MW_MENU(MENU_ID_WEB_SPELLS) ZORV_MW_MENU(MENU_ID_WEB_QUESTS) ZORV_MW_MENU(MENU_ID_WEB_AREAS)                   \
  ZORV_MW_MENU(MENU_ID_WEB_RULES) ZORV_MW_MENU(MENU_ID_WEB_COMMANDS) ZORV_MW_MENU(MENU_ID_WEB_SOCIALS)                \
  ZORV_MW_MENU(MENU_ID_WEB_FAQ) ZORV_MW_MENU(MENU_ID_WEB_CHANGES) ZORV_MW_MENU(MENU_ID_ABOUT)                         \
  ZORV_MW_MENU(MENU_ID_POPUP_FIRST) ZORV_MW_MENU(MENU_ID_POPUP_FIRST + 1) ZORV_MW_MENU(MENU_ID_POPUP_FIRST + 2)       \
  ZORV_MW_MENU(MENU_ID_POPUP_FIRST + 3) ZORV_MW_MENU(MENU_ID_POPUP_FIRST + 4)                                         \
  ZORV_MW_MENU(MENU_ID_POPUP_FIRST + 5) ZORV_MW_MENU(MENU_ID_POPUP_FIRST + 6)                                         \
  ZORV_MW_MENU(MENU_ID_POPUP_FIRST + 7) ZORV_MW_MENU(MENU_ID_POPUP_FIRST + 8)                                         \
  ZORV_MW_MENU(MENU_ID_POPUP_FIRST + 9) ZORV_MW_MENU(MENU_ID_POPUP_FIRST + 10)                                        \
  ZORV_MW_MENU(MENU_ID_POPUP_FIRST + 11) ZORV_MW_MENU(MENU_ID_POPUP_FIRST + 12)                                       \
  ZORV_MW_MENU(MENU_ID_POPUP_FIRST + 13) ZORV_MW_MENU(MENU_ID_POPUP_FIRST + 14)                                       \
  ZORV_MW_MENU(MENU_ID_POPUP_LAST) ZORV_MW_MENU(MENU_ID_POPUP_RESET)

#endif
