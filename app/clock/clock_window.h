#ifndef APP_CLOCK_WINDOW_H
#define APP_CLOCK_WINDOW_H

// What the main window's clock asks of the window's frame; the frame does
// it. (What it asks of the game is clock_game, of the main output
// client_output, of the panels clock_panels, of the rest of the program the
// window's parts; the input line's focus is input_focus below, the exit
// question the File menu's, file_commands.h.)
class clock_window
{
 public:
  virtual ~clock_window() = default;
  // 1 once the window's delayed initialization is nearly done.
  virtual int constructed() const = 0;
  // While the window is new: its outer size stays inside the work area.
  virtual void fit_first_window() = 0;
  // The window goes (the toolkit destroys it when its events are over).
  virtual void destroy_window() = 0;
};

// The input line takes the keyboard focus (the window's layout gives it).
class input_focus
{
 public:
  virtual ~input_focus() = default;
  virtual void focus_input_line() = 0;
};

#endif
