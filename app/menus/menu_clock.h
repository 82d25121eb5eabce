#ifndef APP_MENU_CLOCK_H
#define APP_MENU_CLOCK_H

// What the menu commands and the confirmation dialogs ask of the window's
// clock: the orderly end of the program, and a web page opened on its turn.
// The clock (main_window_timers) does it.
class menu_clock
{
 public:
  virtual ~menu_clock() = default;
  // Ends the program (the game connection first closed in order).
  virtual void system_shutdown_handler() = 0;
  // 1 when the browser was started.
  virtual int launch_pending_url(const char *url) = 0;
};

#endif
