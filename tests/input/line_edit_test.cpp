// The input line's history sets and keyboard map without a display.
// Index, in file order: keypad walking, function keys, the key map, the
// wheel, the history sets, caret moves in a multi-line text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_history.h"
#include "line_edit_keys.h"
#include "line_edit_services.h"
#include "typing_recorder.h"

namespace
{
// Records what the map asks of the text control beside the service calls.
class recording_target : public line_edit_target
{
 public:
  // Each override appends a "T:"-prefixed entry to the log that typing_recorder's take() returns.
  // The tests therefore see calls on the text control and service calls interleaved, in the order
  // the key map made them. drop_selection also logs its caret argument, which the tests expect to
  // be -1, 0 or 1.
  void clear_line() override { typing_recorder::add("T:clear"); }
  void copy_selection() override { typing_recorder::add("T:copy"); }
  void drop_selection(int caret) override { typing_recorder::add("T:drop:" + std::to_string(caret)); }
  void submit() override { typing_recorder::add("T:submit"); }
  void history_up() override { typing_recorder::add("T:up"); }
  void history_down() override { typing_recorder::add("T:down"); }
  void paste() override { typing_recorder::add("T:paste"); }
};

// Bit flags for key_of's mods mask. Each is a distinct power of two, so they combine with |; for
// example, CTRL | SHIFT is 3.
enum
{
  CTRL = 1,
  SHIFT = 2,
  ALT = 4,
  META = 8
};

// The empty initializer zeroes every field that is not set below. Selection, password and
// whole-line flags are therefore off unless a test sets them on the returned copy.
line_key_input key_of(int code, int mods)
{
  line_key_input k = {};
  k.code = code;
  k.ctrl = (mods & CTRL) != 0;
  k.shift = (mods & SHIFT) != 0;
  k.alt = (mods & ALT) != 0;
  k.meta = (mods & META) != 0;
  // Zero here matches the non-empty line that the key-map table assumes.
  k.text_empty = 0;
  return k;
}

// Builds the log entry expected for a typed action as "action:<a>:<arg>". The popup rows pass the
// window number, so Ctrl+0 expects argument 10, not 0.
std::string action(int a, int arg = 0) { return "action:" + std::to_string(a) + ":" + std::to_string(arg); }

// One row of the key-map table: the key and its modifier mask, the game state the recorder
// reports, the return expected from line_edit_key_down, and the exact log lines expected from that
// single press.
struct key_case
{
  const char *name;
  int code, mods;
  // The F-key rows send only when this is 2; with 0 the same key is passed on.
  int game_state;
  int consumed;
  std::vector<std::string> calls;
};

typedef std::vector<std::string> calls;
}  // namespace

TEST(KeypadWalk, TableCoversTheKeypadOnly)
{
  struct
  {
    int code;
    const char *command;
  } cases[] = {{305, "scan -vc"}, {375, "northwest"}, {376, "west"},      {377, "north"},    {378, "east"},
               {379, "south"},    {380, "northeast"}, {381, "southeast"}, {382, "southwest"}, {383, "scan -vc"},
               {388, "up"},       {390, "down"}};
  // Each listed code must give exactly its string. Two different codes both give "scan -vc".
  for (auto &c : cases)
    EXPECT_STREQ(c.command, keypad_walk_command(c.code)) << c.code;
  // Neighbours of the mapped codes, the gaps 384 and 389 inside the mapped range, a letter and -1
  // must all give nullptr. The mapping is therefore not one contiguous range.
  for (int code : {304, 313, 314, 315, 317, 366, 384, 389, 391, (int)'K', -1})
    EXPECT_EQ(nullptr, keypad_walk_command(code)) << code;
}

