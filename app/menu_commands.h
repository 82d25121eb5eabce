#ifndef APP_MENU_COMMANDS_H
#define APP_MENU_COMMANDS_H

#include <wx/event.h>

// The main window's menu commands, its "config" tag commands, and the
// entries of its event table that route menu and mouse events to them.
// main_window.h pulls the declarations into the main window class.

// Check items that flip one setting: command, menu id, accessor name.
#define ZORV_MW_TOGGLE_LIST(X)                                     \
  X(menu_toggle_popup_buttons, MENU_ID_POPUP_BUTTONS, PopupDisplay) \
  X(menu_toggle_hint_buttons, MENU_ID_HINT_BUTTONS, HintButtonEnable) \
  X(menu_toggle_direction_buttons, MENU_ID_DIRECTION_BUTTONS, DirectionButtonEnable) \
  X(menu_toggle_fkey_buttons, MENU_ID_FKEY_BUTTONS, FkeyButtonDisplay) \
  X(menu_toggle_status_bar, MENU_ID_STATUS_BAR, StatusBar) \
  X(menu_toggle_sky_bar, MENU_ID_SKY_BAR, SkyBar) \
  X(menu_toggle_hp_bar, MENU_ID_HP_BAR, HpbarEnable) \
  X(menu_toggle_exp_bar, MENU_ID_EXP_BAR, ExpDisplay) \
  X(menu_toggle_enemy_hp_bar, MENU_ID_ENEMY_BAR, EnemyHpbarEnable) \
  X(menu_toggle_bar_invert, MENU_ID_BAR_INVERT, GroupStatusInvertedBars) \
  X(menu_toggle_channel_window, MENU_ID_CHANNEL_WINDOW, ChannelWindowEnable) \
  X(menu_toggle_channel_dupe, MENU_ID_CHANNEL_DUPE, ChannelWindowDupe) \
  X(menu_toggle_colorflash, MENU_ID_COLOR_FLASH, ColorflashEnable) \
  X(menu_toggle_select_last_command, MENU_ID_SELECT_LAST_COMMAND, CmdPushthrough) \
  X(menu_toggle_command_separator, MENU_ID_COMMAND_SEPARATOR, CmdSeparator) \
  X(menu_toggle_local_echo, MENU_ID_LOCAL_ECHO, LocalEcho) \
  X(menu_toggle_number_pad, MENU_ID_NUMBER_PAD, KeypadWalking) \
  X(menu_toggle_main_scrollbar, MENU_ID_MAIN_SCROLLBAR, MwScrollbarEnable) \
  X(menu_toggle_locking_scrollback, MENU_ID_LOCKING_SCROLLBACK, LockingScrollbackEnable) \
  X(menu_toggle_url_linking, MENU_ID_URL_LINKING, UrlHotlinking) \
  X(menu_toggle_compact_font, MENU_ID_COMPACT_FONT, CompactMode) \
  X(menu_toggle_sounds, 34, SystemAudio)

#define ZORV_MW_DECLARE_TOGGLE(command, id, name) void command();

#define ZORV_MW_MENU_COMMAND_DECLARATIONS                                     \
  /* the event table's entry for every menu id */                             \
  void menu_event(wxCommandEvent &event);                                     \
  int run_menu_command(int id);                                               \
  /* file menu, connection flows and dialogs */                               \
  void menu_connect();                                                        \
  void menu_disconnect();                                                     \
  void menu_save_logfile();                                                   \
  void menu_clear_scrollback();                                               \
  void menu_file_save_and_quit();                                             \
  void menu_exit();                                                           \
  void verify_program_exit();                                                 \
  void verify_disconnect();                                                   \
  /* preferences */                                                           \
  void menu_layout_embedded();                                                \
  void menu_layout_left_top();                                                \
  void menu_layout_left_bottom();                                             \
  void menu_group_off();                                                      \
  void menu_group_vertical();                                                 \
  void menu_group_horizontal();                                               \
  void menu_use_default_preferences();                                        \
  ZORV_MW_TOGGLE_LIST(ZORV_MW_DECLARE_TOGGLE)                                 \
  /* themes, fonts, maps and sizes */                                         \
  void menu_button_color(int id);                                             \
  void menu_background_color(int id);                                         \
  void menu_background_style(int id);                                         \
  void menu_default_colors();                                                 \
  void menu_font_colors(int id);                                              \
  void announce_font_colors(const char *name);                                \
  void font_bigger();                                                         \
  void font_smaller();                                                        \
  void menu_change_font();                                                    \
  void menu_change_button_font();                                             \
  void toggle_automap();                                                      \
  void menu_toggle_docked_map();                                              \
  void menu_map_size(int id);                                                 \
  void increase_map_size();                                                   \
  void decrease_map_size();                                                   \
  void input_height_smaller();                                                \
  void input_height_bigger();                                                 \
  void channel_height_bigger();                                               \
  void channel_height_smaller();                                              \
  /* web pages and help */                                                    \
  void menu_web_page(int id);                                                 \
  void show_keyboard_help();                                                  \
  void menu_basic_commands();                                                 \
  void menu_more_commands();                                                  \
  void show_version();                                                        \
  void print_separator_line();                                                \
  void redraw_output();                                                       \
  /* "config" tags */                                                         \
  void parse_cmd_automap(const char *rest);                                   \
  void parse_cmd_hint_buttons(const char *rest);                              \
  void parse_cmd_fkey_buttons(const char *rest);                              \
  void parse_cmd_status_bar(const char *rest);                                \
  void parse_cmd_popup_display(const char *rest);                             \
  void parse_cmd_main_display(const char *rest);                              \
  void parse_cmd_input_window(const char *rest);                              \
  void parse_cmd_direction_buttons(const char *rest);                         \
  void parse_cmd_exp_bar(const char *rest);                                   \
  /* background and logo */                                                   \
  void rebuild_background(int force);                                         \
  void link_click_handler(wxMouseEvent &event);

