#ifndef DISPLAY_TEXT_SCROLLBACK_MODEL_H
#define DISPLAY_TEXT_SCROLLBACK_MODEL_H

#include <pthread.h>
#include <stdint.h>

#include <string>

#include "rgb_color.h"
#include "scrollback_storage.h"

struct zorv_text_buffer;

// Longest text one add_text call stores (characters beyond are dropped).
#define ZORV_TEXTCTRL_TEXT_MAX 5999
#define ZORV_TEXTCTRL_TAB_WIDTH 8
// A longer run of the render list is stored in pieces of this many bytes.
#define ZORV_RUN_PIECE_MAX 4096
// Lines wrap at no fewer than this many of the widest glyph, however
// narrow the window.
#define ZORV_TEXTCTRL_MIN_WRAP_GLYPHS 8

// One coloured piece of text in arrival order, with the colour records
// the display keeps for rebuilds and saved logs. Consecutive text of one
// colour is merged into one chunk (up to ZORV_TEXTCTRL_TEXT_MAX), so the
// chunks are also the display's render list: the text is held once.
struct zorv_textctrl_chunk
{
  const char *text;  // the shown text (tabs expanded, high bytes mapped), NUL-terminated
  uint32_t color;    // 0xRRGGBB
  uint16_t length;   // characters of text
  uint8_t flags;     // ZORV_CHUNK_*
  uint8_t style;     // the run's ANSI attribute and colour code (zorv_pack_style)
};

// The attribute (0, 2, 4, 8 or 16) in the low five bits, the colour code
// (0 or 0x31 to 0x37) as 0 to 7 in the top three: one byte keeps the chunk
// at 16 bytes. Other values are not made by the display's parser.
inline uint8_t zorv_pack_style(int attribute, int color_code)
{
  int code = color_code >= 0x31 && color_code <= 0x37 ? color_code - 0x30 : 0;
  return (uint8_t)((attribute & 31) | (code << 5));
}
inline int zorv_style_attribute(uint8_t style) { return style & 31; }
inline int zorv_style_color_code(uint8_t style) { return (style >> 5) ? 0x30 + (style >> 5) : 0; }

static_assert(sizeof(zorv_textctrl_chunk) == 16, "a chunk record stays at 16 bytes");

// The text as given differs from the shown text (a tab, a high byte, a
// cut or skipped newlines): it follows the shown text's NUL, NUL-terminated.
#define ZORV_CHUNK_RAW_APART 1
// Held for the render list only while the display is suspended: never
// wrapped or shown; text is the text as given.
#define ZORV_CHUNK_HIDDEN 2
// Added straight to the scrollback (not a run of the render list).
#define ZORV_CHUNK_UNLOGGED 4
// The newlines of a screen reset (add_reset_newlines).
#define ZORV_CHUNK_RESET 8
// A reset's newlines shrink to this many once a later reset follows
// closely: the line they ended and one blank line.
#define ZORV_RESET_KEPT_NEWLINES 2
// The text between two resets that lets the first one's newlines shrink:
// at most this many bytes, or 32 for each newline of the second (so the
// newlines of a reset never cost more than the text after them).
#define ZORV_RESET_CLOSE_BYTES 16384

// One screen line: a stretch of the chunk stream that starts at
// (first_chunk, first_offset) and holds length characters, never a newline.
// Lines are rebuilt from the chunks whenever the width changes.
struct zorv_textctrl_line
{
  int first_chunk;
  int first_offset;
  int length;
  int ended_by_newline;
};

// A position in the text: line and character offset in it.
struct zorv_text_position
{
  int line;
  int offset;
};

// The character standing for a byte 128 to 255 in the client's own texts.
char zorv_textctrl_high_byte(unsigned char byte);

inline uint32_t zorv_pack_rgb(const rgb_color &c)
{
  return ((uint32_t)(c.r & 255) << 16) | ((uint32_t)(c.g & 255) << 8) | (uint32_t)(c.b & 255);
}
inline rgb_color zorv_unpack_rgb(uint32_t c) { return rgb_color{(int)(c >> 16) & 255, (int)(c >> 8) & 255, (int)c & 255}; }

// The scrollback without any window: every piece of text ever added, its
// wrapping into lines at a pixel width, the view position, the selection
// and hit-testing. The window class draws from it and feeds it events.
class zorv_scrollback_model
{
 public:
  zorv_scrollback_model();
  ~zorv_scrollback_model();
  zorv_scrollback_model(const zorv_scrollback_model &) = delete;
  zorv_scrollback_model &operator=(const zorv_scrollback_model &) = delete;

