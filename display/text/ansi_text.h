#ifndef DISPLAY_TEXT_ANSI_TEXT_H
#define DISPLAY_TEXT_ANSI_TEXT_H

#include <stdint.h>

#include "ansi_parser.h"
#include "render_list.h"

class zorv_scrollback_model;

#define ZORV_LINE_BUFFER_SIZE 6000
// The background behind the whole text while the reverse attribute is on,
// and behind selected text.
#define ZORV_DIM_BACKGROUND rgb_color{64, 64, 64}

// The codes "ESC [ value m" that the display takes: the attribute and the
// colour code each sets (-1 leaves it as it is). Any other value is
// logged and ignored.
struct zorv_ansi_code
{
  int value;  // the parameter's decimal digits read as hexadecimal
  int attribute;
  int color_code;
};
extern const zorv_ansi_code zorv_ansi_codes[];
extern const int zorv_ansi_code_count;
// The bytes "ESC byte" that the display takes: only the reset, "c". Any
// other is logged and ignored.
extern const int zorv_ansi_escapes[];
extern const int zorv_ansi_escape_count;

// What the text side asks of the window that shows it.
class zorv_ansi_owner
{
 public:
  virtual ~zorv_ansi_owner() {}
  // A whole line of text (without its newline) for the owner's hook.
  virtual void line_hook(char *line) { (void)line; }
  // The view moved or the lock state changed: scroll bar and redraw; the
  // flag asks for the status bar's lock icon as well.
  virtual void view_changed(int status_bar) { (void)status_bar; }
};

// The text side of an ANSI display, without any window: the ANSI parser's
// colour state, the render list, line collection for the hook, and the
// view and scroll lock over a scrollback model.
class zorv_ansi_text : public zorv_ansi_sink
{
 public:
  zorv_ansi_text(zorv_scrollback_model *model, zorv_ansi_owner *owner);

  // Game text with ANSI sequences.
  void process_text(const char *bytes, int length);
  // One plain run in the current colour.
  void add_text(const char *text);
  void add_text(const char *text, int length);
  void process_ansi_code(int value, int final_byte);
  void process_ansi_color();
  void set_color(int attribute_code, int color_code);
  void reset_colors();
  // Forces the current colour to be handed to the scrollback again.
  void reapply_color();
  void clear();
  void suspend_updates() { updates_suspended = 1; }
  // 0 (with a log line) when updates were not suspended.
  int resume_updates();
  void rerender_all();
  void flush_line();
  int has_partial_line() const { return line_length != 0; }

  // View and scroll lock.
  void scroll_to_bottom();
  void scroll_by(int delta);
  void scroll_up(int n);
  void scroll_down(int n);
  void page_up();
  void page_down();
  void enter_scroll_lock();
  void leave_scroll_lock();
  void lock_scrollback();
  void unlock_scrollback();
  void scroll_to_thumb(int position);

  // The debug fill: lines of random words in random colours straight into
  // the scrollback; returns the count of letters and spaces.
  long long stress_test(int lines);

  // 1 while the view follows new text (no scroll lock).
  int following() const { return follows_new_text; }
  // The scrollback never locks: the view always follows new text.
  void disable_scroll_lock() { lock_disabled = 1; }
  int suspended() const { return updates_suspended; }
  // Set whenever text arrives; its reader clears it before a piece of
  // input and refreshes the window after it when set.
  int refresh_pending() const { return pending_refresh; }
  void mark_refresh_pending() { pending_refresh = 1; }
  void clear_refresh_pending() { pending_refresh = 0; }
  // The runs kept for rebuilds and saved logs.
  const zorv_render_list &render_list() const { return render; }
  // The value of an unfinished ANSI sequence read so far.
  int pending_code_value() const { return parser.pending_value(); }
  // The window is going: nothing is asked of it any more.
  void forget_owner() { owner = nullptr; }

 private:
  void ansi_text(const char *text, int length) override { add_text(text, length); }
  void ansi_newline() override { process_ansi_color(); }
  void ansi_code(int value, int final_byte) override { process_ansi_code(value, final_byte); }
  void ansi_escape(int byte) override;
  void collect_lines(const char *text, int length);
  void apply_to_model(uint32_t rgb, int attr);

  zorv_scrollback_model *model;
  zorv_ansi_owner *owner;
  zorv_ansi_parser parser;
  zorv_render_list render;

  int attribute;
  int color_code;
  int applied_attribute;
  int applied_color_code;
  uint32_t next_rgb;
  int next_attribute;
  int next_color_code;
  int updates_suspended;
  int pending_refresh;
  int follows_new_text;
  int lock_disabled;
  int view_position;

  char line_buffer[ZORV_LINE_BUFFER_SIZE];
  int line_length;
  // Newlines that end the text added so far, with nothing after them: a
  // reset adds only those its blank screen still lacks.
  int trailing_newlines;
};

#endif
