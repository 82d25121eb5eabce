#ifndef APP_POPUP_WINDOW_H
#define APP_POPUP_WINDOW_H

#include "buttons.h"
#include <wx/timer.h>

#include "zorv_frame.h"

struct panel_peers;
class zorv_ansi_display;
class zorv_glyph_font;
class zorv_popup_manager;
class zorv_popup_window;

#define POPUP_COMMAND_SIZE 401  // 400 characters and the NUL

// The toggle button of one popup in its manager's row; opening and closing
// the popup tells the game and marks the manager's menu item.
class zorv_popup_button : public zorv_text_button
{
 public:
  zorv_popup_button(zorv_popup_manager &manager, wxWindow *parent, const char *name);
  ~zorv_popup_button() override;

  void toggle_state();
  void close_window();
  void unlink_window(zorv_popup_window *target);
  void change_font(zorv_glyph_font *font);
  void click_handler(wxCommandEvent &event);
  // The button and its popup know each other from now on.
  void attach_window(zorv_popup_window *target);
  // The popup the button opens, nullptr once it is gone.
  zorv_popup_window *window() const { return popup; }
  // The next button of its manager's list, which the manager keeps.
  zorv_popup_button *next() const { return next_button; }
  void set_next(zorv_popup_button *button) { next_button = button; }

 private:
  zorv_popup_manager &manager;
  panel_peers &peers;
  zorv_popup_window *popup;
  zorv_popup_button *next_button;
  wxDECLARE_EVENT_TABLE();
};

// A small top-level window with a text display that the game fills; its
// parent is the main window, which it restores along with itself.
class zorv_popup_window : public zorv_frame
{
 public:
  zorv_popup_window(panel_peers &peers, wxWindow *parent, const char *title,
                    const wxPoint &position = wxDefaultPosition);
  ~zorv_popup_window() override;

  bool Show(bool show = true) override;
  void close_handler(wxCloseEvent &event);
  void size_handler(wxSizeEvent &event);
  void iconize_handler(wxIconizeEvent &event);
  void place_timer_handler(wxTimerEvent &event);
  // 1 when the size changed (0: it already had it, nothing was done).
  int size_for_text(int columns, int rows);
  // Moves the window there once it is shown, and again when a window
  // manager put it elsewhere.
  void place_at(int x, int y);
  void force_move();
  // The outer size from a record. Before a window manager has framed the
  // popup, the toolkit guesses the frame from other windows (an undocked
  // map's frame has no resize handle), and the popup would come out taller
  // or shorter by the difference: while it is being placed, it is sized
  // again until it has this outer size.
  int set_outer_size(int width, int height);
  // At twice the scale or more the toolkit reads and places a window only
  // in steps of the scale: a window the player left between two steps
  // would come back on one at the next start. It is moved onto the step
  // the toolkit reads, which is the place saved, so that it stands where
  // it will come back.
  void keep_on_scale_step();
  // The place and outer size a save writes: the window's own while it is
  // shown; once hidden, what it had when it was last shown (a hidden frame
  // has no window-manager frame, and its size reads smaller by that
  // frame). 0 when the popup has not been shown since it was last placed
  // from the record: the record's size then stands, and only the place is
  // read.
  int saved_place(int *x, int *y, int *width, int *height) const;
  void forget_shown_place() { kept = 0; }
  // The text display that fills the window.
  zorv_ansi_display *display() const { return text_display; }
  // The button of the manager's row that opens it, nullptr once it is gone.
  zorv_popup_button *button() const { return owner_button; }
  void set_button(zorv_popup_button *target) { owner_button = target; }
  // The game's command sent when the player opens the popup (400
  // characters at most).
  const char *command() const { return open_command; }
  void set_command(const char *text);
  // The text size the game asked for.
  int columns() const { return text_columns; }
  int rows() const { return text_rows; }
  void set_text_size(int columns, int rows);
  // The ticks left of moving the window to its place; 0 once it stands there.
  int placing() const { return placing_ticks; }

 private:
  zorv_ansi_display *text_display;
  zorv_popup_button *owner_button;
  char open_command[POPUP_COMMAND_SIZE];
  int placing_ticks;
  int place_x, place_y;
  wxTimer place_timer;
  int text_columns, text_rows;
  int want_width, want_height;  // set_outer_size's, 0 once it holds
  // Moves the window there and asks again each tick: tries ticks once the
  // window manager has mapped it, waited for up to map_wait ticks.
  void start_placing(int x, int y, int tries, int map_wait);
  int kept;  // kept_x .. kept_height hold the place it was last shown at
  int kept_x, kept_y, kept_width, kept_height;
  // The frame's screen place last moved onto a step, so that a window
  // manager that refuses the move is not asked again without end.
  int stepped_from_x, stepped_from_y;
  // 1 once the window manager has mapped the window since it was last
  // shown: before that the place the toolkit reads is only the one asked.
  int mapped;
  int map_wait_ticks;  // ticks left to wait for the map

 public:
  void set_mapped(int on) { mapped = on; }

 private:
  wxDECLARE_EVENT_TABLE();
};

// The client-area size for columns x rows of a font (widest glyph by line
// height, plus half a line); counts of 0 or less count as 1, and the
// result stays within what a screen can show.
void popup_text_size(const zorv_glyph_font *font, int columns, int rows, int *width, int *height);

// A popup's size never passes the screen's client area.
void popup_clamp_to_screen(int *width, int *height);

// Where an opening popup goes: a position that would put it off the
// display moves to 48 on that axis. Returns a bit per axis reset (1 x, 2 y).
int popup_fix_position(int *x, int *y, int outer_width, int screen_width, int screen_height);

#endif
