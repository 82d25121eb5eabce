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
  void process_text(const char *bytes, int length) { text_side.process_text(bytes, length); }
  void add_text(const char *t) { text_side.add_text(t); }
  void process_ansi_code(int value, int final_byte) { text_side.process_ansi_code(value, final_byte); }
  void set_color(int attribute_code, int color_code) { text_side.set_color(attribute_code, color_code); }
  void reset_colors() { text_side.reset_colors(); }
  void clear();
  void suspend_updates() { text_side.suspend_updates(); }
  void resume_updates();
  void rerender_all();
  void flush_line() { text_side.flush_line(); }
  int has_partial_line() const { return text_side.has_partial_line(); }

  // View and scrolling.
  void lock_scrollback() { text_side.lock_scrollback(); }
  void unlock_scrollback() { text_side.unlock_scrollback(); }
  void scroll_up(int n) { text_side.scroll_up(n); }
  void scroll_down(int n) { text_side.scroll_down(n); }
  void page_up() { text_side.page_up(); }
  void page_down() { text_side.page_down(); }
  void scroll_to_bottom() { text_side.scroll_to_bottom(); }
  void set_scroll_position(int position) { text_side.scroll_to_thumb(position); }
  int get_scroll_position() const;
  int is_following() const { return text_side.following(); }
  void set_scrollbar_visible(int flag);
  void refresh_text();
  void invalidate_all();
  int get_scrollbar_width() const;
  void change_font(zorv_glyph_font *font);
  void set_font(zorv_glyph_font *font) { control->set_font(font); }
  void set_wrap(int flag) { control->set_wrap(flag); }
  void open_url(const char *url);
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

  // The text control inside the frame, and the scroll bar beside it.
  zorv_textctrl *textctrl() const { return control; }
  zorv_ansi_scrollbar *scrollbar() const { return scroll_bar; }
  // The text side: the colour state, the render list, the view and the
  // scroll lock.
  zorv_ansi_text &text() { return text_side; }
  const zorv_ansi_text &text() const { return text_side; }
  const panel_peers &peers() const { return peer_links; }
  // No frame: the text control fills the window.
  void disable_border() { border_enabled = 0; }

 protected:
  // The main output sets it from the settings on every resize.
  int scrollbar_enabled;

 private:
  panel_peers &peer_links;
  zorv_textctrl *control;
  zorv_ansi_scrollbar *scroll_bar;
  zorv_ansi_text text_side;
  int border_enabled;
  // What the thumb was last laid out for.
  int thumb_position, thumb_range, thumb_visible;

  wxDECLARE_EVENT_TABLE();
};

#endif
