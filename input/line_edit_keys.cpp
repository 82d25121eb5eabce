#include "line_edit_keys.h"

#include <stdio.h>

#include <wx/defs.h>

#include "line_edit_services.h"
#include "panel_host.h"

// The numbers are the toolkit's; make sure they still are.
static_assert(WXK_CLEAR == KEY_CLEAR && WXK_HOME == KEY_HOME && WXK_LEFT == KEY_LEFT && WXK_UP == KEY_UP &&
                  WXK_DOWN == KEY_DOWN && WXK_F1 == KEY_F1 && WXK_F12 == KEY_F12 && WXK_PAGEUP == KEY_PAGE_UP &&
                  WXK_PAGEDOWN == KEY_PAGE_DOWN && WXK_NUMPAD_ENTER == KEY_NUMPAD_ENTER &&
                  WXK_NUMPAD_HOME == KEY_NUMPAD_HOME && WXK_NUMPAD_ADD == KEY_NUMPAD_ADD &&
                  WXK_NUMPAD_SUBTRACT == KEY_NUMPAD_SUBTRACT && WXK_NUMPAD_BEGIN == 383 &&
                  WXK_NUMPAD_END == 382 && WXK_NUMPAD_UP == 377,
              "toolkit key codes moved");

namespace
{
struct walk_entry
{
  int code;
  const char *command;
};

const walk_entry walk_table[] = {
    {KEY_CLEAR, "scan -vc"}, {375, "northwest"}, {376, "west"},     {377, "north"},
    {378, "east"},           {379, "south"},     {380, "northeast"}, {381, "southeast"},
    {382, "southwest"},      {383, "scan -vc"},  {388, "up"},        {390, "down"},
};

// Esc, and Ctrl+Q without the line clearing.
int unlock_output_or_channel(panel_host &host)
{
  if (!host.output_is_following())
  {
    host.unlock_scrollback();
    return 1;
  }
  if (!host.channel_is_following())
  {
    host.channel_set_following(1);
    return 1;
  }
  return 0;
}

void escape(panel_host &host, line_edit_target *target)
{
  if (unlock_output_or_channel(host))
    return;
  target->clear_line();
  host.output_clear_selection();
  host.channel_clear_selection();
}

void ctrl_c(panel_host &host, const line_key_input &key, line_edit_target *target)
{
  if (key.has_selection)
  {
    // A password never reaches the clipboard.
    if (!key.password_mode)
      target->copy_selection();
    target->drop_selection(-1);
    return;
  }
  target->clear_line();
  if (host.output_has_selection())
    host.output_clear_selection();
  else
    host.send_break();
}

// Ctrl with a digit: the popup windows, or with Shift the panel options.
void ctrl_digit(panel_host &host, int digit, int shift)
{
  static const int shifted[10] = {-1,
                                  TYPING_TOGGLE_AUTOMAP,
                                  TYPING_TOGGLE_GROUP_DISPLAY,
                                  TYPING_TOGGLE_HPBAR,
                                  TYPING_TOGGLE_ENEMY_HPBAR,
                                  TYPING_TOGGLE_EXP_BAR,
                                  -1,
                                  TYPING_TOGGLE_FKEY_BUTTONS,
                                  TYPING_TOGGLE_POPUP_BUTTONS,
                                  TYPING_TOGGLE_MAIN_SCROLLBAR};
  if (!shift)
    host.run_key_action(TYPING_TOGGLE_POPUP_WINDOW, digit == 0 ? 10 : digit);
  else if (shifted[digit] >= 0)
    host.run_key_action(shifted[digit], 0);
}

// The Ctrl table; -1 when the key goes on to the common handling, 0 when
// it is passed on to the text control, 1 when consumed.
int ctrl_key(panel_host &host, const line_key_input &key, line_edit_target *target)
{
  switch (key.code)
  {
    case 'C': ctrl_c(host, key, target); return 1;
    case 'D': target->clear_line(); host.send_break(); return 1;
    case 'K': target->clear_line(); return 1;
    case '\\': target->clear_line(); host.send_abort(); return 1;
    case 'S':
    case 'Z': host.lock_scrollback(); return 1;
    case 'Q': unlock_output_or_channel(host); return 1;
    case 'V': target->paste(); return 1;
    case 'M': host.run_key_action(TYPING_TOGGLE_AUTOMAP, 0); return 1;
    case 'P': host.run_key_action(TYPING_TOGGLE_HPBAR, 0); return 1;
    case '[': host.run_key_action(key.shift ? TYPING_INPUT_LOWER : TYPING_MAP_SMALLER, 0); return 1;
    case ']': host.run_key_action(key.shift ? TYPING_INPUT_HIGHER : TYPING_MAP_LARGER, 0); return 1;
    case '+':
    case '=':
    case KEY_NUMPAD_ADD: host.run_key_action(key.shift ? TYPING_CHANNEL_HIGHER : TYPING_FONT_BIGGER, 0); return 1;
    case '-':
    case '_':
    case KEY_NUMPAD_SUBTRACT:
      host.run_key_action(key.shift ? TYPING_CHANNEL_LOWER : TYPING_FONT_SMALLER, 0);
      return 1;
    case KEY_UP: host.page_up(); return 1;
    case KEY_DOWN:
      host.lock_scrollback();
      host.page_down();
      return 1;
    case KEY_ENTER:
    case KEY_NUMPAD_ENTER: return 0;
    default: break;
  }
  if (key.code >= '0' && key.code <= '9')
  {
    ctrl_digit(host, key.code - '0', key.shift);
    return 1;
  }
  // Under X the toolkit names Shift+9 and Shift+0 by their symbols, not
  // their digits: the keypad has parenthesis keys of its own.
  if (key.shift && (key.code == '(' || key.code == ')'))
  {
    ctrl_digit(host, key.code == '(' ? 9 : 0, 1);
    return 1;
  }
  return -1;
}

int plain_key(panel_host &host, const line_key_input &key, line_edit_target *target)
{
  switch (key.code)
  {
    case KEY_ENTER:
    case KEY_NUMPAD_ENTER:
      host.unlock_if_locked();
      target->submit();
      return 1;
    case KEY_ESCAPE: escape(host, target); return 1;
    case KEY_UP: target->history_up(); return 1;
    case KEY_DOWN: target->history_down(); return 1;
    default: return -1;
  }
}

int common_key(panel_host &host, const line_key_input &key, line_edit_target *target)
{
  char command[8];
  if (key.code == KEY_PAGE_UP)
  {
    host.page_up();
    return 1;
  }
  if (key.code == KEY_PAGE_DOWN)
  {
    host.page_down();
    return 1;
  }
  if (key.code == KEY_ESCAPE)
  {
    escape(host, target);
    return 1;
  }
  if (key.code >= KEY_F1 && key.code <= KEY_F12 && host.game_state() == 2 &&
      function_key_command(key, command, sizeof command))
  {
    host.send_typed_line(command, 0);
    host.unlock_scrollback();
    return 1;
  }
  if (!host.output_is_following() && !host.locking_scrollback_enable())
    host.unlock_scrollback();
  return 0;
}
}  // namespace

