#ifndef DISPLAY_TOOLKIT_BUTTONS_H
#define DISPLAY_TOOLKIT_BUTTONS_H

#include "embedded_window.h"
#include "rgb_color.h"
#include "zorv_bitmap.h"

struct panel_peers;
class wxCommandEvent;
class wxMouseEvent;
class zorv_glyph_font;

#define BUTTON_STATE_NORMAL 0
#define BUTTON_STATE_ACTIVE 1
#define BUTTON_STATE_DISABLED 2

#define BUTTON_TEXT_SIZE 401  // 400 characters and the NUL
#define BUTTON_LABEL_FIT_MAX 254

// What a button sees of one mouse event.
enum button_mouse_kind
{
  BUTTON_MOUSE_OTHER,  // motion, wheel, double clicks, other releases
  BUTTON_MOUSE_ENTER,
  BUTTON_MOUSE_LEAVE,
  BUTTON_MOUSE_LEFT_DOWN,
  BUTTON_MOUSE_LEFT_UP,
  BUTTON_MOUSE_OTHER_DOWN,  // middle, right or an extra button pressed
};

// A button's state and pointer flag before and after one mouse event, and
// whether the event is a click (button event queued, click sound started).
struct button_mouse_result
{
  int state;
  int hover;
  int clicked;
  int changed;  // state or hover moved: redraw
};

button_mouse_result button_mouse_step(int state, int hover, int toggle, button_mouse_kind kind);
button_mouse_kind button_mouse_kind_of(const wxMouseEvent &event);

// Raised (style 1) or sunken (style 2) edges around a face colour.
void draw_bevel(zorv_bitmap &surface, int w, int h, const rgb_color &face, int style);
// A one-pixel frame whose four corner pixels are black.
void draw_bevel_frame(zorv_bitmap &surface, const rgb_color &color, int w, int h);
// Frame edges: bits 1 top, 2 right, 4 bottom, 8 left; without a colour
// the outer lines are white and the inner left line grey.
#define FRAME_EDGE_TOP 1
#define FRAME_EDGE_RIGHT 2
#define FRAME_EDGE_BOTTOM 4
#define FRAME_EDGE_LEFT 8
#define FRAME_EDGES_ALL 15
void draw_frame_edges(zorv_bitmap &surface, int w, int h, int edges, const rgb_color *color);
// How many leading characters of the label fit in width pixels: at least
// 1 for a non-empty label, at most 254.
int fit_text(const zorv_glyph_font &font, const char *label, int width);

// A self-drawn button with five pre-drawn looks; pressing it plays a click
// and queues a button event to its own handler.
class zorv_image_button : public zorv_embedded_window
{
 public:
  zorv_image_button(wxWindow *parent, wxWindowID id);
  ~zorv_image_button() override;

  void set_normal_bitmap(const zorv_bitmap &bitmap);
  void set_normal_hover_bitmap(const zorv_bitmap &bitmap);
  void set_active_bitmap(const zorv_bitmap &bitmap);
  void set_active_hover_bitmap(const zorv_bitmap &bitmap);
  void set_disabled_bitmap(const zorv_bitmap &bitmap);
  // The five looks in the order the painters make them: active, active
  // under the pointer, normal, normal under the pointer, disabled.
  void set_look_bitmap(int look, const zorv_bitmap &bitmap);
  void set_enabled(int flag);
  void set_state(int new_state);
  bool Show(bool show = true) override;

  void draw(zorv_bitmap &surface) override;
  int animation_callback(int elapsed_ms) override;
  int animation_steps_unchanged(int elapsed_ms, int limit) const override
  {
    return flash_steps_unchanged(elapsed_ms, limit);
  }
  void mouse_handler(wxMouseEvent &event);

  // BUTTON_STATE_NORMAL, _ACTIVE or _DISABLED.
  int state() const { return button_state; }
  // 1 while the pointer is over the button.
  int hovered() const { return hover; }
  // 1 once a look under the pointer was given.
  int has_hover_looks() const { return has_hover; }
  // A click leaves a toggle button pressed until the next one.
  void make_toggle() { toggle = 1; }
  int is_toggle() const { return toggle; }
  // One of the five looks, numbered as set_look_bitmap takes them.
  const zorv_bitmap &look_bitmap(int look) const;

 private:
  zorv_bitmap normal_bitmap;
  zorv_bitmap normal_hover_bitmap;
  int has_hover;
  zorv_bitmap active_bitmap;
  zorv_bitmap active_hover_bitmap;
  int has_active_hover;
  zorv_bitmap disabled_bitmap;
  int toggle;
  int button_state;
  int hover;

  wxDECLARE_EVENT_TABLE();
};

// A button drawn from the current button theme with a centred label.
class zorv_text_button : public zorv_image_button
{
 public:
  zorv_text_button(wxWindow *parent, wxWindowID id);

  // A label, a lit flag or a size that changes marks the looks stale: they
  // are drawn again when the button is next painted, so a game that
  // changes a button a thousand times in a tick costs one drawing.
  void set_label(const char *text);
  void set_lit(int flag);
  void on_resize(bool bitmap_reallocated) override;
  void draw(zorv_bitmap &surface) override;
  // Draws the five looks again (label, lit flag, size, theme or font changed).
  virtual void regenerate();
  // The looks as they stand now: drawn again first when stale.
  void refresh_looks();
  // The fitted label centred on a surface of the button's size.
  void draw_label(zorv_bitmap &surface, const char *text, const rgb_color &color);

  const char *label() const { return label_text; }
  int lit() const { return lit_flag; }
  // Set while the looks wait to be drawn again.
  int looks_stale() const { return looks_out_of_date; }

 private:
  void mark_stale();

  char label_text[BUTTON_TEXT_SIZE];
  int lit_flag;
  int looks_out_of_date;
};

// A text button whose click sends a game command.
class zorv_command_button : public zorv_text_button
{
 public:
  zorv_command_button(panel_peers &peers, wxWindow *parent);

  void clear_button();
  void setup_button(const char *new_label, const char *new_command, int enabled);
  void click_handler(wxCommandEvent &event);

  panel_peers &peers() const { return peer_links; }
  const char *command() const { return command_text; }

 private:
  panel_peers &peer_links;
  char command_text[BUTTON_TEXT_SIZE];

  wxDECLARE_EVENT_TABLE();
};

#endif