  // The text lock: add_text, clear and rewrap_all take it themselves; a
  // painter holds it while it reads lines.
  void lock() { pthread_mutex_lock(&text_mutex); }
  void unlock() { pthread_mutex_unlock(&text_mutex); }

  // Character widths for bytes 0 to 255 and the line height; rewraps.
  void set_metrics(const int widths[256], int height);
  // The window size; a changed width rewraps (and drops the selection).
  // Returns 1 when it rewrapped.
  int set_window_size(int width, int height);

  // Text straight into the scrollback in the current foreground; it is
  // shown but is no run of the render list.
  void add_text(const char *text);
  // One run of the render list: length bytes of text (no NUL inside) in a
  // colour. A hidden run is only kept (for rebuild_from), never shown.
  void add_run(const char *text, int length, uint32_t rgb, int attribute, int color_code, int hidden);
  // count newlines that push the text out of view on a screen reset, as a
  // run of the render list. When little text came since the previous
  // reset's newlines (ZORV_RESET_CLOSE_BYTES), those first shrink to
  // ZORV_RESET_KEPT_NEWLINES and the text after them follows as it was: a
  // stream of resets keeps the text between them, not a screen of blank
  // lines for each.
  void add_reset_newlines(int count, uint32_t rgb, int attribute, int color_code, int hidden);
  // The previous reset's newlines stay as they are (the render list now
  // starts after them).
  void forget_reset() { reset_chunk = -1; }
  // The text as given for a chunk (its shown text unless the two differ).
  const char *raw_text(int chunk) const
  {
    const zorv_textctrl_chunk &c = chunks[chunk];
    return (c.flags & ZORV_CHUNK_RAW_APART) ? c.text + c.length + 1 : c.text;
  }
  // Clears, then adds again the runs of the render list from chunk first
  // on (hidden ones shown now), as add_run gave them.
  void rebuild_from(int first);
  void clear();
  void rewrap_all();

  void set_colors(const rgb_color &fg, const rgb_color &bg);
  void set_background(const rgb_color &bg);

  int get_visible_line_count() const;
  void set_view_line(int n);
  int set_view_from_thumb(int position);
  void get_scroll_info(int *position, int *range, int *visible) const;
  int get_char_from_line_and_offset(int line, int offset) const;

  // Pixel position to text position (the window's own coordinates).
  zorv_text_position translate_xy_to_line_and_offset(int x, int y) const;
  // Characters of a line (at most size - 1, NUL-terminated); -1 for a missing line.
  int line_text(int line, char *buffer, int size) const;
  // The web address covering (line, offset): 1 with the address appended
  // to url and its first and last offsets in start and end.
  int url_at(int line, int offset, zorv_text_buffer *url, int *start, int *end) const;

  // Selection: anchor and cursor are the drag ends; update_selection orders
  // them into start and end (both inclusive).
  void clear_selection();
  void update_selection();
  void select_range(int line, int start_offset, int end_offset);
  // The selected text with "\n" after lines that ended with a newline; 0
  // (and nothing) when a line is missing.
  int selection_text(std::string *out) const;

  // Calls run(text, length, color, first_offset) for each stretch of one
  // chunk in the line, in order. 0 for a missing line.
  template <typename F>
  int for_each_run(int line, F run) const
  {
    if (line < 0 || line >= lines.size())
      return 0;
    const zorv_textctrl_line &l = lines[line];
    int chunk = l.first_chunk, offset = l.first_offset, left = l.length, done = 0;
    while (left > 0 && chunk < chunks.size())
    {
      const zorv_textctrl_chunk &c = chunks[chunk];
      if (c.flags & ZORV_CHUNK_HIDDEN)
      {
        chunk++;
        offset = 0;
        continue;
      }
      int n = c.length - offset;
      if (n > left)
        n = left;
      if (n > 0)
      {
        run(c.text + offset, n, c.color, done);
        done += n;
        left -= n;
      }
      chunk++;
      offset = 0;
    }
    return 1;
  }

  int line_count() const { return lines.size(); }
  const zorv_textctrl_line *line_at(int line) const
  {
    return line >= 0 && line < lines.size() ? &lines[line] : nullptr;
  }
  int chunk_count() const { return chunks.size(); }
  const zorv_textctrl_chunk &chunk_at(int i) const { return chunks[i]; }
  // Bytes held by the stored text, chunk records and line records.
  long long memory_bytes() const;

