#ifndef INPUT_LINE_EDIT_KEYS_H
#define INPUT_LINE_EDIT_KEYS_H

// The input line's keyboard map, kept apart from the text control so the
// whole table can be exercised without a display.

struct panel_peers;

// The toolkit's key codes the map names.
#define KEY_BACKSPACE 8
#define KEY_ENTER 13
#define KEY_ESCAPE 27
#define KEY_CLEAR 305
#define KEY_HOME 313
#define KEY_LEFT 314
#define KEY_UP 315
#define KEY_DOWN 317
#define KEY_F1 340
#define KEY_F12 351
#define KEY_PAGE_UP 366
#define KEY_PAGE_DOWN 367
#define KEY_NUMPAD_ENTER 370
#define KEY_NUMPAD_HOME 375
#define KEY_NUMPAD_ADD 388
#define KEY_NUMPAD_SUBTRACT 390
#define KEYPAD_WALK_FIRST 305
#define KEYPAD_WALK_LAST 390

// The walking command of a key code, or nullptr (also outside 305..390).
const char *keypad_walk_command(int key_code);

// One key-down as the map sees it, with the line's state at that moment.
struct line_key_input
{
  int code;
  int ctrl, shift, alt, meta;
  int text_empty;
  int whole_line_selected;  // selection from 0 to the end of a non-empty text
  int has_selection;
  int password_mode;
};

// What the previous key events left behind.
struct line_key_state
{
  int key_held;
  int last_ctrl;
  int last_code;
};

void line_key_state_init(line_key_state *state);

// What the map asks of the text control itself.
class line_edit_target
{
 public:
  virtual ~line_edit_target() {}
  virtual void clear_line() = 0;
  // Puts the selected text on the clipboard.
  virtual void copy_selection() = 0;
  // Drops the selection; caret: -1 keep, 0 start, 1 end.
  virtual void drop_selection(int caret) = 0;
  virtual void submit() = 0;
  virtual void history_up() = 0;
  virtual void history_down() = 0;
  virtual void paste() = 0;
};

// Runs one key-down: 1 when the key was consumed, 0 when the text control
// should do its own editing with it. Main-window work goes to the peers.
int line_edit_key_down(panel_peers &peers, const line_key_input &key, line_key_state *state, line_edit_target *target);
// A key-up: the key is no longer held.
void line_edit_key_up(line_key_state *state);

// The function-key command of F1..F12 ("f01", "cf01", "sf12"), or 0 when
// declined (not a function key, or Alt without Ctrl or Meta).
int function_key_command(const line_key_input &key, char *out, int size);

// One wheel rotation over the line: adds it to the accumulator, puts the
// main output into scroll lock and scrolls 3 lines by the rotation's sign
// (touchpads send rotations well below the delta). -1 up, 1 down, 0 none.
int line_edit_wheel(panel_peers &peers, int *accumulator, int rotation, int delta);

#endif
