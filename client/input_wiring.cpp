// The input line inside the main window: what its keys ask of the main
// window, the main output and the settings, and the history sets and
// password mode that the connection flows switch.
#include "input_wiring.h"

#include "ansi_display.h"
#include "clipboard_exchange.h"
#include "debug_log.h"
#include "game_session.h"
#include "input_window.h"
#include "line_edit.h"
#include "line_edit_services.h"
#include "main_window.h"
#include "tag_receivers.h"
#include "vconfig.h"

namespace
{
// Both lookups go through the main window or the game session on each call, so every helper below
// sees windows created or destroyed since the last call.
zorv_line_edit *line() { return main_window ? main_window->input_line : NULL; }

zorv_ansi_display *output() { return game_main_display(); }

void send_typed_line(const char *text, int echo)
{
  if (main_window)
    main_window->process_command_line(text, echo, LINE_FROM_PLAYER);
}

int game_state() { return main_window ? main_window->game_state : GAME_STATE_NOT_LOGGED_IN; }

int output_is_following()
{
  zorv_ansi_display *d = output();
  // With no output display the line is told the output is following, as if at the newest text.
  return d ? d->is_following() : 1;
}

int output_has_selection()
{
  zorv_ansi_display *d = output();
  // Reports no selection when either the display or its text control is missing.
  return d && d->textctrl ? d->textctrl->has_selection() : 0;
}

void output_clear_selection()
{
  zorv_ansi_display *d = output();
  if (d && d->textctrl)
    d->textctrl->clear_selection();
}

void lock_scrollback()
{
  if (output())
    output()->lock_scrollback();
}

void unlock_scrollback()
{
  if (output())
    output()->unlock_scrollback();
}

// Scrolling from the keyboard or the wheel first leaves the newest text.
void scroll_up(int lines)
{
  // The lock is taken even when there is no output display, so the scrollback state is set before
  // any display appears.
  lock_scrollback();
  if (output())
    output()->scroll_up(lines);
}

void scroll_down(int lines)
{
  lock_scrollback();
  if (output())
    output()->scroll_down(lines);
}

void page_up()
{
  lock_scrollback();
  if (output())
    output()->page_up();
}

void page_down()
{
  lock_scrollback();
  if (output())
    output()->page_down();
}

void begin_system_message()
{
  if (main_window)
    main_window->begin_system_message();
}

void say(const char *text)
{
  if (main_window)
    main_window->say(text);
}

void send_break()
{
  if (main_window)
    main_window->send_break();
}

void send_abort()
{
  if (main_window)
    main_window->send_abort();
}

// The option toggles go through the settings' setters, which keep the
// menus and the layout in step; the panel and font commands arrive with
// the windows that own them.
void run_action(int action, int argument)
{
  switch (action)
  {
    // Each toggle reads the current setting and writes its opposite, so an enabled health bar (1)
    // is set to 0 and a disabled one to 1.
    case TYPING_TOGGLE_HPBAR: VConfig::SetHpbarEnable(!VConfig::GetHpbarEnable()); return;
    case TYPING_TOGGLE_ENEMY_HPBAR: VConfig::SetEnemyHpbarEnable(!VConfig::GetEnemyHpbarEnable()); return;
    case TYPING_TOGGLE_EXP_BAR: VConfig::SetExpDisplay(!VConfig::GetExpDisplay()); return;
    // Any nonzero group display value becomes 0, and 0 becomes 1.
    case TYPING_TOGGLE_GROUP_DISPLAY: VConfig::SetGroupStatusDisplay(VConfig::GetGroupStatusDisplay() ? 0 : 1); return;
    case TYPING_TOGGLE_FKEY_BUTTONS: VConfig::SetFkeyButtonDisplay(!VConfig::GetFkeyButtonDisplay()); return;
    case TYPING_TOGGLE_POPUP_BUTTONS: VConfig::SetPopupDisplay(!VConfig::GetPopupDisplay()); return;
    case TYPING_TOGGLE_MAIN_SCROLLBAR: VConfig::SetMwScrollbarEnable(!VConfig::GetMwScrollbarEnable()); return;
    default: break;
  }
  // Actions not listed, such as panel and font commands, only reach this trace line, written at
  // log level 2 or above, and have no other effect.
  if (zorv_get_log_level() > 1)
    zorv_client_debug_log("input line: key action %d (%d) has no window to act on yet.\n", action, argument);
}
}  // namespace

void attach_input_line(zorv_mw *mw)
{
  // The input line pointer is taken from the new input window, so the window must exist before the
  // font is applied or the links are used.
  mw->input_window = new zorv_input_window(mw, "main input window");
  mw->input_line = mw->input_window->line_edit;
  mw->input_line->apply_font();
  // Typed lines are marked as coming from the player, apart from the client and game sources the
  // panel buttons use.
  typing_links.process_command_line = send_typed_line;
  typing_links.transfer_focus_main = transfer_focus_main;
  typing_links.game_state = game_state;
  typing_links.cmd_pushthrough = VConfig::GetCmdPushthrough;
  typing_links.keypad_walking = VConfig::GetKeypadWalking;
  typing_links.locking_scrollback_enable = VConfig::GetLockingScrollbackEnable;
  typing_links.output_is_following = output_is_following;
  typing_links.output_has_selection = output_has_selection;
  typing_links.output_clear_selection = output_clear_selection;
  typing_links.lock_scrollback = lock_scrollback;
  typing_links.unlock_scrollback = unlock_scrollback;
  typing_links.scroll_up = scroll_up;
  typing_links.scroll_down = scroll_down;
  typing_links.page_up = page_up;
  typing_links.page_down = page_down;
  typing_links.begin_system_message = begin_system_message;
  typing_links.say = say;
  typing_links.send_break = send_break;
  typing_links.send_abort = send_abort;
  typing_links.run_action = run_action;
  // Clipboard access goes through the primary-selection exchange, which reduces text to printable
  // 7-bit characters both ways.
  typing_links.get_clipboard_data = get_clipboard_data;
  typing_links.set_clipboard_data = set_clipboard_data;
}

int input_line_echo_allowed()
{
  zorv_line_edit *l = line();
  // Without an input line, echo is allowed; a true echo_allowed() result is returned as exactly 1.
  return l ? (l->echo_allowed() ? 1 : 0) : 1;
}

void input_line_select_history_set(int set)
{
  if (line())
    line()->select_history_set(set);
}

void input_line_print_history()
{
  if (line())
    line()->print_history();
}

void input_line_set_password_mode(int on)
{
  zorv_line_edit *l = line();
  if (!l)
    return;
  // Any nonzero on enters password mode and zero leaves it; nothing happens before the input line
  // exists.
  if (on)
    l->enter_password_mode();
  else
    l->leave_password_mode();
}
