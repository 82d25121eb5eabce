#ifndef DISPLAY_TEXT_TEXTCTRL_H
#define DISPLAY_TEXT_TEXTCTRL_H

#include <vector>

#include "color_flash.h"
#include "embedded_window.h"
#include "glyph_layer.h"
#include "scrollback_model.h"

class bitmap_pixels;
struct panel_peers;
class zorv_ansi_display;
class zorv_glyph_font;
class wxMouseEvent;
class wxFocusEvent;
class wxMouseCaptureLostEvent;
class wxPaintEvent;

// The self-drawn scrollback inside every text display: it draws the lines
// in view from the bottom up, lets the player select text with the mouse
// (every change of the selection goes to the clipboard) and opens a web
// address that the player clicks. Colours are set by its owner.
class zorv_textctrl : public zorv_embedded_window
{
 public:
  zorv_textctrl(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name, const wxPoint &position,
                const wxSize &size, long style);
  ~zorv_textctrl();

  void add_text(const char *text) { model.add_text(text); }
  void set_font(zorv_glyph_font *font);
  // Stores the flag and has the owner rebuild its text.
  void set_wrap(int flag);
  int has_selection() const { return model.selection_active(); }
  void clear_selection();
  void invalidate_changes();
  int get_visible_line_count() const { return model.get_visible_line_count(); }
  void get_scroll_info(int *position, int *range, int *visible) const { model.get_scroll_info(position, range, visible); }
  int get_char_from_line_and_offset(int line, int offset) const
  {
    return model.get_char_from_line_and_offset(line, offset);
  }
  void copy_selection_to_clipboard();
  // A click at (line, offset) on a web address opens it: 1 when taken.
  int url_clicked_on(int line, int offset);
  // Starts a colour flash of the background from the text after the
  // word "colorflash".
  void parse_colorflash(const char *text);
  // Pixels of the text kept for the steps of a colour flash (0 when none).
  size_t flash_layer_pixels() const { return layer.size(); }

  void on_resize(bool bitmap_reallocated) override;
  void draw(zorv_bitmap &surface) override;
  int animation_callback(int elapsed_ms) override;
  // While only colour flashes play: the steps before their colour changes
  // or the last one ends.
  int animation_steps_unchanged(int elapsed_ms, int limit) const override;

  void paint_handler(wxPaintEvent &event);
  void focus_handler(wxFocusEvent &event);
  void mouse_handler(wxMouseEvent &event);
  void mouse_event_handler(wxMouseCaptureLostEvent &event);

  // The display this control shows the text of (its text side fills the
  // scrollback and moves its view).
  void set_owner(zorv_ansi_display *display) { owner = display; }
  const panel_peers &peers() const { return peer_links; }
  // The lines shown, their wrapping, view and selection.
  const zorv_scrollback_model &scrollback() const { return model; }
  zorv_scrollback_model &scrollback() { return model; }
  zorv_glyph_font *font() const { return shown_font; }
  // Set by a press that opened a web address, until its release is eaten.
  int url_click_pending() const { return url_click_waiting; }
  const zorv_color_flash &color_flash() const { return colorflash; }
  // Lines the text scrolls by for each step of a drag beyond the window
  // (0: none; negative: up).
  void set_drag_scroll_speed(int lines) { drag_scroll_speed = lines; }

 private:
  // What the last paint showed, so that the next one draws only what changed.
  struct painted_state
  {
    int valid;
    int view_line;
    int current_line;
    int last_length;
    int selection_active;
    zorv_text_position sel_start, sel_end;
  };

  void reset_row_cache();
  int changed_rows(int *shift) const;
  void remember_painted();
  void move_rows_up(zorv_bitmap &surface, int shift);
  void erase_rows(zorv_bitmap &surface, int count);
  // Glyphs go to the surface's pixels, or to the glyph layer when given.
  void draw_rows(zorv_bitmap &surface, glyph_layer *to_layer, int count);
  int row_top(int row) const;
  void draw_line(const bitmap_pixels *px, glyph_layer *to_layer, int line, int y, int row);
  void own_server_window();
  int unchanged_since_painted() const;
  int paint_background_change(zorv_bitmap &surface);
  int text_rows_only() const;
  void fill_rows_without_text(zorv_bitmap &surface);
  zorv_text_position position_at(int x, int y) const;
  void update_selection();
  void start_drag_scroll();
  void drag_motion(wxMouseEvent &event, int x, int y);

  panel_peers &peer_links;
  zorv_scrollback_model model;
  zorv_ansi_display *owner;
  zorv_glyph_font *shown_font;
  int url_click_waiting;
  int drag_scroll_speed;
  int dragging;
  int last_width;
  zorv_color_flash colorflash;

  std::vector<int> row_extent;
  painted_state painted;
  // While a colour flash plays, its steps change only the background: the
  // text is kept as a glyph layer, made again when the text, the view,
  // the selection, the size or the font changed since it was made.
  glyph_layer layer;
  std::vector<int> layer_row_extent;
  int layer_current;
  // Set by a paint that put the glyph layer over a new background.
  int painted_over_layer;
  // Set while the paint handler draws: a step may then leave the rows
  // without text to the display server.
  int painting_on_screen;
  // Set after a step shown that way: the back buffer's rows outside
  // unfilled_rows (the rows of text then) are still to take unfilled_color.
  int rows_unfilled;
  std::vector<glyph_layer::area> unfilled_rows;
  rgb_color unfilled_color;

  wxDECLARE_EVENT_TABLE();
};

#endif