TEST(FunctionKeys, PrefixFollowsTheModifiers)
{
  struct
  {
    int code, mods;
    const char *expected;  // nullptr: declined
  } cases[] = {
      {KEY_F1, 0, "f01"},         {KEY_F12, 0, "f12"},           {KEY_F1, CTRL, "cf01"},
      {KEY_F1 + 4, SHIFT, "sf05"}, {KEY_F12, SHIFT, "sf12"},       {KEY_F1 + 4, ALT, nullptr},
      {KEY_F1 + 4, ALT | CTRL, "cf05"}, {KEY_F1 + 2, META, "cf03"}, {KEY_F1 + 4, CTRL | SHIFT, "cf05"},
      {KEY_F1 - 1, 0, nullptr},      {KEY_F12 + 1, 0, nullptr},
  };
  // Per the table, a plain key gives "f" plus a two-digit number and Shift adds an "s" prefix.
  // Ctrl or Meta gives "c" and wins over Shift and Alt, while Alt alone is declined. For example,
  // KEY_F1 + 4 with CTRL | SHIFT yields "cf05", and codes one below KEY_F1 or one above KEY_F12
  // are declined.
  for (auto &c : cases)
  {
    // Eight bytes fit the longest expected text, "cf12", and its terminator. A declined key's
    // buffer is not checked.
    char out[8] = "";
    int ok = function_key_command(key_of(c.code, c.mods), out, sizeof out);
    if (c.expected)
    {
      EXPECT_EQ(1, ok) << c.code << "/" << c.mods;
      EXPECT_STREQ(c.expected, out);
    }
    else
      EXPECT_EQ(0, ok) << c.code << "/" << c.mods;
  }
}