// Menu entries of the main window's event table, in table order: ids 1 to
// 9, 11, 12, 13, 10, 16, 14, 15, 17, 18, 19, 21, 20, 22 to 109 and 111.
#define ZORV_MW_MENU(id) EVT_MENU(id, zorv_mw::menu_event)
#define ZORV_MW_MENU_RANGE10(first)                                                              \
  ZORV_MW_MENU(first) ZORV_MW_MENU(first + 1) ZORV_MW_MENU(first + 2) ZORV_MW_MENU(first + 3) \
  ZORV_MW_MENU(first + 4) ZORV_MW_MENU(first + 5) ZORV_MW_MENU(first + 6) ZORV_MW_MENU(first + 7) \
  ZORV_MW_MENU(first + 8) ZORV_MW_MENU(first + 9)
#define ZORV_MW_MENU_EVENT_ENTRIES                                                                  \
  ZORV_MW_MENU(1) ZORV_MW_MENU(2) ZORV_MW_MENU(3) ZORV_MW_MENU(4) ZORV_MW_MENU(5) ZORV_MW_MENU(6) \
  ZORV_MW_MENU(7) ZORV_MW_MENU(8) ZORV_MW_MENU(9) ZORV_MW_MENU(11) ZORV_MW_MENU(12)               \
  ZORV_MW_MENU(13) ZORV_MW_MENU(10) ZORV_MW_MENU(16) ZORV_MW_MENU(14) ZORV_MW_MENU(15)            \
  ZORV_MW_MENU(17) ZORV_MW_MENU(18) ZORV_MW_MENU(19) ZORV_MW_MENU(21) ZORV_MW_MENU(20)            \
  ZORV_MW_MENU(22) ZORV_MW_MENU(23) ZORV_MW_MENU(24) ZORV_MW_MENU(25)                             \
  ZORV_MW_MENU_RANGE10(26) ZORV_MW_MENU_RANGE10(36) ZORV_MW_MENU_RANGE10(46)                      \
  ZORV_MW_MENU_RANGE10(56) ZORV_MW_MENU_RANGE10(66) ZORV_MW_MENU_RANGE10(76)                      \
  ZORV_MW_MENU_RANGE10(86) ZORV_MW_MENU_RANGE10(96) ZORV_MW_MENU(106) ZORV_MW_MENU(107)           \
  ZORV_MW_MENU(108) ZORV_MW_MENU(109) ZORV_MW_MENU(111)

// Every kind of mouse event of the main window's own area, listed one by
// one (the toolkit's all-mouse macro would add a twentieth).
#define ZORV_MW_MOUSE_EVENT_ENTRIES                                                                       \
  EVT_LEFT_DOWN(zorv_mw::link_click_handler) EVT_LEFT_UP(zorv_mw::link_click_handler)                    \
  EVT_LEFT_DCLICK(zorv_mw::link_click_handler) EVT_MIDDLE_DOWN(zorv_mw::link_click_handler)              \
  EVT_MIDDLE_UP(zorv_mw::link_click_handler) EVT_MIDDLE_DCLICK(zorv_mw::link_click_handler)              \
  EVT_RIGHT_DOWN(zorv_mw::link_click_handler) EVT_RIGHT_UP(zorv_mw::link_click_handler)                  \
  EVT_RIGHT_DCLICK(zorv_mw::link_click_handler) EVT_MOUSE_AUX1_DOWN(zorv_mw::link_click_handler)         \
  EVT_MOUSE_AUX1_UP(zorv_mw::link_click_handler) EVT_MOUSE_AUX1_DCLICK(zorv_mw::link_click_handler)      \
  EVT_MOUSE_AUX2_DOWN(zorv_mw::link_click_handler) EVT_MOUSE_AUX2_UP(zorv_mw::link_click_handler)        \
  EVT_MOUSE_AUX2_DCLICK(zorv_mw::link_click_handler) EVT_MOTION(zorv_mw::link_click_handler)             \
  EVT_LEAVE_WINDOW(zorv_mw::link_click_handler) EVT_ENTER_WINDOW(zorv_mw::link_click_handler)            \
  EVT_MOUSEWHEEL(zorv_mw::link_click_handler)

class zorv_mw;

// Shows or hides the automap: the setting and its check, the map size
// items, the panel and the layout.
void menu_set_automap_display(zorv_mw &mw, int on);

// The web page of a menu id (79 to 92): 1 and the address (base setting and
// path) and the message; 0 for another id.
int menu_web_page_address(int id, char *url, int url_size, const char **message);

// Writes the main output's scrollback to a file: plain text or HTML.
// 1 when the file was written.
int menu_write_saved_log(zorv_mw *mw, const char *path, int plain_text);
// Saves the main output's log to the path the file dialog returned and
// tells the player (in 7-bit text) where it went.
void menu_save_logfile_to(zorv_mw *mw, const wxString &chosen, int plain_text);

#endif
