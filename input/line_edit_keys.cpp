/*
 * Maps keys pressed in the input line to client actions. line_edit_key_down tries keypad walking
 * first, then the whole-line-selected cases, then the Ctrl or plain table, and finally the keys
 * both share. The tables return -1 to fall through, 0 to hand the key to the text control, or 1
 * when the key is consumed. A held-key state, cleared on every key release, tells auto-repeat
 * apart from fresh presses.
 */
#include "line_edit_keys.h"

#include <stdio.h>

#include <wx/defs.h>

#include "line_edit_services.h"
#include "panel_peers.h"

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

// The assertion above pins 377, 382 and 383 as keypad up, end and begin.
const walk_entry walk_table[] = {
    {KEY_CLEAR, "scan -vc"}, {375, "northwest"}, {376, "west"},     {377, "north"},
    {378, "east"},           {379, "south"},     {380, "northeast"}, {381, "southeast"},
    {382, "southwest"},      {383, "scan -vc"},  {388, "up"},        {390, "down"},
};

// Esc, and Ctrl+Q without the line clearing.
int unlock_output_or_channel(panel_peers &peers)
{
  // Only one view is released per call, the main output before the channel, so when both are
  // scrolled back a second press is needed.
  if (!peers.output->output_is_following())
  {
    peers.output->unlock_scrollback();
    return 1;
  }
  if (!peers.channel->channel_is_following())
  {
    peers.channel->channel_set_following(1);
    return 1;
  }
  return 0;
}

void escape(panel_peers &peers, line_edit_target *target)
{
  // A press that released a view stops here; only an Esc with nothing to release clears the line
  // and both selections.
  if (unlock_output_or_channel(peers))
    return;
  target->clear_line();
  peers.output->output_clear_selection();
  peers.channel->channel_clear_selection();
}

void ctrl_c(panel_peers &peers, const line_key_input &key, line_edit_target *target)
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
  // An output selection absorbs the press, so the break is sent only when there is no such
  // selection.
  if (peers.output->output_has_selection())
    peers.output->output_clear_selection();
  else
    peers.commands->send_break();
}

// Ctrl with a digit: the popup windows, or with Shift the panel options.
void ctrl_digit(panel_peers &peers, int digit, int shift)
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
  // Digits 1-9 open popups 1-9 and 0 opens popup 10. With Shift, digits 0 and 6 have no entry and
  // do nothing.
  if (!shift)
    peers.window->run_key_action(TYPING_TOGGLE_POPUP_WINDOW, digit == 0 ? 10 : digit);
  else if (shifted[digit] >= 0)
    peers.window->run_key_action(shifted[digit], 0);
}

// The Ctrl table; -1 when the key goes on to the common handling, 0 when
// it is passed on to the text control, 1 when consumed.
int ctrl_key(panel_peers &peers, const line_key_input &key, line_edit_target *target)
{
  switch (key.code)
  {
    case 'C': ctrl_c(peers, key, target); return 1;
    case 'D': target->clear_line(); peers.commands->send_break(); return 1;
    case 'K': target->clear_line(); return 1;
    case '\\': target->clear_line(); peers.commands->send_abort(); return 1;
    case 'S':
    case 'Z': peers.output->lock_scrollback(); return 1;
    case 'Q': unlock_output_or_channel(peers); return 1;
    case 'V': target->paste(); return 1;
    case 'M': peers.window->run_key_action(TYPING_TOGGLE_AUTOMAP, 0); return 1;
    case 'P': peers.window->run_key_action(TYPING_TOGGLE_HPBAR, 0); return 1;
    case '[': peers.window->run_key_action(key.shift ? TYPING_INPUT_LOWER : TYPING_MAP_SMALLER, 0); return 1;
    case ']': peers.window->run_key_action(key.shift ? TYPING_INPUT_HIGHER : TYPING_MAP_LARGER, 0); return 1;
    case '+':
    case '=':
    case KEY_NUMPAD_ADD: peers.window->run_key_action(key.shift ? TYPING_CHANNEL_HIGHER : TYPING_FONT_BIGGER, 0); return 1;
    case '-':
    case '_':
    case KEY_NUMPAD_SUBTRACT:
      peers.window->run_key_action(key.shift ? TYPING_CHANNEL_LOWER : TYPING_FONT_SMALLER, 0);
      return 1;
    case KEY_UP: peers.output->page_up(); return 1;
    case KEY_DOWN:
      peers.output->lock_scrollback();
      peers.output->page_down();
      return 1;
    case KEY_ENTER:
    // Ctrl+Enter skips the submit and the common handling and goes to the text control unchanged.
    case KEY_NUMPAD_ENTER: return 0;
    default: break;
  }
  if (key.code >= '0' && key.code <= '9')
  {
    ctrl_digit(peers, key.code - '0', key.shift);
    return 1;
  }
  // Under X the toolkit names Shift+9 and Shift+0 by their symbols, not
  // their digits: the keypad has parenthesis keys of its own.
  if (key.shift && (key.code == '(' || key.code == ')'))
  {
    ctrl_digit(peers, key.code == '(' ? 9 : 0, 1);
    return 1;
  }
  return -1;
}