// Which key does what, each pressed once after a key-up, with the main
// output following, nothing selected and a non-empty line.
TEST(KeyMap, EveryKeyOfTheTable)
{
  // A consumed value of 0 means the key is left to the text control. Walking sends log a trailing
  // 1 and F-key sends a trailing 0, and F-key sends are followed by "unlock". Only Ctrl+Down logs
  // "lock" before paging; Ctrl+Up and Page Down do not.
  const key_case cases[] = {
      {"keypad 8 walks", 377, 0, 0, 1, {"send:north:1"}},
      {"keypad begin scans", 383, 0, 0, 1, {"send:scan -vc:1"}},
      {"keypad + climbs", 388, 0, 0, 1, {"send:up:1"}},
      {"shift keypad 8 is passed on", 377, SHIFT, 0, 0, {}},
      {"main-block up never walks", KEY_UP, 0, 0, 1, {"T:up"}},
      {"down", KEY_DOWN, 0, 0, 1, {"T:down"}},
      {"enter submits", KEY_ENTER, 0, 0, 1, {"T:submit"}},
      {"keypad enter submits", KEY_NUMPAD_ENTER, 0, 0, 1, {"T:submit"}},
      {"ctrl enter is passed on", KEY_ENTER, CTRL, 0, 0, {}},
      {"ctrl keypad enter is passed on", KEY_NUMPAD_ENTER, CTRL, 0, 0, {}},
      {"esc clears", KEY_ESCAPE, 0, 0, 1, {"T:clear", "output_clear_selection", "channel_clear_selection"}},
      {"ctrl esc as esc", KEY_ESCAPE, CTRL, 0, 1, {"T:clear", "output_clear_selection", "channel_clear_selection"}},
      {"ctrl c without selection breaks", 'C', CTRL, 0, 1, {"T:clear", "break"}},
      {"ctrl d", 'D', CTRL, 0, 1, {"T:clear", "break"}},
      {"ctrl shift d", 'D', CTRL | SHIFT, 0, 1, {"T:clear", "break"}},
      {"ctrl k", 'K', CTRL, 0, 1, {"T:clear"}},
      {"ctrl backslash", '\\', CTRL, 0, 1, {"T:clear", "abort"}},
      {"ctrl s", 'S', CTRL, 0, 1, {"lock"}},
      {"ctrl z", 'Z', CTRL, 0, 1, {"lock"}},
      {"ctrl q with nothing locked", 'Q', CTRL, 0, 1, {}},
      {"ctrl v", 'V', CTRL, 0, 1, {"T:paste"}},
      {"ctrl m", 'M', CTRL, 0, 1, {action(TYPING_TOGGLE_AUTOMAP)}},
      {"ctrl p", 'P', CTRL, 0, 1, {action(TYPING_TOGGLE_HPBAR)}},
      {"ctrl [", '[', CTRL, 0, 1, {action(TYPING_MAP_SMALLER)}},
      {"ctrl shift [", '[', CTRL | SHIFT, 0, 1, {action(TYPING_INPUT_LOWER)}},
      {"ctrl ]", ']', CTRL, 0, 1, {action(TYPING_MAP_LARGER)}},
      {"ctrl shift ]", ']', CTRL | SHIFT, 0, 1, {action(TYPING_INPUT_HIGHER)}},
      {"ctrl =", '=', CTRL, 0, 1, {action(TYPING_FONT_BIGGER)}},
      {"ctrl keypad +", 388, CTRL, 0, 1, {action(TYPING_FONT_BIGGER)}},
      {"ctrl shift +", '+', CTRL | SHIFT, 0, 1, {action(TYPING_CHANNEL_HIGHER)}},
      {"ctrl -", '-', CTRL, 0, 1, {action(TYPING_FONT_SMALLER)}},
      {"ctrl keypad -", 390, CTRL, 0, 1, {action(TYPING_FONT_SMALLER)}},
      {"ctrl shift _", '_', CTRL | SHIFT, 0, 1, {action(TYPING_CHANNEL_LOWER)}},
      {"ctrl 1", '1', CTRL, 0, 1, {action(TYPING_TOGGLE_POPUP_WINDOW, 1)}},
      {"ctrl 9", '9', CTRL, 0, 1, {action(TYPING_TOGGLE_POPUP_WINDOW, 9)}},
      {"ctrl 0", '0', CTRL, 0, 1, {action(TYPING_TOGGLE_POPUP_WINDOW, 10)}},
      {"ctrl shift 1", '1', CTRL | SHIFT, 0, 1, {action(TYPING_TOGGLE_AUTOMAP)}},
      {"ctrl shift 2", '2', CTRL | SHIFT, 0, 1, {action(TYPING_TOGGLE_GROUP_DISPLAY)}},
      {"ctrl shift 3", '3', CTRL | SHIFT, 0, 1, {action(TYPING_TOGGLE_HPBAR)}},
      {"ctrl shift 4", '4', CTRL | SHIFT, 0, 1, {action(TYPING_TOGGLE_ENEMY_HPBAR)}},
      {"ctrl shift 5", '5', CTRL | SHIFT, 0, 1, {action(TYPING_TOGGLE_EXP_BAR)}},
      {"ctrl shift 6", '6', CTRL | SHIFT, 0, 1, {}},
      {"ctrl shift 7", '7', CTRL | SHIFT, 0, 1, {action(TYPING_TOGGLE_FKEY_BUTTONS)}},
      {"ctrl shift 8", '8', CTRL | SHIFT, 0, 1, {action(TYPING_TOGGLE_POPUP_BUTTONS)}},
      {"ctrl shift 9", '9', CTRL | SHIFT, 0, 1, {action(TYPING_TOGGLE_MAIN_SCROLLBAR)}},
      {"ctrl shift 0", '0', CTRL | SHIFT, 0, 1, {}},
      // What X reports for Shift+9 and Shift+0 (the keypad has its own
      // parenthesis keys, so the toolkit keeps the symbols).
      {"ctrl shift 9 as (", '(', CTRL | SHIFT, 0, 1, {action(TYPING_TOGGLE_MAIN_SCROLLBAR)}},
      {"ctrl shift 0 as )", ')', CTRL | SHIFT, 0, 1, {}},
      {"ctrl up", KEY_UP, CTRL, 0, 1, {"page_up"}},
      {"ctrl down", KEY_DOWN, CTRL, 0, 1, {"lock", "page_down"}},
      {"page up", KEY_PAGE_UP, 0, 0, 1, {"page_up"}},
      {"page down", KEY_PAGE_DOWN, 0, 0, 1, {"page_down"}},
      {"ctrl page down", KEY_PAGE_DOWN, CTRL, 0, 1, {"page_down"}},
      {"f5 not playing is passed on", KEY_F1 + 4, 0, 0, 0, {}},
      {"f5 playing", KEY_F1 + 4, 0, 2, 1, {"send:f05:0", "unlock"}},
      {"shift f5 playing", KEY_F1 + 4, SHIFT, 2, 1, {"send:sf05:0", "unlock"}},
      {"ctrl f1 playing", KEY_F1, CTRL, 2, 1, {"send:cf01:0", "unlock"}},
      {"ctrl shift f12 playing", KEY_F12, CTRL | SHIFT, 2, 1, {"send:cf12:0", "unlock"}},
      {"alt f5 is passed on", KEY_F1 + 4, ALT, 2, 0, {}},
      {"letters are passed on", 'A', 0, 2, 0, {}},
      {"ctrl a is passed on", 'A', CTRL, 2, 0, {}},
      {"home is passed on", KEY_HOME, 0, 2, 0, {}},
  };
  recording_target target;
  for (const key_case &c : cases)
  {
    // Each row gets a fresh recorder and a freshly initialised key state. Every press is then a
    // first press after a key-up, and no lock or flag set by an earlier row carries over.
    typing_recorder rec;
    rec.game_state_value = c.game_state;
    line_key_state state;
    line_key_state_init(&state);
    EXPECT_EQ(c.consumed, line_edit_key_down(rec, key_of(c.code, c.mods), &state, &target)) << c.name;
    EXPECT_EQ(c.calls, rec.take()) << c.name;
  }
}

