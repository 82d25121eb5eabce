/*
 * Forwards each typing_ call from the input line and the buttons to the object the_panel_host()
 * returns, one host method per call, so those callers never hold a host themselves. A null line or
 * message becomes an empty string before it is passed on, and a null clipboard target returns 0
 * without reaching the host.
 */
#include "line_edit_services.h"

#include "panel_host.h"

void typing_send_line(const char *line, int local_echo) { the_panel_host().send_typed_line(line ? line : "", local_echo); }
int typing_transfer_focus_main(wxWindow *from) { return the_panel_host().transfer_focus_main(from); }
int typing_game_state() { return the_panel_host().game_state(); }
int typing_cmd_pushthrough() { return the_panel_host().cmd_pushthrough(); }
int typing_keypad_walking() { return the_panel_host().keypad_walking(); }
int typing_locking_scrollback_enable() { return the_panel_host().locking_scrollback_enable(); }
int typing_output_is_following() { return the_panel_host().output_is_following(); }
int typing_output_has_selection() { return the_panel_host().output_has_selection(); }
void typing_output_clear_selection() { the_panel_host().output_clear_selection(); }
void typing_lock_scrollback() { the_panel_host().lock_scrollback(); }
void typing_unlock_scrollback() { the_panel_host().unlock_scrollback(); }

// Not following the newest text is taken as the scroll lock being on, so the unlock is skipped
// when the output already follows.
void typing_unlock_if_locked()
{
  if (!typing_output_is_following())
    typing_unlock_scrollback();
}

void typing_scroll_up(int lines) { the_panel_host().scroll_up(lines); }
void typing_scroll_down(int lines) { the_panel_host().scroll_down(lines); }
void typing_page_up() { the_panel_host().page_up(); }
void typing_page_down() { the_panel_host().page_down(); }
void typing_begin_system_message() { the_panel_host().begin_system_message(); }
void typing_say(const char *text) { the_panel_host().say(text ? text : ""); }
int typing_channel_is_following() { return the_panel_host().channel_is_following(); }
void typing_channel_set_following(int on) { the_panel_host().channel_set_following(on); }
void typing_channel_clear_selection() { the_panel_host().channel_clear_selection(); }
void typing_send_break() { the_panel_host().send_break(); }
void typing_send_abort() { the_panel_host().send_abort(); }
// action is a typing_action value; argument counts only where that enum notes it, such as a popup
// window number from 1 to 10.
void typing_run_action(int action, int argument) { the_panel_host().run_key_action(action, argument); }
int typing_get_clipboard_data(wxString *out) { return out ? the_panel_host().get_clipboard_data(out) : 0; }
void typing_set_clipboard_data(const wxString &text) { the_panel_host().set_clipboard_data(text); }
