#ifndef DISPLAY_LINE_EDIT_SERVICES_H
#define DISPLAY_LINE_EDIT_SERVICES_H

#include <wx/string.h>

class wxWindow;

// What the input line and the buttons need from the main window, the main
// output, the channel window and the configuration. Each entry starts NULL;
// the main window sets the ones it provides at start-up, and until then the
// wrappers below give the configuration's defaults and do nothing else.

// Main-window actions that keys trigger (argument used where noted).
enum typing_action
{
  TYPING_TOGGLE_AUTOMAP,
  TYPING_TOGGLE_HPBAR,
  TYPING_TOGGLE_ENEMY_HPBAR,
  TYPING_TOGGLE_EXP_BAR,
  TYPING_TOGGLE_GROUP_DISPLAY,  // off when on, vertical when off
  TYPING_TOGGLE_FKEY_BUTTONS,
  TYPING_TOGGLE_POPUP_BUTTONS,
  TYPING_TOGGLE_MAIN_SCROLLBAR,
  TYPING_TOGGLE_POPUP_WINDOW,  // argument: 1 to 10
  TYPING_MAP_SMALLER,
  TYPING_MAP_LARGER,
  TYPING_INPUT_LOWER,
  TYPING_INPUT_HIGHER,
  TYPING_FONT_BIGGER,
  TYPING_FONT_SMALLER,
  TYPING_CHANNEL_HIGHER,
  TYPING_CHANNEL_LOWER,
};

struct zorv_typing_links
{
  // zorv_mw::process_command_line with the local-echo flag.
  void (*process_command_line)(const char *line, int local_echo);
  int (*transfer_focus_main)(wxWindow *from);
  int (*game_state)();
  // Settings of the current character.
  int (*cmd_pushthrough)();
  int (*keypad_walking)();
  int (*locking_scrollback_enable)();
  // The main output.
  int (*output_is_following)();
  int (*output_has_selection)();
  void (*output_clear_selection)();
  void (*lock_scrollback)();
  void (*unlock_scrollback)();
  void (*scroll_up)(int lines);
  void (*scroll_down)(int lines);
  void (*page_up)();
  void (*page_down)();
  void (*begin_system_message)();
  void (*say)(const char *text);
  // The channel window's current pane.
  int (*channel_is_following)();
  void (*channel_set_following)(int on);
  void (*channel_clear_selection)();
  void (*send_break)();
  void (*send_abort)();
  void (*run_action)(int action, int argument);
  // Clipboard exchange: read the primary selection (1 and the text, or 0),
  // and put text on the clipboard.
  int (*get_clipboard_data)(wxString *out);
  void (*set_clipboard_data)(const wxString &text);
};

extern zorv_typing_links typing_links;

void typing_send_line(const char *line, int local_echo);
int typing_transfer_focus_main(wxWindow *from);
int typing_game_state();                 // 0 until the main window tells
int typing_cmd_pushthrough();            // 0
int typing_keypad_walking();             // 1
int typing_locking_scrollback_enable();  // 0
int typing_output_is_following();        // 1
int typing_output_has_selection();
void typing_output_clear_selection();
void typing_lock_scrollback();
void typing_unlock_scrollback();
// Unlocks only when the main output is scroll-locked.
void typing_unlock_if_locked();
void typing_scroll_up(int lines);
void typing_scroll_down(int lines);
void typing_page_up();
void typing_page_down();
void typing_begin_system_message();
void typing_say(const char *text);
int typing_channel_is_following();  // 1
void typing_channel_set_following(int on);
void typing_channel_clear_selection();
void typing_send_break();
void typing_send_abort();
void typing_run_action(int action, int argument);
int typing_get_clipboard_data(wxString *out);
void typing_set_clipboard_data(const wxString &text);

#endif