TEST(KeyMap, ScrollLockAndSelectionsDecideSomeKeys)
{
  recording_target target;
  typing_recorder rec;
  line_key_state state;
  line_key_state_init(&state);
  // Only code, ctrl and shift are overwritten, so the caller's selection and password flags
  // survive. Every press ends with a key-up, so the next press is never taken for a held repeat.
  auto press = [&](int code, int mods, line_key_input k) {
    k.code = code;
    k.ctrl = (mods & CTRL) != 0;
    k.shift = (mods & SHIFT) != 0;
    int consumed = line_edit_key_down(rec, k, &state, &target);
    line_edit_key_up(&state);
    return consumed;
  };
  line_key_input plain = key_of(0, 0);

  // With the main output not following, Esc only unlocks instead of clearing the line as in the
  // table. With the channel not following, Ctrl+Q logs "channel_following:1", where the table row
  // logged nothing.
  rec.output_following = 0;
  EXPECT_EQ(1, press(KEY_ESCAPE, 0, plain));
  EXPECT_EQ(calls{"unlock"}, rec.take());
  rec.channel_following = 0;
  EXPECT_EQ(1, press('Q', CTRL, plain));
  EXPECT_EQ(calls{"channel_following:1"}, rec.take());

  // Locked output: walking and Enter unlock first; any other key unlocks
  // unless locking scrollback is on.
  rec.output_following = 0;
  press(377, 0, plain);
  EXPECT_EQ((calls{"unlock", "send:north:1"}), rec.take());
  rec.output_following = 0;
  press(KEY_ENTER, 0, plain);
  EXPECT_EQ((calls{"unlock", "T:submit"}), rec.take());
  rec.output_following = 0;
  // With locking scrollback on, a letter is neither consumed nor unlocks. With it off, the letter
  // still returns 0 but unlocks.
  rec.locking_scrollback_value = 1;
  EXPECT_EQ(0, press('x', 0, plain));
  EXPECT_TRUE(rec.take().empty());
  rec.locking_scrollback_value = 0;
  EXPECT_EQ(0, press('x', 0, plain));
  EXPECT_EQ(calls{"unlock"}, rec.take());

  // Walking switched off: the keypad is an ordinary key.
  rec.keypad_walking_value = 0;
  EXPECT_EQ(0, press(377, 0, plain));
  EXPECT_TRUE(rec.take().empty());
  rec.keypad_walking_value = 1;

  // Ctrl+C: a selection in the line is copied; one in the main output is cleared.
  line_key_input selected = plain;
  // Ctrl+C with a line selection copies it, then drops the selection with caret -1, and does not
  // break.
  selected.has_selection = 1;
  press('C', CTRL, selected);
  EXPECT_EQ((calls{"T:copy", "T:drop:-1"}), rec.take());
  // output_selection stays 1 for the rest of this test. Ctrl+C without a line selection now clears
  // the line and the output selection instead of logging "break".
  rec.output_selection = 1;
  press('C', CTRL, plain);
  EXPECT_EQ((calls{"T:clear", "output_clear_selection"}), rec.take());
  // In password mode nothing reaches the clipboard.
  selected.password_mode = 1;
  press('C', CTRL, selected);
  EXPECT_EQ((calls{"T:drop:-1"}), rec.take());

  // The whole line selected (the kept last command).
  line_key_input whole = plain;
  // Up with the whole line selected first drops the selection to caret 1, then recalls twice.
  whole.whole_line_selected = 1;
  whole.has_selection = 1;
  press(KEY_UP, 0, whole);
  EXPECT_EQ((calls{"T:drop:1", "T:up", "T:up"}), rec.take());
  // cmd_pushthrough_value is still 0 here.
  EXPECT_EQ(0, press(KEY_HOME, 0, whole));  // only with the setting on
  rec.cmd_pushthrough_value = 1;
  rec.keypad_walking_value = 0;  // keypad Home walks before anything else
  // Each of these keys is consumed and only drops the selection to caret 0.
  for (int code : {KEY_HOME, KEY_LEFT, KEY_NUMPAD_HOME})
  {
    EXPECT_EQ(1, press(code, 0, whole));
    EXPECT_EQ((calls{"T:drop:0"}), rec.take()) << code;
  }
  press(KEY_UP, SHIFT, whole);  // Shift+Up recalls once, the kept line first
  EXPECT_EQ((calls{"T:up"}), rec.take());
}

