#ifndef APP_COMMAND_SCREEN_H
#define APP_COMMAND_SCREEN_H

// What the command entry asks of the screen and of the window's other
// parts for the client's own "//" commands. The window's side is
// window_game_host; a test gives a recording one.
class command_screen
{
 public:
  virtual ~command_screen() = default;

  // ---- The main output ----
  virtual void begin_system_message() = 0;
  virtual void say(const char *text) = 0;
  virtual void redraw_output() = 0;
  // The colours of what is said next; reset: the output's own.
  virtual void reset_colors() = 0;
  virtual void set_colors(int attribute, int color) = 0;
  virtual void clear_output() = 0;
  // Fills the output with test text.
  virtual void fill_output() = 0;
  // The view follows new text again.
  virtual void unlock_scrollback() = 0;
  virtual void clear_channel_windows() = 0;

  // ---- The window's commands ----
  virtual void show_keyboard_help() = 0;
  virtual void show_version() = 0;
  virtual void print_history() = 0;
  virtual void send_ping() = 0;
  // The program ends (the same way as the File menu's Exit without asking).
  virtual void shut_down() = 0;
};

#endif
