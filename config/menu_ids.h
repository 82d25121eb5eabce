#ifndef CONFIG_MENU_IDS_H
#define CONFIG_MENU_IDS_H

#include "character_settings.h"

// The one table of the main window's menu ids: the menu bar's items, the
// window's menu commands and the configuration store's check marks all
// name their ids from here. The numbers are fixed (1 to 111); 112 to 114
// are the window's timers.
enum zorv_menu_id
{
  // File
  MENU_ID_CONNECT = 1,
  MENU_ID_DISCONNECT = 2,
  MENU_ID_SAVE_LOGFILE = 3,
  MENU_ID_SAVE_AND_QUIT = 4,
  MENU_ID_EXIT = 5,  // no item: the window's close runs it
  MENU_ID_CLEAR_SCROLLBACK = 6,

  // Preferences
  MENU_ID_LAYOUT_EMBEDDED = 7,
  MENU_ID_LAYOUT_LEFT_TOP = 8,
  MENU_ID_LAYOUT_LEFT_BOTTOM = 9,
  MENU_ID_POPUP_BUTTONS = 10,
  MENU_ID_HINT_BUTTONS = 11,
  MENU_ID_DIRECTION_BUTTONS = 12,
  MENU_ID_FKEY_BUTTONS = 13,
  MENU_ID_STATUS_BAR = 14,
  MENU_ID_SKY_BAR = 15,
  MENU_ID_HP_BAR = 16,
  MENU_ID_EXP_BAR = 17,
  MENU_ID_ENEMY_BAR = 18,
  MENU_ID_GROUP_OFF = 19,
  MENU_ID_GROUP_HORIZONTAL = 20,
  MENU_ID_GROUP_VERTICAL = 21,
  MENU_ID_BAR_INVERT = 22,
  MENU_ID_CHANNEL_WINDOW = 23,
  MENU_ID_CHANNEL_DUPE = 24,
  MENU_ID_COLOR_FLASH = 25,
  MENU_ID_SELECT_LAST_COMMAND = 26,
  MENU_ID_COMMAND_SEPARATOR = 27,
  MENU_ID_LOCAL_ECHO = 28,
  MENU_ID_NUMBER_PAD = 29,
  MENU_ID_MAIN_SCROLLBAR = 30,
  MENU_ID_LOCKING_SCROLLBACK = 31,
  MENU_ID_URL_LINKING = 32,
  MENU_ID_COMPACT_FONT = 33,
  MENU_ID_ENABLE_SOUNDS = 34,
  MENU_ID_DEFAULT_PREFERENCES = 35,

  // Themes: background colours, button colours (both in the order Red,
  // Brown, Yellow, YGreen, Green, Cyan, Blue, Purple, Grey), background
  // styles, font colour schemes, fonts
  MENU_ID_BACKGROUND_RED = 36,
  MENU_ID_BACKGROUND_BROWN = 37,
  MENU_ID_BACKGROUND_YELLOW = 38,
  MENU_ID_BACKGROUND_YGREEN = 39,
  MENU_ID_BACKGROUND_GREEN = 40,
  MENU_ID_BACKGROUND_CYAN = 41,
  MENU_ID_BACKGROUND_BLUE = 42,
  MENU_ID_BACKGROUND_PURPLE = 43,
  MENU_ID_BACKGROUND_GREY = 44,
  MENU_ID_BUTTON_RED = 45,
  MENU_ID_BUTTON_BROWN = 46,
  MENU_ID_BUTTON_YELLOW = 47,
  MENU_ID_BUTTON_YGREEN = 48,
  MENU_ID_BUTTON_GREEN = 49,
  MENU_ID_BUTTON_CYAN = 50,
  MENU_ID_BUTTON_BLUE = 51,
  MENU_ID_BUTTON_PURPLE = 52,
  MENU_ID_BUTTON_GREY = 53,
  MENU_ID_STYLE_NONE = 54,
  MENU_ID_STYLE_SOLID = 55,
  MENU_ID_STYLE_MAZE1 = 56,
  MENU_ID_STYLE_MAZE2 = 57,
  MENU_ID_STYLE_MAZE3 = 58,
  MENU_ID_STYLE_BUBBLES = 59,
  MENU_ID_DEFAULT_COLORS = 60,
  MENU_ID_FONT_COLORS_DEFAULT = 61,
  MENU_ID_FONT_COLORS_ZMUD = 62,
  MENU_ID_FONT_COLORS_GMUD = 63,
  MENU_ID_FONT_COLORS_BRIGHT = 64,
  MENU_ID_BIGGER_FONT = 65,
  MENU_ID_SMALLER_FONT = 66,
  MENU_ID_CHANGE_FONT = 67,
  MENU_ID_CHANGE_BUTTON_FONT = 68,