  // The line text is added to (the last one) and the line at the view's
  // reference row (the bottom row, or the top one when anchored at the top).
  int current_line() const { return current_line_index; }
  int view_line() const { return view_line_index; }
  // A top-anchored scrollback fills from the top row down and never
  // follows new text by itself.
  int top_anchored() const { return anchored_at_top; }
  void anchor_at_top() { anchored_at_top = 1; }
  // While frozen (scroll lock) new text leaves the view where it is.
  int frozen() const { return view_frozen; }
  void freeze_view() { view_frozen = 1; }
  void unfreeze_view() { view_frozen = 0; }
  void set_wrap_enabled(int flag) { wrap_enabled = flag; }
  // The width lines wrap at: the window's, or the least that lines may
  // wrap at (ZORV_TEXTCTRL_MIN_WRAP_GLYPHS).
  int wrap_width() const { return wrap_width_px; }
  int window_height() const { return window_height_px; }
  // The height alone; it changes neither the wrapping nor the selection.
  void set_window_height(int height) { window_height_px = height; }
  int line_height() const { return line_height_px; }
  int char_width(unsigned char byte) const { return char_widths[byte]; }
  const rgb_color &background() const { return background_color; }
  // The background set_colors gave, under any colour flash.
  const rgb_color &base_background() const { return base_background_color; }

  // Set whenever the next paint must clear the whole surface; the paint
  // that did clears it.
  int full_redraw_pending() const { return redraw_all; }
  void request_full_redraw() { redraw_all = 1; }
  void full_redraw_done() { redraw_all = 0; }
  // Set when the background colour changed: the next paint shows the text
  // over the new colour (and says so).
  int background_changed() const { return background_is_new; }
  void background_change_shown() { background_is_new = 0; }

  // The selection as the window drags it: begin_drag puts both ends at a
  // position and hides the selection, drag_to moves the cursor end;
  // update_selection then orders them.
  int selection_active() const { return selection_shown; }
  const zorv_text_position &selection_start() const { return sel_start; }
  const zorv_text_position &selection_end() const { return sel_end; }
  void begin_drag(const zorv_text_position &at)
  {
    selection_shown = 0;
    anchor = cursor = at;
  }
  void drag_to(const zorv_text_position &at) { cursor = at; }
  int drag_is_empty() const { return cursor.line == anchor.line && cursor.offset == anchor.offset; }
  void show_selection() { selection_shown = 1; }
  // Hides the selection, keeping its ends (clear_selection forgets them).
  void hide_selection() { selection_shown = 0; }

 private:
  void update_wrap_width();
  int expand_text(const char *text, int length, char *out, int limit, int *plain);
  void store_run(const char *text, int length, uint32_t rgb, int flags, int attribute, int color_code);
  void wrap_chunk(int chunk, int from);
  int text_width(const unsigned char *t, int n) const;
  void wrap_fitting(int chunk, int from, int to, int width);
  void start_line(int chunk, int offset);
  void end_line(int ended_by_newline, int chunk, int offset);
  void place_char(int chunk, int offset, int width, int is_space);
  void follow_new_line();
  int previous_reset_is_close(int count) const;
  void shrink_previous_reset();

  int current_line_index;
  int view_line_index;
  int column;
  int skip_leading_newlines;
  int wrap_enabled;
  int anchored_at_top;
  int view_frozen;
  int window_width;
  int wrap_width_px;
  int window_height_px;
  int line_height_px;
  int char_widths[256];
  rgb_color foreground;
  rgb_color background_color;
  rgb_color base_background_color;
  int redraw_all;
  int background_is_new;

  int selection_shown;
  zorv_text_position sel_start, sel_end, anchor, cursor;

  pthread_mutex_t text_mutex;
  zorv_text_store text;
  zorv_paged_array<zorv_textctrl_chunk> chunks;
  zorv_paged_array<zorv_textctrl_line> lines;

  // The last reset's newlines: chunks reset_chunk to reset_end - 1, and
  // the line that starts after the first of them (for shown ones).
  int reset_chunk;  // -1 when there is none to shrink
  int reset_end;
  int reset_line;
  int reset_hidden;

  // Wrap state of the current line.
  int line_width;              // pixels so far
  int first_too_wide;          // the first character alone reaches the width: never broken
  int space_seen;              // a space was placed in the line
  int after_space_chunk;       // where the text after the last space starts
  int after_space_offset;
  int after_space_length;      // characters of the line up to the last space
  int after_space_width;       // pixels of the line up to the last space
  int after_space_first_width; // width of the character right after it (-1 none yet)
};

#endif