TEST(KeyMap, HeldKeysDoNotRepeat)
{
  recording_target target;
  typing_recorder rec;
  line_key_state state;
  line_key_state_init(&state);
  // Holding keypad 8 sends one step, not a stream.
  for (int i = 0; i < 5; i++)
    line_edit_key_down(rec, key_of(377, 0), &state, &target);
  EXPECT_EQ(calls{"send:north:1"}, rec.take());
  // After a key-up, the same key walks again.
  line_edit_key_up(&state);
  line_edit_key_down(rec, key_of(377, 0), &state, &target);
  EXPECT_EQ(calls{"send:north:1"}, rec.take());
  line_edit_key_up(&state);

  // Ctrl keys do not auto-repeat, except Backspace.
  for (int i = 0; i < 3; i++)
    line_edit_key_down(rec, key_of('M', CTRL), &state, &target);
  EXPECT_EQ(calls{action(TYPING_TOGGLE_AUTOMAP)}, rec.take());
  line_edit_key_up(&state);
  // Ctrl+Backspace returns 0 on every repeat, so each one reaches the text control.
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(0, line_edit_key_down(rec, key_of(KEY_BACKSPACE, CTRL), &state, &target));
  line_edit_key_up(&state);
  // A different Ctrl key while one is held is not a repeat.
  line_edit_key_down(rec, key_of('K', CTRL), &state, &target);
  line_edit_key_down(rec, key_of('D', CTRL), &state, &target);
  EXPECT_EQ((calls{"T:clear", "T:clear", "break"}), rec.take());
}

TEST(Wheel, ScrollsByTheSignOfTheRotation)
{
  typing_recorder rec;
  // The caller owns the accumulator; it is passed back in on every call.
  int acc = 0;
  // Zero rotation returns 0 and logs nothing.
  EXPECT_EQ(0, line_edit_wheel(rec, &acc, 0, 120));
  EXPECT_TRUE(rec.take().empty());
  // A positive rotation returns -1 and scrolls up 3. The first one also logs "lock".
  EXPECT_EQ(-1, line_edit_wheel(rec, &acc, 120, 120));
  EXPECT_EQ((calls{"lock", "scroll_up:3"}), rec.take());
  // Touchpad steps far below the delta still scroll their way.
  EXPECT_EQ(-1, line_edit_wheel(rec, &acc, 10, 120));
  EXPECT_EQ(calls{"scroll_up:3"}, rec.take());  // already locked
  EXPECT_EQ(1, line_edit_wheel(rec, &acc, -10, 120));
  // Even with a delta of 0, a rotation of -1 still scrolls down.
  EXPECT_EQ(1, line_edit_wheel(rec, &acc, -1, 0));
  EXPECT_EQ((calls{"scroll_down:3", "scroll_down:3"}), rec.take());
  // 2147483000 + 2000 = 2147485000, which is 1353 past the int maximum 2147483647. The call must
  // still report an upward scroll.
  acc = 2147483000;
  EXPECT_EQ(-1, line_edit_wheel(rec, &acc, 2000, 120));  // no overflow
}

namespace
{
// Up until nothing changes; the texts shown on the way.
std::vector<std::string> walk_up(zorv_command_history &h, const char *edited)
{
  // Each shown text is copied into a std::string as it is pushed.
  std::vector<std::string> shown;
  const char *show = nullptr;
  // Stops at the first Up that returns 0, so the result lists the recalled texts from newest to
  // oldest.
  while (h.up(edited, &show))
    shown.push_back(show);
  return shown;
}
}  // namespace