int plain_key(panel_peers &peers, const line_key_input &key, line_edit_target *target)
{
  switch (key.code)
  {
    case KEY_ENTER:
    case KEY_NUMPAD_ENTER:
      peers.output->unlock_if_locked();
      target->submit();
      return 1;
    case KEY_ESCAPE: escape(peers, target); return 1;
    case KEY_UP: target->history_up(); return 1;
    case KEY_DOWN: target->history_down(); return 1;
    default: return -1;
  }
}

int common_key(panel_peers &peers, const line_key_input &key, line_edit_target *target)
{
  char command[8];
  if (key.code == KEY_PAGE_UP)
  {
    peers.output->page_up();
    return 1;
  }
  if (key.code == KEY_PAGE_DOWN)
  {
    peers.output->page_down();
    return 1;
  }
  if (key.code == KEY_ESCAPE)
  {
    escape(peers, target);
    return 1;
  }
  // Function keys send commands only in game state 2; elsewhere they fall through to the check
  // below.
  if (key.code >= KEY_F1 && key.code <= KEY_F12 && peers.commands->game_state() == 2 &&
      function_key_command(key, command, sizeof command))
  {
    peers.commands->send_typed_line(command, 0);
    peers.output->unlock_scrollback();
    return 1;
  }
  // Any other key typed while the output is scrolled back makes the output follow again, unless
  // locking scrollback is enabled. The key still goes to the control.
  if (!peers.output->output_is_following() && !peers.settings->locking_scrollback_enable())
    peers.output->unlock_scrollback();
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
  // The longest result is a prefix, "f" and two digits, 4 characters plus the terminator.
  if (key.code < KEY_F1 || key.code > KEY_F12 || size < 5)
    return 0;
  const char *prefix = "";
  // Ctrl or Meta outrank Alt and Shift: Ctrl+Shift+F3 gives "cf03", Shift+F3 gives "sf03", and
  // Alt+F3 gives no command.
  if (key.ctrl || key.meta)
    prefix = "c";
  else if (key.alt)
    return 0;
  else if (key.shift)
    prefix = "s";
  snprintf(out, size, "%sf%02d", prefix, key.code - KEY_F1 + 1);
  return 1;
}

int line_edit_key_down(panel_peers &peers, const line_key_input &key, line_key_state *state, line_edit_target *target)
{
  // The previous press is read before the state is overwritten. was_held is 1 only when no key-up
  // has come since that press, which is how auto-repeat shows here.
  int was_held = state->key_held, last_code = state->last_code, last_ctrl = state->last_ctrl;
  state->key_held = 1;
  state->last_code = key.code;
  state->last_ctrl = key.ctrl;

  const char *walk = keypad_walk_command(key.code);
  // Walking ignores Alt, but a Ctrl or Shift press leaves the key to the tables below.
  if (walk && peers.settings->keypad_walking() && !key.ctrl && !key.shift)
  {
    if (was_held)
      return 1;  // auto-repeat: one step per press
    peers.output->unlock_if_locked();
    peers.commands->send_typed_line(walk, 1);
    return 1;
  }

  if (!key.text_empty && key.whole_line_selected)
  {
    if ((key.code == KEY_HOME || key.code == KEY_LEFT || key.code == KEY_NUMPAD_HOME) &&
        peers.settings->cmd_pushthrough())
    {
      target->drop_selection(0);
      return 1;
    }
    if (key.code == KEY_UP && !key.ctrl && !key.shift)
    {
      // The kept line is the newest entry: show the one before it.
      target->drop_selection(1);
      // history_up recalls only when the caret is at the end, so drop_selection(1) puts it there
      // first. The first call saves the kept line into slot 1 and shows the newest entry; the
      // second moves one entry older.
      target->history_up();
      target->history_up();
      return 1;
    }
  }

  int handled;
  if (key.ctrl)
  {
    // Only a repeat of the same Ctrl key is swallowed. Ctrl+Backspace still repeats, and a
    // different Ctrl key acts at once.
    if (was_held && last_code == key.code && last_ctrl && key.code != KEY_BACKSPACE)
      return 1;  // no Ctrl auto-repeat
    handled = ctrl_key(peers, key, target);
  }
  else
    handled = plain_key(peers, key, target);
  if (handled >= 0)
    return handled;
  return common_key(peers, key, target);
}

void line_edit_key_up(line_key_state *state) { state->key_held = 0; }

int line_edit_wheel(panel_peers &peers, int *accumulator, int rotation, int delta)
{
  if (rotation == 0)
    return 0;
  (void)delta;
  // The sum is taken in 64 bits and reduced below 10^9 in magnitude, so adding the next int cannot
  // overflow.
  long long sum = (long long)*accumulator + rotation;
  // Only the sign matters; keep the sum bounded so it can never overflow.
  *accumulator = (int)(sum % 1000000000LL);
  // A following output is locked first. After that, each event scrolls three lines whatever its
  // size, so a rotation of 120 or of 1 both call scroll_up(3) and return -1.
  if (peers.output->output_is_following())
    peers.output->lock_scrollback();
  if (rotation > 0)
  {
    peers.output->scroll_up(3);
    return -1;
  }
  peers.output->scroll_down(3);
  return 1;
}
