#ifndef DISPLAY_TEXT_ANSI_DISPLAY_H
#define DISPLAY_TEXT_ANSI_DISPLAY_H

#include <wx/scrolbar.h>

#include "ansi_text.h"
#include "embedded_window.h"
#include "textctrl.h"

struct panel_peers;
class zorv_glyph_font;

// The vertical scroll bar of a text display; it only hands the keyboard
// focus back to the input line.
class zorv_ansi_scrollbar : public wxScrollBar
{
 public:
  zorv_ansi_scrollbar(panel_peers &peers, wxWindow *parent);
  void focus_handler(wxFocusEvent &event);

 private:
  panel_peers &peers;

  wxDECLARE_EVENT_TABLE();
};

// A text window: game text with ANSI colour codes goes in through
// process_text, the client's own messages through add_text in colours set
// with set_color. It keeps every coloured run (the render list) to rebuild
// its scrollback, collects whole lines for line_hook, draws a frame that
// shows flashing and scroll lock, and owns a vertical scroll bar.
class zorv_ansi_display : public zorv_embedded_window, public zorv_ansi_owner
{
 public:
  zorv_ansi_display(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name);
  ~zorv_ansi_display();

  // Text in.
  void process_text(const char *bytes, int length) { text.process_text(bytes, length); }
  void add_text(const char *t) { text.add_text(t); }
  void process_ansi_code(int value, int final_byte) { text.process_ansi_code(value, final_byte); }
  void set_color(int attribute_code, int color_code) { text.set_color(attribute_code, color_code); }
  void reset_colors() { text.reset_colors(); }
  void clear();
  void suspend_updates() { text.suspend_updates(); }
  void resume_updates();
  void rerender_all();
  void flush_line() { text.flush_line(); }
  int has_partial_line() const { return text.has_partial_line(); }

  // View and scrolling.
  void lock_scrollback() { text.lock_scrollback(); }
  void unlock_scrollback() { text.unlock_scrollback(); }
  void scroll_up(int n) { text.scroll_up(n); }
  void scroll_down(int n) { text.scroll_down(n); }
  void page_up() { text.page_up(); }
  void page_down() { text.page_down(); }
  void scroll_to_bottom() { text.scroll_to_bottom(); }
  void set_scroll_position(int position) { text.scroll_to_thumb(position); }
  int get_scroll_position() const;
  int is_following() const { return text.following; }
  void set_scrollbar_visible(int flag);
  void refresh_text();
  void invalidate_all();
  int get_scrollbar_width() const;
  void change_font(zorv_glyph_font *font);
  void set_font(zorv_glyph_font *font) { textctrl->set_font(font); }
  void set_wrap(int flag) { textctrl->set_wrap(flag); }
  void open_url(const char *url);
  void paste_into_input();
  // The debug fill of the main output.
  void stress_test();

  void on_resize(bool bitmap_reallocated) override;
  void draw(zorv_bitmap &surface) override;
  // The frame's colours (flashing, scroll lock in red, else grey inside
  // white) and its width, which leaves out the scroll bar.
  int frame_colors(rgb_color *inner, rgb_color *outer);
  // A repaint of the frame's two-pixel strips alone: the text inside them
  // is not drawn again.
  void invalidate_frame();
  int animation_callback(int elapsed_ms) override;
  int animation_steps_unchanged(int elapsed_ms, int limit) const override
  {
    return flash_steps_unchanged(elapsed_ms, limit);
  }
  void view_changed(int status_bar) override;

  void focus_handler(wxFocusEvent &event);
  void mouse_wheel_handler(wxMouseEvent &event);
  void scroll_handler(wxScrollEvent &event);
  void update_scrollbar();
  void lay_out_thumb();
  int shows_its_end() const;

  panel_peers &peers;
  zorv_textctrl *textctrl;
  zorv_ansi_scrollbar *scrollbar;
  zorv_ansi_text text;
  int scrollbar_enabled;
  int border_enabled;

 private:
  // What the thumb was last laid out for.
  int thumb_position, thumb_range, thumb_visible;

  wxDECLARE_EVENT_TABLE();
};

#endif
