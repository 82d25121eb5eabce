#ifndef APP_COMMAND_CLOCK_H
#define APP_COMMAND_CLOCK_H

// What the "//" commands ask of the window's clock (main_window_timers):
// a ping now, and the program's end.
class command_clock
{
 public:
  virtual ~command_clock() = default;
  virtual void send_ping() = 0;
  // The program ends (the same way as the File menu's Exit without asking).
  virtual void system_shutdown_handler() = 0;
};

#endif
