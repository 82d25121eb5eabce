#ifndef DISPLAY_LINE_EDIT_SERVICES_H
#define DISPLAY_LINE_EDIT_SERVICES_H

#include <wx/string.h>

class wxWindow;

// What the input line and the buttons need from the window that holds them,
// through its panel_host (panel_host.h).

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

void typing_send_line(const char *line, int local_echo);
int typing_transfer_focus_main(wxWindow *from);
int typing_game_state();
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