TEST(History, FreshSetsAndRecall)
{
  zorv_command_history h;
  const char *show = nullptr;
  // A fresh history's starting set already holds one entry, "connect".
  EXPECT_EQ(1, h.up("typed", &show));
  EXPECT_STREQ("connect", show);
  EXPECT_EQ(0, h.up("x", &show));  // nothing older
  EXPECT_EQ(1, h.down("connect", &show));
  EXPECT_STREQ("typed", show);  // the edited line comes back
  EXPECT_EQ(1, h.down("typed", &show));
  EXPECT_STREQ("", show);  // the blank line below
  // Down at the blank line returns 2 instead of 1.
  EXPECT_EQ(2, h.down("", &show));  // further Down clears
  EXPECT_EQ(1, h.up("", &show));
  EXPECT_STREQ("typed", show);

  EXPECT_EQ(1, h.up("typed", &show));
  EXPECT_STREQ("connect", show);
  // One Up left this set at recall position 2. The newly selected set starts at 1.
  h.select_set(HISTORY_SET_IN_GAME);
  EXPECT_EQ(1, h.recall_position());
  EXPECT_EQ(0, h.up("x", &show));  // the other sets start empty
  h.select_set(HISTORY_SET_DISCONNECTED);
  EXPECT_EQ(2, h.recall_position());  // each set keeps its own position
}

TEST(History, StoringAndPositions)
{
  zorv_command_history h;
  h.select_set(HISTORY_SET_AUTHENTICATED);
  struct
  {
    const char *store;
    int entries;
    const char *newest;
  } steps[] = {{"look", 1, "look"}, {"look", 1, "look"}, {"north", 2, "north"}, {"look", 3, "look"}};
  for (auto &s : steps)
  {
    h.store(s.store);
    int n = 0;
    // entry() is 1-based and returns null past the last entry, so probing upward counts the stored
    // entries.
    while (h.entry(n + 1))
      n++;
    EXPECT_EQ(s.entries, n) << s.store;
    EXPECT_STREQ(s.newest, h.entry(1));
    // Every store resets the recall position to 1.
    EXPECT_EQ(1, h.recall_position());
  }
  // "abc" typed, Up twice, Down twice: "abc" again.
  const char *show = nullptr;
  // From "abc", the first Up shows "look" and the second shows "north".
  h.up("abc", &show);
  h.up(show, &show);
  EXPECT_STREQ("north", show);
  h.down(show, &show);
  h.down(show, &show);
  EXPECT_STREQ("abc", show);
  h.store("sent");
  EXPECT_STREQ("", h.slot(1, 1));  // the edited line is dropped after a send
  // Walked from a blank line, the entries come back newest first, including both "look" entries.
  EXPECT_EQ((std::vector<std::string>{"sent", "look", "north", "look"}), walk_up(h, ""));
  // The set 0 "connect" is untouched by set 1.
  EXPECT_STREQ("connect", h.slot(0, 2));
}

TEST(History, KeepsTheNewestNinetyEight)
{
  zorv_command_history h;
  h.select_set(HISTORY_SET_IN_GAME);
  // After 99 stores only the newest 98 remain, so "cmd1" has been dropped: entry(1) is "cmd99" and
  // entry(98) is "cmd2".
  for (int i = 1; i <= 99; i++)
    h.store(("cmd" + std::to_string(i)).c_str());
  EXPECT_STREQ("cmd99", h.entry(1));
  EXPECT_STREQ("cmd2", h.entry(98));
  EXPECT_EQ(nullptr, h.entry(99));
  std::vector<std::string> shown = walk_up(h, "");
  ASSERT_EQ(98u, shown.size());  // every kept entry can be recalled
  EXPECT_EQ("cmd2", shown.back());
}

TEST(CaretMoves, BetweenLinesOfAMultiLineText)
{
  // Offsets are a0 b1 \n2 c3 d4 \n5 e6 f7, with length 8. caret_previous_line gives the last '\n'
  // before the caret, or 0; caret 3 gives 2 and caret 2 gives 0. caret_next_line gives the first
  // '\n' after the caret, or the length; caret 2 gives 5 and caret 5 gives 8.
  wxString text("ab\ncd\nef");
  struct
  {
    long caret, up, down;
  } cases[] = {{0, 0, 2}, {1, 0, 2}, {2, 0, 5}, {3, 2, 5}, {4, 2, 5}, {5, 2, 8}, {6, 5, 8}, {7, 5, 8}};
  for (auto &c : cases)
  {
    EXPECT_EQ(c.up, caret_previous_line(text, c.caret)) << c.caret;
    EXPECT_EQ(c.down, caret_next_line(text, c.caret)) << c.caret;
  }
  // With no newline at all, the results are 0 and the length.
  EXPECT_EQ(0, caret_previous_line(wxString("plain"), 3));
  EXPECT_EQ(5, caret_next_line(wxString("plain"), 3));
}
