#ifndef APP_POPUP_WINDOW_H
#define APP_POPUP_WINDOW_H

#include "buttons.h"

#include "window_placer.h"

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
  // 1 when the size changed (0: it already had it, nothing was done).
  int size_for_text(int columns, int rows);
  // Moves the window where the placement rule puts a window asked to
  // stand there once it is shown, and again when a window manager put it
  // elsewhere.
  void place_at(int x, int y) { placer.place_at(x, y); }
  // The outer size from a record, kept while the window is placed.
  int set_outer_size(int width, int height) { return placer.set_outer_size(width, height); }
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
  int placing() const { return placer.placing(); }

 private:
  zorv_ansi_display *text_display;
  zorv_popup_button *owner_button;
  char open_command[POPUP_COMMAND_SIZE];
  window_placer placer;
  int text_columns, text_rows;
  int kept;  // kept_x .. kept_height hold the place it was last shown at
  int kept_x, kept_y, kept_width, kept_height;

  wxDECLARE_EVENT_TABLE();
};

// The client-area size for columns x rows of a font (widest glyph by line
// height, plus half a line); counts of 0 or less count as 1, and the
// result stays within what a screen can show.
void popup_text_size(const zorv_glyph_font *font, int columns, int rows, int *width, int *height);

// A popup asked to stand at (x, y) is never larger than the client area of
// the screen that place is on, read now.
void popup_clamp_to_screen(wxWindow *window, int x, int y, int *width, int *height);

#endif