const char *keypad_walk_command(int key_code)
{
  if (key_code < KEYPAD_WALK_FIRST || key_code > KEYPAD_WALK_LAST)
    return nullptr;
  for (const walk_entry &e : walk_table)
    if (e.code == key_code)
      return e.command;
  return nullptr;
}

void line_key_state_init(line_key_state *state)
{
  state->key_held = 0;
  state->last_ctrl = -1;
  state->last_code = -1;
}

int function_key_command(const line_key_input &key, char *out, int size)
{
  if (key.code < KEY_F1 || key.code > KEY_F12 || size < 5)
    return 0;
  const char *prefix = "";
  if (key.ctrl || key.meta)
    prefix = "c";
  else if (key.alt)
    return 0;
  else if (key.shift)
    prefix = "s";
  snprintf(out, size, "%sf%02d", prefix, key.code - KEY_F1 + 1);
  return 1;
}

int line_edit_key_down(panel_host &host, const line_key_input &key, line_key_state *state, line_edit_target *target)
{
  int was_held = state->key_held, last_code = state->last_code, last_ctrl = state->last_ctrl;
  state->key_held = 1;
  state->last_code = key.code;
  state->last_ctrl = key.ctrl;

  const char *walk = keypad_walk_command(key.code);
  if (walk && host.keypad_walking() && !key.ctrl && !key.shift)
  {
    if (was_held)
      return 1;  // auto-repeat: one step per press
    host.unlock_if_locked();
    host.send_typed_line(walk, 1);
    return 1;
  }

  if (!key.text_empty && key.whole_line_selected)
  {
    if ((key.code == KEY_HOME || key.code == KEY_LEFT || key.code == KEY_NUMPAD_HOME) &&
        host.cmd_pushthrough())
    {
      target->drop_selection(0);
      return 1;
    }
    if (key.code == KEY_UP && !key.ctrl && !key.shift)
    {
      // The kept line is the newest entry: show the one before it.
      target->drop_selection(1);
      target->history_up();
      target->history_up();
      return 1;
    }
  }

  int handled;
  if (key.ctrl)
  {
    if (was_held && last_code == key.code && last_ctrl && key.code != KEY_BACKSPACE)
      return 1;  // no Ctrl auto-repeat
    handled = ctrl_key(host, key, target);
  }
  else
    handled = plain_key(host, key, target);
  if (handled >= 0)
    return handled;
  return common_key(host, key, target);
}

void line_edit_key_up(line_key_state *state) { state->key_held = 0; }

int line_edit_wheel(panel_host &host, int *accumulator, int rotation, int delta)
{
  if (rotation == 0)
    return 0;
  (void)delta;
  long long sum = (long long)*accumulator + rotation;
  // Only the sign matters; keep the sum bounded so it can never overflow.
  *accumulator = (int)(sum % 1000000000LL);
  if (host.output_is_following())
    host.lock_scrollback();
  if (rotation > 0)
  {
    host.scroll_up(3);
    return -1;
  }
  host.scroll_down(3);
  return 1;
}