  // Maps
  MENU_ID_AUTOMAP = 69,
  MENU_ID_DOCKED_MAP = 70,
  MENU_ID_BIG_MAP = 71,
  MENU_ID_MEDIUM_MAP = 72,
  MENU_ID_SMALL_MAP = 73,
  MENU_ID_INCREASE_MAP = 74,
  MENU_ID_DECREASE_MAP = 75,

  // Help
  MENU_ID_KEYBOARD_HELP = 76,
  MENU_ID_BASIC_COMMANDS = 77,
  MENU_ID_MORE_COMMANDS = 78,

  // Online Info: the web pages
  MENU_ID_WEB_SITE = 79,
  MENU_ID_WEB_FORUMS = 80,
  MENU_ID_WEB_GUIDES = 81,  // no item
  MENU_ID_WEB_HELP_SEARCH = 82,
  MENU_ID_WEB_MAPS = 83,  // in the Maps menu and in Online Info
  MENU_ID_WEB_SHOPS = 84,
  MENU_ID_WEB_SPELLS = 85,
  MENU_ID_WEB_QUESTS = 86,
  MENU_ID_WEB_AREAS = 87,  // no item
  MENU_ID_WEB_RULES = 88,
  MENU_ID_WEB_COMMANDS = 89,
  MENU_ID_WEB_SOCIALS = 90,
  MENU_ID_WEB_FAQ = 91,
  MENU_ID_WEB_CHANGES = 92,
  MENU_ID_ABOUT = 93,

  // Popups: the popup windows by number (94 is the first), the placeholder
  // while nothing is connected, and putting the popups back in place
  MENU_ID_POPUP_FIRST = 94,
  MENU_ID_POPUP_LAST = 109,
  MENU_ID_NOT_CONNECTED = 110,
  MENU_ID_POPUP_RESET = 111,

  MENU_ID_LAST = MENU_ID_POPUP_RESET,

  // 112 to 114 are the window's timers. The check items of settings added
  // after the fixed ids are numbered from 120 on, in the order
  // CHARACTER_SETTING_MENU_IDS (character_settings.h) gives them; the
  // window's event table sends the whole block to its menu command.
  MENU_ID_SETTING_ITEMS_FIRST = 120,
  MENU_ID_SETTING_ITEMS_LIMIT = 159,
  MENU_ID_SETTING_ITEMS_BEFORE = MENU_ID_SETTING_ITEMS_FIRST - 1,
#define MENU_ID_OF_SETTING(id) id,
  CHARACTER_SETTING_MENU_IDS(MENU_ID_OF_SETTING)
#undef MENU_ID_OF_SETTING
  MENU_ID_SETTING_ITEMS_END
};

static_assert(MENU_ID_SETTING_ITEMS_END - 1 <= MENU_ID_SETTING_ITEMS_LIMIT, "the settings' menu block is full");

// The ranges the commands take by position.
#define MENU_ID_BACKGROUND_FIRST MENU_ID_BACKGROUND_RED
#define MENU_ID_BACKGROUND_LAST MENU_ID_BACKGROUND_GREY
#define MENU_ID_BUTTON_FIRST MENU_ID_BUTTON_RED
#define MENU_ID_BUTTON_LAST MENU_ID_BUTTON_GREY
#define MENU_ID_STYLE_FIRST MENU_ID_STYLE_NONE
#define MENU_ID_STYLE_LAST MENU_ID_STYLE_BUBBLES
#define MENU_ID_FONT_COLORS_FIRST MENU_ID_FONT_COLORS_DEFAULT
#define MENU_ID_FONT_COLORS_LAST MENU_ID_FONT_COLORS_BRIGHT
#define MENU_ID_WEB_FIRST MENU_ID_WEB_SITE
#define MENU_ID_WEB_LAST MENU_ID_WEB_CHANGES

struct menu_id_entry
{
  int id;
  const char *name;  // the enum's name, e.g. "MENU_ID_CONNECT"
};

// Every named id once, in increasing order (the settings' added check
// items last); *count gets their number.
const menu_id_entry *menu_id_table(int *count);
// The name of an id ("MENU_ID_POPUP_FIRST" for 94); nullptr for an id the
// table does not name (95 to 108 are popups by position).
const char *menu_id_name(int id);
// The id of a name from the table, or 0.
int menu_id_of_name(const char *name);

#endif
